#pragma once
#include <string_view>

#include "link/reply.h"

// The board's mode as the commands this program sent have left it. The board cannot be asked
// for its mode; what went over the link tells it.
namespace vantor::session {

enum class BoardMode {
    Unknown,       // nothing sent yet, or a command that may or may not have arrived
    Running,       // released or powered up: its output follows its input
    Activated,     // opened for one-wire configuration: its output does not follow its input
    DirectOutput,  // its output DAC driven by the program at a fixed code
};

// The mode after one exchange, from the mode before it. A power cycle ("POWER_OFF!") changes it
// once the debugger answered; the activate, manual activate, release and direct output commands
// once it answered "OK". Refused or never sent, they change nothing; lost on the way (no reply,
// a garbled one, the port gone) they leave it unknown. Every other command changes nothing.
BoardMode modeAfter(BoardMode before, std::string_view command, const link::Reply& reply);

}  // namespace vantor::session
