#pragma once
#include <ostream>

#include "cli_options.h"

namespace vantor::cli {

// records list, export, sync, verify, due and certificate on the records store of
// --records (the local file by default). Lists go to `out`; notes and the program's messages to
// `err`. Returns the exit status. The certificate needs a QGuiApplication.
int runRecordsCommand(const CliRequest& request, std::ostream& out, std::ostream& err);

}  // namespace vantor::cli
