#include "session/board_mode.h"

#include <optional>
#include <string>

#include "link/debugger_commands.h"
#include "registers/board_commands.h"

namespace vantor::session {

namespace {

std::string commandForm(const registers::CommandGroup& group) {
    return registers::wireForm(
        registers::OneWireWrite{registers::kCommandRegister, {group.begin(), group.end()}});
}

// The mode a command puts the board in, for the commands that change it.
std::optional<BoardMode> commandedMode(std::string_view command) {
    static const std::string activate = commandForm(registers::kCmdActivate);
    static const std::string manualActivate = commandForm(registers::kCmdManualActivate);
    static const std::string release = commandForm(registers::kCmdRelease);
    static const std::string directOutput = commandForm(registers::kCmdDacDirect);
    if (command == link::kPowerOffCommand || command == release) return BoardMode::Running;
    if (command == activate || command == manualActivate) return BoardMode::Activated;
    if (command == directOutput) return BoardMode::DirectOutput;
    return std::nullopt;
}

}  // namespace

BoardMode modeAfter(BoardMode before, std::string_view command, const link::Reply& reply) {
    const auto commanded = commandedMode(command);
    if (!commanded) return before;
    // The debugger's answer to a power cycle says nothing about the board; a board command is
    // carried out when the debugger answers "OK".
    const bool powerCycle = command == link::kPowerOffCommand;
    if (reply.accepted() || (powerCycle && reply.ok())) return *commanded;
    if (reply.ok()) return before;
    switch (*reply.failure()) {
        case link::Failure::NoPort:
        case link::Failure::NotTheDebugger:
        case link::Failure::Unsendable:
        case link::Failure::DebuggerError:
            return before;
        case link::Failure::TimedOut:
        case link::Failure::BadChecksum:
        case link::Failure::MalformedFrames:
        case link::Failure::PortLost:
            break;
    }
    return *commanded == before ? before : BoardMode::Unknown;
}

}  // namespace vantor::session
