#include "view/options.h"

#include <charconv>
#include <system_error>

namespace tessarel::view {

namespace {

constexpr std::string_view kVersion = "tessarel-view 1.0\n";
constexpr int kMaxScale = 8;

constexpr std::string_view kHelp =
    "Usage: tessarel-view [OPTION]... FILE...\n"
    "Draw each RIP file FILE as a RIPscrip 1.54 terminal shows it on its 640x350 EGA screen,\n"
    "and write the screen as a PNG picture.\n"
    "\n"
    "  -o PICTURE   write the picture to PICTURE (one FILE only; default: FILE's name up to\n"
    "               its first '.' with .PNG for a .RIP file, the whole name with .PNG for any\n"
    "               other, in capitals unless such a file exists in any letter case)\n"
    "  --html DIR   write the pictures into DIR, and DIR/index.html showing them all with\n"
    "               each file's name, size and warnings\n"
    "  --scale N    enlarge every pixel N times (1-8, default 1)\n"
    "  --aspect     stretch the 350 rows to 480, the 4:3 picture a monitor showed\n"
    "  --fonts DIR  read the stroked fonts (TRIP.CHR, ...) from DIR\n"
    "  --icons DIR  read the icons (NAME.ICN) from DIR\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "FILE is found in any letter case. Commands that are not drawn (icons or stroked fonts\n"
    "without their files, ...) are listed on standard error, and so is, for a RIP file of\n"
    "tessarel's, what its text window does to the art (text cut at the right edge, rows\n"
    "scrolled out, staircases).\n"
    "Exit status: 0 when every picture was written, 1 when any file failed or on an error.\n";

CommandLine usage_error(const std::string& message) {
  CommandLine line;
  line.status = 1;
  line.standard_error = "tessarel-view: " + message + "\nTry 'tessarel-view --help' for more.\n";
  return line;
}

CommandLine answer(std::string_view text) {
  CommandLine line;
  line.status = 0;
  line.standard_output = std::string(text);
  return line;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  Options& options = line.options;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool option = !options_end && arg.size() > 1 && arg.front() == '-';
    if (!option) {
      options.inputs.emplace_back(arg);
    } else if (arg == "--help") {
      return answer(kHelp);
    } else if (arg == "--version") {
      return answer(kVersion);
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--aspect") {
      options.picture.aspect = true;
    } else if (arg == "-o" || arg == "--scale" || arg == "--html" || arg == "--fonts" ||
               arg == "--icons") {
      if (i + 1 >= args.size()) {
        return usage_error("option '" + std::string(arg) + "' needs a value");
      }
      const std::string_view value = args[++i];
      if (arg == "-o") {
        options.output = std::filesystem::path(std::string(value));
      } else if (arg == "--html") {
        options.html = std::filesystem::path(std::string(value));
      } else if (arg == "--fonts" || arg == "--icons") {
        (arg == "--fonts" ? options.fonts : options.icons) =
            std::filesystem::path(std::string(value));
      } else {
        int scale = 0;
        const auto result = std::from_chars(value.data(), value.data() + value.size(), scale);
        if (result.ec != std::errc{} || result.ptr != value.data() + value.size() || scale < 1 ||
            scale > kMaxScale) {
          return usage_error("--scale takes a whole number from 1 to 8, not '" +
                             std::string(value) + "'");
        }
        options.picture.scale = scale;
      }
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }
  if (options.inputs.empty()) return usage_error("no RIP file named");
  if (options.output && options.inputs.size() > 1) {
    return usage_error("-o names the picture of one RIP file, and " +
                       std::to_string(options.inputs.size()) + " are named");
  }
  if (options.output && options.html) return usage_error("-o and --html do not go together");
  return line;
}

}  // namespace tessarel::view
