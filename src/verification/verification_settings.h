#pragma once
#include "uncertainty/decision.h"
#include "verification/plan.h"
#include "verification/settling.h"

class QSettings;

// What the verification remembers between runs of the program: the tolerance, the settling
// band and time and the decision rule, under "verification/" in the program's settings file.
namespace vantor::verification {

struct RememberedSettings {
    double tolerancePercent = kDefaultTolerancePercent;
    double bandMa = SettleSettings{}.bandMa;
    int settleMs = SettleSettings{}.holdMs;
    uncertainty::DecisionRule rule = uncertainty::DecisionRule::Simple;
};

// The remembered settings, the defaults for what is missing or not a sane value; `settings`
// may be null (no settings file for this run).
RememberedSettings loadSettings(QSettings* settings);
void saveSettings(QSettings* settings, const RememberedSettings& remembered);

// Whether each value is one a run can use.
bool validTolerance(double percent);
bool validBand(double ma);
bool validSettleMs(int ms);

}  // namespace vantor::verification
