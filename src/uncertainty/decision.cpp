/*
 * Applies simple or guarded acceptance to a point's error, and maps rules and decisions to and
 * from their stored names.
 */
#include "uncertainty/decision.h"

#include <cmath>

namespace vantor::uncertainty {

namespace {
constexpr double kEdgeMa = 1e-9;
}  // namespace

Decision decide(DecisionRule rule, double errorMa, double toleranceMa, double expandedMa) {
    // The sign is dropped because the limit is symmetric.
    const double error = std::abs(errorMa);
    if (rule == DecisionRule::Simple)
        return error <= toleranceMa + kEdgeMa ? Decision::Pass : Decision::Fail;
    // E.g. tolerance 0.016 and U 0.004: |error| up to 0.012 passes, above 0.020 fails, and between
    // is conditional.
    if (error <= toleranceMa - expandedMa + kEdgeMa) return Decision::Pass;
    if (error > toleranceMa + expandedMa + kEdgeMa) return Decision::Fail;
    return Decision::Conditional;
}

const char* ruleName(DecisionRule rule) {
    return rule == DecisionRule::Guarded ? "guarded" : "simple";
}

std::optional<DecisionRule> ruleFromName(std::string_view name) {
    for (const DecisionRule r : {DecisionRule::Simple, DecisionRule::Guarded})
        if (name == ruleName(r)) return r;
    return std::nullopt;
}

const char* decisionName(Decision decision) {
    switch (decision) {
        case Decision::Pass:
            return "pass";
        case Decision::Fail:
            return "fail";
        case Decision::Conditional:
            return "conditional";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::optional<Decision> decisionFromName(std::string_view name) {
    for (const Decision d : {Decision::Pass, Decision::Fail, Decision::Conditional})
        if (name == decisionName(d)) return d;
    return std::nullopt;
}

}  // namespace vantor::uncertainty
