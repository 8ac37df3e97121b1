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
    append_glyph(out, screen.cell(row, column).character, utf8_);
  }
  out += '\n';
  return out;
}

}  // namespace tessarel::console
