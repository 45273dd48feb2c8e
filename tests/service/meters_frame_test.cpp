/*
 * Tests the ammeter (A_) and voltmeter (V_) frames against a scripted peer, a silent port and the
 * simulated debugger. Each read-all button sends five reads in order, fills one box per reply and
 * starts its meter's timer. Each write-all button sends four writes and one save, and the single
 * buttons send one command each. Timer ticks send what the visible tab needs, and the live current
 * is shown with three decimals. On a silent peer the timestamps in sent measure how long the
 * window waits for each command.
 */
#include <QComboBox>
#include <QTimer>
#include <map>

#include "service_bench.h"

namespace vantor::testing {
namespace {

// A debugger whose every meter value is distinct, so a reply in the wrong box shows.
const std::map<std::string, std::string> kMeterValues = {
    {"A_ADL", "1021"},    {"A_ADH", "30211"}, {"A_DSL", "4.000"}, {"A_DSH", "20.000"},
    {"A_ADP", "12.3456"}, {"A_ADC", "15000"}, {"V_ADL", "11"},    {"V_ADH", "29000"},
    {"V_DSL", "0.00"},    {"V_DSH", "30.00"}, {"V_ADP", "24.01"}, {"V_ADC", "22000"},
};

// Known reads answer from kMeterValues. A W_ command answers with stored: plus the text after its
// first =, so W_A_ADL=1234 gives stored:1234; with no = the npos+1 wraps to 0 and the whole
// command follows. The save gets SAVED and anything else gets ?.
std::optional<std::string> meterPeer(const std::string& command) {
    if (const auto it = kMeterValues.find(command); it != kMeterValues.end()) return it->second;
    // A write answers with what the debugger stored; the save with its own word.
    if (command.rfind("W_", 0) == 0) return "stored:" + command.substr(command.find('=') + 1);
    if (command == "A_V_SAVE!") return "SAVED";
    return "?";
}

class MetersFrameTest : public ServiceBench {
  protected:
    // Time between consecutive commands sent to a silent peer: the time-out of each.
    std::vector<std::int64_t> gaps() const {
        // With n commands sent this gives n-1 differences; against a silent peer each one is the
        // wait spent on the earlier command.
        std::vector<std::int64_t> out;
        for (std::size_t i = 1; i < sent.size(); ++i)
            out.push_back(sent[i].atMs - sent[i - 1].atMs);
        return out;
    }
};

struct ReadAllCase {
    const char* button;
    const char* timer;
    int interval;
    std::vector<std::string> commands;
    std::vector<const char*> boxes;  // the box each reply goes to, in order
    std::vector<int> timeouts;       // of all but the last command
};
void PrintTo(const ReadAllCase& c, std::ostream* os) {
    *os << c.button;
}

class MeterReadAllTest : public MetersFrameTest,
                         public ::testing::WithParamInterface<ReadAllCase> {};

TEST_P(MeterReadAllTest, FillsEveryBoxAndStartsTheTimer) {
    const ReadAllCase& c = GetParam();
    attachScripted(meterPeer);
    unlockMeters();

    click(c.button);

    EXPECT_EQ(commands(), c.commands);
    // The values in kMeterValues are distinct, so each box is compared with the reply to the
    // command at the same position.
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        EXPECT_EQ(text(c.boxes[i]).toStdString(), kMeterValues.at(c.commands[i])) << c.boxes[i];
    auto* timer = find<QTimer>(c.timer);
    // Read-all sets the interval: 300 ms for the ammeter timer and 200 ms for the voltmeter timer
    // in the cases below.
    EXPECT_EQ(timer->interval(), c.interval);
    EXPECT_TRUE(timer->isActive());
}

TEST_P(MeterReadAllTest, WaitsEachTimeOutAndGoesOnAfterFailures) {
    const ReadAllCase& c = GetParam();
    attachSilent();
    unlockMeters();

    click(c.button);

    EXPECT_EQ(commands(), c.commands);
    const auto measured = gaps();
    // Each gap must lie in [timeout, timeout+10] ms. The ammeter's first read waits 300 ms and the
    // next three 400 ms; every voltmeter read waits 400 ms.
    ASSERT_EQ(measured.size(), c.timeouts.size());
    for (std::size_t i = 0; i < measured.size(); ++i) {
        EXPECT_GE(measured[i], c.timeouts[i]) << c.commands[i];
        EXPECT_LE(measured[i], c.timeouts[i] + 10) << c.commands[i];
    }
    // Every failed read leaves Err in its box, and the sequence still goes on to the next read.
    for (const char* box : c.boxes) EXPECT_EQ(text(box), "Err") << box;
    // The timer starts even when every read has failed.
    EXPECT_TRUE(find<QTimer>(c.timer)->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    BothMeters, MeterReadAllTest,
    ::testing::Values(
        ReadAllCase{"Command_A_READ",
                    "Timer_amp",
                    300,
                    {"A_ADL", "A_ADH", "A_DSL", "A_DSH", "A_ADP"},
                    {"Text_A_ADL", "Text_A_ADH", "Text_A_DSL", "Text_A_DSH", "Text_A_ADP"},
                    {300, 400, 400, 400}},
        ReadAllCase{"Command_V_READ",
                    "Timer_VOT",
                    200,
                    {"V_ADL", "V_ADH", "V_DSL", "V_DSH", "V_ADP"},
                    {"Text_V_ADL", "Text_V_ADH", "Text_V_DSL", "Text_V_DSH", "Text_V_ADP"},
                    {400, 400, 400, 400}}));

TEST_F(MetersFrameTest, ReadAllFromTheSimulatedDebuggerShowsItsCalibration) {
    attachDebugger();

    // readAll is called directly rather than through a button, and idle() lets each run finish
    // before the next starts.
    meters->readAll(ui::MetersFrame::Ammeter);
    idle();
    meters->readAll(ui::MetersFrame::Voltmeter);
    idle();

    for (const char* box : {"Text_A_ADL", "Text_A_ADH", "Text_A_DSL", "Text_A_DSH", "Text_A_ADP",
                            "Text_V_ADL", "Text_V_ADH", "Text_V_DSL", "Text_V_DSH", "Text_V_ADP"}) {
        EXPECT_FALSE(text(box).isEmpty()) << box;
        EXPECT_NE(text(box), "Err") << box;
    }
    // With the factory calibration the ammeter reads the board's loop current.
    EXPECT_NEAR(text("Text_A_ADP").toDouble(), debugger.loopCurrentMa(), 0.002);
}

struct TickCase {
    const char* timer;
    int tab;
    std::vector<std::string> commands;
};
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.timer << " on tab " << c.tab;
}

class MeterTickTest : public MetersFrameTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MeterTickTest, SendsWhatThePageAsksFor) {
    const TickCase& c = GetParam();
    attachScripted(meterPeer);
    showTab(c.tab);

    tick(c.timer);

    EXPECT_EQ(commands(), c.commands);
}

// On tab 0 the ammeter tick reads A_ADC then A_ADP and the voltmeter tick reads V_ADC. On tab 1
// only A_ADP is read and the voltmeter tick sends nothing.
INSTANTIATE_TEST_SUITE_P(Pages, MeterTickTest,
                         ::testing::Values(TickCase{"Timer_amp", 0, {"A_ADC", "A_ADP"}},
                                           TickCase{"Timer_amp", 1, {"A_ADP"}},
                                           TickCase{"Timer_VOT", 0, {"V_ADC"}},
                                           TickCase{"Timer_VOT", 1, {}}));

TEST_F(MetersFrameTest, AmmeterTickOnTheServicePageShowsTheRawReading) {
    attachScripted(meterPeer);
    showTab(0);
    tick("Timer_amp");
    EXPECT_EQ(text("Text_A_ADC"), "15000");
}

TEST_F(MetersFrameTest, VoltmeterTickWaitsLongerForItsReading) {
    attachSilent();
    showTab(0);
    // Two ticks on a silent peer. The gap between the two V_ADC commands is the first tick's wait,
    // 500 ms, longer than the 400 ms of the read-all reads.
    tick("Timer_VOT");
    tick("Timer_VOT");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_GE(sent[1].atMs - sent[0].atMs, 500);
    EXPECT_LE(sent[1].atMs - sent[0].atMs, 510);
    EXPECT_EQ(text("Text_V_ADC"), "Err");
}

struct LiveValueCase {
    std::optional<std::string> reply;  // nullopt: the debugger does not answer
    const char* shown;
};
void PrintTo(const LiveValueCase& c, std::ostream* os) {
    *os << (c.reply ? *c.reply : std::string("(silence)"));
}

class LiveCurrentTest : public MetersFrameTest,
                        public ::testing::WithParamInterface<LiveValueCase> {};

TEST_P(LiveCurrentTest, IsShownWithThreeDecimalsInBothDisplays) {
    const auto reply = GetParam().reply;
    attachScripted([reply](const std::string&) { return reply; });
    // Both tabs are tried, 1 then 0, and Text_AMP is reset first so a value left from an earlier
    // tick cannot pass.
    for (int tab : {1, 0}) {
        showTab(tab);
        setText("Text_AMP", "------");
        tick("Timer_amp");
        EXPECT_EQ(text("Text_A_ADP"), GetParam().shown) << "tab " << tab;
        EXPECT_EQ(text("Text_AMP"), GetParam().shown) << "tab " << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, LiveCurrentTest,
                         ::testing::Values(LiveValueCase{"4.0012", "4.001"},
                                           LiveValueCase{"12", "12.000"},
                                           LiveValueCase{"19.9996", "20.000"},
                                           LiveValueCase{"0.0005", "0.001"},
                                           LiveValueCase{"Err", "Err"}, LiveValueCase{"abc", "abc"},
                                           LiveValueCase{std::nullopt, "Err"}));

// Locking blocks the buttons but not updates: readAll and ticks still fill the boxes, and the
// A_ADP reply 12.3456 shows as 12.346.
TEST_F(MetersFrameTest, MeterValuesAreFilledWhileTheFramesAreLocked) {
    attachScripted(meterPeer);
    ASSERT_FALSE(find<QWidget>("Frame0(0)")->isEnabled());

    meters->readAll(ui::MetersFrame::Ammeter);
    idle();
    showTab(1);
    tick("Timer_amp");

    EXPECT_EQ(text("Text_A_ADL"), "1021");
    EXPECT_EQ(text("Text_A_ADP"), "12.346");
    EXPECT_EQ(text("Text_AMP"), "12.346");
}

struct WriteAllCase {
    const char* button;
    std::vector<const char*> boxes;
    std::vector<std::string> commands;  // the box texts below follow the "="
};
void PrintTo(const WriteAllCase& c, std::ostream* os) {
    *os << c.button;
}

class MeterWriteAllTest : public MetersFrameTest,
                          public ::testing::WithParamInterface<WriteAllCase> {};

TEST_P(MeterWriteAllTest, WritesInOrderThenSaves) {
    const WriteAllCase& c = GetParam();
    attachScripted(meterPeer);
    unlockMeters();
    // The third box is left empty, so its write goes out as the bare prefix ending in =.
    const std::vector<QString> typed = {"1234", "30000", "", "20.5"};
    for (std::size_t i = 0; i < c.boxes.size(); ++i) setText(c.boxes[i], typed[i]);

    click(c.button);

    std::vector<std::string> expected;
    // Each write is its prefix plus the typed text, and a single A_V_SAVE! follows the four
    // writes.
    for (std::size_t i = 0; i < c.commands.size(); ++i)
        expected.push_back(c.commands[i] + typed[i].toStdString());
    expected.push_back("A_V_SAVE!");
    EXPECT_EQ(commands(), expected);
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
        EXPECT_EQ(text(c.boxes[i]), "stored:" + typed[i]) << c.boxes[i];
    EXPECT_EQ(status.status(), "SAVED");
    // The clock moves exactly 50 ms after the save is sent before the click returns.
    EXPECT_EQ(clock.nowMs() - sent.back().atMs, 50);
}

INSTANTIATE_TEST_SUITE_P(
    BothMeters, MeterWriteAllTest,
    ::testing::Values(WriteAllCase{"Command_A_WRITE",
                                   {"Text_A_ADL", "Text_A_ADH", "Text_A_DSL", "Text_A_DSH"},
                                   {"W_A_ADL=", "W_A_ADH=", "W_A_DSL=", "W_A_DSH="}},
                      WriteAllCase{"Command_V_WRITE",
                                   {"Text_V_ADL", "Text_V_ADH", "Text_V_DSL", "Text_V_DSH"},
                                   {"W_V_ADL=", "W_V_ADH=", "W_V_DSL=", "W_V_DSH="}}));

TEST_F(MetersFrameTest, WriteAllSendsEveryCommandWhenTheDebuggerIsGone) {
    attachSilent();
    unlockMeters();
    click("Command_A_WRITE");
    // Every write and the save still go out in order, each with nothing after =, and the failed
    // save leaves Err as the status.
    EXPECT_EQ(commands(), (std::vector<std::string>{
                              "W_A_ADL=", "W_A_ADH=", "W_A_DSL=", "W_A_DSH=", "A_V_SAVE!"}));
    EXPECT_EQ(status.status(), "Err");
}

struct ButtonCase {
    const char* button;
    const char* box;
    std::string command;  // the box's text follows for the writes
    bool write;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.button;
}

class MeterButtonTest : public MetersFrameTest, public ::testing::WithParamInterface<ButtonCase> {};

// Capture buttons (CJ) send their meter's raw read and put the reply in their box. Write buttons
// (WR) send the prefix plus 777 and show the peer's stored:777 echo.
TEST_P(MeterButtonTest, SendsOneCommandAndFillsItsBox) {
    const ButtonCase& c = GetParam();
    attachScripted(meterPeer);
    unlockMeters();
    setText(c.box, "777");

    click(c.button);

    // Writes carry the box text 777 after =; captures send the bare read command.
    const std::string sentCommand = c.write ? c.command + "777" : c.command;
    EXPECT_EQ(commands(), std::vector<std::string>{sentCommand});
    EXPECT_EQ(text(c.box).toStdString(), c.write ? "stored:777" : kMeterValues.at(c.command));
}

INSTANTIATE_TEST_SUITE_P(
    EveryButton, MeterButtonTest,
    ::testing::Values(ButtonCase{"Command_CJ_A_ADL", "Text_A_ADL", "A_ADC", false},
                      ButtonCase{"Command_CJ_A_ADH", "Text_A_ADH", "A_ADC", false},
                      ButtonCase{"Command_CJ_V_ADL", "Text_V_ADL", "V_ADC", false},
                      ButtonCase{"Command_CJ_V_ADH", "Text_V_ADH", "V_ADC", false},
                      ButtonCase{"Command_WR_A_ADL", "Text_A_ADL", "W_A_ADL=", true},
                      ButtonCase{"Command_WR_A_ADH", "Text_A_ADH", "W_A_ADH=", true},
                      ButtonCase{"Command_WR_A_DSL", "Text_A_DSL", "W_A_DSL=", true},
                      ButtonCase{"Command_WR_A_DSH", "Text_A_DSH", "W_A_DSH=", true},
                      ButtonCase{"Command_WR_V_ADL", "Text_V_ADL", "W_V_ADL=", true},
                      ButtonCase{"Command_WR_V_ADH", "Text_V_ADH", "W_V_ADH=", true},
                      ButtonCase{"Command_WR_V_DSL", "Text_V_DSL", "W_V_DSL=", true},
                      ButtonCase{"Command_WR_V_DSH", "Text_V_DSH", "W_V_DSH=", true}));

TEST_F(MetersFrameTest, VoltmeterCaptureChangesNothingInTheDebugger) {
    attachDebugger();
    unlockMeters();
    // The calibration is copied before the click so it can be compared with the one afterwards.
    const auto before = debugger.voltmeter().calibration();

    click("Command_CJ_V_ADH");

    EXPECT_EQ(debuggerCommands(), std::vector<std::string>{"V_ADC"});
    ASSERT_FALSE(debugger.log().empty());
    // The box holds the reply the debugger logged for the V_ADC read.
    EXPECT_EQ(text("Text_V_ADH").toStdString(), debugger.log().back().reply);
    EXPECT_NE(text("Text_V_ADH"), "Err");
    const auto after = debugger.voltmeter().calibration();
    // Capturing only reads V_ADC: the debugger's stored ADL and ADH limits stay as they were.
    EXPECT_EQ(after.adh, before.adh);
    EXPECT_EQ(after.adl, before.adl);
}

}  // namespace
}  // namespace vantor::testing
