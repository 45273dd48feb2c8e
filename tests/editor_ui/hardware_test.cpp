// The hardware parameters with their twins and "应用参数", the product type, the
// identification number's range check and "变送反向".
#include "editor/parameter_map.h"
#include "editor_bench.h"

namespace vantor::testing {
namespace {

using Hardware = EditorBench;

// Each case runs both directions. Picking an item writes its position into the twin, clearing the
// selection writes -1, and typing the position back reselects the item. vref holds "3" at 0 and
// "3.0" at 4, so items match by exact text.
TEST_F(Hardware, ListAndTwinKeepEachOtherInStep) {
    struct Case {
        const char* list;
        const char* twin;
        const char* item;
        const char* position;
    };
    const std::vector<Case> cases = {
        {"ComboBox_pga", "Text_pga", "64", "6"},    {"ComboBox_pga", "Text_pga", "256", "8"},
        {"ComboBox_odr", "Text_odr", "320Hz", "7"}, {"ComboBox_si", "Text_si", "0.3mA", "1"},
        {"ComboBox_vref", "Text_vref", "3.0", "4"}, {"ComboBox_vref", "Text_vref", "3", "0"},
        {"ComboBox_fdp", "Text_fdp", "0.00", "2"},  {"ComboBox_xfe", "Text_xf_en", "打开", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.item);
        pick(c.list, c.item);
        EXPECT_EQ(text(c.twin).toStdString(), c.position);

        list(c.list)->setCurrentIndex(-1);
        EXPECT_EQ(text(c.twin), "-1");
        setText(c.twin, c.position);
        EXPECT_EQ(list(c.list)->currentText().toStdString(), c.item);
    }
    // Keeping lists and twins in step sends nothing.
    EXPECT_TRUE(sent.empty());
}

// A twin text that is out of range, negative, non-numeric or empty clears the list's selection,
// even after a pick.
TEST_F(Hardware, TwinWithoutAPositionOfItsListLeavesTheListEmpty) {
    for (const char* twinText : {"9", "-3", "abc", ""}) {
        SCOPED_TRACE(twinText);
        pick("ComboBox_pga", "4");
        setText("Text_pga", twinText);
        EXPECT_EQ(list("ComboBox_pga")->currentIndex(), -1);
        EXPECT_EQ(text("Text_pga"), twinText);  // kept as it is
    }
}

// Typing into a list box is a pick only when the text is exactly one of its items; any other
// text leaves the chosen position alone (a write refuses it, see write all and apply).
TEST_F(Hardware, TypedTextChoosesOnlyAnItemItIsExactly) {
    struct Case {
        const char* list;
        const char* before;  // picked first
        const char* typed;
        const char* chosen;  // the item chosen afterwards
    };
    const std::vector<Case> cases = {
        {"ComboBox_pga", "4", "64", "64"},
        {"ComboBox_vref", "3", "3.0", "3.0"},
        {"ComboBox_vref", "3.0", "3", "3"},
        {"ComboBox_odr", "10Hz", "5hz", "10Hz"},
        {"ComboBox_odr", "10Hz", " 5Hz", "10Hz"},
        {"ComboBox_si", "0.5mA", "0.3mA ", "0.5mA"},
        {"ComboBox_pga", "4", "3", "4"},
        {"ComboBox_fdp", "0.0", "", "0.0"},
        {"ComboBox_type", "压力类型", "温度类型", "温度类型"},
        {"ComboBox_xfe", "打开", "关闭", "关闭"},
        {"ComboBox_num", "5", "1", "2"},  // as picking "1" does
        {"ComboBox_num", "5", "3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.typed + "'");
        pick(c.list, QString::fromUtf8(c.before));
        auto* box = list(c.list);

        // Typing into the box; whether this counts as a pick is up to the window.
        box->setEditText(QString::fromUtf8(c.typed));

        // Reads the item at the current index rather than currentText, since the edit text can
        // differ from the chosen item.
        EXPECT_EQ(box->itemText(box->currentIndex()).toStdString(), c.chosen);
        const std::string_view twin = editor::findList(c.list)->twin;
        // Lists without a twin, such as the type and count lists, skip the twin check.
        if (!twin.empty()) {
            EXPECT_EQ(text(std::string(twin)), QString::number(box->currentIndex()));
        }
    }
    // What a pick runs ran: the image's product type, the limit fields, the points in use.
    EXPECT_EQ(image()[0], 1);
    // The last cases decide these: the limit switch ended on 关闭, which disables the limit fields,
    // and a count of 3 enables points 0 to 2 only.
    EXPECT_FALSE(enabled("Text_xfl"));
    EXPECT_TRUE(enabled("Text_ds(2)"));
    EXPECT_FALSE(enabled("Text_ds(3)"));
    EXPECT_TRUE(sent.empty());
}

// The limit fields follow the switch whether it is picked or its twin is typed. 关闭 puts 0 in the
// twin, and typing 0 disables them again.
TEST_F(Hardware, LimitEnableSwitchesTheLimitFields) {
    pick("ComboBox_xfe", "关闭");
    EXPECT_FALSE(enabled("Text_xfl"));
    EXPECT_FALSE(enabled("Text_xfh"));
    EXPECT_EQ(text("Text_xf_en"), "0");
    pick("ComboBox_xfe", "打开");
    EXPECT_TRUE(enabled("Text_xfl"));
    EXPECT_TRUE(enabled("Text_xfh"));
    setText("Text_xf_en", "0");
    EXPECT_FALSE(enabled("Text_xfl"));
}

// The product type changes byte 0 of the register image (1 for 温度类型, 0 for 压力类型) and sends
// nothing.
TEST_F(Hardware, ProductTypeGoesIntoTheImageOnly) {
    pick("ComboBox_type", "温度类型");
    EXPECT_EQ(image()[0], 1);
    pick("ComboBox_type", "压力类型");
    EXPECT_EQ(image()[0], 0);
    EXPECT_TRUE(sent.empty());
}

// Values within signed 32 bits pass, as does 12x. Over-range values, even with trailing letters,
// bring the range message and leave the field showing 000000.
TEST_F(Hardware, IdentificationNumberMustFitSigned32Bits) {
    struct Case {
        const char* typed;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"2147483648", true},  {"-2147483649", true},  {"99999999999abc", true},
        {"2147483647", false}, {"-2147483648", false}, {"12x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        setText("Text_id", c.typed);
        if (c.refused) {
            EXPECT_EQ(prompter.messages(), std::vector<std::string>{"数据超范围"});
            EXPECT_EQ(text("Text_id"), "000000");
        } else {
            EXPECT_TRUE(prompter.events().empty());
            EXPECT_EQ(text("Text_id"), c.typed);
        }
    }
}

// Command_iulhb swaps the two output range texts as typed, so two presses restore them.
TEST_F(Hardware, ReverseSwapsTheOutputRangeTwice) {
    setText("Text_iul", "4");
    setText("Text_iuh", "20.5");
    click("Command_iulhb");
    EXPECT_EQ(text("Text_iul"), "20.5");
    EXPECT_EQ(text("Text_iuh"), "4");
    click("Command_iulhb");
    EXPECT_EQ(text("Text_iul"), "4");
    EXPECT_EQ(text("Text_iuh"), "20.5");
    EXPECT_TRUE(sent.empty());
}

// Before read all the lists are empty, so apply only shows the read-first message and keeps its
// button enabled.
TEST_F(Hardware, ApplyRefusesBeforeTheListsAreFilled) {
    click("Command_yjcs_en");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"请先读取数据，在进行写入操作。"});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(enabled("Command_yjcs_en"));
}

// Each case starts from read all with empty logs, picks four items and applies. The four parameter
// writes carry each item's list position: 32 at 5, 5Hz at 1, 0.5mA at 0, and vref 3.0 at 4, 3 at
// 0, 2.4 at 3. A last write to the command register then either saves or enables calculation,
// depending on calibration mode.
TEST_F(Hardware, ApplyWritesTheFourCodesThenSavesOrComputes) {
    struct Case {
        bool calibrationMode;
        const char* vref;
        int vrefCode;
    };
    for (const Case& c : {Case{false, "3.0", 4}, Case{false, "3", 0}, Case{true, "2.4", 3}}) {
        SCOPED_TRACE(std::string(c.calibrationMode ? "calibration mode " : "") + c.vref);
        readAllAndReset();
        inCalibrationMode(c.calibrationMode);
        pick("ComboBox_pga", "32");
        pick("ComboBox_odr", "5Hz");
        pick("ComboBox_si", "0.5mA");
        pick("ComboBox_vref", c.vref);
        bool applyEnabledMeanwhile = true;
        // Runs as each command is sent; the check is made through seenByWindow, so the flag turns
        // false if the apply button was disabled while any command was on the wire.
        port->onCommand = [&](const std::string&) {
            seenByWindow([&] {
                applyEnabledMeanwhile = applyEnabledMeanwhile && enabled("Command_yjcs_en");
            });
        };

        click("Command_yjcs_en");
        // The watch covers the apply only: its flag goes out of scope with this case.
        port->onCommand = nullptr;

        const auto cmds = commands();
        ASSERT_GE(cmds.size(), 3u);
        EXPECT_EQ(cmds[0], "POWER_OFF!");
        EXPECT_EQ(cmds[1], "OWIWA=255N=3D=2E=2F=3G=7");
        // This is the check read that later tests answer with Err to stop apply.
        EXPECT_EQ(cmds[2], "OWIRA=0N=3");
        const auto w = writes();
        ASSERT_EQ(w.size(), 6u);
        EXPECT_EQ(w[1], (WireWrite{0x09, {5}}));
        EXPECT_EQ(w[2], (WireWrite{0x0A, {1}}));
        EXPECT_EQ(w[3], (WireWrite{0x0B, {0}}));
        EXPECT_EQ(w[4], (WireWrite{0x0C, {c.vrefCode}}));
        EXPECT_EQ(w[5],
                  (WireWrite{kCommandRegister, c.calibrationMode ? kCalcEnableBytes : kSaveBytes}));
        // In calibration mode apply starts Timer_adc instead of saving; otherwise the save makes
        // the vref code reach the saved copy of 0x0C.
        EXPECT_EQ(find<QTimer>("Timer_adc")->isActive(), c.calibrationMode);
        EXPECT_EQ(status.status(), c.calibrationMode ? "计算使能。" : "保存数据。");
        EXPECT_FALSE(applyEnabledMeanwhile);
        EXPECT_TRUE(enabled("Command_yjcs_en"));
        EXPECT_TRUE(prompter.events().empty());
        if (!c.calibrationMode) {
            EXPECT_EQ(savedByte(0x0C), c.vrefCode);
        }
        // Reset so the next case starts in normal mode.
        inCalibrationMode(false);
    }
}

// Only the save on the command register is answered Err; an unconfirmed save still re-enables the
// apply button.
TEST_F(Hardware, ApplyReportsASaveTheBoardDoesNotConfirm) {
    readAllAndReset();
    replyOverride = [&](const std::string& command) -> std::optional<std::string> {
        const auto w = parseWrite(command);
        if (w && w->address == kCommandRegister && w->bytes == kSaveBytes) return "Err";
        return std::nullopt;
    };

    click("Command_yjcs_en");

    EXPECT_EQ(
        prompter.messages(),
        std::vector<std::string>{"板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。"});
    EXPECT_TRUE(enabled("Command_yjcs_en"));
    replyOverride = nullptr;
}

TEST_F(Hardware, ApplyGivesUpAfterOneUnansweredCheckRead) {
    readAllAndReset();
    // The DAC button colour and progress 40 are set first, so the test can see the failure reset
    // them.
    inCalibrationMode();
    ui::setButtonColour(find<QPushButton>("Command_dac_jz"), ui::kGreen);
    progress()->setValue(40);
    replyOverride = [](const std::string& command) -> std::optional<std::string> {
        if (command == "OWIRA=0N=3") return "Err";
        return std::nullopt;
    };

    // One Err on the check read is enough: one power-off, no parameter writes, no retry.
    click("Command_yjcs_en");

    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{"无法读取板卡数据，请检查板卡接线。本次操作将停止执行。"});
    EXPECT_EQ(count("POWER_OFF!"), 1);
    EXPECT_TRUE(parameterWriteAddresses().empty());
    EXPECT_FALSE(isGreen(find<QPushButton>("Command_dac_jz")));
    // The calibration-mode colour is kept, while the DAC button, the timer and the progress bar
    // are reset.
    EXPECT_TRUE(isGreen(find<QPushButton>("Command_jz_en")));
    EXPECT_FALSE(find<QTimer>("Timer_adc")->isActive());
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_TRUE(enabled("Command_yjcs_en"));
}

// Err on the write to 0x0B stops apply there. 0x09, 0x0A and 0x0B are sent, but 0x0C and the
// closing save or calculation enable never are.
TEST_F(Hardware, ApplyStopsAtAWriteTheBoardRefuses) {
    for (bool calibrationMode : {false, true}) {
        SCOPED_TRACE(calibrationMode ? "calibration mode" : "normal mode");
        readAllAndReset();
        inCalibrationMode(calibrationMode);
        replyOverride = [](const std::string& command) -> std::optional<std::string> {
            const auto w = parseWrite(command);
            if (w && w->address == 0x0B) return "Err";
            return std::nullopt;
        };

        click("Command_yjcs_en");

        EXPECT_EQ(parameterWriteAddresses(), (std::vector<int>{0x09, 0x0A, 0x0B}));
        EXPECT_FALSE(sentCommandGroup(kSaveBytes));
        EXPECT_FALSE(sentCommandGroup(kCalcEnableBytes));
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{"写入数据出错了"});
        EXPECT_TRUE(enabled("Command_yjcs_en"));
        // The monitor stays stopped; the calibration-mode colour is left as it was.
        EXPECT_FALSE(find<QTimer>("Timer_adc")->isActive());
        EXPECT_EQ(isGreen(find<QPushButton>("Command_jz_en")), calibrationMode);
        replyOverride = nullptr;
    }
}

// Typed text is checked per list in register order, so a box whose text is not exactly an item
// stops apply before its own register. The odr case stops after 0x09, and the vref case after 0x09
// to 0x0B. An empty box stops apply before any write. vref is picked as 1.5 first, so the accepted
// case saves code 4 from the typed 3.0.
TEST_F(Hardware, ApplyWritesATypedItemAndRefusesOtherTypedText) {
    struct Case {
        const char* list;
        const char* typed;
        std::vector<int> written;  // parameter writes, in order
        const char* message;       // empty: none
    };
    const std::vector<Case> cases = {
        {"ComboBox_vref", "3.0", {0x09, 0x0A, 0x0B, 0x0C}, ""},
        {"ComboBox_vref", "3.00", {0x09, 0x0A, 0x0B}, "“基准电压”的值“3.00”不是列表中的选项"},
        {"ComboBox_odr", "5HZ", {0x09}, "“采集速率”的值“5HZ”不是列表中的选项"},
        {"ComboBox_pga", "3", {}, "“放大倍数”的值“3”不是列表中的选项"},
        // An empty box looks like one never filled by read all.
        {"ComboBox_si", "", {}, "请先读取数据，在进行写入操作。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " '" + c.typed + "'");
        readAllAndReset();
        pick("ComboBox_vref", "1.5");
        list(c.list)->setEditText(QString::fromUtf8(c.typed));

        click("Command_yjcs_en");

        EXPECT_EQ(parameterWriteAddresses(), c.written);
        // *c.message tests for a non-empty text; the prompt is matched as a substring.
        if (*c.message) {
            ASSERT_EQ(prompter.messages().size(), 1u);
            EXPECT_NE(prompter.messages()[0].find(c.message), std::string::npos)
                << prompter.messages()[0];
            EXPECT_FALSE(sentCommandGroup(kSaveBytes));
        } else {
            EXPECT_TRUE(prompter.events().empty());
            EXPECT_EQ(savedByte(0x0C), 4);
        }
        EXPECT_TRUE(enabled("Command_yjcs_en"));
    }
}

// Code 9 is one past the nine pga items, so after read all the list shows no item and apply acts
// as if the lists were never filled.
TEST_F(Hardware, ApplyRefusesWhileABoardCodeBeyondTheListIsShownAsNoItem) {
    storeOnBoard(0x09, {9});
    readAllAndReset();

    click("Command_yjcs_en");

    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"请先读取数据，在进行写入操作。"});
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace vantor::testing
