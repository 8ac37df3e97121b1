// libFuzzer target: any bytes as a RIP file, drawn by tessarel-view's terminal. Nothing may
// crash, hang or touch memory it does not own, whatever the commands: cut short, out of range,
// huge coordinates, endless fills, long lines, binary junk. Every pixel must stay a colour 0-15.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "view/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tessarel::view::Terminal terminal;
  terminal.receive(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::uint8_t pixel : terminal.screen().pixels()) {
    if (pixel > 15) {
      std::fprintf(stderr, "view fuzzer: a pixel of colour %d\n", pixel);
      std::abort();
    }
  }
  return 0;
}
