#include "calibration/pt100.h"
#include "verification/verification_run.h"

namespace vantor::verification {

uncertainty::PointBudget pointBudgetOf(const RunPlan& plan, double applied, const Measurement& m) {
    uncertainty::BudgetInputs in;
    in.reference = plan.referenceAccuracy;
    in.referenceValue = applied;
    if (plan.product == Product::Temperature) {
        // The decade box's resistance, turned into °C by the PT100's slope there; beyond the
        // sensor's range there is no slope and the component is not known.
        const double slope = calibration::pt100Slope(applied);
        if (slope > 0) {
            in.referenceValue = calibration::pt100Resistance(applied);
            in.boardUnitsPerReferenceUnit = 1.0 / slope;
        } else {
            in.reference.reset();
        }
    }
    in.sensitivityMaPerUnit = uncertainty::sensitivityMaPerUnit(plan.range.zero, plan.range.full);
    in.meter = plan.meterAccuracy;
    in.measuredMa = m.ma;
    in.readingResolutionMa = kAmmeterResolutionMa;
    in.readingsMa = m.readings;
    return uncertainty::pointBudget(in);
}

}  // namespace vantor::verification
