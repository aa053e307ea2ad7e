// Station names that stand inside other texts of a project file (the measures string's groups,
// misclosure moves and targets, the room list's halls) are read by the rule of station names, as the
// shot cells are; and the declination line is read from the decoded text, as every other value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/compute/compute.h"
#include "core/compute/room_list.h"
#include "core/files/file_io.h"
#include "core/files/project_commands.h"
#include "core/files/project_format.h"
#include "core/model/switches.h"
#include "core/workspace.h"
#include "platform/scripted.h"
#include "platform/settings_store.h"
#include "support/old_project_file.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

struct Env {
    Workspace ws;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    MemorySettingsStore settings;
    fs::path dir;

    Env() {
        ws.prompter = &prompter;
        ws.fileDialogs = &dialogs;
        ws.settingsStore = &settings;
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("votlinarji-names-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(dir);
    }
    ~Env() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void Replace(std::string& s, char from, std::string_view to) {
    std::string out;
    for (char c : s)
        if (c == from)
            out += to;
        else
            out += c;
    s = std::move(out);
}

// Three loops that each miss, joined at V1. Every "~" is the blank inside a station name; the names
// with it stand in a manual placement group, a misclosure move's station, a move's target and a hall.
struct Row {
    const char *from, *to, *length, *azimuth;
};
constexpr Row kRows[] = {
    {"V1", "V2", "10", "0"},      {"V2", "V~3", "10", "90"},   {"V~3", "V~4", "10", "180"},
    {"V~4", "V1", "10.5", "270"}, {"V1", "V~5", "10", "270"},  {"V~5", "V6", "10", "0"},
    {"V6", "V7", "10", "90"},     {"V7", "V1", "10.3", "180"}, {"V1", "V8", "10", "180"},
    {"V8", "V~9", "10", "90"},    {"V~9", "V10", "10", "0"},   {"V10", "V1", "10.2", "270"},
};

// The project file an earlier version wrote for the survey, with `blank` for every "~" (in the
// station names and in the texts that name them).
std::string OlderFile(const std::string& blank, const std::string& measures, const std::string& rooms) {
    SurveyObject o;
    o.objectname = "Jama";
    o.objectid = "KRTQZ";
    o.fixt = "V1";
    o.fixx = "0";
    o.fixy = "0";
    o.fixz = "0";
    o.ukrep = measures;
    o.roomlist = rooms;
    o.SetShotCount(static_cast<int>(std::size(kRows)));
    for (int k = 1; k <= o.shotcount(); ++k) {
        const Row& r = kRows[k - 1];
        Shot& s = o.shot(k);
        s.shotfrom = r.from;
        s.shotto = r.to;
        s.shotlength = r.length;
        s.shotazimuth = r.azimuth;
        s.shotinclination = "0";
        s.shotswitches = EmptySwitchRecord();
    }
    std::string bytes = files::WriteProjectText(o);
    Replace(bytes, '~', blank);
    return bytes;
}

SurveyObject Opened(Env& e, const std::string& name, const std::string& bytes) {
    const std::string p = e.Path(name);
    WriteFile(p, bytes);
    ObjOpen(e.ws, p);
    EXPECT_EQ(e.ws.store.objectcount(), 1);
    return e.ws.store.object(1);
}

// What a project file stores of the object, and what its computation gives: the ends of every shot,
// the statuses and the halls' record.
void ExpectSameOpened(const SurveyObject& a, const SurveyObject& b) {
    SurveyObject ca = a, cb = b;
    EXPECT_EQ(files::WriteProjectText(ca), files::WriteProjectText(cb));
    EXPECT_EQ(a.roomrecord, b.roomrecord);
    EXPECT_EQ(a.shotstatus, b.shotstatus);
    EXPECT_EQ(a.fixshot, b.fixshot);
    ASSERT_EQ(a.shotcount(), b.shotcount());
    for (int k = 1; k <= a.shotcount(); ++k) {
        const Shot &s = a.shot(k), &t = b.shot(k);
        SCOPED_TRACE("shot " + std::to_string(k));
        EXPECT_EQ(s.endx1, t.endx1);
        EXPECT_EQ(s.endy1, t.endy1);
        EXPECT_EQ(s.endz1, t.endz1);
        EXPECT_EQ(s.endx2, t.endx2);
        EXPECT_EQ(s.endy2, t.endy2);
        EXPECT_EQ(s.endz2, t.endz2);
    }
}

bool SameEnds(const SurveyObject& a, const SurveyObject& b) {
    for (int k = 1; k <= a.shotcount(); ++k) {
        const Shot &s = a.shot(k), &t = b.shot(k);
        if (s.endx1 != t.endx1 || s.endy1 != t.endy1 || s.endz1 != t.endz1 || s.endx2 != t.endx2 ||
            s.endy2 != t.endy2 || s.endz2 != t.endz2)
            return false;
    }
    return true;
}

// A manual placement group at the misclosure of V~9 (whose entry keeps no move), a move at V~4 (its
// station holds the blank) and one at V6 whose target holds it, and a hall of three corners that
// hold it.
const std::string kMeasures = "{V8\xC3\x97V~9|V~9\xC3\x97V10}_V~4\\+\\V1_V6\\-\\V~5_V~9\\\\";
const std::string kRooms = "dvorana(V~3,V~4,V~5)";

std::string WithBlanks(std::string s) {
    Replace(s, '~', " ");
    return s;
}

// A file saved by an earlier version, whose station names held a no-break space (byte A0 of the code
// page), opens, computes and saves with every group, move, target and hall corner, as the same file
// written with ordinary blanks does; so does the file that save writes.
TEST(ProjectNames, NamesInTheMeasuresAndTheRoomListAreReadAsTheShotsHoldThem) {
    Env plainEnv, spacedEnv, bareEnv, savedEnv;
    const SurveyObject plain = Opened(plainEnv, "jama.kvx", OlderFile(" ", kMeasures, kRooms));
    const SurveyObject spaced = Opened(spacedEnv, "jama.kvx", OlderFile("\xA0", kMeasures, kRooms));
    const SurveyObject bare = Opened(bareEnv, "jama.kvx", OlderFile(" ", "", ""));

    // The plain file keeps every decision it holds (the computation adds none), each of them moves
    // the survey, and the hall has its three corners.
    EXPECT_EQ(plain.ukrep, WithBlanks(kMeasures));
    EXPECT_EQ(bare.ukrep, "_V 4\\\\_V6\\\\_V 9\\\\");
    EXPECT_FALSE(SameEnds(plain, bare));
    for (const char* decision : {"{V8\xC3\x97V~9|V~9\xC3\x97V10}", "_V~4\\+\\V1", "_V6\\-\\V~5"}) {
        Env oneEnv;
        std::string alone = decision;
        if (alone[0] == '_') alone = "{}" + alone; // a move alone, without the group
        const SurveyObject one = Opened(oneEnv, "jama.kvx", OlderFile(" ", alone, ""));
        EXPECT_FALSE(SameEnds(one, bare)) << decision;
    }
    EXPECT_EQ(plain.roomrecord.size(), 3u + 3 * 3 + 3);

    ExpectSameOpened(spaced, plain);

    // "Shrani" writes what the plain file's object writes, and the save opens as the same object.
    ASSERT_EQ(ObjSave(spacedEnv.ws), SaveOutcome::Saved);
    ASSERT_EQ(ObjSave(plainEnv.ws), SaveOutcome::Saved);
    const std::string saved = files::ReadWholeFile(spacedEnv.Path("jama.kvx")).value_or("");
    EXPECT_EQ(saved, files::ReadWholeFile(plainEnv.Path("jama.kvx")).value_or("x"));
    EXPECT_EQ(saved.find('\xA0'), std::string::npos);
    ExpectSameOpened(Opened(savedEnv, "jama.kvx", saved), plain);
}

// Names in a hall are read by the rule of station names wherever they come from (the entry window's
// box as well as a file): a no-break space, a "_" or a blank at an end is the name's blank or no
// part of it, and a blank inside a name stays when the list is normalised.
TEST(ProjectNames, HallCornersAreStationNames) {
    struct Case {
        std::string roomlist, stored;
    } cases[] = {
        {"dvorana(V 3,V 4,V 5)", "dvorana(V 3,V 4,V 5)"},
        {"dvorana( V 3 , V\xC2\xA0"
         "4, V_5 )",
         "dvorana(V 3,V\xC2\xA0"
         "4,V_5)"},
        {"DVORANA (V 3, V 4 ,V 5) ,room(V 3)", "DVORANA(V 3,V 4,V 5); room(V 3)"},
    };
    Env plainEnv;
    const SurveyObject plain = Opened(plainEnv, "jama.kvx", OlderFile(" ", "", kRooms));
    ASSERT_EQ(plain.roomrecord.size(), 15u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomlist);
        Workspace ws;
        ws.store.ResizeObjectArrays(ws.store.shotcapacity(), 1, "Preserve");
        ws.store.currentobject = 1;
        SurveyObject& o = ws.store.object(1);
        o = plain;
        o.roomlist = c.roomlist;
        o.roomrecord.clear();
        CompileRoomList(ws);
        EXPECT_EQ(o.roomlist, c.stored);
        EXPECT_EQ(o.roomrecord.substr(0, 15), plain.roomrecord);
        EXPECT_EQ(NormaliseRoomList(o.roomlist), o.roomlist);
    }
}

// The declination line of a code-page file, in version "3.0" and "2.0", with an object that has shots
// and one that has none, and the UTF-8 form of the file with shots, reads as the file written with a
// plain minus and digits: the code page's en dash (byte 96) is the sign and its no-break space (A0) a
// blank between the digits.
TEST(ProjectNames, DeclinationIsReadFromTheDecodedLine) {
    const auto file = [](bool utf8, bool v3, bool shots, const std::string& value) {
        const std::string count = shots ? "1" : "0";
        std::string f = utf8 ? "\xEF\xBB\xBF= Jama\r\n\xC2\xB0 " + count + (v3 ? " &KRTQZ" : "&KRTQZ") +
                                   "\r\n\xC2\xA7 A1 \r\n@x 0\r\n@y 0\r\n@z 0\r\n* prva\r\n\xC3\x9F " + value +
                                   "\r\n"
                             : "= Jama\r\n\xB0 " + count + (v3 ? " &KRTQZ" : "&KRTQZ") +
                                   "\r\n\xA7 A1 \r\n@x 0\r\n@y 0\r\n@z 0\r\n* prva\r\n\xDF " + value + "\r\n";
        f += "/   _T1    _T2    _d     _azm   _fi    _up    _dw    _lf    _rg    _up2   _dw2   _lf2   _rg2   "
             "_info\r\n";
        if (shots) f += "#   _A1 _A2 _10 _30 _-5 _ _ _ _ _ _ _ _ _\r\n";
        if (shots && v3 && !utf8) f += "\r\n";
        return f;
    };
    struct Case {
        const char* what;
        std::string cp1250, utf8, plain;
        double declination;
    } cases[] = {
        {"en dash",
         "\x96"
         "2,5",
         "\xE2\x80\x93"
         "2,5",
         "-2,5", -2.5},
        {"no-break space",
         "2\xA0"
         "5",
         "2\xC2\xA0"
         "5",
         "25", 25},
        {"both",
         "\x96\xA0"
         "1\xA0"
         "2,5",
         "\xE2\x80\x93\xC2\xA0"
         "1\xC2\xA0"
         "2,5",
         "-12.5", -12.5},
    };
    for (const Case& c : cases) {
        for (bool v3 : {true, false}) {
            for (bool shots : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (v3 ? " 3.0" : " 2.0") +
                             (shots ? " with shots" : " without"));
                Env plainEnv, cpEnv;
                const SurveyObject plain = Opened(plainEnv, "jama.kvx", file(false, v3, shots, c.plain));
                EXPECT_EQ(plain.declination, c.declination);
                ExpectSameOpened(Opened(cpEnv, "jama.kvx", file(false, v3, shots, c.cp1250)), plain);
                // The UTF-8 form marks the line with the letter's two bytes, with shots or without.
                Env utf8Env;
                ExpectSameOpened(Opened(utf8Env, "jama.kvx", file(true, v3, shots, c.utf8)), plain);
            }
        }
    }
}

// The old fixed-record file's fixed station and shot fields are read as typed: a dash of the code
// page in front of the digits is the sign, a no-break space a blank (between digits, skipped; in the
// station's name, its blank), a comma the point. Opened and computed, the file is the one written
// with plain minus signs and points.
TEST(ProjectNames, OldFixedRecordFieldsAreReadAsTyped) {
    const auto record = vl::testing::OldRecord;
    const auto pad = vl::testing::OldField;
    const auto file = [&](const std::string& blank, const std::string& dash, const std::string& point) {
        const std::string t0 = "T" + blank + "0";
        return record("\r\n=Stara") +
               record("\r\nP" + pad(t0, 10) + pad(dash + "5" + point + "5", 10) +
                      pad("1" + blank + "0" + point + "5", 10) + pad(dash + "100", 10) + "      " +
                      pad("2", 10)) +
               record("\r\n#" + pad(t0, 10) + pad("T1", 10) + pad("12" + point + "5", 10) +
                      pad("45" + point + "5", 5) + pad(dash + "3" + point + "5", 5) +
                      pad("1" + point + "5", 10) + pad("2", 10) + pad("", 10) + pad("4", 10) + pad("5", 10) +
                      pad("6", 10) + pad("7", 10) + pad("8", 10)) +
               record("\r\n#" + pad("T1", 10) + pad("T2", 10) + pad("3", 10) + pad("90", 5) +
                      pad(dash + "1" + point + "5", 5) + pad("", 10) + pad("", 10) + pad("", 10) +
                      pad("", 10) + pad("", 10) + pad("", 10) + pad("", 10) + pad("", 10));
    };
    Env plainEnv, typedEnv;
    const SurveyObject plain = Opened(plainEnv, "stara.kvx", file(" ", "-", "."));
    EXPECT_EQ(plain.fixt, "T 0");
    EXPECT_EQ(plain.fixx, "-5.5");
    EXPECT_EQ(plain.fixy, "10.5");
    EXPECT_EQ(plain.shot(1).shotinclination, "-3.5");
    SurveyObject typed = Opened(typedEnv, "stara.kvx", file("\xA0", "\x96", ","));
    typed.objectid = plain.objectid; // the old file holds no code: each opening draws one
    ExpectSameOpened(typed, plain);
}

} // namespace
} // namespace vl
