// The import frame: failures leave the loaded objects as they were, with a message and no beep.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/bench_fixture.h"
#include "exchange/exchange_commands.h"
#include "exchange/import_frame.h"

namespace vl::exchange {
namespace {

using vl::testing::ExchangeBench;

struct Importer {
    const char* name;
    void (*run)(Workspace&);
};
const Importer kSingle[] = {{"delimited", ObjImAny}, {"pockettopo", ObjImPocketTopo}, {"gpx", ObjImGpx},
                            {"jama", ObjImJama}};

TEST(ImportFrame, FailuresLeaveTheLoadedObjects) {
    std::string big;
    for (int i = 0; i <= kMaxShots; ++i) big += "1\t2\t3\t4\t5\r\n";
    for (const Importer& imp : kSingle) {
        SCOPED_TRACE(imp.name);
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        // A file that cannot be opened.
        b.Choose(b.Path("missing.txt"));
        imp.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        ASSERT_EQ(b.prompter.shown.size(), 1u);
        EXPECT_NE(b.prompter.shown[0].text.find("Datoteke ni mogo"), std::string::npos);
        EXPECT_EQ(b.prompter.beeps, 0);
        // Cancelled dialog: nothing at all.
        imp.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        EXPECT_EQ(b.prompter.shown.size(), 1u);
        EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
    }
    ExchangeBench b;
    b.Choose(b.Write("big.txt", big));
    ObjImAny(b.ws);
    EXPECT_EQ(b.ws.store.objectcount(), 0);
    EXPECT_EQ(b.prompter.shown.size(), 1u);
    EXPECT_EQ(b.prompter.beeps, 0);
}

// A file with more shots than an object may hold is refused with a message that names the limit,
// by the single importers and by the multi-survey ones, and nothing is loaded.
TEST(ImportFrame, ShotLimitIsNamed) {
    std::string delimited, compass = "cave\nSURVEY TEAM:\nDECLINATION: 1\nFROM TO\n";
    for (int i = 0; i <= kMaxShots; ++i) {
        delimited += "A\tB" + std::to_string(i) + "\t3\t4\t5\r\n";
        compass += "A B" + std::to_string(i) + " 1 2 3\n";
    }
    compass += "\x0C\n";
    struct Case {
        const char* name;
        void (*run)(Workspace&);
        const std::string* file;
        std::vector<int> answers;
    } cases[] = {{"delimited", ObjImAny, &delimited, {}}, {"compass", ObjImCompass, &compass, {kAnswerNo}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeBench b;
        b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
        b.Choose(b.Write("big.txt", *c.file));
        for (int a : c.answers) b.prompter.answers.push_back(a);
        const std::size_t before = b.prompter.shown.size();
        c.run(b.ws);
        EXPECT_EQ(b.ws.store.objectcount(), 1);
        EXPECT_EQ(b.ws.store.object(1).objectname, "kept");
        ASSERT_GT(b.prompter.shown.size(), before); // the multi importers ask about units first
        const std::string& text = b.prompter.shown.back().text;
        EXPECT_NE(text.find("65025"), std::string::npos) << text;
        EXPECT_NE(text.find("vizur"), std::string::npos) << text;
        EXPECT_EQ(text.find("ni mogo" + b.ws.letters.letterch + "e odpreti"), std::string::npos) << text;
        EXPECT_EQ(b.prompter.beeps, 0);
    }
}

TEST(ImportFrame, ObjectLimitRefusesBeforeTheDialog) {
    ExchangeBench b;
    for (int i = 0; i < kMaxObjects; ++i) ObjNew(b.ws);
    b.prompter.shown.clear();
    b.Choose(b.Write("a.txt", "1\t2\t3\t4\t5\r\n"));
    ObjImAny(b.ws);
    EXPECT_EQ(b.ws.store.objectcount(), kMaxObjects);
    ASSERT_EQ(b.prompter.shown.size(), 1u);
    EXPECT_NE(b.prompter.shown[0].text.find("255"), std::string::npos);
    EXPECT_TRUE(b.dialogs.titles.empty());
}

TEST(ImportFrame, CapacityGrowsAndEarlierObjectsStay) {
    ExchangeBench b;
    b.AddObject("kept", {{"1", "2", "3", "4", "5"}});
    const int capacity = b.ws.store.shotcapacity();
    std::string file;
    for (int i = 1; i <= capacity + 1; ++i)
        file += std::to_string(i) + "\t" + std::to_string(i + 1) + "\t1\t0\t0\r\n";
    b.Choose(b.Write("long.txt", file));
    ObjImAny(b.ws);
    ASSERT_EQ(b.ws.store.objectcount(), 2);
    EXPECT_EQ(b.Last().shotcount(), capacity + 1);
    EXPECT_EQ(b.ws.store.shotcapacity(), capacity + 101);
    EXPECT_EQ(b.ws.store.object(1).shotcount(), 1);
    EXPECT_EQ(b.Last().objectpath, b.Path("long.txt"));
    EXPECT_EQ(b.prompter.beeps, 1);
}

} // namespace
} // namespace vl::exchange
