#pragma once
#include <ostream>

#include "cli_options.h"

namespace vantor::cli {

// config read, config write and config diff: the board's parameter set to, from and against a
// configuration file, through the bench session with the window's own read all and write all.
// Tables go to `out`; statuses, message boxes and the program's messages to `err`. Returns the
// exit status.
int runConfigCommand(const CliRequest& request, std::ostream& out, std::ostream& err);

}  // namespace vantor::cli
