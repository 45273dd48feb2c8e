#pragma once
#include <vector>

#include "link/frame.h"

// The debugger's receiving side: collects bytes until they form one whole command frame
// ('}' + key, then characters each raised by their position and the key, closed by the byte
// that decodes to code 1). Bytes that cannot belong to a frame are dropped one at a time from
// the front, so the receiver finds the next frame start by itself; a partial frame left
// waiting longer than the silence limit is thrown away before new bytes are looked at.
namespace vantor::sim {

class FrameReceiver {
  public:
    explicit FrameReceiver(double silenceMs = 50.0) : silenceMs_(silenceMs) {}

    // Bytes that arrived, the last of them at nowMs; returns the whole frames they complete.
    std::vector<link::Bytes> push(const link::Bytes& bytes, double nowMs);
    std::size_t pending() const { return buffer_.size(); }
    void clear() { buffer_.clear(); }

  private:
    link::Bytes buffer_;
    double lastMs_ = 0;
    double silenceMs_;
};

}  // namespace vantor::sim
