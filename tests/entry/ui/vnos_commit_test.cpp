// The shot-entry window: opening an object, typing shots and header fields, "Potrdi" and "Shrani".
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QtTest>

#include "core/model/switches.h"
#include "core/text/letters.h"
#include "core/text/number.h"
#include "entry/shot_fields.h"
#include "views/plan/ui/tloris.h"
#include "vnos_env.h"

using namespace vl;
using namespace vl::test;

class VnosCommitTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsTheSampleIntoTheGrid();
    void typedShotAndHeaderAreCommittedComputedAndMarked();
    void shraniSavesThroughTheDialogWhenNeeded();
    void openAndConfirmChangesNoData();
    void customLayoutCommitsFieldsNotColumns();
    void headerBoxesNormaliseOnLeaving();
    void closingAsksOnlyAboutUncommittedEdits();
    void columnGroupsAndWidthsAreKept();
    void liveViewFollowsEditsOnly();
    void resizeWheelAndPlainLetters();
};


void VnosCommitTest::loadsTheSampleIntoTheGrid() {
    EntryEnv env;
    const int o = env.Open(EntryEnv::Sample());
    QVERIFY(o > 0);
    const SurveyObject& obj = env.ws.store.object(o);
    Vnos* v = env.OpenEntry();
    QVERIFY(env.ws.shotEntry.open);
    QCOMPARE(v->grid.RowCount(), obj.shotcount());
    QCOMPARE(v->model->rowCount(), obj.shotcount());
    QCOMPARE(v->ime->text().toStdString(), obj.objectname);
    QCOMPARE(v->fixt->text().toStdString(), obj.fixt);
    QCOMPARE(v->grid.CellText(1, 1), obj.shot(1).shotfrom);
    QCOMPARE(v->grid.CellText(3, 0), std::string(" 3"));
    QCOMPARE(v->model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tarča"));
    QCOMPARE(v->Row(), 1);
    QCOMPARE(v->Col(), 1);
    QCOMPARE(v->pisi->text().toStdString(), obj.shot(1).shotfrom);
    QCOMPARE(v->Label13->text().toStdString(), env.ws.settings.kox);
    QVERIFY(v->Tag.empty());
    QVERIFY(v->zakljucivnosTag.empty());
}

void VnosCommitTest::typedShotAndHeaderAreCommittedComputedAndMarked() {
    EntryEnv env;
    const int o = env.Open(EntryEnv::Sample());
    const int n = env.ws.store.object(o).shotcount();
    const std::string lastTo = env.ws.store.object(o).shot(n).shotto;
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    v->SetCurrentCell(n, 1);
    QTest::keyClick(v->tabela, Qt::Key_Return); // a new row on the last one
    QCOMPARE(v->grid.RowCount(), n + 1);
    QCOMPARE(v->Row(), n + 1);
    QCOMPARE(v->Col(), 1);
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    // From-station, to-station, length with a decimal comma, an azimuth beyond a turn, inclination.
    for (const char* text : {"", "N1", "5,5", "370", "-5"}) {
        if (*text == 0)
            Type(v->tabela, QString::fromStdString(lastTo));
        else
            Type(v->tabela, QString::fromUtf8(text));
        QTest::keyClick(v->tabela, Qt::Key_Right);
    }
    QCOMPARE(v->grid.Text(n + 1, entry::kFrom), lastTo);
    QCOMPARE(v->grid.Text(n + 1, entry::kLength), std::string("5.5"));
    QCOMPARE(v->grid.Text(n + 1, entry::kAzimuth), std::string("10"));
    QVERIFY(env.prompter.beeps >= 1);
    // A header field typed by keys.
    v->ime->setFocus();
    v->ime->selectAll();
    Type(v->ime, QStringLiteral("Škrbina II"));
    QCOMPARE(v->ime->text(), QStringLiteral("Škrbina II"));

    const int beepsBefore = env.prompter.beeps;
    v->zakljucivnos->trigger();
    QVERIFY(env.main.activations >= 1);
    QVERIFY(v->zakljucivnosTag.empty());
    QVERIFY(env.ws.mail.vnos.empty());
    const SurveyObject& obj = env.ws.store.object(o);
    QCOMPARE(obj.shotcount(), n + 1);
    QCOMPARE(obj.objectname, std::string("Škrbina II"));
    QCOMPARE(obj.shot(n + 1).shotfrom, lastTo);
    QCOMPARE(obj.shot(n + 1).shotto, std::string("N1"));
    QCOMPARE(obj.shot(n + 1).shotlength, std::string("5.5"));
    QCOMPARE(obj.shot(n + 1).shotazimuth, std::string("10"));
    QCOMPARE(obj.shot(n + 1).shotinclination, std::string("-5"));
    QVERIFY(obj.unsaved());
    QCOMPARE(env.prompter.beeps, beepsBefore + 1); // "Potrdi" without a save ends with the beep
    // Computed: the new station lies 5.5 m away from the station it starts at.
    const Shot& s = obj.shot(n + 1);
    const double dx = s.endx2 - s.endx1, dy = s.endy2 - s.endy1, dz = s.endz2 - s.endz1;
    QVERIFY(std::abs(std::sqrt(dx * dx + dy * dy + dz * dz) - 5.5) < 1e-6);
    QVERIFY(s.toindex > 0);
    QCOMPARE(env.ws.viewReload, std::string("+++"));
}

void VnosCommitTest::shraniSavesThroughTheDialogWhenNeeded() {
    {
        EntryEnv env;
        // An opened file is saved to its own path.
        const int o = env.Open(EntryEnv::Sample());
        Vnos* v = env.OpenEntry();
        v->grid.SetText(1, entry::kNote, "shranjeno");
        v->mnusave->trigger();
        QVERIFY(!env.ws.store.object(o).unsaved());
        QFile f(QString::fromStdString(env.ws.store.object(o).objectpath));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("shranjeno"));
        QVERIFY(env.ws.mail.vnosMnusave.empty());
    }

    // A new object has no path: the save dialog asks for one.
    EntryEnv fresh;
    QVERIFY(ObjNew(fresh.ws));
    Vnos* w = fresh.OpenEntry();
    QCOMPARE(w->grid.RowCount(), 1);
    w->tabela->setFocus();
    for (const char* t : {"A", "B", "10", "45", "0"}) {
        Type(w->tabela, QString::fromUtf8(t));
        QTest::keyClick(w->tabela, Qt::Key_Right);
    }
    const QString path = fresh.dir.filePath(QStringLiteral("nova.kvx"));
    fresh.dialogs.results.push_back({{path.toStdString()}, 1});
    w->mnusave->trigger();
    QCOMPARE(fresh.dialogs.titles.size(), std::size_t(1));
    QVERIFY(QFile::exists(path));
    const SurveyObject& obj = fresh.ws.store.current();
    QCOMPARE(obj.shotcount(), 1);
    QCOMPARE(obj.shot(1).shotto, std::string("B"));
    QCOMPARE(obj.fixt, std::string("A")); // the first from-station when none was given
    QVERIFY(!obj.unsaved());
}

void VnosCommitTest::openAndConfirmChangesNoData() {
    EntryEnv env;
    const int o = env.Open(EntryEnv::Sample());
    {
        // Values the grid shows rounded, and switch records, must come back untouched.
        SurveyObject& obj = env.ws.store.object(o);
        obj.shot(1).shotlength = "12.34567";
        obj.shot(2).shotazimuth = "0.0625";
        obj.shot(2).up1 = "0.5";
        obj.shot(3).shotswitches = ParseSwitchText("nevidno; barvavizure=rdeca; velikostoznake1=15; ");
        obj.shot(4).shotswitches = ParseSwitchText("preklop=desno; ");
        // A leg colour that has no word in the switch text (palette index 3) must survive as well.
        std::string unnamed = PadSwitchRecord("");
        unnamed[0] = 1;
        unnamed[3] = 3;
        obj.shot(5).shotswitches = unnamed;
        obj.declination = 2.5;
    }
    const SurveyObject before = env.ws.store.object(o);
    Vnos* v = env.OpenEntry();
    QCOMPARE(v->grid.Text(1, entry::kLength), std::string("12.346"));
    QCOMPARE(v->dec->text(), QStringLiteral("2.5"));
    // Walk through every cell of a few rows without typing: the leaving rules change nothing here.
    v->tabela->setFocus();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 15; ++c) v->SetCurrentCell(r, c);
    v->zakljucivnos->trigger();
    const SurveyObject& after = env.ws.store.object(o);
    QCOMPARE(after.shotcount(), before.shotcount());
    for (int k = 1; k <= before.shotcount(); ++k) {
        for (int f = 1; f <= kRawShotFields; ++f)
            QCOMPARE(RawShotField(after.shot(k), f), RawShotField(before.shot(k), f));
        QCOMPARE(after.shot(k).shotnote, before.shot(k).shotnote);
        QCOMPARE(after.shot(k).shotswitches, PadSwitchRecord(before.shot(k).shotswitches));
    }
    QCOMPARE(after.objectname, before.objectname);
    QCOMPARE(after.fixt, before.fixt);
    QCOMPARE(after.fixx, before.fixx);
    QCOMPARE(after.fixy, before.fixy);
    QCOMPARE(after.fixz, before.fixz);
    QCOMPARE(after.roomlist, before.roomlist);
    QCOMPARE(after.declination, before.declination);
}

void VnosCommitTest::customLayoutCommitsFieldsNotColumns() {
    EntryEnv env;
    env.settings.Set("stolpci", "tocka-poz", "5");
    env.settings.Set("stolpci", "naklon-poz", "1");
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    QCOMPARE(v->red[1], 5);
    QCOMPARE(v->model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Točka"));
    // The cursor stands on the note, which keeps its blanks when "Potrdi" leaves it.
    v->SetCurrentCell(1, 14);
    v->grid.SetCell(1, 5, " 12 "); // from-station, trimmed by "Potrdi"
    v->grid.SetCell(1, 1, " -3 "); // inclination, left as it stands
    v->grid.SetCell(1, 2, "13");
    v->grid.SetCell(1, 3, "4");
    v->grid.SetCell(1, 14, " a ");
    v->zakljucivnos->trigger();
    const Shot& s = env.ws.store.current().shot(1);
    QCOMPARE(s.shotfrom, std::string("12"));
    QCOMPARE(s.shotinclination, std::string(" -3 "));
    QCOMPARE(s.shotto, std::string("13"));
    QCOMPARE(s.shotnote, std::string(" a "));
}

void VnosCommitTest::headerBoxesNormaliseOnLeaving() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->dec->setFocus();
    Type(v->dec, QStringLiteral("2,5"));
    v->fixt->setFocus();
    QCOMPARE(v->dec->text(), QStringLiteral("2.5"));
    Type(v->fixt, QStringLiteral("  A1 "));
    v->fixx->setFocus();
    QCOMPARE(v->fixt->text(), QStringLiteral("A1"));
    Type(v->fixx, QStringLiteral("123,45"));
    v->fixy->setFocus();
    QCOMPARE(v->fixx->text(), QStringLiteral("123.45"));
    // A link string is kept exactly as typed.
    Type(v->fixy, QStringLiteral("@/ABCDE/1,2"));
    v->fixz->setFocus();
    QCOMPARE(v->fixy->text(), QStringLiteral("@/ABCDE/1,2"));
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    v->zakljucivnos->trigger();
    QCOMPARE(env.ws.store.current().declination, 2.5);
    QCOMPARE(env.ws.store.current().fixy, std::string("@/ABCDE/1,2"));
}

void VnosCommitTest::closingAsksOnlyAboutUncommittedEdits() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    QPointer<Vnos> v = env.OpenEntry();
    v->tabela->setFocus();
    Type(v->tabela, QStringLiteral("X"));
    env.prompter.answers.push_back(kAnswerCancel);
    QVERIFY(!v->close());
    QVERIFY(v);
    QCOMPARE(env.prompter.shown.back().text, std::string("Spremembe niso shranjene.\r\n\r\nVseeno zaprem?"));
    QCOMPARE(env.prompter.shown.back().title, std::string("Urejanje vizur"));
    QVERIFY(!env.settings.HasSection("okno"));
    QVERIFY(env.ws.shotEntry.open);
    QCOMPARE(v->grid.Text(1, 1), std::string("X"));

    v->zakljucivnos->trigger();
    const std::size_t shown = env.prompter.shown.size();
    QVERIFY(v->close());
    QCOMPARE(env.prompter.shown.size(), shown); // committed: no question
    QTRY_VERIFY(!v);
    QVERIFY(!env.ws.shotEntry.open);
    QCOMPARE(env.settings.Get("okno", "vnos-wdth"), std::string("10005"));
    QCOMPARE(env.settings.Get("stolpci", "tocka-wdth"), std::string("850"));
    QCOMPARE(env.settings.Get("decimalke", "vnos"), std::string("3"));
}

void VnosCommitTest::columnGroupsAndWidthsAreKept() {
    EntryEnv env;
    env.settings.Set("decimalke", "vnos", "2");
    QVERIFY(ObjNew(env.ws));
    QPointer<Vnos> v = env.OpenEntry();
    for (int g = 1; g <= 6; ++g) QVERIFY(v->mnusklop[g]->isChecked());
    v->mnusklop_Click(2);
    QVERIFY(!v->mnusklop[2]->isChecked());
    QVERIFY(v->close());
    QTRY_VERIFY(!v);
    QCOMPARE(env.settings.Get("stolpci", "smer-wdth"), std::string("30"));
    QCOMPARE(env.settings.Get("stolpci", "vidni-sklop2"), std::string("-"));
    QCOMPARE(env.settings.Get("decimalke", "vnos"), std::string("2"));
    env.host.vnos = nullptr;
    Vnos* w = env.OpenEntry();
    QVERIFY(!w->mnusklop[2]->isChecked());
    QVERIFY(w->mnusklop[1]->isChecked());
    w->mnusklop_Click(2);
    QCOMPARE(env.settings.Get("stolpci", "smer-wdth"), std::string("30"));
    QVERIFY(w->tabela->columnWidth(4) > 30);
}

void VnosCommitTest::liveViewFollowsEditsOnly() {
    EntryEnv env;
    const int o = env.Open(EntryEnv::Sample());
    Tloris plan(env.ws); // the real plan, found by its name
    QTRY_VERIFY(!plan.Timer2->isActive());
    const int drawn = plan.repaints;
    Vnos* v = env.OpenEntry();
    v->tabela->setFocus();
    v->SetCurrentCell(3, 3);
    // Checking the live-view menu commits at once and brings the plan up on the current row.
    v->mnutloris_Click();
    QCOMPARE(plan.repaints, drawn + 1);
    QCOMPARE(plan.view.izbor, 3);
    QCOMPARE(env.ws.shotEntry.puppetPlan, std::string("ok"));
    // Moving between cells without typing commits nothing.
    const int activations = env.main.activations;
    v->SetCurrentCell(4, 3);
    v->SetCurrentCell(4, 4);
    QCOMPARE(env.main.activations, activations);
    // Typing and moving on commits, and the plan follows the new row.
    Type(v->tabela, QStringLiteral("7"));
    QCOMPARE(env.ws.shotEntry.puppetPlan, std::string());
    QTest::keyClick(v->tabela, Qt::Key_Down);
    QCOMPARE(env.main.activations, activations + 1);
    QCOMPARE(plan.repaints, drawn + 2);
    QCOMPARE(plan.view.izbor, 5);
    QCOMPARE(env.ws.store.object(o).shot(4).shotazimuth, std::string("7"));
    QVERIFY(v->zakljucivnosTag.empty());
    // A load waits while the cycle's tag is not empty, and is served after the next edit.
    v->Tag = "main";
    WindowHost::show(v);
    QCOMPARE(v->Tag, std::string("main"));
    // Unchecking stops the cycles; the tag keeps its word.
    v->mnutloris_Click();
    QVERIFY(!v->mnutloris->isChecked());
    QCOMPARE(env.ws.shotEntry.puppetPlan, std::string("ok"));
    Type(v->tabela, QStringLiteral("8"));
    QTest::keyClick(v->tabela, Qt::Key_Down);
    QCOMPARE(plan.repaints, drawn + 2);
    WindowHost::show(v);
    QVERIFY(v->Tag.empty()); // the waiting load has been served
}

void VnosCommitTest::resizeWheelAndPlainLetters() {
    EntryEnv env;
    env.ws.letters = text::Letters::With(false);
    const int o = env.Open(EntryEnv::Sample());
    QVERIFY(o > 0);
    Vnos* v = env.OpenEntry();
    QCOMPARE(v->Label12->text(), QStringLiteral("Fiksna tocka"));
    QCOMPARE(v->mnustevilo->text(), QStringLiteral("Stevilo vrstic"));
    QCOMPARE(v->mnuavto->text(), QStringLiteral("Avtomatsko stevilcenje tock"));
    // The grid's headings keep their letters.
    QCOMPARE(v->model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Točka"));

    // Wide window: the edit box and the room list end 230 twips before the right edge.
    v->resize(Twips(12000), TwipsY(6000));
    double W = PixelsToTwips(v->width());
    QCOMPARE(v->pisi->width(), Twips(W - 5160 - 230));
    QCOMPARE(v->komentar->width(), Twips(W - 960 - 230));
    QCOMPARE(v->tabela->width(), Twips(W - 300));
    // Narrow: they end at the right edge of the height box.
    v->resize(Twips(7000), TwipsY(6000));
    QCOMPARE(v->pisi->width(), Twips(6810 + 1600 - 5160));
    QCOMPARE(v->komentar->width(), Twips(6810 + 1600 - 960));

    // The wheel moves the grid one row per call, only while the grid has the focus.
    v->resize(Twips(12000), TwipsY(4000));
    v->tabela->setFocus();
    v->SetTopRow(3);
    int rotation = -360;
    v->MouseWheel(rotation);
    QCOMPARE(v->TopRow(), 4);
    rotation = 120;
    v->MouseWheel(rotation);
    QCOMPARE(v->TopRow(), 3);
    v->pisi->setFocus();
    v->MouseWheel(rotation);
    QCOMPARE(v->TopRow(), 3);
    v->SetTopRow(1);
    v->tabela->setFocus();
    v->MouseWheel(rotation);
    QCOMPARE(v->TopRow(), 1);
}

QTEST_MAIN(VnosCommitTest)
#include "vnos_commit_test.moc"
