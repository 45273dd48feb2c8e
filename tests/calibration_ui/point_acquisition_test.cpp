/*
 * Checks the five point capture buttons, Command_cj(0)…(4), and the resistance tooltip on the
 * standard value boxes of a temperature board. A capture copies the normalised value in "Text_gyh"
 * into its point box and writes it as a float to register 0x35 + 4·i. It then writes 0 to 0x73 and
 * the compute enable. A refused write, a value that is not a number, a value beyond single
 * precision, or a value that another point in use already holds stops the chain. SetUp reads
 * everything, selects five points and forgets that traffic, so each test sees only its own
 * commands.
 */
#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "calibration_bench.h"

namespace vantor::testing {
namespace {

class PointAcquisitionTest : public CalibrationBench {
  protected:
    void SetUp() override {
        readAll();
        // With five points selected, every capture button and every point box counts as "in use".
        pick("ComboBox_num", QStringLiteral("5"));  // all five points in use
        forget();
    }
    // Builds indexed control names; field("Command_cj", 2) gives "Command_cj(2)".
    static std::string field(const char* name, int i) {
        return std::string(name) + "(" + std::to_string(i) + ")";
    }
    // The pointer moving over the field, or just entering it.
    void hover(const std::string& name, bool enterOnly = false) {
        // Events go straight to the widget with sendEvent, so the handler runs before hover
        // returns and no window needs to be shown.
        QWidget* w = find<QWidget>(name);
        const QPointF local(5, 5);
        if (enterOnly) {
            // Entering alone must update the tooltip just as moving does;
            // HoverOverEachStandardValueUsesItsOwnText checks both kinds.
            QEnterEvent enter(local, local, w->mapToGlobal(local));
            QCoreApplication::sendEvent(w, &enter);
            return;
        }
        QMouseEvent move(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
};

TEST_F(PointAcquisitionTest, AcquisitionWritesThePointAndMakesTheBoardRecompute) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Each point its own value: two points of the same value are refused.
        const QString live = QStringLiteral("%1.6").arg(12345 + i);
        startCalibrationMode();
        setText("Text_gyh", live);
        setText("Text_clear", QStringLiteral("7.5"));
        // For i = 2 the point register is 0x35 + 8 = 0x3D, and the float's four bytes occupy
        // 0x3D…0x40.
        click(field("Command_cj", i));

        EXPECT_EQ(text(field("Text_cj", i)), live);
        // Writing 0 to 0x73 clears the zero offset, and the box shows the same 0.
        EXPECT_EQ(text("Text_clear"), QStringLiteral("0"));
        EXPECT_EQ(writes(), (std::vector<WireWrite>{{0x35 + 4 * i, floatBytes(live.toFloat())},
                                                    {0x73, floatBytes(0.0f)},
                                                    {kCommandRegister, kCalcEnableBytes}}));
        EXPECT_EQ(status.status(), "计算使能。");
        // The board took the pair: its register holds the acquired value.
        const auto& board = debugger.board().registers();
        // The four bytes the board now holds at the point's address, compared with the float's
        // wire bytes.
        EXPECT_EQ((std::vector<int>{board[0x35 + 4 * i], board[0x36 + 4 * i], board[0x37 + 4 * i],
                                    board[0x38 + 4 * i]}),
                  floatBytes(live.toFloat()));
        // The monitor paused for the recomputation and runs again.
        EXPECT_GE(clock.nowMs() - sent.back().atMs, 300);
        EXPECT_TRUE(calibrationModeOn());
        EXPECT_TRUE(prompter.events().empty());
        click("Command_jz_en");  // off again for the next point
        forget();
    }
}

TEST_F(PointAcquisitionTest, OutsideCalibrationModeBeepsThreeTimesAndWritesNothing) {
    setText("Text_gyh", QStringLiteral("12345.6"));
    setText("Text_cj(2)", QStringLiteral("11.0"));
    const std::int64_t before = clock.nowMs();

    click("Command_cj(2)");

    // There are three 4000 Hz, 20 ms beeps with 100 ms between them, so the clock moves by 2 × 100
    // = 200 ms.
    EXPECT_EQ(beeps(), (std::vector<std::string>{"4000/20", "4000/20", "4000/20"}));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{" 请先点击校准使能，再开始采集。"});
    // The message comes after the beeps: it is the last event the prompter recorded.
    EXPECT_EQ(prompter.events().back().kind, RecordingPrompter::Event::Message);
    EXPECT_EQ(clock.nowMs() - before, 200) << "100 ms between the beeps";
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(text("Text_cj(2)"), QStringLiteral("11.0"));
}

TEST_F(PointAcquisitionTest, LiveValueThatIsNoNumberIsNotAcquired) {
    const std::string noNumber = "归一化值不是有效数字，本次采集没有写入板卡。";
    struct Case {
        const char* live;
        std::string message;
    };
    // A number beyond single precision would reach the board as infinity.
    const std::vector<Case> cases = {
        {"ERR", noNumber},
        {"", noNumber},
        {"12a", noNumber},
        {"1e39", "“采集值2”的值“1e39”超出单精度浮点数范围，写入已停止。"},
        {"-1e39", "“采集值2”的值“-1e39”超出单精度浮点数范围，写入已停止。"},
    };
    // Calibration mode is entered only once. None of the refusals leave it, as the check at the
    // end of the loop asserts.
    startCalibrationMode();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.live);
        setText("Text_gyh", QString::fromUtf8(c.live));
        setText("Text_cj(1)", QStringLiteral("11.0"));
        forget();

        click("Command_cj(1)");

        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(text("Text_cj(1)"), QStringLiteral("11.0"));
        EXPECT_TRUE(calibrationModeOn());
    }
}

// A capture of the value another point in use holds (as the board stores it) would make the
// board's table divide by zero: it is refused with what to do, and nothing is written. The
// point's own old value, and a point beyond the point count, do not count.
TEST_F(PointAcquisitionTest, ACaptureOfAnotherPointsValueIsRefused) {
    struct Case {
        const char* points;  // the point count
        int point;
        const char* live;
        const char* sameAs;  // the point named in the refusal; nullptr: taken
    };
    // "2000.0" equals point 2's "2000" once both are parsed as floats. With three points in use,
    // point 5's 5000 does not count.
    const std::vector<Case> cases = {
        {"5", 2, "100.5", "第1点"}, {"5", 0, "2000.0", "第2点"},  // "2000" there: the same value
        {"5", 4, "3000", "第3点"},  {"5", 1, "2000", nullptr},    // its own old value again
        {"3", 1, "5000", nullptr},  // point 5 is not in use with three points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.points) + " points, 采集" + std::to_string(c.point + 1) + " " +
                     c.live);
        pick("ComboBox_num", QString::fromUtf8(c.points));
        // Point values 100.5, 2000, 3000, 4000, 5000 are set after the point count and before
        // calibration mode is entered, and so are in place when the capture compares against them.
        const std::vector<const char*> held = {"100.5", "2000", "3000", "4000", "5000"};
        for (int i = 0; i < 5; ++i)
            setText(field("Text_cj", i), QString::fromUtf8(held[static_cast<std::size_t>(i)]));
        startCalibrationMode();
        setText("Text_gyh", QString::fromUtf8(c.live));

        click(field("Command_cj", c.point));

        EXPECT_TRUE(calibrationModeOn());
        if (!c.sameAs) {
            EXPECT_EQ(text(field("Text_cj", c.point)), QString::fromUtf8(c.live));
            // When the capture is accepted, the first parameter write is the point's own register.
            ASSERT_FALSE(parameterWrites().empty());
            EXPECT_EQ(parameterWrites().front().address, 0x35 + 4 * c.point);
            EXPECT_TRUE(prompter.events().empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(text(field("Text_cj", c.point)),
                      QString::fromUtf8(held[static_cast<std::size_t>(c.point)]));
            ASSERT_EQ(prompter.messages().size(), 1u);
            const std::string message = prompter.messages()[0];
            // The refusal names the capturing point (1-based), the value as typed, and the point
            // that already holds it.
            EXPECT_NE(message.find("采集" + std::to_string(c.point + 1) + "读到的值" + c.live +
                                   "与" + c.sameAs + "的采集值相同"),
                      std::string::npos)
                << message;
        }
        click("Command_jz_en");
        forget();
    }
}

TEST_F(PointAcquisitionTest, RefusedWriteEndsTheAcquisition) {
    struct Case {
        int failingAddress;
        std::vector<WireWrite> expected;
        const char* zeroClear;
    };
    // If 0x39 (point 1) is refused, nothing else is written and the zero clear box keeps 7.5. If
    // 0x73 is refused, the box already shows 0. In both cases the point box has taken the live
    // value.
    const std::vector<Case> cases = {
        {0x39, {{0x39, floatBytes(250.5f)}}, "7.5"},
        {0x73, {{0x39, floatBytes(250.5f)}, {0x73, floatBytes(0.0f)}}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingAddress);
        startCalibrationMode();
        // The failure set by the previous case must not carry into this one.
        writeReplies.clear();
        failWrite(c.failingAddress);
        setText("Text_gyh", QStringLiteral("250.5"));
        setText("Text_clear", QStringLiteral("7.5"));

        click("Command_cj(1)");

        EXPECT_EQ(text("Text_cj(1)"), QStringLiteral("250.5"));
        EXPECT_EQ(writes(), c.expected) << "no compute enable after a refused write";
        EXPECT_EQ(text("Text_clear"), QString::fromUtf8(c.zeroClear));
        EXPECT_TRUE(calibrationModeOn());
        EXPECT_TRUE(prompter.events().empty());
        click("Command_jz_en");
        forget();
    }
}

TEST_F(PointAcquisitionTest, TemperatureBoardShowsTheResistanceOnHover) {
    pick("ComboBox_type", QStringLiteral("温度类型"));
    struct Case {
        const char* standard;
        const char* tooltip;
    };
    // Tooltips show four decimals. 900 and -200.5 lie outside the range for which a resistance is
    // given, and show "0.0000".
    const std::vector<Case> cases = {
        {"100", "138.5055"}, {"0.0256", "100.0100"}, {"-40", "84.2707"},
        {"850", "390.4811"}, {"900", "0.0000"},      {"-200.5", "0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        setText("Text_ds(3)", QString::fromUtf8(c.standard));
        hover("Text_ds(3)");
        EXPECT_EQ(find<QWidget>("Text_ds(3)")->toolTip(), QString::fromUtf8(c.tooltip));
    }
    // Working out the tooltip sends nothing to the debugger.
    EXPECT_TRUE(sent.empty());
}

TEST_F(PointAcquisitionTest, PressureBoardKeepsTheTooltip) {
    pick("ComboBox_type", QStringLiteral("压力类型"));
    auto* standard = find<QWidget>("Text_ds(0)");
    // A pressure board must leave a tooltip set elsewhere untouched.
    standard->setToolTip(QStringLiteral("before"));
    setText("Text_ds(0)", QStringLiteral("100"));
    hover("Text_ds(0)");
    EXPECT_EQ(standard->toolTip(), QStringLiteral("before"));
}

TEST_F(PointAcquisitionTest, HoverOverEachStandardValueUsesItsOwnText) {
    pick("ComboBox_type", QStringLiteral("温度类型"));
    // Standard values 0, 25, 50, 75, 100. Odd indices only get an enter event and even ones a
    // move, so both paths are checked, each reading its own box.
    for (int i = 0; i < 5; ++i) setText(field("Text_ds", i), QString::number(25 * i));
    for (int i = 0; i < 5; ++i) hover(field("Text_ds", i), i % 2 == 1);
    const std::vector<const char*> expected = {"100.0000", "109.7347", "119.3971", "128.9874",
                                               "138.5055"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(find<QWidget>(field("Text_ds", i))->toolTip(), QString::fromUtf8(expected[i]))
            << i;
}

}  // namespace
}  // namespace vantor::testing
