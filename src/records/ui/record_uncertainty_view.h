#pragma once
#include <QString>

#include "records/record.h"

// What the records window's record view shows of a run's measurement uncertainty: each point's
// expanded uncertainty and decision, and under the points the decision rule, the test
// uncertainty ratio and each point's budget. Records made before uncertainty was kept say so.
namespace vantor::ui {

// A point's U in mA (k = 2), "—" for a point without a budget of a run that kept them (it did
// not settle), "未记录" in an older record.
QString expandedUncertaintyText(const records::VerificationRun& run, const records::RunPoint& p);
// The point's decision as the run made it, coloured (green, red, amber for within the guard
// band) with the reason of a point that failed without a measurement of its own; empty for a
// point of an older record (its pass or fail stands alone).
QString pointDecisionHtml(const records::RunPoint& p);
// The rule, the ratio and the budgets under the run's points, as HTML.
QString runUncertaintyHtml(const records::VerificationRun& run);

}  // namespace vantor::ui
