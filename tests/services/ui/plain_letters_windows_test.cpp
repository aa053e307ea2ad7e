// The plain-letters mode over the windows that convert themselves when they are loaded: each listed
// text shows without diacritics in plain-letters mode and as designed otherwise. The page setup, which stays loaded for the run, follows confirmed
// program settings in both directions.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/text/letters.h"
#include "core/workspace.h"
#include "correction/ui/korekcija.h"
#include "layers/ui/georef.h"
#include "layers/ui/gis.h"
#include "mainwindow/ui/main.h"
#include "platform/qt/plain_letters.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/window_host.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "services/startup/startup.h"
#include "services/ui/nasta.h"
#include "support/program_windows.h"
#include "views/extended/ui/iprofil.h"
#include "views/output/ui/robovi.h"

using namespace vl;

namespace {

// One window to check. The name is used in failure messages, and the entries of both lists are
// looked up with FormText.
struct WindowCase {
    const char* name;
    // Returns a new window that the caller owns; it refers to the workspace passed in, which must
    // therefore outlive it.
    std::function<QWidget*(Workspace&)> make;
    std::vector<const char*> listed; // rewritten, in the window's order
    // Listed texts as they must read in plain letters (a few, spelled out).
    std::vector<std::pair<const char*, const char*>> plainTexts;
};

// Entries use the spellings FormText accepts: a plain object name, an array element such as
// "LabelKey(0)" or "Option1_0", or "tip:" before a name for its tool tip. An entry added here must
// also have a text in the designed window, or the test reports it as missing.
std::vector<WindowCase> Cases() {
    return {
        {"iprofil",
         [](Workspace& ws) { return new Iprofil(ws); },
         {"mnuizbor", "mnufix", "mnutocke", "mnutekst", "mnumre", "mnuime", "propbarve", "setravnilo", "setzoom",
          "setsmer", "mnuroc1", "mnuroc2", "mnustikala", "mnuskocitocka", "mnupodlagaload", "mnumreza",
          "mnurazdaljatock", "mnuravnina", "mnupomoc", "mnusflt", "mnusfilter0", "mnusfilter1", "mnusfilter2"},
         {{"mnuizbor", "Oznaci izbrano vizuro"},
          {"setzoom", "Doloci zoom"},
          {"mnuroc1", "Rocica med fiksnimi tockami"},
          {"mnusflt", "Filter za tocke"},
          {"mnusfilter1", "Prikazuj samo kriziscne in krajiscne tocke"}},
        },
        {"georef", [](Workspace& ws) { return new Georef(ws); }, {"Command3"}, {{"Command3", "Nalozi podlago"}}},
        {"robovi",
         [](Workspace& ws) { return new Robovi(ws); },
         {"Option7", "Option8", "Option1_0", "Option1_1"},
         {{"Option7", "Mrezni krizci na"}, {"Option8", "Milimetrska mrezica na "}, {"Option1_1", "Lezece"}}},
        {"gis",
         [](Workspace& ws) { return new Gis(ws); },
         {"LabelKey(0)", "LabelLocilo", "calclong", "calclat", "calcvisina", "calclonglat", "calcmnozi", "mnuvrstice",
          "mnustolpci"},
         {{"calclonglat", "Zamenjaj dolzino/sirino"}, {"mnuvrstice", "Stevilo vrstic"}, {"mnustolpci", "Sirina stolpcev"}}},
        {"korekcija",
         [](Workspace& ws) { return new Korekcija(ws, [](const std::string&) { return false; }); },
         {"mnupomoc", "ko2", "mnupol2", "mnudef2", "mnufix", "mnutocke", "mnuoznake", "mnureset", "nasravnilo",
          "naszoom", "nassmer", "nasvrtenje", "nasnagibanje", "mnuizborstart", "mnuizborcilj", "mnuizborsidra",
          "mndiskrepvse", "mnuverigamin", "mnupos", "mnukordt", "mnudef00", "mnudef0", "tip:tbtocke", "tip:tbglava",
          "tip:tbsidro", "tip:tbhelp"},
         {{"naszoom", "Doloci zoom"},
          {"nasnagibanje", "Omogoci nagibanje"},
          {"mnupol2", "Porazdeli napako glede na dolzino vizur"},
          {"mnudef2", "Porazdeli napako glede na dolzino vizur"}}},
    };
}

// A workspace set up for one letters mode. It holds a pointer to its own prompter member, so an
// Env must stay where it was built and not be copied.
struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    explicit Env(bool plain) {
        ws.prompter = &prompter;
        // The two flags run opposite ways: With takes true for diacritics, so plain = true passes
        // false.
        ws.letters = text::Letters::With(!plain);
        // One object, so that the correction window has something to load.
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        // Objects are counted from 1 here, so the single object is number 1 and is also made the
        // current one.
        ws.store.object(1).objectname = "Jama";
        ws.store.currentobject = 1;
    }
    // Runs after the windows are gone, since the tests declare them after their Env, but while the
    // workspace itself still exists.
    ~Env() { ws.correctionWindowTag = "finito"; }
};

// True when stripping changes the text, as with "Določi zoom"; an empty text gives false.
bool HasDiacritics(const std::string& s) { return text::StripDiacritics(s) != s; }

} // namespace

class PlainLettersWindowsTest : public QObject {
    Q_OBJECT
  private slots:
    void windowsConvertTheirListedTexts();
    void pageSetupFollowsConfirmedSettings();
    void extendedProfileLoadedAgainFollowsTheMode();
};

// Builds each window twice, once per mode, each with its own workspace so that the modes cannot
// mix, and compares the texts pair by pair.
void PlainLettersWindowsTest::windowsConvertTheirListedTexts() {
    for (const WindowCase& c : Cases()) {
        Env designedEnv(false), plainEnv(true);
        std::unique_ptr<QWidget> designed(c.make(designedEnv.ws));
        std::unique_ptr<QWidget> plain(c.make(plainEnv.ws));
        for (const char* entry : c.listed) {
            const std::string d = FormText(designed.get(), entry);
            const std::string p = FormText(plain.get(), entry);
            // A misspelled entry would give an empty text in both windows, and two empty texts
            // compare equal; this check keeps such a pair from passing.
            QVERIFY2(!d.empty(), (std::string(c.name) + ": no text " + entry).c_str());
            QVERIFY2(p == text::StripDiacritics(d), (std::string(c.name) + " " + entry + ": " + p).c_str());
        }
        for (const auto& [entry, text] : c.plainTexts) {
            // First makes sure the designed text has something to strip, since otherwise the plain
            // comparison would prove nothing. The spelled-out text then checks the result without
            // relying on StripDiacritics, which the loop above uses on its expected side.
            QVERIFY2(HasDiacritics(FormText(designed.get(), entry)), (std::string(c.name) + " " + entry).c_str());
            QCOMPARE(QString::fromStdString(FormText(plain.get(), entry)), QString::fromUtf8(text));
        }
    }
}

void PlainLettersWindowsTest::pageSetupFollowsConfirmedSettings() {
    Workspace ws;
    ScriptedPrompter prompter;
    MemorySettingsStore settings;
    ws.prompter = &prompter;
    ws.settingsStore = &settings;
    // Stored before the start-up runs, so the program begins with diacritics, which the first
    // check on Option7 expects.
    settings.Set("sistem", "sumniki", "true");
    RunStartUp(ws, ".", "");
    Main m(ws);
    Robovi robovi(ws); // loaded hidden at start-up, kept for the run
    WindowHost::show(&m);
    QCOMPARE(robovi.Option7->text(), QStringLiteral("Mrežni križci na"));
    // The page setup window is not passed along and is not loaded again in this test, so its texts
    // have to change in place when the settings are confirmed.
    auto confirm = [&](bool diacritics) { vl::testing::ConfirmLetters(m, diacritics); };
    confirm(false);
    QVERIFY(ws.letters.plain());
    QCOMPARE(robovi.Option7->text(), QStringLiteral("Mrezni krizci na"));
    // The space at the end belongs to the text and must survive the conversion.
    QCOMPARE(robovi.Option8->text(), QStringLiteral("Milimetrska mrezica na "));
    QCOMPARE(robovi.Option1[0]->text(), QStringLiteral("Pokoncno"));
    QCOMPARE(robovi.Option1[1]->text(), QStringLiteral("Lezece"));
    // The way back needs the designed texts: "Lezece" alone does not tell which letters carried a
    // caron in "Ležeče".
    confirm(true);
    QVERIFY(!ws.letters.plain());
    QCOMPARE(robovi.Option7->text(), QStringLiteral("Mrežni križci na"));
    QCOMPARE(robovi.Option8->text(), QStringLiteral("Milimetrska mrežica na "));
    QCOMPARE(robovi.Option1[0]->text(), QStringLiteral("Pokončno"));
    QCOMPARE(robovi.Option1[1]->text(), QStringLiteral("Ležeče"));
}

// Uses a single window object throughout and loads it again after each change of mode, going from
// plain to accented and back to plain.
void PlainLettersWindowsTest::extendedProfileLoadedAgainFollowsTheMode() {
    // Closing the extended profile only hides it; its next load shows the texts of the mode then in force.
    Env env(true);
    Iprofil w(env.ws);
    QCOMPARE(QString::fromStdString(FormText(&w, "setzoom")), QStringLiteral("Doloci zoom"));
    env.ws.letters = text::Letters::With(true);
    // Changing the letters in the workspace is followed by a direct call to Form_Load, which
    // stands for opening the hidden window again.
    w.Form_Load();
    QCOMPARE(QString::fromStdString(FormText(&w, "setzoom")), QStringLiteral("Določi zoom"));
    QCOMPARE(QString::fromStdString(FormText(&w, "mnusfilter2")), QStringLiteral("Prikazuj samo križiščne točke"));
    // The third load checks that a window which has already shown its accented texts can still be
    // converted to plain ones.
    env.ws.letters = text::Letters::With(false);
    w.Form_Load();
    QCOMPARE(QString::fromStdString(FormText(&w, "mnusfilter2")), QStringLiteral("Prikazuj samo kriziscne tocke"));
}

QTEST_MAIN(PlainLettersWindowsTest)
#include "plain_letters_windows_test.moc"
