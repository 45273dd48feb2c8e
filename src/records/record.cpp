/*
 * Implements the record helpers. They derive a record's result from its runs, stamp a new record,
 * and give the stored id and the parameter-set hash. They also map enums to and from their fixed
 * stored names, and turn stored values into words in the reader's language through
 * RecordWords::tr. Stored names never pass through translation, so a store reads the same in every
 * language.
 */
#include "records/record.h"

#include <QCryptographicHash>

#include "i18n/translated.h"

namespace vantor::records {

namespace {

// The records' own words: RecordWords::tr("…").
class RecordWords {
    // Gives RecordWords a static tr that looks words up in the "Records" translation context.
    Q_DECLARE_TR_FUNCTIONS(Records)
};

}  // namespace

// A kept result wins over the runs. Otherwise the runs are scanned from the newest back, and only
// the latest as-left run counts. For runs as-found pass, as-left fail, as-found pass, the result
// is Fail. Runs that are all as-found also give Fail.
Result CalibrationRecord::result() const {
    if (keptResult) return *keptResult;
    if (runs.empty()) return Result::NotVerified;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (run->kind == RunKind::AsLeft) return run->passed ? Result::Pass : Result::Fail;
    return Result::Fail;
}

CalibrationRecord newRecord() {
    CalibrationRecord record;
    record.id = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTime();
    // The instant is kept as UTC and the local offset is kept apart. Local time is then recorded
    // plus utcOffsetSeconds, for example 28800 at UTC+8.
    record.recorded = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch(), Qt::UTC);
    record.utcOffsetSeconds = now.offsetFromUtc();
    return record;
}

QString storedId(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

QString parameterSetHash(const QString& parameterSet) {
    return QString::fromLatin1(
        QCryptographicHash::hash(parameterSet.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString runKindName(RunKind kind) {
    return kind == RunKind::AsLeft ? QStringLiteral("as_left") : QStringLiteral("as_found");
}

std::optional<RunKind> runKindFromName(const QString& name) {
    if (name == QLatin1String("as_found")) return RunKind::AsFound;
    if (name == QLatin1String("as_left")) return RunKind::AsLeft;
    return std::nullopt;
}

QString resultName(bool passed) {
    return passed ? QStringLiteral("pass") : QStringLiteral("fail");
}

QString resultName(Result result) {
    switch (result) {
        case Result::Pass:
            return QStringLiteral("pass");
        case Result::Fail:
            return QStringLiteral("fail");
        case Result::NotVerified:
            return QStringLiteral("not_verified");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

std::optional<Result> resultFromName(const QString& name) {
    // Parsing reuses resultName, so exactly the names written are accepted: "not_verified" gives
    // NotVerified, and any other text gives nullopt.
    for (const Result r : {Result::Pass, Result::Fail, Result::NotVerified})
        if (name == resultName(r)) return r;
    return std::nullopt;
}

QString reasonText(const QString& reason) {
    // Only the one known reason is translated; any other reason is shown unchanged.
    if (reason == kReasonNotSettled) return RecordWords::tr("未稳定");
    return reason;
}

QString decisionText(uncertainty::Decision decision) {
    switch (decision) {
        case uncertainty::Decision::Pass:
            return RecordWords::tr("合格");
        case uncertainty::Decision::Conditional:
            return RecordWords::tr("待定");
        case uncertainty::Decision::Fail:
            // Fail shares the final return with any value outside the enum.
            break;
    }
    return RecordWords::tr("不合格");
}

QString ruleText(uncertainty::DecisionRule rule) {
    return rule == uncertainty::DecisionRule::Guarded ? RecordWords::tr("保护带接受")
                                                      : RecordWords::tr("简单接受");
}

QString productTypeText(const QString& stored) {
    return i18n::translated(i18n::kWindowContext, stored);
}

QString CertificateNumber::text() const {
    if (!numbered()) return {};
    // Prefix "SH3" and sequence 42 give "SH3-000042". The width pads to six digits with zeros, and
    // a longer sequence prints whole.
    return QStringLiteral("%1-%2").arg(prefix).arg(sequence, 6, 10, QLatin1Char('0'));
}

QString methodText(const QString& stored) {
    if (stored == kMethodManual) return RecordWords::tr("手动验证");
    return stored;
}

bool sameName(const QString& a, const QString& b) {
    // " Ann " and "ann" count as the same name.
    return QString::compare(a.trimmed(), b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace vantor::records
