#pragma once
#include <string>

#include "trend/trend_history.h"

namespace vantor::trend {

// The history as CSV: a header line, then one line per moment a value was read, in time order:
// seconds since the history's start (three decimals) and the value of each series read at that
// moment, an empty cell for the others. Values keep up to seven significant digits.
std::string trendCsv(const TrendHistory& history);

}  // namespace vantor::trend
