#pragma once
#include <QString>

#include "records/record.h"

namespace vantor::records {

// The certificate's section of the reference standards the record was made with: a table of
// their kind, maker, model, serial, certificate number and due date, with the reason of one
// used past its due date. Empty for a record without them.
QString referencesCertificateHtml(const CalibrationRecord& record);

}  // namespace vantor::records
