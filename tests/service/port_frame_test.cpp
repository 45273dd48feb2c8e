/*
 * Tests the port frame: scanning port numbers for the debugger, connecting through the listed
 * entries, and picking an entry in the Com box. A scan sends VER to each port that opens and lists
 * every such port. It stops at the first port whose reply is exactly the supported version, then
 * runs the connect sequence, turns both buttons green and starts both meter timers. Connect walks
 * the listed entries in order with the same version check. Status history, sent commands, the
 * debugger's log and the simulated clock are compared before and after each step to show what it
 * sent and how long it took.
 */
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "service_bench.h"

namespace vantor::testing {
namespace {

const QString kConnectFailed = QStringLiteral("连接失败，请检查端口是否正确，调试器是否正常！");
const QString kNoDebugger = QStringLiteral("没有找见可用端口和PX27调试工具，本次操作退出。");
const QString kScanCaption = QStringLiteral("Vantor调试软件   V1.0  D220924");
const QString kConnectCaption = QStringLiteral("Vantor校准软件/");
const QString kConnectedSuffix = QStringLiteral("/已建立连接!");
const std::string kScanning = "正在扫描本机所有可用端口，正在扫描第：";

// The ten reads of both read-alls, ammeter first; each name after Text_ is also the box that shows
// its reply.
const std::vector<std::string> kMeterReads = {"A_ADL", "A_ADH", "A_DSL", "A_DSH", "A_ADP",
                                              "V_ADL", "V_ADH", "V_DSL", "V_DSH", "V_ADP"};

std::string cannotOpen(int number) {
    return "端口" + std::to_string(number) + "无法打开，该端口不存在或已被其他程序占用。";
}

class PortFrameTest : public ServiceBench {
  protected:
    QPushButton* findButton() const { return find<QPushButton>("Command1_find_com"); }
    QPushButton* connectButton() const { return find<QPushButton>("Command_LJ_EVM"); }
    QProgressBar* progress() const { return find<QProgressBar>("ProgressBar"); }
    QTimer* timer(const char* name) const { return find<QTimer>(name); }
    QString caption() const { return window->windowTitle(); }
    // Position of a status text in the history, or -1.
    long statusIndex(const std::string& text) const {
        const auto& h = status.history();
        const auto it = std::find(h.begin(), h.end(), text);
        // The first match counts, so a text shown twice reports its earlier position.
        return it == h.end() ? -1 : static_cast<long>(it - h.begin());
    }
    void runMeterTimers() {
        for (const char* name : {"Timer_amp", "Timer_VOT"}) {
            // A short interval plus start lets a test see that a failed connect or scan stops both
            // timers.
            timer(name)->setInterval(100);
            timer(name)->start();
        }
    }
    // What a successful connect sends: the version, both meter read-alls twice, the
    // voltmeter handshake.
    static std::vector<std::string> connectSequence() {
        // Yields 22 commands: VER, the ten reads twice, then AVS_MA0.
        std::vector<std::string> out = {"VER"};
        for (int round = 0; round < 2; ++round)
            out.insert(out.end(), kMeterReads.begin(), kMeterReads.end());
        out.push_back("AVS_MA0");
        return out;
    }
};

TEST_F(PortFrameTest, ConnectWithEmptyListFailsAtOnce) {
    // Green is set beforehand so the test shows that connect clears it; with no entries it fails
    // without waiting, and the clock stays at 0.
    ui::setButtonColour(connectButton(), ui::kGreen);
    runMeterTimers();

    click("Command_LJ_EVM");

    // The status is first cleared to empty, then set to the failure text.
    EXPECT_EQ(status.history(), (std::vector<std::string>{"", kConnectFailed.toStdString()}));
    EXPECT_EQ(clock.nowMs(), 0);
    EXPECT_EQ(caption(), kConnectCaption);
    // An invalid colour means the button was reset to no colour, not given another one.
    EXPECT_FALSE(ui::buttonColour(connectButton()).isValid());
    EXPECT_FALSE(timer("Timer_amp")->isActive());
    EXPECT_FALSE(timer("Timer_VOT")->isActive());
}

TEST_F(PortFrameTest, ScanStopsAtTheDebuggerAndConnects) {
    putSilent(1);
    putDebugger(3);
    runMeterTimers();

    click("Command1_find_com");

    EXPECT_EQ(comEntries(), (QStringList{"1", "3"}));
    // The scan reports ports 1 and 2 before the success on 3. No scanning text ever names 3,
    // because the scan stops when it finds the debugger there.
    const long first = statusIndex(kScanning + "1");
    const long second = statusIndex(kScanning + "2");
    const long found = statusIndex("当前端口3与调试器连接成功！");
    ASSERT_GE(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, found);
    EXPECT_EQ(statusIndex(kScanning + "3"), -1);
    EXPECT_EQ(status.status(), "当前端口3与调试器连接成功！请继续点击 全部读取更新 ");

    const auto inUse = portInUse();
    ASSERT_TRUE(inUse);
    EXPECT_TRUE(inUse->open);
    EXPECT_EQ(inUse->name, "com3");
    EXPECT_EQ(find<QComboBox>("Com")->currentText(), "3");
    EXPECT_EQ(caption(), kScanCaption + kConnectedSuffix);
    EXPECT_TRUE(isGreen(findButton()));
    EXPECT_TRUE(isGreen(connectButton()));
    // The progress bar spans 256 steps and is reset to 0 once the scan ends.
    EXPECT_EQ(progress()->maximum(), 256);
    EXPECT_EQ(progress()->value(), 0);

    // The silent port got one VER; the debugger logged the whole connect sequence.
    EXPECT_EQ(commands(), std::vector<std::string>{"VER"});
    EXPECT_EQ(debuggerCommands(), connectSequence());
    // The meter frames are still locked, yet every box shows the debugger's last reply.
    ASSERT_FALSE(find<QWidget>("Frame0(0)")->isEnabled());
    for (const std::string& command : kMeterReads) {
        std::string lastReply;
        for (const auto& record : debugger.log())
            if (record.command == command) lastReply = record.reply;
        EXPECT_EQ(text(("Text_" + command).c_str()).toStdString(), lastReply) << command;
        EXPECT_NE(lastReply, "");
    }
    EXPECT_EQ(timer("Timer_amp")->interval(), 300);
    EXPECT_EQ(timer("Timer_VOT")->interval(), 200);
    EXPECT_TRUE(timer("Timer_amp")->isActive());
    EXPECT_TRUE(timer("Timer_VOT")->isActive());
}

TEST_F(PortFrameTest, ScanWithoutDebuggerListsEveryPortThatOpened) {
    putSilent(1);
    putBusy(2);
    putSilent(7);
    runMeterTimers();

    click("Command1_find_com");

    EXPECT_EQ(comEntries(), (QStringList{"1", "7"}));
    EXPECT_EQ(status.status(), kNoDebugger.toStdString());
    // The text before the final status is the scanning text for 255, so the scan ran through the
    // whole range before giving up.
    EXPECT_EQ(status.history()[status.history().size() - 2], kScanning + "255");
    // Busy port 2 gets nothing; ports 1 and 7 each get one VER.
    EXPECT_EQ(commands(), (std::vector<std::string>{"VER", "VER"}));
    const auto inUse = portInUse();
    EXPECT_TRUE(!inUse || !inUse->open);
    EXPECT_TRUE(isGreen(findButton()));
    EXPECT_FALSE(isGreen(connectButton()));
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_EQ(caption(), kScanCaption);
    EXPECT_FALSE(timer("Timer_amp")->isActive());
    EXPECT_FALSE(timer("Timer_VOT")->isActive());
}

// A scan that found no debugger leaves the link on the last number it tried, closed. That
// number has no device here, so the next exchange fails at once: no write, no waiting, no
// status text.
enum class FailedScan { SilentPortsListed, EarlierDebuggerGone };

class AfterFailedScanTest : public PortFrameTest,
                            public ::testing::WithParamInterface<FailedScan> {};

// Counts and the clock are recorded before one more exchange, to show that it wrote nothing,
// waited no time and showed no status.
TEST_P(AfterFailedScanTest, ExchangesFailAtOnce) {
    QString lastEntry;
    if (GetParam() == FailedScan::SilentPortsListed) {
        putSilent(1);
        putSilent(7);
        // In the debugger-gone case no port opens on the second scan, so the Com box is expected
        // to be empty and lastEntry stays empty.
        lastEntry = QStringLiteral("7");
    } else {
        putDebugger(3);
        click("Command1_find_com");
        ASSERT_TRUE(isGreen(connectButton()));
        ports.remove(3);
    }
    click("Command1_find_com");
    ASSERT_EQ(status.status(), kNoDebugger.toStdString());
    const std::size_t written = sent.size();
    const std::size_t received = debugger.log().size();
    const std::size_t shown = status.history().size();
    const std::int64_t now = clock.nowMs();

    EXPECT_EQ(exchange("VER", 400), "Err");

    EXPECT_EQ(sent.size(), written);
    EXPECT_EQ(debugger.log().size(), received);
    EXPECT_EQ(clock.nowMs(), now);
    EXPECT_EQ(status.history().size(), shown);
    EXPECT_EQ(find<QComboBox>("Com")->currentText(), lastEntry);
}

INSTANTIATE_TEST_SUITE_P(Scans, AfterFailedScanTest,
                         ::testing::Values(FailedScan::SilentPortsListed,
                                           FailedScan::EarlierDebuggerGone));

TEST_F(PortFrameTest, ScanOnAMachineWithoutPortsTakesNoTime) {
    // With no ports the scan lists nothing, costs no simulated time and leaves the find button not
    // green.
    click("Command1_find_com");

    EXPECT_TRUE(comEntries().isEmpty());
    EXPECT_EQ(status.status(), kNoDebugger.toStdString());
    EXPECT_FALSE(isGreen(findButton()));
    EXPECT_EQ(clock.nowMs(), 0);
}

TEST_F(PortFrameTest, ScanEmptiesTheListFirst) {
    putSilent(2);
    click("Command1_find_com");
    ports.remove(2);
    putSilent(4);

    // A second scan must drop port 2, which vanished, rather than add to the old list.
    click("Command1_find_com");

    EXPECT_EQ(comEntries(), QStringList{"4"});
}

// Only the exact version text identifies the supported debugger.
class OtherVersionTest : public PortFrameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherVersionTest, IsRefusedByScanAndConnect) {
    const std::string version = GetParam();
    // This port answers VER with the case's text and replies OK to anything else.
    putScripted(1, [version](const std::string& c) -> std::optional<std::string> {
        if (c == "VER") return version;
        return "OK";
    });

    click("Command1_find_com");
    EXPECT_EQ(status.status(), kNoDebugger.toStdString());
    EXPECT_EQ(comEntries(), QStringList{"1"});

    click("Command_LJ_EVM");
    EXPECT_EQ(status.status(), kConnectFailed.toStdString());
    EXPECT_FALSE(isGreen(connectButton()));
    EXPECT_EQ(caption(), kConnectCaption);
    // The first VER comes from the scan and the second from connect; each refused reply ends that
    // attempt before any meter read.
    EXPECT_EQ(commands(), (std::vector<std::string>{"VER", "VER"}));
}

// A different version number, lower case, a trailing space, an empty reply and an extra digit are
// all refused.
INSTANTIATE_TEST_SUITE_P(Versions, OtherVersionTest,
                         ::testing::Values("PX27V1.03", "px27v1.04", "PX27V1.04 ", "",
                                           "PX27V1.041"));

TEST_F(PortFrameTest, ConnectTriesTheEntriesInOrder) {
    putSilent(1);
    putSilent(2);
    click("Command1_find_com");
    ASSERT_EQ(comEntries(), (QStringList{"1", "2"}));
    // The debugger replaces port 2 after the scan; sent and status are cleared so that only
    // connect's traffic counts.
    putDebugger(2);
    sent.clear();
    status.clear();
    const std::int64_t start = clock.nowMs();

    click("Command_LJ_EVM");

    EXPECT_EQ(commands(), std::vector<std::string>{"VER"});
    EXPECT_EQ(debuggerCommands(), connectSequence());
    // Each selected port gets 20 ms to settle before the version question.
    EXPECT_EQ(sent.front().atMs, start + 20);
    // Connect first clears the status to empty, and its success text is the last one shown.
    EXPECT_EQ(status.history().front(), "");
    EXPECT_EQ(statusIndex("当前端口2与调试器连接成功！"),
              static_cast<long>(status.history().size()) - 1);
    EXPECT_EQ(caption(), kConnectCaption + kConnectedSuffix);
    EXPECT_TRUE(isGreen(connectButton()));
    const auto inUse = portInUse();
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->name, "com2");
    EXPECT_TRUE(inUse->open);
    EXPECT_TRUE(find<QTimer>("Timer_amp")->isActive());
    EXPECT_TRUE(find<QTimer>("Timer_VOT")->isActive());
}

// After a scan, the first listed port disappears or is taken by another program.
class UnopenablePortTest : public PortFrameTest, public ::testing::WithParamInterface<bool> {
  protected:
    void makeFirstPortUnopenable() {
        // true makes port 1 busy; false removes it from the catalogue.
        if (GetParam())
            putBusy(1);
        else
            ports.remove(1);
    }
};

TEST_P(UnopenablePortTest, ConnectReportsItAndGoesOnWithTheNextEntry) {
    putSilent(1);
    putSilent(2);
    click("Command1_find_com");
    makeFirstPortUnopenable();
    putDebugger(2);
    sent.clear();
    status.clear();

    click("Command_LJ_EVM");

    // Connect reports that port 1 cannot be opened before its success on 2, and sent stays empty
    // because nothing reached port 1.
    const long refused = statusIndex(cannotOpen(1));
    ASSERT_GE(refused, 0);
    EXPECT_LT(refused, statusIndex("当前端口2与调试器连接成功！"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(debuggerCommands().front(), "VER");
    EXPECT_TRUE(isGreen(connectButton()));
}

TEST_P(UnopenablePortTest, PickingItShowsItAndLeavesNoOpenPort) {
    putSilent(1);
    putDebugger(2);
    click("Command1_find_com");
    ASSERT_EQ(portInUse()->name, "com2");
    makeFirstPortUnopenable();

    // Picking entry 0 selects port 1, which has become unopenable since the scan.
    find<QComboBox>("Com")->setCurrentIndex(0);
    idle();

    EXPECT_EQ(status.status(), cannotOpen(1));
    const auto inUse = portInUse();
    EXPECT_TRUE(!inUse || !inUse->open);
    // The exchange finds no port rather than the previous one.
    EXPECT_EQ(exchange("VER", 400), "Err");
}

INSTANTIATE_TEST_SUITE_P(BusyOrGone, UnopenablePortTest, ::testing::Bool());

TEST_F(PortFrameTest, PickingAnEntrySwitchesThePort) {
    putSilent(1);
    putDebugger(3);
    click("Command1_find_com");
    auto* com = find<QComboBox>("Com");

    com->setCurrentIndex(0);
    idle();
    auto inUse = portInUse();
    ASSERT_TRUE(inUse);
    // Picking entry 0 opens the silent port on 1, whose name is scripted.
    EXPECT_EQ(inUse->name, "scripted");
    EXPECT_TRUE(inUse->open);

    com->setCurrentIndex(1);
    idle();
    inUse = portInUse();
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->name, "com3");
    EXPECT_TRUE(inUse->open);
    // Switching back to entry 1 reaches the debugger again.
    EXPECT_EQ(exchange("VER", 400), "PX27V1.04");
}

TEST_F(PortFrameTest, ChoosingTheShownEntryAgainReopensItsPort) {
    putDebugger(3);
    click("Command1_find_com");
    // Closing the port from the worker leaves entry 0 shown but its port closed. The test emits
    // activated by hand because setCurrentIndex does nothing when the index does not change.
    onWorker([](session::Job& job) { job.port()->close(); });

    emit find<QComboBox>("Com")->activated(0);
    idle();

    const auto inUse = portInUse();
    ASSERT_TRUE(inUse);
    EXPECT_TRUE(inUse->open);
}

}  // namespace
}  // namespace vantor::testing
