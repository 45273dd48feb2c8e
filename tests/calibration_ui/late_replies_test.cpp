// A debugger that answers in order but late: the reply to a command that timed out arrives
// while the window waits for a later one. Every box must end with its own value or the
// failure text, and nothing may reach the board from another command's value.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/frames.h"
#include "sim/register_file.h"
#include "sim/sim_serial_port.h"
#include "support/started_window.h"
#include "text/number_text.h"

namespace vantor::testing {
namespace {

using sim::Fault;

// How the late reply comes.
struct Lateness {
    const char* what;
    int afterTimeOutMs;  // when the reply starts, measured from its exchange's time-out
    bool split;          // the reply leaves in two pieces, 20 ms apart
    int commands;        // how many commands in a row answer late
};

const std::vector<Lateness> kLateness = {
    {"during the next exchange", 300, false, 1},
    {"in two pieces during the next exchange", 300, true, 1},
    {"begun before its time-out, ended during the next exchange", -3, true, 1},
    {"two in a row", 300, false, 2},
};

const char* const kCaseNames[] = {"DuringTheNextExchange", "InTwoPieces", "BegunBeforeItsTimeOut",
                                  "TwoInARow"};

class LateReplies : public StartedWindow {
  protected:
    LateReplies() {
        ports.set(1, [this] { return std::make_unique<sim::SimSerialPort>(debugger, clock); });
        shell::installFrames(*context);
        click("Command1_find_com");
        click("Command_read_all");
        EXPECT_EQ(status.status(), "数据读取更新完毕。");
        find<QComboBox>("ComboBox_pifu")->setEditText(QStringLiteral("TARVO"));  // meters open
    }
    ~LateReplies() override { closeWindow(); }

    // From now on, the first command that starts with `target` and the ones after it (as many
    // as the lateness says) answer late; `timeoutMs` is the target's own time-out.
    void answerLate(const Lateness& late, const std::string& target, int timeoutMs) {
        debugger.faults().lateMs = timeoutMs + late.afterTimeOutMs;
        debugger.faults().splitAt = {3};
        debugger.faults().splitGapMs = 20;
        auto first = std::make_shared<int>(-1);
        debugger.planFaults([=](std::string_view command, int n) -> std::vector<Fault> {
            if (*first < 0 && command.starts_with(target)) *first = n;
            if (*first < 0 || n >= *first + late.commands) return {};
            if (late.split) return {Fault::Late, Fault::Split};
            return {Fault::Late};
        });
    }
    void answerOnTime() { debugger.planFaults({}); }

    // What the simulated board holds now at a float register.
    float boardFloat(int address) const {
        return sim::loadFloat(debugger.board().registers(), address);
    }
    static QString shown(float value, const char* pattern) {
        return QString::fromStdString(text::formatText(text::generalText(value), pattern));
    }
    void calibrationModeOn() {
        click("Command_jz_en");
        ASSERT_TRUE(find<QTimer>("Timer_adc")->isActive());
    }
};

class LateRepliesEach : public LateReplies, public ::testing::WithParamInterface<Lateness> {};

TEST_P(LateRepliesEach, MeterReadAllFillsEachBoxWithItsOwnReply) {
    const Lateness late = GetParam();
    struct Box {
        const char* name;
        const char* command;
    };
    const std::vector<Box> boxes = {{"Text_A_ADL", "A_ADL"},
                                    {"Text_A_ADH", "A_ADH"},
                                    {"Text_A_DSL", "A_DSL"},
                                    {"Text_A_DSH", "A_DSH"},
                                    {"Text_A_ADP", "A_ADP"}};
    answerLate(late, "A_ADL", 300);
    click("Command_A_READ");
    answerOnTime();
    for (const Box& box : boxes) {
        const QString own = QString::fromStdString(debugger.execute(box.command));
        const QString text = find<QLineEdit>(box.name)->text();
        EXPECT_TRUE(text == own || text == QStringLiteral("Err"))
            << late.what << ": " << box.name << " shows " << text.toStdString() << ", its own "
            << own.toStdString();
    }
    // The command right after the late ones gets its own reply.
    const Box& next = boxes[static_cast<std::size_t>(late.commands)];
    EXPECT_EQ(find<QLineEdit>(next.name)->text().toStdString(), debugger.execute(next.command))
        << late.what;
}

TEST_P(LateRepliesEach, MonitorTickThenAcquisitionUseOnlyTheirOwnReadings) {
    const Lateness late = GetParam();
    calibrationModeOn();
    const float acquiredBefore = boardFloat(sim::reg::Acquired0);
    answerLate(late, "OWIRA=101N=3", 500);  // the tick's converter reading
    tick("Timer_adc");
    // The live values the board had while the tick read them.
    const float counts = boardFloat(sim::reg::Counts);
    const float calibrated = boardFloat(sim::reg::Calibrated);
    const float normalised = boardFloat(sim::reg::Normalised);
    const QString decimals = find<QComboBox>("ComboBox_fdp")->currentText();
    const struct {
        const char* box;
        QString own;
    } boxes[] = {{"Text_adc", shown(counts, "0")},
                 {"Text_dsp", shown(calibrated, decimals.toStdString().c_str())},
                 {"Text_gyh", shown(normalised, "0.0")}};
    for (const auto& b : boxes) {
        const QString text = find<QLineEdit>(b.box)->text();
        EXPECT_TRUE(text == b.own || text == QStringLiteral("ERR"))
            << late.what << ": " << b.box << " shows " << text.toStdString() << ", its own "
            << b.own.toStdString();
    }
    const auto& next = boxes[late.commands];
    EXPECT_EQ(find<QLineEdit>(next.box)->text(), next.own) << late.what << ": " << next.box;
    click("Command_cj(0)");
    answerOnTime();
    const float acquired = boardFloat(sim::reg::Acquired0);
    if (acquired != acquiredBefore) {
        EXPECT_NEAR(acquired, normalised, 0.05) << late.what << ": point 1 got another value";
    }
}

TEST_P(LateRepliesEach, NormalisationCaptureWritesTheConverterReading) {
    const Lateness late = GetParam();
    calibrationModeOn();
    // A scale that halves the converter reading, so that the normalised value differs from it.
    const auto writeFloat = [&](int address, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        debugger.execute("OWIWA=" + std::to_string(address) + "N=3D=" + std::to_string(bits >> 24) +
                         "E=" + std::to_string((bits >> 16) & 255) + "F=" +
                         std::to_string((bits >> 8) & 255) + "G=" + std::to_string(bits & 255));
    };
    writeFloat(sim::reg::NormStdLow, 0);
    writeFloat(sim::reg::NormStdHigh, 100000);
    writeFloat(sim::reg::NormAcqLow, 0);
    writeFloat(sim::reg::NormAcqHigh, 200000);
    debugger.execute("OWIWA=255N=3D=5E=8F=170G=170");  // compute enable
    const float before = boardFloat(sim::reg::NormAcqLow);
    answerLate(late, "OWIRA=97N=3", 500);  // the tick's last read, the normalised value
    tick("Timer_adc");
    click("Command_gyh_cjl");
    answerOnTime();
    const float counts = boardFloat(sim::reg::Counts);
    const QString text = find<QLineEdit>("Text_gyhcjl")->text();
    EXPECT_TRUE(text == QString::fromStdString(text::generalText(counts)) ||
                text == QStringLiteral("ERR"))
        << late.what << ": the zero capture shows " << text.toStdString();
    const float written = boardFloat(sim::reg::NormAcqLow);
    if (written != before) {
        EXPECT_EQ(written, counts) << late.what;
    }
}

TEST_P(LateRepliesEach, DacCalibrationNeverFitsAnotherCommandsReading) {
    const Lateness late = GetParam();
    // The codes a calibration without faults finds on this board.
    click("Command_dac_jz");
    const auto& saved = debugger.board().nonVolatile();
    const std::uint16_t low = sim::loadWord(saved, sim::reg::DacLow);
    const std::uint16_t high = sim::loadWord(saved, sim::reg::DacHigh);
    ASSERT_EQ(status.status(), "保存数据。");

    answerLate(late, "A_ADP", 400);  // the reading at the low test code
    click("Command_dac_jz");
    answerOnTime();
    EXPECT_EQ(sim::loadWord(saved, sim::reg::DacLow), low) << late.what;
    EXPECT_EQ(sim::loadWord(saved, sim::reg::DacHigh), high) << late.what;
    EXPECT_EQ(sim::loadWord(debugger.board().registers(), sim::reg::DacLow), low) << late.what;
    EXPECT_NE(debugger.board().mode(), sim::BoardMode::DirectDac) << late.what;
}

INSTANTIATE_TEST_SUITE_P(Lateness, LateRepliesEach, ::testing::ValuesIn(kLateness),
                         [](const ::testing::TestParamInfo<Lateness>& param) {
                             return std::string(kCaseNames[param.index]);
                         });

}  // namespace
}  // namespace vantor::testing
