#include "program/options.h"

namespace tessarel::program {

std::optional<std::string_view> answer_to_option(std::span<const char* const> arguments) noexcept {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view word = arguments.front();
  if (word == "--help" || word == "-h") return kHelp;
  if (word == "--version") return kVersion;
  return std::nullopt;
}

}  // namespace tessarel::program
