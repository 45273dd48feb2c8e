/*
 * Carries out one parsed request and returns its exit status. Help, compose, the pt100 conversions
 * and ports answer without a port, and the config and records commands go to their own runners.
 * Every other command resolves and opens a serial device, builds a Link over it with a steady
 * clock and a random source, and runs send, read, activate or release through RegisterAccess over
 * a fresh register image. The reply is printed whole on `out` whatever its outcome.
 */
#include "cli_runner.h"

#include <QString>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "calibration/pt100.h"
#include "cli_port.h"
#include "config_commands.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "link/debugger_commands.h"
#include "link/frame.h"
#include "link/link.h"
#include "link/port_catalogue.h"
#include "link/qt_serial_port.h"
#include "records_commands.h"
#include "registers/register_access.h"
#include "registers/register_image.h"
#include "session/board_steps.h"
#include "session/link_texts.h"
#include "text/number_text.h"

namespace vantor::cli {

namespace {

// The reply scrambling cannot carry long replies; the program itself reads four bytes at a time.
constexpr int kLongReadCount = 4;

// The reply is printed even when it fails, so the user sees what came back; the caller decides
// what counts as success.
int replyStatus(const link::Reply& reply, bool success, std::ostream& out) {
    out << reply.shown() << '\n';
    return success ? kExitOk : kExitFailed;
}

int runOnPort(const CliRequest& request, link::Link& link, std::ostream& out, std::ostream& err) {
    registers::RegisterImage image;
    registers::RegisterAccess regs(link, image);
    switch (request.command) {
        case Command::Send: {
            const auto reply =
                link.send(request.text, request.timeoutMs.value_or(kDefaultSendTimeoutMs));
            // An unframeable command still prints its reply and exits with kExitFailed; this line
            // only explains the framing limit.
            if (reply.failure() == link::Failure::Unsendable)
                err << "vantor-cli: the link cannot frame this command: it carries ASCII only, "
                       "and each character's code plus its place in the frame must stay below "
                       "256, which limits long texts\n";
            return replyStatus(reply, reply.ok(), out);
        }
        case Command::Read: {
            const auto reply =
                regs.readRaw(static_cast<std::uint8_t>(request.address), request.count);
            // The hint appears only when a read of more than kLongReadCount bytes fails, e.g. a
            // failed read of 8 bytes; a failed 4-byte read gets none.
            if (!reply.ok() && request.count > kLongReadCount)
                err << "vantor-cli: replies of more than about six bytes do not survive the "
                       "link's scrambling; read four bytes at a time\n";
            // Success also needs the payload to parse as exactly `count` bytes, so an ok reply "12
            // 34" for a count of 3 exits with kExitFailed.
            return replyStatus(reply, reply.ok() && isReadReply(reply.payload(), request.count),
                               out);
        }
        case Command::Activate: {
            // The board listens for activation only after a power cycle.
            link.send(link::kPowerOffCommand, link::kPowerOffTimeoutMs);
            link.clock().sleepMs(session::kSettleAfterPowerOffMs);
            const auto reply = regs.activate();
            return replyStatus(reply, reply.accepted(), out);
        }
        case Command::Release: {
            const auto reply = regs.release();
            return replyStatus(reply, reply.accepted(), out);
        }
        default:
            return kExitUsage;
    }
}

int runWithPort(const CliRequest& request, std::ostream& out, std::ostream& err) {
    const auto device = resolveDevice(request, err);
    // A port missing from the catalogue and a device that will not open both give kExitNoPort;
    // resolveDevice has already written its reason.
    if (!device) return kExitNoPort;
    link::QtSerialPort port(QString::fromStdString(*device));
    if (!port.open()) {
        err << "vantor-cli: cannot open " << *device << '\n';
        return kExitNoPort;
    }
    SteadyClock clock;
    StdRandomSource random;
    link::Link link(clock, random, &port);
    // The link's status texts, one line each, as they happen. A port lost during the one
    // command is told by the exit status alone, as before.
    link.setEventHandler([&err](link::LinkEvent event) {
        // PortLost and NotTheDebugger are not printed; each other event becomes one flushed line
        // on `err`.
        if (event == link::LinkEvent::PortLost || event == link::LinkEvent::NotTheDebugger) return;
        err << untranslated(session::statusText(event)) << std::endl;
    });
    return runOnPort(request, link, out, err);
}

}  // namespace

// Reads numbers with from_chars one after another: "0 255 7" with a count of 3 passes, while
// "256", "-1", "+1", a double or trailing space, an empty reply, or more or fewer numbers than
// `count` all fail.
bool isReadReply(std::string_view reply, int count) {
    int numbers = 0;
    for (;;) {
        int value = -1;
        const char* end = reply.data() + reply.size();
        const auto [ptr, ec] = std::from_chars(reply.data(), end, value);
        if (ec != std::errc() || value < 0 || value > 255) return false;
        ++numbers;
        reply.remove_prefix(static_cast<std::size_t>(ptr - reply.data()));
        if (reply.empty()) return numbers == count;
        if (reply.front() != ' ') return false;
        reply.remove_prefix(1);
    }
}

int runRequest(const CliRequest& request, std::ostream& out, std::ostream& err) {
    switch (request.command) {
        case Command::Help:
            out << usageText();
            return kExitOk;
        case Command::Compose:
            out << link::composeCommand(request.text) << '\n';
            return kExitOk;
        case Command::PtToR:
            out << text::generalText(calibration::pt100Resistance(request.text)) << '\n';
            return kExitOk;
        case Command::PtToT:
            out << calibration::temperatureText(calibration::pt100Temperature(request.text))
                << '\n';
            return kExitOk;
        case Command::Ports: {
            const auto catalogue = link::scanPortCatalogue(catalogueOptions(request));
            // An empty catalogue is reported on `err` but still exits with kExitOk.
            if (catalogue.empty())
                err << "vantor-cli: no serial ports found\n";
            else
                out << link::describeCatalogue(catalogue) << '\n';
            return kExitOk;
        }
        case Command::ConfigRead:
        case Command::ConfigWrite:
        case Command::ConfigDiff:
            return runConfigCommand(request, out, err);
        case Command::RecordsList:
        case Command::RecordsExport:
        case Command::RecordsSync:
        case Command::RecordsCertificate:
        case Command::RecordsVerify:
        case Command::RecordsDue:
            return runRecordsCommand(request, out, err);
        default:
            // Send, Read, Activate and Release end up here, the only commands that open a port.
            return runWithPort(request, out, err);
    }
}

}  // namespace vantor::cli
