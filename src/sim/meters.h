#pragma once
#include <string>

// The debugger's own ammeter and voltmeter: a converter with its own (non-round) line, read
// through two calibration points stored in the debugger (raw readings ADL/ADH and the display
// values DSL/DSH that belong to them).
namespace vantor::sim {

struct MeterHardware {
    double offsetCounts = 0;
    double countsPerUnit = 1;
};

struct MeterCalibration {
    float adl = 0, adh = 1, dsl = 0, dsh = 1;
};

enum class MeterPoint { Adl, Adh, Dsl, Dsh };

class Meter {
  public:
    Meter(MeterHardware hardware, MeterCalibration factory);

    // Loop current in mA; the factory points at 4 and 20 mA make the reading true to 0.001 mA.
    static Meter ammeter();
    // Loop supply in volts; factory points at 0 and 30 V.
    static Meter voltmeter();

    // Raw converter reading for a true quantity (integer counts).
    long raw(double quantity) const;
    // The displayed value through the calibration points; DSL while ADL equals ADH.
    double value(double quantity) const;

    float point(MeterPoint p) const;
    void setPoint(MeterPoint p, float v);
    const MeterCalibration& calibration() const { return working_; }
    const MeterCalibration& saved() const { return saved_; }
    // Keeps the working points over a power loss.
    void save() { saved_ = working_; }
    // What a power-up finds: the saved points.
    void powerUp() { working_ = saved_; }

  private:
    MeterHardware hw_;
    MeterCalibration working_;
    MeterCalibration saved_;
};

}  // namespace vantor::sim
