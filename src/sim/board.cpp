/*
 * Models a transmitter board with a working register file (regs_) and a non-volatile copy (nvm_).
 * The active CalibrationSet is re-taken from the working registers on factory restore, power-up,
 * activation, compute-enable and save. One-wire reads and writes reach the registers only after an
 * activation group has moved the board out of Running mode. Four-byte groups written to the
 * command register switch modes, save, and set direct DAC codes. The output code comes from the
 * measurement chain or, in DirectDac, from the last commanded code, and DacLine turns it into loop
 * current. An attached file mirrors nvm_ across runs.
 */
#include "sim/board.h"

#include <algorithm>
#include <cmath>

#include "sim/board_file.h"

namespace vantor::sim {
namespace {

// Front-end settings of the two factory boards.
struct FactoryFrontEnd {
    std::uint8_t gainCode, vrefCode, decimals;
    std::int32_t id;
};
constexpr FactoryFrontEnd kPressureFrontEnd{5, 3, 2, 22092401};     // gain 32, 2.4 V
constexpr FactoryFrontEnd kTemperatureFrontEnd{2, 3, 1, 22092402};  // gain 4, 2.4 V

// Counts per millivolt of the converter without saturation (the factory table extends its
// unused points beyond the converter's range).
double countsPerMv(int gainCode, int vrefCode) {
    return 2.0 * gainForCode(gainCode) * kCountsScale /
           (kConverterFactor * vrefForCode(vrefCode) * 1000.0);
}

bool matches(const CommandGroup& group, const std::vector<std::uint8_t>& bytes) {
    // The four-iterator std::equal is false when the lengths differ, so a group matches only a
    // vector of exactly its four bytes.
    return std::equal(group.begin(), group.end(), bytes.begin(), bytes.end());
}

}  // namespace

const char* boardModeName(BoardMode mode) {
    switch (mode) {
        case BoardMode::Running:
            return "running";
        case BoardMode::Configuration:
            return "configuration";
        case BoardMode::DirectDac:
            return "direct-dac";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

double DacLine::currentMa(int code) const {
    // With the default line: code 4000 gives 0.00098·4000+0.09 = 4.01 mA; code 20000 gives 19.69
    // mA; code 30000 would give 29.49 mA, clamped to 24.0.
    return std::clamp(maPerCode * code + offsetMa, 0.0, complianceMa);
}

// The sensor kind is set before restoreFactory. powered_ already defaults to true and mode_ to
// Running, so powerUp is not needed here.
Board::Board(SensorKind kind) {
    sensor_.kind = kind;
    restoreFactory(kind);
}

RegisterFile Board::factoryRegisters(SensorKind kind) {
    // Zero-initialised, so every register not set below reads 0.
    RegisterFile r{};
    const bool temperature = kind == SensorKind::Temperature;
    const FactoryFrontEnd& fe = temperature ? kTemperatureFrontEnd : kPressureFrontEnd;
    r[reg::ProductType] = temperature ? 1 : 0;
    storeLong(r, reg::Id, fe.id);
    r[reg::GainCode] = fe.gainCode;
    r[reg::RateCode] = 2;  // 10 Hz
    r[reg::ExcitationCode] = 0;
    r[reg::VrefCode] = fe.vrefCode;
    storeWord(r, reg::DacLow, 4000);
    storeWord(r, reg::DacHigh, 20000);
    r[reg::PointsMinusOne] = 2;
    r[reg::DecimalPlaces] = fe.decimals;
    r[reg::LimitEnable] = 1;
    r[reg::Filter] = 3;
    storeFloat(r, reg::RangeLow, 0.0f);
    storeFloat(r, reg::RangeHigh, 100.0f);
    storeFloat(r, reg::OutputLow, 0.0f);
    storeFloat(r, reg::OutputHigh, 100.0f);

    // Three points over 0..100, calibrated at the factory against a nominal sensor: a linear
    // 25 mV bridge, or an ideal probe at exactly 0.5 mA with no lead resistance. The last two
    // points continue the spacing, as the factory tool fills them.
    const double perMv = countsPerMv(fe.gainCode, fe.vrefCode);
    static constexpr std::array<double, 5> kPressureStandard = {0, 50, 100, 150, 200};
    // Temperatures at round PT100 resistances (100, 120, ... ohms + 0.01).
    static constexpr std::array<double, 5> kTemperatureStandard = {0.0256, 51.592, 103.9691,
                                                                   157.1963, 211.3164};
    // Pressure example: standard 50 gives 25·50/100 = 12.5 mV, and the acquired point is
    // round(12.5·perMv) counts. Standard 200 continues to 50 mV.
    for (std::size_t i = 0; i < 5; ++i) {
        const double standard = temperature ? kTemperatureStandard[i] : kPressureStandard[i];
        const double mv =
            temperature ? pt100Ohms(standard) * nominalExcitationMa(0) : 25.0 * standard / 100.0;
        // Each point is a four-byte float, so point i sits at Standard0+4i and Acquired0+4i.
        const int at = static_cast<int>(4 * i);
        storeFloat(r, reg::Standard0 + at, static_cast<float>(standard));
        storeFloat(r, reg::Acquired0 + at, static_cast<float>(std::round(mv * perMv)));
    }
    storeWord(r, reg::GainCoefficient, 1000);
    storeWord(r, reg::LimitLow, 3800);
    storeWord(r, reg::LimitHigh, 20500);
    storeWord(r, reg::TargetLow, 4000);
    storeWord(r, reg::TargetHigh, 20000);
    return r;
}

void Board::restoreFactory(SensorKind kind) {
    // Leaves mode, power and the attached file as they are.
    nvm_ = factoryRegisters(kind);
    regs_ = nvm_;
    takeCalibration();
}

void Board::setInput(double value) {
    // A NaN or infinite value is ignored and the previous input is kept.
    if (std::isfinite(value)) input_ = value;
}

void Board::powerUp() {
    powered_ = true;
    // Working-register writes that were never saved are lost here, and any direct DAC code is
    // cleared.
    regs_ = nvm_;
    mode_ = BoardMode::Running;
    dacCommand_ = 0;
    takeCalibration();
}

void Board::powerDown() {
    powered_ = false;
}

std::optional<std::vector<std::uint8_t>> Board::read(int address, int count) {
    // The count has no upper limit here; the address wraps, so a long read from 0xF0 continues at
    // 0x00.
    if (!powered_ || mode_ == BoardMode::Running || count < 1 || address < 0 || address > 0xFF)
        return std::nullopt;
    refreshLive();
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int a = (address + i) & 0xFF;
        // The command register always reads as 0, whatever groups were written to it.
        out.push_back(a == reg::Command ? 0 : regs_[static_cast<std::size_t>(a)]);
    }
    return out;
}

bool Board::write(int address, const std::vector<std::uint8_t>& bytes) {
    if (!powered_) return false;
    // Only exactly four bytes at the command register form a group; other sizes fall through to
    // the range check below and are refused.
    if (address == reg::Command && bytes.size() == 4) {
        // Activation is the one thing a running board listens for.
        const bool activation = matches(kActivate, bytes) || matches(kManualActivate, bytes);
        if (mode_ == BoardMode::Running && !activation) return false;
        command({bytes[0], bytes[1], bytes[2], bytes[3]});
        return true;
    }
    if (mode_ == BoardMode::Running) return false;
    const int size = static_cast<int>(bytes.size());
    // The last byte must lie below reg::Command. For example, 3 bytes at 0xFC end at 0xFE and are
    // accepted, while 3 bytes at 0xFD would reach 0xFF and are refused.
    if (size < 1 || size > 4 || address < 0 || address + size - 1 >= reg::Command) return false;
    std::copy(bytes.begin(), bytes.end(), regs_.begin() + address);
    return true;
}

void Board::command(const CommandGroup& g) {
    const std::vector<std::uint8_t> bytes(g.begin(), g.end());
    // Activation also works from DirectDac. It returns the board to Configuration and re-takes the
    // calibration from the current working registers.
    if (matches(kActivate, bytes) || matches(kManualActivate, bytes)) {
        mode_ = BoardMode::Configuration;
        takeCalibration();
    } else if (matches(kRelease, bytes)) {
        mode_ = BoardMode::Running;
    } else if (matches(kDirectDac, bytes)) {
        // Until a DAC output code arrives the output stays where the chain had it.
        if (mode_ != BoardMode::DirectDac) dacCommand_ = outputCode();
        mode_ = BoardMode::DirectDac;
    } else if (matches(kComputeEnable, bytes)) {
        takeCalibration();
    } else if (matches(kSave, bytes)) {
        save();
        takeCalibration();
    } else if (g[2] == kDacCodeTag0 && g[3] == kDacCodeTag1) {
        dacCommand_ = g[0] << 8 | g[1];
    }
    // Any other group is acknowledged on the wire and ignored.
}

void Board::save() {
    // nvm_ takes the registers even when the file write below fails; fileError_ then records the
    // failure.
    nvm_ = regs_;
    if (file_.empty()) return;
    std::string error;
    fileError_ = saveBoardFile(file_, nvm_, error) ? std::string() : error;
}

void Board::takeCalibration() {
    active_ = CalibrationSet::fromRegisters(regs_);
}

Measurement Board::measurement() const {
    // Uses active_, not regs_, so register writes change the output only once a calibration is
    // taken (activation, compute-enable, save, power-up).
    return measure(sensor_.millivolts(input_, active_.excitationCode), active_);
}

void Board::refreshLive() {
    const Measurement m = measurement();
    // Live values land in regs_ only here, just before a one-wire read, so registers() shows them
    // as of the last read.
    storeFloat(regs_, reg::Counts, static_cast<float>(m.counts));
    storeFloat(regs_, reg::Normalised, static_cast<float>(m.normalised));
    storeFloat(regs_, reg::Calibrated, static_cast<float>(m.calibrated));
}

int Board::outputCode() const {
    if (!powered_) return 0;
    if (mode_ == BoardMode::DirectDac) return dacCommand_;
    return dacCodeFor(targetCurrentMa(measurement().calibrated, active_), active_);
}

double Board::loopCurrentMa() const {
    return powered_ ? dacLine_.currentMa(outputCode()) : 0.0;
}

bool Board::attachFile(const std::string& path, std::string& error) {
    // A missing file is not an error: the path is still recorded, and the first save creates the
    // file.
    std::FILE* probe = std::fopen(path.c_str(), "r");
    if (probe != nullptr) {
        std::fclose(probe);
        const auto loaded = loadBoardFile(path, error);
        if (!loaded) return false;
        nvm_ = *loaded;
        // The board restarts from the loaded copy in Running mode.
        powerUp();
    }
    file_ = path;
    fileError_.clear();
    return true;
}

}  // namespace vantor::sim
