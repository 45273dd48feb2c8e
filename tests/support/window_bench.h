#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/started_window.h"

namespace vantor::testing {

// The started window with a simulated debugger and its board already connected to the bench.
// Every command reaches the simulator through a scripted port, which logs it and lets a test
// answer a chosen command itself (a failed read at one address, a write the board refuses).
// Frames are installed by the test binary.
class WindowBench : public StartedWindow {
  protected:
    WindowBench() {
        auto owned = std::make_unique<ScriptedPort>(
            clock, [this](const std::string& command) { return answer(command); }, &sent);
        owned->open();
        port = owned.get();
        usePort(std::move(owned));
    }

    // The window's frames go before the port and the simulator they use.
    ~WindowBench() override { closeWindow(); }

    // A reply of a test's own for one command; nullopt lets the simulator answer. Called on
    // the bench's worker thread.
    std::function<std::optional<std::string>(const std::string& command)> replyOverride;
    // A command that gets no reply at all: the exchange times out.
    std::function<bool(const std::string& command)> silent;

    // Below mid-range the loop swings by 3 µA from reading to reading: a verification point
    // there never settles. Clear replyOverride to end it.
    void swingTheLoopBelowMidRange() {
        replyOverride =
            [this, readings = 0](const std::string& command) mutable -> std::optional<std::string> {
            if (command != "A_ADP" || debugger.board().input() >= 50) return std::nullopt;
            return ++readings % 2 ? "8.0000" : "8.0030";
        };
    }

    std::optional<std::string> answer(const std::string& command) {
        if (silent && silent(command)) return std::nullopt;
        if (replyOverride)
            if (auto reply = replyOverride(command)) return reply;
        return debugger.execute(command);
    }

    ScriptedPort* port = nullptr;  // owned by the session
};

}  // namespace vantor::testing
