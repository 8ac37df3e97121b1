#include "view/art_warnings.h"

#include <string>

#include "conversion/rip_header.h"
#include "view/text_window.h"

namespace tessarel::view {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The width tessarel fits wide art to when asked, as the warning about cut text suggests.
constexpr int kSuggestedColumns = 80;

// Takes the next line of `data` (up to its CR LF) off the front when it is what `matches` wants.
template <typename Matches>
bool take_line(std::string_view& data, Matches matches) {
  const std::size_t end = data.find(kLineEnd);
  if (end == std::string_view::npos || !matches(data.substr(0, end))) return false;
  data.remove_prefix(end + kLineEnd.size());
  return true;
}

std::string counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// Follows the text window while the display file's lines go through it, one at a time.
class ArtWatch final : public TextWindowWatcher {
 public:
  explicit ArtWatch(const TextWindow& window) : window_(window) {}

  void start_line(std::size_t number) { line_ = number; }

  void cut(int column) override {
    if (cut_characters_ == 0) cut_columns_ = window_.columns();
    ++cut_characters_;
    if (line_ != last_cut_line_) {
      ++cut_lines_;
      last_cut_line_ = line_;
    }
    if (column + 1 > widest_) {
      widest_ = column + 1;
      widest_line_ = line_;
    }
  }

  void scrolled() override {
    if (rows_scrolled_ == 0) {
      first_scroll_line_ = line_;
      scroll_rows_ = window_.rows();
    }
    ++rows_scrolled_;
  }

  void line_feed_mid_line(int /*column*/) override {
    if (line_ == last_stair_line_) return;
    if (stair_lines_ == 0) first_stair_line_ = line_;
    ++stair_lines_;
    last_stair_line_ = line_;
  }

  [[nodiscard]] std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    if (cut_characters_ > 0) {
      out.push_back(counted(cut_characters_, "character") +
                    " cut at the text window's right edge (" + std::to_string(cut_columns_) +
                    " columns) in " + counted(cut_lines_, "display line") +
                    ", the widest display line " + std::to_string(widest_line_) + " at " +
                    std::to_string(widest_) +
                    " columns; convert with TESSAREL_COLUMNS=" + std::to_string(kSuggestedColumns) +
                    " to fit the art to " + std::to_string(kSuggestedColumns) + " columns");
    }
    if (rows_scrolled_ > 0) {
      out.push_back(counted(rows_scrolled_, "row") +
                    (rows_scrolled_ == 1 ? " scrolls" : " scroll") +
                    " out of the top of the text window (" + std::to_string(scroll_rows_) +
                    " rows), from display line " + std::to_string(first_scroll_line_) +
                    " on; the picture shows the last screen");
    }
    if (stair_lines_ > 0) {
      out.push_back("line feeds without a carriage return in " +
                    counted(stair_lines_, "display line") + ", from display line " +
                    std::to_string(first_stair_line_) +
                    ": the text after each goes on from its column on the next row, a staircase");
    }
    return out;
  }

 private:
  const TextWindow& window_;
  std::size_t line_ = 0;
  std::size_t cut_characters_ = 0;
  std::size_t cut_lines_ = 0;
  std::size_t last_cut_line_ = 0;
  int cut_columns_ = 0;
  int widest_ = 0;
  std::size_t widest_line_ = 0;
  std::size_t rows_scrolled_ = 0;
  std::size_t first_scroll_line_ = 0;
  int scroll_rows_ = 0;
  std::size_t stair_lines_ = 0;
  std::size_t first_stair_line_ = 0;
  std::size_t last_stair_line_ = 0;
};

}  // namespace

std::optional<std::size_t> tessarel_header_length(std::string_view data) {
  namespace header = conversion;
  const std::string_view start = data;
  const auto is = [](std::string_view wanted) {
    return [wanted](std::string_view line) { return line == wanted; };
  };
  const auto is_title_line = [](std::string_view line) {
    return line.size() >= header::kHeaderLine3Head.size() + header::kHeaderLine3Tail.size() &&
           line.starts_with(header::kHeaderLine3Head) && line.ends_with(header::kHeaderLine3Tail);
  };
  if (take_line(data, is(header::kHeaderLine1)) && take_line(data, is(header::kHeaderLine2)) &&
      take_line(data, is_title_line) && take_line(data, is(header::kHeaderLine4)) &&
      take_line(data, is(header::kHeaderLine5))) {
    return start.size() - data.size();
  }
  return std::nullopt;
}

std::vector<std::string> receive_with_warnings(Terminal& terminal, std::string_view data) {
  const std::optional<std::size_t> header = tessarel_header_length(data);
  if (!header) {
    terminal.receive(data);
    return {};
  }
  terminal.receive(data.substr(0, *header));
  data.remove_prefix(*header);
  ArtWatch watch(terminal.text_window());
  terminal.watch_text(&watch);
  for (std::size_t number = 1; !data.empty(); ++number) {
    const std::size_t end = data.find(kLineEnd);
    const std::size_t length = end == std::string_view::npos ? data.size() : end + kLineEnd.size();
    watch.start_line(number);
    terminal.receive(data.substr(0, length));
    data.remove_prefix(length);
  }
  terminal.watch_text(nullptr);
  return watch.warnings();
}

}  // namespace tessarel::view
