// libFuzzer target: any bytes as a RIP file, drawn by tessarel-view's terminal. Nothing may
// crash, hang or touch memory it does not own, whatever the commands: cut short, out of range,
// huge coordinates, endless fills, long lines, binary junk. Every pixel must stay a colour 0-15.
// The bytes are also every stroked font and icon file the commands ask for, so that the readers
// of those files and drawing with what they read get the same junk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "view/resources.h"
#include "view/terminal.h"

namespace {

class InputAsEveryFile : public tessarel::view::Resources {
 public:
  explicit InputAsEveryFile(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::string> font_file(std::string_view /*name*/, std::string& /*where*/) override {
    return std::string(bytes_);
  }
  std::optional<std::string> icon_file(std::string_view /*name*/, std::string& /*where*/) override {
    return std::string(bytes_);
  }

 private:
  std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  InputAsEveryFile files(bytes);
  tessarel::view::Terminal terminal(files);
  terminal.receive(bytes);
  for (const std::uint8_t pixel : terminal.screen().pixels()) {
    if (pixel > 15) {
      std::fprintf(stderr, "view fuzzer: a pixel of colour %d\n", pixel);
      std::abort();
    }
  }
  return 0;
}
