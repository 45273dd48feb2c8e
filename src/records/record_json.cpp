/*
 * Converts CalibrationRecord to JSON and back, and hashes it. toJsonObject builds the object from
 * runObject and pointObject, then adds the references and certificate members only where the
 * record holds them, so that older records keep their form. toJson writes that object indented.
 * canonicalJson writes it compact without the chain keys or the approval, and contentHash hashes
 * that. recordFromJson reads every member through one JsonReader, and fails as a whole if any read
 * left an error.
 */
#include "records/record_json.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "records/json_reader.h"

namespace vantor::records {

namespace {

// ---- the uncertainty members: written only where a value is kept, so that the records made
// before keep their canonical form and hash ----

QJsonObject budgetObject(const uncertainty::PointBudget& b) {
    // The four members that every budget has are always written. The three optional components are
    // added only when known, and pointUncertaintyFromJson reads a missing one back as empty.
    QJsonObject object{{"resolutionMa", b.resolutionMa},
                       {"combinedMa", b.combinedMa},
                       {"expandedMa", b.expandedMa},
                       {"coverageFactor", b.coverageFactor}};
    if (b.referenceMa) object.insert(QStringLiteral("referenceMa"), *b.referenceMa);
    if (b.meterMa) object.insert(QStringLiteral("meterMa"), *b.meterMa);
    if (b.repeatabilityMa) object.insert(QStringLiteral("repeatabilityMa"), *b.repeatabilityMa);
    return object;
}

void insertPointUncertainty(QJsonObject& object, const RunPoint& point) {
    // The order of insertion does not matter, because QJsonObject keeps its keys sorted.
    if (point.budget) object.insert(QStringLiteral("uncertainty"), budgetObject(*point.budget));
    if (point.decision)
        object.insert(QStringLiteral("decision"),
                      QString::fromLatin1(uncertainty::decisionName(*point.decision)));
}

void insertRunUncertainty(QJsonObject& object, const VerificationRun& run) {
    if (run.decisionRule)
        object.insert(QStringLiteral("decisionRule"),
                      QString::fromLatin1(uncertainty::ruleName(*run.decisionRule)));
    if (run.testUncertaintyRatio)
        object.insert(QStringLiteral("testUncertaintyRatio"), *run.testUncertaintyRatio);
}

QJsonObject pointObject(const RunPoint& point) {
    QJsonObject object{{"input", point.input},           {"reference", point.reference},
                       {"expectedMa", point.expectedMa}, {"measuredMa", point.measuredMa},
                       {"errorMa", point.errorMa},       {"errorPercent", point.errorPercent},
                       {"passed", point.passed}};
    // An empty reason is left out, and readRun reads it back with optionalText.
    if (!point.reason.isEmpty()) object.insert(QStringLiteral("reason"), point.reason);
    insertPointUncertainty(object, point);
    return object;
}

QJsonObject runObject(const VerificationRun& run) {
    QJsonArray points;
    for (const auto& point : run.points) points.append(pointObject(point));
    QJsonObject object{{"kind", runKindName(run.kind)},
                       {"started", timeText(run.started)},
                       {"tolerancePercent", run.tolerancePercent},
                       {"passed", run.passed},
                       {"points", points}};
    insertRunUncertainty(object, run);
    return object;
}

// Each member is read only if its key is present, so a point without one keeps an empty budget or
// decision. An unknown decision name records a miss and leaves the decision empty.
void pointUncertaintyFromJson(JsonReader& in, const QJsonObject& p, RunPoint& point) {
    if (p.contains(QLatin1String("uncertainty"))) {
        const QJsonObject b = in.object(p, "uncertainty");
        uncertainty::PointBudget budget;
        budget.referenceMa = in.optionalNumber(b, "referenceMa");
        budget.meterMa = in.optionalNumber(b, "meterMa");
        // A budget must hold resolution, combined, expanded and the coverage factor, while the
        // other three may be absent.
        budget.resolutionMa = in.number(b, "resolutionMa");
        budget.repeatabilityMa = in.optionalNumber(b, "repeatabilityMa");
        budget.combinedMa = in.number(b, "combinedMa");
        budget.expandedMa = in.number(b, "expandedMa");
        budget.coverageFactor = in.number(b, "coverageFactor");
        point.budget = budget;
    }
    if (p.contains(QLatin1String("decision"))) {
        point.decision = uncertainty::decisionFromName(in.text(p, "decision").toStdString());
        if (!point.decision) in.miss("decision", "pass, fail or conditional");
    }
}

void runUncertaintyFromJson(JsonReader& in, const QJsonObject& object, VerificationRun& run) {
    if (object.contains(QLatin1String("decisionRule"))) {
        run.decisionRule = uncertainty::ruleFromName(in.text(object, "decisionRule").toStdString());
        if (!run.decisionRule) in.miss("decisionRule", "simple or guarded");
    }
    // This is read whether or not the key is present; optionalNumber is left to handle a missing
    // key.
    run.testUncertaintyRatio = in.optionalNumber(object, "testUncertaintyRatio");
}

VerificationRun readRun(JsonReader& in, const QJsonObject& object) {
    VerificationRun run;
    const auto kind = runKindFromName(in.text(object, "kind"));
    // An unknown kind is reported, but the run still gets AsFound so that reading can go on.
    if (!kind) in.miss("kind", "as_found or as_left");
    run.kind = kind.value_or(RunKind::AsFound);
    run.started = in.time(object, "started");
    run.tolerancePercent = in.number(object, "tolerancePercent");
    run.passed = in.flag(object, "passed");
    for (const auto& value : in.array(object, "points")) {
        const QJsonObject p = value.toObject();
        // The values are given by position, so their order must match RunPoint's members.
        run.points.push_back({in.number(p, "input"), in.number(p, "reference"),
                              in.number(p, "expectedMa"), in.number(p, "measuredMa"),
                              in.number(p, "errorMa"), in.number(p, "errorPercent"),
                              in.flag(p, "passed"), in.optionalText(p, "reason")});
        // Reads into the point just stored, after push_back, so the budget lands on the right
        // element.
        pointUncertaintyFromJson(in, p, run.points.back());
    }
    runUncertaintyFromJson(in, object, run);
    return run;
}

// ---- the references the record was made with ----

// Only records made with the register have the member, so that older records' JSON (and
// their hashes in the chain) stay as they were.
void addReferences(QJsonObject& object, const CalibrationRecord& record) {
    if (!record.references.empty())
        object.insert(QStringLiteral("references"), referencesToJson(record.references));
}

// Returns an error text instead of writing to a JsonReader. The text is empty when the key is
// absent or the parse succeeded. A non-list value returns early and leaves the references
// untouched.
QString readReferences(const QJsonObject& object, CalibrationRecord& record) {
    const QJsonValue value = object.value(QLatin1String("references"));
    if (value.isUndefined()) return {};
    if (!value.isArray()) return QStringLiteral("\"references\" must be a list");
    ParsedReferences parsed = referencesFromJson(value.toArray());
    // The parsed entries are stored even when parsing also returned an error.
    record.references = std::move(parsed.entries);
    return parsed.error;
}

// The certificate's data of a record that has it (records made before have none of the keys).
void readCertificateData(JsonReader& in, const QJsonObject& o, CalibrationRecord& record) {
    if (o.contains(QLatin1String("certificate"))) {
        const QJsonObject number = in.object(o, "certificate");
        const double sequence = in.number(number, "sequence");
        // Rejects negative and fractional sequences. For example, 12.5 casts to 12, which is not
        // equal to 12.5, so the read misses.
        if (sequence < 0 || sequence != static_cast<double>(static_cast<qint64>(sequence)))
            in.miss("sequence", "a whole number from 0");
        record.certificateNumber =
            CertificateNumber{in.text(number, "prefix"), static_cast<qint64>(sequence)};
    }
    if (o.contains(QLatin1String("environment"))) {
        const QJsonObject environment = in.object(o, "environment");
        // Each environment value is optional, so an empty environment object reads back with
        // neither value set.
        if (environment.contains(QLatin1String("temperatureC")))
            record.environment.temperatureC = in.number(environment, "temperatureC");
        if (environment.contains(QLatin1String("humidityPercent")))
            record.environment.humidityPercent = in.number(environment, "humidityPercent");
    }
    if (o.contains(QLatin1String("method"))) {
        const QJsonObject method = in.object(o, "method");
        record.method = {in.text(method, "name"), in.text(method, "version")};
    }
    if (o.contains(QLatin1String("approval"))) {
        const QJsonObject approval = in.object(o, "approval");
        record.approval = Approval{in.text(approval, "approver"), in.time(approval, "at"),
                                   in.text(approval, "recordSha256")};
    }
}

}  // namespace

QString timeText(const QDateTime& utc) {
    // Converting to UTC first makes every time end in "Z", whatever zone it was given in.
    return utc.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFromText(const QString& text) {
    // Only UTC text is accepted, so a time that ends in an offset such as "+02:00" gives an
    // invalid QDateTime.
    if (!text.endsWith(QLatin1Char('Z'))) return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

// Declared here because its definition follows toJsonObject, which calls it.
void addCertificateData(QJsonObject& object, const CalibrationRecord& r);

QJsonObject toJsonObject(const CalibrationRecord& record) {
    QJsonArray runs;
    for (const auto& run : record.runs) runs.append(runObject(run));
    QJsonArray audit;
    for (const auto& entry : record.audit)
        audit.append(QJsonObject{{"key", entry.key},
                                 {"old", entry.oldValue},
                                 {"new", entry.newValue},
                                 {"at", timeText(entry.at)}});
    // Null, not absent, when there are no DAC codes, so the key is always written. recordFromJson
    // accepts null but reports a missing key.
    QJsonValue dac = QJsonValue::Null;
    if (record.dacCodes)
        dac = QJsonObject{{"low", record.dacCodes->low}, {"high", record.dacCodes->high}};
    QJsonObject object{
        {"id", record.id.toString(QUuid::WithoutBraces)},
        {"boardId", record.boardId},
        {"productType", record.productType},
        {"range", QJsonObject{{"zero", record.range.zero},
                              {"fullScale", record.range.fullScale},
                              {"unit", record.range.unit}}},
        {"operator", record.operatorName},
        {"station", record.station},
        {"recorded", timeText(record.recorded)},
        {"utcOffsetSeconds", record.utcOffsetSeconds},
        {"programVersion", record.programVersion},
        {"debuggerVersion", record.debuggerVersion},
        {"reference",
         QJsonObject{{"description", record.reference.description},
                     {"serial", record.reference.serial},
                     {"certificateDue", record.reference.certificateDue.toString(Qt::ISODate)}}},
        {"runs", runs},
        {"dacCodes", dac},
        {"parameterSet", record.parameterSet},
        {"parameterSetSha256", record.parameterSetSha256},
        {"audit", audit},
        {"result", resultName(record.result())},
    };
    // These two go last and only add keys that have a value, so the keys of older records are
    // unchanged.
    addReferences(object, record);
    addCertificateData(object, record);
    return object;
}

// ---- the certificate's data: each key only where the record holds a value, so records made
// before keep their hash ----

void addCertificateData(QJsonObject& object, const CalibrationRecord& r) {
    if (r.certificateNumber)
        object.insert(QStringLiteral("certificate"),
                      QJsonObject{{"prefix", r.certificateNumber->prefix},
                                  {"sequence", r.certificateNumber->sequence}});
    if (r.environment.recorded()) {
        QJsonObject environment;
        if (r.environment.temperatureC)
            environment.insert(QStringLiteral("temperatureC"), *r.environment.temperatureC);
        if (r.environment.humidityPercent)
            environment.insert(QStringLiteral("humidityPercent"), *r.environment.humidityPercent);
        object.insert(QStringLiteral("environment"), environment);
    }
    // The method is written only when it counts as recorded, with both name and version.
    if (r.method.recorded())
        object.insert(QStringLiteral("method"),
                      QJsonObject{{"name", r.method.name}, {"version", r.method.version}});
    if (r.approval)
        object.insert(QStringLiteral("approval"),
                      QJsonObject{{"approver", r.approval->approver},
                                  {"at", timeText(r.approval->at)},
                                  {"recordSha256", r.approval->recordSha256}});
}

QByteArray toJson(const CalibrationRecord& record) {
    // Indented for people to read; the hash is taken from canonicalJson instead.
    return QJsonDocument(toJsonObject(record)).toJson(QJsonDocument::Indented);
}

QByteArray toJson(const std::vector<CalibrationRecord>& records) {
    QJsonArray array;
    for (const auto& record : records) array.append(toJsonObject(record));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QByteArray canonicalJson(const CalibrationRecord& record) {
    // Built from the same toJsonObject, so every member that is written is also hashed.
    QJsonObject object = toJsonObject(record);
    // Should the JSON ever carry the chain's hashes, they are not part of what they hash; an
    // approval comes after the content and names its hash.
    for (const char* key : {"contentSha256", "previousSha256", "approval"})
        object.remove(QLatin1String(key));
    // Compact text with QJsonObject's sorted keys gives the same bytes for equal records.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString contentHash(const CalibrationRecord& record) {
    // toHex gives 64 hex characters for the 32-byte SHA-256.
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalJson(record), QCryptographicHash::Sha256).toHex());
}

ParsedRecord recordFromJson(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Bad JSON and valid JSON that is not an object, such as an array, both end here without a
    // record.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("not a record: %1").arg(parseError.errorString())};
    const QJsonObject o = document.object();
    JsonReader in;
    CalibrationRecord record;
    record.id = QUuid::fromString(in.text(o, "id"));
    // QUuid::fromString returns a null UUID for text it cannot read.
    if (record.id.isNull()) in.miss("id", "a UUID");
    record.boardId = in.text(o, "boardId");
    record.productType = in.text(o, "productType");
    const QJsonObject range = in.object(o, "range");
    record.range = {in.number(range, "zero"), in.number(range, "fullScale"),
                    in.text(range, "unit")};
    record.operatorName = in.text(o, "operator");
    record.station = in.text(o, "station");
    record.recorded = in.time(o, "recorded");
    record.utcOffsetSeconds = in.integer(o, "utcOffsetSeconds");
    record.programVersion = in.text(o, "programVersion");
    record.debuggerVersion = in.text(o, "debuggerVersion");
    const QJsonObject reference = in.object(o, "reference");
    record.reference.description = in.text(reference, "description");
    record.reference.serial = in.text(reference, "serial");
    const QString due = in.text(reference, "certificateDue");
    record.reference.certificateDue = QDate::fromString(due, Qt::ISODate);
    // An empty due date is allowed and leaves the date invalid without an error.
    if (!due.isEmpty() && !record.reference.certificateDue.isValid())
        in.miss("certificateDue", "a date");
    for (const auto& run : in.array(o, "runs")) record.runs.push_back(readRun(in, run.toObject()));
    // Only an object or null is accepted, so a missing key, which is undefined and not null, is
    // reported as a miss.
    const QJsonValue dac = o.value(QLatin1String("dacCodes"));
    if (dac.isObject())
        record.dacCodes =
            DacCodes{in.integer(dac.toObject(), "low"), in.integer(dac.toObject(), "high")};
    else if (!dac.isNull())
        in.miss("dacCodes", "an object or null");
    record.parameterSet = in.text(o, "parameterSet");
    record.parameterSetSha256 = in.text(o, "parameterSetSha256");
    for (const auto& value : in.array(o, "audit")) {
        const QJsonObject entry = value.toObject();
        record.audit.push_back({in.text(entry, "key"), in.text(entry, "old"), in.text(entry, "new"),
                                in.time(entry, "at")});
    }
    // The result as it was kept stands where the runs would now give another.
    if (o.contains(QLatin1String("result"))) {
        const auto kept = resultFromName(in.text(o, "result"));
        if (!kept) in.miss("result", "pass, fail or not_verified");
        // Stored only when it differs from the result computed now. For example, kept "pass" on
        // runs that now give fail stores keptResult as pass.
        if (kept && *kept != record.result()) record.keptResult = kept;
    }
    // The references error is used only if no earlier read failed, so the first error is the one
    // reported.
    if (const QString error = readReferences(o, record); in.error.isEmpty() && !error.isEmpty())
        in.error = error;
    readCertificateData(in, o, record);
    // Any error drops the whole record, even though reading went on past it.
    if (!in.error.isEmpty()) return {std::nullopt, in.error};
    return {record, {}};
}

}  // namespace vantor::records
