#include "records/record_settings.h"

#include <QSettings>
#include <QSysInfo>

#include "files/settings_file.h"

namespace vantor::records {
namespace {

const QString kStoreUrl = QStringLiteral("records/url");
const QString kStation = QStringLiteral("records/station");
const QString kOperator = QStringLiteral("records/operator");
const QString kReference = QStringLiteral("records/referenceDescription");
const QString kReferenceSerial = QStringLiteral("records/referenceSerial");
const QString kReferenceDue = QStringLiteral("records/referenceCertificateDue");

}  // namespace

RecordSettings loadRecordSettings(QSettings* settings) {
    RecordSettings r;
    if (!settings) return r;
    r.storeUrl = settings->value(kStoreUrl).toString().trimmed();
    r.station = settings->value(kStation).toString().trimmed();
    r.operatorName = settings->value(kOperator).toString().trimmed();
    r.reference.description = settings->value(kReference).toString().trimmed();
    r.reference.serial = settings->value(kReferenceSerial).toString().trimmed();
    r.reference.certificateDue =
        QDate::fromString(settings->value(kReferenceDue).toString().trimmed(), Qt::ISODate);
    return r;
}

bool saveRecordSettings(QSettings* settings, const RecordSettings& remembered) {
    if (!settings) return false;
    const QString due = remembered.reference.certificateDue.isValid()
                            ? remembered.reference.certificateDue.toString(Qt::ISODate)
                            : QString();
    if (!files::setSettingsWithin(*settings, {{kStoreUrl, remembered.storeUrl},
                                              {kStation, remembered.station},
                                              {kOperator, remembered.operatorName},
                                              {kReference, remembered.reference.description},
                                              {kReferenceSerial, remembered.reference.serial},
                                              {kReferenceDue, due}}))
        return false;
    settings->sync();
    return true;
}

QString stationName(const RecordSettings& remembered) {
    return remembered.station.isEmpty() ? QSysInfo::machineHostName() : remembered.station;
}

}  // namespace vantor::records
