/*
 * A test fixture that installs the editor and calibration frames on WindowBench with a simulated
 * board. replyOverride answers each outgoing command by checking queued ammeter replies, then
 * fixed read replies, then write replies by register address; a command none of these answers goes
 * on to the simulator. The helpers query the sent log, separating parameter writes from
 * command-register groups. forget clears the log, status and prompter between the steps of a test.
 */
#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <bit>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "calibration/ui/calibration_frames.h"
#include "editor/ui/editor_frames.h"
#include "support/window_bench.h"
#include "support/wire_log.h"

namespace vantor::testing {

inline const std::string kPowerOff = "POWER_OFF!";
inline const std::string kPresence = "OWIRA=0N=3";

inline const std::string kNoBoard = "无法读取板卡数据，请检查板卡接线。本次操作将停止执行。";

// The window with the parameter editor's and the calibration's frames and a simulated board.
// A test may answer chosen reads, writes and ammeter readings itself; everything else reaches
// the simulator.
class CalibrationBench : public WindowBench {
  protected:
    CalibrationBench() {
        editor = ui::installEditorFrames(*context);
        frames = ui::installCalibrationFrames(*context);
        // As connecting leaves it after the first ammeter read.
        find<QTimer>("Timer_amp")->setInterval(300);
        replyOverride = [this](const std::string& command) -> std::optional<std::string> {
            // Each A_ADP takes the oldest queued reply. Once the queue is empty, the command falls
            // through to the other answers and then to the simulator.
            if (command == "A_ADP" && !ammeter.empty()) {
                std::string r = ammeter.front();
                ammeter.pop_front();
                return r;
            }
            // Matched on the whole command text.
            if (const auto it = readReplies.find(command); it != readReplies.end())
                return it->second;
            // Writes are matched by address alone, so any bytes written to that register get the
            // same reply.
            if (const auto w = parseWrite(command)) {
                if (const auto it = writeReplies.find(w->address); it != writeReplies.end())
                    return it->second;
            }
            // No override: the simulator answers.
            return std::nullopt;
        };
    }

    // Clears what the test has seen so far, so later checks see only what follows; the reply maps
    // and ammeter queue are kept.
    void forget() {
        sent.clear();
        status.clear();
        prompter.clear();
    }
    void readAll() {
        click("Command_read_all");
        // A failed ASSERT returns only from this helper; the calling test goes on unless it checks
        // for a fatal failure.
        ASSERT_EQ(status.status(), "数据读取更新完毕。");
        forget();
    }
    void startCalibrationMode() {
        click("Command_jz_en");
        ASSERT_TRUE(calibrationModeOn());
        forget();
    }
    // Calibration mode is judged by whether Timer_adc is running.
    bool calibrationModeOn() const { return find<QTimer>("Timer_adc")->isActive(); }
    bool green(const std::string& button) const { return isGreen(find<QPushButton>(button)); }
    bool buttonFace(const std::string& button) const {
        // True when the button has no colour of its own set.
        return !ui::buttonColour(find<QPushButton>(button)).isValid();
    }
    bool enabled(const std::string& name) const { return find<QWidget>(name)->isEnabled(); }
    QProgressBar* bar(const std::string& name) const { return find<QProgressBar>(name); }

    // Answers reads of this register with the float, as a board holding it would.
    void answerRead(int address, float value) {
        // Keyed by the read command for the address, with the reply encoded by floatReadReply.
        readReplies[readCommand(address)] = floatReadReply(value);
    }
    void failRead(int address) { readReplies[readCommand(address)] = "Err"; }
    // Any later write to this address is answered "Err".
    void failWrite(int address) { writeReplies[address] = "Err"; }

    std::vector<WireWrite> writes() const {
        std::vector<WireWrite> out;
        for (const auto& c : sent)
            if (auto w = parseWrite(c.command)) out.push_back(*w);
        return out;
    }
    // Every write except those to the command register, in the order sent.
    std::vector<WireWrite> parameterWrites() const {
        std::vector<WireWrite> out;
        for (const auto& w : writes())
            if (w.address != kCommandRegister) out.push_back(w);
        return out;
    }
    // The byte list of each command-register write, in the order sent.
    std::vector<std::vector<int>> commandGroups() const {
        std::vector<std::vector<int>> out;
        for (const auto& w : writes())
            if (w.address == kCommandRegister) out.push_back(w.bytes);
        return out;
    }
    int count(const std::string& command) const {
        int n = 0;
        for (const auto& c : sent) n += c.command == command;
        return n;
    }
    // A group counts only when its whole byte list matches.
    int countGroup(const std::vector<int>& group) const {
        int n = 0;
        for (const auto& g : commandGroups()) n += g == group;
        return n;
    }
    // Position of the first command from `from` on that satisfies `pred`.
    template <class Pred>
    std::optional<std::size_t> indexOf(Pred pred, std::size_t from = 0) const {
        // Searching on from a given position lets a test check order: find one command, then
        // search after it for the next.
        for (std::size_t i = from; i < sent.size(); ++i)
            if (pred(sent[i].command)) return i;
        return std::nullopt;
    }

    // Each beep as "hz/ms", so 2000 Hz for 100 ms reads "2000/100".
    std::vector<std::string> beeps() const {
        std::vector<std::string> out;
        for (const auto& e : prompter.events())
            if (e.kind == RecordingPrompter::Event::Beep)
                out.push_back(std::to_string(e.hz) + "/" + std::to_string(e.ms));
        return out;
    }

    // Fixed replies by exact read command, and write replies by register address; both stay until
    // changed.
    std::map<std::string, std::string> readReplies;
    std::map<int, std::string> writeReplies;
    // Replies for A_ADP, used up in order.
    std::deque<std::string> ammeter;
    ui::EditorFrames editor{};
    ui::CalibrationFrames frames{};
};

}  // namespace vantor::testing
