// Every text Qt's own dialogs show (files, colours, fonts, printing, messages) is Slovenian: each
// dialog is opened the way the program opens it and all its visible texts are read.
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <functional>
#include <set>

#include "core/workspace.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/qt_colour.h"
#include "state/graphic_settings.h"
#include "platform/qt/qt_platform.h"
#include "services/ui/qt_texts.h"

namespace {

// Asked before every other translator: notes each text Qt asks for and lets the others answer.
class SourceRecorder : public QTranslator {
  public:
    QString translate(const char*, const char* source, const char*, int) const override {
        if (source && *source) sources.insert(QString::fromUtf8(source).remove(QLatin1Char('&')));
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable std::set<QString> sources;
};

// Names that stay as they are in Slovenian: paper formats and units, the HTML colour code, PDF.
const QRegularExpression kKeptNames(QStringLiteral(
    "\\b(Letter|Legal|Tabloid|Ledger|Executive|Folio|Quarto|Statement|Super|Monarch|Chou|Kaku|ANSI|JIS|PRC|US|"
    "DL|HTML|PDF|Cicero|Didot|Pica|CC|DD|in|mm|pt|KiB|MiB|GiB|Devanagari|Ko)\\b"),
    QRegularExpression::UseUnicodePropertiesOption);
const QRegularExpression kWord(QStringLiteral("\\b[A-Za-z]{2,}\\b"), QRegularExpression::UseUnicodePropertiesOption);
// English words that reach a dialog without a translation request (the system's file types and
// sizes, dates in the system's language) or that a translator would miss.
const QRegularExpression kEnglishWords(QStringLiteral(
    "\\b(bytes?|unknown|document|file|files|folder|drive|cancel|ok|open|save|yes|no|pick|screen|color|"
    "write|pages?|all|odd|even|left|right|top|bottom|custom|job|none|off|options|properties|"
    "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

// A text is still English when it is a text Qt asked to have translated (its %1.. standing for
// anything) and it has English words besides the names kept, or when it has a plainly English word.
bool IsEnglish(const QString& shown, const std::set<QString>& sources) {
    const QString text = QString(shown).remove(QLatin1Char('&'));
    if (kEnglishWords.match(text).hasMatch()) return true;
    if (!kWord.match(QString(text).remove(kKeptNames)).hasMatch()) return false;
    for (const QString& source : sources) {
        if (!kWord.match(QString(source).remove(QRegularExpression(QStringLiteral("%\\d")))).hasMatch()) continue;
        QString pattern = QRegularExpression::escape(source);
        pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
        if (QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch()) return true;
    }
    return false;
}

// Every text a user sees in `root`: labels, buttons, group and tab titles, combo entries, tool tips,
// headers and rows of item views (the font lists excepted: they show the names fonts give themselves).
QStringList VisibleTexts(QWidget* root) {
    QStringList out;
    auto add = [&](const QString& s) {
        if (!s.trimmed().isEmpty()) out << s;
    };
    add(root->windowTitle());
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        add(w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) add(e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
        auto* v = qobject_cast<QAbstractItemView*>(w);
        if (!v || !v->model() || qobject_cast<QFontDialog*>(root)) continue;
        const QAbstractItemModel* m = v->model();
        const QModelIndex parent = v->rootIndex();
        for (int c = 0; c < m->columnCount(parent); ++c) add(m->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < m->rowCount(parent); ++r)
            for (int c = 0; c < m->columnCount(parent); ++c) add(m->index(r, c, parent).data().toString());
    }
    return out;
}

// The visible texts of `root` with each of its tabs shown in turn.
QStringList TextsOfEveryTab(QWidget* root) {
    QStringList out = VisibleTexts(root);
    for (QTabWidget* t : root->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            out << VisibleTexts(root);
        }
    return out;
}

// Opens a modal dialog with `open`; once it shows, `look` reads it and the dialog is closed.
void WithModal(const std::function<void()>& open, const std::function<void(QDialog*)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        look(d);
        d->reject();
    });
    open();
    QVERIFY(seen);
}

} // namespace

class QtDialogTextsTest : public QObject {
    Q_OBJECT
  private:
    SourceRecorder* recorder_ = nullptr;
    QTemporaryDir dir_;

    void ExpectSlovenian(const QStringList& texts, const char* dialog) {
        QStringList english;
        for (const QString& t : texts)
            if (IsEnglish(t, recorder_->sources)) english << t;
        if (!english.isEmpty()) qWarning("%s: %s", dialog, qPrintable(english.join(QStringLiteral(" | "))));
        QVERIFY2(english.isEmpty(), dialog);
        QVERIFY(!texts.isEmpty());
    }

  private slots:
    void initTestCase() {
        vl::InstallQtTexts();
        recorder_ = new SourceRecorder;
        QCoreApplication::installTranslator(recorder_);
        // A folder with a small file, files of a known and of an unknown type, and a subfolder.
        QVERIFY(dir_.isValid());
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("risbe")));
        for (const auto& [name, bytes] : {std::pair{"opis.txt", 3}, {"jama.kvx", 3000}, {"podatki.bin", 3000000}}) {
            QFile f(dir_.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray content(bytes, '\0');
            for (int i = 0; i < bytes; ++i) content[i] = static_cast<char>(i * 37 % 251);
            f.write(content);
        }
    }

    void cleanupTestCase() {
        QCoreApplication::removeTranslator(recorder_);
        delete recorder_;
        recorder_ = nullptr;
    }

    void theExamplesOfEnglishAreSeen() {
        // The check itself: the texts the dialogs used to show are found, Slovenian ones pass.
        const std::set<QString> sources{QStringLiteral("Write PDF file"), QStringLiteral("Pages per sheet:"),
                                        QStringLiteral("%1 x %2 in")};
        for (const char* en : {"Cancel", "unknown", "3 bytes", "&Pick Screen Color", "Write PDF file",
                               "Pages per sheet:", "14 Dec 2026 03:40:16"})
            QVERIFY2(IsEnglish(QString::fromUtf8(en), sources), en);
        for (const char* sl : {"Prekliči", "neznano", "3 bajt", "Zapiši datoteko PDF", "A4", "Letter / ANSI A",
                               "10 x 11 in", "&HTML:", "14. 12. 26 03:40", "2,93 KiB", "Kuverta C5"})
            QVERIFY2(!IsEnglish(QString::fromUtf8(sl), sources), sl);
    }

    void openAndSaveFileDialogs() {
        vl::QtFileDialogs dialogs;
        for (bool save : {false, true}) {
            QStringList texts;
            WithModal(
                [&] {
                    if (save)
                        dialogs.Save("Shrani", "Votlinarji (*.kvx)|*.kvx|Vse datoteke|*.*",
                                     vl::S(dir_.filePath(QStringLiteral("nova.kvx"))), 1);
                    else
                        dialogs.Open("Odpri", "Vse datoteke|*.*", false, vl::S(dir_.path()));
                },
                [&](QDialog* d) {
                    auto* f = qobject_cast<QFileDialog*>(d);
                    QVERIFY(f);
                    f->setViewMode(QFileDialog::Detail); // the details view shows sizes, types and dates
                    // The list fills from a thread: wait for every entry with its type.
                    auto* view = f->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                    QVERIFY(view && view->model());
                    auto filled = [view] {
                        const QAbstractItemModel* m = view->model();
                        const int rows = m->rowCount(view->rootIndex());
                        for (int r = 0; r < rows; ++r)
                            if (m->index(r, 2, view->rootIndex()).data().toString().isEmpty()) return false;
                        return rows >= 2;
                    };
                    QTRY_VERIFY(filled());
                    texts = VisibleTexts(d);
                });
            ExpectSlovenian(texts, save ? "save dialog" : "open dialog");
            QVERIFY(texts.contains(QStringLiteral("Prekliči")));
            QVERIFY(texts.contains(QStringLiteral("Mapa")));
        }
    }

    void colourDialog() {
        QStringList texts;
        WithModal([] { vl::ChooseColourWithDialog(nullptr, Qt::red); }, [&](QDialog* d) { texts = VisibleTexts(d); });
        ExpectSlovenian(texts, "colour dialog");
    }

    void fontDialog() {
        vl::Workspace ws;
        vl::Barve barve(ws);
        QVERIFY(barve.chooseFont);
        QStringList texts;
        WithModal([&] { barve.chooseFont(&barve, vl::FontChoice{}); }, [&](QDialog* d) { texts = VisibleTexts(d); });
        ExpectSlovenian(texts, "font dialog");
    }

    void printDialogWithItsOptionsAndProperties() {
        QPrinter printer;
        QPrintDialog dialog(&printer);
        QStringList texts, properties, outputFile;
        WithModal([&] { dialog.exec(); },
                  [&](QDialog* d) {
                      // The options are folded in at first: unfold them.
                      auto* box = d->findChild<QDialogButtonBox*>();
                      QVERIFY(box);
                      for (QAbstractButton* b : box->buttons())
                          if (box->buttonRole(b) == QDialogButtonBox::ResetRole) b->click();
                      texts = TextsOfEveryTab(d);
                      // The printer's properties and the output file's browser are dialogs of their own.
                      for (QPushButton* b : d->findChildren<QPushButton*>())
                          if (b->objectName() == QStringLiteral("properties"))
                              WithModal([b] { b->click(); },
                                        [&](QDialog* p) { properties = TextsOfEveryTab(p); });
                      for (QToolButton* b : d->findChildren<QToolButton*>())
                          if (b->objectName() == QStringLiteral("fileBrowser"))
                              WithModal([b] { b->click(); }, [&](QDialog* f) { outputFile = VisibleTexts(f); });
                  });
        ExpectSlovenian(texts, "print dialog");
        QVERIFY(texts.contains(QStringLiteral("Zapiši datoteko PDF")));
        QVERIFY(texts.contains(QStringLiteral("Obojestransko tiskanje")));
        ExpectSlovenian(properties, "printer properties");
        ExpectSlovenian(outputFile, "output file");
    }

    void messageBoxButtons() {
        vl::QtPrompter prompter;
        for (int buttons : {0, 1, 3, 4}) {
            QStringList texts;
            WithModal([&] { prompter.MessageBox("Sporočilo", buttons, "Votlinarji"); },
                      [&](QDialog* d) { texts = VisibleTexts(d); });
            ExpectSlovenian(texts, "message box");
        }
    }
};

QTEST_MAIN(QtDialogTextsTest)
#include "qt_dialog_texts_test.moc"
