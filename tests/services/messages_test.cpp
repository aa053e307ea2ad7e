/*
 * Checks how a message or input box reaches the user and how the answer comes back through the
 * workspace. A test queues answers in the scripted prompter, calls a box function, then compares
 * what the prompter was shown with the answer left in ws.lastanswer or returned. The letters in
 * force change what is shown, while a typed answer comes back as it was given.
 */
#include "services/messages.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "platform/scripted.h"

namespace vl {
namespace {

struct MessagesTest : ::testing::Test {
    Workspace ws;
    ScriptedPrompter prompter;
    void SetUp() override { ws.prompter = &prompter; }
};

TEST_F(MessagesTest, MessageLeavesButtonCode) {
    prompter.answers = {kAnswerNo};
    ShowMessage(ws, "Vprašanje", "Ali naj shranim?", kYesNo);
    EXPECT_FALSE(ws.lastanswer.isText);
    EXPECT_EQ(ws.lastanswer.code, kAnswerNo);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Ali naj shranim?");
    EXPECT_EQ(prompter.shown[0].title, "Vprašanje");
    EXPECT_EQ(prompter.shown[0].buttons, kYesNo);
}

TEST_F(MessagesTest, PlainLettersStripTitleAndText) {
    ws.letters = text::Letters::With(false);
    prompter.answers = {kAnswerCancel};
    // The title and text lose their diacritics whether they come from a literal or from
    // ws.letters, and Đ becomes two letters, Dj. The button code 49 passes through unchanged.
    ShowMessage(ws, "Šumniki Đurđevac", std::string("Vpi") + ws.letters.lettersh + "i smer: čćžŠČŽđ", 49);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Sumniki Djurdjevac");
    EXPECT_EQ(prompter.shown[0].text, "Vpisi smer: cczSCZdj");
    EXPECT_EQ(prompter.shown[0].buttons, 49);
    EXPECT_EQ(ws.lastanswer.code, kAnswerCancel);
}

TEST_F(MessagesTest, InputBoxKeepsDefaultAndAnswerUnchanged) {
    ws.letters = text::Letters::With(false);
    prompter.inputs = {std::string("  čžš ")};
    ShowInputBox(ws, "Smer", "Vpiši smer:", 0, "Južna");
    EXPECT_TRUE(ws.lastanswer.isText);
    EXPECT_EQ(ws.lastanswer.text, "  čžš ");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Vpisi smer:");
}

TEST_F(MessagesTest, CancelledAndEmptyAnswersBothLeaveEmptyText) {
    // The first box is cancelled, the second confirmed empty. The old text is put back before both
    // calls, so an answer left over from an earlier box would show.
    prompter.inputs = {std::nullopt, std::string()};
    ws.lastanswer.text = "staro";
    EXPECT_EQ(AskInput(ws, "a", "b", "c"), "");
    ws.lastanswer.text = "staro";
    EXPECT_EQ(AskInput(ws, "a", "b", "c"), "");
}

TEST(RelativeShiftRefusedText, NamesTheValueAsTypedInTheLettersInForce) {
    EXPECT_EQ(RelativeShiftRefusedText("1e200", text::Letters::With(true)),
              "Koordinata fiksne točke 1e200 je prevelika za preračun med absolutnimi in relativnimi "
              "koordinatami.");
    // The value keeps its sign, capital E and plus as typed; only the words around it follow the
    // letters.
    EXPECT_EQ(RelativeShiftRefusedText("-2E+12", text::Letters::With(false)),
              "Koordinata fiksne tocke -2E+12 je prevelika za preracun med absolutnimi in relativnimi "
              "koordinatami.");
}

TEST_F(MessagesTest, NoPrompterMeansCancel) {
    ws.prompter = nullptr;
    // Without a prompter the input box gives an empty text, not the default "d".
    EXPECT_EQ(AskMessage(ws, "t", "x", kOkCancel), kAnswerCancel);
    EXPECT_EQ(AskInput(ws, "t", "x", "d"), "");
}

} // namespace
} // namespace vl
