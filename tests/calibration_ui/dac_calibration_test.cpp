/*
 * Exercises the DAC current calibration behind Command_dac_jz and the output checks behind
 * Command_adacl and Command_adach. The calibration activates the board, drives codes 4000 and
 * 19000 in direct output, and takes an A_ADP ammeter reading after each with a settling pause. It
 * then fits a line through the two readings, writes the codes for the low and high targets to 0x0D
 * and 0x0F, writes zeros to 0x11 and 0x13, and sends the save group. An unusable reading, an
 * out-of-range code, or a refused or unanswered step ends it with one message, nothing written or
 * saved, and the board back in Running mode. Each test sets ammeter to the two readings, returned
 * in order.
 */
#include "calibration_bench.h"

namespace vantor::testing {
namespace {

// The single prompt given when either target field is empty, before anything is sent.
const std::string kReadAllFirst = "先读取全部数据，在进行本次操作。";

// Direct-output group: the code high byte first, then two fixed bytes. For example, 4000 → {15,
// 160, 0xAC, 0x12}.
std::vector<int> dacOutput(int code) {
    return {code >> 8, code & 0xFF, 0xAC, 0x12};
}
// Parameter word, high byte first. For example, 20000 → {78, 32} (78 × 256 + 32).
std::vector<int> word(int code) {
    return {code >> 8, code & 0xFF};
}

class DacCalibrationTest : public CalibrationBench {
  protected:
    // Every test starts after readAll() with targets 4.000 and 20.000, which cases may override.
    void SetUp() override {
        readAll();
        setTargets("4.000", "20.000");
    }
    void setTargets(const char* low, const char* high) {
        setText("Text_dbsl", QString::fromUtf8(low));
        setText("Text_dbsh", QString::fromUtf8(high));
    }
    // Finds the index of the first command at or after from that writes exactly group to
    // kCommandRegister, or nullopt if there is none.
    std::optional<std::size_t> groupAt(const std::vector<int>& group, std::size_t from = 0) const {
        return indexOf(
            [&](const std::string& c) {
                const auto w = parseWrite(c);
                return w && w->address == kCommandRegister && w->bytes == group;
            },
            from);
    }
    // Gives the send time of the command at index. value() throws if the search found nothing,
    // which fails the test.
    std::int64_t at(std::optional<std::size_t> index) const { return sent.at(index.value()).atMs; }
};

// The driven codes are always 4000 and 19000, so the slope is 15000 / (high − low reading) codes
// per mA, and a target t gives 4000 + (t − low reading) × slope. In the second row the slope is
// 15000 / 15 = 1000, so 4.000 gives 4000 + 0.5 × 1000 = 4500.
struct FitCase {
    const char* lowReading;
    const char* highReading;
    const char* targetLow;
    const char* targetHigh;
    int lowCode;
    int highCode;
};

TEST_F(DacCalibrationTest, CodesForTheTargetsAreWrittenAndSaved) {
    const std::vector<FitCase> cases = {
        {"4.000", "19.000", "4.000", "20.000", 4000, 20000},
        {"3.500", "18.500", "4.000", "20.000", 4500, 20500},
        {"4.100", "19.100", "4.000", "20.000", 3900, 19900},
        // Exactly n + 0.5 (a slope of 1/64 mA per step is exact) rounds up, even from even n.
        {"0.000", "234.375", "0.0078125", "234.3828125", 4001, 19001},
        // The ammeter's text is taken through "0.000".
        {"4", "19.0004", "4.000", "20.000", 4000, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lowReading) + " / " + c.highReading);
        setTargets(c.targetLow, c.targetHigh);
        ammeter = {c.lowReading, c.highReading};
        forget();

        click("Command_dac_jz");

        EXPECT_EQ(text("Text_ADACL"), QString::number(c.lowCode));
        EXPECT_EQ(text("Text_ADACH"), QString::number(c.highCode));
        // Only the two fitted codes are written; the other two words are zero.
        EXPECT_EQ(parameterWrites(), (std::vector<WireWrite>{{0x0D, word(c.lowCode)},
                                                             {0x0F, word(c.highCode)},
                                                             {0x11, {0, 0}},
                                                             {0x13, {0, 0}}}));
        // Activation comes once, direct output precedes each test code, and the save group comes
        // last. The driven codes do not depend on the targets.
        EXPECT_EQ(commandGroups(),
                  (std::vector<std::vector<int>>{kActivateBytes, kDirectBytes, dacOutput(4000),
                                                 kDirectBytes, dacOutput(19000), kSaveBytes}));
        // Exactly two ammeter readings are taken.
        EXPECT_EQ(count("A_ADP"), 2);
        EXPECT_TRUE(prompter.messages().empty());
        EXPECT_TRUE(green("Command_dac_jz"));
        EXPECT_EQ(status.status(), "保存数据。");
        EXPECT_TRUE(std::find(status.history().begin(), status.history().end(),
                              "当前板卡DAC基准电流校准成功。") != status.history().end());
        // After success the progress bar returns to 0 and both frames are disabled.
        EXPECT_EQ(bar("ProgressBar")->value(), 0);
        EXPECT_FALSE(enabled("Frame9"));
        EXPECT_FALSE(enabled("Frame12"));
        // Saved: a power cycle keeps the new codes.
        const auto& saved = debugger.board().nonVolatile();
        // Each code is stored high byte first at its address and its successor.
        EXPECT_EQ(saved[0x0D] * 256 + saved[0x0E], c.lowCode);
        EXPECT_EQ(saved[0x0F] * 256 + saved[0x10], c.highCode);
    }
}

TEST_F(DacCalibrationTest, SaveTheBoardDoesNotConfirmIsReported) {
    ammeter = {"4.000", "19.000"};
    // Replaces the reply to this one read with "Err". The computed codes are still shown, but the
    // missing confirmation is reported.
    readReplies["OWIWA=255N=3D=5E=8F=170G=9"] = "Err";
    forget();

    click("Command_dac_jz");

    EXPECT_EQ(text("Text_ADACH"), "20000");
    EXPECT_EQ(
        prompter.messages(),
        std::vector<std::string>{"板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。"});
}

TEST_F(DacCalibrationTest, StepsGoOutInOrderWithTheirSettlingTimes) {
    ammeter = {"4.000", "19.000"};
    click("Command_dac_jz");

    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].command, kPowerOff);
    // The activation write follows the power-off by at least 90 ms.
    EXPECT_GE(sent[1].atMs - sent[0].atMs, 90);
    const auto low = groupAt(dacOutput(4000));
    const auto firstReading = indexOf([](const std::string& c) { return c == "A_ADP"; });
    const auto high = groupAt(dacOutput(19000));
    const auto secondReading =
        indexOf([](const std::string& c) { return c == "A_ADP"; }, firstReading.value() + 1);
    ASSERT_TRUE(low && firstReading && high && secondReading);
    EXPECT_LT(*low, *firstReading);
    EXPECT_LT(*firstReading, *high);
    EXPECT_LT(*high, *secondReading);
    // The board settles 3000–3500 ms after the low code before the reading, and 3500–4000 ms after
    // the high code.
    EXPECT_GE(at(firstReading) - at(low), 3000);
    EXPECT_LT(at(firstReading) - at(low), 3500);
    EXPECT_GE(at(secondReading) - at(high), 3500);
    EXPECT_LT(at(secondReading) - at(high), 4000);
    const std::vector<std::string> expectedStatus = {"激活板卡。", "读取数据。", "写入零位DAC值。",
                                                     "写入满度DAC值。", "计算校准值。"};
    // The first five statuses follow the steps in order.
    std::vector<std::string> firstFive(status.history().begin(), status.history().begin() + 5);
    EXPECT_EQ(firstFive, expectedStatus);
}

TEST_F(DacCalibrationTest, SimulatedAmmeterCalibratesTheLoopCurrent) {
    click("Command_dac_jz");
    ASSERT_TRUE(prompter.messages().empty());
    ASSERT_EQ(status.status(), "保存数据。");

    struct Check {
        const char* button;
        double ma;
    };
    // After calibrating against the simulated ammeter, the output checks drive 4 and 20 mA to
    // within 0.002 mA.
    for (const Check& c : {Check{"Command_adacl", 4.0}, Check{"Command_adach", 20.0}}) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(debugger.board().mode(), sim::BoardMode::DirectDac);
        EXPECT_NEAR(debugger.board().loopCurrentMa(), c.ma, 0.002);
    }
}

TEST_F(DacCalibrationTest, CalibrationEndsCalibrationMode) {
    startCalibrationMode();
    ASSERT_TRUE(enabled("Frame9"));
    ammeter = {"4.000", "19.000"};

    click("Command_dac_jz");

    // A successful calibration ends calibration mode as switching off does, restarting Timer_amp.
    EXPECT_FALSE(calibrationModeOn());
    EXPECT_TRUE(buttonFace("Command_jz_en"));
    EXPECT_TRUE(find<QTimer>("Timer_amp")->isActive());
    EXPECT_FALSE(enabled("Frame9"));
}

struct RefusedCase {
    const char* lowReading;
    const char* highReading;
    const char* targetLow;
    const char* targetHigh;
};

TEST_F(DacCalibrationTest, UnusableReadingsWriteNoCode) {
    // Equal readings give no slope, and 12.0001 and 12.0004 both become 12.000 through "0.000".
    // With readings 4.000/4.500 the slope is 30000 per mA, so 20 mA needs 4000 + 16 × 30000 =
    // 484000 > 65535. A target of -0.5 mA gives 4000 − 4.5 × 1000 = -500.
    const std::vector<RefusedCase> cases = {
        {"Err", "19.000", "4.000", "20.000"},
        {"4.000", "Err", "4.000", "20.000"},
        {"12.000", "12.000", "4.000", "20.000"},
        // Rounds to the same text.
        {"12.0001", "12.0004", "4.000", "20.000"},
        // Codes beyond the 16-bit register.
        {"4.000", "4.500", "4.000", "20.000"},
        {"4.000", "19.000", "-0.5", "20.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lowReading) + " / " + c.highReading + " -> " + c.targetLow);
        setTargets(c.targetLow, c.targetHigh);
        // Prior codes in both fields show that a refused fit leaves them untouched.
        setText("Text_ADACL", QStringLiteral("4100"));
        setText("Text_ADACH", QStringLiteral("20100"));
        ammeter = {c.lowReading, c.highReading};
        forget();

        click("Command_dac_jz");

        EXPECT_TRUE(parameterWrites().empty());
        EXPECT_EQ(countGroup(kSaveBytes), 0);
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_NE(prompter.messages()[0].find("未写入任何数据"), std::string::npos)
            << prompter.messages()[0];
        EXPECT_EQ(text("Text_ADACL"), QStringLiteral("4100"));
        EXPECT_EQ(text("Text_ADACH"), QStringLiteral("20100"));
        EXPECT_TRUE(buttonFace("Command_dac_jz"));
        EXPECT_FALSE(enabled("Frame12"));
        EXPECT_EQ(bar("ProgressBar")->value(), 0);
        // The board does not keep driving a test code.
        EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Running);
    }
}

TEST_F(DacCalibrationTest, RefusedResultWriteIsReportedAndNothingSaved) {
    struct Case {
        int failing;
        std::vector<int> written;
        const char* lastStatus;
    };
    // Writes go out in address order and stop at the first refused one. The success status appears
    // only once 0x0D and 0x0F have both been written.
    const std::vector<Case> cases = {
        {0x0D, {0x0D}, "计算校准值。"},
        {0x0F, {0x0D, 0x0F}, "计算校准值。"},
        {0x11, {0x0D, 0x0F, 0x11}, "当前板卡DAC基准电流校准成功。"},
        {0x13, {0x0D, 0x0F, 0x11, 0x13}, "当前板卡DAC基准电流校准成功。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        startCalibrationMode();  // so that the normalisation frame is enabled
        writeReplies.clear();
        failWrite(c.failing);
        ammeter = {"4.000", "19.000"};

        click("Command_dac_jz");

        std::vector<int> written;
        for (const auto& w : parameterWrites()) written.push_back(w.address);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(countGroup(kSaveBytes), 0);
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{"写入数据出错了"});
        EXPECT_EQ(status.status(), c.lastStatus);
        EXPECT_TRUE(green("Command_dac_jz"));
        // The fitted codes stay shown although they were not all written.
        EXPECT_EQ(text("Text_ADACL"), QStringLiteral("4000"));
        EXPECT_EQ(text("Text_ADACH"), QStringLiteral("20000"));
        // A failed write leaves calibration mode on, unlike success, while Frame12 is disabled.
        EXPECT_TRUE(enabled("Frame9"));
        EXPECT_FALSE(enabled("Frame12"));
        forget();
    }
}

// A board that refuses or does not answer a command of the sequence drives some other output
// than the test code, so the ammeter's readings would fit wrong codes: the calibration ends
// with a message, writes and saves nothing and leaves the board out of direct output.
TEST_F(DacCalibrationTest, RefusedOrUnansweredStepEndsTheCalibrationWithNothingWritten) {
    enum class Fault {
        Err,         // the debugger's failure reply
        Unknown,     // a reply that is neither "OK" nor a reading
        Silent,      // no reply at all, the command not carried out
        NoReplyOnly  // carried out, but the reply never comes
    };
    struct Case {
        const char* step;
        std::string command;
        int occurrence;  // 0: every time it is sent
        Fault fault;
        std::string message;
    };
    const std::string activate = "OWIWA=255N=3D=2E=2F=3G=7";
    const std::string direct = "OWIWA=255N=3D=1E=2F=3G=6";
    const std::string low = "OWIWA=255N=3D=15E=160F=172G=18";  // code 4000
    const std::string high = "OWIWA=255N=3D=74E=56F=172G=18";  // code 19000
    const std::string outputRefused = "板卡没有确认DAC输出命令，DAC校准停止，未写入任何数据。";
    const std::string noReading = "电流读取失败，DAC校准停止，未写入任何数据。";
    std::vector<Case> cases;
    // Activation cases fail every send, so all five attempts fail and the no-board message
    // results. Activation and reading cases have no NoReplyOnly variant.
    for (Fault f : {Fault::Err, Fault::Unknown, Fault::Silent})
        cases.push_back({"activate", activate, 0, f, kNoBoard});
    for (Fault f : {Fault::Err, Fault::Unknown, Fault::Silent, Fault::NoReplyOnly}) {
        cases.push_back({"first direct output", direct, 1, f, outputRefused});
        cases.push_back({"second direct output", direct, 2, f, outputRefused});
        cases.push_back({"code 4000", low, 1, f, outputRefused});
        cases.push_back({"code 19000", high, 1, f, outputRefused});
    }
    for (Fault f : {Fault::Err, Fault::Unknown, Fault::Silent}) {
        cases.push_back({"low reading", "A_ADP", 1, f, noReading});
        cases.push_back({"high reading", "A_ADP", 2, f, noReading});
    }
    // Keeps the fixture's reply function so the override can fall back to it and be restored after
    // the click.
    const auto readings = replyOverride;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " fault " + std::to_string(static_cast<int>(c.fault)));
        // Prior codes and an enabled Frame12 show what each outcome leaves alone.
        setText("Text_ADACL", QStringLiteral("4100"));
        setText("Text_ADACH", QStringLiteral("20100"));
        find<QWidget>("Frame12")->setEnabled(true);
        forget();
        int seen = 0;
        // Counts sends of the case's command and fails only the chosen occurrence, or every send
        // when occurrence is 0.
        const auto failing = [&](const std::string& command) {
            if (command != c.command) return false;
            ++seen;
            return c.occurrence == 0 || seen == c.occurrence;
        };
        if (c.fault == Fault::Err || c.fault == Fault::Unknown) {
            // Err and Unknown replace only the failing command's reply; all other commands keep
            // their normal replies.
            replyOverride = [&](const std::string& command) -> std::optional<std::string> {
                if (failing(command)) return c.fault == Fault::Err ? "Err" : "?";
                return readings(command);
            };
        } else {
            // Suppresses the reply. For NoReplyOnly the command is still executed on the debugger,
            // so the board acts on it without answering.
            silent = [&](const std::string& command) {
                if (!failing(command)) return false;
                if (c.fault == Fault::NoReplyOnly) debugger.execute(command);
                return true;
            };
        }

        click("Command_dac_jz");
        // Restored at once because both lambdas capture this iteration's locals by reference.
        replyOverride = readings;
        silent = nullptr;

        EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(parameterWrites().empty());
        EXPECT_EQ(countGroup(kSaveBytes), 0);
        EXPECT_EQ(debugger.board().mode(), sim::BoardMode::Running);
        EXPECT_EQ(text("Text_ADACL"), QStringLiteral("4100"));
        EXPECT_EQ(text("Text_ADACH"), QStringLiteral("20100"));
        EXPECT_TRUE(buttonFace("Command_dac_jz"));
        // Once the board has answered, the calibration ends as a refused fit does; a board
        // that never answers leaves the output frame alone, as it always has.
        EXPECT_EQ(enabled("Frame12"), c.message == kNoBoard);
        EXPECT_EQ(bar("ProgressBar")->value(), 0);
    }
}

TEST_F(DacCalibrationTest, BoardThatNeverAnswersKeepsTheDacUntouched) {
    debugger.setBoardConnected(false);
    ui::setButtonColour(find<QPushButton>("Command_dac_jz"), ui::kGreen);

    click("Command_dac_jz");

    EXPECT_EQ(count(kPowerOff), 5);
    EXPECT_EQ(count(kPresence), 5);
    // Without a board, no ammeter reading is taken and no direct-output group is sent.
    EXPECT_EQ(count("A_ADP"), 0);
    EXPECT_EQ(groupAt(kDirectBytes), std::nullopt);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{kNoBoard});
    EXPECT_EQ(status.status(), "激活板卡。4");
    EXPECT_TRUE(buttonFace("Command_dac_jz"));
    EXPECT_EQ(bar("ProgressBar")->value(), 0);
}

TEST_F(DacCalibrationTest, TargetsMustHaveBeenRead) {
    for (const auto& [low, high] :
         std::vector<std::pair<const char*, const char*>>{{"", "20.000"}, {"4.000", ""}}) {
        // Each of the three buttons checks both targets before sending anything.
        for (const char* button : {"Command_dac_jz", "Command_adacl", "Command_adach"}) {
            SCOPED_TRACE(std::string(button) + " '" + low + "' '" + high + "'");
            setTargets(low, high);
            forget();
            click(button);
            EXPECT_EQ(prompter.messages(), std::vector<std::string>{kReadAllFirst});
            EXPECT_TRUE(sent.empty());
        }
    }
}

struct OutputCase {
    const char* button;
    const char* field;
    const char* code;
    int sentCode;
};

TEST_F(DacCalibrationTest, OutputCheckHoldsTheCode) {
    const std::vector<OutputCase> cases = {
        {"Command_adach", "Text_ADACH", "20000", 20000},
        {"Command_adacl", "Text_ADACL", "4000", 4000},
        {"Command_adacl", "Text_ADACL", "0", 0},
        {"Command_adach", "Text_ADACH", "65535", 65535},
        // Halves go to the even neighbour.
        {"Command_adacl", "Text_ADACL", "4000.5", 4000},
        {"Command_adach", "Text_ADACH", "4001.5", 4002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.code);
        setText(c.field, QString::fromUtf8(c.code));
        find<QWidget>("Frame12")->setEnabled(true);
        forget();

        click(c.button);

        // Four commands are expected: power-off, then the activation, direct and output groups,
        // with no ammeter reading.
        ASSERT_EQ(sent.size(), 4u);
        EXPECT_EQ(sent[0].command, kPowerOff);
        EXPECT_GE(sent[1].atMs - sent[0].atMs, 90);
        EXPECT_EQ(commandGroups(), (std::vector<std::vector<int>>{kActivateBytes, kDirectBytes,
                                                                  dacOutput(c.sentCode)}));
        EXPECT_EQ(debugger.board().outputCode(), c.sentCode);
        // The output check disables Frame12 and sets neither a status nor a prompt.
        EXPECT_FALSE(enabled("Frame12"));
        EXPECT_TRUE(status.history().empty());
        EXPECT_TRUE(prompter.events().empty());
    }
}

TEST_F(DacCalibrationTest, OutputCheckRefusesAFieldThatHoldsNoCode) {
    // Refused inputs: empty text, letters, codes above 65535, negative codes, and a trailing unit.
    // Targets, by contrast, accept "4.000mA".
    for (const char* code : {"", "abc", "70000", "-1", "20000mA"}) {
        SCOPED_TRACE(code);
        setText("Text_ADACH", QString::fromUtf8(code));
        forget();
        click("Command_adach");
        EXPECT_TRUE(sent.empty());
        ASSERT_EQ(prompter.messages().size(), 1u);
        // The message names BSH whichever field was refused.
        EXPECT_NE(prompter.messages()[0].find("BSH"), std::string::npos) << prompter.messages()[0];
    }
}

TEST_F(DacCalibrationTest, ATargetWithoutANumberIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* low;
        const char* high;
        const char* named;  // the label of the refused field
    };
    // Whitespace-only text, a lone "-" and "nan" are refused like letters, and the message names
    // the refused field's label.
    const std::vector<Case> cases = {
        {"abc", "20.000", "电流L"},
        {"4.000", "-", "电流H"},
        {"4.000", "nan", "电流H"},
        {" \t", "20.000", "电流L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " / " + c.high);
        setTargets(c.low, c.high);
        forget();
        click("Command_dac_jz");
        EXPECT_TRUE(sent.empty());
        const auto messages = prompter.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
    }
    // A target that starts with a number keeps its lenient reading.
    setTargets("4.000mA", "20.000");
    ammeter = {"4.000", "19.000"};
    forget();
    click("Command_dac_jz");
    EXPECT_TRUE(prompter.messages().empty());
    // The leading 4.000 is used as the target, so the low code is 4000.
    EXPECT_EQ(text("Text_ADACL"), "4000");
}

}  // namespace
}  // namespace vantor::testing
