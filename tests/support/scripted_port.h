#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "link/frame.h"
#include "link/serial_port.h"
#include "link/tables.h"

namespace vantor::testing {

// One command the program sent, as the peer decoded it, with the fake time it arrived.
struct SentCommand {
    std::string command;
    std::int64_t atMs;
};

// A scripted debugger behind a port on a FakeClock: every frame written is decoded and
// answered at once by `answer` (nullopt: silence). Waiting for input on a silent line moves
// the clock, so time-outs pass without real time.
class ScriptedPort final : public link::SerialPort {
  public:
    using Answer = std::function<std::optional<std::string>(const std::string& command)>;

    ScriptedPort(FakeClock& clock, Answer answer, std::vector<SentCommand>* log, bool opens = true)
        : clock_(clock), answer_(std::move(answer)), log_(log), opens_(opens) {}

    // Runs when a command arrives, before it is answered (to look at the window meanwhile).
    std::function<void(const std::string&)> onCommand;

    bool open() override {
        open_ = opens_;
        pending_.clear();
        return open_;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    link::Bytes takeAll() override {
        link::Bytes out;
        out.swap(pending_);
        return out;
    }
    void write(const link::Bytes& bytes) override {
        if (!open_) return;
        const auto received = link::unscrambleCommand(bytes);
        if (!received) return;
        if (log_) log_->push_back({received->command, clock_.nowMs()});
        if (onCommand) onCommand(received->command);
        if (const auto reply = answer_(received->command))
            pending_ = link::scrambleReply(*reply, link::LinkOffsetTable[received->key]);
    }
    void waitSent() override {}
    std::size_t bytesWaiting() override { return pending_.size(); }
    bool waitForInput(int maxMs) override {
        if (!pending_.empty()) return true;
        clock_.advance(maxMs > 0 ? maxMs : 1);
        return false;
    }
    std::string name() const override { return "scripted"; }

  private:
    FakeClock& clock_;
    Answer answer_;
    std::vector<SentCommand>* log_;
    bool opens_;
    bool open_ = false;
    link::Bytes pending_;
};

}  // namespace vantor::testing
