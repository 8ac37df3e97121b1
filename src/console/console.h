#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel::console {

// The screen in front of the user. This first form keeps no screen model: it writes what is
// printed as plain lines on standard error, which is what a run without a terminal shows.
class Console {
 public:
  void set_break_check(std::function<void()> check) { break_check_ = std::move(check); }
  void clear_screen() {}
  void beep() {}
  void set_colour(std::optional<int> /*foreground*/, std::optional<int> /*background*/,
                  std::optional<int> /*border*/ = std::nullopt) {}
  void print_text(std::string_view bytes);
  void end_print_line();
  void begin_report();
  void write_report_text(std::string_view bytes) { row_ += bytes; }
  void finish();

 private:
  std::function<void()> break_check_;
  std::string row_;
  bool row_used_ = false;
};

}  // namespace tessarel::console
