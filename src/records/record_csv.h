#pragma once
#include <QByteArray>
#include <vector>

#include "records/record.h"

// Records as CSV for spreadsheets (UTF-8 with a byte order mark, CRLF lines): one line per
// point, each carrying its record's and run's fields; a record without points still gets one
// line, with the run and point columns empty. The parameter set is given by its hash.
namespace vantor::records {

QByteArray recordsCsv(const std::vector<CalibrationRecord>& records);

}  // namespace vantor::records
