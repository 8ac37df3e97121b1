#include "support/plain_report.h"

#include <vector>

namespace tessarel::testing {

PlainReport split_plain_report(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  PlainReport split;
  split.before = std::string(text);
  const bool ended = text.ends_with('\n');
  for (std::size_t back = 1; back <= 2 && back <= lines.size() && ended; ++back) {
    const std::string_view line = lines[lines.size() - back];
    if (!line.starts_with("Error ")) continue;
    split.report = std::string(line);
    if (back == 2) split.explanation = std::string(lines.back());
    std::size_t kept = 0;
    for (std::size_t i = 0; i + back < lines.size(); ++i) kept += lines[i].size() + 1;
    split.before = std::string(text.substr(0, kept));
    break;
  }
  return split;
}

}  // namespace tessarel::testing
