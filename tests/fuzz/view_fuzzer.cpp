// libFuzzer target: any bytes as a RIP file, drawn by tessarel-view's terminal. Nothing may
// crash, hang or touch memory it does not own, whatever the commands: cut short, out of range,
// huge coordinates, endless fills, long lines, binary junk. Every pixel must stay a colour 0-15.
// Behind tessarel's header the same bytes are also followed through the text window for the
// warnings, a display line at a time: that must draw exactly what they draw in one go. The bytes
// are also every stroked font and icon file the commands ask for, so that the readers of those
// files and drawing with what they read get the same junk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/expected_rip.h"
#include "view/art_warnings.h"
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

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "view fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Half the inputs (by their first byte) go behind the header, so that drawing keeps most of
  // the time.
  static const std::string header = tessarel::testing::rip_header("Fuzz");
  const bool behind_header = size > 0 && (data[0] & 1) != 0;
  const std::string rip_file = behind_header ? header + std::string(bytes) : std::string(bytes);
  InputAsEveryFile files(bytes);
  tessarel::view::Terminal whole(files);
  whole.receive(rip_file);
  for (const std::uint8_t pixel : whole.screen().pixels()) {
    if (pixel > 15) fault("a pixel of colour above 15");
  }
  if (behind_header) {
    tessarel::view::Terminal by_lines(files);
    (void)tessarel::view::receive_with_warnings(by_lines, rip_file);
    if (whole.screen().pixels() != by_lines.screen().pixels() ||
        whole.screen().palette() != by_lines.screen().palette()) {
      fault("the display lines one at a time draw otherwise than all at once");
    }
  }
  return 0;
}
