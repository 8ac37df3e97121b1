// tessarel-view: draws a RIP file as a RIPscrip 1.54 terminal shows it and writes a PNG.
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "view/output_name.h"
#include "view/png_image.h"
#include "view/terminal.h"

namespace {

constexpr std::string_view kProgram = "tessarel-view";
constexpr std::string_view kVersion = "tessarel-view 1.0";
constexpr int kMaxScale = 8;

constexpr std::string_view kHelp =
    "Usage: tessarel-view [OPTION]... FILE\n"
    "Draw the RIP file FILE as a RIPscrip 1.54 terminal shows it on its 640x350 EGA screen,\n"
    "and write the screen as a PNG picture.\n"
    "\n"
    "  -o PICTURE   write the picture to PICTURE (default: FILE's name up to its first '.'\n"
    "               with .PNG, in capitals unless such a file exists in any letter case)\n"
    "  --scale N    enlarge every pixel N times (1-8, default 1)\n"
    "  --aspect     stretch the 350 rows to 480, the 4:3 picture a monitor showed\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Commands that are not drawn (icons, stroked fonts, ...) are listed on standard error,\n"
    "and so is text cut at the text window's right edge.\n"
    "Exit status: 0 when the picture was written, 1 on an error.\n";

int fail(std::string_view subject, std::string_view reason) {
  std::cerr << kProgram << ": " << subject << ": " << reason << '\n';
  return 1;
}

int usage_error(std::string_view message) {
  std::cerr << kProgram << ": " << message << "\nTry 'tessarel-view --help' for more.\n";
  return 1;
}

struct Options {
  std::filesystem::path input;
  std::optional<std::filesystem::path> output;
  tessarel::view::PictureOptions picture;
};

// Parses the command line; returns an exit status when the run ends here.
std::optional<int> parse(const std::vector<std::string_view>& args, Options& options) {
  bool have_input = false;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options_end && arg == "--help") {
      std::cout << kHelp;
      return 0;
    }
    if (!options_end && arg == "--version") {
      std::cout << kVersion << '\n';
      return 0;
    }
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg == "--aspect") {
      options.picture.aspect = true;
    } else if (!options_end && (arg == "-o" || arg == "--scale")) {
      if (i + 1 >= args.size()) {
        return usage_error(std::string("option '") + std::string(arg) + "' needs a value");
      }
      const std::string_view value = args[++i];
      if (arg == "-o") {
        options.output = std::filesystem::path(std::string(value));
        continue;
      }
      int scale = 0;
      const auto result = std::from_chars(value.data(), value.data() + value.size(), scale);
      if (result.ec != std::errc{} || result.ptr != value.data() + value.size() || scale < 1 ||
          scale > kMaxScale) {
        return usage_error("--scale takes a whole number from 1 to 8, not '" + std::string(value) +
                           "'");
      }
      options.picture.scale = scale;
    } else if (!options_end && arg.size() > 1 && arg.front() == '-') {
      return usage_error("unknown option '" + std::string(arg) + "'");
    } else if (have_input) {
      return usage_error("one RIP file at a time");
    } else {
      options.input = std::filesystem::path(std::string(arg));
      have_input = true;
    }
  }
  if (!have_input) return usage_error("no RIP file named");
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  Options options;
  if (const std::optional<int> status = parse(args, options)) return *status;
  const std::string input_name = options.input.string();

  std::error_code error;
  if (std::filesystem::is_directory(options.input, error)) {
    return fail(input_name, std::strerror(EISDIR));
  }
  std::ifstream in(options.input, std::ios::binary);
  if (!in) return fail(input_name, std::strerror(errno != 0 ? errno : ENOENT));
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail(input_name, std::strerror(errno != 0 ? errno : EIO));

  const std::filesystem::path output =
      options.output ? *options.output : tessarel::view::default_picture_path(options.input);
  if (std::filesystem::equivalent(options.input, output, error)) {
    return fail(output.string(), "the picture would overwrite the RIP file");
  }

  tessarel::view::Terminal terminal;
  terminal.receive(data);
  for (const std::string& command : terminal.not_drawn()) {
    std::cerr << kProgram << ": " << input_name << ": not drawn: " << command << '\n';
  }
  // Art drawn for a terminal that wraps at its right edge loses what runs past the window's edge;
  // tessarel can write it as that terminal lays it out.
  if (const std::size_t cut = terminal.text_window().cut_characters(); cut > 0) {
    std::cerr << kProgram << ": " << input_name << ": " << cut
              << " characters cut at the text window's right edge; art drawn for an 80-column"
                 " screen fits when converted with TESSAREL_COLUMNS=80\n";
  }
  const std::string reason = tessarel::view::write_png(output, terminal.screen(), options.picture);
  if (!reason.empty()) return fail(output.string(), reason);
  return 0;
}
