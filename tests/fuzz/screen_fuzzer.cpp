// libFuzzer target: any bytes as a run of console operations on a fake terminal. After every
// operation the cursor must be on the screen and the screen must hold what the plain reference
// screen holds (cells, cursor, pending wrap, colours); on an interactive terminal, a VT
// interpreter fed with all the console sent must show every cell of the screen in its character
// and colours; on a plain terminal, the output must be the reference's lines: whole lines of text
// without escape sequences. At the end every bell byte and beep must have sounded once.
//
// Input: a flags byte (bit 0 plain terminal, bit 1 not UTF-8, bit 2 the terminal reports no size),
// the rows (1 + byte % 60) and the columns (1 + byte % 132), then operations, one byte each
// (byte % 8), some followed by their arguments:
//   0 print_text: a length byte, then that many bytes of text
//   1 print_text: a count byte and a byte, the text being 1 + count copies of it
//   2 end_print_line
//   3 clear_screen
//   4 set_colour: a byte whose bits 0-2 say which of foreground, background and border follow,
//     then one byte for each (as a signed byte; 0x7f is INT_MAX and 0x80 INT_MIN)
//   5 begin_report
//   6 write_report_text: a length byte, then that many bytes of text
//   7 beep
// Arguments cut short by the end of the input are taken as far as they go. The operations stop
// early once they have cost about kWorkBudget cell visits, so that no input runs for long.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/colour_attribute.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/vt_screen.h"
#include "errors/run_time_error.h"
#include "fuzz/reference_screen.h"
#include "support/fake_platform.h"

namespace {

using tessarel::RunTimeError;
using tessarel::console::Cell;
using tessarel::console::Console;
using tessarel::console::kDefaultAttribute;
using tessarel::console::Screen;
using tessarel::testing::FakeClock;
using tessarel::testing::FakeSpeaker;
using tessarel::testing::FakeTerminal;
using tessarel::testing::ReferenceScreen;
using tessarel::testing::VtScreen;

[[noreturn]] void fail(const char* what, int row = 0, int column = 0) {
  std::fprintf(stderr, "screen fuzzer: %s (row %d, column %d)\n", what, row, column);
  std::abort();
}

void check(bool condition, const char* what, int row = 0, int column = 0) {
  if (!condition) fail(what, row, column);
}

// The SGR parameters that show each attribute: PC colours 0-7 are ANSI 0, 4, 2, 6, 1, 5, 3, 7;
// foreground 8-15 the bright forms; blink is SGR 5. Light grey on black is the terminal's own
// colours.
std::array<std::string, 256> renditions() {
  constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  std::array<std::string, 256> all;
  for (int value = 0; value < 256; ++value) {
    const int foreground = value & 0x0f;
    const int background = (value >> 4) & 0x07;
    std::string& parameters = all[static_cast<std::size_t>(value)];
    if (value == 0x07) {
      parameters = "0";
      continue;
    }
    parameters = "0;";
    if ((value & 0x80) != 0) parameters += "5;";
    parameters +=
        std::to_string(foreground < 8 ? 30 + kAnsi[static_cast<std::size_t>(foreground)]
                                      : 90 + kAnsi[static_cast<std::size_t>(foreground - 8)]);
    parameters += ";" + std::to_string(40 + kAnsi[static_cast<std::size_t>(background)]);
  }
  return all;
}

const std::array<std::string, 256>& rendition_of() {
  static const std::array<std::string, 256> all = renditions();
  return all;
}

// What a terminal that does not speak UTF-8 shows for a character byte: the byte, or '?' for the
// bytes it would act on.
char32_t raw_glyph(std::uint8_t byte) {
  return byte < 0x20 || (byte >= 0x7f && byte < 0xa0) ? U'?' : char32_t{byte};
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool empty() const { return at_ == size_; }
  std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  std::string text(std::size_t length) {
    length = std::min(length, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Each operation visits every cell a few times (render, compare), and every byte of a text may
// scroll the whole screen once.
constexpr std::size_t kWorkBudget = 24'000'000;
constexpr std::size_t kVisitsPerOperation = 5;

int colour_value(std::uint8_t byte) {
  if (byte == 0x7f) return INT_MAX;
  if (byte == 0x80) return INT_MIN;
  return static_cast<std::int8_t>(byte);
}

class Run {
 public:
  Run(bool interactive, bool utf8, std::optional<tessarel::platform::TerminalSize> size)
      : interactive_(interactive),
        utf8_(utf8),
        terminal_(interactive, utf8, size),
        console_(terminal_, clock_, speaker_),
        vt_(console_.screen().rows(), console_.screen().columns(), utf8),
        reference_(console_.screen().rows(), console_.screen().columns(), utf8),
        cells_(static_cast<std::size_t>(console_.screen().rows() * console_.screen().columns())) {
    const int rows = size ? size->rows : 25;
    const int columns = size ? size->columns : 80;
    check(console_.screen().rows() == rows && console_.screen().columns() == columns,
          "the screen does not take the terminal's size");
    after_operation();
  }

  // Whether the operations so far cost the budget.
  [[nodiscard]] bool spent() const { return work_ >= kWorkBudget; }

  void print_text(const std::string& text) {
    work_ += text.size() * cells_;
    console_.print_text(text);
    reference_.print(text);
    after_operation();
  }

  void write_report_text(const std::string& text) {
    work_ += text.size() * cells_;
    console_.write_report_text(text);
    reference_.write(text);
    after_operation();
  }

  void end_print_line() {
    console_.end_print_line();
    reference_.end_line();
    after_operation();
  }

  void clear_screen() {
    console_.clear_screen();
    reference_.clear();
    after_operation();
  }

  void begin_report() {
    console_.begin_report();
    reference_.attribute = kDefaultAttribute;
    reference_.end_line();
    after_operation();
  }

  void beep() {
    console_.beep();
    ++beeps_;
    after_operation();
  }

  void set_colour(std::optional<int> foreground, std::optional<int> background,
                  std::optional<int> border) {
    const bool out_of_range = !reference_.set_colour(foreground, background, border);
    bool raised = false;
    try {
      console_.set_colour(foreground, background, border);
    } catch (const RunTimeError& error) {
      check(error.number() == tessarel::errors::kIllegalFunctionCall,
            "set_colour raised an error other than 5");
      raised = true;
    }
    check(raised == out_of_range,
          out_of_range ? "a colour out of range was taken" : "a colour in range raised error 5");
    after_operation();
  }

  void finish() {
    console_.finish();
    reference_.finish();
    const Screen& screen = console_.screen();
    take_output();
    if (interactive_) {
      // A cursor that is not in column 1 goes on to column 1 of the next row, so that a prompt
      // starts a row of its own; on the bottom row the terminal scrolls for it.
      const bool moves = screen.cursor_column() != 1 || screen.wrap_pending();
      const bool scrolls = moves && screen.cursor_row() == screen.rows();
      const int row =
          moves ? std::min(screen.cursor_row() + 1, screen.rows()) : screen.cursor_row();
      check(vt_.cursor_visible, "the terminal's cursor is not shown again at the end");
      check(vt_.cursor_row == row && vt_.cursor_column == (moves ? 1 : screen.cursor_column()),
            "the terminal's cursor is not where the prompt is to start at the end", vt_.cursor_row,
            vt_.cursor_column);
      check(vt_.rendition() == "0", "the terminal's colours are not given back at the end");
      if (!scrolls) check_terminal_shows_screen();
    } else {
      check_plain_output();
    }
    // Without a terminal no tone can be heard, so none is sounded.
    const int tones = interactive_ ? reference_.bells() + beeps_ : 0;
    check(static_cast<int>(speaker_.tones().size()) == tones,
          "the speaker did not sound once for every bell and beep on a terminal, or sounded "
          "without one");
    check(speaker_.events().empty() ? !interactive_ : !speaker_.events().back().on,
          "the speaker is left sounding");
  }

 private:
  void take_output() {
    const std::string output = terminal_.take_output();
    if (interactive_) {
      vt_.feed(output);
    } else {
      plain_ += output;
    }
  }

  void after_operation() {
    work_ += kVisitsPerOperation * cells_;
    const Screen& screen = console_.screen();
    const int row = screen.cursor_row();
    const int column = screen.cursor_column();
    check(row >= 1 && row <= screen.rows() && column >= 1 && column <= screen.columns(),
          "the cursor is off the screen", row, column);
    check(!screen.wrap_pending() || (row == screen.rows() && column == screen.columns()),
          "a wrap is pending away from the bottom right corner", row, column);
    check_screen_is_reference();
    take_output();
    if (interactive_) {
      check(!vt_.cursor_visible, "the terminal's cursor shows during the run");
      check_terminal_shows_screen();
    } else {
      check_plain_output();
    }
  }

  void check_screen_is_reference() {
    const Screen& screen = console_.screen();
    check(screen.cursor_row() == reference_.row() && screen.cursor_column() == reference_.column(),
          "the cursor is not where the reference has it", reference_.row(), reference_.column());
    check(screen.wrap_pending() == reference_.pending(), "the pending wrap differs");
    check(screen.cursor_row_written() == reference_.row_written(),
          "whether the cursor's row got characters differs");
    check(screen.attribute() == reference_.attribute, "the attribute differs");
    check(screen.border() == reference_.border, "the border differs");
    for (int row = 1; row <= screen.rows(); ++row) {
      for (int column = 1; column <= screen.columns(); ++column) {
        check(screen.cell(row, column) == reference_.cell(row, column),
              "a cell differs from the reference", row, column);
      }
    }
  }

  void check_terminal_shows_screen() {
    check(vt_.unexpected == 0, "the terminal received something a VT terminal does not expect");
    check(vt_.bells == 0, "a bell went to the terminal instead of the speaker");
    const Screen& screen = console_.screen();
    for (int row = 1; row <= screen.rows(); ++row) {
      for (int column = 1; column <= screen.columns(); ++column) {
        const Cell& cell = screen.cell(row, column);
        const VtScreen::Cell& shown = vt_.at(row, column);
        if (shown.glyph == U'\0') {
          // Never drawn: the terminal still shows what it had, which can only be right for a
          // blank in the starting colours (the cell of a screen that was never cleared).
          check(cell == Cell{}, "a changed cell was never drawn", row, column);
          continue;
        }
        const char32_t glyph =
            utf8_ ? tessarel::console::cp437_to_unicode(cell.character) : raw_glyph(cell.character);
        check(shown.glyph == glyph, "the terminal shows another character", row, column);
        check(shown.rendition == rendition_of()[cell.attribute], "the terminal shows other colours",
              row, column);
      }
    }
  }

  void check_plain_output() {
    check(plain_ == reference_.plain_lines(), "the plain lines differ from the reference's");
    check(plain_.empty() || plain_.back() == '\n', "the plain output ends inside a line");
    const int columns = console_.screen().columns();
    int line = 1;
    int glyphs = 0;
    for (std::size_t i = checked_; i < plain_.size(); ++i) {
      const auto byte = static_cast<std::uint8_t>(plain_[i]);
      if (byte == '\n') {
        check(i == 0 || plain_[i - 1] != ' ', "a plain line ends in a blank", line);
        ++line;
        glyphs = 0;
        continue;
      }
      check(byte != 0x1b, "the plain output holds an escape byte", line);
      check(byte >= 0x20 && byte != 0x7f, "the plain output holds a control byte", line);
      if (!utf8_ || (byte & 0xc0) != 0x80) ++glyphs;
      check(glyphs <= columns, "a plain line is longer than a row", line);
    }
    checked_ = plain_.size();
  }

  bool interactive_;
  bool utf8_;
  FakeTerminal terminal_;
  FakeClock clock_;
  FakeSpeaker speaker_{clock_};
  Console console_;
  VtScreen vt_;
  std::string plain_;
  std::size_t checked_ = 0;
  ReferenceScreen reference_;
  int beeps_ = 0;
  std::size_t cells_;
  std::size_t work_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const std::uint8_t flags = input.byte();
  const int rows = 1 + input.byte() % 60;
  const int columns = 1 + input.byte() % 132;
  std::optional<tessarel::platform::TerminalSize> terminal_size;
  if ((flags & 4) == 0) terminal_size = tessarel::platform::TerminalSize{rows, columns};
  Run run((flags & 1) == 0, (flags & 2) == 0, terminal_size);

  while (!input.empty() && !run.spent()) {
    switch (input.byte() % 8) {
      case 0:
        run.print_text(input.text(input.byte()));
        break;
      case 1: {
        const std::size_t count = 1 + std::size_t{input.byte()};
        run.print_text(std::string(count, static_cast<char>(input.byte())));
        break;
      }
      case 2:
        run.end_print_line();
        break;
      case 3:
        run.clear_screen();
        break;
      case 4: {
        const std::uint8_t which = input.byte();
        std::optional<int> foreground;
        std::optional<int> background;
        std::optional<int> border;
        if ((which & 1) != 0) foreground = colour_value(input.byte());
        if ((which & 2) != 0) background = colour_value(input.byte());
        if ((which & 4) != 0) border = colour_value(input.byte());
        run.set_colour(foreground, background, border);
        break;
      }
      case 5:
        run.begin_report();
        break;
      case 6:
        run.write_report_text(input.text(input.byte()));
        break;
      default:
        run.beep();
        break;
    }
  }
  run.finish();
  return 0;
}
