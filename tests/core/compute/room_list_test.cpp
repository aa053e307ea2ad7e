#include "core/compute/room_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "core/workspace.h"

using namespace vl;

namespace {

// A workspace with one current object whose shots run between the given stations.
void WithShots(Workspace& ws, std::initializer_list<std::pair<const char*, const char*>> shots) {
    ws.store.ResizeObjectArrays(256, 1, "Preserve");
    ws.store.currentobject = 1;
    SurveyObject& o = ws.store.object(1);
    o.SetShotCount(static_cast<int>(shots.size()));
    int k = 1;
    for (const auto& [from, to] : shots) {
        o.shot(k).shotfrom = from;
        o.shot(k).shotto = to;
        ++k;
    }
}

// Bytes of a record written as numbers; '+' and '-' stand for themselves.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

const std::string kA123 = Bytes({1, 0, 3, 0, 1, '+', 0, 1, '-', 0, 2, '-', 0, 0, 0});

TEST(CompileRoomList, HallsAndTheirRecords) {
    struct Case {
        const char* roomlist;
        std::string record;
    } cases[] = {
        {"DVORANA(A1,A2,A3)", kA123},
        {"dvorana(A1,A2,A3)", kA123},
        {"Dvorana(A1,A2,A3)", kA123},
        {"Room(A1,A2,A3)", kA123},
        {"DVORANA A1,A2,A3", kA123},
        {"DVORANA(A1, A2 , A3)", kA123},
        {"room(A1,A2);ROOM(A2,A3)",
         Bytes({1, 0, 2, 0, 1, '+', 0, 1, '-', 0, 0, 0, 1, 0, 2, 0, 1, '-', 0, 2, '-', 0, 0, 0})},
        {"DVORANA(A1,X9,A3)", Bytes({1, 0, 2, 0, 1, '+', 0, 2, '-', 0, 0, 0})},
        {"DVORANA(A1,A1)", Bytes({1, 0, 2, 0, 1, '+', 0, 1, '+', 0, 0, 0})},
        {"jama(A1,A2)", ""},
        {"DVORANA(X1,X2)", ""}, // no station matched: no entry at all
        {"DVORANA()", ""},
        {"DVORANA(X1);room(A3)", Bytes({1, 0, 1, 0, 2, '-', 0, 0, 0})},
        {"DVORANA(A 1)", Bytes({1, 0, 1, 0, 1, '+', 0, 0, 0})}, // no station "A 1": looked for as "A1"
        {"DVORANA(A_1,\xC2\xA0" "A2 ,A3\r\n)", kA123},                // names by the rule of names
        {"dvorana(A1,,A3,)", Bytes({1, 0, 2, 0, 1, '+', 0, 2, '-', 0, 0, 0})},
        {"DVORANA(A1,A2,A3),room(A3)", kA123 + Bytes({1, 0, 1, 0, 2, '-', 0, 0, 0})},
        {"", ""},
    };
    for (const auto& c : cases) {
        Workspace ws;
        WithShots(ws, {{"A1", "A2"}, {"A2", "A3"}});
        ws.store.object(1).roomlist = c.roomlist;
        ws.store.object(1).roomrecord = "old";
        CompileRoomList(ws);
        EXPECT_EQ(ws.store.object(1).roomrecord, c.record) << c.roomlist;
    }
}

TEST(CompileRoomList, StoresTheNormalisedList) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"DVORANA(A1, A2, A3),room(B1,B2)", "DVORANA(A1,A2,A3); room(B1,B2)"},
        {"DVORANA(A1,A2,A3); room(B1,B2)", "DVORANA(A1,A2,A3); room(B1,B2)"},
        {"jama (A1) ;x", "jama(A1); x"},
        {"a;b", "a;b"},
        // A blank inside a station's name is part of it; every other blank goes.
        {" dvorana ( V 3 , V  4,A1 ) ; room(B 1)", "dvorana(V 3,V  4,A1); room(B 1)"},
        {"DVORANA A1, A2", "DVORANA A1,A2"},
        // Every run of ";" is one, the blanks between them gone first: the list a save gives back.
        {"dvorana(A1); ;;;;;;;;;;room(B1) ; ;x", "dvorana(A1); room(B1); x"},
        {";;;;;;;;;;;;;;;;;;;;x;", ";x;"},
    };
    for (const auto& c : cases) {
        Workspace ws;
        WithShots(ws, {{"A1", "A2"}});
        ws.store.object(1).roomlist = c.in;
        CompileRoomList(ws);
        EXPECT_EQ(ws.store.object(1).roomlist, c.out) << c.in;
        EXPECT_EQ(NormaliseRoomList(c.out), c.out) << c.in;
        EXPECT_EQ(ShortenRoomList(c.out), c.out) << c.in;
    }
}

// A station whose name holds a blank is named in a hall with it, apart from the station without it.
TEST(CompileRoomList, StationWithABlankInItsName) {
    Workspace ws;
    WithShots(ws, {{"A 1", "A2"}, {"A1", "A3"}});
    ws.store.object(1).roomlist = "dvorana(A 1, A1,A\xC2\xA0" "1)";
    CompileRoomList(ws);
    EXPECT_EQ(ws.store.object(1).roomlist, "dvorana(A 1,A1,A\xC2\xA0" "1)");
    EXPECT_EQ(ws.store.object(1).roomrecord, Bytes({1, 0, 3, 0, 1, '+', 0, 2, '+', 0, 1, '+', 0, 0, 0}));
}

TEST(CompileRoomList, LargeShotIndexesTakeTwoBytes) {
    Workspace ws;
    ws.store.ResizeObjectArrays(512, 1, "Preserve");
    ws.store.currentobject = 1;
    SurveyObject& o = ws.store.object(1);
    o.SetShotCount(300);
    for (int k = 1; k <= 300; ++k) {
        o.shot(k).shotfrom = "F" + std::to_string(k);
        o.shot(k).shotto = "T" + std::to_string(k);
    }
    o.roomlist = "DVORANA(F300,T300,F256,T255)";
    CompileRoomList(ws);
    EXPECT_EQ(o.roomrecord, Bytes({1, 0, 4, 1, 44, '+', 1, 44, '-', 1, 0, '+', 0, 255, '-', 0, 0, 0}));
}

TEST(CompileRoomList, KeywordsInsideTheGroupAreRemovedToo) {
    // The keyword is removed wherever it occurs in its group, so a station name containing it cannot
    // be named in that hall.
    Workspace ws;
    WithShots(ws, {{"room1", "1"}});
    ws.store.object(1).roomlist = "room(room1)";
    CompileRoomList(ws);
    EXPECT_EQ(ws.store.object(1).roomrecord, Bytes({1, 0, 1, 0, 1, '-', 0, 0, 0}));
}

TEST(CompileRoomList, NothingWithoutACurrentObject) {
    Workspace ws;
    WithShots(ws, {{"A1", "A2"}});
    ws.store.object(1).roomlist = "DVORANA (A1)";
    ws.store.currentobject = 0;
    CompileRoomList(ws);
    EXPECT_EQ(ws.store.object(1).roomlist, "DVORANA (A1)");
    EXPECT_TRUE(ws.store.object(1).roomrecord.empty());
}

TEST(BuildRoomRecord, EntriesSplitAtRunsOfThreeZeros) {
    // The way readers take the record apart: every piece between "000" separators starts with 1 and
    // holds 3 + 3n bytes.
    Workspace ws;
    WithShots(ws, {{"A1", "A2"}, {"A2", "A3"}});
    const std::string r = BuildRoomRecord(ws.store.object(1), "DVORANA(A1,X); DVORANA(X); room(A3,A2)");
    std::size_t pos = 0, halls = 0;
    while (pos < r.size()) {
        const std::size_t end = r.find(std::string(3, '\0'), pos);
        ASSERT_NE(end, std::string::npos);
        const std::string piece = r.substr(pos, end - pos);
        ASSERT_GE(piece.size(), 6u);
        EXPECT_EQ(piece[0], 1);
        const int n = static_cast<unsigned char>(piece[1]) * 256 + static_cast<unsigned char>(piece[2]);
        EXPECT_EQ(piece.size(), 3u + 3u * static_cast<unsigned>(n));
        ++halls;
        pos = end + 3;
    }
    EXPECT_EQ(halls, 2u);
}

} // namespace
