/*
 * Loads and saves the verification's remembered values through QSettings, one key each. Every
 * value read back must pass the same range check a run uses, so a missing, unreadable or
 * out-of-range entry leaves the default in place. Saving goes through files::setSettingsWithin and
 * is flushed with sync() only when that call succeeds.
 */
#include "verification/verification_settings.h"

#include <QSettings>
#include <cmath>

#include "files/settings_file.h"

namespace vantor::verification {
namespace {

// loadSettings and saveSettings share these four keys, so a saved value is found again only while
// both use the same string.
const QString kTolerance = QStringLiteral("verification/tolerancePercent");
const QString kBand = QStringLiteral("verification/settleBandMa");
const QString kSettle = QStringLiteral("verification/settleMs");
const QString kRule = QStringLiteral("verification/decisionRule");

}  // namespace

// Accepts (0, 100]: 0 and negatives are refused, 100 is accepted, and NaN or infinity fail the
// isfinite test.
bool validTolerance(double percent) {
    return std::isfinite(percent) && percent > 0 && percent <= 100;
}
bool validBand(double ma) {
    // Accepts (0, 1] mA, so a band of 0 or above 1 mA falls back to the default.
    return std::isfinite(ma) && ma > 0 && ma <= 1;
}
bool validSettleMs(int ms) {
    // Accepts 0 to 600000 ms, so a hold of zero is allowed.
    return ms >= 0 && ms <= 600000;
}

RememberedSettings loadSettings(QSettings* settings) {
    RememberedSettings r;
    if (!settings) return r;
    bool ok = false;
    if (const double v = settings->value(kTolerance).toDouble(&ok); ok && validTolerance(v))
        r.tolerancePercent = v;
    if (const double v = settings->value(kBand).toDouble(&ok); ok && validBand(v)) r.bandMa = v;
    if (const int v = settings->value(kSettle).toInt(&ok); ok && validSettleMs(v)) r.settleMs = v;
    // Where ruleFromName yields nothing for the stored name, the default rule stays.
    if (const auto rule =
            uncertainty::ruleFromName(settings->value(kRule).toString().toStdString()))
        r.rule = *rule;
    return r;
}

void saveSettings(QSettings* settings, const RememberedSettings& remembered) {
    if (!settings) return;
    // Not at the cost of a settings file too large to be read back.
    if (!files::setSettingsWithin(
            *settings, {{kTolerance, remembered.tolerancePercent},
                        {kBand, remembered.bandMa},
                        {kSettle, remembered.settleMs},
                        {kRule, QString::fromLatin1(uncertainty::ruleName(remembered.rule))}}))
        return;
    // Reached only when the write was accepted, so a refused write is never flushed.
    settings->sync();
}

}  // namespace vantor::verification
