#pragma once

#include <string>
#include <string_view>

#include "errors/run_time_error.h"

namespace tessarel::process {

// The line that follows a report, on the screen and in a log or cron's mail alike:
// "tessarel: FILE: what failed (the step)", for instance
//   tessarel: art/HELLO1.BBS: no such file (opening the display file)
// The file is left out when none is involved, the step when none is known. It stays one line:
// a control byte of a file name shows as "?".
[[nodiscard]] std::string explanation(const RunTimeError& error, std::string_view subject,
                                      std::string_view action);

}  // namespace tessarel::process
