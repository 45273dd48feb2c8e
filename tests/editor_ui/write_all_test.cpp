// Write all against the simulated board: the wire sequence, the values taken from the fields,
// and every way it stops before the save.
#include <map>

#include "editor/parameter_map.h"
#include "editor_bench.h"

namespace vantor::testing {
namespace {

// One parameter write: its start address and the number of bytes it must carry.
struct Step {
    int address;
    std::size_t size;
};
// The 39 writes in the order the board gets them.
const std::vector<Step> kWriteOrder = {
    {0x0D, 2}, {0x0F, 2}, {0x21, 4}, {0x35, 4}, {0x25, 4}, {0x39, 4}, {0x29, 4}, {0x3D, 4},
    {0x2D, 4}, {0x41, 4}, {0x31, 4}, {0x45, 4}, {0x6D, 2}, {0x4D, 4}, {0x49, 4}, {0x19, 4},
    {0x1D, 4}, {0x6F, 4}, {0x73, 4}, {0x77, 2}, {0x18, 1}, {0x00, 1}, {0x09, 1}, {0x0A, 1},
    {0x0B, 1}, {0x16, 1}, {0x15, 1}, {0x17, 1}, {0x79, 2}, {0x7B, 2}, {0x59, 4}, {0x5D, 4},
    {0x51, 4}, {0x55, 4}, {0x01, 4}, {0x7D, 2}, {0x7F, 2}, {0x11, 2}, {0x13, 2},
};

// Returns the addresses written before the given one, in board order. An address missing from
// kWriteOrder yields all 39. For example, addressesBefore(0x25) is {0x0D, 0x0F, 0x21, 0x35}.
std::vector<int> addressesBefore(int address) {
    std::vector<int> out;
    for (const Step& s : kWriteOrder) {
        if (s.address == address) break;
        out.push_back(s.address);
    }
    return out;
}

class WriteAll : public EditorBench {
  protected:
    WriteAll() {
        // Every point and both limits in use, so that every field can take the focus.
        storeOnBoard(0x15, {4});
        storeOnBoard(0x17, {1});
    }
    // Maps each write's bytes to its address; an address written more than once keeps only its
    // last bytes.
    std::map<int, std::vector<int>> writtenByAddress() const {
        std::map<int, std::vector<int>> out;
        for (const auto& w : writes()) out[w.address] = w.bytes;
        return out;
    }
};

TEST_F(WriteAll, OpensTheBoardWritesEveryParameterInOrderAndSaves) {
    readAllAndReset();

    writeAll();

    const auto cmds = commands();
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], "POWER_OFF!");
    EXPECT_EQ(cmds[1], "OWIWA=255N=3D=2E=2F=3G=7");
    // The check read at 0 comes before any parameter write.
    EXPECT_EQ(cmds[2], "OWIRA=0N=3");
    const auto w = writes();
    // 41 writes in all: the activating write, the 39 parameters and the save. w[i + 1] skips the
    // first of them.
    ASSERT_EQ(w.size(), 1 + kWriteOrder.size() + 1);  // activate, the parameters, save
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) {
        EXPECT_EQ(w[i + 1].address, kWriteOrder[i].address) << "write " << i + 1;
        EXPECT_EQ(w[i + 1].bytes.size(), kWriteOrder[i].size) << "write " << i + 1;
    }
    EXPECT_EQ(w.back(), (WireWrite{kCommandRegister, kSaveBytes}));
    // 3 + 39 + 1 = 43 commands: POWER_OFF!, the activation, the check read, the parameters and the
    // save.
    EXPECT_EQ(cmds.size(), 3 + kWriteOrder.size() + 1);  // no release afterwards

    EXPECT_TRUE(prompter.events().empty());
    // Success shows the save status, resets the bar, and leaves Frame9 and Frame12 disabled with
    // write all still enabled.
    EXPECT_EQ(status.status(), "保存数据。");
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_FALSE(enabled("Frame9"));
    EXPECT_FALSE(enabled("Frame12"));
    EXPECT_TRUE(enabled("Command_write_all"));
}

TEST_F(WriteAll, MovesTheProgressBarAfterTheMarkedWrites) {
    readAllAndReset();
    std::map<int, int> progressWhenSent;
    // Records the bar's value at the moment each write is sent, keyed by that write's address.
    port->onCommand = [&](const std::string& command) {
        if (auto w = parseWrite(command))
            seenByWindow([&] { progressWhenSent[w->address] = progress()->value(); });
    };

    writeAll();

    EXPECT_EQ(progress()->maximum(), 100);
    // The bar moves in three steps. It goes to 30 after 0x45, the 12th parameter, so 0x6D sees 30.
    // It goes to 50 after 0x77, the 20th, so 0x18 sees 50. It goes to 100 after 0x15, the 27th, so
    // the later writes checked, 0x17 and 0x13, see 100.
    const std::vector<std::pair<int, int>> expected = {{0x0D, 0},   {0x45, 0},  {0x6D, 30},
                                                       {0x77, 30},  {0x18, 50}, {0x15, 50},
                                                       {0x17, 100}, {0x13, 100}};
    for (const auto& [address, value] : expected)
        EXPECT_EQ(progressWhenSent[address], value) << "write to " << address;
}

TEST_F(WriteAll, WritesZeroWhereItMustAndNeverTheReferenceVoltage) {
    // Nonzero board values at 0x11 and 0x13, a nonzero Text_clear and a changed ComboBox_vref item
    // make it visible when these are overridden or skipped.
    storeOnBoard(0x11, {0x12, 0x34});
    storeOnBoard(0x13, {0xAB, 0xCD});
    storeOnBoard(0x0C, {3});
    readAllAndReset();
    setText("Text_clear", "5.5");
    pick("ComboBox_vref", "1.5");

    writeAll();

    const auto written = writtenByAddress();
    // 0x73, 0x11 and 0x13 are written as zeros whatever the field or the board held, 0x0C is never
    // written, and Text_clear then shows "0".
    EXPECT_EQ(written.at(0x73), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(written.at(0x11), (std::vector<int>{0, 0}));
    EXPECT_EQ(written.at(0x13), (std::vector<int>{0, 0}));
    EXPECT_EQ(written.count(0x0C), 0u);
    EXPECT_EQ(text("Text_clear"), "0");
    // Saved on the board.
    for (int a : {0x11, 0x12, 0x13, 0x14, 0x73, 0x74, 0x75, 0x76}) EXPECT_EQ(savedByte(a), 0) << a;
    // 0x0C keeps the board's 3 despite the picked "1.5".
    EXPECT_EQ(savedByte(0x0C), 3);
}

TEST_F(WriteAll, EncodesTheFieldTexts) {
    readAllAndReset();
    struct Case {
        const char* field;
        const char* text;
        int address;
        std::vector<int> bytes;
    };
    // Two-byte fields are multiplied by 1000: "1.5" → 1500 = 0x05DC, "65.535" → 0xFFFF, "4" →
    // 0x0FA0. "4660.5" lands on 4660 = 0x1234, and "-1" becomes four 0xFF bytes. Text_dsl "4"
    // gives the same pattern that the read test shows as 4.
    const std::vector<Case> cases = {
        {"Text_gain", "1.5", 0x6D, {0x05, 0xDC}},
        {"Text_pingbi", "0.0015", 0x77, {0x00, 0x02}},  // 1.5 rounds to the even 2
        {"Text_xfl", "65.535", 0x79, {0xFF, 0xFF}},
        {"Text_xfh", "0.0005", 0x7B, {0x00, 0x00}},  // 0.5 rounds to the even 0
        {"Text_dbsl", "4", 0x7D, {0x0F, 0xA0}},
        {"Text_dbsh", "20", 0x7F, {0x4E, 0x20}},
        {"Text_id", "-1", 0x01, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Text_ADACL", "4660.5", 0x0D, {0x12, 0x34}},
        {"Text_ADACH", "65535", 0x0F, {0xFF, 0xFF}},
        {"Text_lvbo", "50", 0x18, {50}},
        {"Text_pianyi", "0.1", 0x6F, floatBytes(0.1f)},
        {"Text_gyhcjl", "-2.5", 0x59, floatBytes(-2.5f)},
        {"Text_cj(3)", "12345.6", 0x41, floatBytes(12345.6f)},
        {"Text_dsl", "4", 0x19, {0x40, 0x80, 0x00, 0x00}},
    };
    for (const auto& c : cases) setText(c.field, c.text);
    // The list picks are written as their codes: "0.00" as 2, "温度类型" as 1, "3" points as 2 and
    // "打开" as 1.
    pick("ComboBox_fdp", "0.00");
    pick("ComboBox_type", "温度类型");
    pick("ComboBox_num", "3");
    pick("ComboBox_xfe", "打开");

    writeAll();

    const auto written = writtenByAddress();
    for (const auto& c : cases) EXPECT_EQ(written.at(c.address), c.bytes) << c.field;
    EXPECT_EQ(written.at(0x16), std::vector<int>{2});
    EXPECT_EQ(written.at(0x00), std::vector<int>{1});
    EXPECT_EQ(written.at(0x15), std::vector<int>{2});
    EXPECT_EQ(written.at(0x17), std::vector<int>{1});
}

TEST_F(WriteAll, LenientFieldsWriteTheirLeadingNumber) {
    struct Case {
        const char* field;
        const char* text;
        int address;
        std::vector<int> bytes;
    };
    // "2.5x" is written as 2500 = 0x09C4 and " 0.1 mm" as 100 = 0x0064. The leading space is
    // skipped, the trailing text is ignored, and no prompt is raised.
    const std::vector<Case> cases = {
        {"Text_gain", "2.5x", 0x6D, {0x09, 0xC4}},
        {"Text_pingbi", " 0.1 mm", 0x77, {0x00, 0x64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        readAllAndReset();
        setText(c.field, c.text);
        writeAll();
        EXPECT_EQ(writtenByAddress().at(c.address), c.bytes);
        EXPECT_TRUE(prompter.events().empty());
    }
}

TEST_F(WriteAll, StopsAtTheFirstWriteTheBoardRefuses) {
    struct Case {
        int address;
        int progress;  // the bar keeps its last value
    };
    // The cases sit at the bar's steps. 0x0D is the first write, sent with the bar at 0. 0x6D
    // follows the move to 30, and 0x18 follows the move to 50. 0x13 is the last write, sent at
    // 100.
    for (const Case& c : {Case{0x0D, 0}, Case{0x6D, 30}, Case{0x18, 50}, Case{0x13, 100}}) {
        SCOPED_TRACE(c.address);
        readAllAndReset();
        // Enabled by hand, so the check below shows the failure disabling it.
        find<QGroupBox>("Frame12")->setEnabled(true);
        replyOverride = [&](const std::string& command) -> std::optional<std::string> {
            const auto w = parseWrite(command);
            if (w && w->address == c.address) return "Err";
            return std::nullopt;
        };

        writeAll();

        auto expected = addressesBefore(c.address);
        expected.push_back(c.address);
        // Every write up to and including the refused one goes out, nothing after it does, and the
        // save is never sent.
        EXPECT_EQ(parameterWriteAddresses(), expected);
        EXPECT_FALSE(sentCommandGroup(kSaveBytes));
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{"写入数据出错了"});
        EXPECT_EQ(progress()->value(), c.progress);
        EXPECT_FALSE(enabled("Frame12"));
        replyOverride = nullptr;
    }
}

TEST_F(WriteAll, SaveTheBoardDoesNotConfirmIsReported) {
    readAllAndReset();
    setText("Text_dsh", "250");
    replyOverride = [&](const std::string& command) -> std::optional<std::string> {
        const auto w = parseWrite(command);
        // Only the save write is refused; every parameter write succeeds.
        if (w && w->address == kCommandRegister && w->bytes == kSaveBytes) return "Err";
        return std::nullopt;
    };

    writeAll();

    // The save still goes out; only its refusal is reported, with a prompt asking for a rewrite.
    EXPECT_TRUE(sentCommandGroup(kSaveBytes));
    EXPECT_EQ(
        prompter.messages(),
        std::vector<std::string>{"板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。"});
    replyOverride = nullptr;
    // Cleared so that the second run's prompts are checked on their own.
    prompter.clear();

    // A confirmed save says nothing.
    writeAll();
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(WriteAll, StopsBeforeAFieldWithoutAValidValue) {
    struct Case {
        const char* field;
        const char* text;
        int address;
        const char* label;  // the message names the field by its label
        const char* focus;
    };
    // Each case makes one field invalid. Some texts hold no number, or trailing junk in a strict
    // field. Others give values beyond what the bytes hold: 65536 in Text_ADACH, 65.536 → 65536 in
    // Text_xfh, 1e40 beyond a single, and a negative Text_dbsl. The rest give twin codes that no
    // item has; those cases focus the list box, not the twin.
    const std::vector<Case> cases = {
        {"Text_ADACL", "12a", 0x0D, "BSL", "Text_ADACL"},
        {"Text_ADACH", "65536", 0x0F, "BSH", "Text_ADACH"},
        {"Text_ds(3)", "1e40", 0x2D, "标准值4", "Text_ds(3)"},
        {"Text_cj(0)", "", 0x35, "采集值1", "Text_cj(0)"},
        {"Text_iuh", "abc", 0x4D, "变送满度", "Text_iuh"},
        {"Text_pianyi", "1..2", 0x6F, "偏移值", "Text_pianyi"},
        {"Text_lvbo", "abc", 0x18, "滤波系数", "Text_lvbo"},
        {"Text_pga", "12", 0x09, "放大倍数", "ComboBox_pga"},
        {"Text_fdp", "-1", 0x16, "工厂小数点", "ComboBox_fdp"},
        {"Text_xfh", "65.536", 0x7B, "限幅满度", "Text_xfh"},
        {"Text_id", "12x", 0x01, "ID", "Text_id"},
        {"Text_dbsl", "-0.001", 0x7D, "电流L", "Text_dbsl"},
        // Read leniently, but a text without any number is no gain of 0.
        {"Text_gain", "abc", 0x6D, "增益系数", "Text_gain"},
        {"Text_gain", "", 0x6D, "增益系数", "Text_gain"},
        {"Text_gain", "nan", 0x6D, "增益系数", "Text_gain"},
        {"Text_pingbi", "inf", 0x77, "小信号切除", "Text_pingbi"},
        {"Text_pingbi", "\x7f", 0x77, "小信号切除", "Text_pingbi"},
        {"Text_cj(1)", "nan", 0x39, "采集值2", "Text_cj(1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        readAllAndReset();
        setText(c.field, c.text);
        // Cleared after the read, so only the prompts from this write all are counted.
        prompter.clear();

        writeAll();

        // Nothing is written at or after the invalid field's address, and no save follows.
        EXPECT_EQ(parameterWriteAddresses(), addressesBefore(c.address));
        EXPECT_FALSE(sentCommandGroup(kSaveBytes));
        const auto messages = prompter.messages();
        ASSERT_EQ(messages.size(), 1u);
        // The single prompt names the field by its label, not by its widget name.
        EXPECT_NE(messages[0].find(c.label), std::string::npos) << messages[0];
        EXPECT_EQ(window->focusWidget(), find<QWidget>(c.focus));
    }
}

// An output range whose zero equals its full scale as the board stores them has no span, and
// the board's output divides by it: write all refuses it before the board is opened, naming both
// fields. A reversed range has a span.
TEST_F(WriteAll, AnOutputRangeWithoutSpanIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* zero;
        const char* fullScale;
        bool refused;
    };
    // "-0" and "0" are equal as numbers, and 4.0000001 rounds to the same single as 4. "100" to
    // "0" is reversed but still has a span, so it goes through.
    const std::vector<Case> cases = {
        {"50", "50", true},
        {"4", "4.0000001", true},  // the same single-precision value
        {"-0", "0", true},
        {"100", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zero) + " to " + c.fullScale);
        readAllAndReset();
        setText("Text_iul", QString::fromUtf8(c.zero));
        setText("Text_iuh", QString::fromUtf8(c.fullScale));

        writeAll();

        if (!c.refused) {
            EXPECT_TRUE(prompter.events().empty());
            EXPECT_TRUE(sentCommandGroup(kSaveBytes));
            continue;
        }
        // The refusal comes before POWER_OFF!, so not a single command is sent.
        EXPECT_TRUE(sent.empty());
        ASSERT_EQ(prompter.messages().size(), 1u);
        const std::string message = prompter.messages()[0];
        EXPECT_NE(message.find("“变送零位”与“变送满度”的值相同"), std::string::npos) << message;
        // Focus goes to Text_iul, the zero field.
        EXPECT_EQ(window->focusWidget(), find<QWidget>("Text_iul"));
    }
}

// Text typed into a list box is written when it is exactly an item, and otherwise refused
// where the box's value would be written: its old position is never written in its place.
TEST_F(WriteAll, TypedListTextIsWrittenOnlyWhenItIsAnItem) {
    struct Case {
        const char* list;
        const char* typed;
        int address;
        std::optional<int> written;  // nullopt: refused there
        const char* label;
    };
    // Only an exact item passes: "64" is the seventh item of ComboBox_pga and is written as 6, and
    // "3" points is written as 2. Refused are a different case ("5hz"), a leading or trailing
    // space, a prefix ("温度"), an empty text, and a number that is a code rather than an item ("3"
    // in ComboBox_pga).
    const std::vector<Case> cases = {
        {"ComboBox_pga", "64", 0x09, 6, "放大倍数"},
        {"ComboBox_type", "温度类型", 0x00, 1, "产品类型"},
        {"ComboBox_num", "3", 0x15, 2, "采集点数"},
        {"ComboBox_odr", "5hz", 0x0A, std::nullopt, "采集速率"},
        {"ComboBox_si", " 0.3mA", 0x0B, std::nullopt, "恒 流 源"},
        {"ComboBox_fdp", "0.00 ", 0x16, std::nullopt, "工厂小数点"},
        {"ComboBox_pga", "3", 0x09, std::nullopt, "放大倍数"},
        {"ComboBox_num", "6", 0x15, std::nullopt, "采集点数"},
        {"ComboBox_xfe", "", 0x17, std::nullopt, "限幅使能"},
        {"ComboBox_type", "温度", 0x00, std::nullopt, "产品类型"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.typed + "'");
        readAllAndReset();
        // Only the edit text changes; the selected index is left as read.
        list(c.list)->setEditText(QString::fromUtf8(c.typed));

        writeAll();

        if (c.written) {
            EXPECT_EQ(writtenByAddress().at(c.address), std::vector<int>{*c.written});
            EXPECT_TRUE(sentCommandGroup(kSaveBytes));
            EXPECT_TRUE(prompter.events().empty());
        } else {
            EXPECT_EQ(parameterWriteAddresses(), addressesBefore(c.address));
            EXPECT_FALSE(sentCommandGroup(kSaveBytes));
            ASSERT_EQ(prompter.messages().size(), 1u);
            const std::string message = prompter.messages()[0];
            EXPECT_NE(message.find(c.label), std::string::npos) << message;
            // The message quotes the typed text in “ ”, and the focus goes to the list box.
            EXPECT_NE(message.find(std::string("“") + c.typed + "”"), std::string::npos) << message;
            EXPECT_EQ(window->focusWidget(), find<QWidget>(c.list));
        }
    }
}

TEST_F(WriteAll, ReadAllPutsTheBoardsItemBackOverTypedText) {
    readAllAndReset();
    // The board's item, taken before anything is typed.
    const QString board = list("ComboBox_pga")->currentText();
    for (const char* name : {"ComboBox_pga", "ComboBox_type"})
        list(name)->setEditText(QStringLiteral("abc"));

    // A second read all, after "abc" was typed into both boxes.
    readAllAndReset();
    writeAll();

    EXPECT_EQ(list("ComboBox_pga")->currentText(), board);
    // Both boxes are back on board items, so write all raises no prompt and saves.
    EXPECT_EQ(list("ComboBox_type")->currentText(), "压力类型");
    EXPECT_TRUE(prompter.events().empty());
    EXPECT_TRUE(sentCommandGroup(kSaveBytes));
}

TEST_F(WriteAll, BoardThatDoesNotAnswerTheCheckReadGetsNoWrite) {
    struct Case {
        int failures;
        bool writes;
    };
    // Five failed check reads stop write all. Four failures are followed by a fifth attempt that
    // succeeds and writes.
    for (const Case& c : {Case{5, false}, Case{4, true}}) {
        SCOPED_TRACE(c.failures);
        readAllAndReset();
        setText("Text_clear", "1.000");
        // Set green so the check below shows write all clearing it, whether or not any write
        // happens.
        ui::setButtonColour(find<QPushButton>("Command_dac_jz"), ui::kGreen);
        int failed = 0;
        replyOverride = [&](const std::string& command) -> std::optional<std::string> {
            // Only the first c.failures check reads at 0 get "Err".
            if (command != "OWIRA=0N=3" || failed == c.failures) return std::nullopt;
            ++failed;
            return "Err";
        };

        writeAll();

        // One POWER_OFF! per attempt: 5 when none succeeds, 4 + 1 when the fifth passes.
        EXPECT_EQ(count("POWER_OFF!"), c.failures + (c.writes ? 1 : 0));
        EXPECT_FALSE(isGreen(find<QPushButton>("Command_dac_jz")));
        std::vector<std::string> retries;
        for (const auto& s : status.history())
            if (s.starts_with("激活板卡。") && s != "激活板卡。") retries.push_back(s);
        ASSERT_EQ(retries.size(), static_cast<std::size_t>(c.failures));
        EXPECT_EQ(retries.back(), "激活板卡。" + std::to_string(c.failures - 1));
        if (c.writes) {
            EXPECT_EQ(parameterWriteAddresses().size(), kWriteOrder.size());
            EXPECT_TRUE(prompter.events().empty());
        } else {
            EXPECT_TRUE(parameterWriteAddresses().empty());
            EXPECT_EQ(
                prompter.messages(),
                std::vector<std::string>{"无法读取板卡数据，请检查板卡接线。本次操作将停止执行。"});
            // Nothing was written, so Text_clear keeps "1.000"; a successful write all turns it
            // into "0".
            EXPECT_EQ(text("Text_clear"), "1.000");
        }
        replyOverride = nullptr;
    }
}

TEST_F(WriteAll, DisabledLimitFieldsStillWriteBackTheBoardsLimits) {
    // Limit code 0 disables both limit fields, while the board holds 4000 and 20000 in them.
    storeOnBoard(0x17, {0});
    storeOnBoard(0x79, {0x0F, 0xA0});
    storeOnBoard(0x7B, {0x4E, 0x20});
    readAllAndReset();
    ASSERT_EQ(list("ComboBox_xfe")->currentText(), "关闭");
    ASSERT_FALSE(enabled("Text_xfl"));
    ASSERT_FALSE(enabled("Text_xfh"));

    writeAll();

    const auto written = writtenByAddress();
    // The disabled fields' board values go back unchanged, with code 0 for the enable.
    EXPECT_EQ(written.at(0x17), std::vector<int>{0});
    EXPECT_EQ(written.at(0x79), (std::vector<int>{0x0F, 0xA0}));
    EXPECT_EQ(written.at(0x7B), (std::vector<int>{0x4E, 0x20}));
    EXPECT_TRUE(sentCommandGroup(kSaveBytes));
    EXPECT_TRUE(prompter.events().empty());
}

// Spreading the standard values can leave texts that are no number, or none a single holds,
// in the points beyond the chosen count. Their fields are disabled, so the user cannot correct
// them: write all keeps the board's value there, byte for byte, and goes on. A point in use
// that holds no number still stops it.
TEST_F(WriteAll, UnusedPointsThatHoldNoNumberKeepTheBoardsValues) {
    const std::map<std::string, std::vector<std::uint8_t>> board = {
        {"Text_ds(3)", {0x3F, 0x80, 0x00, 0x01}},  // 1.0000001: not rewritten as "1"
        {"Text_ds(4)", {0x43, 0xE4, 0x20, 0x00}},  // 456.25
        {"Text_cj(3)", {0x3F, 0x00, 0x00, 0x00}},  // 0.5
        {"Text_cj(4)", {0x7F, 0xC0, 0x00, 0x00}},  // no number: shown as "1.#QNAN"
    };
    struct Stop {
        int address;
        const char* label;
    };
    struct Case {
        const char* type;
        const char* low;
        const char* high;
        const char* points;
        std::vector<std::string> kept;  // unused points that hold no writable value
        std::optional<Stop> stop;
    };
    const std::vector<Case> cases = {
        // Full scale beyond 850 °C: the resistances fall below the sensor's range.
        {"温度类型", "0", "900", "3", {"Text_ds(3)", "Text_ds(4)", "Text_cj(4)"}, {}},
        {"温度类型", "100", "-300", "3", {"Text_ds(3)", "Text_ds(4)", "Text_cj(4)"}, {}},
        {"温度类型", "-150", "-200", "2", {"Text_ds(3)", "Text_ds(4)", "Text_cj(4)"}, {}},
        {"温度类型", "0", "900", "4", {"Text_cj(4)"}, {}},
        {"压力类型", "0", "10", "3", {"Text_cj(4)"}, {}},
        // The spread goes on past what a single holds.
        {"压力类型", "0", "1e38", "2", {"Text_ds(4)", "Text_cj(4)"}, {}},
        // Points in use that hold no number.
        {"温度类型", "0", "900", "2", {}, Stop{0x25, "标准值2"}},
        {"温度类型", "-250", "100", "4", {}, Stop{0x21, "标准值1"}},
        {"压力类型", "0", "10", "5", {}, Stop{0x45, "采集值5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.low + ".." + c.high + " " + c.points);
        // Each field's board bytes go to that field's own address, found through
        // editor::findByField.
        for (const auto& [field, bytes] : board)
            storeOnBoard(editor::findByField(field)->address, bytes);
        readAllAndReset();
        // The type, range and point count are set, and then Command_jfd spreads the standard
        // values over the points.
        pick("ComboBox_type", QString::fromUtf8(c.type));
        setText("Text_dsl", c.low);
        setText("Text_dsh", c.high);
        pick("ComboBox_num", QString::fromUtf8(c.points));
        click("Command_jfd");
        // Precondition: each kept field is disabled and its text does not parse as a float, so
        // write all cannot take its value from the field.
        for (const auto& field : c.kept) {
            ASSERT_FALSE(enabled(field)) << field;
            bool isSingle = false;
            text(field).toFloat(&isSingle);
            ASSERT_FALSE(isSingle) << text(field).toStdString();
        }

        writeAll();

        // A point in use that holds no number stops write all at its address, names the point by
        // its label, and sends no save.
        if (c.stop) {
            EXPECT_EQ(parameterWriteAddresses(), addressesBefore(c.stop->address));
            EXPECT_FALSE(sentCommandGroup(kSaveBytes));
            ASSERT_EQ(prompter.messages().size(), 1u);
            EXPECT_NE(prompter.messages()[0].find(c.stop->label), std::string::npos)
                << prompter.messages()[0];
            continue;
        }
        // Otherwise all 39 writes go out in board order, and the save follows with no prompt.
        std::vector<int> all;
        for (const Step& step : kWriteOrder) all.push_back(step.address);
        EXPECT_EQ(parameterWriteAddresses(), all);
        EXPECT_TRUE(sentCommandGroup(kSaveBytes));
        EXPECT_TRUE(prompter.events().empty());
        const auto written = writtenByAddress();
        // For each kept field, both the bytes sent and the bytes the board saves match what the
        // board held before the read.
        for (const auto& field : c.kept) {
            const int address = editor::findByField(field)->address;
            const auto& bytes = board.at(field);
            const auto it = written.find(address);
            ASSERT_NE(it, written.end()) << field;
            EXPECT_EQ(it->second, std::vector<int>(bytes.begin(), bytes.end())) << field;
            for (std::size_t k = 0; k < bytes.size(); ++k)
                EXPECT_EQ(savedByte(address + static_cast<int>(k)), bytes[k]) << field;
        }
    }
}

TEST_F(WriteAll, BlanksTheCurrentDisplayOnceTheBoardAnswers) {
    struct Case {
        int checkFailures;
        const char* amp;  // Text_AMP after the click
    };
    // With a working check read, Text_AMP is blanked. After five failures nothing is written, and
    // the typed "4.012" stays.
    for (const Case& c : {Case{0, "-------"}, Case{5, "4.012"}}) {
        SCOPED_TRACE(c.checkFailures);
        readAllAndReset();
        setText("Text_AMP", "4.012");
        int failed = 0;
        replyOverride = [&](const std::string& command) -> std::optional<std::string> {
            if (command != "OWIRA=0N=3" || failed == c.checkFailures) return std::nullopt;
            ++failed;
            return "Err";
        };
        std::optional<std::string> ampAtCheckRead;
        std::optional<std::string> ampAtFirstWrite;
        // Captures Text_AMP at the first check read and at the first write that is not to
        // kCommandRegister.
        port->onCommand = [&](const std::string& command) {
            const auto w = parseWrite(command);
            seenByWindow([&] {
                if (command == "OWIRA=0N=3" && !ampAtCheckRead)
                    ampAtCheckRead = text("Text_AMP").toStdString();
                if (w && w->address != kCommandRegister && !ampAtFirstWrite)
                    ampAtFirstWrite = text("Text_AMP").toStdString();
            });
        };

        writeAll();
        port->onCommand = nullptr;

        EXPECT_EQ(ampAtCheckRead, "4.012");  // not before the board has answered
        // The display is blanked between the check read and the first parameter write. When no
        // parameter write happens, that second capture never takes place.
        if (c.checkFailures == 0)
            EXPECT_EQ(ampAtFirstWrite, "-------");
        else
            EXPECT_FALSE(ampAtFirstWrite);
        EXPECT_EQ(text("Text_AMP"), c.amp);
        replyOverride = nullptr;
    }
}

TEST_F(WriteAll, EndsCalibrationMode) {
    readAllAndReset();
    inCalibrationMode();

    writeAll();

    EXPECT_FALSE(find<QTimer>("Timer_adc")->isActive());
    EXPECT_FALSE(isGreen(find<QPushButton>("Command_jz_en")));
}

TEST_F(WriteAll, ValuesSurviveAPowerCycle) {
    readAllAndReset();
    setText("Text_dsh", "250");
    setText("Text_gain", "1.25");
    setText("Text_id", "20240917");
    pick("ComboBox_pga", "64");

    writeAll();
    readAll();  // powers the board off first, which reloads its saved registers

    EXPECT_EQ(text("Text_dsh"), "250");
    // Text_iuh was never typed, yet it reads back 250, the value given to Text_dsh.
    EXPECT_EQ(text("Text_iuh"), "250");
    // Text_gain comes back with three decimals.
    EXPECT_EQ(text("Text_gain"), "1.250");
    EXPECT_EQ(text("Text_id"), "20240917");
    EXPECT_EQ(list("ComboBox_pga")->currentText(), "64");
}

TEST_F(WriteAll, BoardCodesBeyondAListAreWrittenBackUnchanged) {
    struct Case {
        int address;
        std::uint8_t value;
        const char* twin;  // empty for a list without twin
        const char* list;
    };
    // These codes lie past each list's items. Read all selects nothing and the twin shows the
    // code; write all then sends the code back unchanged, with no prompt.
    const std::vector<Case> cases = {
        {0x09, 9, "Text_pga", "ComboBox_pga"},   {0x0A, 8, "Text_odr", "ComboBox_odr"},
        {0x0B, 2, "Text_si", "ComboBox_si"},     {0x16, 200, "Text_fdp", "ComboBox_fdp"},
        {0x17, 5, "Text_xf_en", "ComboBox_xfe"}, {0x00, 3, "", "ComboBox_type"},
    };
    for (const auto& c : cases) storeOnBoard(c.address, {c.value});
    readAllAndReset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Index -1 and an empty text mean that no item is selected.
        EXPECT_EQ(list(c.list)->currentIndex(), -1);
        EXPECT_TRUE(list(c.list)->currentText().isEmpty());
        if (*c.twin) {
            EXPECT_EQ(text(c.twin), QString::number(c.value));
        }
    }
    EXPECT_TRUE(enabled("Text_xfl"));  // only "关闭" disables the limits

    writeAll();

    const auto written = writtenByAddress();
    for (const auto& c : cases)
        EXPECT_EQ(written.at(c.address), std::vector<int>{c.value}) << c.list;
    EXPECT_TRUE(prompter.events().empty());
}

TEST_F(WriteAll, PointCountBeyondTheListBecomesTwoPoints) {
    storeOnBoard(0x15, {7});
    readAllAndReset();
    // Code 7 lies past the list and shows as "2". Write all sends it as 1, one below the item,
    // just as "3" is sent as 2.
    EXPECT_EQ(list("ComboBox_num")->currentText(), "2");

    writeAll();

    EXPECT_EQ(writtenByAddress().at(0x15), std::vector<int>{1});
}

}  // namespace
}  // namespace vantor::testing
