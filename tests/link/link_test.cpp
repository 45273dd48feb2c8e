/*
 * Drives the link against a scripted port on a fake clock, so every time-out and arrival time is
 * exact and repeatable. The responder runs on each write and may schedule reply bytes, split them,
 * or lose the port. The random source is a fixed sequence, so the key drawn for each framed
 * command is known in advance. Tests cover frame checks and retry rules, time-outs counted from
 * sending, flushing of stale bytes, port loss and reopening behind a version check, and the rule
 * that a late reply never answers a later command. Events the link emits are collected in order
 * and compared per case.
 */
#include "link/link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "scripted_port.h"

namespace vantor::link {
namespace {

using testing::debugger;
using testing::payloadDebugger;
using testing::replyBytes;
using testing::ScriptedPort;

class LinkTest : public ::testing::Test {
  protected:
    // Sets a responder that answers the n-th command (from 0) with bytes built by `reply`.
    void answerInTurn(std::vector<std::optional<std::string>> frames, std::int64_t delayMs = 2) {
        // The frames are moved into the lambda and n counts the commands seen; once the frames run
        // out the responder returns nullopt, so the debugger stays silent.
        port.setResponder(debugger(
            [frames = std::move(frames), n = std::size_t{0}](const std::string&) mutable {
                return n < frames.size() ? frames[n++] : std::nullopt;
            },
            delayMs));
    }
    // Returns the fake-clock milliseconds that pass while f runs.
    std::int64_t timed(const std::function<void()>& f) {
        const std::int64_t start = clock.nowMs();
        f();
        return clock.nowMs() - start;
    }

    FakeClock clock;
    SequenceRandomSource random{{0, 1, 2, 3}};
    ScriptedPort port{clock};
    // The link is built with the port already attached, so tests need no setPort call.
    Link link{clock, random, &port};
    // What the link told, in order.
    std::vector<LinkEvent> events;

    LinkTest() {
        link.setEventHandler([this](LinkEvent event) { events.push_back(event); });
    }
    // The reply as a box shows it: the payload, or "Err".
    std::string send(std::string_view command, int timeoutMs) {
        return link.send(command, timeoutMs).shown();
    }
};

// Each frame gets exactly one write and no event: a bad checksum, a stray byte or a wrong payload
// gives Err without the retry that malformed frames get.
TEST_F(LinkTest, CompleteFramesGiveTheirPayloadOrErrWithoutRetry) {
    struct Case {
        const char* frame;
        const char* result;
    };
    const std::vector<Case> cases = {
        {"{7B}", ""},       {"{OK7F}", "OK"},  {"{PX27V1.043B}", "PX27V1.04"},
        {"{Err0B}", "Err"}, {"{OK7E}", "Err"},  // checksum mismatch
        {"a{OK7F}", "Err"},                     // a stray byte that breaks the checksum
        {"{OL7F}", "Err"},
    };
    for (const auto& c : cases) {
        port.written.clear();
        events.clear();
        answerInTurn({c.frame});
        EXPECT_EQ(send("VER", 400), c.result) << c.frame;
        EXPECT_EQ(port.written.size(), 1u) << c.frame;
        EXPECT_TRUE(events.empty()) << c.frame;
    }
}

// Drawing 2 must select LinkKeyTable[2]; the first three port events show incoming bytes are taken
// and discarded before the write, and the write is waited on.
TEST_F(LinkTest, SendsTheCommandFramedWithTheDrawnKeyAfterFlushing) {
    random = SequenceRandomSource({2});
    port.setResponder(payloadDebugger([](const std::string&) { return "OK"; }));
    ASSERT_EQ(send("OWIRA=12N=3", 400), "OK");
    const auto commands = port.commands();
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_TRUE(commands[0]);
    EXPECT_EQ(commands[0]->command, "OWIRA=12N=3");
    EXPECT_EQ(commands[0]->key, LinkKeyTable[2]);
    ASSERT_GE(port.events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(port.events.begin(), port.events.begin() + 3),
              (std::vector<std::string>{"takeAll", "write", "waitSent"}));
}

// With commdelay 400 and no reply, Err comes at 401 to 405 ms, so the wait must run past the
// limit. A reply at exactly 400 is still accepted, one at 410 is not. Even a commdelay of 0 waits
// 1 to 5 ms, and an early reply ends the wait at 1 ms.
TEST_F(LinkTest, TimeOutIsTheLongestSilenceAfterSending) {
    struct Case {
        const char* what;
        std::int32_t commdelay;
        std::optional<std::int64_t> replyAfter;
        const char* result;
        std::int64_t minElapsed;
        std::int64_t maxElapsed;
    };
    const std::vector<Case> cases = {
        {"no reply", 400, std::nullopt, "Err", 401, 405},
        {"no reply, no patience", 0, std::nullopt, "Err", 1, 5},
        {"reply at once wakes the wait", 400, 1, "OK", 1, 1},
        {"reply on the last moment", 400, 400, "OK", 400, 400},
        {"reply too late", 400, 410, "Err", 401, 405},
        {"reply after 500 within 800", 800, 500, "OK", 500, 500},
    };
    for (const auto& c : cases) {
        events.clear();
        port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
            // The responder unscrambles the command to learn its key, so the reply can be encoded
            // with the same key.
            const auto received = unscrambleCommand(bytes);
            if (received && c.replyAfter)
                p.arriveIn(*c.replyAfter, replyBytes("{OK7F}", received->key));
        });
        std::string result;
        const auto elapsed = timed([&] { result = send("A_ADP", c.commdelay); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_GE(elapsed, c.minElapsed) << c.what;
        EXPECT_LE(elapsed, c.maxElapsed) << c.what;
        const std::vector<LinkEvent> expectedEvents =
            std::string(c.result) == "Err" ? std::vector<LinkEvent>{LinkEvent::TimedOut}
                                           : std::vector<LinkEvent>{};
        EXPECT_EQ(events, expectedEvents) << c.what;
        clock.advance(1000);  // let any late reply land before the next case flushes it
    }
}

// Each malformed answer costs one attempt with a new draw and one MalformedFrame event. Six
// attempts use draws 0,1,2,3,0,1, so the sequence starts over after its four values, and the last
// failure gives Err.
TEST_F(LinkTest, MalformedFramesAreSentAgainWithFreshKeysUpToSixTimes) {
    // Stray leading bytes that cancel out in the checksum: the frame passes but does not start
    // with "{". 'a' and code 5 match no offset, so they decode with the expected one.
    for (const char* stray : {"aa{OK7F}", "\x05\x05{OK7F}"}) {
        port.written.clear();
        events.clear();
        random = SequenceRandomSource({0, 1, 2, 3});
        port.setResponder(debugger([&](const std::string&) { return std::string(stray); }));
        EXPECT_EQ(send("VER", 400), "Err");
        const auto commands = port.commands();
        ASSERT_EQ(commands.size(), 6u);
        const std::vector<int> draws = {0, 1, 2, 3, 0, 1};
        for (std::size_t i = 0; i < commands.size(); ++i) {
            ASSERT_TRUE(commands[i]);
            EXPECT_EQ(commands[i]->key, LinkKeyTable[static_cast<std::size_t>(draws[i])]);
            EXPECT_EQ(commands[i]->command, "VER");
        }
        EXPECT_EQ(events, std::vector<LinkEvent>(6, LinkEvent::MalformedFrame));
    }
}

// The third answer is good, so the retries stop after three writes with two events.
TEST_F(LinkTest, GoodFrameAfterMalformedOnesEndsTheRetries) {
    answerInTurn({"aa{OK7F}", "aa{OK7F}", "{PX27V1.043B}"});
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
    EXPECT_EQ(port.written.size(), 3u);
    EXPECT_EQ(events, std::vector<LinkEvent>(2, LinkEvent::MalformedFrame));
}

// The first reply is scheduled at 200 ms, after its 100 ms time-out. Advancing 200 ms leaves those
// LATE bytes waiting in the port, and the second exchange must discard them before it writes, so
// it returns FRESH.
TEST_F(LinkTest, LateBytesOfAnEarlierReplyAreDiscardedBeforeSending) {
    int n = 0;
    port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
        const auto received = unscrambleCommand(bytes);
        ASSERT_TRUE(received);
        if (n++ == 0)
            p.arriveIn(200, replyBytes(replyFrame("LATE"), received->key));
        else
            p.arriveIn(2, replyBytes(replyFrame("FRESH"), received->key));
    });
    EXPECT_EQ(send("A_ADP", 100), "Err");
    clock.advance(200);
    EXPECT_EQ(send("A_ADP", 100), "FRESH");
}

// Tries every payload, every key draw and every cut from 1 to size-1, with the frame delivered in
// two pieces at the cut; each must decode to the payload with no event.
TEST_F(LinkTest, SplitRepliesDecodeAtEverySplitAndKey) {
    // Short frames matter most: their last byte alone looks like the start of a frame.
    for (const std::string payload : {"", "OK", "PX27V1.04"}) {
        const std::string frame = replyFrame(payload);
        for (int draw = 0; draw < KeyDrawCount; ++draw) {
            for (std::size_t cut = 1; cut < frame.size(); ++cut) {
                random = SequenceRandomSource({draw});
                port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
                    const auto received = unscrambleCommand(bytes);
                    ASSERT_TRUE(received);
                    p.replyIn(2, replyBytes(frame, received->key), {cut}, 7);
                });
                EXPECT_EQ(send("VER", 400), payload) << frame << " draw " << draw << " cut " << cut;
            }
        }
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(LinkTest, FrameIsJudgedAsSoonAsItEndsInClosingBrace) {
    struct Case {
        std::vector<std::size_t> splits;
        const char* result;
    };
    // The payload "a}" makes the text end in "}" after three characters already.
    const std::vector<Case> cases = {{{}, "a}"}, {{3}, "Err"}, {{2}, "a}"}};
    for (const auto& c : cases) {
        port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
            const auto received = unscrambleCommand(bytes);
            ASSERT_TRUE(received);
            p.replyIn(2, replyBytes(replyFrame("a}"), received->key), c.splits, 5);
        });
        EXPECT_EQ(send("X", 400), c.result);
        // Moves past any leftover bytes so they are flushed before the next case.
        clock.advance(100);
    }
}

// A non-ASCII command, a 0xff byte or a command too long for the frame gives Err before anything
// is written and raises no event.
TEST_F(LinkTest, CommandsTheFrameCannotCarryFailWithoutSending) {
    const std::vector<std::string> commands = {"读", "VER\xff", std::string(130, '~')};
    for (const auto& command : commands) {
        EXPECT_EQ(send(command, 500), "Err");
        EXPECT_TRUE(port.written.empty());
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(LinkTest, RepliesTheDeviceArithmeticCannotCarryGiveErrWithoutStatus) {
    // 300 characters run the 8-bit offset past 255; a first byte of 255 overflows the code.
    const std::vector<Bytes> replies = {replyBytes(replyFrame(std::string(300, 'A')), 3),
                                        Bytes{255, 0, 0}};
    for (const auto& reply : replies) {
        random = SequenceRandomSource({0});  // key 3, expected offset 4
        events.clear();
        port.written.clear();
        // The responder ignores the command and sends the fixed bytes, which yield Err after one
        // write with no retry and no event.
        port.setResponder([&](ScriptedPort& p, const Bytes&) { p.arriveIn(2, reply); });
        EXPECT_EQ(send("V_ADC", 400), "Err");
        EXPECT_EQ(port.written.size(), 1u);
        EXPECT_TRUE(events.empty());
        clock.advance(100);
    }
}

// Two exchanges but one open: the port stays open between them.
TEST_F(LinkTest, OpensAClosedPortOnceAndKeepsItOpen) {
    port.setResponder(payloadDebugger([](const std::string&) { return "OK"; }));
    EXPECT_EQ(send("VER", 400), "OK");
    EXPECT_EQ(send("VER", 400), "OK");
    EXPECT_EQ(port.opens, 1);
    EXPECT_TRUE(port.isOpen());
}

// A port that refuses to open gets nothing written, and with no port at all the send still gives
// Err; neither case raises an event.
TEST_F(LinkTest, PortThatCannotOpenOrNoPortGivesErr) {
    port.canOpen = false;
    EXPECT_EQ(send("VER", 400), "Err");
    EXPECT_TRUE(port.written.empty());
    link.setPort(nullptr);
    EXPECT_EQ(send("VER", 400), "Err");
    EXPECT_TRUE(events.empty());
}

// Each way of losing the port ends the exchange when the loss happens (0, 50 or 20 ms), not at the
// 2000 ms time-out. In the third case a reply due at 30 ms never counts because the loss at 20
// comes first. The following send reopens the port, sends VER and then the command, and adds no
// new event.
TEST_F(LinkTest, PortLostDuringTheExchangeGivesErrAtOnceAndIsReopenedNextTime) {
    struct Case {
        const char* what;
        ScriptedPort::Responder onWrite;
        std::int64_t minElapsed;
        std::int64_t maxElapsed;
    };
    const std::vector<Case> cases = {
        {"lost while sending", [](ScriptedPort& p, const Bytes&) { p.close(); }, 0, 0},
        {"lost while waiting", [](ScriptedPort& p, const Bytes&) { p.loseIn(50); }, 50, 55},
        {"lost before the reply arrived",
         [](ScriptedPort& p, const Bytes& bytes) {
             const auto received = unscrambleCommand(bytes);
             ASSERT_TRUE(received);
             p.arriveIn(30, replyBytes("{OK7F}", received->key));
             p.loseIn(20);
         },
         20, 25},
    };
    for (const auto& c : cases) {
        events.clear();
        port.written.clear();
        port.setResponder(c.onWrite);
        std::string result;
        const auto elapsed = timed([&] { result = send("A_ADP", 2000); });
        EXPECT_EQ(result, "Err") << c.what;
        EXPECT_GE(elapsed, c.minElapsed) << c.what;
        EXPECT_LE(elapsed, c.maxElapsed) << c.what;
        // No time-out: the loss is what the engineer is told about.
        EXPECT_EQ(events, std::vector<LinkEvent>{LinkEvent::PortLost}) << c.what;
        EXPECT_EQ(port.written.size(), 1u) << c.what;
        EXPECT_FALSE(port.isOpen()) << c.what;

        // The reopened port is asked for its version before the command goes out.
        const int opens = port.opens;
        port.written.clear();
        port.setResponder(payloadDebugger(
            [](const std::string& command) { return command == "VER" ? "PX27V1.04" : "OK"; }));
        EXPECT_EQ(send("A_ADP", 400), "OK") << c.what;
        EXPECT_EQ(port.opens, opens + 1) << c.what;
        std::vector<std::string> sentNow;
        for (const auto& command : port.commands())
            sentNow.push_back(command ? command->command : "?");
        EXPECT_EQ(sentNow, (std::vector<std::string>{"VER", "A_ADP"})) << c.what;
        EXPECT_EQ(events, std::vector<LinkEvent>{LinkEvent::PortLost}) << c.what;
        clock.advance(100);
    }
}

// The port closed while the link was idle is noticed on the next send: PortLost is reported, the
// port is reopened and checked with VER, and then the command goes out and succeeds.
TEST_F(LinkTest, APortThatWentAwayBetweenTwoExchangesIsToldAsLostAndCheckedOnReopening) {
    port.setResponder(payloadDebugger(
        [](const std::string& command) { return command == "VER" ? "PX27V1.04" : "OK"; }));
    ASSERT_EQ(send("A_ADP", 400), "OK");
    port.close();  // a device error while the link was idle
    port.written.clear();
    events.clear();
    EXPECT_EQ(send("A_ADP", 400), "OK");
    EXPECT_EQ(events, std::vector<LinkEvent>{LinkEvent::PortLost});
    std::vector<std::string> sentNow;
    for (const auto& command : port.commands()) sentNow.push_back(command ? command->command : "?");
    EXPECT_EQ(sentNow, (std::vector<std::string>{"VER", "A_ADP"}));
}

TEST_F(LinkTest, AReopenedPortGetsNoCommandUnlessTheDebuggerAnswersOnIt) {
    struct Case {
        const char* what;
        std::optional<std::string> versionReply;  // nullopt: nothing answers
    };
    const std::vector<Case> cases = {
        {"another device", "HELLO"},
        {"an older debugger", "PX27V1.03"},
        {"a silent device", std::nullopt},
    };
    // The port goes away during an exchange.
    port.setResponder([](ScriptedPort& p, const Bytes&) { p.close(); });
    // This exchange loses the port, so every later reopening in the loop is checked first.
    ASSERT_EQ(send("A_ADP", 400), "Err");
    for (const auto& c : cases) {
        port.written.clear();
        events.clear();
        port.setResponder(payloadDebugger([&](const std::string& command) {
            return command == "VER" ? c.versionReply : std::optional<std::string>("OK");
        }));
        // A wrong version, an older one or silence means only VER is sent. The real command is
        // dropped, the port is closed again, and the last event is NotTheDebugger.
        EXPECT_EQ(send("OWIWA=255N=3D=5E=8F=170G=9", 400), "Err") << c.what;
        std::vector<std::string> sentNow;
        for (const auto& command : port.commands())
            sentNow.push_back(command ? command->command : "?");
        EXPECT_EQ(sentNow, std::vector<std::string>{"VER"}) << c.what;
        EXPECT_FALSE(port.isOpen()) << c.what;
        ASSERT_FALSE(events.empty()) << c.what;
        EXPECT_EQ(events.back(), LinkEvent::NotTheDebugger) << c.what;
        // Lets any late reply land so the next case starts on a quiet port.
        clock.advance(1000);
    }
    // A port the window opens on its own is the user's choice and is used as it is.
    link.setPort(&port);
    port.close();
    port.written.clear();
    port.setResponder(payloadDebugger([](const std::string&) { return "OK"; }));
    EXPECT_EQ(send("A_ADP", 400), "OK");
    EXPECT_EQ(port.written.size(), 1u);
    port.close();
    // A version query is its own proof: it goes out once, unchanged.
    port.written.clear();
    port.setResponder(payloadDebugger([](const std::string&) { return "PX27V1.04"; }));
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
    EXPECT_EQ(port.written.size(), 1u);
}

// A debugger that answers in order but late: the reply to an exchange that timed out arrives
// while a later exchange waits. Each reply carries the number of its command.
TEST_F(LinkTest, LateRepliesNeverAnswerALaterCommand) {
    struct Piece {
        std::int64_t atMs;     // since the first command went out
        std::size_t from, to;  // bytes of the reply's frame
    };
    struct Case {
        const char* what;
        int exchanges;
        std::vector<std::vector<Piece>> replies;  // per command, in the order they leave
        std::int64_t pauseAfterFirstMs;           // the window busy between the first two
        std::vector<std::string> results;
    };
    constexpr std::size_t kAll = 1000;
    const std::vector<Case> cases = {
        {"arrives during the next exchange",
         2,
         {{{600, 0, kAll}}, {{620, 0, kAll}}},
         0,
         {"Err", "R1"}},
        {"arrives together with the next reply",
         2,
         {{{600, 0, kAll}}, {{600, 0, kAll}}},
         0,
         {"Err", "R1"}},
        {"split: begins before its time-out, ends during the next exchange",
         2,
         {{{398, 0, 3}, {418, 3, kAll}}, {{440, 0, kAll}}},
         0,
         {"Err", "R1"}},
        {"split: begins between the exchanges, ends during the next",
         2,
         {{{410, 0, 2}, {430, 2, kAll}}, {{450, 0, kAll}}},
         10,
         {"Err", "R1"}},
        {"split inside the next exchange",
         2,
         {{{600, 0, 4}, {610, 4, kAll}}, {{620, 0, kAll}}},
         0,
         {"Err", "R1"}},
        // A debugger sends a frame in one go: what comes long after a broken-off frame starts
        // afresh, so the next exchange's own reply is not taken for the rest of it.
        {"a broken-off frame, then the next reply much later",
         2,
         {{{398, 0, 3}}, {{700, 0, kAll}}},
         0,
         {"Err", "R1"}},
        {"two in a row",
         3,
         {{{900, 0, kAll}}, {{920, 0, kAll}}, {{940, 0, kAll}}},
         0,
         {"Err", "Err", "R2"}},
        {"two in a row, in one chunk with the answer",
         3,
         {{{900, 0, kAll}}, {{900, 0, kAll}}, {{900, 0, kAll}}},
         0,
         {"Err", "Err", "R2"}},
    };
    // Re-setting the port and advancing 5000 ms give each case a fresh link state, with the
    // previous case's scheduled bytes already landed.
    for (const auto& c : cases) {
        // The same key every time unless the link avoids one: a late reply then looks right.
        random = SequenceRandomSource({0});
        link.setPort(&port);
        clock.advance(5000);
        const std::int64_t start = clock.nowMs();
        int n = 0;
        port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
            const auto received = unscrambleCommand(bytes);
            ASSERT_TRUE(received);
            const std::string frame = replyFrame("R" + std::to_string(n));
            const Bytes all = replyBytes(frame, received->key);
            // Piece times count from the first command, so each is turned into a delay from now.
            // In the first case R0 is due at 600, during the second exchange (which starts after
            // about 401 ms), and R1 at 620; the second exchange must return R1, never R0.
            for (const Piece& piece : c.replies[static_cast<std::size_t>(n)])
                p.arriveIn(start + piece.atMs - clock.nowMs(),
                           Bytes(all.begin() + static_cast<std::ptrdiff_t>(piece.from),
                                 all.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(piece.to, all.size()))));
            ++n;
        });
        std::vector<std::string> results;
        for (int k = 0; k < c.exchanges; ++k) {
            results.push_back(send("A_ADP", 400));
            // The pause lets a split reply begin between the two exchanges.
            if (k == 0) clock.advance(c.pauseAfterFirstMs);
        }
        EXPECT_EQ(results, c.results) << c.what;
    }
}

// The first reply comes at 600 ms, after its 400 ms time-out, and gives Err. Advancing 1000 ms
// lets it land, and the next send flushes it, so draw 0's key is used again for the second and
// third commands.
TEST_F(LinkTest, AfterAGoodReplyEveryKeyMayBeDrawnAgain) {
    random = SequenceRandomSource({0});
    int n = 0;
    port.setResponder([&](ScriptedPort& p, const Bytes& bytes) {
        const auto received = unscrambleCommand(bytes);
        ASSERT_TRUE(received);
        // The first reply is late, the others come at once.
        p.arriveIn(n++ == 0 ? 600 : 2, replyBytes(replyFrame("OK"), received->key));
    });
    EXPECT_EQ(send("A_ADP", 400), "Err");
    clock.advance(1000);
    EXPECT_EQ(send("A_ADP", 400), "OK");
    EXPECT_EQ(send("A_ADP", 400), "OK");
    const auto commands = port.commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0]->key, LinkKeyTable[0]);
    // The late reply was dropped unread before the second command: its key is free again.
    EXPECT_EQ(commands[1]->key, LinkKeyTable[0]);
    EXPECT_EQ(commands[2]->key, LinkKeyTable[0]);
}

TEST_F(LinkTest, ComposedCommandsGoOutAsComposedWithTheirTimeOut) {
    std::vector<std::string> seen;
    port.setResponder(
        payloadDebugger([&](const std::string& command) -> std::optional<std::string> {
            seen.push_back(command);
            if (command == "OWIRA=12N=3") return "0 12 255 7";
            return std::nullopt;
        }));
    // composeCommand turns "OWIR-0C-03" into "OWIRA=12N=3", as the debugger's list of seen
    // commands confirms.
    EXPECT_EQ(send(composeCommand("OWIR-0C-03"), 500), "0 12 255 7");
    std::string result;
    // POWER_OFF! gets no answer, and the elapsed 801 to 805 ms shows the given 800 ms time-out is
    // the one used.
    const auto elapsed = timed([&] { result = send(composeCommand("POWER_OFF!"), 800); });
    EXPECT_EQ(result, "Err");
    EXPECT_GT(elapsed, 800);
    EXPECT_LE(elapsed, 805);
    EXPECT_EQ(seen, (std::vector<std::string>{"OWIRA=12N=3", "POWER_OFF!"}));
}

}  // namespace
}  // namespace vantor::link
