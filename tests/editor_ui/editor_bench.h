/*
 * Test fixture that adds the parameter editor's frames and a simulated board to the window bench.
 * It has helpers to seed the board's saved registers, read its live and saved bytes, press read
 * all and write all, and pick apart what the window sent. Sent commands pile up in sent and are
 * parsed on demand: writes() keeps those that parse as writes, and the address and group helpers
 * filter that result. They all reflect everything sent since the last clear, which readAllAndReset
 * performs after a completed read all.
 */
#pragma once
#include <QGroupBox>
#include <QProgressBar>
#include <bit>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "editor/ui/editor_frames.h"
#include "sim/board.h"
#include "support/window_bench.h"
#include "support/wire_log.h"

namespace vantor::testing {

// The window with the parameter editor's frames and a simulated board.
class EditorBench : public WindowBench {
  protected:
    // Installs the frames on each fixture's context, so every test starts with a freshly wired
    // editor.
    EditorBench() { frames = ui::installEditorFrames(*context); }

    // Puts bytes into the board's saved registers, as if an earlier session had saved them.
    void storeOnBoard(int address, const std::vector<std::uint8_t>& bytes) {
        // Writes go straight to the board object, not through the window, so nothing from seeding
        // appears in sent.
        sim::Board& board = debugger.board();
        board.write(kCommandRegister, {sim::kActivate.begin(), sim::kActivate.end()});
        // Stores one byte per register, activate first, then save and release on the command
        // register, so savedByte sees the bytes afterwards.
        for (std::size_t k = 0; k < bytes.size(); ++k)
            board.write(address + static_cast<int>(k), {bytes[k]});
        board.write(kCommandRegister, {sim::kSave.begin(), sim::kSave.end()});
        board.write(kCommandRegister, {sim::kRelease.begin(), sim::kRelease.end()});
    }
    void storeFloatOnBoard(int address, float value) {
        std::vector<std::uint8_t> bytes;
        // Keeps floatBytes' byte order and stores the bytes from address upward.
        for (int b : floatBytes(value)) bytes.push_back(static_cast<std::uint8_t>(b));
        storeOnBoard(address, bytes);
    }
    // The board's saved copy, which a power cycle reloads.
    int savedByte(int address) const {
        return debugger.board().nonVolatile()[static_cast<std::size_t>(address)];
    }
    // The board's current register, as opposed to the saved copy that savedByte reads.
    int liveByte(int address) const {
        return debugger.board().registers()[static_cast<std::size_t>(address)];
    }

    void readAll() { click("Command_read_all"); }
    void writeAll() { click("Command_write_all"); }
    // Read all, then forget what it sent and showed.
    void readAllAndReset() {
        readAll();
        // ASSERT stops the test unless read all ended with its completion status, so later checks
        // never run on a half-filled editor.
        ASSERT_EQ(status.status(), "数据读取更新完毕。");
        // Clearing the command, status and prompt logs leaves only what the test itself triggers
        // for the checks that follow.
        sent.clear();
        status.clear();
        prompter.clear();
    }

    std::vector<WireWrite> writes() const {
        std::vector<WireWrite> out;
        for (const auto& c : sent)
            if (auto w = parseWrite(c.command)) out.push_back(*w);
        return out;
    }
    // Addresses of the parameter writes (the command register left out).
    std::vector<int> parameterWriteAddresses() const {
        // In send order, with duplicates kept.
        std::vector<int> out;
        for (const auto& w : writes())
            if (w.address != kCommandRegister) out.push_back(w.address);
        return out;
    }
    std::vector<int> readAddresses() const {
        std::vector<int> out;
        for (const auto& c : sent)
            if (auto a = parseRead(c.command)) out.push_back(*a);
        return out;
    }
    // Counts commands equal to the whole string, not prefixes.
    int count(const std::string& command) const {
        int n = 0;
        for (const auto& c : sent) n += c.command == command;
        return n;
    }
    // True if any write to the command register carried exactly these bytes, wherever it came in
    // the sequence.
    bool sentCommandGroup(const std::vector<int>& group) const {
        for (const auto& w : writes())
            if (w.address == kCommandRegister && w.bytes == group) return true;
        return false;
    }

    QProgressBar* progress() const { return find<QProgressBar>("ProgressBar"); }
    QComboBox* list(const std::string& name) const { return find<QComboBox>(name); }
    bool enabled(const std::string& name) const { return find<QWidget>(name)->isEnabled(); }

    ui::EditorFrames frames{};
};

}  // namespace vantor::testing
