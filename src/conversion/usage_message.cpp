#include "conversion/usage_message.h"

#include "conversion/driver.h"
#include "errors/call_site.h"
#include "errors/exit_status.h"

namespace tessarel::conversion {

// Shown instead of a conversion when no file is named: two beeps and two yellow lines.
int Driver::usage_message() {
  now(Step::showing_the_usage_message);
  at(622, [&] { console_.clear_screen(); });
  at(626, [&] { console_.beep(); });
  at(630, [&] { console_.beep(); });
  at(649, [&] { console_.set_colour(kUsageForeground, kUsageBackground); });
  {
    const strings::StringValue text = constant(656, kUsageLine1);
    at(660, [&] { console_.print_text(text.view()); });
  }
  at(664, [&] { console_.end_print_line(); });
  {
    const strings::StringValue text = constant(671, kUsageLine2);
    at(675, [&] { console_.print_text(text.view()); });
  }
  at(679, [&] { console_.end_print_line(); });
  return at(683, [&] { return process_.orderly_end(kUsageShown); });
}

}  // namespace tessarel::conversion
