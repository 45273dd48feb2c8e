#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/bench_console.h"

namespace vantor::sim {

// Parses px27-sim's command line (without the program name) with Qt's parser. nullopt with a
// message on bad input.
std::optional<BenchOptions> parseBenchOptions(const std::vector<std::string>& args,
                                              std::string& error);

}  // namespace vantor::sim
