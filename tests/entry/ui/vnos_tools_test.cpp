// The shot-entry window's transformations, dive shot, link dialog, switch menus and toolbar.
#include <QListWidget>
#include <QTableView>
#include <QtTest/QtTest>

#include "core/compute/placement.h"
#include "core/model/switches.h"
#include "entry/cell_rules.h"
#include "entry/shot_fields.h"
#include "entry/switch_menu.h"
#include "entry/ui/navezava.h"
#include "entry/ui/switch_menus.h"
#include "support/object_snapshot.h"
#include "support/shown_messages.h"
#include "vnos_env.h"

using namespace vl;
using namespace vl::test;
using namespace vl::entry;

class VnosToolsTest : public QObject {
    Q_OBJECT
  private slots:
    void reverseAndSwapShots();
    void prefixAsksAndSkipsEmptyStations();
    void diveShotFromTheToolbar();
    void diveShotOfTheLengthIsVertical();
    void linkToAnotherObjectsStation();
    void switchMenusWriteTextAndRecordsAgree();
    void toolbarAndPlaceholders();
    void linkDialogLayoutFollowsItsSize();
    void linkDialogStationsFollowTheObjectChosenByKeys();
    void switchMenuFollowsTheShotThatRowCommandsBringUnderTheCursor();
};

void VnosToolsTest::reverseAndSwapShots() {
    EntryEnv env;
    const int o = env.Open(EntryEnv::Sample());
    const SurveyObject before = env.ws.store.object(o);
    Vnos* v = env.OpenEntry();
    // Rows 3..2 selected from the bottom up: both reversed; row 1 untouched.
    v->tabela->setFocus();
    v->SetSelection(3, v->red[kAzimuth], 2, v->red[kAzimuth]);
    v->mnuobrni_Click();
    const std::string reversed = v->grid.Text(3, kAzimuth);
    // The next key does not write the old azimuth back into the current cell.
    QTest::keyClick(v->tabela, Qt::Key_Left);
    QCOMPARE(NumVal(v->grid.Text(3, kAzimuth)), NumVal(reversed));
    QCOMPARE(v->grid.Text(3, kAzimuth), TrimBlanks(reversed)); // leaving the cell trims it
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    v->SetCurrentCell(4, 1);
    v->mnuzamenjaj_Click();
    v->zakljucivnos->trigger();
    const SurveyObject& after = env.ws.store.object(o);
    QCOMPARE(after.shot(1).shotazimuth, before.shot(1).shotazimuth);
    for (int k : {2, 3}) {
        double a = NumVal(before.shot(k).shotazimuth);
        QCOMPARE(NumVal(after.shot(k).shotazimuth), a >= 180 ? a - 180 : a + 180);
        QCOMPARE(NumVal(after.shot(k).shotinclination), -NumVal(before.shot(k).shotinclination));
    }
    QCOMPARE(after.shot(2).shotazimuth.front(), ' '); // the reversal form, not left since
    QCOMPARE(after.shot(4).shotazimuth, v->grid.Text(4, kAzimuth));
    QCOMPARE(NumVal(after.shot(4).shotazimuth), NumVal(before.shot(4).shotinclination));
    QCOMPARE(NumVal(after.shot(4).shotinclination), NumVal(before.shot(4).shotazimuth));
    // A reversed shot's far end lies where the shot of the same length from the other side puts it:
    // the station positions of the survey did not move for the unchanged rows.
    QCOMPARE(after.shot(1).endx2, before.shot(1).endx2);
}

void VnosToolsTest::prefixAsksAndSkipsEmptyStations() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    env.prompter.inputs.push_back(std::string("2"));
    v->mnustevilo_Click();
    v->grid.SetText(1, kFrom, "A5");
    v->grid.SetText(1, kTo, "*A5");
    v->zakljucivnosTag.clear();
    env.prompter.inputs.push_back(std::string("   "));
    v->SetSelection(1, 1, 2, 1);
    v->mnupredpona_Click();
    QVERIFY(v->zakljucivnosTag.empty());
    QCOMPARE(v->grid.Text(1, kFrom), std::string("A5"));
    env.prompter.inputs.push_back(std::string("  K-  "));
    v->mnupredpona_Click();
    QCOMPARE(v->grid.Text(1, kFrom), std::string("K-A5"));
    QCOMPARE(v->grid.Text(1, kTo), std::string("K-*A5"));
    QCOMPARE(v->grid.Text(2, kFrom), std::string());
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QCOMPARE(env.prompter.shown.back().title, std::string("Predpona"));
}

void VnosToolsTest::diveShotFromTheToolbar() {
    EntryEnv env;
    env.settings.Set("decimalke", "vnos", "5");
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->grid.SetText(1, kFrom, "P1");
    v->grid.SetText(1, kTo, "P2");
    v->grid.SetText(1, kLength, "10");
    v->grid.SetText(1, kNote, "x; dive (-1/-2); y");
    // Not in the inclination column: the message names its heading.
    v->SetCurrentCell(1, 3);
    v->Toolbar1_ButtonClick(QStringLiteral("gpotop"));
    QCOMPARE(env.prompter.shown.back().text, std::string("Pomakite se na stolpec 'Naklon'."));
    QCOMPARE(env.prompter.shown.back().title, std::string("Urejanje vizur"));
    QCOMPARE(v->Label16->text(), QStringLiteral("Pritikline"));
    v->SetCurrentCell(1, v->red[kInclination]);
    v->zakljucivnosTag.clear();
    env.prompter.inputs.push_back(std::string("-5/-8"));
    v->Toolbar1_ButtonClick(QStringLiteral("gpotop"));
    // With the dive shot's pi, 3.14159, rounded to the window's 5 decimals (the true pi gives -17.4576).
    QCOMPARE(v->grid.Text(1, kInclination), std::string("-17.45762"));
    QCOMPARE(v->pisi->text(), QStringLiteral("-17.45762"));
    QCOMPARE(v->grid.Text(1, kNote), std::string("x; y; dive (-5/-8)"));
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    QCOMPARE(v->Label16->text(), QStringLiteral("Pritikline"));
    const std::size_t questions = std::count_if(env.prompter.shown.begin(), env.prompter.shown.end(),
                                                [](auto& s) { return s.title == "Potapljaška vizura"; });
    QCOMPARE(questions, std::size_t(1)); // the command ran once
    // A refused answer changes nothing.
    env.prompter.inputs.push_back(std::string("-5-8"));
    v->mnupotop_Click();
    QCOMPARE(v->grid.Text(1, kInclination), std::string("-17.45762"));
    QCOMPARE(env.prompter.shown.back().text,
             std::string("Vpiši globini v obliki 'g1/g2' ali pa vpiši razliko med g2 in g1!"));
}

// A depth difference equal to the length in the digits typed, whichever way the binary fractions of
// the two depths fall, at any rounding of the window: the dive tool writes a vertical shot, and the
// object committed is the one where the same inclination and note are typed by hand (no refusal by
// the computation, the same shot, ends and file text).
void VnosToolsTest::diveShotOfTheLengthIsVertical() {
    struct Case {
        const char* length;
        const char* answer;
        const char* decimals;
        const char* inclination;
    } cases[] = {
        {"1", "-1.2/-2.2", "3", "-90"},
        {"1", "-2.2/-1.2", "3", "90"},
        {"1", "-1.3/-2.3", "5", "-90"},
        {"2.35", "-0,7/-3,05", "8", "-90"},
        // Just short of vertical: the dive shot's short pi carries the arc tangent a hair past 90,
        // and the inclination is held at the bound.
        {"10", "-9.9999999999999", "5", "-90"},
        {"10", "9,9999999999999", "10", "90"},
    };
    for (const Case& c : cases) {
        std::string committed[2];
        std::vector<std::string> shown[2];
        for (int byHand = 0; byHand < 2; ++byHand) {
            EntryEnv env;
            env.settings.Set("decimalke", "vnos", c.decimals);
            QVERIFY(ObjNew(env.ws));
            Vnos* v = env.OpenEntry();
            v->tabela->setFocus();
            v->SetCurrentCell(1, v->red[kFrom]);
            for (const char* text : {"P1", "P2", c.length, "0"}) {
                Type(v->tabela, QString::fromUtf8(text));
                QTest::keyClick(v->tabela, Qt::Key_Right);
            }
            v->SetCurrentCell(1, v->red[kInclination]);
            const std::string note = std::string("dive (") + c.answer + ")";
            if (byHand) {
                Type(v->tabela, QString::fromUtf8(c.inclination));
                v->SetCurrentCell(1, v->red[kNote]);
                Type(v->tabela, QString::fromStdString(note).replace(QLatin1Char(','), QLatin1Char('.')));
                v->SetCurrentCell(1, v->red[kFrom]);
            } else {
                env.prompter.inputs.push_back(std::string(c.answer));
                v->Toolbar1_ButtonClick(QStringLiteral("gpotop"));
                QCOMPARE(v->grid.Text(1, kInclination), std::string(c.inclination));
            }
            v->zakljucivnos->trigger();
            SurveyObject o = env.ws.store.current();
            QCOMPARE(o.shot(1).shotinclination, std::string(c.inclination));
            o.objectid.clear(); // each new object draws its own code
            committed[byHand] = testing::ProjectText(o) + testing::Snapshot(o);
            shown[byHand] = testing::Messages(env.prompter);
        }
        QCOMPARE(committed[0], committed[1]);
        QCOMPARE(shown[0], shown[1]);
        QVERIFY2(shown[0].empty(), c.answer);
    }
}

void VnosToolsTest::linkToAnotherObjectsStation() {
    EntryEnv env;
    const int cave = env.Open(EntryEnv::Sample());
    QVERIFY(cave > 0);
    QVERIFY(ObjNew(env.ws));
    const int a = env.ws.store.currentobject;
    Vnos* v = env.OpenEntry();
    v->grid.SetText(1, kFrom, "1");
    v->grid.SetText(1, kTo, "2");
    v->grid.SetText(1, kLength, "5");
    v->grid.SetText(1, kAzimuth, "0");
    v->grid.SetText(1, kInclination, "0");
    v->fixt->setText(QStringLiteral("1"));
    v->mnunavezi_Click();
    QCOMPARE(v->zakljucivnosTag, std::string("!"));
    auto* dlg = v->findChild<Navezava*>();
    QVERIFY(dlg);
    dlg->Form_Activate();
    // Only the other object is offered, and its stations in shot order.
    QCOMPARE(dlg->objekti->count(), 1);
    const SurveyObject& c = env.ws.store.object(cave);
    QCOMPARE(dlg->objekti->item(0)->text().toStdString(), c.objectname);
    QVERIFY(dlg->tocke->count() > 3);
    QCOMPARE(dlg->tocke->item(0)->text().toStdString().substr(0, c.shot(1).shotfrom.size()),
             c.shot(1).shotfrom);
    // Choose the to-station of the cave's third shot.
    int pick = -1;
    for (int i = 0; i < dlg->tocke->count(); ++i)
        if (dlg->tocke->item(i)->text().toStdString() == c.shot(3).shotto) pick = i;
    QVERIFY(pick >= 0);
    dlg->tocke->setCurrentRow(pick);
    dlg->Command1_Click();
    const std::string link = "@/" + c.objectid + "/" + c.shot(3).shotto;
    QCOMPARE(v->fixx->text().toStdString(), link);
    QCOMPARE(v->fixy->text().toStdString(), link);
    QCOMPARE(v->fixz->text().toStdString(), link);
    QVERIFY(!dlg->isVisible());
    v->zakljucivnos->trigger();
    QCOMPARE(env.ws.store.object(a).fixx, link);
    PlacementOffsets p = ComputePlacementOffsets(env.ws);
    const Shot& s3 = c.shot(3);
    QVERIFY(std::abs(p.x[a] - (p.x[cave] + s3.endx2)) < 1e-9);
    QVERIFY(std::abs(p.y[a] - (p.y[cave] + s3.endy2)) < 1e-9);
    QVERIFY(std::abs(p.z[a] - (p.z[cave] + s3.endz2)) < 1e-9);
    // Closing the window closes the dialog too.
    QPointer<Navezava> d = dlg;
    QVERIFY(v->close());
    QTRY_VERIFY(!d || !d->isVisible());
}

void VnosToolsTest::switchMenusWriteTextAndRecordsAgree() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    env.prompter.inputs.push_back(std::string("3"));
    v->mnustevilo_Click();
    for (int r = 1; r <= 3; ++r) {
        v->grid.SetText(r, kFrom, std::to_string(r));
        v->grid.SetText(r, kTo, std::to_string(r + 1));
        v->grid.SetText(r, kLength, "3");
        v->grid.SetText(r, kAzimuth, "10");
        v->grid.SetText(r, kInclination, "0");
    }
    v->tabela->setFocus();
    v->SetCurrentCell(2, v->red[kSwitches]);
    QVERIFY(v->mnus()->isEnabled());
    v->SetCurrentCell(2, 3);
    QVERIFY(!v->mnus()->isEnabled());
    v->SetSelection(3, v->red[kSwitches], 2, v->red[kSwitches]);
    v->stikala->Toggle_Click(kStNevidna);
    v->stikala->List_Click(kStVizBarva, 6); // "Rdeca"
    v->stikala->List_Click(kStPreklop, 3);  // "Desno"
    v->stikala->Toggle_Click(kStOp1);       // "Opombo"
    v->stikala->Toggle_Click(kStOp1b);      // and "Globino"
    QCOMPARE(v->grid.Text(2, kSwitches),
             std::string("oznaka1=opombaglobina; preklop=desno; barvavizure=rdeca; nevidno; "));
    QCOMPARE(v->grid.Text(3, kSwitches), v->grid.Text(2, kSwitches));
    QCOMPARE(v->pisi->text().toStdString(), v->grid.Text(3, kSwitches));
    QCOMPARE(v->grid.Text(1, kSwitches), std::string());
    // Clearing a list removes its token.
    v->stikala->List_Click(kStVizBarva, 0);
    QCOMPARE(v->grid.Text(3, kSwitches), std::string("oznaka1=opombaglobina; preklop=desno; nevidno; "));
    // The menu shows the row's switches on the next cell entry.
    v->SetCurrentCell(1, v->red[kSwitches]);
    QVERIFY(v->stikala->stLists[kStPreklop][0]->isChecked());
    v->SetCurrentCell(2, v->red[kSwitches]);
    QVERIFY(v->stikala->stLists[kStPreklop][3]->isChecked());
    QVERIFY(!v->stikala->stLists[kStPreklop][0]->isChecked());
    QVERIFY(v->stikala->stToggles[kStNevidna]->isChecked());
    QVERIFY(v->stikala->stToggles[kStOp1]->isChecked());
    QVERIFY(v->stikala->stToggles[kStOp1b]->isChecked());
    QVERIFY(v->stikala->stLists[kStVizBarva][0]->isChecked());

    v->zakljucivnos->trigger();
    const SurveyObject& o = env.ws.store.current();
    for (int r = 1; r <= 3; ++r) {
        const std::string text = v->grid.Text(r, kSwitches);
        QCOMPARE(o.shot(r).shotswitches, text.empty() ? EmptySwitchRecord() : ParseSwitchText(text));
        QCOMPARE(SwitchMenuStateFromText(DecodeSwitchRecord(o.shot(r).shotswitches)),
                 SwitchMenuStateFromText(text));
    }
    QCOMPARE(SwitchValue(o.shot(2).shotswitches, kSwFlip), 2);
    QCOMPARE(SwitchValue(o.shot(2).shotswitches, kSwHidden), 1);
    QCOMPARE(SwitchValue(o.shot(2).shotswitches, kSwLabel1Content), 3);

    // Reset keeps the flip only, in every row; the menu follows.
    v->stikala->reset->trigger();
    QCOMPARE(v->grid.Text(2, kSwitches), std::string("preklop=desno; "));
    QVERIFY(!v->stikala->stToggles[kStNevidna]->isChecked());
    v->zakljucivnos->trigger();
    QCOMPARE(SwitchValue(env.ws.store.current().shot(3).shotswitches, kSwHidden), 255);
    QCOMPARE(SwitchValue(env.ws.store.current().shot(3).shotswitches, kSwFlip), 2);
    QCOMPARE(SwitchValue(env.ws.store.current().shot(3).shotswitches, kSwMarker), 255);
}

void VnosToolsTest::toolbarAndPlaceholders() {
    EntryEnv env;
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    for (const char* key : {"gok", "gsave", "ginsert", "gdelete", "grazdalja", "gnavezi", "gauto", "gpotop",
                            "gprint", "ginfo", "ghelp"})
        QVERIFY2(v->ToolbarButton(QLatin1String(key)), key);
    // Windows this program does not have yet: present, disabled, under their own names.
    QVERIFY(!v->mnuprint->isEnabled());
    QVERIFY(!v->ToolbarButton(QStringLiteral("gprint"))->isEnabled());
    QVERIFY(v->mnured->isEnabled()); // the layout dialog exists
    QVERIFY(!v->mnuhelp->isEnabled());
    QCOMPARE(v->mnuprint->text(), QStringLiteral("Natisni tabelo"));
    QCOMPARE(v->mnured->text(), QStringLiteral("Tabela po meri"));
    v->Toolbar1_ButtonClick(QStringLiteral("gauto"));
    QVERIFY(v->mnuavto->isChecked());
    v->Toolbar1_ButtonClick(QStringLiteral("gauto"));
    QVERIFY(!v->mnuavto->isChecked());
    v->klabel_Click();
    QCOMPARE(v->klabel->text().toStdString(), env.ws.shotEntry.klabel);
    // A caption other than the relay word is put back without running the dive shot.
    const std::size_t shown = env.prompter.shown.size();
    v->Label16->setText(QStringLiteral("x"));
    v->Label16_Change();
    QCOMPARE(v->Label16->text(), QStringLiteral("Pritikline"));
    QCOMPARE(env.prompter.shown.size(), shown);
}

void VnosToolsTest::linkDialogLayoutFollowsItsSize() {
    EntryEnv env;
    Navezava dlg(env.ws);
    // Each size is laid out at once, in the same call that keeps the window at its minimum size.
    struct Case {
        double w, h;   // asked for, twips
        double dw, dh; // growth over the minimum that the layout uses
    } cases[] = {
        {6500, 5005, 2000, 1000},
        {3000, 3000, 0, 0}, // springs back to 4500 x 4005
        {8500, 3000, 4000, 0},
        {4500, 4005, 0, 0},
    };
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    for (const Case& c : cases) {
        dlg.resize(Twips(c.w), TwipsY(c.h));
        dlg.Form_Resize();
        const QByteArray at = QByteArray::number(c.w) + " x " + QByteArray::number(c.h);
        QVERIFY2(near(dlg.width(), Twips(std::max(c.w, 4500.0))), at);
        QVERIFY2(near(dlg.height(), TwipsY(std::max(c.h, 4005.0))), at);
        QVERIFY2(near(dlg.objekti->width(), Twips(2205 + c.dw / 2)), at);
        QVERIFY2(near(dlg.objekti->height(), TwipsY(2460 + c.dh)), at);
        QVERIFY2(near(dlg.tocke->x(), Twips(2520 + c.dw / 2)), at);
        QVERIFY2(near(dlg.tocke->width(), Twips(1725 + c.dw / 2)), at);
        QVERIFY2(near(dlg.Command1->x(), Twips(1080 + c.dw / 2)), at);
        QVERIFY2(near(dlg.Command2->x(), Twips(2280 + c.dw / 2)), at);
        QVERIFY2(near(dlg.Command2->y(), TwipsY(2880 + c.dh)), at);
    }
}

void VnosToolsTest::linkDialogStationsFollowTheObjectChosenByKeys() {
    EntryEnv env;
    const int a = env.Open(EntryEnv::Sample(), QStringLiteral("a.kvx"));
    const int b = env.Open(EntryEnv::Sample(), QStringLiteral("b.kvx"));
    QVERIFY(a > 0 && b > 0 && a != b);
    // Two computed objects whose stations differ by name only.
    SurveyObject& ob = env.ws.store.object(b);
    env.ws.store.object(a).objectname = "A";
    ob.objectname = "B";
    for (int k = 1; k <= ob.shotcount(); ++k) {
        ob.shot(k).shotfrom = "b" + ob.shot(k).shotfrom;
        ob.shot(k).shotto = "b" + ob.shot(k).shotto;
    }
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->mnunavezi_Click();
    auto* dlg = v->findChild<Navezava*>();
    QVERIFY(dlg);
    dlg->Form_Activate();
    QCOMPARE(dlg->objekti->count(), 2);
    QCOMPARE(dlg->tocke->item(0)->text().toStdString(), env.ws.store.object(a).shot(1).shotfrom);
    // The arrow key moves to "B": its stations are listed, and "OK" links to the one chosen there.
    dlg->objekti->setFocus();
    QTest::keyClick(dlg->objekti, Qt::Key_Down);
    QCOMPARE(dlg->objekti->currentItem()->text(), QStringLiteral("B"));
    QCOMPARE(dlg->tocke->item(0)->text().toStdString(), ob.shot(1).shotfrom);
    dlg->tocke->setCurrentRow(0);
    dlg->Command1_Click();
    QCOMPARE(v->fixx->text().toStdString(), "@/" + ob.objectid + "/" + ob.shot(1).shotfrom);
}

void VnosToolsTest::switchMenuFollowsTheShotThatRowCommandsBringUnderTheCursor() {
    // Rows 1..3 with the cursor on row `at` in the switch field; only `invisible` holds "nevidno".
    // After the command another shot stands under the cursor, and the menu shows its switches.
    struct Case {
        const char* command;
        int at, invisible;
        bool checkedAfter;
    } cases[] = {
        {"insert", 2, 2, false}, // an empty row comes in at row 2
        {"remove", 2, 2, false}, // row 3 moves up into row 2
        {"remove", 2, 3, true},
        {"count", 3, 3, false}, // two rows left: row 2 is current
        {"count", 3, 2, true},
        {"drop", 3, 3, false},  // Ctrl with a drop key, the cursor in column 1 of the last row
        {"drop1", 1, 1, false}, // the same on a grid of one row, which is emptied
    };
    for (const Case& c : cases) {
        EntryEnv env;
        QVERIFY(ObjNew(env.ws));
        Vnos* v = env.OpenEntry();
        const std::string command = c.command;
        env.prompter.inputs.push_back(std::string(command == "drop1" ? "1" : "3"));
        v->mnustevilo_Click();
        v->grid.SetText(c.invisible, kSwitches, "nevidno; ");
        v->tabela->setFocus();
        v->SetCurrentCell(c.at, 2);
        v->SetCurrentCell(c.at, command.substr(0, 4) == "drop" ? 1 : v->red[kSwitches]);
        QCOMPARE(v->stikala->stToggles[kStNevidna]->isChecked(), c.at == c.invisible);
        if (command == "insert") {
            v->vizdodaj_Click();
        } else if (command == "remove") {
            v->vizodstrani_Click();
        } else if (command.substr(0, 4) == "drop") {
            QTest::keyClick(v->tabela, Qt::Key_Slash, Qt::ControlModifier);
        } else {
            env.prompter.inputs.push_back(std::string("2"));
            v->mnustevilo_Click();
        }
        QVERIFY2(v->stikala->stToggles[kStNevidna]->isChecked() == c.checkedAfter, c.command);
        // Toggling now acts on the shot that is really there.
        v->stikala->Toggle_Click(kStNevidna);
        QCOMPARE(v->grid.Text(v->Row(), kSwitches), std::string(c.checkedAfter ? "" : "nevidno; "));
    }
}

QTEST_MAIN(VnosToolsTest)
#include "vnos_tools_test.moc"
