/*
 * Checks, names and converts entries of the reference register. It also works out a reference's
 * due state and the standard uncertainty it gives at a reading. referenceProblem validates an
 * entry field by field and returns the first problem found. referenceToJson and referencesFromJson
 * mirror each other key for key, and both the list reader and the range reader return nothing at
 * all once their JsonReader has noted an error.
 */
#include "records/reference.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QStringList>
#include <cmath>

#include "records/json_reader.h"

namespace vantor::records {

namespace {

// The register's own words: ReferenceWords::tr("…").
class ReferenceWords {
    // The translation context is References, so the texts of this file are looked up under that
    // name.
    Q_DECLARE_TR_FUNCTIONS(References)
};

// An unset date is written as an empty string rather than as invalid ISO text.
QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

ReferenceRange readRange(JsonReader& in, const QJsonObject& o) {
    // The braces fill ReferenceRange's members in declaration order, so this key order must match
    // that struct.
    return {in.number(o, "low"),       in.number(o, "high"),     in.text(o, "unit"),
            in.number(o, "ofReading"), in.number(o, "absolute"), in.number(o, "coverageFactor")};
}

// Needed because NaN makes every comparison false, so low >= high alone would let a NaN bound
// through.
bool finite(double value) {
    return std::isfinite(value);
}

}  // namespace

DueState dueState(const ReferenceEntry& entry, const QDate& today) {
    if (!entry.due.isValid()) return {DueState::Kind::NoDueDate, 0};
    // A due date already passed gives a negative count, for example yesterday gives −1, and that
    // count is kept in the Overdue state.
    const int left = static_cast<int>(today.daysTo(entry.due));
    if (left < 0) return {DueState::Kind::Overdue, left};
    if (left <= kReferenceDueSoonDays) return {DueState::Kind::DueSoon, left};
    return {DueState::Kind::Valid, left};
}

const ReferenceRange* rangeHolding(const ReferenceEntry& entry, double value, const QString& unit) {
    // Unit match is exact, and both bounds count as inside; when ranges overlap, the first in the
    // list wins.
    for (const ReferenceRange& range : entry.ranges)
        if (range.unit == unit && range.low <= value && value <= range.high) return &range;
    return nullptr;
}

std::optional<double> standardUncertainty(const ReferenceEntry& entry, double value,
                                          const QString& unit) {
    const ReferenceRange* range = rangeHolding(entry, value, unit);
    // Written as !(k > 0) so a NaN coverage factor is refused too.
    if (!range || !(range->coverageFactor > 0)) return std::nullopt;
    // Example: ofReading 0.0002, absolute 0.01, factor 2 and a reading of −100 give (0.02 + 0.01)
    // / 2 = 0.015.
    return (range->ofReading * std::abs(value) + range->absolute) / range->coverageFactor;
}

QString referenceName(const ReferenceEntry& entry) {
    QStringList parts;
    // Blank maker and model parts are skipped, and when both are blank the name is the serial text
    // alone.
    for (const QString& part : {entry.maker.trimmed(), entry.model.trimmed()})
        if (!part.isEmpty()) parts << part;
    const QString device = parts.join(QLatin1Char(' '));
    const QString serial = ReferenceWords::tr("编号 %1").arg(entry.serial);
    return device.isEmpty() ? serial : ReferenceWords::tr("%1（%2）").arg(device, serial);
}

QString referenceKindText(const QString& kind) {
    if (kind == kReferencePressure) return ReferenceWords::tr("压力源");
    if (kind == kReferenceResistance) return ReferenceWords::tr("电阻标准");
    if (kind == kReferenceMeter) return ReferenceWords::tr("电流表");
    return kind;
}

QString referenceProblem(const ReferenceEntry& entry) {
    // Only the first problem is reported, in this order: kind, serial, dates, then each range. An
    // empty return means the entry is acceptable.
    if (entry.kind != kReferencePressure && entry.kind != kReferenceResistance &&
        entry.kind != kReferenceMeter)
        return ReferenceWords::tr("请选择参考标准的类别。");
    if (entry.serial.trimmed().isEmpty()) return ReferenceWords::tr("请填写参考标准的编号。");
    // Checked only when both dates are set; a due date equal to the calibration date is refused.
    if (entry.calibrated.isValid() && entry.due.isValid() && entry.due <= entry.calibrated)
        return ReferenceWords::tr("有效期至（%1）必须晚于校准日期（%2）。")
            .arg(dateText(entry.due), dateText(entry.calibrated));
    for (std::size_t i = 0; i < entry.ranges.size(); ++i) {
        const ReferenceRange& r = entry.ranges[i];
        // Rows are counted from 1 for the message.
        const int row = static_cast<int>(i) + 1;
        if (r.unit.trimmed().isEmpty())
            return ReferenceWords::tr("第 %1 个量程没有单位。").arg(row);
        if (!finite(r.low) || !finite(r.high) || r.low >= r.high)
            return ReferenceWords::tr("第 %1 个量程的下限必须小于上限。").arg(row);
        if (!finite(r.ofReading) || !finite(r.absolute) || r.ofReading < 0 || r.absolute < 0)
            return ReferenceWords::tr("第 %1 个量程的准确度不能为负数。").arg(row);
        if (!finite(r.coverageFactor) || r.coverageFactor <= 0)
            return ReferenceWords::tr("第 %1 个量程的包含因子必须大于 0。").arg(row);
    }
    return {};
}

QJsonArray rangesToJson(const std::vector<ReferenceRange>& ranges) {
    QJsonArray out;
    for (const ReferenceRange& r : ranges)
        out.append(QJsonObject{{"low", r.low},
                               {"high", r.high},
                               {"unit", r.unit},
                               {"ofReading", r.ofReading},
                               {"absolute", r.absolute},
                               {"coverageFactor", r.coverageFactor}});
    return out;
}

QJsonObject referenceToJson(const ReferenceEntry& e) {
    QJsonObject object{{"id", e.id.toString(QUuid::WithoutBraces)},
                       {"kind", e.kind},
                       {"maker", e.maker},
                       {"model", e.model},
                       {"serial", e.serial},
                       {"certificateNumber", e.certificateNumber},
                       {"ranges", rangesToJson(e.ranges)},
                       {"calibrated", dateText(e.calibrated)},
                       {"due", dateText(e.due)}};
    // Written only when set, matching the reader, which reads it only when the key is present.
    if (!e.overrideReason.isEmpty())
        object.insert(QStringLiteral("overrideReason"), e.overrideReason);
    return object;
}

QJsonArray referencesToJson(const std::vector<ReferenceEntry>& entries) {
    QJsonArray out;
    for (const ReferenceEntry& e : entries) out.append(referenceToJson(e));
    return out;
}

ParsedRanges rangesFromJson(const QJsonArray& array) {
    JsonReader in{{}, QStringLiteral("reference ")};
    ParsedRanges out;
    for (const QJsonValue& value : array) {
        // The non-object is still read as an empty object, so the reader can note the missing
        // range keys as well.
        if (!value.isObject()) in.miss("ranges", "a list of objects");
        out.ranges.push_back(readRange(in, value.toObject()));
    }
    out.error = in.error;
    // All or nothing: after any error no range is returned.
    if (!out.error.isEmpty()) out.ranges.clear();
    return out;
}

ParsedReferences referencesFromJson(const QJsonArray& array) {
    JsonReader in{{}, QStringLiteral("reference ")};
    ParsedReferences out;
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        if (!value.isObject()) in.miss("references", "a list of objects");
        ReferenceEntry e;
        e.id = QUuid::fromString(in.text(o, "id"));
        if (e.id.isNull()) in.miss("id", "a UUID");
        e.kind = in.text(o, "kind");
        e.maker = in.text(o, "maker");
        e.model = in.text(o, "model");
        e.serial = in.text(o, "serial");
        e.certificateNumber = in.text(o, "certificateNumber");
        const QJsonValue ranges = o.value(QLatin1String("ranges"));
        if (!ranges.isArray()) in.miss("ranges", "a list");
        // A missing or non-array ranges value gives an empty array here, after the error has been
        // noted.
        for (const QJsonValue& range : ranges.toArray())
            e.ranges.push_back(readRange(in, range.toObject()));
        e.calibrated = in.date(o, "calibrated");
        e.due = in.date(o, "due");
        if (o.contains(QLatin1String("overrideReason")))
            e.overrideReason = in.text(o, "overrideReason");
        out.entries.push_back(std::move(e));
    }
    out.error = in.error;
    // One bad entry empties the whole list, so a partly read register is never returned.
    if (!out.error.isEmpty()) out.entries.clear();
    return out;
}

}  // namespace vantor::records
