/*
 * Tests the raw register page with the simulated debugger or scripted ports behind the bench's
 * fake clock. A full read powers the board off, activates it and reads all 256 registers four at a
 * time into the image, then fills a 16 by 16 grid. The tests also cover reads that fail, single
 * reads whose address and count fields are parsed or refused, the activate and release buttons,
 * and the grid fill on its own. Timing checks measure gaps between sent commands on the fake
 * clock.
 */
#include <QProgressBar>
#include <QTableWidget>

#include "registers/ui/register_grid.h"
#include "service_bench.h"

namespace vantor::testing {
namespace {

// Uppercase hex with no padding, as the grid shows a byte: 10 gives "A", 0xB7 gives "B7" and 0
// gives "0".
QString hex(int byte) {
    return QString::number(byte, 16).toUpper();
}

class RawRegisterPageTest : public ServiceBench {
  protected:
    QTableWidget* grid() const { return find<QTableWidget>("MSFlexGrid2"); }
    // An empty string stands for a cell that has no item.
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    // Rows and columns 1 to 16 hold the registers; row 0 and column 0 are headers, so they are
    // left out.
    bool bodyAll(const QString& value) const {
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 16; ++c)
                if (cell(r, c) != value) return false;
        return true;
    }
    // Stores register values in the simulated board's non-volatile memory.
    void storeOnBoard(const std::vector<std::pair<int, int>>& values) {
        debugger.execute("OWIWA=255N=3D=2E=2F=3G=7");
        for (const auto& [address, value] : values)
            ASSERT_EQ(debugger.execute("OWIWA=" + std::to_string(address) +
                                       "N=0D=" + std::to_string(value)),
                      "OK");
        debugger.execute("OWIWA=255N=3D=5E=8F=170G=9");
        debugger.clearLog();
    }
    // Power off, the activation group, then 64 reads of four bytes at 0, 4, … 252; the last one
    // covers registers 252 to 255.
    std::vector<std::string> fullReadCommands() const {
        std::vector<std::string> out = {"POWER_OFF!", "OWIWA=255N=3D=2E=2F=3G=7"};
        for (int a = 0; a <= 252; a += 4) out.push_back("OWIRA=" + std::to_string(a) + "N=3");
        return out;
    }
};

TEST_F(RawRegisterPageTest, FullReadShowsEveryRegisterInItsCell) {
    storeOnBoard({{0x3A, 0xB7}, {0x05, 0x0A}, {0x10, 0x00}, {0xFE, 0xFF}});
    attachDebugger();

    click("Command_rd_ram_all");

    // Register 0x3A sits in row 0x3A/16+1 = 4 and column 0x3A%16+1 = 11, so that row's header is
    // "0030", the column header is "A" and the cell is "B7".
    EXPECT_EQ(cell(4, 0), "0030");
    EXPECT_EQ(cell(0, 11), "A");
    EXPECT_EQ(cell(4, 11), "B7");
    EXPECT_EQ(cell(1, 6), "A");
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(cell(16, 15), "FF");
    const auto& read = image();
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(cell(j / 16 + 1, j % 16 + 1), hex(read[j])) << "register " << j;
    for (int j = 0; j < 0x60; ++j)
        ASSERT_EQ(read[j], debugger.board().registers()[static_cast<std::size_t>(j)]) << j;

    EXPECT_EQ(debuggerCommands(), fullReadCommands());
    const auto& log = debugger.log();
    // The gap between power off and activation is held to 80–90 ms on the fake clock.
    EXPECT_GE(log[1].atMs - log[0].atMs, 80);
    EXPECT_LE(log[1].atMs - log[0].atMs, 90);
    // The bar spans 255 steps and is back at 0 once the read ends.
    EXPECT_EQ(find<QProgressBar>("ProgressBar")->maximum(), 255);
    EXPECT_EQ(find<QProgressBar>("ProgressBar")->value(), 0);
    EXPECT_TRUE(status.history().empty());
}

TEST_F(RawRegisterPageTest, UnpluggedDebuggerEndsAfterTheFirstReadsTimeOut) {
    attachSilent();

    click("Command_rd_ram_all");

    // The first four-byte read times out and the read stops there, with no further reads.
    EXPECT_EQ(status.status(), "读取失败，不能连接变送器！");
    // The fill writes "0" for a zero byte, so "00" everywhere shows the grid was never filled.
    EXPECT_TRUE(bodyAll("00"));
    ASSERT_EQ(commands(),
              (std::vector<std::string>{"POWER_OFF!", "OWIWA=255N=3D=2E=2F=3G=7", "OWIRA=0N=3"}));
    // The failure is reported 500–510 ms after the last command, which is the read's timeout.
    EXPECT_GE(clock.nowMs() - sent.back().atMs, 500);
    EXPECT_LE(clock.nowMs() - sent.back().atMs, 510);
}

TEST_F(RawRegisterPageTest, BoardThatDoesNotAnswerLeavesTheGridAlone) {
    debugger.setBoardConnected(false);
    attachDebugger();

    click("Command_rd_ram_all");

    EXPECT_EQ(status.status(), "读取失败，不能连接变送器！");
    EXPECT_TRUE(bodyAll("00"));
}

TEST_F(RawRegisterPageTest, FailureMidwayKeepsTheBytesReadInTheImageOnly) {
    // Only the first two reads answer, so bytes 0 to 7 become 1 to 8 and the third read, at
    // address 8, fails.
    attachScripted([](const std::string& c) -> std::optional<std::string> {
        if (c == "OWIRA=0N=3") return "1 2 3 4";
        if (c == "OWIRA=4N=3") return "5 6 7 8";
        if (c.rfind("OWIR", 0) == 0) return "Err";
        return "OK";
    });

    // Bytes 240..243 are cleared before the reads start, whatever the image held.
    for (int j = 240; j <= 243; ++j) image()[j] = 0x5A;

    click("Command_rd_ram_all");

    EXPECT_EQ(status.status(), "读取失败，不能连接变送器！");
    for (int j = 0; j < 8; ++j) EXPECT_EQ(image()[j], j + 1);
    for (int j = 240; j <= 243; ++j) EXPECT_EQ(image()[j], 0) << j;
    EXPECT_TRUE(bodyAll("00"));
    EXPECT_EQ(commands().back(), "OWIRA=8N=3");
}

struct SingleReadCase {
    const char* address;
    const char* count;
    const char* command;
};
void PrintTo(const SingleReadCase& c, std::ostream* os) {
    *os << "\"" << c.address << "\" / \"" << c.count << "\"";
}

class SingleReadTest : public RawRegisterPageTest,
                       public ::testing::WithParamInterface<SingleReadCase> {};

TEST_P(SingleReadTest, SendsTheReadAndShowsTheRawReply) {
    attachScripted([](const std::string&) { return "0 12 255 7"; });
    setText("Text_ad", GetParam().address);
    setText("Text_num", GetParam().count);

    click("Command_rd");

    EXPECT_EQ(commands(), std::vector<std::string>{GetParam().command});
    EXPECT_EQ(text("Text_data"), "0 12 255 7");
    EXPECT_TRUE(prompter.events().empty());
}

// The address is read as decimal up to the first non-digit and then taken modulo 256: "1A" gives
// 1, "" and "abc" give 0, 300 gives 44 and 65535 gives 255. The count is passed as typed.
INSTANTIATE_TEST_SUITE_P(Fields, SingleReadTest,
                         ::testing::Values(SingleReadCase{"16", "3", "OWIRA=16N=3"},
                                           SingleReadCase{"1A", "3", "OWIRA=1N=3"},
                                           SingleReadCase{"0", "10", "OWIRA=0N=10"},
                                           SingleReadCase{"", "", "OWIRA=0N=0"},
                                           SingleReadCase{"abc", "x", "OWIRA=0N=0"},
                                           SingleReadCase{"300", "3", "OWIRA=44N=3"},
                                           SingleReadCase{"65535", "255", "OWIRA=255N=255"},
                                           SingleReadCase{" 7", "0", "OWIRA=7N=0"}));

TEST_F(RawRegisterPageTest, FailedSingleReadShowsErr) {
    attachSilent();
    click("Command_rd");
    // A read with no reply puts "Err" in the data box.
    EXPECT_EQ(text("Text_data"), "Err");
}

TEST_F(RawRegisterPageTest, SingleReadOfAnOpenedBoardGivesItsBytes) {
    storeOnBoard({{0x10, 0x21}, {0x11, 0x43}});
    attachDebugger();
    click("Command_jh");
    setText("Text_ad", "16");
    setText("Text_num", "1");

    click("Command_rd");

    // After activation, N=1 returns two bytes shown in decimal: 0x21 is 33 and 0x43 is 67.
    EXPECT_EQ(text("Text_data"), "33 67");
}

struct RefusalCase {
    const char* address;
    const char* count;
    const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << "\"" << c.address << "\" / \"" << c.count << "\"";
}

// The two refusal texts: as the cases below show, one is for an address outside 0 to 65535 and one
// for a count outside 0 to 255.
const char* const kAddressRefused = "地址超出范围，请输入0到65535之间的十进制数。";
const char* const kCountRefused = "数量超出范围，请输入0到255之间的十进制数。";

class SingleReadRefusalTest : public RawRegisterPageTest,
                              public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SingleReadRefusalTest, ExplainsAndSendsNothing) {
    attachScripted([](const std::string&) { return "0 0 0 0"; });
    setText("Text_ad", GetParam().address);
    setText("Text_num", GetParam().count);
    setText("Text_data", "kept");

    click("Command_rd");

    EXPECT_EQ(prompter.messages(), std::vector<std::string>{GetParam().message});
    // A refused read sends nothing and leaves the data box as it was.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(text("Text_data"), "kept");
}

// "1e9" is refused here, while "1A" was read as 1 above. When both fields are out of range, the
// address is checked first, so its message is the one shown.
INSTANTIATE_TEST_SUITE_P(OutOfRange, SingleReadRefusalTest,
                         ::testing::Values(RefusalCase{"65536", "3", kAddressRefused},
                                           RefusalCase{"-1", "3", kAddressRefused},
                                           RefusalCase{"99999999999", "3", kAddressRefused},
                                           RefusalCase{"1e9", "3", kAddressRefused},
                                           RefusalCase{"0", "256", kCountRefused},
                                           RefusalCase{"0", "-1", kCountRefused},
                                           RefusalCase{"0", "70000", kCountRefused},
                                           RefusalCase{"70000", "70000", kAddressRefused}));

TEST_F(RawRegisterPageTest, ActivateButtonPowersOffThenSendsTheManualGroup) {
    attachDebugger();

    click("Command_jh");

    EXPECT_EQ(debuggerCommands(),
              (std::vector<std::string>{"POWER_OFF!", "OWIWA=255N=3D=2E=2F=3G=4"}));
    const auto& log = debugger.log();
    // Power off is followed 70–80 ms later by the manual activation group (G=4).
    EXPECT_GE(log[1].atMs - log[0].atMs, 70);
    EXPECT_LE(log[1].atMs - log[0].atMs, 80);
    // The four activation bytes are kept in the image starting at index 255.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image()[255 + i], registers::kCmdManualActivate[static_cast<std::size_t>(i)]);
    EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Configuration);
}

TEST_F(RawRegisterPageTest, ActivateWaitsAfterThePowerCommandTimesOut) {
    attachSilent();
    click("Command_jh");
    ASSERT_EQ(sent.size(), 2u);
    // When the power command times out, the activation group follows 870–885 ms after it.
    EXPECT_GE(sent[1].atMs - sent[0].atMs, 870);
    EXPECT_LE(sent[1].atMs - sent[0].atMs, 885);
}

TEST_F(RawRegisterPageTest, ReleaseButtonSendsTheReleaseGroup) {
    attachDebugger();
    click("Command_jh");
    debugger.clearLog();

    click("Command_js");

    // Release is the single G=5 group, which returns the board to Running.
    EXPECT_EQ(debuggerCommands(), std::vector<std::string>{"OWIWA=255N=3D=1E=2F=3G=5"});
    EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Running);
}

struct GridCellCase {
    int index;
    int row;
    int column;
};
void PrintTo(const GridCellCase& c, std::ostream* os) {
    *os << "register " << c.index;
}

class RegisterGridTest : public RawRegisterPageTest,
                         public ::testing::WithParamInterface<GridCellCase> {};

TEST_P(RegisterGridTest, ImageByteLandsInItsCell) {
    registers::RegisterImage descending;
    // A descending image gives each cell a distinct byte, 255-j, so a misplaced byte shows.
    for (int j = 0; j < 256; ++j) descending[j] = static_cast<std::uint8_t>(255 - j);

    // The fill is first run on the session's zero image so every body cell reads "0" before the
    // real fill.
    ui::fillRegisterGrid(*context, image());  // the session's own image: still all zero
    EXPECT_TRUE(bodyAll("0"));
    ui::fillRegisterGrid(*grid(), descending);

    const GridCellCase& c = GetParam();
    EXPECT_EQ(cell(c.row, c.column), hex(255 - c.index));
    EXPECT_EQ(cell(0, 0), "Addr");
}

// Index j maps to row j/16+1 and column j%16+1; for example 0x3A maps to row 4, column 11, and
// 0xFF to row 16, column 16.
INSTANTIATE_TEST_SUITE_P(Corners, RegisterGridTest,
                         ::testing::Values(GridCellCase{0x00, 1, 1}, GridCellCase{0x0F, 1, 16},
                                           GridCellCase{0x10, 2, 1}, GridCellCase{0x3A, 4, 11},
                                           GridCellCase{0xF0, 16, 1}, GridCellCase{0xFF, 16, 16}));

}  // namespace
}  // namespace vantor::testing
