#include "console/vt_renderer.h"

#include <algorithm>
#include <array>
#include <map>

#include "console/cp437.h"

namespace tessarel::console {
namespace {

constexpr char kEscape = '\x1b';

// ANSI colour index for each PC colour 0-7.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

std::string control_sequence(const std::string& parameters, char final) {
  std::string out;
  out += kEscape;
  out += '[';
  out += parameters;
  out += final;
  return out;
}

std::string cursor_position(int row, int column) {
  return control_sequence(std::to_string(row) + ';' + std::to_string(column), 'H');
}

}  // namespace

std::string select_graphic_rendition(Attribute attribute) {
  // The run's own light grey on black is the user's own colours: a light terminal stays light.
  if (attribute == kDefaultAttribute) {
    return control_sequence("0", 'm');
  }
  const int foreground = foreground_of(attribute);
  const int foreground_code =
      foreground < 8 ? 30 + kAnsiColour[foreground] : 90 + kAnsiColour[foreground - 8];
  const int background_code = 40 + kAnsiColour[background_of(attribute)];
  std::string parameters = "0;";
  if (blinks(attribute)) {
    parameters += "5;";
  }
  parameters += std::to_string(foreground_code) + ';' + std::to_string(background_code);
  return control_sequence(parameters, 'm');
}

VtRenderer::VtRenderer(int rows, int columns, bool utf8)
    : rows_(rows),
      columns_(columns),
      utf8_(utf8),
      shown_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

std::string VtRenderer::start() { return control_sequence("?25", 'l'); }

std::string VtRenderer::show_cursor() { return control_sequence("?25", 'h'); }

std::string VtRenderer::finish(const Screen& screen, std::string_view note) {
  std::string out =
      cursor_position(screen.cursor_row(), screen.cursor_column()) + control_sequence("0", 'm');
  // What the shell writes next starts a row of its own, as it would after a command on DOS; on the
  // bottom row the line feed scrolls, in the terminal's own colours.
  if (screen.cursor_column() != 1 || screen.wrap_pending()) {
    out += "\r\n";
  }
  if (!note.empty()) {
    out.append(note).append("\r\n");
  }
  return out + show_cursor();
}

VtRenderer::Shown& VtRenderer::shown(int row, int column) {
  return shown_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column - 1)];
}

std::string VtRenderer::render(Screen& screen) {
  std::string out;
  const Screen::Changes changes = screen.take_changes();
  // After a clear, or once every row has scrolled in fresh, nothing the terminal shows is kept.
  if (changes.cleared || changes.scrolls >= rows_) {
    erase_all(screen, out);
  } else if (changes.scrolls > 0) {
    scroll(changes.scrolls, screen.attribute(), out);
  }
  for (int row = 1; row <= rows_; ++row) {
    if (!screen.row_dirty(row)) {
      continue;
    }
    for (int column = 1; column <= columns_; ++column) {
      if (!screen.dirty(row, column)) {
        continue;
      }
      const Cell& cell = screen.cell(row, column);
      Shown& on_terminal = shown(row, column);
      if (on_terminal.known && on_terminal.cell == cell) {
        continue;
      }
      move({row, column}, out);
      select(cell.attribute, out);
      append_glyph(out, cell.character, utf8_);
      on_terminal = Shown{cell, true};
      // Past the last column the terminal's cursor waits to wrap; we place it again instead.
      cursor_ =
          column < columns_ ? std::optional<Position>(Position{row, column + 1}) : std::nullopt;
    }
  }
  screen.mark_clean();
  return out;
}

void VtRenderer::erase_all(const Screen& screen, std::string& out) {
  // Erase in the attribute most blanks have, so that fewest cells need drawing afterwards. The
  // terminal erases in the current background colour.
  std::map<Attribute, int> blanks;
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (cell.character == ' ') {
        ++blanks[cell.attribute];
      }
    }
  }
  Attribute erase_in = screen.attribute();
  int most = 0;
  for (const auto& [attribute, count] : blanks) {
    if (count > most) {
      most = count;
      erase_in = attribute;
    }
  }
  select(erase_in, out);
  out += control_sequence("2", 'J');
  for (Shown& cell : shown_) {
    cell = Shown{Cell{' ', erase_in}, true};
  }
}

void VtRenderer::scroll(int times, Attribute blank, std::string& out) {
  // A line feed on the bottom row scrolls the whole terminal, blanking the new row in the current
  // background colour.
  select(blank, out);
  move({rows_, 1}, out);
  out.append(static_cast<std::size_t>(times), '\n');
  const auto width = static_cast<std::ptrdiff_t>(columns_) * times;
  std::move(shown_.begin() + width, shown_.end(), shown_.begin());
  std::fill(shown_.end() - width, shown_.end(), Shown{Cell{' ', blank}, true});
  cursor_ = Position{rows_, 1};
}

void VtRenderer::select(Attribute attribute, std::string& out) {
  if (rendition_ == attribute) {
    return;
  }
  out += select_graphic_rendition(attribute);
  rendition_ = attribute;
}

void VtRenderer::move(Position position, std::string& out) {
  if (cursor_ == position) {
    return;
  }
  const std::string jump = cursor_position(position.row, position.column);
  // A short gap on the same row is cheaper to write again than to jump over, when the terminal
  // already shows those cells in the colours it now draws with.
  if (cursor_ && cursor_->row == position.row && cursor_->column < position.column &&
      static_cast<std::size_t>(position.column - cursor_->column) < jump.size()) {
    std::string gap;
    bool rewritable = true;
    for (int column = cursor_->column; column < position.column && rewritable; ++column) {
      const Shown& cell = shown(position.row, column);
      rewritable = cell.known && rendition_ == cell.cell.attribute;
      if (rewritable) {
        append_glyph(gap, cell.cell.character, utf8_);
      }
    }
    if (rewritable) {
      out += gap;
      cursor_ = position;
      return;
    }
  }
  out += jump;
  cursor_ = position;
}

}  // namespace tessarel::console
