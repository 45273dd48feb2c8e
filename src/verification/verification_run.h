#pragma once
#include <functional>
#include <vector>

#include "session/job.h"
#include "verification/input_applier.h"
#include "verification/plan.h"
#include "verification/results.h"
#include "verification/settling.h"

// One verification run as the work of a bench session job: for each point the input is asked
// for on the window, the loop current settles and is averaged, and the point is judged. It
// sends only ammeter reads, after a power cycle where the plan asks for one: nothing is written
// to the board.
namespace vantor::verification {

struct RunPlan {
    RunKind kind = RunKind::AsFound;
    Product product = Product::Pressure;
    OutputRange range;
    std::vector<TestPoint> points;
    double tolerancePercent = kDefaultTolerancePercent;
    SettleSettings settle;
    uncertainty::DecisionRule rule = uncertainty::DecisionRule::Simple;
    // The registered accuracies, none where nothing is registered: the reference source's
    // in the board's unit (in Ω for a PT100 board: the decade box's resistance), the current
    // meter's in mA.
    std::optional<uncertainty::StatedAccuracy> referenceAccuracy;
    std::optional<uncertainty::StatedAccuracy> meterAccuracy;
    // The board is not known to run normally (left activated, in direct DAC output, or after a
    // lost link): it is powered off and on first, so that it runs from its saved parameters and
    // its output follows the input.
    bool restartBoard = false;
};

// What the run tells the window; each runs on the window's thread.
struct RunObserver {
    // Asks for a point's input; the answer may come later.
    std::function<void(const InputRequest&, std::function<void(const InputAnswer&)>)> ask;
    // The run ended while the question was open.
    std::function<void()> withdraw;
    std::function<void(const PointResult&)> pointDone;
    std::function<void(double ma)> reading;
};

// The budget of a point whose applied input gave the settled measurement `m`.
uncertainty::PointBudget pointBudgetOf(const RunPlan& plan, double applied, const Measurement& m);

// Runs the plan on the job; the result as it ended (the start time is now).
RunResult runVerification(session::Job& job, const RunPlan& plan, const RunObserver& observer);

}  // namespace vantor::verification
