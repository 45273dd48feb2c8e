#pragma once
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// The reference standards of the bench as the reference register keeps them: the pressure
// source, the resistance decade and the current meter against which boards are calibrated, each
// with its maker's or certificate's accuracy per range and its calibration dates. A record keeps
// a copy of each reference it was made with, as it was then.
namespace vantor::records {

// The kinds of reference the register knows.
inline const QString kReferencePressure = QStringLiteral("pressure");      // source / controller
inline const QString kReferenceResistance = QStringLiteral("resistance");  // decade, RTD calibrator
inline const QString kReferenceMeter = QStringLiteral("meter");  // multimeter, debugger's ammeter

// One range of a reference with its accuracy: ±(ofReading·|value| + absolute), stated at the
// coverage factor k (2 for a certificate's expanded uncertainty, √3 for a maker's limits).
struct ReferenceRange {
    double low = 0;
    double high = 0;
    QString unit;          // "kPa", "Ω", "°C", "mA"
    double ofReading = 0;  // a fraction of the value
    double absolute = 0;   // in the unit
    double coverageFactor = 2;
    bool operator==(const ReferenceRange&) const = default;
};

struct ReferenceEntry {
    QUuid id;
    QString kind;  // kReferencePressure, kReferenceResistance or kReferenceMeter
    QString maker;
    QString model;
    QString serial;
    QString certificateNumber;
    std::vector<ReferenceRange> ranges;
    QDate calibrated;
    QDate due;  // invalid: the reference has no due date
    // Only in a record's copy: why it was used past its due date; empty otherwise.
    QString overrideReason;
    bool operator==(const ReferenceEntry&) const = default;
};

// Whether a reference may be used on `today`.
struct DueState {
    enum class Kind { Valid, DueSoon, Overdue, NoDueDate };
    Kind kind = Kind::NoDueDate;
    int daysLeft = 0;  // to the due date (0 on the day itself, negative when overdue)
    bool operator==(const DueState&) const = default;
};
// Due within this many days: the engineer is warned.
inline constexpr int kReferenceDueSoonDays = 30;
// Usable up to and including its due date; due soon from kReferenceDueSoonDays before it.
DueState dueState(const ReferenceEntry& entry, const QDate& today);

// The range of `entry` in `unit` that holds `value` (the first one, where ranges overlap).
const ReferenceRange* rangeHolding(const ReferenceEntry& entry, double value, const QString& unit);
// The standard uncertainty of the reference at `value` in `unit`:
// (ofReading·|value| + absolute) / coverageFactor of the range that holds it; none without one.
std::optional<double> standardUncertainty(const ReferenceEntry& entry, double value,
                                          const QString& unit);

// "Druck DPI 620 (SN 1234)": how a message or a list names a reference.
QString referenceName(const ReferenceEntry& entry);
// The kind as the reader's language words it ("压力源", "pressure source").
QString referenceKindText(const QString& kind);

// Why the entry cannot be registered, in the reader's language; empty when it can.
QString referenceProblem(const ReferenceEntry& entry);

// As JSON: every field, dates as ISO dates ("" for none), the override reason only when given.
QJsonObject referenceToJson(const ReferenceEntry& entry);
QJsonArray referencesToJson(const std::vector<ReferenceEntry>& entries);
QJsonArray rangesToJson(const std::vector<ReferenceRange>& ranges);
struct ParsedReferences {
    std::vector<ReferenceEntry> entries;
    QString error;  // the first member missing or mistyped
};
ParsedReferences referencesFromJson(const QJsonArray& array);
struct ParsedRanges {
    std::vector<ReferenceRange> ranges;
    QString error;
};
ParsedRanges rangesFromJson(const QJsonArray& array);

}  // namespace vantor::records
