// Art drawn for an 80-column terminal that wraps, converted with TESSAREL_COLUMNS=80 and drawn by
// tessarel-view, shows in the RIP text window what an 80-column terminal shows for the display
// file itself: the same character in the same colours in every cell of the visible rows. tmux, 80
// columns wide and as many rows as the window has, is that terminal; it is given the display file
// with its CP437 bytes as the characters a PC shows for them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "png_reader.h"
#include "support/posix/run_binary.h"
#include "support/posix/tmux_pane.h"
#include "support/temp_dir.h"
#include "view/font_8x8.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

using tessarel::testing::BinaryOptions;
using tessarel::testing::BinaryRun;
using tessarel::testing::TempDir;
using tessarel::testing::TmuxPane;

const std::filesystem::path kArt = std::filesystem::path(TESSAREL_FIXTURES) / "art";

// The header's text window: 82 columns and 34 rows of 7x8 cells, its upper left cell at 4,4.
constexpr int kWindowLeft = 4;
constexpr int kWindowTop = 4;
constexpr int kWindowColumns = 82;
constexpr int kWindowRows = 34;
constexpr int kCellWidth = 7;
constexpr int kCellHeight = 8;
constexpr int kTerminalColumns = 80;

// One cell as a PC screen shows it: a CP437 character in EGA colours.
struct Cell {
  std::uint8_t character = ' ';
  int ink = 7;
  int paper = 0;
};
using Cells = std::vector<std::vector<Cell>>;  // [row][column]

// ANSI colour numbers as EGA colours; bold shows the bright colour, as on a PC.
constexpr std::array<int, 8> kAnsiToEga = {0, 4, 2, 6, 1, 5, 3, 7};

// The display file as a UTF-8 terminal must receive it to show what a PC shows: up to its byte 26,
// each byte a PC draws as its character; ESC, CR, LF, BS, TAB and BEL as they are.
std::string for_a_utf8_terminal(std::string_view display) {
  display = display.substr(0, display.find('\x1a'));
  std::string out;
  for (const char byte : display) {
    const auto c = static_cast<std::uint8_t>(byte);
    if (c == 27 || c == '\r' || c == '\n' || c == '\b' || c == '\t' || c == 7 ||
        (c >= 0x20 && c < 0x7f)) {
      out += byte;
    } else {
      console::append_utf8(out, console::cp437_to_unicode(c));
    }
  }
  return out;
}

// The pane as `capture-pane -e` gives it: rows of UTF-8 characters and SGR sequences.
Cells cells_of_capture(const std::string& capture, int rows, int columns) {
  std::map<char32_t, std::uint8_t> cp437;
  for (int byte = 255; byte >= 0; --byte) {
    cp437[console::cp437_to_unicode(static_cast<std::uint8_t>(byte))] =
        static_cast<std::uint8_t>(byte);
  }
  cp437[U' '] = ' ';
  Cells cells(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns)));
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool reverse = false;
  const auto apply = [&](const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int code = codes[i];
      if (code == 0) {
        foreground = 7, background = 0, bold = false, reverse = false;
      } else if (code == 1) {
        bold = true;
      } else if (code == 22) {
        bold = false;
      } else if (code == 7) {
        reverse = true;
      } else if (code == 27) {
        reverse = false;
      } else if (code >= 30 && code <= 37) {
        foreground = kAnsiToEga[static_cast<std::size_t>(code - 30)];
      } else if (code == 39) {
        foreground = 7;
      } else if (code >= 40 && code <= 47) {
        background = kAnsiToEga[static_cast<std::size_t>(code - 40)];
      } else if (code == 49) {
        background = 0;
      } else if (code >= 90 && code <= 97) {
        foreground = kAnsiToEga[static_cast<std::size_t>(code - 90)] | 8;
      } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
        const int index = codes[i + 2];
        const int ega = kAnsiToEga[static_cast<std::size_t>(index % 8)] | (index >= 8 ? 8 : 0);
        (code == 38 ? foreground : background) = ega;
        i += 2;
      }
    }
  };
  std::istringstream lines(capture);
  std::string line;
  for (int row = 0; row < rows && std::getline(lines, line); ++row) {
    int column = 0;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
        std::vector<int> codes;
        std::istringstream parameters(line.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(parameters, code, ';');) {
          codes.push_back(code.empty() ? 0 : std::stoi(code));
        }
        if (codes.empty()) codes.push_back(0);
        if (end < line.size() && line[end] == 'm') apply(codes);
        i = end + 1;
        continue;
      }
      // One UTF-8 character.
      const auto lead = static_cast<std::uint8_t>(line[i]);
      const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
      char32_t code_point = length == 1 ? lead : lead & (0x7f >> length);
      for (int k = 1; k < length; ++k) {
        code_point = (code_point << 6) | (static_cast<std::uint8_t>(line[i + k]) & 0x3f);
      }
      i += static_cast<std::size_t>(length);
      if (column < columns) {
        Cell& cell = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        cell.character = cp437.contains(code_point) ? cp437[code_point] : '?';
        cell.ink = foreground | (bold ? 8 : 0);
        cell.paper = background;
        if (reverse) std::swap(cell.ink, cell.paper);
      }
      ++column;
    }
  }
  return cells;
}

// What an 80-column terminal shows for the display file, row by row from its top.
Cells terminal_shows(const std::string& display, const TempDir& dir) {
  dir.write("ART.UTF8", for_a_utf8_terminal(display));
  // The pty must pass a line feed on as it is: a bare one keeps the column.
  TmuxPane pane(kWindowRows, kTerminalColumns, "stty -onlcr; cat ART.UTF8", dir.path());
  EXPECT_EQ(pane.exit_status(), 0);
  return cells_of_capture(pane.text_with_colours(), kWindowRows, kTerminalColumns);
}

BinaryRun run(const std::filesystem::path& binary, const std::vector<std::string>& arguments,
              const TempDir& dir, const std::vector<std::string>& environment = {}) {
  BinaryOptions options;
  options.directory = dir.path();
  options.binary = binary;
  options.environment = environment;
  return tessarel::testing::run_tessarel(arguments, options);
}

// The cells of the text window in the picture that differ from those expected (each drawn from
// the font, as the window draws a cell), described; the columns past the expected ones blank.
std::vector<std::string> differing_cells(const IndexedPicture& picture, const Cells& expected) {
  std::vector<std::string> differing;
  for (int row = 0; row < kWindowRows; ++row) {
    for (int column = 0; column < kWindowColumns; ++column) {
      const Cell cell =
          column < kTerminalColumns
              ? expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
              : Cell{};
      const Glyph8x8& glyph = kFont8x8[cell.character];
      bool same = true;
      for (int y = 0; y < kCellHeight && same; ++y) {
        const std::uint8_t bits =
            seven_column_row(cell.character, glyph[static_cast<std::size_t>(y)]);
        for (int x = 0; x < kCellWidth && same; ++x) {
          const int want = ((bits >> (7 - x)) & 1) != 0 ? cell.ink : cell.paper;
          const int px = ((kWindowLeft + column) * kCellWidth) + x;
          const int py = ((kWindowTop + row) * kCellHeight) + y;
          same = picture.indices[(static_cast<std::size_t>(py) * Screen::kWidth) + px] == want;
        }
      }
      if (!same) {
        differing.push_back("row " + std::to_string(row + 1) + " column " +
                            std::to_string(column + 1) + ": expected character " +
                            std::to_string(cell.character) + " in " + std::to_string(cell.ink) +
                            " on " + std::to_string(cell.paper));
      }
    }
  }
  return differing;
}

class WideArt : public ::testing::TestWithParam<const char*> {};

TEST_P(WideArt, FittedTo80ColumnsShowsWhatAn80ColumnTerminalShows) {
  if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  const std::filesystem::path art = kArt / GetParam();
  const std::string display = testing::read_bytes(art);
  ASSERT_FALSE(display.empty()) << art;
  const TempDir dir;
  dir.write("TESSAREL.CFG", testing::read_bytes(kArt / "TESSAREL.CFG"));
  dir.write("ART.ANS", display);
  const Cells reference = terminal_shows(display, dir);

  // Without the variable the RIP file is the line-for-line copy of old, and the window cuts the
  // long lines: the viewer says so, and the picture is not the terminal's.
  ASSERT_EQ(run(TESSAREL_CONVERTER, {"ART.ANS"}, dir).exit_status, 0);
  EXPECT_EQ(dir.read("ART.RIP"),
            testing::read_bytes(std::filesystem::path(art).replace_extension(".RIP")));
  const BinaryRun cut = run(TESSAREL_VIEW_BINARY, {"-o", "CUT.PNG", "ART.RIP"}, dir);
  ASSERT_EQ(cut.exit_status, 0) << cut.standard_error;
  EXPECT_NE(cut.standard_error.find(" characters cut at the text window's right edge"),
            std::string::npos)
      << cut.standard_error;
  EXPECT_NE(cut.standard_error.find("TESSAREL_COLUMNS=80"), std::string::npos)
      << cut.standard_error;
  const std::vector<std::string> cut_cells =
      differing_cells(read_png_indices(dir.path() / "CUT.PNG"), reference);
  EXPECT_FALSE(cut_cells.empty());

  const BinaryRun converted = run(TESSAREL_CONVERTER, {"ART.ANS"}, dir, {"TESSAREL_COLUMNS=80"});
  ASSERT_EQ(converted.exit_status, 0) << converted.standard_error;
  const BinaryRun drawn = run(TESSAREL_VIEW_BINARY, {"-o", "FITTED.PNG", "ART.RIP"}, dir);
  ASSERT_EQ(drawn.exit_status, 0) << drawn.standard_error;
  EXPECT_EQ(drawn.standard_error, "");
  const IndexedPicture picture = read_png_indices(dir.path() / "FITTED.PNG");
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, Screen::kWidth);
  const std::vector<std::string> differing = differing_cells(picture, reference);
  EXPECT_TRUE(differing.empty()) << differing.size() << " cells differ, first "
                                 << differing.front();
}

INSTANTIATE_TEST_SUITE_P(Art, WideArt,
                         ::testing::Values("cleaner/cl!-al02.ans", "cleaner/cl!-al05.ans"),
                         [](const auto& test) { return std::string(test.param).substr(12, 4); });

}  // namespace
}  // namespace tessarel::view
