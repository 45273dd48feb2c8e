/*
 * Reads and writes the records' settings in a QSettings under "records/" keys, trimming every
 * text. On loading, a value that fails its check is left empty or absent so that the defaults
 * apply: a bad prefix, an environment value out of range, or a bad interval. Saving writes the
 * listed keys through files::setSettingsWithin and then syncs. The remaining helpers choose
 * fallbacks: the host name when no station is set, and a prefix derived from the station name.
 */
#include "records/record_settings.h"

#include <QSettings>
#include <QSysInfo>
#include <cmath>

#include "files/settings_file.h"
#include "records/certificate_numbers.h"

namespace vantor::records {
namespace {

const QString kStoreUrl = QStringLiteral("records/url");
const QString kStation = QStringLiteral("records/station");
const QString kOperator = QStringLiteral("records/operator");
const QString kReference = QStringLiteral("records/referenceDescription");
const QString kReferenceSerial = QStringLiteral("records/referenceSerial");
const QString kReferenceDue = QStringLiteral("records/referenceCertificateDue");
const QString kIntervals = QStringLiteral("records/calibrationIntervalMonths");
const QString kCertificatePrefix = QStringLiteral("records/certificatePrefix");
const QString kTemperature = QStringLiteral("records/environmentTemperatureC");
const QString kHumidity = QStringLiteral("records/environmentHumidityPercent");

QString numberSetting(const std::optional<double>& value) {
    // No value saves an empty string, which environmentValue reads back as no value.
    return value ? QString::number(*value) : QString();
}

// Ten years: anything longer is taken for a mistake, and the default holds.
constexpr int kMostIntervalMonths = 120;

}  // namespace

RecordSettings loadRecordSettings(QSettings* settings) {
    RecordSettings r;
    // A null QSettings gives the default-constructed settings.
    if (!settings) return r;
    r.storeUrl = settings->value(kStoreUrl).toString().trimmed();
    r.station = settings->value(kStation).toString().trimmed();
    r.operatorName = settings->value(kOperator).toString().trimmed();
    r.reference.description = settings->value(kReference).toString().trimmed();
    r.reference.serial = settings->value(kReferenceSerial).toString().trimmed();
    r.reference.certificateDue =
        QDate::fromString(settings->value(kReferenceDue).toString().trimmed(), Qt::ISODate);
    // Upper-cased before the check. An invalid prefix leaves the field empty, so certificatePrefix
    // falls back to the default.
    const QString prefix = settings->value(kCertificatePrefix).toString().trimmed().toUpper();
    if (validPrefix(prefix)) r.certificatePrefix = prefix;
    // Shared by both reads, since environmentValue sets it again on each call.
    bool ok = true;
    r.environment.temperatureC = environmentValue(settings->value(kTemperature).toString(),
                                                  kLowestTemperatureC, kHighestTemperatureC, &ok);
    if (!ok) r.environment.temperatureC.reset();
    r.environment.humidityPercent =
        environmentValue(settings->value(kHumidity).toString(), 0, 100, &ok);
    if (!ok) r.environment.humidityPercent.reset();
    // Each child key of the group is a product type, and its value is months. For example, "24" is
    // kept, while "0", "121" and "12.5" are dropped, the last because toInt fails on it.
    settings->beginGroup(kIntervals);
    for (const QString& productType : settings->childKeys()) {
        bool whole = false;
        const int months = settings->value(productType).toString().trimmed().toInt(&whole);
        if (whole && months >= 1 && months <= kMostIntervalMonths)
            r.intervalMonths[productType] = months;
    }
    settings->endGroup();
    return r;
}

bool saveRecordSettings(QSettings* settings, const RecordSettings& remembered) {
    if (!settings) return false;
    const QString due = remembered.reference.certificateDue.isValid()
                            ? remembered.reference.certificateDue.toString(Qt::ISODate)
                            : QString();
    // On failure, returns false without syncing.
    if (!files::setSettingsWithin(
            *settings, {{kStoreUrl, remembered.storeUrl},
                        {kStation, remembered.station},
                        {kOperator, remembered.operatorName},
                        {kReference, remembered.reference.description},
                        {kReferenceSerial, remembered.reference.serial},
                        {kReferenceDue, due},
                        {kCertificatePrefix, remembered.certificatePrefix},
                        {kTemperature, numberSetting(remembered.environment.temperatureC)},
                        {kHumidity, numberSetting(remembered.environment.humidityPercent)}}))
        return false;
    settings->sync();
    return true;
}

int intervalMonthsOf(const RecordSettings& remembered, const QString& productType) {
    const auto found = remembered.intervalMonths.find(productType);
    // A product type with no remembered interval gets kDefaultIntervalMonths.
    return found == remembered.intervalMonths.end() ? kDefaultIntervalMonths : found->second;
}

QString stationName(const RecordSettings& remembered) {
    return remembered.station.isEmpty() ? QSysInfo::machineHostName() : remembered.station;
}

QString certificatePrefix(const RecordSettings& remembered) {
    // An empty prefix is derived from the station name, which is the host name when no station is
    // set.
    return remembered.certificatePrefix.isEmpty() ? defaultPrefix(stationName(remembered))
                                                  : remembered.certificatePrefix;
}

std::optional<double> environmentValue(const QString& text, double low, double high, bool* ok) {
    *ok = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const double value = trimmed.toDouble(ok);
    // The range includes both ends: humidity 100 is kept, while 105 or "abc" give ok false and no
    // value.
    if (!*ok || !std::isfinite(value) || value < low || value > high) {
        *ok = false;
        return std::nullopt;
    }
    return value;
}

}  // namespace vantor::records
