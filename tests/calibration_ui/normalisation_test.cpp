/*
 * Checks the two normalisation capture buttons, each of which reads the live converter value at
 * register 0x65 into its end of the scale. Each case first fills the four scale boxes, scripts the
 * 0x65 reply with answerRead or failRead, and clears the record with forget. It then clicks and
 * inspects the beeps, the commands sent, the scale writes, the status text and the prompter's
 * messages. SetUp reads everything and enters calibration mode first, because outside that mode a
 * capture only beeps.
 */
#include "calibration_bench.h"

namespace vantor::testing {
namespace {

class NormalisationTest : public CalibrationBench {
  protected:
    // readAll has to come before startCalibrationMode, because clicking "Command_read_all" ends
    // calibration mode again (see OutsideCalibrationModeOnlyBeeps).
    void SetUp() override {
        readAll();
        startCalibrationMode();
    }
    // The four arguments go into the zero and full acquisition boxes and then the zero and full
    // standard boxes. The expected writes go to 0x59, 0x5D, 0x51 and 0x55 in that same order.
    void setScale(const char* zeroAcq, const char* fullAcq, const char* zeroStd,
                  const char* fullStd) {
        setText("Text_gyhcjl", QString::fromUtf8(zeroAcq));
        setText("Text_gyhcjh", QString::fromUtf8(fullAcq));
        setText("Text_gyhdsl", QString::fromUtf8(zeroStd));
        setText("Text_gyhdsh", QString::fromUtf8(fullStd));
    }
};

struct AcquireCase {
    const char* button;
    float reading;
    const char* field;  // receives the reading
    const char* shown;
    // The four scale writes that a successful capture must send, before the compute enable that
    // the test appends.
    std::vector<WireWrite> writes;
};

// In the second case the box shows 12345678 as "1.234568E+07", and 0x5D gets 12345680.0f, the
// value of that shown text rather than the raw reading. Each case starts again from the scale
// -2500/5000/0/100000, so only the captured end changes in the writes.
TEST_F(NormalisationTest, AcquisitionSendsTheWholeScale) {
    const std::vector<AcquireCase> cases = {
        {"Command_gyh_cjl",
         123456.0f,
         "Text_gyhcjl",
         "123456",
         {{0x59, floatBytes(123456.0f)},
          {0x5D, floatBytes(5000.0f)},
          {0x51, floatBytes(0.0f)},
          {0x55, floatBytes(100000.0f)}}},
        {"Command_gyh_cjh",
         12345678.0f,
         "Text_gyhcjh",
         "1.234568E+07",
         {{0x59, floatBytes(-2500.0f)},
          {0x5D, floatBytes(12345680.0f)},
          {0x51, floatBytes(0.0f)},
          {0x55, floatBytes(100000.0f)}}},
        {"Command_gyh_cjh",
         -5.25f,
         "Text_gyhcjh",
         "-5.25",
         {{0x59, floatBytes(-2500.0f)},
          {0x5D, floatBytes(-5.25f)},
          {0x51, floatBytes(0.0f)},
          {0x55, floatBytes(100000.0f)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        setScale("-2500", "5000", "0", "100000");
        answerRead(0x65, c.reading);
        forget();

        click(c.button);

        // Even a capture that succeeds gives one 600 Hz, 50 ms beep.
        EXPECT_EQ(beeps(), std::vector<std::string>{"600/50"});
        EXPECT_EQ(commands().front(), readCommand(0x65));
        EXPECT_EQ(text(c.field), QString::fromUtf8(c.shown));
        auto expected = c.writes;
        // The compute enable goes last, after all four scale registers.
        expected.push_back({kCommandRegister, kCalcEnableBytes});
        EXPECT_EQ(writes(), expected);
        EXPECT_EQ(status.status(), "计算使能。");
        EXPECT_TRUE(prompter.messages().empty());
        EXPECT_TRUE(calibrationModeOn());
    }
}

TEST_F(NormalisationTest, SimulatedBoardRescalesAtOnce) {
    // Both acquisition ends start at 0. The first capture puts the live reading into the zero box.
    // The full end is then set 200000 above it and the capture repeated, so the board ends with a
    // scale whose two ends differ.
    setScale("0", "0", "0", "100000");
    click("Command_gyh_cjl");
    setText("Text_gyhcjh", QString::number(text("Text_gyhcjl").toDouble() + 200000));
    click("Command_gyh_cjl");

    const auto& active = debugger.board().active();
    EXPECT_DOUBLE_EQ(active.normAcqLow, text("Text_gyhcjl").toFloat());
    EXPECT_DOUBLE_EQ(active.normAcqHigh, text("Text_gyhcjh").toFloat());
    // The board's active scale must match the boxes at once, with no save or power cycle in
    // between.
    EXPECT_DOUBLE_EQ(active.normStdHigh, 100000.0);
    // The zero input now normalises to about the zero standard value.
    EXPECT_NEAR(debugger.board().measurement().normalised, 0.0, 1.0);
}

// A reading the other end holds already (as the board stores it) would make the board's scale
// divide by zero: the capture is refused with what to do, the box keeps its value and nothing
// is written. The end's own old value is no refusal.
TEST_F(NormalisationTest, AReadingTheOtherEndHoldsIsRefused) {
    struct Case {
        const char* button;
        float reading;
        const char* field;
        const char* message;  // nullptr: taken
    };
    const std::vector<Case> cases = {
        {"Command_gyh_cjl", 5000.0f, "Text_gyhcjl", "采集L读到的值5000与满度采集相同"},
        {"Command_gyh_cjh", -2500.0f, "Text_gyhcjh", "采集H读到的值-2500与零位采集相同"},
        {"Command_gyh_cjl", -2500.0f, "Text_gyhcjl", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.reading));
        // "5000.0" is stored on the board as 5000, so a reading of 5000 counts as equal to the
        // full end even though the text differs.
        setScale("-2500", "5000.0", "0", "100000");
        const QString before = text(c.field);
        answerRead(0x65, c.reading);
        forget();

        click(c.button);

        EXPECT_EQ(commands().front(), readCommand(0x65));
        EXPECT_TRUE(calibrationModeOn());
        if (!c.message) {
            // The third case recaptures the zero end's own value of -2500, which is accepted and
            // sends all four scale registers plus the enable.
            EXPECT_EQ(writes().size(), 5u) << "the scale and the compute enable";
            EXPECT_TRUE(prompter.messages().empty());
            continue;
        }
        EXPECT_TRUE(writes().empty());
        EXPECT_EQ(text(c.field), before);
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_NE(prompter.messages()[0].find(c.message), std::string::npos)
            << prompter.messages()[0];
    }
}

TEST_F(NormalisationTest, OutsideCalibrationModeOnlyBeeps) {
    // Calibration mode is now off, but Frame9 stays enabled, so the button can still be clicked.
    click("Command_read_all");  // ends calibration mode, leaves the frame enabled
    ASSERT_FALSE(calibrationModeOn());
    ASSERT_TRUE(enabled("Frame9"));
    setScale("1", "2", "3", "4");
    forget();

    click("Command_gyh_cjh");

    EXPECT_EQ(beeps(), std::vector<std::string>{"600/50"});
    EXPECT_TRUE(prompter.messages().empty());
    // Nothing at all goes to the debugger, not even the live read.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(text("Text_gyhcjh"), QStringLiteral("2"));
}

TEST_F(NormalisationTest, FieldWithoutNumberStopsBeforeAnyWrite) {
    struct Case {
        const char* zeroAcq;
        const char* fullAcq;
        const char* zeroStd;
        const char* fullStd;
        bool liveReadFails;
        const char* named;  // the field's label in the message
    };
    // "1e40" is a valid number but beyond single precision, so it is refused like text. When the
    // live read fails, the zero acquisition box shows "ERR", and that box is the one named.
    const std::vector<Case> cases = {
        {"1", "2", "", "100000", false, "零位标准值"}, {"1", "2", "0", "abc", false, "满度标准值"},
        {"1", "x2", "0", "100000", false, "满度采集"}, {"1", "2", "0", "1e40", false, "满度标准值"},
        {"1", "2", "0", "100000", true, "零位采集"},  // the live read gave "ERR"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        setScale(c.zeroAcq, c.fullAcq, c.zeroStd, c.fullStd);
        // Each case scripts a fresh 0x65 reply, so the replies left from the previous case are
        // dropped.
        readReplies.clear();
        if (c.liveReadFails)
            failRead(0x65);
        else
            answerRead(0x65, 777.0f);
        forget();

        click("Command_gyh_cjl");

        EXPECT_TRUE(writes().empty());
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_NE(prompter.messages()[0].find(c.named), std::string::npos)
            << prompter.messages()[0];
        EXPECT_TRUE(calibrationModeOn());
    }
}

TEST_F(NormalisationTest, RefusedWriteStopsTheRestSilently) {
    setScale("1", "2", "3", "4");
    answerRead(0x65, 10.0f);
    failWrite(0x51);

    click("Command_gyh_cjl");

    // Writes stop at the refused 0x51. 0x55 and the compute enable are never sent, and no message
    // is shown.
    EXPECT_EQ(writes(),
              (std::vector<WireWrite>{
                  {0x59, floatBytes(10.0f)}, {0x5D, floatBytes(2.0f)}, {0x51, floatBytes(3.0f)}}));
    EXPECT_TRUE(prompter.messages().empty());
}

}  // namespace
}  // namespace vantor::testing
