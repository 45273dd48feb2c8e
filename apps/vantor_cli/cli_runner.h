#pragma once
#include <ostream>
#include <string_view>

#include "cli_options.h"

namespace vantor::cli {

// Carries out one request. Replies and results go to `out`, the link's status texts and the
// program's own messages to `err`. Returns the exit status.
int runRequest(const CliRequest& request, std::ostream& out, std::ostream& err);

// Whether a read reply holds exactly `count` register bytes: decimal numbers 0..255 separated
// by single spaces.
bool isReadReply(std::string_view reply, int count);

}  // namespace vantor::cli
