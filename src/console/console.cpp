#include "console/console.h"

#include <cstdio>

namespace tessarel::console {

void Console::print_text(std::string_view bytes) {
  if (break_check_) break_check_();
  row_ += bytes;
  row_used_ = true;
}

void Console::end_print_line() {
  if (row_used_ || !row_.empty()) std::fprintf(stderr, "%s\n", row_.c_str());
  row_.clear();
  row_used_ = false;
}

void Console::begin_report() { end_print_line(); }

void Console::finish() { end_print_line(); }

}  // namespace tessarel::console
