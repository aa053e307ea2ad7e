// Every text Qt's own dialogs show (files, colours, fonts, printing, messages) is Slovenian: each
// dialog is opened the way the program opens it and all its visible texts are read. So are the
// context menus Qt gives the text boxes of the program's windows, and the file dialogs' question
// before a file is deleted. The sizes and dates of the file lists are read under the system languages
// that write them otherwise.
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
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <functional>
#include <memory>
#include <map>
#include <set>

#include "core/workspace.h"
#include "graphics/ui/barve.h"
#include "graphics/ui/qt_colour.h"
#include "help/ui/help.h"
#include "help/ui/predstavitev.h"
#include "state/graphic_settings.h"
#include "platform/qt/qt_platform.h"
#include "services/ui/qt_texts.h"
#include "support/program_windows.h"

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

// A folder with a small file, files of a known and of an unknown type, and a subfolder; the files
// were last changed on 14 December 2026 at 07:20:40.
void FillFolder(const QString& path) {
    QVERIFY(QDir(path).mkdir(QStringLiteral("risbe")));
    const QDateTime changed(QDate(2026, 12, 14), QTime(7, 20, 40));
    for (const auto& [name, bytes] : {std::pair{"opis.txt", 3}, {"jama.kvx", 3000}, {"podatki.bin", 3000000}}) {
        QFile f(QDir(path).filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray content(bytes, '\0');
        for (int i = 0; i < bytes; ++i) content[i] = static_cast<char>(i * 37 % 251);
        f.write(content);
        QVERIFY(f.flush()); // written before the time is set, or the close's writing would change it
        QVERIFY(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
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

// The entries of a text box's own context menu (what createStandardContextMenu gives the box when
// it is right-clicked), without the keys written after them.
QStringList ContextMenuTexts(QWidget* box) {
    std::unique_ptr<QMenu> menu;
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        menu.reset(p->createStandardContextMenu());
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        menu.reset(t->createStandardContextMenu());
    else if (auto* l = qobject_cast<QLineEdit*>(box))
        menu.reset(l->createStandardContextMenu());
    QStringList out;
    if (!menu) return out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << a->text().section(QLatin1Char('\t'), 0, 0);
    return out;
}

// The size and date columns of a file list, by entry name.
using FileColumns = std::map<QString, std::pair<QString, QString>>;

// The size and date each entry of `folder` shows in the detail view of file dialog `d`, once the list
// has filled (it fills from a thread).
void ReadDetailColumns(QDialog* d, const QString& folder, FileColumns& out) {
    auto* f = qobject_cast<QFileDialog*>(d);
    QVERIFY(f);
    f->setDirectory(folder);
    f->setViewMode(QFileDialog::Detail);
    auto* view = f->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    QVERIFY(view && view->model());
    auto rows = [view] { return view->model()->rowCount(view->rootIndex()); };
    auto cell = [view](int row, int column) {
        return view->model()->index(row, column, view->rootIndex()).data().toString();
    };
    auto filled = [&] {
        for (int r = 0; r < rows(); ++r)
            if (cell(r, 3).isEmpty()) return false;
        return rows() == 4;
    };
    QTRY_VERIFY(filled());
    for (int r = 0; r < rows(); ++r) out[cell(r, 0)] = {cell(r, 1), cell(r, 3)};
}

// Set to a system language ("C.UTF-8", ...) in the environment of a run of this program that reads
// the file lists under that language: Qt reads the system's language once, when the program starts.
constexpr const char* kSystemLanguage = "VOTLINARJI_TEST_SYSTEM_LANGUAGE";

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
        QVERIFY(dir_.isValid());
        FillFolder(dir_.path());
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

    void fileListsWriteSlovenianSizesAndDatesUnderEverySystemLanguage() {
        for (const char* language : {"C.UTF-8", "en_US.UTF-8"}) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
                env.remove(QString::fromLatin1(name));
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
            env.insert(QString::fromLatin1(kSystemLanguage), QString::fromLatin1(language));
            QProcess run;
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::ForwardedChannels); // its failures stand in this report
            run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-silent")});
            QVERIFY(run.waitForFinished(240000));
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, language);
        }
    }

    void contextMenusOfTheProgramsTextBoxes() {
        vl::testing::ProgramWindows program;
        const QStringList editable{QStringLiteral("&Razveljavi"), QStringLiteral("&Uveljavi"),
                                   QStringLiteral("&Izreži"),     QStringLiteral("S&kopiraj"),
                                   QStringLiteral("Pri&lepi"),    QStringLiteral("Izbriši"),
                                   QStringLiteral("Izberi vse")};
        const QStringList readOnly{QStringLiteral("S&kopiraj"), QStringLiteral("Izberi vse")};
        // The main window's comment box.
        QCOMPARE(ContextMenuTexts(program.main->Text1), editable);
        // The help and about windows, opened from the main window's menu.
        program.main->Item("proghelp")->trigger();
        program.main->Item("infoprog")->trigger();
        auto* help = qobject_cast<vl::Help*>(program.main->Window("help"));
        auto* about = qobject_cast<vl::Predstavitev*>(program.main->Window("predstavitev"));
        QVERIFY(help && help->isVisible() && about && about->isVisible());
        QCOMPARE(ContextMenuTexts(help->okno), readOnly);
        QCOMPARE(ContextMenuTexts(about->text), readOnly);
        QCOMPARE(ContextMenuTexts(about->Text1), editable);
        // Every text box of these windows, the one-line ones too (Qt's own file has their menu).
        for (QWidget* window : {static_cast<QWidget*>(program.main), static_cast<QWidget*>(help),
                                static_cast<QWidget*>(about)}) {
            QStringList texts;
            for (QWidget* box : window->findChildren<QWidget*>())
                if (qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box) ||
                    qobject_cast<QLineEdit*>(box))
                    texts << ContextMenuTexts(box);
            ExpectSlovenian(texts, qPrintable(window->objectName()));
        }
        // No box of the program offers its links; one that did would name the entry in Slovenian too.
        QTextEdit links;
        links.setHtml(QStringLiteral("<a href=\"https://example.org\">povezava</a>"));
        links.setTextInteractionFlags(Qt::TextBrowserInteraction);
        QCOMPARE(ContextMenuTexts(&links), (QStringList{QStringLiteral("S&kopiraj"),
                                                        QStringLiteral("Skopiraj naslov &povezave"),
                                                        QStringLiteral("Izberi vse")}));
    }

    void fileDialogAsksInSlovenianBeforeDeleting() {
        vl::QtFileDialogs dialogs;
        QString title, question;
        QStringList texts;
        WithModal([&] { dialogs.Open("Odpri", "Vse datoteke|*.*", false, vl::S(dir_.path())); },
                  [&](QDialog* d) {
                      auto* f = qobject_cast<QFileDialog*>(d);
                      QVERIFY(f);
                      auto* view = f->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                      QVERIFY(view && view->model());
                      // The list fills from a thread: wait for the file, then select it.
                      auto row = [view] {
                          const QAbstractItemModel* m = view->model();
                          for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
                              const QModelIndex i = m->index(r, 0, view->rootIndex());
                              if (i.data().toString() == QStringLiteral("opis.txt")) return i;
                          }
                          return QModelIndex();
                      };
                      QTRY_VERIFY(row().isValid());
                      view->selectionModel()->select(row(), QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
                      // The list's context menu "Izbriši", which asks first (the menu enables it
                      // for a file in a folder the user may write to, as this one).
                      auto* remove = f->findChild<QAction*>(QStringLiteral("qt_delete_action"));
                      QVERIFY(remove);
                      QCOMPARE(remove->text(), QStringLiteral("&Izbriši"));
                      QVERIFY(QFileInfo(dir_.path()).isWritable());
                      remove->setEnabled(true);
                      WithModal([remove] { remove->trigger(); },
                                [&](QDialog* box) {
                                    auto* m = qobject_cast<QMessageBox*>(box);
                                    QVERIFY(m);
                                    title = m->windowTitle();
                                    question = m->text();
                                    texts = VisibleTexts(m);
                                    m->button(QMessageBox::No)->click(); // keep the file
                                });
                  });
        QCOMPARE(title, QStringLiteral("Izbriši"));
        QCOMPARE(question, QStringLiteral("Ali res želite izbrisati »opis.txt«?"));
        ExpectSlovenian(texts, "delete question");
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("opis.txt"))));
        // The same texts as the translator gives them.
        QCOMPARE(QFileDialog::tr("Delete"), title);
        QCOMPARE(QFileDialog::tr("Are you sure you want to delete '%1'?").arg(QStringLiteral("opis.txt")), question);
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

// The file lists under the system language the parent run names: the program's own file dialogs and
// the print dialog's browser for the output file write sizes and dates in Slovenian alike.
class FileColumnsUnderASystemLanguage : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;

  private slots:
    void initTestCase() {
        vl::InstallQtTexts();
        QVERIFY(dir_.isValid());
        FillFolder(dir_.path());
        // The language asked for is the system's for Qt, and it writes sizes otherwise than Slovenian.
        const QString language = qEnvironmentVariable(kSystemLanguage).section(QLatin1Char('.'), 0, 0);
        QCOMPARE(QLocale::system().name(), QLocale(language).name());
        QVERIFY(QLocale::system().formattedDataSize(3000) != QStringLiteral("2,93 KiB"));
    }

    void printBrowserWritesSizesAndDatesAsTheProgramsFileDialogs() {
        FileColumns own, browser;
        vl::QtFileDialogs dialogs;
        WithModal([&] { dialogs.Open("Odpri", "Vse datoteke|*.*", false, vl::S(dir_.path())); },
                  [&](QDialog* d) { ReadDetailColumns(d, dir_.path(), own); });
        QPrinter printer;
        printer.setOutputFileName(dir_.filePath(QStringLiteral("izpis.pdf")));
        QPrintDialog dialog(&printer);
        WithModal([&] { dialog.exec(); },
                  [&](QDialog* d) {
                      auto* b = d->findChild<QToolButton*>(QStringLiteral("fileBrowser"));
                      QVERIFY(b);
                      WithModal([b] { b->click(); },
                                [&](QDialog* f) { ReadDetailColumns(f, dir_.path(), browser); });
                  });
        const std::pair<const char*, const char*> sizes[] = {
            {"opis.txt", "3 bajt"}, {"jama.kvx", "2,93 KiB"}, {"podatki.bin", "2,86 MiB"}};
        for (const auto& [name, size] : sizes) {
            const QString file = QString::fromLatin1(name);
            QCOMPARE(own[file].first, QString::fromUtf8(size));
            QCOMPARE(own[file].second, QStringLiteral("14. 12. 26 07:20"));
        }
        QCOMPARE(browser.size(), own.size());
        for (const auto& [name, columns] : own) {
            QCOMPARE(browser[name].first, columns.first);
            QCOMPARE(browser[name].second, columns.second);
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kSystemLanguage)) {
        FileColumnsUnderASystemLanguage test;
        return QTest::qExec(&test, argc, argv);
    }
    QtDialogTextsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "qt_dialog_texts_test.moc"
