/*
 * Simulates the adapter between the host and the board. receive() frames raw bytes, unscrambles
 * each command, rolls the configured faults in a fixed order, runs the command and returns the
 * reply shaped into timed chunks. run() dispatches fixed replies, OWIR/OWIW one-wire access to the
 * Board, saving both meters, and meter reads and point writes. The plug and board-connection flags
 * together decide whether the board is powered. The command log is capped at kLogLimit, and new
 * board-file write failures go out through the notify callback.
 */
#include "sim/debugger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "link/tables.h"

namespace vantor::sim {
namespace {

using Field = std::pair<char, long>;

// "A=12N=3D=1" -> (A,12) (N,3) (D,1): a capital key, '=', one to six decimal digits.
std::optional<std::vector<Field>> parseFields(std::string_view s) {
    std::vector<Field> out;
    std::size_t i = 0;
    while (i < s.size()) {
        // Each field needs a capital key and '=' with at least one character after it. Fields are
        // not separated: the digits of one run up to the next capital key.
        if (i + 2 >= s.size() || s[i] < 'A' || s[i] > 'Z' || s[i + 1] != '=') return std::nullopt;
        const char key = s[i];
        i += 2;
        long value = 0;
        std::size_t digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // At most six digits, so a value stays at or below 999999.
            if (++digits > 6) return std::nullopt;
            value = value * 10 + (s[i] - '0');
            ++i;
        }
        if (digits == 0) return std::nullopt;
        out.emplace_back(key, value);
    }
    return out;
}

bool keysAre(const std::vector<Field>& fields, std::string_view keys) {
    // Keys must match in both count and order: "AN" accepts A=..N=.. but not N=..A=...
    if (fields.size() != keys.size()) return false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (fields[i].first != keys[i]) return false;
    return true;
}

// The whole text as a number (surrounding blanks allowed).
std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars rejects a leading '+', so it is dropped here, just as the blanks are trimmed
    // above.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; the isfinite test turns those away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatPoint(float value) {
    char buf[32];
    // Seven significant digits, with trailing zeros dropped: 4.0f prints "4", 19.6f prints "19.6".
    std::snprintf(buf, sizeof buf, "%.7g", double(value));
    return buf;
}

std::string formatFixed(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Avoids a negative zero on output: -0.00004 with four decimals prints "-0.0000", which
    // becomes "0.0000".
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

struct PointCommand {
    std::string_view name;
    MeterPoint point;
};
constexpr std::array<PointCommand, 4> kPoints = {{{"ADL", MeterPoint::Adl},
                                                  {"ADH", MeterPoint::Adh},
                                                  {"DSL", MeterPoint::Dsl},
                                                  {"DSH", MeterPoint::Dsh}}};

std::optional<MeterPoint> pointNamed(std::string_view name) {
    for (const auto& p : kPoints)
        if (p.name == name) return p.point;
    return std::nullopt;
}

}  // namespace

Debugger::Debugger(SensorKind kind, unsigned seed) : board_(kind), dice_(seed) {}

void Debugger::setBoardConnected(bool connected) {
    // A repeated call with the same state does nothing, so it does not power-cycle the board and
    // reload its registers.
    if (connected == boardConnected_) return;
    boardConnected_ = connected;
    // The board is powered only when it is connected and the adapter is plugged in.
    if (connected && plugged_)
        board_.powerUp();
    else
        board_.powerDown();
}

void Debugger::unplug() {
    // Counts only a real plugged-to-unplugged change.
    if (plugged_) ++unplugCount_;
    plugged_ = false;
    board_.powerDown();
    receiver_.clear();
    // Dropping the busy time means the next reply does not queue behind one cut off by the unplug.
    busyUntilMs_ = 0;
}

void Debugger::replug() {
    if (plugged_) return;
    plugged_ = true;
    ammeter_.powerUp();
    voltmeter_.powerUp();
    if (boardConnected_) board_.powerUp();
}

double Debugger::loopCurrentMa() const {
    return plugged_ ? board_.loopCurrentMa() : 0.0;
}

std::string Debugger::execute(std::string_view command) {
    return run(command, false);
}

std::string Debugger::run(std::string_view command, bool boardSilent) {
    if (command == "VER") return std::string(kVersionReply);
    if (command == "AVS_MA0") return std::string(kOkReply);
    if (command == "POWER_OFF!") {
        // Goes through powerUp, which reloads the non-volatile copy and returns the board to
        // Running mode.
        if (boardConnected_) board_.powerUp();  // off and on again: reloads the saved copy
        return std::string(kOkReply);
    }
    if (command.starts_with("OWIR")) return oneWireRead(command.substr(4), boardSilent);
    if (command.starts_with("OWIW")) return oneWireWrite(command.substr(4), boardSilent);
    if (command == "A_V_SAVE!") {
        ammeter_.save();
        voltmeter_.save();
        return std::string(kOkReply);
    }
    return meterCommand(command);
}

std::string Debugger::oneWireRead(std::string_view text, bool boardSilent) {
    const auto fields = parseFields(text);
    if (!fields || !keysAre(*fields, "AN")) return std::string(kUnknownReply);
    const long a = (*fields)[0].second;
    const long n = (*fields)[1].second;
    // Range errors give the unknown reply before board state is looked at. N is the count minus
    // one: "A=16N=3" reads 4 bytes from 16.
    if (a > 255 || n > 255) return std::string(kUnknownReply);
    if (boardSilent || !boardConnected_) return std::string(kErrReply);
    const auto bytes = board_.read(static_cast<int>(a), static_cast<int>(n + 1));
    if (!bytes) return std::string(kErrReply);
    std::string out;
    for (std::uint8_t b : *bytes) {
        if (!out.empty()) out += ' ';
        // Bytes are sent as decimal numbers separated by spaces.
        out += std::to_string(b);
    }
    return out;
}

std::string Debugger::oneWireWrite(std::string_view text, bool boardSilent) {
    static constexpr std::string_view kDataKeys = "DEFG";
    const auto fields = parseFields(text);
    if (!fields || fields->size() < 3 || fields->size() > 6) return std::string(kUnknownReply);
    // The data keys follow A and N in order: 3 fields need "AND" and 6 fields need "ANDEFG".
    const std::string keys = "AN" + std::string(kDataKeys.substr(0, fields->size() - 2));
    if (!keysAre(*fields, keys)) return std::string(kUnknownReply);
    const long a = (*fields)[0].second;
    const long n = (*fields)[1].second;
    const std::size_t count = fields->size() - 2;
    // N must equal the number of data bytes minus one.
    if (a > 255 || n != static_cast<long>(count) - 1) return std::string(kUnknownReply);
    const bool command = a == reg::Command && count == 4;
    // Only a four-byte write counts as a command group. Any other write must end below the command
    // register: A=254 with one byte passes, while A=255 with one byte is refused here.
    if (!command && a + n >= reg::Command) return std::string(kUnknownReply);
    std::vector<std::uint8_t> data;
    for (std::size_t i = 2; i < fields->size(); ++i) {
        if ((*fields)[i].second > 255) return std::string(kUnknownReply);
        data.push_back(static_cast<std::uint8_t>((*fields)[i].second));
    }
    if (boardSilent || !boardConnected_) return std::string(kErrReply);
    if (!board_.write(static_cast<int>(a), data)) return std::string(kErrReply);
    // A failure is reported once when it first appears. A later successful save clears
    // lastFileError_ without a note.
    if (board_.fileError() != lastFileError_) {
        lastFileError_ = board_.fileError();
        if (!lastFileError_.empty()) note("board file not written: " + lastFileError_);
    }
    return std::string(kOkReply);
}

std::string Debugger::meterCommand(std::string_view command) {
    const bool write = command.starts_with("W_");
    if (write) command.remove_prefix(2);
    // After an optional "W_", the command must be 'A' or 'V', then '_', a three-letter name, then
    // the rest.
    if (command.size() < 5 || command[1] != '_' || (command[0] != 'A' && command[0] != 'V'))
        return std::string(kUnknownReply);
    const bool amps = command[0] == 'A';
    Meter& meter = amps ? ammeter_ : voltmeter_;
    // The ammeter sees the loop current (0 while unplugged); the voltmeter sees supplyVolts_.
    const double quantity = amps ? loopCurrentMa() : supplyVolts_;
    const std::string_view name = command.substr(2, 3);
    const std::string_view rest = command.substr(5);

    if (write) {
        const auto point = pointNamed(name);
        if (!point || !rest.starts_with("=")) return std::string(kUnknownReply);
        // A text that is not a number, or one a single cannot hold, leaves the point as it was;
        // the reply shows what is kept.
        const auto value = parseNumber(rest.substr(1));
        if (value && std::fabs(*value) <= double(std::numeric_limits<float>::max()))
            meter.setPoint(*point, static_cast<float>(*value));
        return formatPoint(meter.point(*point));
    }
    if (!rest.empty()) return std::string(kUnknownReply);
    if (name == "ADC") return std::to_string(meter.raw(quantity));
    // Current is shown to four decimals and voltage to three.
    if (name == "ADP") return formatFixed(meter.value(quantity), amps ? 4 : 3);
    if (const auto point = pointNamed(name)) return formatPoint(meter.point(*point));
    return std::string(kUnknownReply);
}

std::vector<Chunk> Debugger::receive(const link::Bytes& bytes, double nowMs) {
    std::vector<Chunk> out;
    // While unplugged, incoming bytes are dropped without reaching the receiver.
    if (!plugged_) return out;
    for (const link::Bytes& frame : receiver_.push(bytes, nowMs)) {
        const auto received = link::unscrambleCommand(frame);
        // A frame that does not unscramble is dropped and not logged.
        if (!received) continue;
        CommandRecord record{nowMs, received->command, {}, false};

        // Fixed order of the rolls, so a seed always gives the same run.
        if (dice_.roll(faults_.rate(Fault::Unplug))) {
            // The command is logged unanswered with an empty reply. The break also drops the other
            // frames of this push.
            unplug();
            note("adapter unplugged (fault) on " + received->command);
            log_.push_back(std::move(record));
            break;
        }
        // Every roll is made whatever the earlier ones gave, so the dice sequence depends only on
        // the number of commands.
        bool silent = dice_.roll(faults_.rate(Fault::BoardSilent));
        bool noReply = dice_.roll(faults_.rate(Fault::NoReply));
        bool late = dice_.roll(faults_.rate(Fault::Late));
        ReplyFaults shape;
        shape.badChecksum = dice_.roll(faults_.rate(Fault::BadChecksum));
        shape.stray = dice_.roll(faults_.rate(Fault::StrayBytes));
        shape.split = dice_.roll(faults_.rate(Fault::Split));
        // Planned faults add to the rolled ones. plannedCount_ counts the commands seen while a
        // plan is set.
        if (faults_.planned) {
            for (const Fault f : faults_.planned(received->command, plannedCount_)) {
                silent = silent || f == Fault::BoardSilent;
                noReply = noReply || f == Fault::NoReply;
                late = late || f == Fault::Late;
                shape.badChecksum = shape.badChecksum || f == Fault::BadChecksum;
                shape.stray = shape.stray || f == Fault::StrayBytes;
                shape.split = shape.split || f == Fault::Split;
            }
            ++plannedCount_;
        }

        // A silent board affects only OWIR/OWIW. Meter and fixed commands still answer.
        record.reply = run(received->command, silent);
        // With no reply the command still runs and changes state; only the answer is withheld.
        record.answered = !noReply;
        if (!noReply) {
            // With now 100, turnaround 2 and lateMs 50, the reply starts at 152. If a reply is
            // busy until 160 with a queued gap of 1, it starts at 161 instead.
            double start = nowMs + wire_.turnaroundMs + (late ? faults_.lateMs : 0);
            // In order: an earlier reply that has not left yet (a late one) goes first.
            if (busyUntilMs_ > nowMs) start = std::max(start, busyUntilMs_ + faults_.queuedGapMs);
            const std::uint8_t offset = link::LinkOffsetTable[received->key];
            auto chunks = shapeReply(record.reply, offset, shape, faults_, start, wire_.byteMs());
            // The next reply queues behind the end of this one's last chunk.
            busyUntilMs_ = chunks.back().endMs();
            for (auto& c : chunks) out.push_back(std::move(c));
        }
        log_.push_back(std::move(record));
        // The oldest entry is dropped once the log exceeds kLogLimit.
        if (log_.size() > kLogLimit) log_.pop_front();
    }
    return out;
}

void Debugger::note(const std::string& text) const {
    // Without a callback, notes are discarded.
    if (notify_) notify_(text);
}

}  // namespace vantor::sim
