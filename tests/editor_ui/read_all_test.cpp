// Read all against the simulated board: what goes out on the wire, how fields are filled
// (including the order, which decides who wins among the change handlers), and how failed
// reads are retried.
#include <QTableWidget>
#include <map>

#include "editor_bench.h"

namespace vantor::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Narrows each int from floatBytes to a byte, so float encodings fit the same Bytes table as the
// literal byte patterns.
std::vector<std::uint8_t> asBytes(float v) {
    Bytes out;
    for (int b : floatBytes(v)) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Builds the exact wire sequence of a clean read all: POWER_OFF!, the activating write, a read
// every 4 bytes from 0 to 0x8C inclusive, then the closing write. Addresses go out in decimal,
// which gives 36 reads (0 to 140) and 38 commands in all.
std::vector<std::string> expectedReadAllWire() {
    std::vector<std::string> out = {"POWER_OFF!", "OWIWA=255N=3D=2E=2F=3G=7"};
    for (int a = 0; a <= 0x8C; a += 4) out.push_back("OWIRA=" + std::to_string(a) + "N=3");
    out.push_back("OWIWA=255N=3D=1E=2F=3G=5");
    return out;
}

using ReadAll = EditorBench;

TEST_F(ReadAll, ReadsTheBlockInFourByteStepsBetweenActivateAndRelease) {
    std::map<std::string, int> progressWhenSent;
    // Keeps the bar's value, as the window sees it, at the moment each command goes out. One entry
    // per command is enough because no command repeats in a clean read all.
    port->onCommand = [&](const std::string& command) {
        seenByWindow([&] { progressWhenSent[command] = progress()->value(); });
    };

    readAll();

    // Any extra, missing or reordered command fails here. The two finds below pin the decimal
    // spelling of 12 and 140.
    EXPECT_EQ(commands(), expectedReadAllWire());
    const auto cmds = commands();
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "OWIRA=12N=3"), cmds.end());
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "OWIRA=140N=3"), cmds.end());
    EXPECT_EQ(status.history().front(), "读取全部数据，请等待。");
    EXPECT_EQ(status.status(), "数据读取更新完毕。");
    // Afterwards the bar is back at 0, and its maximum is 140, the start address of the last read.
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_EQ(progress()->maximum(), 140);
    // Each read moves the bar to its address.
    EXPECT_EQ(progressWhenSent["OWIRA=4N=3"], 0);
    EXPECT_EQ(progressWhenSent["OWIRA=140N=3"], 136);
    EXPECT_EQ(progressWhenSent["OWIWA=255N=3D=1E=2F=3G=5"], 0);
    EXPECT_TRUE(enabled("Command_write_all"));
    EXPECT_FALSE(enabled("Frame12"));
    EXPECT_TRUE(prompter.events().empty());
}

TEST_F(ReadAll, ShowsEveryEncodingAsTheBoardHoldsIt) {
    struct Case {
        const char* field;
        int address;
        Bytes bytes;
        const char* text;
    };
    // Two-byte values are unsigned. Most of them are divided by 1000 and shown with three decimals
    // (0x05DC = 1500 → 1.500, 0xFFFF → 65.535), while Text_ADACL and Text_ADACH show the plain
    // integer (0x1234 = 4660). Four 0xFF bytes in Text_id show -1. Floats mostly show their
    // shortest form, Text_clear keeps three decimals, and 12345678 switches to E notation.
    const std::vector<Case> cases = {
        {"Text_gain", 0x6D, {0x05, 0xDC}, "1.500"},
        {"Text_id", 0x01, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {"Text_dsl", 0x19, {0x40, 0x80, 0x00, 0x00}, "4"},
        {"Text_dsh", 0x1D, asBytes(-12.5f), "-12.5"},
        {"Text_pingbi", 0x77, {0xFF, 0xFF}, "65.535"},
        {"Text_pianyi", 0x6F, asBytes(0.1f), "0.1"},
        {"Text_clear", 0x73, asBytes(2.5f), "2.500"},
        {"Text_ADACL", 0x0D, {0x12, 0x34}, "4660"},
        {"Text_ADACH", 0x0F, {0xFF, 0xFF}, "65535"},
        {"Text_xfl", 0x79, {0x0F, 0xA0}, "4.000"},
        {"Text_xfh", 0x7B, {0x4E, 0x20}, "20.000"},
        {"Text_dbsl", 0x7D, {0x00, 0x01}, "0.001"},
        {"Text_dbsh", 0x7F, {0x4E, 0x21}, "20.001"},
        {"Text_lvbo", 0x18, {20}, "20"},
        {"Text_gyhcjl", 0x59, asBytes(123456.7f), "123456.7"},
        {"Text_gyhcjh", 0x5D, asBytes(12345678.0f), "1.234568E+07"},
        {"Text_gyhdsl", 0x51, asBytes(0.0f), "0"},
        {"Text_gyhdsh", 0x55, asBytes(100.0f), "100"},
        // The board's own output range and standard values win over what the range and point
        // count handlers derived while the fields were filled.
        {"Text_iul", 0x49, asBytes(-5.0f), "-5"},
        {"Text_iuh", 0x4D, asBytes(30.0f), "30"},
        {"Text_ds(0)", 0x21, asBytes(1.5f), "1.5"},
        {"Text_ds(4)", 0x31, asBytes(77.0f), "77"},
        {"Text_cj(2)", 0x3D, asBytes(0.25f), "0.25"},
        {"Text_cj(4)", 0x45, asBytes(-3.0f), "-3"},
    };
    // All cases are stored before a single read all, so a handler that rewrites a field that is
    // already filled shows up as a mismatch.
    for (const auto& c : cases) storeOnBoard(c.address, c.bytes);
    // Stores point-count code 4. Code 3 enables Text_ds(0) to Text_ds(3) in the next test, so this
    // count also takes in the index-4 cases.
    storeOnBoard(0x15, {4});

    readAll();

    for (const auto& c : cases) EXPECT_EQ(text(c.field).toStdString(), c.text) << c.field;
}

TEST_F(ReadAll, ChoosesListItemsThroughTheirTwins) {
    struct Case {
        int address;
        std::uint8_t value;
        const char* twin;  // empty for a list without twin
        const char* list;
        const char* item;
    };
    // The stored byte is the item index: code 3 selects "8", the fourth item of ComboBox_pga.
    // ComboBox_type and ComboBox_num have no twin.
    const std::vector<Case> cases = {
        {0x09, 3, "Text_pga", "ComboBox_pga", "8"},
        {0x0A, 0, "Text_odr", "ComboBox_odr", "2.5Hz"},
        {0x0B, 1, "Text_si", "ComboBox_si", "0.3mA"},
        {0x0C, 4, "Text_vref", "ComboBox_vref", "3.0"},
        {0x16, 2, "Text_fdp", "ComboBox_fdp", "0.00"},
        {0x17, 1, "Text_xf_en", "ComboBox_xfe", "打开"},
        {0x00, 1, "", "ComboBox_type", "温度类型"},
        {0x15, 3, "", "ComboBox_num", "4"},
    };
    for (const auto& c : cases) storeOnBoard(c.address, {c.value});

    readAll();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(list(c.list)->currentIndex(), c.value);
        EXPECT_EQ(list(c.list)->currentText().toStdString(), c.item);
        if (*c.twin) {
            EXPECT_EQ(text(c.twin), QString::number(c.value));
        }
    }
    // Four points in use.
    for (int i = 0; i < 5; ++i) {
        // Code 3 selects item "4", so points 0 to 3 take input and point 4 does not.
        EXPECT_EQ(enabled("Text_ds(" + std::to_string(i) + ")"), i <= 3) << i;
        EXPECT_EQ(enabled("Command_cj(" + std::to_string(i) + ")"), i <= 3) << i;
    }
}

TEST_F(ReadAll, LimitFieldsFollowTheBoardsLimitEnable) {
    // 0 runs before 1 on the same bench, so the second pass shows read all enabling the limit
    // fields that the first pass disabled.
    for (std::uint8_t enable : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(enable);
        storeOnBoard(0x17, {enable});
        storeOnBoard(0x79, {0x0F, 0xA0});
        readAll();
        EXPECT_EQ(list("ComboBox_xfe")->currentText(), enable ? "打开" : "关闭");
        EXPECT_EQ(enabled("Text_xfl"), enable == 1);
        EXPECT_EQ(enabled("Text_xfh"), enable == 1);
        EXPECT_EQ(text("Text_xfl"), "4.000");  // shown, and written back, even when disabled
    }
}

TEST_F(ReadAll, FillsTheRegisterGridFromTheImage) {
    storeOnBoard(0x6D, {0x05, 0xDC});
    storeOnBoard(0x8F, {0x0A});

    readAll();

    auto* grid = window->grid();
    // Byte j sits at row j / 16 + 1, column j % 16 + 1, in hexadecimal without leading zero.
    EXPECT_EQ(grid->item(0x6D / 16 + 1, 0x6D % 16 + 1)->text(), "5");
    EXPECT_EQ(grid->item(0x6E / 16 + 1, 0x6E % 16 + 1)->text(), "DC");
    EXPECT_EQ(grid->item(0x8F / 16 + 1, 0x8F % 16 + 1)->text(), "A");
}

TEST_F(ReadAll, FilterCoefficientBeyondFiftyOnTheBoardIsRefusedAsItIsFilled) {
    storeOnBoard(0x18, {51});

    readAll();

    // The prompt comes while the field is filled. The field ends as "3", not 51, and the read
    // still completes.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"数据在0-50之间"});
    EXPECT_EQ(text("Text_lvbo"), "3");
    EXPECT_EQ(status.status(), "数据读取更新完毕。");
}

TEST_F(ReadAll, StoredPointCountZeroIsRaisedToTwoPoints) {
    storeOnBoard(0x15, {0});

    readAll();

    // Code 0 shows as "2", so two points are in use: Text_cj(1) takes input and Text_cj(2) does
    // not.
    EXPECT_EQ(list("ComboBox_num")->currentText(), "2");
    EXPECT_TRUE(enabled("Text_cj(1)"));
    EXPECT_FALSE(enabled("Text_cj(2)"));
}

TEST_F(ReadAll, AFailedReadRestartsTheWholeAttemptFromAddressZero) {
    bool failed = false;
    // Only the first read at 64 (0x40) gets "Err". The retry at that address and every other
    // command are answered as usual.
    replyOverride = [&](const std::string& command) -> std::optional<std::string> {
        if (command != "OWIRA=64N=3" || failed) return std::nullopt;
        failed = true;
        return "Err";
    };
    std::vector<std::string> statusWhenRestarted;
    port->onCommand = [&](const std::string& command) {
        if (command == "POWER_OFF!")
            seenByWindow([&] { statusWhenRestarted.push_back(status.status()); });
    };

    readAll();

    // The first attempt stops at the failing read after 17 addresses, 0 to 0x40. The second
    // restarts at 0 and reads all 36.
    std::vector<int> expectedReads;
    for (int a = 0; a <= 0x40; a += 4) expectedReads.push_back(a);
    for (int a = 0; a <= 0x8C; a += 4) expectedReads.push_back(a);
    EXPECT_EQ(readAddresses(), expectedReads);
    EXPECT_EQ(count("POWER_OFF!"), 2);
    EXPECT_EQ(count("OWIWA=255N=3D=2E=2F=3G=7"), 2);  // activated again
    ASSERT_EQ(statusWhenRestarted.size(), 2u);
    // The restart shows the first attempt's failure, numbered 0, at the moment its POWER_OFF! goes
    // out.
    EXPECT_EQ(statusWhenRestarted[1], "读取失败，不能连接变送器！0");
    EXPECT_EQ(status.status(), "数据读取更新完毕。");
    EXPECT_TRUE(enabled("Command_write_all"));
}

TEST_F(ReadAll, FiveFailedAttemptsEndQuietlyAndLeaveTheFields) {
    struct Case {
        const char* what;
        std::optional<std::string> reply;  // to the read at 0x40; nullopt: no reply at all
    };
    const std::vector<Case> cases = {
        {"Err", "Err"},
        {"no reply", std::nullopt},
        {"three bytes", "1 2 3"},
        {"a byte beyond 255", "1 2 3 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        status.clear();
        image().clear();
        if (!c.reply)
            silent = [](const std::string& command) { return command == "OWIRA=64N=3"; };
        else
            replyOverride = [&](const std::string& command) -> std::optional<std::string> {
                if (command == "OWIRA=64N=3") return c.reply;
                return std::nullopt;
            };
        // 0x19 lies in the read at 0x18, which comes before the failing read, so these bytes
        // arrive in each attempt. The typed "123" shows that none of them reaches the field.
        storeOnBoard(0x19, {0x40, 0x80, 0x00, 0x00});
        setText("Text_dsl", "123");

        readAll();

        EXPECT_EQ(count("POWER_OFF!"), 5);
        std::vector<std::string> failures;
        for (const auto& s : status.history())
            if (s.starts_with("读取失败")) failures.push_back(s);
        // Each attempt leaves one failure status, numbered 0 to 4; the last one stays shown, and
        // no prompt is raised.
        EXPECT_EQ(failures, (std::vector<std::string>{
                                "读取失败，不能连接变送器！0", "读取失败，不能连接变送器！1",
                                "读取失败，不能连接变送器！2", "读取失败，不能连接变送器！3",
                                "读取失败，不能连接变送器！4"}));
        EXPECT_EQ(status.status(), "读取失败，不能连接变送器！4");
        EXPECT_TRUE(prompter.events().empty());
        // Failed attempts fill nothing: Text_dsl keeps "123", and write all stays disabled.
        EXPECT_EQ(text("Text_dsl"), "123");
        EXPECT_EQ(text("Text_id"), "---------");
        EXPECT_FALSE(enabled("Command_write_all"));
        EXPECT_EQ(count("OWIWA=255N=3D=1E=2F=3G=5"), 0);  // no release
        // The reads that succeeded are kept in the image.
        EXPECT_EQ(image()[0x19], 0x40);
        EXPECT_EQ(image()[0x1A], 0x80);
        // Both hooks are reset so that the next case runs with only the hook it sets.
        replyOverride = nullptr;
        silent = nullptr;
    }
}

TEST_F(ReadAll, EndsCalibrationModeAndLetsTheCurrentDisplayRun) {
    struct Case {
        int currentInterval;  // 0: the meters have not been read yet
        bool currentRuns;
    };
    for (const Case& c : {Case{300, true}, Case{0, false}}) {
        SCOPED_TRACE(c.currentInterval);
        inCalibrationMode();
        auto* current = find<QTimer>("Timer_amp");
        // The timer is stopped and given the case's interval here, so whether it runs afterwards
        // comes from read all alone.
        current->stop();
        current->setInterval(c.currentInterval);

        readAll();

        EXPECT_FALSE(find<QTimer>("Timer_adc")->isActive());
        EXPECT_FALSE(isGreen(find<QPushButton>("Command_jz_en")));
        // Interval 300 leaves the timer running and 0 leaves it stopped; Text_AMP is blanked
        // either way.
        EXPECT_EQ(current->isActive(), c.currentRuns);
        EXPECT_EQ(text("Text_AMP"), "-------");
        current->stop();
    }
}

}  // namespace
}  // namespace vantor::testing
