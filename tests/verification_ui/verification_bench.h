#pragma once
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "calibration_ui/calibration_bench.h"
#include "link/debugger_commands.h"
#include "sim/register_file.h"
#include "verification/ui/verification_window.h"

namespace vantor::testing {

// The window with the editor's and the calibration's frames, the verification window on a
// settings file of its own, and the simulated board whose input the demo bench's applier sets.
class VerificationBench : public CalibrationBench {
  protected:
    VerificationBench() {
        verification = new ui::VerificationWindow(
            *context, *window, std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat));
        verification->setInputApplier(std::make_unique<verification::SimulatedInputApplier>(
            [this](double input) { debugger.board().setInput(input); }));
    }

    QString settingsFile() const { return settingsDir.filePath(QStringLiteral("vantor.conf")); }

    // Calibrates the board as a bench engineer does (DAC, normalisation, three linearisation
    // points, write all): its loop current then follows the input to 0.05 % of the span.
    void calibrate() {
        calibrateAndWrite();
        // Out of calibration mode, as after a power cycle.
        powerCycle();
        forget();
    }
    // The same up to the end of write all, which leaves the board activated.
    void calibrateAndWrite() {
        readAll();
        click("Command_dac_jz");
        ASSERT_EQ(status.status(), "保存数据。");
        setText("Text_dsl", QStringLiteral("0"));
        setText("Text_dsh", QStringLiteral("100"));
        pick("ComboBox_num", QStringLiteral("3"));
        click("Command_jfd");
        click("Command_jz_en");
        ASSERT_TRUE(calibrationModeOn());
        setText("Text_gyhdsl", QStringLiteral("0"));
        setText("Text_gyhdsh", QStringLiteral("100000"));
        applyInput(0);
        click("Command_gyh_cjl");
        applyInput(100);
        click("Command_gyh_cjh");
        for (int i = 0; i < 3; ++i) {
            applyInput(text("Text_ds(" + std::to_string(i) + ")").toDouble());
            click("Command_cj(" + std::to_string(i) + ")");
        }
        click("Command_write_all");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
        ASSERT_FALSE(session->calibrationMode());
    }
    // Powers the board off and on through the debugger, as the bench session sees it.
    void powerCycle() {
        onWorker([](session::Job& job) {
            job.link().send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
        });
    }
    void applyInput(double input) {
        debugger.board().setInput(input);
        tick("Timer_adc");
    }
    // The board's DAC codes, saved and taken at once.
    void storeDacCodes(int low, int high) {
        sim::Board& board = debugger.board();
        board.write(kCommandRegister, {sim::kActivate.begin(), sim::kActivate.end()});
        board.write(sim::reg::DacLow, {std::uint8_t(low >> 8), std::uint8_t(low & 0xFF)});
        board.write(sim::reg::DacHigh, {std::uint8_t(high >> 8), std::uint8_t(high & 0xFF)});
        board.write(kCommandRegister, {sim::kSave.begin(), sim::kSave.end()});
        board.powerUp();
    }

    // Starts a run and waits until it ended; the run as the window keeps it.
    const verification::RunResult& run(verification::RunKind kind) {
        const std::size_t before = verification->runs().size();
        verification->start(kind);
        idle();
        EXPECT_EQ(verification->runs().size(), before + 1) << "the run did not start";
        return verification->runs().back();
    }
    QStringList tableRow(int row) const {
        auto* table = find<QTableWidget>("Table_verify_points");
        QStringList out;
        for (int c = 0; c < table->columnCount(); ++c) out << table->item(row, c)->text();
        return out;
    }
    QString runLine(int row) const {
        return find<QListWidget>("List_verify_runs")->item(row)->text();
    }
    int commandsOtherThan(const std::string& command) const {
        int n = 0;
        for (const auto& c : sent) n += c.command != command;
        return n;
    }

    QTemporaryDir settingsDir;
    ui::VerificationWindow* verification = nullptr;  // owned by the window
};

}  // namespace vantor::testing
