#pragma once
#include <QString>

#include "records/record.h"

// The certificate's section on measurement uncertainty: for each run its decision rule in words,
// each point's error against its expanded uncertainty U and its decision, the budget at the point
// of the largest U and the test uncertainty ratio. Records made before uncertainty was kept say
// so instead.
namespace vantor::records::certificate {

// The section as an HTML fragment in the certificate's style; empty for a record without runs.
QString uncertaintySectionHtml(const CalibrationRecord& record);

}  // namespace vantor::records::certificate
