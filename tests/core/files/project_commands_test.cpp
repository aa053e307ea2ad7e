#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <tuple>

#include "core/compute/compute.h"
#include "core/compute/placement.h"
#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/files/project_format.h"
#include "core/model/switches.h"
#include "core/text/codepage.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "support/old_project_file.h"
#include "support/utf8_sequences.h"
#include "platform/settings_store.h"

namespace vl {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class RecordingHooks : public MainWindowHooks {
  public:
    int selects = 0, recentChanges = 0, idChanges = 0, lastClosed = 0;
    std::vector<bool> closedEntries;
    void SelectObjectRow() override { ++selects; }
    void RecentFilesChanged() override { ++recentChanges; }
    void ObjectIdChanged() override { ++idChanges; }
    void CloseWindowsAfterLastObject() override { ++lastClosed; }
    void CloseEntryWindow(bool coord) override { closedEntries.push_back(coord); }
    std::vector<int> marked;
    void ObjectMarked(int object) override { marked.push_back(object); }
};

// Save dialogs that also record the name they were preset with.
class Dialogs : public ScriptedFileDialogs {
  public:
    std::vector<std::string> presets;
    FileDialogResult Save(const std::string& title, const std::string& filter, const std::string& defaultName,
                          int filterIndex) override {
        presets.push_back(defaultName);
        return ScriptedFileDialogs::Save(title, filter, defaultName, filterIndex);
    }
};

// Letters drawn from a fixed list, then from a counter.
class SequenceRandom : public RandomSource {
  public:
    std::deque<char> letters;
    int counter = 0;
    double Next() override {
        char c;
        if (!letters.empty()) {
            c = letters.front();
            letters.pop_front();
        } else {
            c = static_cast<char>('A' + (counter++ % 26));
        }
        return (c - 'A' + 0.5) / 26.0;
    }
    void Queue(const std::string& code) {
        for (char c : code) letters.push_back(c);
    }
};

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    Dialogs dialogs;
    MemorySettingsStore settings;
    RecordingHooks hooks;
    fs::path dir;

    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        ws.hooks = &hooks;
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("votlinarji-files-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir);
    }
    ~Env() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Answer(FileDialogResult r) { dialogs.results.push_back(std::move(r)); }
    void AnswerPath(const std::string& p) { dialogs.results.push_back(FileDialogResult{{p}, 1}); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& s : prompter.shown) t.push_back(s.text);
        return t;
    }
    SurveyObject& Obj(int i) { return ws.store.object(i); }
};

std::string ReadFile(const std::string& path) {
    return files::ReadWholeFile(path).value_or("");
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A small object with a loop: A-B-C-A plus a branch.
void FillCave(SurveyObject& o, const std::string& name) {
    o.objectname = name;
    o.fixt = "A";
    o.fixx = "0";
    o.fixy = "0";
    o.fixz = "0";
    o.objectcomment = "Prva vrstica\r\nDruga vrstica";
    o.roomlist = "";
    o.SetShotCount(4);
    const char* rows[4][5] = {{"A", "B", "10", "0", "0"},
                              {"B", "C", "10", "90", "0"},
                              {"C", "A", "14.142", "225", "0"},
                              {"C", "D", "5", "90", "-10"}};
    for (int k = 1; k <= 4; ++k) {
        Shot& s = o.shot(k);
        s.shotfrom = rows[k - 1][0];
        s.shotto = rows[k - 1][1];
        s.shotlength = rows[k - 1][2];
        s.shotazimuth = rows[k - 1][3];
        s.shotinclination = rows[k - 1][4];
        s.shotswitches = EmptySwitchRecord();
    }
    o.shot(4).shotnote = "ožina";
}

std::string CaveFile(const std::string& name, const std::string& id) {
    SurveyObject o;
    FillCave(o, name);
    o.objectid = id;
    return files::WriteProjectText(o);
}

int NewCave(Env& e, const std::string& name) {
    EXPECT_TRUE(ObjNew(e.ws));
    int i = e.ws.store.objectcount();
    FillCave(e.Obj(i), name);
    return i;
}

// ---- New ----

TEST(ObjNewTest, NamesTheRowWithTheSmallestFreeNumber) {
    Env e;
    ASSERT_TRUE(ObjNew(e.ws));
    ASSERT_TRUE(ObjNew(e.ws));
    ASSERT_TRUE(ObjNew(e.ws));
    e.Obj(2).objectname = "objekt2"; // other letter case does not take the number
    e.Obj(3).objectname = "Objekt3";
    e.Obj(1).objectname = "Objekt1";
    ASSERT_TRUE(ObjNew(e.ws));
    EXPECT_EQ(e.Obj(4).objectname, "Objekt2");
    EXPECT_EQ(e.ws.store.currentobject, 4);
    EXPECT_EQ(e.Obj(4).shotcount(), 0);
    EXPECT_FALSE(e.Obj(4).objectcolor.has_value());
    EXPECT_EQ(e.Obj(4).objectpath, "");
    EXPECT_EQ(e.Obj(4).objectid.size(), 5u);
    EXPECT_EQ(e.ws.viewReload, "+++");
    EXPECT_EQ(e.ws.toolReload, "++++");
}

TEST(ObjNewTest, ClearsTheEntryRequestAndAsksTheExtendedProfileToReload) {
    Env e;
    e.ws.newObjectRequest = "vnos";
    e.ws.extendedProfileOpen = true;
    ASSERT_TRUE(ObjNew(e.ws));
    EXPECT_EQ(e.ws.newObjectRequest, "");
    EXPECT_EQ(e.ws.extendedProfileTag, "nalozi");
}

TEST(ObjNewTest, TheTwoHundredFiftySixthIsRefused) {
    Env e;
    for (int i = 0; i < 255; ++i) ASSERT_TRUE(ObjNew(e.ws));
    e.prompter.shown.clear();
    EXPECT_FALSE(ObjNew(e.ws));
    EXPECT_EQ(e.ws.store.objectcount(), 255);
    EXPECT_EQ(e.ws.store.currentobject, 255);
    EXPECT_THAT(
        e.Texts(),
        ElementsAre("Maksimalno število objektov, ki jih lahko naložite s programom Votlinarji je 255."));
}

TEST(ObjNewTest, LimitMessageInPlainLetters) {
    Env e;
    e.ws.letters = text::Letters::With(false);
    for (int i = 0; i < 256; ++i) ObjNew(e.ws);
    EXPECT_EQ(e.prompter.shown.back().text,
              "Maksimalno stevilo objektov, ki jih lahko nalozite s programom Votlinarji je 255.");
}

TEST(NewObjectIdTest, CodesAreDrawnAgainUntilNoLoadedObjectHasThem) {
    Env e;
    SequenceRandom rnd;
    e.ws.random = &rnd;
    rnd.Queue("KRTQZ");
    ASSERT_TRUE(ObjNew(e.ws));
    EXPECT_EQ(e.Obj(1).objectid, "KRTQZ");
    rnd.Queue("KRTQZKRTQZMOJAA");
    ASSERT_TRUE(ObjNew(e.ws));
    EXPECT_EQ(e.Obj(2).objectid, "MOJAA");
}

TEST(NewObjectIdTest, ClockSeededCodesAreFiveCapitals) {
    Env e;
    for (int i = 0; i < 50; ++i) {
        std::string id = NewObjectId(e.ws);
        ASSERT_EQ(id.size(), 5u);
        for (char c : id) EXPECT_TRUE(c >= 'A' && c <= 'Z');
    }
}

// ---- Recent files ----

TEST(RecentFilesTest, PathMovesToTheTopAndTheListKeepsEight) {
    Env e;
    for (const char* p : {"d", "c", "b", "a"}) AddRecentFile(e.ws, p);
    EXPECT_THAT(RecentFiles(e.settings), ElementsAre("a", "b", "c", "d", "", "", "", ""));
    AddRecentFile(e.ws, "c");
    EXPECT_THAT(RecentFiles(e.settings), ElementsAre("c", "a", "b", "d", "", "", "", ""));
    AddRecentFile(e.ws, "c");
    EXPECT_THAT(RecentFiles(e.settings), ElementsAre("c", "a", "b", "d", "", "", "", ""));
    for (const char* p : {"f", "g", "h", "i"}) AddRecentFile(e.ws, p);
    EXPECT_THAT(RecentFiles(e.settings), ElementsAre("i", "h", "g", "f", "c", "a", "b", "d"));
    AddRecentFile(e.ws, "e");
    EXPECT_THAT(RecentFiles(e.settings), ElementsAre("e", "i", "h", "g", "f", "c", "a", "b"));
    EXPECT_EQ(e.settings.Get("spomin", "1"), "e");
    EXPECT_GT(e.hooks.recentChanges, 0);
}

// ---- Save ----

TEST(ObjSaveTest, SaveAsWithoutExtensionAddsKvxAndEverythingReadsTheNewPath) {
    Env e;
    NewCave(e, "Jama");
    e.Obj(1).objectpath = "*";
    e.AnswerPath(e.Path("novo"));
    EXPECT_EQ(ObjSaveAs(e.ws), SaveOutcome::Saved);
    const std::string p = e.Path("novo.kvx");
    EXPECT_EQ(e.Obj(1).objectpath, p);
    EXPECT_EQ(RecentFiles(e.settings)[0], p);
    EXPECT_TRUE(fs::exists(p));
    EXPECT_EQ(e.prompter.beeps, 1);
    EXPECT_THAT(e.dialogs.presets, ElementsAre(""));
    EXPECT_TRUE(e.prompter.shown.empty()); // a never-saved object gets no rename question
    // No temporary file is left beside it.
    int files = 0;
    for (auto& entry : fs::directory_iterator(e.dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(ObjSaveTest, SaveOfAnUpperCaseKvxPathWritesWithoutDialogOrQuestion) {
    Env e;
    NewCave(e, "Jama");
    const std::string p = e.Path("JAMA.KVX");
    WriteFile(p, "old");
    e.Obj(1).objectpath = "*" + p;
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Saved);
    EXPECT_TRUE(e.dialogs.titles.empty());
    EXPECT_TRUE(e.prompter.shown.empty());
    EXPECT_EQ(e.Obj(1).objectpath, p);
    EXPECT_EQ(ReadFile(p).substr(0, 6), "= Jama");
}

TEST(ObjSaveTest, PathThatIsNotAProjectFileShowsTheDialogPresetWithKvxAndNoRenameQuestion) {
    Env e;
    NewCave(e, "Jama");
    e.Obj(1).objectpath = e.Path("jama.dat");
    e.AnswerPath(e.Path("drugo.kvx"));
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Saved);
    EXPECT_THAT(e.dialogs.presets, ElementsAre(e.Path("jama.dat") + ".kvx"));
    EXPECT_TRUE(e.prompter.shown.empty());
    EXPECT_EQ(e.Obj(1).objectpath, e.Path("drugo.kvx"));
}

TEST(ObjSaveTest, RenameQuestionGivesANewCodeAndTellsTheEditors) {
    Env e;
    SequenceRandom rnd;
    e.ws.random = &rnd;
    rnd.Queue("AAAAA");
    NewCave(e, "Jama");
    e.Obj(1).objectpath = e.Path("jama.kvx");
    e.ws.shotEntry.open = true;
    e.ws.shotEntry.klabel = "AAAAA";
    e.ws.coordEntry.open = true;
    e.ws.coordEntry.klabel = "ZZZZZ";
    rnd.Queue("BBBBB");
    e.AnswerPath(e.Path("Jama.kvx")); // differs only in letter case
    e.prompter.answers = {kAnswerYes};
    EXPECT_EQ(ObjSaveAs(e.ws), SaveOutcome::Saved);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(e.prompter.shown[0].text,
              "Spremenili ste ime datoteke.\r\nNaj bo spremenjena tudi ID koda objekta?");
    EXPECT_EQ(e.Obj(1).objectid, "BBBBB");
    EXPECT_EQ(e.ws.shotEntry.klabel, "BBBBB");
    EXPECT_EQ(e.ws.coordEntry.klabel, "ZZZZZ");
    EXPECT_EQ(e.hooks.idChanges, 1);
    EXPECT_THAT(ReadFile(e.Path("Jama.kvx")), HasSubstr("\xB0 4 &BBBBB\r\n"));
}

TEST(ObjSaveTest, OverwriteQuestionCancelWritesNothingAndKeepsTheMark) {
    Env e;
    NewCave(e, "Jama");
    e.Obj(1).objectpath = "*";
    const std::string p = e.Path("obstaja.kvx");
    WriteFile(p, "staro");
    e.AnswerPath(p);
    e.prompter.answers = {kAnswerCancel};
    EXPECT_EQ(ObjSaveAs(e.ws), SaveOutcome::Cancelled);
    EXPECT_EQ(e.prompter.shown[0].text, "Datoteka " + p + " že obstaja. Naj jo povozim?");
    EXPECT_EQ(ReadFile(p), "staro");
    EXPECT_EQ(e.Obj(1).objectpath, "*");
}

TEST(ObjSaveTest, OpenRowQuestionNoShowsTheDialogAgain) {
    Env e;
    NewCave(e, "Prva");
    e.Obj(1).objectpath = e.Path("prva.kvx");
    NewCave(e, "Druga");
    e.Obj(2).objectpath = "*" + e.Path("druga.kvx");
    // Choosing the path of another loaded object asks; No shows the dialog again.
    e.AnswerPath(e.Path("prva.kvx"));
    e.AnswerPath(e.Path("tretja.kvx"));
    e.prompter.answers = {kAnswerOk, kAnswerNo, kAnswerNo, kAnswerNo};
    WriteFile(e.Path("prva.kvx"), "x");
    EXPECT_EQ(ObjSaveAs(e.ws), SaveOutcome::Saved);
    std::vector<std::string> t = e.Texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_THAT(t[0], HasSubstr("že obstaja"));
    EXPECT_EQ(t[1], "Spremenili ste ime datoteke.\r\nNaj bo spremenjena tudi ID koda objekta?");
    EXPECT_EQ(t[2], "Izbrana datoteka je trenutno odprta. Jo povozim?");
    EXPECT_EQ(t[3], "Spremenili ste ime datoteke.\r\nNaj bo spremenjena tudi ID koda objekta?");
    EXPECT_EQ(ReadFile(e.Path("prva.kvx")), "x");
    EXPECT_EQ(e.Obj(2).objectpath, e.Path("tretja.kvx"));
}

// An object carrying the unsaved mark is still open on its file: saving another object over that
// file, or opening the file again, asks first, as for an object without the mark. (Without the
// question, the file of an object with unsaved changes was written over with no word, and closing
// that object with "Ne" then lost the survey last saved there.)
TEST(ObjSaveTest, AnObjectWithTheUnsavedMarkIsStillOpenOnItsFile) {
    Env e;
    const std::string p = e.Path("prva.kvx");
    WriteFile(p, CaveFile("Prva", "KRTQZ"));
    ObjOpen(e.ws, p);
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    e.Obj(1).objectpath = "*" + p;
    e.prompter.answers = {kAnswerNo};
    ObjOpen(e.ws, p);
    EXPECT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_THAT(e.Texts(), ElementsAre(p + ": Izbrana datoteka je že odprta. Odprem še eno kopijo?"));

    e.prompter.shown.clear();
    NewCave(e, "Druga");
    e.prompter.answers = {kAnswerYes};
    EXPECT_EQ(ObjSaveAs(e.ws, p), SaveOutcome::Saved);
    EXPECT_THAT(e.Texts(), ElementsAre("Izbrana datoteka je trenutno odprta. Jo povozim?"));
    EXPECT_THAT(ReadFile(p), HasSubstr("Druga"));
}

// A file written over, by a save under another spelling of its path or by the repaired copy of a
// file with bare line feeds: the object loaded from it carries "*" unless a save of it would write
// the same file.
TEST(ObjSaveTest, AnObjectWhoseFileIsWrittenOverIsMarkedUnlessItEqualsIt) {
    const struct {
        const char* what;
        bool repair; // else a second copy saved under another spelling of the path
        bool equal;
    } cases[] = {
        {"copy saved under another spelling", false, false},
        {"equal copy saved under another spelling", false, true},
        {"repaired copy", true, false},
        {"equal repaired copy", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Env e;
        const std::string p = e.Path("jama.kvx");
        WriteFile(p, CaveFile("Jama", "KRTQZ"));
        ObjOpen(e.ws, p);
        ASSERT_EQ(e.ws.store.objectcount(), 1);
        if (c.repair) {
            // The repaired copy of the file as the program saves the object (the opening added its
            // measures string), or of that file under another name.
            ASSERT_EQ(ObjSave(e.ws), SaveOutcome::Saved);
            std::string saved = ReadFile(p);
            if (!c.equal) saved.replace(0, saved.find('\r'), "= Druga");
            std::string lf;
            for (char ch : saved)
                if (ch != '\r') lf.push_back(ch);
            WriteFile(e.Path("linux.kvx"), lf);
            e.prompter.answers = {kAnswerYes, kAnswerOk}; // repair, overwrite
            e.AnswerPath(p);
            ObjOpen(e.ws, e.Path("linux.kvx"));
            ASSERT_EQ(e.ws.store.objectcount(), 1);
        } else {
            e.prompter.answers = {kAnswerYes, kAnswerOk}; // another copy, its new code
            ObjOpen(e.ws, p);
            ASSERT_EQ(e.ws.store.objectcount(), 2);
            if (!c.equal) e.Obj(2).objectname = "Druga";
            e.prompter.answers = {kAnswerNo}; // no new code
            EXPECT_EQ(ObjSaveAs(e.ws, (e.dir / "." / "jama.kvx").string()), SaveOutcome::Saved);
            EXPECT_FALSE(e.Obj(2).unsaved());
        }
        EXPECT_THAT(ReadFile(p), HasSubstr(c.equal ? "= Jama\r\n" : "= Druga\r\n"));
        EXPECT_EQ(e.Obj(1).unsaved(), !c.equal);
        EXPECT_EQ(e.Obj(1).objectname, "Jama");
    }
}

// A file other than a project file written over the file of loaded objects: each of them carries
// "*", whatever spelling of the path it was opened by or the writer used, and the main window is
// told of each at once. Objects of other files, never saved ones and those marked already are left.
TEST(NoteFileWrittenTest, MarksEveryObjectOfThatFileByAnySpelling) {
    Env e;
    fs::create_directories(e.dir / "sub");
    const std::string p = e.Path("jama.kvx");
    WriteFile(p, CaveFile("Jama", "KRTQZ"));
    WriteFile(e.Path("druga.kvx"), CaveFile("Druga", "DRUGA"));
    fs::create_symlink(p, e.dir / "povezava.kvx");
    for (const std::string& open :
         {p, e.Path("druga.kvx"), (e.dir / "." / "jama.kvx").string(), e.Path("povezava.kvx"), p}) {
        ObjOpen(e.ws, open); // "Da" to every question: another copy, another code
    }
    ASSERT_EQ(e.ws.store.objectcount(), 5);
    e.Obj(5).MarkUnsaved();
    ASSERT_TRUE(ObjNew(e.ws));
    ASSERT_EQ(e.ws.store.objectcount(), 6);

    ASSERT_TRUE(files::WriteFileAtomically(p, "0\t0\r\n"));
    NoteFileWritten(e.ws, (e.dir / "sub" / ".." / "jama.kvx").string());

    EXPECT_EQ(e.hooks.marked, (std::vector<int>{1, 3, 4}));
    for (int i : {1, 3, 4, 5}) EXPECT_TRUE(e.Obj(i).unsaved()) << i;
    EXPECT_EQ(e.Obj(1).objectpath, "*" + p);
    EXPECT_EQ(e.Obj(5).objectpath, "*" + p); // one mark only
    EXPECT_FALSE(e.Obj(2).unsaved());
    EXPECT_EQ(e.Obj(6).objectpath, "");

    // Written again: nothing new to mark.
    NoteFileWritten(e.ws, p);
    EXPECT_EQ(e.hooks.marked.size(), 3u);
}

TEST(ObjSaveTest, FailedWriteShowsAMessageKeepsTheMarkAndTheRecentList) {
    Env e;
    NewCave(e, "Jama");
    e.Obj(1).objectpath = "*" + e.Path("ni/mape/jama.kvx");
    AddRecentFile(e.ws, "prej");
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Failed);
    EXPECT_EQ(e.Obj(1).objectpath, "*" + e.Path("ni/mape/jama.kvx"));
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_THAT(e.prompter.shown[0].text, HasSubstr("ni mogoče shraniti"));
    EXPECT_EQ(RecentFiles(e.settings)[0], "prej");
    EXPECT_EQ(e.prompter.beeps, 0);
}

TEST(ObjSaveTest, FailedWriteKeepsTheOldFile) {
    Env e;
    NewCave(e, "Jama");
    // A folder of the target's name cannot be replaced by the file.
    fs::create_directories(e.Path("mapa.kvx"));
    EXPECT_EQ(ObjSaveAs(e.ws, e.Path("mapa.kvx")), SaveOutcome::Failed);
    EXPECT_TRUE(fs::is_directory(e.Path("mapa.kvx")));
}

TEST(ObjSaveTest, WrittenFileOpensAsTheSameObject) {
    Env e;
    NewCave(e, "Jama pod Čaganko");
    e.Obj(1).declination = 2.5;
    e.Obj(1).objectcolor = 255;
    ASSERT_EQ(ObjSaveAs(e.ws, e.Path("cag.kvx")), SaveOutcome::Saved);
    SurveyObject back;
    ASSERT_TRUE(files::ReadProjectText(ReadFile(e.Path("cag.kvx")), back).ok);
    EXPECT_EQ(back.objectname, "Jama pod Čaganko");
    EXPECT_EQ(back.objectid, e.Obj(1).objectid);
    EXPECT_EQ(back.declination, 2.5);
    EXPECT_EQ(back.shot(4).shotnote, "ožina");
}

struct LevelShot {
    const char *from, *to, *length, *azimuth;
};

// A new computed object with the code `id`, its fixed station `fixt` at `fix` on every axis (a number or
// a link string), and level shots.
void AddLevelObject(Env& e, const std::string& id, const std::string& fixt, const std::string& fix,
                    const std::vector<LevelShot>& rows) {
    EXPECT_TRUE(ObjNew(e.ws));
    SurveyObject& o = e.Obj(e.ws.store.objectcount());
    o.objectid = id;
    o.fixt = fixt;
    o.fixx = o.fixy = o.fixz = fix;
    o.SetShotCount(static_cast<int>(rows.size()));
    for (int k = 1; k <= o.shotcount(); ++k) {
        const LevelShot& r = rows[static_cast<std::size_t>(k - 1)];
        Shot& s = o.shot(k);
        std::tie(s.shotfrom, s.shotto, s.shotlength, s.shotazimuth) =
            std::tuple(r.from, r.to, r.length, r.azimuth);
        s.shotinclination = "0";
        s.shotswitches = EmptySwitchRecord();
    }
    ComputeObject(e.ws);
}

// A "_" in a station name: the shot cells hold it as a blank, and so do the fixed-station line and the
// station of a link string, so the saved objects open again as the same survey, placed where they were
// and without a word.
TEST(ObjSaveTest, UnderscoresInStationNamesOpenAgainAsTheSameSurvey) {
    Env e;
    AddLevelObject(e, "KODAA", "a_2", "5400000", {{"a_1", "a_2", "10", "90"}, {"a_2", "a_3", "5", "0"}});
    AddLevelObject(e, "KODAB", "b_1", "@/KODAA/a_1", {{"b_1", "b_2", "7", "180"}});
    ASSERT_TRUE(e.prompter.shown.empty()) << e.prompter.shown[0].text;
    const PlacementOffsets before = ComputePlacementOffsets(e.ws);
    for (int i = 1; i <= 2; ++i) {
        e.ws.store.currentobject = i;
        ASSERT_EQ(ObjSaveAs(e.ws, e.Path("cave" + std::to_string(i) + ".kvx")), SaveOutcome::Saved);
    }

    Env again;
    for (int i = 1; i <= 2; ++i) ObjOpen(again.ws, e.Path("cave" + std::to_string(i) + ".kvx"));
    ASSERT_EQ(again.ws.store.objectcount(), 2);
    EXPECT_THAT(again.Texts(), ElementsAre());
    EXPECT_EQ(again.Obj(1).objectid, "KODAA");
    EXPECT_EQ(again.Obj(1).fixt, "a 2");
    EXPECT_EQ(again.Obj(1).shot(1).shotfrom, "a 1");
    EXPECT_EQ(again.Obj(2).fixt, "b 1");
    EXPECT_EQ(again.Obj(2).fixx, "@/KODAA/a 1");
    const PlacementOffsets after = ComputePlacementOffsets(again.ws);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.x[static_cast<std::size_t>(i)], before.x[static_cast<std::size_t>(i)]);
        EXPECT_EQ(after.y[static_cast<std::size_t>(i)], before.y[static_cast<std::size_t>(i)]);
        EXPECT_EQ(after.z[static_cast<std::size_t>(i)], before.z[static_cast<std::size_t>(i)]);
        for (int k = 1; k <= e.Obj(i).shotcount(); ++k) {
            const Shot &s = e.Obj(i).shot(k), &t = again.Obj(i).shot(k);
            EXPECT_EQ(t.shotfrom, UnderscoresAsBlanks(s.shotfrom));
            EXPECT_EQ(std::tuple(t.endx1, t.endy1, t.endz1, t.endx2, t.endy2, t.endz2),
                      std::tuple(s.endx1, s.endy1, s.endz1, s.endx2, s.endy2, s.endz2));
        }
    }
    // The file holds every name as the shot cells hold them.
    const std::string bytes = ReadFile(e.Path("cave2.kvx"));
    EXPECT_THAT(bytes, HasSubstr("\xA7 b 1 \r\n@x @/KODAA/a 1\r\n@y @/KODAA/a 1\r\n@z @/KODAA/a 1\r\n"));
}

// ---- Save all into one ----

TEST(ObjSaveToOneTest, ValidShotsOfCheckedObjectsInRowOrder) {
    Env e;
    SequenceRandom rnd;
    e.ws.random = &rnd;
    for (int i = 1; i <= 3; ++i) {
        NewCave(e, "O" + std::to_string(i));
        e.Obj(i).roomlist = i == 2 ? "" : "dvorana(A)";
    }
    e.Obj(1).drawobject = true;
    e.Obj(1).shotstatus = "0000"; // no valid shot: the fixed station comes from the next
    e.Obj(1).fixt = "X";
    e.Obj(2).drawobject = true;
    e.Obj(2).shotstatus = "2202";
    e.Obj(2).fixt = "B";
    e.Obj(2).ukrep = "{A×B|B×C}";
    e.Obj(2).declination = -1.25;
    e.Obj(3).drawobject = false;
    e.Obj(3).shotstatus = "2222";
    rnd.Queue("ZLITE");
    e.AnswerPath(e.Path("vse.KVX"));
    EXPECT_EQ(ObjSaveToOne(e.ws), SaveOutcome::Saved);
    const std::string p = e.Path("vse.KVX.kvx"); // this command heeds letter case
    auto lines = text::SplitLines(ReadFile(p));
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "= Zlitek");
    EXPECT_EQ(lines[1], "\xB0 3 &ZLITE");
    EXPECT_EQ(lines[2], "\xA7 B ");
    EXPECT_EQ(lines[6], "* Zlitek");
    EXPECT_EQ(lines[7], "! {A\xD7"
                        "B|B\xD7"
                        "C}");
    EXPECT_EQ(lines[8], "& dvorana(A);;"); // objects 1 and 2, each followed by ";"
    EXPECT_EQ(lines[9], "\xDF -1.25");
    EXPECT_EQ(lines[10].substr(0, 5), "/   _");
    EXPECT_EQ(lines[11].substr(0, 7), "#   _A ");
    EXPECT_EQ(lines[13].substr(0, 7), "#   _C ");
    EXPECT_EQ(lines.size(), 11u + 3u + 3u);
    EXPECT_EQ(RecentFiles(e.settings)[0], p);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(e.Obj(i).objectpath, "");
}

TEST(ObjSaveToOneTest, NoValidShotWritesNothing) {
    Env e;
    NewCave(e, "O1");
    e.Obj(1).drawobject = false;
    e.AnswerPath(e.Path("vse"));
    EXPECT_EQ(ObjSaveToOne(e.ws), SaveOutcome::Cancelled);
    EXPECT_FALSE(fs::exists(e.Path("vse.kvx")));
    EXPECT_TRUE(e.prompter.shown.empty());
}

// ---- Open ----

TEST(ObjOpenTest, SelectionOpensFromTheLastToTheFirst) {
    Env e;
    for (const char* n : {"a", "b", "c"})
        WriteFile(e.Path(std::string(n) + ".kvx"),
                  CaveFile(n, std::string(5, static_cast<char>(std::toupper(n[0])))));
    std::string handover = e.dir.string();
    for (const char* n : {"a", "b", "c"}) handover += std::string(1, '\0') + n + ".kvx";
    ObjOpen(e.ws, handover);
    ASSERT_EQ(e.ws.store.objectcount(), 3);
    EXPECT_EQ(e.Obj(1).objectname, "c");
    EXPECT_EQ(e.Obj(2).objectname, "b");
    EXPECT_EQ(e.Obj(3).objectname, "a");
    EXPECT_EQ(e.ws.store.currentobject, 3);
    EXPECT_EQ(e.Obj(3).objectpath, e.Path("a.kvx"));
    EXPECT_EQ(e.Obj(3).objectid, "AAAAA");
    EXPECT_EQ(RecentFiles(e.settings)[0], e.Path("a.kvx"));
    EXPECT_TRUE(e.prompter.shown.empty()) << e.prompter.shown[0].text;
    EXPECT_EQ(e.prompter.beeps, 3);
    EXPECT_EQ(e.ws.viewReload, "+++");
}

TEST(ObjOpenTest, DialogSelectionOfSeveralFullPaths) {
    Env e;
    for (const char* n : {"a", "b"})
        WriteFile(e.Path(std::string(n) + ".kvx"),
                  CaveFile(n, std::string(5, static_cast<char>(std::toupper(n[0])))));
    e.Answer(FileDialogResult{{e.Path("a.kvx"), e.Path("b.kvx")}, 1});
    ObjOpen(e.ws);
    ASSERT_EQ(e.ws.store.objectcount(), 2);
    EXPECT_EQ(e.Obj(1).objectname, "b");
    EXPECT_EQ(e.Obj(2).objectname, "a");
    EXPECT_THAT(e.dialogs.titles, ElementsAre("Odpri"));
}

TEST(ObjOpenTest, ANumberTooLargeToComputeWithRefusesTheFileNamingObjectAndValue) {
    struct Case {
        std::string line, damaged, message;
    } cases[] = {
        {"\xDF 1.5\r\n", "\xDF 1E+308\r\n", "Odklon smeri 1E+308 v objektu Jama je prevelik."},
        {"\xDF 1.5\r\n", "\xDF -2,5e13\r\n", "Odklon smeri -2,5e13 v objektu Jama je prevelik."},
        {"\xDF 1.5\r\n", "\xDF 1e400\r\n", "Odklon smeri 1e400 v objektu Jama je prevelik."},
        {"@x 0\r\n", "@x 1e307\r\n", "Koordinata fiksne točke 1e307 v objektu Jama je prevelika."},
        {"@z 0\r\n", "@z -1E+308\r\n", "Koordinata fiksne točke -1E+308 v objektu Jama je prevelika."},
    };
    for (const Case& c : cases) {
        Env e;
        const int kept = NewCave(e, "Prva");
        SurveyObject o;
        FillCave(o, "Jama");
        o.objectid = "JAMAA";
        o.declination = 1.5;
        std::string bytes = files::WriteProjectText(o);
        const std::size_t at = bytes.find(c.line);
        ASSERT_NE(at, std::string::npos) << c.line;
        bytes.replace(at, c.line.size(), c.damaged);
        WriteFile(e.Path("jama.kvx"), bytes);
        e.prompter.shown.clear();
        ObjOpen(e.ws, e.Path("jama.kvx"));
        EXPECT_EQ(e.ws.store.objectcount(), 1) << c.damaged;
        EXPECT_EQ(e.ws.store.currentobject, kept);
        EXPECT_EQ(e.Obj(kept).objectname, "Prva");
        EXPECT_THAT(e.Texts(), ElementsAre(e.Path("jama.kvx") + ": Datoteke ni mogoče odpreti.\r\n" + c.message));
        EXPECT_EQ(e.prompter.beeps, 0);
    }
}

TEST(ObjOpenTest, CancelledDialogOpensNothing) {
    Env e;
    ObjOpen(e.ws);
    EXPECT_EQ(e.ws.store.objectcount(), 0);
    EXPECT_EQ(e.hooks.selects, 1);
}

TEST(ObjOpenTest, MissingOrTinyFileAddsNoRowAndShowsNothing) {
    Env e;
    WriteFile(e.Path("mala.kvx"), "=");
    ObjOpen(e.ws, e.Path("ni.kvx"));
    ObjOpen(e.ws, e.Path("mala.kvx"));
    ObjOpen(e.ws, e.dir.string()); // a folder
    EXPECT_EQ(e.ws.store.objectcount(), 0);
    EXPECT_TRUE(e.prompter.shown.empty());
}

TEST(ObjOpenTest, AtTheObjectLimitOnlyTheLastNamedIsOpened) {
    Env e;
    for (int i = 0; i < 254; ++i) ASSERT_TRUE(ObjNew(e.ws));
    for (const char* n : {"a", "b", "c"})
        WriteFile(e.Path(std::string(n) + ".kvx"),
                  CaveFile(n, "QQQQ" + std::string(1, static_cast<char>(std::toupper(n[0])))));
    std::string handover = e.dir.string();
    for (const char* n : {"a", "b", "c"}) handover += std::string(1, '\0') + n + ".kvx";
    e.prompter.shown.clear();
    ObjOpen(e.ws, handover);
    EXPECT_EQ(e.ws.store.objectcount(), 255);
    EXPECT_EQ(e.Obj(255).objectname, "c");
    EXPECT_THAT(e.Texts(), ElementsAre(HasSubstr("Maksimalno")));
}

TEST(ObjOpenTest, SecondCopyAfterTheAlreadyOpenQuestionGetsANewCodeWithAMessage) {
    Env e;
    const std::string p = e.Path("jama.kvx");
    WriteFile(p, CaveFile("Jama", "KRTQZ"));
    ObjOpen(e.ws, p);
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    e.prompter.answers = {kAnswerNo};
    ObjOpen(e.ws, p);
    EXPECT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_EQ(e.prompter.shown.back().text, p + ": Izbrana datoteka je že odprta. Odprem še eno kopijo?");
    e.prompter.answers = {kAnswerYes, kAnswerOk};
    ObjOpen(e.ws, p);
    ASSERT_EQ(e.ws.store.objectcount(), 2);
    EXPECT_NE(e.Obj(2).objectid, "KRTQZ");
    EXPECT_EQ(
        e.prompter.shown.back().text,
        p + ": Objekt ima enako ID kodo kot že odprti objekt.\r\nKoda bo začasno spremenjena, če pa objekt "
            "ponovno shranite, bo sprememba postala trajna.");
    EXPECT_FALSE(e.Obj(2).unsaved());
}

TEST(ObjOpenTest, LargeCountRaisesTheCapacity) {
    Env e;
    SurveyObject o;
    FillCave(o, "Velika");
    o.objectid = "VELIK";
    o.SetShotCount(300);
    for (int k = 5; k <= 300; ++k) {
        o.shot(k).shotfrom = "D" + std::to_string(k - 1);
        o.shot(k).shotto = "D" + std::to_string(k);
        o.shot(k).shotlength = "1";
        o.shot(k).shotazimuth = "0";
        o.shot(k).shotinclination = "0";
    }
    o.shot(5).shotfrom = "D";
    WriteFile(e.Path("v.kvx"), files::WriteProjectText(o));
    ObjOpen(e.ws, e.Path("v.kvx"));
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_EQ(e.ws.store.shotcapacity(), 400);
    EXPECT_EQ(e.Obj(1).shotcount(), 300);
}

TEST(ObjOpenTest, MalformedFilesLeaveTheLoadedObjectsAsTheyWere) {
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"count larger than the shots", "= J\r\n\xB0 3 &ABCDE\r\n\xA7 A \r\n@x \r\n@y \r\n@z \r\n* \r\n#   "
                                        "_A _B _1 _0 _0 _ _ _ _ _ _ _ _ _\r\n"},
        {"count beyond the limit", "= J\r\n\xB0 99999 &ABCDE\r\n\xA7 A \r\n@x \r\n@y \r\n@z \r\n* \r\n"},
        {"header cut short", "= J\r\n\xB0 3 &ABCDE\r\n"},
        {"old file with a wrong first record",
         std::string("\x05\x00\x03\x00\r\n=J", 8) + std::string(200, 'x')},
    };
    for (const auto& [name, bytes] : bad) {
        Env e;
        const int first = NewCave(e, "Ostane");
        e.Obj(first).objectpath = "*";
        const int second = NewCave(e, "Druga");
        const std::string before = files::WriteProjectText(e.Obj(first));
        const std::string beforeSecond = files::WriteProjectText(e.Obj(second));
        e.ws.store.currentobject = first;
        const std::string p = e.Path("slaba.kvx");
        WriteFile(p, bytes);
        ObjOpen(e.ws, p);
        EXPECT_EQ(e.ws.store.objectcount(), 2) << name;
        // The refused file's row is gone, and the last loaded object is the current one.
        EXPECT_EQ(e.ws.store.currentobject, 2) << name;
        EXPECT_EQ(files::WriteProjectText(e.Obj(1)), before) << name;
        EXPECT_EQ(files::WriteProjectText(e.Obj(2)), beforeSecond) << name;
        EXPECT_EQ(e.Obj(1).objectpath, "*") << name;
        EXPECT_THAT(e.Texts(), ElementsAre(p + ": Datoteke ni mogoče odpreti.")) << name;
        EXPECT_TRUE(RecentFiles(e.settings)[0].empty()) << name;
    }
}

TEST(ObjOpenTest, BareLineFeedsOfferTheRepairOfTheWholeFile) {
    Env e;
    std::string good = CaveFile("Jama", "LFLFL");
    std::string lf;
    for (char c : good)
        if (c != '\r') lf.push_back(c);
    const std::string p = e.Path("linux.kvx");
    WriteFile(p, lf);
    e.prompter.answers = {kAnswerYes};
    e.AnswerPath(e.Path("popravljena"));
    ObjOpen(e.ws, p);
    EXPECT_EQ(e.ws.store.objectcount(), 0);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_EQ(
        e.prompter.shown[0].text,
        p + ": Datoteke ni mogoče odpreti.\r\nZgleda, da je problem s formatom prelomov vrstic (npr. zaradi "
            "prenosa datoteke med sistemi Windows in Linux).\r\n\r\nŽelite, da Votlinarji poskusijo datoteko "
            "popraviti?");
    EXPECT_EQ(e.prompter.shown[0].buttons & 7, kYesNo);
    const std::string repaired = ReadFile(e.Path("popravljena.kvx"));
    EXPECT_EQ(repaired, files::RepairLineEnds(lf));
    EXPECT_EQ(e.prompter.beeps, 1);
    // The repaired copy opens.
    ObjOpen(e.ws, e.Path("popravljena.kvx"));
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_EQ(e.Obj(1).shot(4).shotnote, "ožina");
}

using vl::testing::OldRecord;

TEST(ObjOpenTest, OldFileKeepsTheCodeOfItsNewRow) {
    Env e;
    SequenceRandom rnd;
    e.ws.random = &rnd;
    rnd.Queue("STARA");
    std::string file = OldRecord("\r\n=Stara jama") +
                       OldRecord("\r\nPA         0         0         0               1") +
                       OldRecord("\r\n#A         B         10        0    0    ");
    WriteFile(e.Path("stara.kvx"), file);
    ObjOpen(e.ws, e.Path("stara.kvx"));
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_EQ(e.Obj(1).objectname, "Stara jama");
    EXPECT_EQ(e.Obj(1).objectid, "STARA");
    EXPECT_EQ(e.Obj(1).objectpath, e.Path("stara.kvx"));
    EXPECT_EQ(e.Obj(1).shot(1).shotlength, "10");
    EXPECT_EQ(e.prompter.beeps, 1);
}

// An old file whose fixed station is tied by a link string to a station spelled with "_" or a blank at
// an end: the link names the station as every other name does ("_" a blank, the ends trimmed), so the
// object lies at that station when it is opened, says nothing, and lies there again after it is saved
// and opened. The record's coordinate fields are ten characters: after a five-letter code two are left
// for the station, so the longest spelling is tied to an object with a two-letter code.
TEST(ObjOpenTest, OldFileLinkFindsItsStationByTheRuleOfNames) {
    struct Case {
        const char *code, *station;
    };
    for (const Case& c :
         {Case{"PARNT", "_s"}, Case{"PARNT", "s_"}, Case{"PARNT", " s"}, Case{"PA", "_ s_"}}) {
        SCOPED_TRACE(std::string("\"") + c.station + "\"");
        const std::string link = BuildLinkString(c.code, c.station);
        ASSERT_LE(link.size(), 10u);
        auto field = [](const std::string& v) { return v + std::string(10 - v.size(), ' '); };
        const std::string oldFile = OldRecord("\r\n=Stara jama") +
                                    OldRecord("\r\nP" + field("c") + field(link) + field(link) + field(link) +
                                              "      " + field("1")) +
                                    OldRecord("\r\n#" + field("c") + field("d") + field("5") + "0    0    ");
        // Where the object must lie: at s of the object it is tied to.
        auto withParent = [&c](Env& env) {
            AddLevelObject(env, c.code, "a", "100", {{"a", "s", "10", "90"}});
            const PlacementOffsets p = ComputePlacementOffsets(env.ws);
            const Shot& s = env.Obj(1).shot(1);
            return std::tuple(p.x[1] + s.endx2, p.y[1] + s.endy2, p.z[1] + s.endz2);
        };
        auto placement = [](Env& env) {
            const PlacementOffsets p = ComputePlacementOffsets(env.ws);
            return std::tuple(p.x[2], p.y[2], p.z[2]);
        };
        const std::string tied = BuildLinkString(c.code, "s");

        Env e;
        const auto station = withParent(e);
        WriteFile(e.Path("stara.kvx"), oldFile);
        ObjOpen(e.ws, e.Path("stara.kvx"));
        ASSERT_EQ(e.ws.store.objectcount(), 2);
        EXPECT_THAT(e.Texts(), ElementsAre());
        const SurveyObject& opened = e.Obj(2);
        EXPECT_EQ(std::tuple(opened.fixx, opened.fixy, opened.fixz), std::tuple(tied, tied, tied));
        EXPECT_EQ(placement(e), station);

        e.ws.store.currentobject = 2;
        e.prompter.answers = {kAnswerNo}; // the code stays
        ASSERT_EQ(ObjSaveAs(e.ws, e.Path("nova.kvx")), SaveOutcome::Saved);
        Env again;
        EXPECT_EQ(withParent(again), station);
        ObjOpen(again.ws, e.Path("nova.kvx"));
        ASSERT_EQ(again.ws.store.objectcount(), 2);
        EXPECT_THAT(again.Texts(), ElementsAre());
        EXPECT_EQ(again.Obj(2).fixx, tied);
        EXPECT_EQ(placement(again), station);
    }
}

// Statistics that fail, so that the computation of an opened object fails.
class FailingStatisticsHooks : public RecordingHooks {
  public:
    void UpdateStatistics() override { throw std::runtime_error("statistika"); }
};

TEST(ObjOpenTest, FailureWhileFinishingTheObjectIsNotReportedAsSuccess) {
    const std::string oldFile = OldRecord("\r\n=Stara jama") +
                                OldRecord("\r\nPA         0         0         0               1") +
                                OldRecord("\r\n#A         B         10        0    0    ");
    struct Case {
        const char* name;
        std::string bytes;
        int rowsLeft;    // a text file's row is removed; an old file's object stays as far as it got
        bool cannotOpen; // the cannot-open message
    };
    const std::vector<Case> cases = {
        {"text file", CaveFile("Jama", "JAMAA"), 0, true},
        {"old file", oldFile, 1, false},
    };
    for (const auto& c : cases) {
        Env e;
        FailingStatisticsHooks failing;
        e.ws.hooks = &failing;
        const std::string p = e.Path("jama.kvx");
        WriteFile(p, c.bytes);
        ObjOpen(e.ws, p);
        EXPECT_EQ(e.ws.store.objectcount(), c.rowsLeft) << c.name;
        EXPECT_EQ(e.prompter.beeps, 0) << c.name;
        if (c.cannotOpen)
            EXPECT_THAT(e.Texts(), ElementsAre(p + ": Datoteke ni mogoče odpreti.")) << c.name;
        else
            EXPECT_TRUE(e.Texts().empty()) << c.name;
    }
}

TEST(ObjOpenTest, RecentEntryOpensItsFile) {
    Env e;
    WriteFile(e.Path("r.kvx"), CaveFile("R", "RRRRR"));
    AddRecentFile(e.ws, e.Path("r.kvx"));
    ObjOpenRecent(e.ws, 1);
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    ObjOpenRecent(e.ws, 5); // an empty place opens nothing, not even the dialog
    EXPECT_TRUE(e.dialogs.titles.empty());
}

TEST(ObjOpenTest, SampleCaveOpensAndComputesWithoutAMessage) {
    Env e;
    ObjOpen(e.ws, std::string(VOTLINARJI_SOURCE_DIR) + "/examples/sample.kvx");
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_TRUE(e.prompter.shown.empty()) << e.prompter.shown[0].text;
    const SurveyObject& o = e.Obj(1);
    EXPECT_GE(o.shotcount(), 12);
    EXPECT_TRUE(o.drawable);
    EXPECT_EQ(o.shotstatus.find('0'), std::string::npos);
    EXPECT_FALSE(o.objectcomment.empty());
    bool note = false, dims = false;
    for (int k = 1; k <= o.shotcount(); ++k) {
        note = note || !o.shot(k).shotnote.empty();
        dims = dims || !o.shot(k).left1.empty();
    }
    EXPECT_TRUE(note);
    EXPECT_TRUE(dims);
}

// ---- Close ----

TEST(ObjCloseTest, ClosingTheMiddleRowShiftsTheNextOneIntoItsPlace) {
    Env e;
    for (int i = 1; i <= 3; ++i) NewCave(e, "O" + std::to_string(i));
    e.Obj(3).roomlist = "dvorana(A)";
    e.Obj(3).roomrecord = "\x01";
    e.Obj(3).objectpath = e.Path("o3.kvx");
    const std::string id3 = e.Obj(3).objectid;
    e.ws.store.currentobject = 2;
    EXPECT_TRUE(ObjClose(e.ws));
    ASSERT_EQ(e.ws.store.objectcount(), 2);
    EXPECT_EQ(e.ws.store.currentobject, 2);
    EXPECT_EQ(e.Obj(2).objectname, "O3");
    EXPECT_EQ(e.Obj(2).objectid, id3);
    EXPECT_EQ(e.Obj(2).roomrecord, "\x01");
    EXPECT_EQ(e.ws.correctionTag, "nalozi");
    ASSERT_TRUE(ObjClose(e.ws)); // the last row: the row before becomes current
    EXPECT_EQ(e.ws.store.currentobject, 1);
}

TEST(ObjCloseTest, ClosingTheOnlyObjectClosesTheOtherWindows) {
    Env e;
    NewCave(e, "O1");
    e.ws.gridOpen = true;
    e.ws.gridShown = true;
    e.ws.pageSetupShown = true;
    e.ws.correctionOpen = true;
    EXPECT_TRUE(ObjClose(e.ws));
    EXPECT_EQ(e.ws.store.objectcount(), 0);
    EXPECT_EQ(e.ws.store.currentobject, 0);
    EXPECT_FALSE(e.ws.gridShown);
    EXPECT_FALSE(e.ws.pageSetupShown);
    EXPECT_FALSE(e.ws.correctionOpen);
    EXPECT_EQ(e.ws.correctionWindowTag, "finito");
    EXPECT_EQ(e.hooks.lastClosed, 1);
}

TEST(ObjCloseTest, CapacityShrinksToTheLargestObjectPlusHundredButNotBelow256) {
    struct Case {
        int remainingShots, expected;
    };
    for (auto c : {Case{120, 256}, Case{300, 400}}) {
        Env e;
        ObjNew(e.ws);
        e.Obj(1).SetShotCount(c.remainingShots);
        ObjNew(e.ws);
        e.ws.store.SetShotCapacity(600);
        EXPECT_TRUE(ObjClose(e.ws));
        EXPECT_EQ(e.ws.store.shotcapacity(), c.expected);
    }
    Env e;
    ObjNew(e.ws);
    ObjClose(e.ws);
    EXPECT_EQ(e.ws.store.shotcapacity(), 256);
}

TEST(ObjCloseTest, RefusedWhileAnEditorShowsTheObject) {
    Env e;
    NewCave(e, "O1");
    e.ws.coordEntry.open = true;
    e.ws.coordEntry.klabel = e.Obj(1).objectid;
    EXPECT_FALSE(ObjClose(e.ws));
    EXPECT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_THAT(e.Texts(), ElementsAre("Najprej prosim zaprite tabelo z vnosom podatkov."));
}

TEST(ObjCloseTest, EditorOfALaterRowFollowsItsObject) {
    Env e;
    for (int i = 1; i <= 3; ++i) NewCave(e, "O" + std::to_string(i));
    e.ws.shotEntry.open = true;
    e.ws.shotEntry.klabel = e.Obj(3).objectid;
    e.ws.shotEntry.ime = 3;
    e.ws.store.currentobject = 1;
    EXPECT_TRUE(ObjClose(e.ws));
    EXPECT_TRUE(e.ws.shotEntry.open);
    EXPECT_EQ(e.ws.shotEntry.ime, 2);
}

TEST(ObjCloseTest, BatchCloseAsksNothingAndClosesTheEditorOfItsRow) {
    Env e;
    NewCave(e, "O1");
    e.Obj(1).objectpath = "*";
    e.ws.shotEntry.open = true;
    e.ws.shotEntry.klabel = e.Obj(1).objectid;
    e.ws.shotEntry.ime = 1;
    e.ws.batchCloseMark = "zapiramo vse";
    const int selects = e.hooks.selects;
    EXPECT_TRUE(ObjClose(e.ws));
    EXPECT_TRUE(e.prompter.shown.empty());
    EXPECT_FALSE(e.ws.shotEntry.open);
    EXPECT_THAT(e.hooks.closedEntries, ElementsAre(false));
    EXPECT_EQ(e.hooks.selects, selects);
}

TEST(ObjCloseTest, UnsavedObjectAsksToSave) {
    // Cancel keeps it; No closes it; Yes saves and closes; Yes with a cancelled or failed save keeps it.
    {
        Env e;
        NewCave(e, "Jama");
        e.Obj(1).objectpath = "*";
        e.prompter.answers = {kAnswerCancel};
        EXPECT_FALSE(ObjClose(e.ws));
        EXPECT_EQ(e.prompter.shown[0].text, "Objekt 'Jama' je bil spremenjen.\r\n\r\nGa shranim?");
        EXPECT_EQ(e.prompter.shown[0].buttons, kYesNoCancel | kIconExclamation);
        EXPECT_EQ(e.ws.store.objectcount(), 1);
    }
    {
        Env e;
        NewCave(e, "Jama");
        e.Obj(1).objectpath = "*";
        e.prompter.answers = {kAnswerNo};
        EXPECT_TRUE(ObjClose(e.ws));
        EXPECT_EQ(e.ws.store.objectcount(), 0);
    }
    {
        Env e;
        NewCave(e, "Jama");
        e.Obj(1).objectpath = "*" + e.Path("jama.kvx");
        e.prompter.answers = {kAnswerYes};
        EXPECT_TRUE(ObjClose(e.ws));
        EXPECT_EQ(e.ws.store.objectcount(), 0);
        EXPECT_TRUE(fs::exists(e.Path("jama.kvx")));
    }
    {
        Env e;
        NewCave(e, "Jama");
        e.Obj(1).objectpath = "*"; // never saved: the dialog is shown, and cancelled
        e.prompter.answers = {kAnswerYes};
        EXPECT_FALSE(ObjClose(e.ws));
        EXPECT_THAT(e.dialogs.titles, ElementsAre("Shrani"));
        EXPECT_EQ(e.ws.store.objectcount(), 1);
        EXPECT_EQ(e.Obj(1).objectpath, "*");
    }
    {
        Env e;
        NewCave(e, "Jama");
        e.Obj(1).objectpath = "*" + e.Path("ni/mape/jama.kvx");
        e.prompter.answers = {kAnswerYes};
        EXPECT_FALSE(ObjClose(e.ws));
        EXPECT_EQ(e.ws.store.objectcount(), 1);
        EXPECT_TRUE(e.Obj(1).unsaved());
    }
}

TEST(ObjCloseTest, WithoutACurrentObjectOnlyRefreshes) {
    Env e;
    EXPECT_FALSE(ObjClose(e.ws));
    EXPECT_EQ(e.hooks.selects, 1);
}

} // namespace
} // namespace vl

namespace vl {
namespace {

std::string Fixture(const std::string& name) {
    return std::string(VOTLINARJI_TEST_DATA) + "/files/" + name;
}

TEST(ObjOpenFixtures, EveryFormOfTheProjectFileOpens) {
    {
        Env e;
        ObjOpen(e.ws, Fixture("version20.kvx"));
        ASSERT_EQ(e.ws.store.objectcount(), 1);
        const SurveyObject& o = e.Obj(1);
        EXPECT_EQ(o.objectname, "Stara Žabja jama");
        EXPECT_EQ(o.objectid, "ZABJA");
        EXPECT_EQ(o.declination, 1.5);
        EXPECT_EQ(o.objectcomment, "Merjeno leta 1998\r\ndodatek med vizurami");
        EXPECT_EQ(o.shot(1).shotlength, "4.5");
        EXPECT_EQ(o.shot(2).up1, "1.2");
        // No switch line is taken from a version 2.0 file: the computation pads an unset record.
        EXPECT_EQ(o.shot(1).shotswitches, EmptySwitchRecord());
        EXPECT_EQ(o.objectpath, Fixture("version20.kvx"));
    }
    {
        Env e;
        ObjOpen(e.ws, Fixture("utf8_variant.kvx"));
        ASSERT_EQ(e.ws.store.objectcount(), 1);
        EXPECT_EQ(e.Obj(1).objectname, "Jama Čeplez");
        EXPECT_EQ(e.Obj(1).objectcomment, "Komentar s šumniki: čšž");
        EXPECT_EQ(e.Obj(1).declination, 0.25);
        EXPECT_EQ(e.Obj(1).shot(1).shotnote, "opomba ž");
    }
    {
        Env e;
        ObjOpen(e.ws, Fixture("old_fixed_record.kvx"));
        ASSERT_EQ(e.ws.store.objectcount(), 1);
        const SurveyObject& o = e.Obj(1);
        EXPECT_EQ(o.objectname, "Stara jama pod Kucljem");
        EXPECT_EQ(o.shotcount(), 2);
        EXPECT_EQ(o.shot(1).shotlength, "6.5"); // the decimal comma filed as the point, as a save gives it back
        EXPECT_EQ(o.shot(1).shotnote, "ozek vhod, čisto blato");
        EXPECT_EQ(o.objectcomment, "Prepisano iz starega zapisnika.");
    }
    {
        Env e;
        e.prompter.answers = {kAnswerNo};
        ObjOpen(e.ws, Fixture("bare_lf.kvx"));
        EXPECT_EQ(e.ws.store.objectcount(), 0);
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_THAT(e.prompter.shown[0].text, HasSubstr("prelomov vrstic"));
    }
}

// ---- What a file opens as, it opens as after a save ----

// A shot line of a text file: its fourteen cells as the file holds them (bytes), separated by "_".
std::string TextShotLine(const std::vector<std::string>& cells) {
    std::string line = "#   ";
    for (const std::string& c : cells) line += "_" + c;
    return line;
}

// A text file of version "3.0" (switch lines follow) with these shot lines, each line ended by `end`.
std::string TextFile(const std::vector<std::vector<std::string>>& shots, const std::string& end = "\r\n",
                     const std::string& name = "Jama", const std::string& comment = "opis") {
    std::string f = "= " + name + end + "\xB0 " + std::to_string(shots.size()) + " &KODAA" + end + "\xA7 B " + end +
                    "@x 0" + end + "@y 0" + end + "@z 0" + end + "* " + comment + end + "/   _T1_T2_d" + end;
    for (const auto& s : shots) f += TextShotLine(s) + end;
    for (std::size_t k = 0; k < shots.size(); ++k) f += EmptySwitchRecord() + end;
    return f;
}

// A shot record of the old fixed-record file: from, to (10 each), length (10), azimuth and inclination
// (5 each), the eight passage dimensions (10 each); `note` gives the note record after it.
std::string OldShotRecords(const std::vector<std::string>& fields, const std::string& note = {}) {
    static constexpr std::size_t kWidth[13] = {10, 10, 10, 5, 5, 10, 10, 10, 10, 10, 10, 10, 10};
    std::string t = "\r\n#";
    for (std::size_t f = 0; f < 13; ++f) {
        std::string v = f < fields.size() ? fields[f] : "";
        v.resize(kWidth[f], ' ');
        t += v;
    }
    std::string records = OldRecord(t.substr(0, 120));
    if (!note.empty()) records += OldRecord("\r\ni" + note);
    return records;
}

std::string OldFile(const std::string& shotRecords, int count) {
    // The fixed station B and its coordinates in fields of ten from position 4, the count at 50.
    std::string fixed = "\r\nPB         0         0         0         ";
    fixed.resize(49, ' ');
    return OldRecord("\r\n=Stara jama") + OldRecord(fixed + std::to_string(count)) + shotRecords;
}

// Opens the file, saves it over itself and opens the save in a fresh session: the object that opens
// again is the object that opened, every value the file stores and every end and wall the computation
// gives. Returns the object as it opened.
SurveyObject ExpectTheSaveOpensAsTheFileOpened(const std::string& bytes) {
    Env e;
    WriteFile(e.Path("jama.kvx"), bytes);
    ObjOpen(e.ws, e.Path("jama.kvx"));
    EXPECT_EQ(e.ws.store.objectcount(), 1);
    if (e.ws.store.objectcount() != 1) return {};
    EXPECT_THAT(e.Texts(), ElementsAre());
    const SurveyObject opened = e.Obj(1);
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Saved);
    Env again;
    ObjOpen(again.ws, e.Path("jama.kvx"));
    EXPECT_EQ(again.ws.store.objectcount(), 1);
    if (again.ws.store.objectcount() != 1) return opened;
    EXPECT_EQ(files::FirstStoredDifference(opened, again.Obj(1)), "");
    // And from then on the file stays as it is.
    const std::string saved = ReadFile(e.Path("jama.kvx"));
    EXPECT_EQ(ObjSave(again.ws), SaveOutcome::Saved);
    EXPECT_EQ(ReadFile(e.Path("jama.kvx")), saved);
    return opened;
}

struct RoundTripCase {
    const char* what;
    std::string bytes;
    std::string status; // the shot statuses the file opens with ('0' a shot left out)
};

TEST(ProjectRoundTripTest, EveryFileOpensAsItsSaveOpens) {
    const std::vector<std::string> ab = {"A", "B", "10", "0", "0", "", "", "", "", "", "", "", "", "vhod"};
    auto with = [&ab](std::size_t cell, std::string v) {
        std::vector<std::string> c = ab;
        c[cell] = std::move(v);
        return c;
    };
    std::vector<std::string> bc = {"B", "C", "5", "90", "-10", "", "", "", "", "", "", "", "", ""};
    const std::vector<RoundTripCase> cases = {
        {"old file, a length of only \"_\"", OldFile(OldShotRecords({"A", "B", "_", "0", "0"}) +
                                                        OldShotRecords({"B", "C", "5", "90", "-10"}), 2),
         "02"},
        {"old file, an azimuth of only \"_\"", OldFile(OldShotRecords({"A", "B", "10", "_", "0"}) +
                                                          OldShotRecords({"B", "C", "5", "90", "-10"}), 2),
         "02"},
        {"old file, a length of only CR LF", OldFile(OldShotRecords({"A", "B", "\r\n", "0", "0"}) +
                                                        OldShotRecords({"B", "C", "5", "90", "-10"}), 2),
         "02"},
        {"old file, a note ending in \"_\"", OldFile(OldShotRecords({"A", "B", "10", "0", "0"}, "o\xBEina_") +
                                                        OldShotRecords({"B", "C", "5", "90", "-10"}), 2),
         "22"},
        {"text file, a length of only a line feed", TextFile({with(2, "\n   "), bc}), "02"},
        {"text file, an inclination of only a line feed", TextFile({with(4, " \n"), bc}), "02"},
        {"text file, a passage dimension of only a line feed", TextFile({with(5, "\n"), bc}), "22"},
        {"text file, a line feed typed into a station name", TextFile({with(1, "B\n"), bc}), "22"},
        {"text file, a line feed typed into a note", TextFile({with(13, "o\xBEina\n"), bc}), "22"},
        {"text file with LF CR line ends", TextFile({ab, bc}, "\n\r"), "22"},
        {"text file with a line feed in its name and comment", TextFile({ab, bc}, "\r\n", "Jama\n", "a;b\n"),
         "22"},
        {"text file, a decimal comma and a no-break space", TextFile({with(2, "1\xA0" "0,5"), bc}), "22"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SurveyObject opened = ExpectTheSaveOpensAsTheFileOpened(c.bytes);
        EXPECT_EQ(opened.shotstatus, c.status);
    }
}

// A character the code page has not (è, à, ñ, Cyrillic) cannot be saved: "?" would stand for it, and
// two stations whose names differ only there would become one station. The save says so before it
// writes anything, naming the object and the text; the file stays as it was and the object keeps its
// unsaved mark.
TEST(ProjectRoundTripTest, ASaveThatCannotHoldACharacterIsRefusedNamingTheObjectAndTheText) {
    Env e;
    NewCave(e, "Jama pod Krnom");
    SurveyObject& o = e.Obj(1);
    o.shot(2).shotto = "P\xC3\xA8" "1";   // "Pè1"
    o.shot(3).shotfrom = "P\xC3\xA0" "1"; // "Pà1"
    ComputeObject(e.ws);
    e.prompter.shown.clear();
    WriteFile(e.Path("krn.kvx"), "staro");
    o.objectpath = "*" + e.Path("krn.kvx");
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Failed);
    EXPECT_EQ(ReadFile(e.Path("krn.kvx")), "staro");
    EXPECT_EQ(o.objectpath, "*" + e.Path("krn.kvx"));
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    const std::string& text = e.prompter.shown[0].text;
    EXPECT_THAT(text, HasSubstr("Objekta Jama pod Krnom ni mogoče shraniti"));
    EXPECT_THAT(text, HasSubstr("celica T2 v vrstici 2 \"P\xC3\xA8" "1\""));
    EXPECT_THAT(text, HasSubstr("(\xC3\xA8)"));
    EXPECT_EQ(e.prompter.beeps, 0);
    EXPECT_EQ(e.dialogs.presets.size(), 0u);

    // Once the names are ones the file holds, the save goes through, and the survey opens as it stood.
    o.shot(2).shotto = "P\xC4\x8D" "1"; // "Pč1"
    o.shot(3).shotfrom = "P\xC5\xA1" "1"; // "Pš1"
    ComputeObject(e.ws);
    const SurveyObject saved = o;
    ASSERT_EQ(ObjSave(e.ws), SaveOutcome::Saved);
    Env again;
    ObjOpen(again.ws, e.Path("krn.kvx"));
    ASSERT_EQ(again.ws.store.objectcount(), 1);
    EXPECT_EQ(files::FirstStoredDifference(saved, again.Obj(1)), "");

    // Save all into one refuses the same way, naming the object the text belongs to.
    e.prompter.shown.clear();
    o.drawobject = true;
    o.shot(4).shotnote = "\xD0\x96"; // Cyrillic Zhe
    EXPECT_EQ(ObjSaveToOne(e.ws), SaveOutcome::Failed);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_THAT(e.prompter.shown[0].text, HasSubstr("Objekta Jama pod Krnom ni mogoče shraniti: celica info v vrstici 4"));
}

// A UTF-8 project file whose note holds a letter the code page has not opens with it; its save is
// refused, so the note is never written as "?".
TEST(ProjectRoundTripTest, AUtf8FileWithALetterBeyondTheCodePageOpensAndItsSaveIsRefused) {
    Env e;
    std::string f = TextFile({{"A", "B", "10", "0", "0", "", "", "", "", "", "", "", "", "\xC3\xB1" "a"}});
    f = "\xEF\xBB\xBF" + f.substr(0, f.rfind(EmptySwitchRecord()));
    WriteFile(e.Path("utf.kvx"), f);
    ObjOpen(e.ws, e.Path("utf.kvx"));
    ASSERT_EQ(e.ws.store.objectcount(), 1);
    EXPECT_EQ(e.Obj(1).shot(1).shotnote, "\xC3\xB1" "a");
    EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Failed);
    EXPECT_EQ(ReadFile(e.Path("utf.kvx")), f);
    ASSERT_EQ(e.prompter.shown.size(), 1u);
    EXPECT_THAT(e.prompter.shown[0].text, HasSubstr("\"\xC3\xB1" "a\""));
}

// A UTF-8 project file is UTF-8 only where it is well formed. A note whose bytes only look like UTF-8
// (a surrogate, an overlong form, a value beyond U+10FFFF, a stray or cut-short byte) is read as such
// bytes are read under the mark today (as "\xFF" is): in Windows-1250, as a file without the mark
// gives the same bytes. So the object that opens is the object its save opens as, and a second save
// writes what the first wrote; a note the code page cannot hold (a byte it leaves undefined, a
// well-formed character beyond it) opens and its save says why not, writing nothing.
TEST(ProjectRoundTripTest, AUtf8FileIsUtf8OnlyWhereItIsWellFormed) {
    for (const auto& c : vl::testing::Utf8EdgeSequences()) {
        SCOPED_TRACE(c.what);
        const std::string note = "kapniki " + c.bytes + "x";
        const std::vector<std::string> cells = {"A", "B", "10", "0", "0", "", "", "", "", "", "", "", "", note};
        const std::string cp1250 = TextFile({cells});
        const std::string utf8 = "\xEF\xBB\xBF" + cp1250.substr(0, cp1250.rfind(EmptySwitchRecord()));

        // What the same bytes give in a file that is no UTF-8.
        Env plain;
        WriteFile(plain.Path("jama.kvx"), cp1250);
        ObjOpen(plain.ws, plain.Path("jama.kvx"));
        ASSERT_EQ(plain.ws.store.objectcount(), 1);
        const std::string asCodePage = plain.Obj(1).shot(1).shotnote;

        const bool held = !c.wellFormed && text::Cp1250ToUtf8(c.bytes).find("\xEF\xBF\xBD") == std::string::npos;
        if (held) {
            const SurveyObject opened = ExpectTheSaveOpensAsTheFileOpened(utf8);
            EXPECT_EQ(opened.shot(1).shotnote, asCodePage);
            continue;
        }
        Env e;
        WriteFile(e.Path("jama.kvx"), utf8);
        ObjOpen(e.ws, e.Path("jama.kvx"));
        ASSERT_EQ(e.ws.store.objectcount(), 1);
        EXPECT_EQ(e.Obj(1).shot(1).shotnote, c.wellFormed ? note : asCodePage);
        EXPECT_EQ(ObjSave(e.ws), SaveOutcome::Failed);
        EXPECT_EQ(ReadFile(e.Path("jama.kvx")), utf8);
        ASSERT_EQ(e.prompter.shown.size(), 1u);
        EXPECT_THAT(e.prompter.shown[0].text, HasSubstr("celica info v vrstici 1"));
    }
}

// A surrogate in the note of a UTF-8 file: "Odpri", "Shrani", "Odpri" gave "kapnikií €x" where the first
// open held bytes that are no text; its bytes are the letters they are in the code page from the first open.
TEST(ProjectRoundTripTest, ASurrogateInAUtf8NoteOpensAsItsSaveOpens) {
    std::string f = TextFile({{"A", "B", "10", "0", "0", "", "", "", "", "", "", "", "", "kapniki \xED\xA0\x80x"}});
    f = "\xEF\xBB\xBF" + f.substr(0, f.rfind(EmptySwitchRecord()));
    const SurveyObject opened = ExpectTheSaveOpensAsTheFileOpened(f);
    EXPECT_EQ(opened.shot(1).shotnote, "kapniki \xC3\xAD \xE2\x82\xAC" "x"); // "kapniki í €x"
}

} // namespace
} // namespace vl
