#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "uncertainty/decision.h"
#include "uncertainty/uncertainty.h"

// The results of verification runs as plain data, for the window's list and for keeping them
// with the board's records.
namespace vantor::verification {

enum class RunKind {
    AsFound,  // before any adjustment
    AsLeft,   // after calibration
};

// How a run ended.
enum class RunEnd {
    Completed,  // every point measured (each passed or failed)
    Stopped,    // the engineer stopped it
    Failed,     // the ammeter did not answer
};

struct PointResult {
    double percentOfRange = 0;
    double input = 0;                     // the nominal input, in the board's unit
    std::optional<double> ohms;           // for a PT100 board
    double applied = 0;                   // what the reference showed (the nominal when not typed)
    double expectedMa = 0;                // from the applied value
    std::optional<double> measuredMa;     // the average of the settled readings; none unsettled
    std::optional<double> lastReadingMa;  // of a point that did not settle
    double errorMa = 0;
    double errorPercentSpan = 0;
    bool pass = false;  // decided a pass (a conditional point does not pass)
    QString reason;     // why a point failed without a reading
    // The uncertainty of the measured current and the decision by the run's rule; a point that
    // did not settle has no budget and fails.
    std::optional<uncertainty::PointBudget> budget = {};
    uncertainty::Decision decision = uncertainty::Decision::Fail;
};

struct RunResult {
    RunKind kind = RunKind::AsFound;
    QDateTime startedUtc;
    double tolerancePercent = 0;  // of the 16 mA span
    uncertainty::DecisionRule rule = uncertainty::DecisionRule::Simple;
    // Tolerance / U at the point of the largest U; none while the reference or the meter has
    // no registered accuracy (U would be understated) or no point settled.
    std::optional<double> testUncertaintyRatio;
    std::vector<PointResult> points;
    RunEnd end = RunEnd::Completed;
    QString message;  // why it did not complete

    // Completed with every point decided a pass: a conditional point does not pass.
    bool pass() const {
        if (end != RunEnd::Completed || points.empty()) return false;
        for (const auto& p : points)
            if (!p.pass) return false;
        return true;
    }
};

}  // namespace vantor::verification
