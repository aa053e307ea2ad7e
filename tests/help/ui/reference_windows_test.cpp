// The help, controls reference and about windows: every key opens its topic, the word search and
// its highlight, copying, the controls tables, the about texts, and the openers.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest/QtTest>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "help/ui/help.h"
#include "help/ui/kontrole.h"
#include "help/ui/predstavitev.h"
#include "help/ui/reference_windows.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_platform.h"

using namespace vl;

// Drives the real windows through their widgets, with no main window around them. Each slot makes
// an Env, builds or opens windows on its workspace, changes a selection, search box, tab or focus,
// and reads the result from the widgets or the in-memory clipboard straight afterwards. The Env
// has to be declared before the window that uses it, so that it is destroyed after it. Expected
// help and about texts mostly come from the same catalogue or static functions as the windows use,
// passed through Rn to even out line ends. Three slots repeat part of their checks with plain
// letters, which must be set before the window is built.
class ReferenceWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void everyKeyOpensItsTopic();
    void searchFiltersAndHighlights();
    void copyAndPlainLetters();
    void controlsTableShowsTheKeysOfEachWindow();
    void aboutWindowTexts();
    void openersShowOneWindowEach();
};

namespace {
// The workspace holds a plain pointer to the clipboard beside it. A copied Env would still point
// at the first one's clipboard, so each test keeps its Env in place as a local.
struct Env {
    Workspace ws;
    MemoryClipboard clipboard;
    Env() { ws.clipboard = &clipboard; }
};
QString Rn(const std::string& s) {
    // QPlainTextEdit gives its lines back with LF.
    return Q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Returns copies of the texts, so a list taken before a new search can be compared with the
// refilled one. The comparison covers order as well as content.
QStringList Items(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
} // namespace

void ReferenceWindowsTest::everyKeyOpensItsTopic() {
    Env env;
    Help h(env.ws);
    h.show();
    QCOMPARE(h.List->count(), 100);
    // With nothing selected the text box holds the greeting, and choosing row 0 in the loop below
    // is a real change of selection.
    QVERIFY(h.List->selectedItems().isEmpty());
    QCOMPARE(h.okno->toPlainText(), Rn(Help::Greeting()));
    QVERIFY(h.Text2->text().isEmpty());
    QCOMPARE(h.windowTitle(), QStringLiteral("Votlinarji - Pomoč"));
    for (int i = 0; i < h.List->count(); ++i) {
        const QString key = h.List->item(i)->text();
        h.List->setCurrentRow(i);
        // The expected text comes from the window's own catalogue, so this checks the link between
        // key and text box, not the wording. The check for an empty topic keeps two empty strings
        // from passing as equal.
        const std::string topic = h.catalogue().GetHelpTopicText(S(key), env.ws.letters);
        QVERIFY2(!topic.empty(), qPrintable(key));
        QCOMPARE(h.okno->toPlainText(), Rn(topic));
    }
    // The key is selected at its first occurrence in its text (letter case disregarded).
    const auto tloris = h.List->findItems(QStringLiteral("tloris"), Qt::MatchExactly);
    // A failed QCOMPARE leaves the slot, so front() is not reached on an empty result.
    QCOMPARE(tloris.size(), 1);
    h.List->setCurrentItem(tloris.front());
    QCOMPARE(h.okno->textCursor().selectedText(), QStringLiteral("Tloris"));
    QCOMPARE(h.okno->textCursor().selectionStart(), 0);
}

void ReferenceWindowsTest::searchFiltersAndHighlights() {
    Env env;
    Help h(env.ws);
    h.show();
    h.Text2->setText(QStringLiteral("tloris"));
    const QStringList lower = Items(h.List);
    QVERIFY(h.okno->toPlainText().isEmpty());
    QVERIFY(h.Text2Tag.empty());
    // The bounds show that the search dropped some keys and kept at least four, so the loop over
    // the remaining keys has something to check.
    QVERIFY(lower.size() > 3 && lower.size() < 100);
    QVERIFY(h.List->selectedItems().isEmpty());
    for (const QString& k : lower)
        QVERIFY(Q(h.catalogue().GetHelpTopicText(S(k), env.ws.letters)).contains(QStringLiteral("tloris"), Qt::CaseInsensitive));
    h.Text2->setText(QStringLiteral("TLORIS"));
    QCOMPARE(Items(h.List), lower);
    // Selecting a key after a search selects the word in its text.
    h.List->setCurrentRow(0);
    // The selected word is now the searched one, not the key. Its letter case depends on the topic
    // that happens to be first, hence toLower().
    QCOMPARE(h.okno->textCursor().selectedText().toLower(), QStringLiteral("tloris"));
    // Typed character by character: each change runs the search anew from all keys.
    h.Text2->clear();
    QCOMPARE(h.List->count(), 100);
    QCOMPARE(h.okno->toPlainText(), Rn(Help::Greeting()));
    h.Text2->setFocus();
    QTest::keyClicks(h.Text2, QStringLiteral("qqzz"));
    QCOMPARE(h.List->count(), 0);
    QVERIFY(h.okno->toPlainText().isEmpty());
    // One Backspace for each of the four typed letters; the last one empties the box and brings
    // the full list back.
    for (int i = 0; i < 4; ++i) QTest::keyClick(h.Text2, Qt::Key_Backspace);
    QCOMPARE(h.List->count(), 100);
    QVERIFY(h.List->selectedItems().isEmpty());
    // The search looks in the texts only: "JAMA" goes although the key has the word "jama" itself.
    h.Text2->setText(QStringLiteral("jama"));
    // Written as an implication: it holds if the key is gone, or if it is still listed and its own
    // text contains the word.
    QVERIFY(!Items(h.List).contains(QStringLiteral("JAMA")) ||
            Q(h.catalogue().GetHelpTopicText("JAMA", env.ws.letters)).contains(QStringLiteral("jama"), Qt::CaseInsensitive));
}

void ReferenceWindowsTest::copyAndPlainLetters() {
    Env env;
    Help h(env.ws);
    h.show();
    h.List->setCurrentRow(h.List->row(h.List->findItems(QStringLiteral("profil"), Qt::MatchExactly).front()));
    QVERIFY(h.okno->textCursor().hasSelection());
    h.okno->setFocus();
    QTest::keyClick(h.okno, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(env.clipboard.Text(), std::string("PROFIL")); // the first occurrence of the key
    // textCursor() returns a copy, so the new selection takes effect only with setTextCursor().
    // Positions 0 to 9 cover the nine characters "Okno 'PRO".
    QTextCursor c = h.okno->textCursor();
    c.setPosition(0);
    c.setPosition(9, QTextCursor::KeepAnchor);
    h.okno->setTextCursor(c);
    // The selection now differs from what the clipboard holds, so a copy made by this key would
    // show.
    QTest::keyClick(h.okno, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); // not the copy command
    QCOMPARE(env.clipboard.Text(), std::string("PROFIL"));
    QTest::keyClick(h.okno, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(env.clipboard.Text(), std::string("Okno 'PRO"));
    // Copying without a selection empties the clipboard instead of leaving the old text there.
    c.clearSelection();
    h.okno->setTextCursor(c);
    QTest::keyClick(h.okno, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(env.clipboard.Text(), std::string());
    // A marker text tells an untouched clipboard from an emptied one: with the focus on the list,
    // Ctrl+C must do nothing to it.
    env.clipboard.SetText("x");
    h.List->setFocus();
    QTest::keyClick(h.List, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(env.clipboard.Text(), std::string("x"));

    Env plain;
    plain.ws.letters = text::Letters::With(false);
    Help p(plain.ws);
    QCOMPARE(p.windowTitle(), QStringLiteral("Votlinarji - Pomoc"));
    // 0x10D is the letter č.
    QVERIFY(!p.okno->toPlainText().contains(QChar(0x10D)));
    QVERIFY(Items(p.List).contains(QStringLiteral("fiksna tocka")));
    QVERIFY(!Items(p.List).contains(QStringLiteral("fiksna točka")));
    p.List->setCurrentRow(p.List->row(p.List->findItems(QStringLiteral("fiksna tocka"), Qt::MatchExactly).front()));
    QVERIFY(p.okno->toPlainText().startsWith(QStringLiteral("Fiksna tocka je")));
    // The search compares with the texts before their conversion.
    p.Text2->setText(QStringLiteral("točka"));
    QVERIFY(p.List->count() > 0);
}

void ReferenceWindowsTest::controlsTableShowsTheKeysOfEachWindow() {
    Env env;
    Kontrole k(env.ws);
    k.show();
    QCOMPARE(k.windowTitle(), QStringLiteral("Votlinarji - Kontrole"));
    QCOMPARE(k.strip->count(), 4);
    QCOMPARE(k.strip->currentIndex(), 0);
    QCOMPARE(k.tabela->rowCount(), 13);
    QCOMPARE(k.tabela->item(0, 0)->text(), QStringLiteral("MIŠ"));
    QCOMPARE(k.tabela->item(2, 1)->text(), QStringLiteral("[ALT]   +   kurzorji levo/desno"));
    k.strip->setCurrentIndex(2);
    QCOMPARE(k.tabela->rowCount(), 13);
    QCOMPARE(k.tabela->item(9, 1)->text(), QStringLiteral("[SHIFT]   +   kurzorji levo/desno"));
    QCOMPARE(k.tabela->item(12, 2)->text(), QStringLiteral("IZRAVNAVA objekta"));
    k.strip->setCurrentIndex(0);
    // The grid keeps 13 rows on this tab too, and rows 9 and 12 had text on tab 2. Blank cells
    // here show that the shorter table clears what the longer one left.
    for (int r = 8; r < 13; ++r) QVERIFY(k.tabela->item(r, 2)->text().isEmpty());
    // Called directly with row and column in place of a mouse click. The tip it sets stays when
    // the tab changes.
    k.tabela_Click(7, 2);
    const QString tip = k.tabela->toolTip();
    QVERIFY(tip.startsWith(QStringLiteral("premik DISKREPANCE")));
    k.strip->setCurrentIndex(3);
    QCOMPARE(k.tabela->toolTip(), tip);
    for (int r = 1; r <= 5; ++r) QVERIFY(k.tabela->item(r, 1)->text().isEmpty());
    QVERIFY(!(k.tabela->item(1, 1)->flags() & Qt::ItemIsEditable));
    // Not smaller than its minimum; the columns share the grid's width.
    k.resize(10, 10);
    // The window's minimum overrides the requested 10 x 10. One pixel is allowed for rounding
    // twips to pixels.
    QVERIFY(k.width() >= Twips(7920 - 120) - 1);
    const int gw = k.tabela->width();
    // The first column takes 30 % of the grid: at a width of 500 that is 150, and 148 to 152
    // passes.
    QVERIFY(std::abs(k.tabela->columnWidth(0) - gw * 30 / 100) <= 2);

    Env plain;
    plain.ws.letters = text::Letters::With(false);
    Kontrole p(plain.ws);
    QCOMPARE(p.tabela->item(0, 0)->text(), QStringLiteral("MIS"));
    QCOMPARE(p.strip->tabText(2), QStringLiteral("Iztegnjeni profil"));
}

void ReferenceWindowsTest::aboutWindowTexts() {
    Env env;
    Predstavitev a(env.ws);
    a.show();
    QCOMPARE(a.windowTitle(), QStringLiteral("Votlinarji - Predstavitev"));
    const std::string t = Predstavitev::PresentationText();
    QVERIFY(t.starts_with("VOTLINARJI 4.4.3   -   slovenska različica\r\n\r\n"));
    int features = 0;
    // Each feature line is found by the line break before it. Stepping 2 past that break keeps
    // find() from returning the same place for ever, and still catches a feature on the very next
    // line.
    for (std::size_t p = 0; (p = t.find("\r\n  -  ", p)) != std::string::npos; p += 2) ++features;
    QCOMPARE(features, 12);
    QVERIFY(t.find(";\r\n\r\n\r\nPOGOJI UPORABE:\r\n\r\n") != std::string::npos);
    QVERIFY(t.find("ZAHVALA:\r\n\r\n") != std::string::npos);
    // The text ends in exactly three line breaks; a fourth fails.
    QVERIFY(t.ends_with("\r\n\r\n\r\n") && !t.ends_with("\r\n\r\n\r\n\r\n"));
    for (const std::string& s : {t, Predstavitev::AuthorText()}) {
        QVERIFY(s.find('@') == std::string::npos);
        QVERIFY(s.find("www") == std::string::npos && s.find("http") == std::string::npos);
    }
    QVERIFY(Predstavitev::AuthorText().starts_with("O avtorju:\r\n\r\n"));
    QCOMPARE(a.text->toPlainText(), Rn(t));
    QCOMPARE(a.Image1->pixmap().size(), QSize(150, 150));
    QCOMPARE(a.Image2->pixmap().size(), QSize(150, 150));
    a.text->setFocus();
    a.text->selectAll();
    QTest::keyClick(a.text, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(env.clipboard.Text().starts_with("VOTLINARJI 4.4.3"));

    Env plain;
    plain.ws.letters = text::Letters::With(false);
    Predstavitev p(plain.ws);
    QVERIFY(p.text->toPlainText().startsWith(QStringLiteral("VOTLINARJI 4.4.3   -   slovenska razlicica")));
    QVERIFY(!p.text->toPlainText().contains(QChar(0x17E)));
}

void ReferenceWindowsTest::openersShowOneWindowEach() {
    Env env;
    for (const char* name : {"help", "kontrole", "predstavitev"}) {
        QWidget* w = ShowReferenceWindow(env.ws, name);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), QString::fromLatin1(name));
        QCOMPARE(ShowReferenceWindow(env.ws, name), w); // an open window comes to the front unchanged
        QVERIFY(!w->parentWidget());
        w->close();
        // No event loop runs inside the slot, so deletions queued by close() are delivered here,
        // before the next window opens and before the Env goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto* h = static_cast<Help*>(ShowReferenceWindow(env.ws, "help"));
    // The search serves as a mark of state: a window built anew would start with all 100 keys,
    // while the one already open keeps its filtered count.
    h->Text2->setText(QStringLiteral("merilo"));
    const int n = h->List->count();
    QCOMPARE(ShowReferenceWindow(env.ws, "help"), h);
    QCOMPARE(h->List->count(), n);
    // The window has no parent to delete it and was opened on this workspace, so it is deleted
    // before the Env ends.
    delete h;
    QVERIFY(!ShowReferenceWindow(env.ws, "nothing"));
}

QTEST_MAIN(ReferenceWindowsTest)
#include "reference_windows_test.moc"
