#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

#include "records/reference.h"
#include "uncertainty/decision.h"
#include "uncertainty/uncertainty.h"

// One calibration event of one board: who, where, when and with what it was calibrated, the
// verification runs with their points, the DAC codes found, the parameter set written and every
// write to the board. The id is made with the record, so a record is the same in every store.
namespace vantor::records {

enum class RunKind { AsFound, AsLeft };

// What a record says of its board: its last as-left run passed or failed, or the board was
// configured and never verified (no run at all).
enum class Result { Pass, Fail, NotVerified };

// One point of a run; currents in mA, errors also in % of the 16 mA span.
struct RunPoint {
    double input = 0;      // in the board's unit
    double reference = 0;  // applied by the reference standard, in the board's unit
    double expectedMa = 0;
    double measuredMa = 0;  // the average of the readings
    double errorMa = 0;
    double errorPercent = 0;
    bool passed = false;
    // Why the point failed without a measurement of its own (kReasonNotSettled: measuredMa is
    // then the last reading); empty for a measured point and in records made before reasons.
    QString reason = {};
    // The uncertainty budget of the measured current and the decision by the run's rule; both
    // absent in records made before they were kept, the budget also for a point that did not
    // settle.
    std::optional<uncertainty::PointBudget> budget = {};
    std::optional<uncertainty::Decision> decision = {};
    bool operator==(const RunPoint&) const = default;
};

// A point whose current was still moving when the run gave up waiting.
inline const QString kReasonNotSettled = QStringLiteral("not_settled");

struct VerificationRun {
    RunKind kind = RunKind::AsFound;
    QDateTime started;            // UTC
    double tolerancePercent = 0;  // of the 16 mA span
    std::vector<RunPoint> points;
    bool passed = false;
    // The decision rule and the test uncertainty ratio (tolerance / the largest U): absent in
    // records made before they were kept; the ratio also where the reference's or the meter's
    // uncertainty was not registered.
    std::optional<uncertainty::DecisionRule> decisionRule = {};
    std::optional<double> testUncertaintyRatio = {};
    bool operator==(const VerificationRun&) const = default;
};

struct ReferenceStandard {
    QString description;
    QString serial;
    QDate certificateDue;
    bool operator==(const ReferenceStandard&) const = default;
};

struct OutputRange {
    double zero = 0;       // the input at 4 mA
    double fullScale = 0;  // the input at 20 mA
    QString unit;          // the board's unit ("kPa", "°C")
    bool operator==(const OutputRange&) const = default;
};

struct DacCodes {
    int low = 0;
    int high = 0;
    bool operator==(const DacCodes&) const = default;
};

// One write to the board: the parameter's key (or the field's name), the values before and
// after as text, and when.
struct AuditEntry {
    QString key;
    QString oldValue;
    QString newValue;
    QDateTime at;  // UTC
    bool operator==(const AuditEntry&) const = default;
};

// ---- certificate: number, conditions, method, approval ----

// The certificate number a store gives a record: the station's prefix and the store's next
// number of that prefix ("SH3-000042"). A record made at the bench carries its prefix with
// sequence 0 until a store numbers it (a record waiting in the outbox is numbered by the
// server that takes it).
struct CertificateNumber {
    QString prefix;
    qint64 sequence = 0;  // 0: not numbered yet
    bool numbered() const { return sequence > 0; }
    QString text() const;  // "SH3-000042"; empty while not numbered
    bool operator==(const CertificateNumber&) const = default;
};

// The laboratory's conditions during the session, as the operator entered them.
struct Environment {
    std::optional<double> temperatureC;
    std::optional<double> humidityPercent;  // relative
    bool recorded() const { return temperatureC || humidityPercent; }
    bool operator==(const Environment&) const = default;
};

// The procedure the board was calibrated by: its name (kMethodManual, or a procedure's own
// name) and version.
struct Method {
    QString name;
    QString version;
    bool recorded() const { return !name.isEmpty() || !version.isEmpty(); }
    bool operator==(const Method&) const = default;
};

// The runs this program's engineer starts by hand.
inline const QString kMethodManual = QStringLiteral("manual_verification");

// A second person's approval of a stored record. Kept apart from the record's content (the
// content hash does not change by it); `recordSha256` is the content hash it approved.
struct Approval {
    QString approver;
    QDateTime at;  // UTC
    QString recordSha256;
    bool operator==(const Approval&) const = default;
};

struct CalibrationRecord {
    QUuid id;
    QString boardId;
    QString productType;
    OutputRange range;
    QString operatorName;
    QString station;
    QDateTime recorded;        // UTC, to the millisecond
    int utcOffsetSeconds = 0;  // the station's local offset at that time
    QString programVersion;
    QString debuggerVersion;
    ReferenceStandard reference;
    std::vector<VerificationRun> runs;
    std::optional<DacCodes> dacCodes;
    QString parameterSet;        // the configuration file's JSON text as written to the board
    QString parameterSetSha256;  // hex; set by the store from parameterSet
    std::vector<AuditEntry> audit;
    // The result a store or a JSON text kept where the runs now give another: records kept
    // before a record could be left unverified say "fail" without any run. Empty for every
    // record whose result follows from its runs.
    std::optional<Result> keptResult;
    // The register's references the runs were made with, each as it was then (with the reason
    // where one was used past its due date); empty in records made without the register.
    std::vector<ReferenceEntry> references;
    // The certificate's data; absent in records made before it (schema 7 and older).
    std::optional<CertificateNumber> certificateNumber;  // empty: the record gets none
    Environment environment;                             // the conditions entered
    Method method;                                       // the procedure followed
    std::optional<Approval> approval;  // from the store's approvals, not the content

    // Not verified without any run; else pass when the last as-left run passes, and fail
    // without one. A kept result stands.
    Result result() const;
    bool passed() const { return result() == Result::Pass; }
    bool operator==(const CalibrationRecord&) const = default;
};

// A record with a new id, stamped now (UTC, whole milliseconds, with the local offset).
CalibrationRecord newRecord();

// A record's id as the stores keep it: lower-case, without braces.
QString storedId(const QUuid& id);

// SHA-256 of the parameter set's UTF-8 text, lower-case hex.
QString parameterSetHash(const QString& parameterSet);

QString runKindName(RunKind kind);  // "as_found", "as_left"
std::optional<RunKind> runKindFromName(const QString& name);
QString resultName(bool passed);    // "pass", "fail"
QString resultName(Result result);  // "pass", "fail", "not_verified"
std::optional<Result> resultFromName(const QString& name);
// A point's reason as the reader's language words it ("未稳定", "not settled"); a reason this
// program does not know is data and shown as it is.
QString reasonText(const QString& reason);
// A point's decision as the reader's language words it ("合格", "不合格", "待定"), and a run's
// decision rule ("简单接受", "保护带接受").
QString decisionText(uncertainty::Decision decision);
QString ruleText(uncertainty::DecisionRule rule);
// A record's product type as the reader's language words it: the window's list words
// ("压力类型", "温度类型") are kept as they are and shown translated; anything else is data.
QString productTypeText(const QString& stored);
// A record's method name as the reader's language words it ("手动验证" for kMethodManual);
// anything else is data.
QString methodText(const QString& stored);
// Whether `approver` is the record's operator: names compared trimmed and case-insensitively.
bool sameName(const QString& a, const QString& b);

}  // namespace vantor::records
