// A print that the printer dialog sends to a PDF file ("Print to File"), over the project file of a
// loaded object, through each print command of the program: the plan's, the profile's and the
// extended profile's "Natisni", the main window's print and the shot listing's "Natisni". A print
// that goes through leaves a PDF that qpdf takes, beeps where the command beeps, and marks the object
// unsaved. One that cannot be written whole (a file-size limit half way, a folder that takes no new
// file) says so with the exporters' message, does not beep, leaves the file under the chosen name
// byte for byte as it was, leaves no temporary file behind and marks nothing.
#include <QAction>
#include <QPrinter>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <linux/capability.h>
#include <set>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "support/outside_tools.h"
#include "support/program_windows.h"
#include "views/output/pdf_whole.h"
#include "views/output/ui/listing_print.h"

using namespace vl;
using vl::testing::ProgramWindows;

enum class Route { Plan, Profile, Extended, Main, Listing };
enum class Outcome { Written, SizeLimit, FolderLocked };
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Outcome)

namespace {

namespace fs = std::filesystem;

// A printer "chosen" in the printer dialog with "Print to File" and `file` as its name.
std::function<bool(QPrinter&)> PrintTo(const std::string& file) {
    return [file](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return true;
    };
}

// Files of this process may grow to `bytes` at most while the guard lives; a write beyond fails with
// EFBIG instead of ending the process (SIGXFSZ ignored). Both are restored afterwards.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }
    bool set() const { return set_; }

  private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
    bool set_ = false;
};

// A folder that takes no new file: no write bit, and, for a test run as root, this thread without the
// capability that lets root write into any folder. Both are restored afterwards.
class LockedFolder {
  public:
    explicit LockedFolder(const fs::path& folder) : folder_(folder) {
        perms_ = fs::status(folder).permissions();
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) == 0 && (saved_[0].effective & (1u << CAP_DAC_OVERRIDE))) {
            __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
            less[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            dropped_ = syscall(SYS_capset, &header_, less) == 0;
        }
    }
    ~LockedFolder() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
        fs::permissions(folder_, perms_);
    }
    // True when a new file really cannot be made there.
    bool locked() const {
        const fs::path probe = folder_ / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

  private:
    fs::path folder_;
    fs::perms perms_{};
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The window of the route, shown and ready to print (the listing's dialog with the shot entry open).
bool Prepare(ProgramWindows& pw, Route route) {
    switch (route) {
    case Route::Plan: return pw.Show<Tloris>("tloris") != nullptr;
    case Route::Profile: return pw.Show<Profil>("profil") != nullptr;
    case Route::Extended: return pw.Show<Iprofil>("iprofil") != nullptr;
    case Route::Main: return true;
    case Route::Listing: {
        pw.main->Item("objvnos")->trigger();
        QWidget* vnos = pw.main->Window("vnos");
        QAction* print = vnos ? vnos->findChild<QAction*>(QStringLiteral("mnuprint")) : nullptr;
        if (!print) return false;
        print->trigger();
        return qobject_cast<Psetup*>(pw.main->Window("psetup")) != nullptr;
    }
    }
    return false;
}

// The route's print command, the printer dialog answering "Print to File" with `target`.
void Print(ProgramWindows& pw, Route route, const std::string& target) {
    switch (route) {
    case Route::Plan:
        qobject_cast<Tloris*>(pw.main->Window("tloris"))->PrintPlan(PrintTo(target));
        break;
    case Route::Profile:
        qobject_cast<Profil*>(pw.main->Window("profil"))->PrintPlan(PrintTo(target));
        break;
    case Route::Extended:
        qobject_cast<Iprofil*>(pw.main->Window("iprofil"))->PrintExtendedProfile(PrintTo(target));
        break;
    case Route::Main:
        pw.main->choosePrinter = PrintTo(target);
        pw.main->Image1_Click();
        break;
    case Route::Listing: {
        auto* psetup = qobject_cast<Psetup*>(pw.main->Window("psetup"));
        psetup->choosePrinter = PrintTo(target);
        psetup->Command1_Click();
        break;
    }
    }
}

} // namespace

class PrintToFileTest : public QObject {
    Q_OBJECT
  private slots:
    void aPrintToFileIsWholeOrLeavesTheFileAsItWas_data();
    void aPrintToFileIsWholeOrLeavesTheFileAsItWas();
};

void PrintToFileTest::aPrintToFileIsWholeOrLeavesTheFileAsItWas_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("beeps"); // of a print that goes through
    const struct {
        const char* name;
        Route route;
        int beeps;
    } routes[] = {{"plan", Route::Plan, 1},
                  {"profile", Route::Profile, 1},
                  {"extended profile", Route::Extended, 1},
                  {"main window", Route::Main, 0},
                  {"shot listing", Route::Listing, 0}};
    const struct {
        const char* name;
        Outcome outcome;
    } outcomes[] = {{"written", Outcome::Written},
                    {"file-size limit", Outcome::SizeLimit},
                    {"folder takes no file", Outcome::FolderLocked}};
    for (const auto& r : routes)
        for (const auto& o : outcomes)
            QTest::newRow((std::string(r.name) + ", " + o.name).c_str()) << r.route << o.outcome << r.beeps;
}

void PrintToFileTest::aPrintToFileIsWholeOrLeavesTheFileAsItWas() {
    QFETCH(Route, route);
    QFETCH(Outcome, outcome);
    QFETCH(int, beeps);
    ProgramWindows pw;
    pw.OpenSample();
    QCOMPARE(pw.ws.store.objectcount(), 1);
    const fs::path folder = pw.dir.path().toStdString();
    const std::string path = (folder / "sample.kvx").string();
    QCOMPARE(pw.ws.store.object(1).objectpath, path);
    const std::string original = files::ReadWholeFile(path).value_or("");
    QVERIFY(!original.empty());
    QVERIFY(Prepare(pw, route));

    const std::set<std::string> before = Names(folder);
    const int beepsBefore = pw.prompter.beeps;
    const std::size_t shownBefore = pw.prompter.shown.size();
    if (outcome == Outcome::Written) {
        Print(pw, route, path);
    } else if (outcome == Outcome::SizeLimit) {
        // A limit that cuts the print (the sample's plan is far larger) but not the project file.
        FileSizeLimit limit(3000);
        QVERIFY(limit.set());
        Print(pw, route, path);
    } else {
        LockedFolder locked(folder);
        QVERIFY(locked.locked());
        Print(pw, route, path);
    }
    const std::string after = files::ReadWholeFile(path).value_or("");
    const std::vector<ScriptedPrompter::Shown> shown(pw.prompter.shown.begin() + static_cast<long>(shownBefore),
                                                     pw.prompter.shown.end());
    if (outcome == Outcome::Written) {
        QVERIFY(after != original);
        const auto check = vl::testing::RunCapture({"qpdf", "--check", path});
        QVERIFY2(check.status == 0, check.out.c_str());
        // The printer's own PDF, as the check after the write reads it: whole, and not whole once cut
        // short or missing a piece before its trailer, wherever that falls.
        QVERIFY(IsWholePdf(after));
        const std::size_t eof = after.rfind("%%EOF"), trailer = after.rfind("trailer");
        const std::size_t step = std::max<std::size_t>(7, after.size() / 400);
        for (std::size_t n = 0; n < eof + 5; n += (n + step < eof ? step : 1))
            QVERIFY2(!IsWholePdf(after.substr(0, n)), std::to_string(n).c_str());
        for (std::size_t at = 0; at + 16 <= trailer; at += step) {
            std::string gap = after;
            gap.erase(at, 16);
            QVERIFY2(!IsWholePdf(gap), std::to_string(at).c_str());
        }
        QVERIFY2(shown.empty(), shown.empty() ? "" : shown.front().text.c_str());
        QCOMPARE(pw.prompter.beeps, beepsBefore + beeps);
        QCOMPARE(pw.ws.store.object(1).objectpath, "*" + path);
    } else {
        QVERIFY(after == original);
        QCOMPARE(shown.size(), std::size_t(1));
        QCOMPARE(shown.front().text,
                 "Datoteke " + path + " ni mogoče shraniti. Obstoječa datoteka ostaja nespremenjena.");
        QCOMPARE(pw.prompter.beeps, beepsBefore);
        QCOMPARE(pw.ws.store.object(1).objectpath, path);
    }
    QCOMPARE(Names(folder), before); // no temporary file left behind

    if (route == Route::Listing) {
        // The shot entry goes before the program does.
        if (QWidget* vnos = pw.main->Window("vnos")) vnos->close();
        FlushDeletes();
    }
}

QTEST_MAIN(PrintToFileTest)
#include "print_to_file_test.moc"
