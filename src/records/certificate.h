#pragma once
#include <QString>

#include "records/record.h"

// The calibration certificate of one record as a PDF (A4, in the language installed: English when
// the English catalogues are, Chinese otherwise; the record's own texts stay as they are): the
// record's data, a table of points for each verification run, a plot of the errors of the last
// as-found and as-left runs against the tolerance band, and the audit trail. Texts are embedded as
// text with their fonts (WenQuanYi Zen Hei, or Noto Sans CJK), so they can be searched and copied.
namespace vantor::records {

// Writes the record's calibration certificate as a PDF file at `path` (whole or not at all).
// Returns an error text, empty on success. Needs a QGuiApplication (the offscreen platform will
// do).
QString writeCertificate(const CalibrationRecord& record, const QString& path);

}  // namespace vantor::records
