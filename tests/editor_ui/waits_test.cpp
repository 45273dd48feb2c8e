// The plain waits of read all, write all and apply, seen on the fake clock. The simulated
// debugger answers every command at once, so any time between two commands, or between the
// last command and the end of the click, is a wait of the program's own.
#include <cstdint>
#include <functional>

#include "editor_bench.h"

namespace vantor::testing {
namespace {

const std::string kPowerOff = "POWER_OFF!";
const std::string kActivate = "OWIWA=255N=3D=2E=2F=3G=7";
const std::string kCheckRead = "OWIRA=0N=3";
const std::string kSave = "OWIWA=255N=3D=5E=8F=170G=9";
const std::string kLastWriteAllWrite = "OWIWA=19N=1D=0E=0";  // 0x13 written 0
const std::string kClickEnds = "(click ends)";

// A wait between one command and the next.
struct Gap {
    std::string after;
    std::string before;
    std::int64_t ms;
    bool operator==(const Gap&) const = default;
};

void PrintTo(const Gap& g, std::ostream* os) {
    *os << g.after << " -> " << g.before << ": " << g.ms << " ms";
}

struct WaitCase {
    const char* name;
    bool readFirst;
    bool calibrationMode;
    const char* button;
    std::string failOnce;   // a command whose first reply is "Err"
    std::vector<Gap> gaps;  // every gap that is not 0, in order
};

class Waits : public EditorBench {
  protected:
    // The gaps that are not 0 between the commands sent since the log was cleared, and
    // between the last of them and clickEndMs.
    std::vector<Gap> observedGaps(std::int64_t clickEndMs) const {
        std::vector<Gap> out;
        for (std::size_t i = 1; i < sent.size(); ++i)
            if (const auto ms = sent[i].atMs - sent[i - 1].atMs; ms != 0)
                out.push_back({sent[i - 1].command, sent[i].command, ms});
        if (!sent.empty() && clickEndMs != sent.back().atMs)
            out.push_back({sent.back().command, kClickEnds, clickEndMs - sent.back().atMs});
        return out;
    }
};

TEST_F(Waits, PlainSleepsBetweenTheCommands) {
    const std::vector<WaitCase> cases = {
        {"read all", false, false, "Command_read_all", "", {{kPowerOff, kActivate, 100}}},
        {"read all retried after a failed read",
         false,
         false,
         "Command_read_all",
         "OWIRA=64N=3",
         {{kPowerOff, kActivate, 100}, {kPowerOff, kActivate, 100}}},
        {"write all",
         true,
         false,
         "Command_write_all",
         "",
         {{kPowerOff, kActivate, 100},
          {kActivate, kCheckRead, 100},
          {kLastWriteAllWrite, kSave, 50},
          {kSave, kClickEnds, 100 + 50}}},
        {"write all retried after a failed check read",
         true,
         false,
         "Command_write_all",
         kCheckRead,
         {{kPowerOff, kActivate, 100},
          {kActivate, kCheckRead, 100},
          {kPowerOff, kActivate, 100},
          {kActivate, kCheckRead, 100},
          {kLastWriteAllWrite, kSave, 50},
          {kSave, kClickEnds, 100 + 50}}},
        {"apply",
         true,
         false,
         "Command_yjcs_en",
         "",
         {{kPowerOff, kActivate, 100}, {kActivate, kCheckRead, 100}, {kSave, kClickEnds, 100}}},
        {"apply in calibration mode",
         true,
         true,
         "Command_yjcs_en",
         "",
         {{kPowerOff, kActivate, 100}, {kActivate, kCheckRead, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readFirst) readAllAndReset();
        sent.clear();
        inCalibrationMode(c.calibrationMode, false);
        bool failed = false;
        replyOverride = [&](const std::string& command) -> std::optional<std::string> {
            if (failed || command != c.failOnce) return std::nullopt;
            failed = true;
            return "Err";
        };

        click(c.button);

        EXPECT_EQ(failed, !c.failOnce.empty());
        EXPECT_EQ(observedGaps(clock.nowMs()), c.gaps);
        replyOverride = nullptr;
        inCalibrationMode(false);
    }
}

}  // namespace
}  // namespace vantor::testing
