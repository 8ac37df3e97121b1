#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/plain_renderer.h"
#include "console/screen.h"
#include "console/tone_player.h"
#include "console/vt_renderer.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/speaker.h"
#include "platform/terminal.h"

namespace tessarel::console {

// The console as the rest of the system uses it: clear, beep, colour, print, end print line and
// the error report's output, on a screen model that is shown on the terminal after every call,
// so a line appears at once. When the device is no terminal the rows come out as plain lines.
class Console final : private ScreenListener {
 public:
  // The screen takes the terminal's size, 80 x 25 when it reports none.
  Console(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker& speaker,
          platform::Memory& memory = platform::free_store());
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // Should finish() not have run, at least silences the speaker and shows the cursor again.
  ~Console() override;

  // Called first thing in print_text; it may throw to end the run before anything is written.
  void set_break_check(std::function<void()> check) { break_check_ = std::move(check); }

  void clear_screen();
  // One tone of about 800 Hz for about 0.25 s; returns about 0.44 s after the call. Raises
  // error 7 when the tone queue's memory cannot be had. Without a terminal, where no tone can be
  // heard, it does nothing and returns at once.
  void beep();
  // Foreground 0-31 (16-31 blink), background 0-15 (8-15 show as 0-7), border 0-15; a value out
  // of range raises error 5 after the values before it have taken effect.
  void set_colour(std::optional<int> foreground, std::optional<int> background,
                  std::optional<int> border = std::nullopt);
  // Break check, then the text at the cursor; a text that does not fit in the rest of the row but
  // fits in a whole row starts on the next row.
  void print_text(std::string_view bytes);
  void end_print_line();

  // The error report: colour back to light grey on black and end print line; then each text is
  // written where the cursor is, without break check and without moving to a new row first.
  void begin_report();
  void write_report_text(std::string_view bytes);
  // A line that says in words what went wrong, shown at the end on the row after the cursor's, in
  // the terminal's own colours (without a terminal, after the plain rows). It must hold no
  // control bytes.
  void add_note(std::string_view line);

  // Returns once every queued tone has been played.
  void wait_for_tones() { tones_.drain(); }

  // The orderly end: waits for queued tones, silences the speaker, puts the terminal's cursor at
  // the console's cursor and shows it; when that is not column 1 the cursor goes on to column 1
  // of the next row, so that the shell's prompt starts a row of its own. The screen is left as it
  // is. Without a terminal, the last row and the note follow the rows already written.
  void finish();

  [[nodiscard]] const Screen& screen() const noexcept { return screen_; }

 private:
  void bell() override;
  void leaving_written_row(int row) override;

  template <typename Operation>
  void run(Operation&& operation);
  void show();
  void keep_ending_for_signals() noexcept;
  void restore() noexcept;

  platform::Terminal& terminal_;
  platform::Speaker& speaker_;
  bool interactive_;
  Screen screen_;
  TonePlayer tones_;
  std::optional<VtRenderer> vt_;  // with a terminal only
  PlainRenderer plain_;
  std::string plain_lines_;  // rows finished since the last show()
  std::string note_;
  std::function<void()> break_check_;
  bool finished_ = false;
};

}  // namespace tessarel::console
