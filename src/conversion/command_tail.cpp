#include "conversion/command_tail.h"

#include "platform/file_conventions.h"

namespace tessarel::conversion {

std::string join_arguments(std::span<const char* const> arguments) {
  std::string joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += arguments[i];
  }
  return joined;
}

std::size_t arguments_in_tail(std::span<const char* const> arguments) noexcept {
  std::size_t blank = 0;
  while (blank < arguments.size() && without_leading_spaces(arguments[blank]).empty()) ++blank;
  return arguments.size() - blank;
}

std::string_view without_leading_spaces(std::string_view command_line) noexcept {
  const std::size_t first = command_line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : command_line.substr(first);
}

strings::StringValue command_tail(strings::StringSpace& space, std::string_view command_line) {
  return space.store(without_leading_spaces(command_line));
}

strings::StringValue extract_before(strings::StringSpace& space, strings::StringValue text,
                                    const strings::StringValue& delimiter) {
  if (delimiter.empty() || text.empty()) return text;
  const std::size_t last_slash = text.view().find_last_of(platform::path_separators());
  const std::size_t component = last_slash == std::string_view::npos ? 0 : last_slash + 1;
  const std::size_t found = text.view().find(delimiter.view(), component);
  if (found == std::string_view::npos) return text;
  return space.store(text.view().substr(0, found));
}

}  // namespace tessarel::conversion
