#include "view/run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "view/art_warnings.h"
#include "view/file_bytes.h"
#include "view/gallery.h"
#include "view/output_name.h"
#include "view/resources.h"
#include "view/terminal.h"

namespace tessarel::view {

namespace {

constexpr std::string_view kProgram = "tessarel-view: ";
constexpr std::string_view kPageName = "index.html";

std::string reason_of(int error) { return std::strerror(error); }

// The progress line on standard error when that is a terminal: "tessarel-view: [3/40] NAME",
// cut to the terminal's width so that it never wraps, and taken away before any message.
class Progress {
 public:
  Progress(platform::Terminal& terminal, std::size_t total)
      : terminal_(terminal), total_(total), shown_(total > 1 && terminal.interactive()) {}

  void show(std::size_t index, std::string_view name) {
    if (!shown_) return;
    std::string line = std::string(kProgram) + "[" + std::to_string(index + 1) + "/" +
                       std::to_string(total_) + "] ";
    // Control characters of a name would move the cursor or set modes.
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      line.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    // Bytes are counted, not characters: a name in UTF-8 is cut early, never too late.
    const std::optional<platform::TerminalSize> size = terminal_.size();
    const std::size_t width =
        size && size->columns > 1 ? static_cast<std::size_t>(size->columns) - 1 : 79;
    if (line.size() > width) line.resize(width);
    terminal_.write("\r\x1b[K" + line);
    visible_ = true;
  }

  void clear() {
    if (!visible_) return;
    terminal_.write("\r\x1b[K");
    visible_ = false;
  }

 private:
  platform::Terminal& terminal_;
  std::size_t total_;
  bool shown_;
  bool visible_ = false;
};

class Run {
 public:
  Run(const Options& options, RunServices& services)
      : options_(options),
        services_(services),
        resources_(options.fonts, options.icons),
        progress_(services.terminal, options.inputs.size()) {}

  int all() {
    if (options_.html && !make_folder(*options_.html)) return 1;
    for (std::size_t i = 0; i < options_.inputs.size(); ++i) {
      progress_.show(i, options_.inputs[i]);
      one(options_.inputs[i]);
    }
    progress_.clear();
    if (options_.html) write_page();
    return failed_ ? 1 : 0;
  }

 private:
  void message(std::string_view subject, std::string_view text) {
    progress_.clear();
    std::string line(kProgram);
    line.append(subject).append(": ").append(text).push_back('\n');
    services_.messages.write(line);
  }

  void fail(GalleryEntry& entry, std::string_view subject, const std::string& reason) {
    message(subject, reason);
    entry.failure = reason;
    entry.picture.clear();
    failed_ = true;
  }

  bool make_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directory(folder, error);
    if (!error) return true;
    // Something else of that name is there.
    if (error == std::errc::file_exists) error = std::make_error_code(std::errc::not_a_directory);
    message(folder.string(), error.message());
    failed_ = true;
    return false;
  }

  // The picture's path: -o's, one in the gallery's folder (named apart from the pictures made
  // before it in this run), or the one beside the file.
  std::filesystem::path picture_path(const std::filesystem::path& input) {
    if (options_.output) return *options_.output;
    if (!options_.html) return default_picture_path(services_.files, input);
    const std::string name = picture_file_name(input.filename().string());
    std::string unique = name;
    const std::string stem = name.substr(0, name.size() - 4);  // without ".PNG"
    for (int n = 2; !used_.insert(unique).second; ++n) {
      unique = stem + "-" + std::to_string(n) + ".PNG";
    }
    return picture_in(services_.files, *options_.html, unique);
  }

  void one(const std::string& given) {
    GalleryEntry& entry = entries_.emplace_back();
    const FoundFile found = find_file(services_.files, given);
    entry.name = found.path;
    if (found.error != 0) return fail(entry, found.path, reason_of(found.error));
    const std::filesystem::path input(found.path);
    std::error_code error;
    if (std::filesystem::is_directory(input, error)) {
      return fail(entry, found.path, reason_of(EISDIR));
    }
    const FileBytes read = read_file_bytes(input, std::string::npos);
    if (read.error != 0) return fail(entry, found.path, reason_of(read.error));
    const std::string& data = read.bytes;
    entry.size = data.size();

    const std::filesystem::path output = picture_path(input);
    if (std::filesystem::equivalent(input, output, error)) {
      return fail(entry, output.string(), "the picture would overwrite the RIP file");
    }
    Terminal terminal(resources_);
    entry.warnings = receive_with_warnings(terminal, data);
    entry.not_drawn = terminal.not_drawn();
    for (const std::string& command : entry.not_drawn) message(found.path, "not drawn: " + command);
    for (const std::string& warning : entry.warnings) message(found.path, "warning: " + warning);
    const std::string reason = write_png(output, terminal.screen(), options_.picture);
    if (!reason.empty()) return fail(entry, output.string(), reason);
    entry.picture = output.filename().string();
  }

  void write_page() {
    const std::filesystem::path page = *options_.html / kPageName;
    const int error = write_file_bytes(
        page, gallery_page(entries_, picture_width(options_.picture) / options_.picture.scale,
                           picture_height(options_.picture) / options_.picture.scale));
    if (error != 0) {
      message(page.string(), reason_of(error));
      failed_ = true;
    }
  }

  const Options& options_;
  RunServices& services_;
  FolderResources resources_;
  Progress progress_;
  std::vector<GalleryEntry> entries_;
  std::set<std::string> used_;  // the gallery's picture names so far (all in capitals)
  bool failed_ = false;
};

}  // namespace

int run_view(const Options& options, RunServices& services) { return Run(options, services).all(); }

}  // namespace tessarel::view
