/*
 * Tests the console frame, which sends the text of Text_d_send as one command and shows the reply
 * in Text_d_recv. The cases cover the simulated debugger's version reply, a silent peer with its
 * wait and time-out status, arbitrary texts passed through unchanged, and text that is not
 * single-byte, which is never sent and shows Err.
 */
#include "service_bench.h"

namespace vantor::testing {
namespace {

class ConsoleFrameTest : public ServiceBench {};

TEST_F(ConsoleFrameTest, VersionCommandShowsTheDebuggersReply) {
    attachDebugger();
    ASSERT_EQ(text("Text_d_send"), "VER");

    click("Command_D_SEND");

    EXPECT_EQ(text("Text_d_recv"), "PX27V1.04");
    EXPECT_EQ(debuggerCommands(), std::vector<std::string>{"VER"});
}

TEST_F(ConsoleFrameTest, ReplyBoxIsEmptyDuringTheWaitThenShowsErr) {
    ScriptedPort& port = attachSilent();
    setText("Text_d_recv", "old reply");
    QString seenDuringWait = "not looked at";
    // onCommand runs while the window is waiting for the reply, so the box is read mid-exchange
    // and must already have been cleared.
    port.onCommand = [&](const std::string&) {
        seenByWindow([&] { seenDuringWait = text("Text_d_recv"); });
    };

    click("Command_D_SEND");

    EXPECT_EQ(seenDuringWait, "");
    EXPECT_EQ(text("Text_d_recv"), "Err");
    // A silent peer costs a 500 ms wait, checked with 10 ms of slack.
    EXPECT_GE(clock.nowMs(), 500);
    EXPECT_LE(clock.nowMs(), 510);
    EXPECT_EQ(status.status(), "通信超时！");
}

class ConsoleTextTest : public ConsoleFrameTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsoleTextTest, SendsTheTextUnchanged) {
    attachScripted([](const std::string& c) { return "echo:" + c; });
    setText("Text_d_send", QString::fromUtf8(GetParam()));

    click("Command_D_SEND");

    EXPECT_EQ(commands(), std::vector<std::string>{GetParam()});
    EXPECT_EQ(text("Text_d_recv").toStdString(), std::string("echo:") + GetParam());
}

// Leading and trailing spaces and empty text are sent exactly as typed, not trimmed or dropped.
INSTANTIATE_TEST_SUITE_P(Texts, ConsoleTextTest,
                         ::testing::Values(" ver ", "ver", "", "W_A_ADL=1-2", "OWIR-0C-03"));

TEST_F(ConsoleFrameTest, TextThatIsNotSingleByteIsNotSent) {
    attachScripted([](const std::string& c) { return "echo:" + c; });
    setText("Text_d_send", QStringLiteral("版本"));

    click("Command_D_SEND");

    EXPECT_TRUE(sent.empty());
    // The refused text still leaves Err in the reply box.
    EXPECT_EQ(text("Text_d_recv"), "Err");
}

}  // namespace
}  // namespace vantor::testing
