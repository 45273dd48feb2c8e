#pragma once
#include <optional>
#include <string_view>

// Deciding a point against its tolerance: simple acceptance (the error alone) or guarded
// acceptance with a guard band of the expanded uncertainty on each side of the limit.
namespace vantor::uncertainty {

enum class DecisionRule { Simple, Guarded };
enum class Decision {
    Pass,
    Fail,
    Conditional,  // within the guard band: neither pass nor fail can be claimed
};

// Simple: pass when |error| ≤ tolerance, else fail. Guarded (band w = U): pass when |error| ≤
// tolerance − U, fail when |error| > tolerance + U, conditional in between. The edges count as
// inside: readings come in tenths of a microampere, and a sum that lands a hair beyond an edge
// in binary is taken as on it.
Decision decide(DecisionRule rule, double errorMa, double toleranceMa, double expandedMa);

// Names for storage: "simple", "guarded"; "pass", "fail", "conditional".
const char* ruleName(DecisionRule rule);
std::optional<DecisionRule> ruleFromName(std::string_view name);
const char* decisionName(Decision decision);
std::optional<Decision> decisionFromName(std::string_view name);

}  // namespace vantor::uncertainty
