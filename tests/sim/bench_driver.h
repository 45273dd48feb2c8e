#pragma once
#include <bit>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sim/debugger.h"

// Drives the simulated debugger with the wire commands the program sends for its operations
// (opening the board, typed writes, the DAC calibration, normalisation and linearisation
// acquisitions, write all), so the bench's behaviour can be checked end to end without the
// program.
namespace vantor::sim::testing {

class BenchDriver {
  public:
    explicit BenchDriver(Debugger& d) : d_(d) {}

    std::string send(const std::string& command) { return d_.execute(command); }

    std::string writeBytes(int address, const std::vector<int>& bytes) {
        static const char keys[] = "DEFG";
        std::string cmd =
            "OWIWA=" + std::to_string(address) + "N=" + std::to_string(bytes.size() - 1);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            cmd += std::string(1, keys[i]) + "=" + std::to_string(bytes[i]);
        return send(cmd);
    }
    std::string group(const CommandGroup& g) { return writeBytes(0xFF, {g[0], g[1], g[2], g[3]}); }
    std::string writeFloat(int address, float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        return writeBytes(address, {int(bits >> 24), int(bits >> 16 & 0xFF), int(bits >> 8 & 0xFF),
                                    int(bits & 0xFF)});
    }
    std::string writeWord(int address, int value) {
        return writeBytes(address, {value >> 8 & 0xFF, value & 0xFF});
    }
    std::vector<int> readBytes(int address, int count) {
        std::istringstream in(
            send("OWIRA=" + std::to_string(address) + "N=" + std::to_string(count - 1)));
        std::vector<int> out;
        int v = 0;
        while (in >> v) out.push_back(v);
        return out;
    }
    float readFloat(int address) {
        const auto b = readBytes(address, 4);
        if (b.size() != 4) return NAN;
        return std::bit_cast<float>(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                                    std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]));
    }
    // The ammeter's reading as the program shows it (three decimals).
    double ammeterMa() { return std::round(std::stod(send("A_ADP")) * 1000.0) / 1000.0; }

    // POWER_OFF!, then activate: how every block operation opens the board.
    void openBoard() {
        send("POWER_OFF!");
        group(kActivate);
    }

    // The DAC calibration: test codes 4000 and 19000 read on the ammeter, a line through
    // them, solved for the target currents; results written and saved.
    void calibrateDac(double targetLowMa = 4.0, double targetHighMa = 20.0) {
        openBoard();
        group(kDirectDac);
        group(dacGroup(4000));
        const double i1 = ammeterMa();
        group(kDirectDac);
        group(dacGroup(19000));
        const double i2 = ammeterMa();
        const double k = (i2 - i1) / 15000.0;
        const double b = i1 - k * 4000.0;
        writeWord(0x0D, int(std::floor((targetLowMa - b) / k + 0.5)));
        writeWord(0x0F, int(std::floor((targetHighMa - b) / k + 0.5)));
        writeWord(0x11, 0);
        writeWord(0x13, 0);
        group(kSave);
    }

    // Calibration mode on, then the two normalisation acquisitions at zero and full input.
    void normalise(double zeroInput, double fullInput, float stdLow, float stdHigh) {
        openBoard();
        d_.board().setInput(zeroInput);
        const float low = readFloat(0x65);
        d_.board().setInput(fullInput);
        const float high = readFloat(0x65);
        writeFloat(0x59, low);
        writeFloat(0x5D, high);
        writeFloat(0x51, stdLow);
        writeFloat(0x55, stdHigh);
        group(kComputeEnable);
    }

    // Acquisition of linearisation point i at the given input: the live normalised value as
    // the monitor shows it (one decimal) becomes the acquired value.
    void acquirePoint(int i, double input) {
        d_.board().setInput(input);
        const double shown = std::round(double(readFloat(0x61)) * 10.0) / 10.0;
        writeFloat(0x35 + 4 * i, float(shown));
        writeFloat(0x73, 0.0f);
        group(kComputeEnable);
    }

    // The parts of write all that the linearisation depends on, then the save.
    void writeTable(const std::vector<double>& standard, float rangeLow, float rangeHigh) {
        for (std::size_t i = 0; i < standard.size(); ++i)
            writeFloat(0x21 + 4 * int(i), float(standard[i]));
        writeBytes(0x15, {int(standard.size()) - 1});
        writeFloat(0x19, rangeLow);
        writeFloat(0x1D, rangeHigh);
        writeFloat(0x49, rangeLow);
        writeFloat(0x4D, rangeHigh);
        group(kSave);
    }

    static CommandGroup dacGroup(int code) {
        return {std::uint8_t(code >> 8), std::uint8_t(code & 0xFF), kDacCodeTag0, kDacCodeTag1};
    }

  private:
    Debugger& d_;
};

}  // namespace vantor::sim::testing
