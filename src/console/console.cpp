#include "console/console.h"

#include <utility>

namespace tessarel::console {
namespace {

constexpr platform::TerminalSize kDefaultSize{25, 80};

// Asks the terminal once.
Screen screen_sized_for(platform::Terminal& terminal) {
  const std::optional<platform::TerminalSize> size = terminal.size();
  const platform::TerminalSize chosen =
      !size || size->rows < 1 || size->columns < 1 ? kDefaultSize : *size;
  return {chosen.rows, chosen.columns};
}

}  // namespace

Console::Console(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker& speaker,
                 platform::Memory& memory)
    : terminal_(terminal),
      speaker_(speaker),
      interactive_(terminal.interactive()),
      screen_(screen_sized_for(terminal)),
      tones_(clock, speaker, memory),
      // Only a terminal is drawn on, so only then is there a renderer and a character set to ask.
      vt_(interactive_ ? std::optional<VtRenderer>(std::in_place, screen_.rows(), screen_.columns(),
                                                   terminal.utf8())
                       : std::nullopt),
      plain_(terminal) {
  screen_.set_listener(this);
  if (interactive_) {
    terminal_.write(VtRenderer::start());
    // Until something is drawn, the cursor is wherever the user's terminal had it.
    terminal_.set_ending_for_signals(VtRenderer::show_cursor());
  }
}

Console::~Console() {
  if (!finished_) {
    restore();
  }
}

void Console::restore() noexcept {
  try {
    speaker_.silence();
    if (interactive_) {
      terminal_.write(VtRenderer::finish(screen_, note_));
      terminal_.set_ending_for_signals({});
    }
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing more can be given back
  }
}

template <typename Operation>
void Console::run(Operation&& operation) {
  tones_.update();
  try {
    std::forward<Operation>(operation)();
  } catch (...) {
    show();  // what was written before the failure stays on the screen
    throw;
  }
  show();
}

void Console::show() {
  if (interactive_) {
    const std::string output = vt_->render(screen_);
    if (!output.empty()) {
      terminal_.write(output);
    }
    keep_ending_for_signals();
  } else if (!plain_lines_.empty()) {
    terminal_.write(plain_lines_);
    plain_lines_.clear();
  }
}

// A signal that ends the run from here on gives the terminal back as finish() would now.
void Console::keep_ending_for_signals() noexcept {
  try {
    terminal_.set_ending_for_signals(VtRenderer::finish(screen_, note_));
  } catch (...) {  // NOLINT(bugprone-empty-catch): the ending kept before stays
  }
}

// Without a terminal no tone can be heard, so none is queued and none waited for.
void Console::bell() {
  if (interactive_) {
    tones_.queue_beep_tone();
  }
}

void Console::leaving_written_row(int row) {
  if (!interactive_) {
    plain_lines_ += plain_.line(screen_, row);
  }
}

void Console::clear_screen() {
  run([&] { screen_.clear(); });
}

void Console::beep() {
  if (interactive_) {
    run([&] { tones_.beep(); });
  }
}

void Console::set_colour(std::optional<int> foreground, std::optional<int> background,
                         std::optional<int> border) {
  run([&] { screen_.set_colour(foreground, background, border); });
}

void Console::print_text(std::string_view bytes) {
  if (break_check_) {
    break_check_();
  }
  run([&] { screen_.print(bytes); });
}

void Console::end_print_line() {
  run([&] { screen_.end_print_line(); });
}

void Console::begin_report() {
  run([&] {
    screen_.set_attribute(kDefaultAttribute);
    screen_.end_print_line();
  });
}

void Console::write_report_text(std::string_view bytes) {
  run([&] { screen_.write(bytes); });
}

void Console::add_note(std::string_view line) {
  note_ = line;
  if (interactive_) {
    keep_ending_for_signals();
  }
}

void Console::finish() {
  if (finished_) {
    return;
  }
  tones_.drain();
  show();
  if (interactive_) {
    terminal_.write(VtRenderer::finish(screen_, note_));
    terminal_.set_ending_for_signals({});
  } else {
    if (screen_.cursor_row_written()) {
      terminal_.write(plain_.line(screen_, screen_.cursor_row()));
    }
    if (!note_.empty()) {
      terminal_.write(note_ + '\n');
    }
  }
  finished_ = true;
}

}  // namespace tessarel::console
