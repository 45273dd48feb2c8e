#pragma once
#include <string_view>
#include <vector>

#include "link/frame.h"
#include "sim/faults.h"

// How a reply leaves the debugger: its scrambled bytes, cut into timed chunks.
namespace vantor::sim {

// Bytes that leave together. Byte i is on the line at atMs + (i + 1) * byteMs (all at atMs
// when byteMs is 0).
struct Chunk {
    double atMs = 0;
    link::Bytes bytes;
    double byteMs = 0;
    double endMs() const { return atMs + static_cast<double>(bytes.size()) * byteMs; }
    double dueMs(std::size_t i) const { return atMs + static_cast<double>(i + 1) * byteMs; }
};

// Optional wire timing: bytes paced as at 38400 baud (10 bits a byte) both ways, and a pause
// between the end of a command and the start of its reply.
struct WireTiming {
    static constexpr double kBaud = 38400.0;
    bool paced = false;
    double turnaroundMs = 0;
    double byteMs() const { return paced ? 10.0 * 1000.0 / kBaud : 0.0; }
};

// The faults that fired for one reply.
struct ReplyFaults {
    bool stray = false;
    bool badChecksum = false;
    bool split = false;
};

// The reply frame for `payload`, scrambled with `offset`, starting at startMs.
std::vector<Chunk> shapeReply(std::string_view payload, std::uint8_t offset,
                              const ReplyFaults& faults, const FaultSettings& settings,
                              double startMs, double byteMs);

}  // namespace vantor::sim
