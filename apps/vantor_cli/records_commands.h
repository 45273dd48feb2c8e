#pragma once
#include <ostream>

#include "cli_options.h"

namespace vantor::cli {

// records list, records export and records sync on the records store of --records (the local
// file by default). Lists go to `out`; notes and the program's messages to `err`. Returns the
// exit status.
int runRecordsCommand(const CliRequest& request, std::ostream& out, std::ostream& err);

}  // namespace vantor::cli
