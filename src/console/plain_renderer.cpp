#include "console/plain_renderer.h"

#include "console/cp437.h"

namespace tessarel::console {

std::string PlainRenderer::line(const Screen& screen, int row) const {
  int end = screen.columns();
  while (end > 0 &&
         (screen.cell(row, end).character == ' ' || screen.cell(row, end).character == 0)) {
    --end;
  }
  std::string out;
  for (int column = 1; column <= end; ++column) {
    const std::uint8_t character = screen.cell(row, column).character;
    if (character >= 0x20 && character < 0x7F) {  // the same glyph in every character set
      out += static_cast<char>(character);
    } else {
      append_glyph(out, character, terminal_.utf8());
    }
  }
  out += '\n';
  return out;
}

}  // namespace tessarel::console
