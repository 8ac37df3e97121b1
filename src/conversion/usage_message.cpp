#include "conversion/usage_message.h"

#include "conversion/call_sites.h"
#include "conversion/driver.h"
#include "errors/exit_status.h"

namespace tessarel::conversion {

// Shown instead of a conversion when no file is named: two beeps and two yellow lines.
int Driver::usage_message() {
  at(Site::usage_clear_screen, [&] { console_.clear_screen(); });
  at(Site::first_beep, [&] { console_.beep(); });
  at(Site::second_beep, [&] { console_.beep(); });
  at(Site::usage_colour, [&] { console_.set_colour(kUsageForeground, kUsageBackground); });
  {
    const strings::StringValue text = constant(Site::usage_line_1, kUsageLine1);
    at(Site::print_usage_line_1, [&] { console_.print_text(text.view()); });
  }
  at(Site::end_usage_line_1, [&] { console_.end_print_line(); });
  {
    const strings::StringValue text = constant(Site::usage_line_2, kUsageLine2);
    at(Site::print_usage_line_2, [&] { console_.print_text(text.view()); });
  }
  at(Site::end_usage_line_2, [&] { console_.end_print_line(); });
  return at(Site::usage_orderly_end, [&] { return process_.orderly_end(kUsageShown); });
}

}  // namespace tessarel::conversion
