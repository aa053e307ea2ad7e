// Custom table layout of the two entry grids: the layout dialogs, the layout applied to the grids,
// typed rows committed into the right fields, and the layout kept across a restart.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QtTest>

#include "core/files/project_commands.h"
#include "entry/coord_fields.h"
#include "entry/shot_fields.h"
#include "entry/ui/table_layout_dialog.h"
#include "platform/qt/qt_platform.h"
#include "vnostock_env.h"

using namespace vl;
using namespace vl::test;
using namespace vl::entry;

// Drives the real entry windows and their column layout dialogs through clicks and key presses,
// then checks the dialog, the grid and the settings store against each other. Each grid keeps an
// array red that maps a field to its column, and the shot grid stores its layout in the section
// stolpci, the coordinate grid in tstolpci. OK in a dialog writes the store and leaves a "+"
// request in ws.tableLayout for the other grid, which takes it up when its editor is next shown.
// Restart tests build two environments one after the other over the same ini file, so only what
// was flushed to that file can carry over.
class TableLayoutDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void shotLayoutReordersRenamesCommitsAndSurvivesARestart();
    void damagedStoredLayoutFallsBackToTheDefaults();
    void resetAndCloseBoxStoreNothing();
    void coordinateLayoutReordersCommitsAndSurvivesARestart();
    void requestFromTheOtherDialogTakesOnlyCaptions();
};

namespace {
// Asks the model for the caption of column c, counted in displayed order, so a moved field has to
// be looked up at its new column.
QString Heading(QAbstractItemModel* m, int c) {
    return m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}
// The dialog keeps the column chosen for field k in the dynamic property "tag" of that field's
// frame. Reading it as text lets the tests compare it with the stored form. Fields count from 1.
QString Tag(TableLayoutDialog* d, int k) {
    return d->Frame1[static_cast<std::size_t>(k)]->property("tag").toString();
}
} // namespace

// The first block rearranges, renames and hides columns, types a shot and closes the window; the
// second reopens on the same ini file. The final order is field 1 in column 5, 2 in 4, 3 in 3, 4
// in 2 and 5 in 1.
void TableLayoutDialogTest::shotLayoutReordersRenamesCommitsAndSurvivesARestart() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("votlinarji.ini"));
    {
        EntryEnv env;
        QtSettingsStore store(ini);
        env.ws.settingsStore = &store;
        QVERIFY(ObjNew(env.ws));
        Vnos* v = env.OpenEntry();
        QVERIFY(v->mnured->isEnabled());
        v->mnusklop_Click(6); // switches hidden from the menu: the dialog takes the tick over
        v->mnured->trigger();
        // A QPointer turns null when the dialog is destroyed, which the later check relies on.
        QPointer<TableLayoutDialog> d = v->vnosred;
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->ime[1]->text(), QStringLiteral("Točka"));
        QVERIFY(!d->Check1[6]->isChecked());
        QVERIFY(d->Check1[4]->isChecked());

        // Field 1 into column 5: field 5 takes column 1. Then the azimuth into column 2.
        d->Option[1]->button(5)->click();
        // Choosing a taken column swaps the two fields, so the tags remain a permutation: 1 and 5
        // trade places here, then 4 and 2 below.
        QCOMPARE(Tag(d, 1), QStringLiteral("5"));
        QCOMPARE(Tag(d, 5), QStringLiteral("1"));
        d->Option[4]->button(2)->click();
        QCOMPARE(Tag(d, 4), QStringLiteral("2"));
        QCOMPARE(Tag(d, 2), QStringLiteral("4"));
        d->Option[4]->button(2)->click(); // the column it has already: nothing moves
        QCOMPARE(Tag(d, 2), QStringLiteral("4"));
        // The displaced field's own radio button has to follow the swap, not just its tag.
        QVERIFY(d->Option[2]->button(4)->isChecked());
        d->ime[1]->setText(QStringLiteral("Od"));
        d->ime[4]->setText(QStringLiteral("Azimut"));
        // An empty caption is a legitimate choice and must be stored as such, not replaced by the
        // default.
        d->ime[14]->setText(QString());
        d->Check1[4]->setChecked(false);
        d->Command1->click(); // stores, shows the editor, whose activation applies the layout
        // Deferred deletes wait for an event loop, and the test does not return to one before the
        // next check, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
        // The shot editor is open and has consumed its request; no coordinate editor is open, so
        // the request for that grid stays pending.
        QVERIFY(env.ws.tableLayout.vnosred.empty());
        QCOMPARE(env.ws.tableLayout.vnostockred, std::string("+")); // the other grid is told too

        // Positions go only to the dialog's own section, while the caption of the shared field
        // tocka goes to both. The fallbacks "?" and "none" tell a key stored as empty from a key
        // that is absent.
        QCOMPARE(store.Get("stolpci", "tocka-poz"), std::string("5"));
        QCOMPARE(store.Get("stolpci", "naklon-poz"), std::string("1"));
        QCOMPARE(store.Get("stolpci", "tocka-ime"), std::string("Od"));
        QCOMPARE(store.Get("stolpci", "opombe-ime", "?"), std::string());
        QCOMPARE(store.Get("tstolpci", "tocka-ime"), std::string("Od"));
        QCOMPARE(store.Get("tstolpci", "smer-ime", "none"), std::string("none"));
        QCOMPARE(store.Get("tstolpci", "tocka-poz", "none"), std::string("none"));
        QCOMPARE(store.Get("stolpci", "vidni-sklop4", "none"), std::string("none"));

        // Indexed by field, with slot 0 as filler: field k sits in column 6 - k for the five moved
        // fields. Fields 6 to 15 were not touched and keep their own number.
        const std::array<int, 6> expected = {0, 5, 4, 3, 2, 1};
        for (int k = 1; k <= 5; ++k) QCOMPARE(v->red[static_cast<std::size_t>(k)], expected[static_cast<std::size_t>(k)]);
        for (int k = 6; k <= 15; ++k) QCOMPARE(v->red[static_cast<std::size_t>(k)], k);
        QCOMPARE(Heading(v->model, 5), QStringLiteral("Od"));
        QCOMPARE(Heading(v->model, 2), QStringLiteral("Azimut"));
        QCOMPARE(Heading(v->model, 1), QStringLiteral("Naklon"));
        QCOMPARE(Heading(v->model, 14), QString());
        QVERIFY(!v->mnusklop[4]->isChecked());
        QVERIFY(!v->mnusklop[6]->isChecked());
        QVERIFY(v->mnusklop[1]->isChecked());
        // Hiding a group shrinks its columns to at most kHiddenWidth. The columns are reached
        // through red, because a width belongs to wherever the field now stands.
        QVERIFY(v->tabela->columnWidth(v->red[kLeft2]) <= Twips(kHiddenWidth));
        QVERIFY(v->tabela->columnWidth(v->red[kSwitches]) <= Twips(kHiddenWidth));
        QVERIFY(v->tabela->columnWidth(v->red[kFrom]) > Twips(kHiddenWidth));

        // A shot typed into the new order lands in its fields.
        v->tabela->setFocus();
        v->SetCurrentCell(1, 1);
        // The texts follow the new column order: inclination, azimuth, length, to, from. On the
        // way into the shot 370 wraps to 10 and the decimal comma in 5,5 becomes a point.
        for (const char* text : {"-5", "370", "5,5", "B", "A"}) {
            Type(v->tabela, QString::fromUtf8(text));
            QTest::keyClick(v->tabela, Qt::Key_Right);
        }
        // The shot is read from the store only after this action has run.
        v->zakljucivnos->trigger();
        const Shot& s = env.ws.store.current().shot(1);
        QCOMPARE(s.shotfrom, std::string("A"));
        QCOMPARE(s.shotto, std::string("B"));
        QCOMPARE(s.shotlength, std::string("5.5"));
        QCOMPARE(s.shotazimuth, std::string("10"));
        QCOMPARE(s.shotinclination, std::string("-5"));

        // Field kFrom is in column 5 now, yet the width must end up under its field key,
        // tocka-wdth, so that it follows the field when columns move.
        v->tabela->setColumnWidth(v->red[kFrom], Twips(1200));
        QVERIFY(v->close()); // widths stored by field
        // The second block opens the ini file afresh, so the settings must be on disk before this
        // one ends.
        QVERIFY(store.Flush());
    }
    {
        EntryEnv env;
        QtSettingsStore store(ini);
        env.ws.settingsStore = &store;
        QVERIFY(ObjNew(env.ws));
        Vnos* v = env.OpenEntry();
        QCOMPARE(v->red[kFrom], 5);
        QCOMPARE(v->red[kInclination], 1);
        QCOMPARE(v->red[kAzimuth], 2);
        QCOMPARE(Heading(v->model, 5), QStringLiteral("Od"));
        // Group 4 was unticked in the dialog and comes back hidden, so its state reached the store
        // by the time the first window closed.
        QVERIFY(!v->mnusklop[4]->isChecked());
        QVERIFY(v->mnusklop[3]->isChecked());
        QCOMPARE(store.Get("stolpci", "tocka-wdth"), std::string("1200"));
        // The width is kept in twips but measured in pixels, so a difference of one pixel from
        // rounding is allowed.
        QVERIFY(std::abs(v->tabela->columnWidth(5) - Twips(1200)) <= 1);
        // The dialog opens on what was stored.
        v->mnured->trigger();
        QCOMPARE(v->vnosred->ime[1]->text(), QStringLiteral("Od"));
        QVERIFY(v->vnosred->Option[1]->button(5)->isChecked());
        QVERIFY(!v->vnosred->Check1[4]->isChecked());
    }
}

// One bad position discards the whole stored order, including positions that would be valid alone,
// while captions survive and widths are capped. Pressing OK afterwards replaces the damaged
// positions with the defaults.
void TableLayoutDialogTest::damagedStoredLayoutFallsBackToTheDefaults() {
    // Rows are (positions of fields 1..3, an outside width); the positions add up to the right sum
    // or not, but none is a permutation.
    struct Case {
        const char* p1;
        const char* p2;
        const char* p3;
    };
    // 2+2+2, 0+3+3 and 1.5+1.5+3 all give 6, just like 1+2+3, so comparing sums would let them
    // through. The others hold a duplicate, a word or an empty text.
    for (const Case& c : {Case{"2", "2", "2"}, Case{"3", "2", "3"}, Case{"0", "3", "3"}, Case{"1.5", "1.5", "3"},
                          Case{"abc", "2", "3"}, Case{"3", "", "3"}}) {
        EntryEnv env;
        env.settings.Set("stolpci", "tocka-poz", c.p1);
        env.settings.Set("stolpci", "tarca-poz", c.p2);
        env.settings.Set("stolpci", "dolzina-poz", c.p3);
        // Far beyond kMaxColumnTwips, so the column has to be cut down to that limit.
        env.settings.Set("stolpci", "smer-wdth", "99999999");
        env.settings.Set("stolpci", "tarca-ime", "Do");
        QVERIFY(ObjNew(env.ws));
        Vnos* v = env.OpenEntry();
        for (int k = 1; k <= kFieldCount; ++k) QCOMPARE(v->red[static_cast<std::size_t>(k)], k);
        QCOMPARE(Heading(v->model, 2), QStringLiteral("Do")); // captions stay as stored
        QVERIFY(v->tabela->columnWidth(v->red[kAzimuth]) <= Twips(kMaxColumnTwips));
        v->mnured->trigger();
        for (int k = 1; k <= kFieldCount; ++k) QCOMPARE(Tag(v->vnosred, k), QString::number(k));
        v->vnosred->Command1->click(); // "OK" stores only positions 1..15
        QCOMPARE(env.settings.Get("stolpci", "tarca-poz"), std::string("2"));
        QCOMPARE(env.settings.Get("stolpci", "tocka-poz"), std::string("1"));
    }
    // The same for the coordinate grid.
    CoordEnv env;
    // Column 3 is claimed by both desno and gor, so the order is rejected as a whole, and levo
    // goes back to its default although no other key here asks for column 4.
    env.settings.Set("tstolpci", "levo-poz", "4");
    env.settings.Set("tstolpci", "desno-poz", "3");
    env.settings.Set("tstolpci", "gor-poz", "3");
    env.settings.Set("tstolpci", "dol-poz", "8");
    QVERIFY(ObjNew(env.ws));
    Vnostock* w = env.OpenCoordinates();
    for (int k = 1; k <= kCoordFields; ++k) QCOMPARE(w->red[static_cast<std::size_t>(k)], k);
    w->mnured->trigger();
    for (int k = 1; k <= kCoordFields; ++k) QCOMPARE(Tag(w->vnostockred, k), QString::number(k));
}

// Command2 puts the defaults into the dialog's controls only. Closing the dialog without OK must
// then leave both the store and the grid as they were.
void TableLayoutDialogTest::resetAndCloseBoxStoreNothing() {
    EntryEnv env;
    env.ws.letters = text::Letters::With(false);
    env.settings.Set("stolpci", "tocka-ime", "Točka A");
    env.settings.Set("stolpci", "gor-ime", "Strop ž");
    QVERIFY(ObjNew(env.ws));
    Vnos* v = env.OpenEntry();
    v->mnured->trigger();
    QPointer<TableLayoutDialog> d = v->vnosred;
    // Plain letters: the first three captions lose their diacritics, the others keep them.
    QCOMPARE(d->ime[1]->text(), QStringLiteral("Tocka A"));
    QCOMPARE(d->ime[3]->text(), QStringLiteral("Dolzina"));
    QCOMPARE(d->ime[8]->text(), QStringLiteral("Strop ž"));
    // The tooltip shows the default name of the field, also in plain letters, while the edit box
    // shows the stored caption.
    QCOMPARE(d->Frame1[1]->toolTip(), QStringLiteral("Tocka"));
    // This move and the caption below give the reset something to undo.
    d->Option[14]->button(1)->click();
    d->ime[2]->setText(QStringLiteral("x"));
    d->Command2->click();
    for (int k = 1; k <= kFieldCount; ++k) QCOMPARE(Tag(d, k), QString::number(k));
    QCOMPARE(d->ime[2]->text(), QStringLiteral("Tarca"));
    // The reset goes to the default caption, not back to the stored one, "Točka A".
    QCOMPARE(d->ime[1]->text(), QStringLiteral("Tocka"));
    // By default every group is ticked except group 4.
    for (int g = 1; g <= kGroupCount; ++g) QCOMPARE(d->Check1[static_cast<std::size_t>(g)]->isChecked(), g != 4);
    // Without OK there is no request, so the grid has nothing to apply when it is shown again.
    QVERIFY(env.ws.tableLayout.vnosred.empty());
    QCOMPARE(env.settings.Get("stolpci", "tocka-ime"), std::string("Točka A"));
    QCOMPARE(env.settings.Get("stolpci", "tocka-poz", "none"), std::string("none"));
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d);
    // Showing the editor is the moment a pending layout would be applied, so the heading and
    // position are checked after it. The heading keeps its diacritics although the dialog showed
    // plain letters.
    WindowHost::show(v);
    QCOMPARE(Heading(v->model, 1), QStringLiteral("Točka A"));
    QCOMPARE(v->red[14], 14);
}

// Mirrors the shot grid test with the roles of the two sections exchanged: positions go to
// tstolpci, and the shared caption is copied to stolpci.
void TableLayoutDialogTest::coordinateLayoutReordersCommitsAndSurvivesARestart() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("votlinarji.ini"));
    int o = 0;
    std::string left1, right2;
    {
        CoordEnv env;
        QtSettingsStore store(ini);
        env.ws.settingsStore = &store;
        // Open returns the object's index, needed later to find the typed shot in the store.
        o = env.Open(CoordEnv::Sample());
        Vnostock* v = env.OpenCoordinates();
        QVERIFY(v->mnured->isEnabled());
        v->mnured->trigger();
        QPointer<TableLayoutDialog> d = v->vnostockred;
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->objectName(), QStringLiteral("vnostockred"));
        // One extra entry, because fields count from 1 and slot 0 is not a field.
        QCOMPARE(static_cast<int>(d->ime.size()), kCoordFields + 1);
        // Left at the point into column 7, where the left at the target stood.
        d->Option[3]->button(7)->click();
        QCOMPARE(Tag(d, 3), QStringLiteral("7"));
        QCOMPARE(Tag(d, 7), QStringLiteral("3"));
        // Field 12 takes column 11, which pushes the note field to column 12.
        d->Option[12]->button(11)->click(); // neighbours
        d->ime[3]->setText(QStringLiteral("L1"));
        d->ime[12]->setText(QStringLiteral("Sw"));
        d->Check1[3]->setChecked(false);
        d->Command1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!d);
        QVERIFY(env.ws.tableLayout.vnostockred.empty());
        QCOMPARE(env.ws.tableLayout.vnosred, std::string("+"));
        QCOMPARE(store.Get("tstolpci", "levo-poz"), std::string("7"));
        QCOMPARE(store.Get("stolpci", "levo-ime"), std::string("L1"));
        QCOMPARE(store.Get("stolpci", "levo-poz", "none"), std::string("none"));
        QCOMPARE(store.Get("stolpci", "dolzina-ime", "none"), std::string("none"));
        QCOMPARE(v->red[kCLeft1], 7);
        QCOMPARE(v->red[kCLeft2], 3);
        QCOMPARE(v->red[kCSwitches], 11);
        QCOMPARE(v->red[kCNote], 12);
        QCOMPARE(Heading(v->model, 7), QStringLiteral("L1"));
        QCOMPARE(Heading(v->model, 11), QStringLiteral("Sw"));
        QVERIFY(!v->mnusklop[3]->isChecked());
        // Group 3 covers the left dimension at the target, now in column 3, but not the one at the
        // point in column 7, which must stay visible.
        QVERIFY(v->tabela->columnWidth(v->red[kCLeft2]) <= Twips(kHiddenWidth));
        QVERIFY(v->tabela->columnWidth(v->red[kCLeft1]) > Twips(kHiddenWidth));

        // Dimensions typed into the moved columns reach their own fields.
        v->tabela->setFocus();
        v->SetCurrentCell(1, 7);
        Type(v->tabela, QStringLiteral("1,25"));
        QTest::keyClick(v->tabela, Qt::Key_Right);
        // The column is looked up through red, so the step holds wherever the field stands.
        // Leaving the cell to the left must commit it just as leaving to the right does.
        v->SetCurrentCell(1, v->red[kCRight2]);
        Type(v->tabela, QStringLiteral("2.5"));
        QTest::keyClick(v->tabela, Qt::Key_Left);
        v->zakljucivnos_Click();
        QVERIFY(env.ws.mail.vnostock.empty());
        const Shot& s = env.ws.store.object(o).shot(1);
        QCOMPARE(s.left1, std::string("1.25"));
        QCOMPARE(s.right2, std::string("2.5"));
        left1 = s.left1;
        right2 = s.right2;
        QVERIFY(v->close());
        QVERIFY(store.Flush());
    }
    {
        CoordEnv env;
        QtSettingsStore store(ini);
        env.ws.settingsStore = &store;
        QVERIFY(ObjNew(env.ws));
        Vnostock* v = env.OpenCoordinates();
        QCOMPARE(v->red[kCLeft1], 7);
        QCOMPARE(v->red[kCLeft2], 3);
        QCOMPARE(Heading(v->model, 7), QStringLiteral("L1"));
        QVERIFY(!v->mnusklop[3]->isChecked());
        QVERIFY(v->mnusklop[2]->isChecked());
    }
}

void TableLayoutDialogTest::requestFromTheOtherDialogTakesOnlyCaptions() {
    // Both editors open; the shot grid has its own order and a hidden group. "OK" in the coordinate
    // dialog renames a shared field: the shot grid takes the caption and keeps its order and groups.
    CoordEnv env;
    // Swapping 1 and 2 is still a permutation, so this order is accepted, unlike a damaged one.
    env.settings.Set("stolpci", "tocka-poz", "2");
    env.settings.Set("stolpci", "tarca-poz", "1");
    QVERIFY(ObjNew(env.ws));
    QPointer<Vnos> shots;
    env.OpenWindow(shots, env.ws.shotEntry, "Votlinarji - Urejanje vizur (");
    shots->mnusklop_Click(5); // notes hidden
    Vnostock* w = env.OpenCoordinates();
    w->mnured->trigger();
    w->vnostockred->ime[1]->setText(QStringLiteral("Izhodišče"));
    // Moves field 1 in the coordinate grid only. If positions leaked across, the shot grid would
    // show it in column 4 instead of 2.
    w->vnostockred->Option[1]->button(4)->click();
    w->vnostockred->Command1->click();
    QCOMPARE(w->red[kCFrom], 4);
    // Activating the shot editor makes it consume the pending request, so its state is compared
    // only from here on.
    WindowHost::show(shots);
    QVERIFY(env.ws.tableLayout.vnosred.empty());
    QCOMPARE(shots->red[kFrom], 2);
    QCOMPARE(shots->red[kTo], 1);
    // The new caption appears at column 2, where the shot grid's own order puts the field.
    QCOMPARE(Heading(shots->model, 2), QStringLiteral("Izhodišče"));
    QVERIFY(!shots->mnusklop[5]->isChecked());
    QVERIFY(shots->tabela->columnWidth(shots->red[kNote]) <= Twips(kHiddenWidth));
    CoordEnv::Discard(shots);
}

QTEST_MAIN(TableLayoutDialogTest)
#include "table_layout_dialog_test.moc"
