#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/random_source.h"
#include "shell/bench_indicators.h"
#include "sim/debugger.h"
#include "support/looks.h"
#include "support/scripted_port.h"
#include "support/session_window.h"
#include "support/test_port_provider.h"

namespace vantor::testing {

// What the started window's session runs on: a fake clock, a fixed random sequence, a
// simulated debugger and a port provider with no ports until a test puts one there.
struct SimulatedPeers {
    FakeClock clock;
    SequenceRandomSource random{{0, 1, 2, 3}};
    sim::Debugger debugger;
    std::vector<SentCommand> sent;  // what the scripted ports received, in order
    TestPortProvider ports;
};

// The real window after start-up with its bench session on a fake clock, with recording status
// text and message boxes, a simulated debugger and a port provider; no frames and no port yet
// (only the bench indicators). Fixtures derive from it, install what they test and call
// closeWindow() first in their destructor, so the window's frames go before the ports and peers
// the fixture owns.
class StartedWindow : protected SimulatedPeers, public SessionWindow {
  protected:
    StartedWindow() : SessionWindow(clock, random, ports) {
        new shell::BenchIndicators(*context, window.get());
    }

    // Commands the scripted ports received, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& c : sent) out.push_back(c.command);
        return out;
    }
};

}  // namespace vantor::testing
