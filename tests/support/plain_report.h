#pragma once

#include <string>
#include <string_view>

namespace tessarel::testing {

// What a run without a screen writes at its end after a run-time error: the report line, then
// the line that explains it in words, each ended by "\n".
struct PlainReport {
  std::string report;       // "Error N at pgm-ctr: L"; empty when the text ends in no report
  std::string explanation;  // "tessarel: ..."; empty when no line follows the report
  std::string before;       // the lines before the report
};

// Splits text whose last two lines are a report and its explanation. When the text ends
// otherwise, the report is empty and `before` holds all of it.
PlainReport split_plain_report(std::string_view text);

}  // namespace tessarel::testing
