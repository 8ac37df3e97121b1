#include "process/explanation.h"

#include "errors/error_words.h"
#include "platform/file_conventions.h"

namespace tessarel::process {
namespace {

void append_printable(std::string& out, std::string_view text) {
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    out += code < 0x20 || code == 0x7f ? '?' : byte;
  }
}

}  // namespace

std::string explanation(const RunTimeError& error, std::string_view subject,
                        std::string_view action) {
  std::string line = "tessarel: ";
  if (!subject.empty()) {
    append_printable(line, subject);
    line += ": ";
  }
  const std::string_view own = platform::own_failure_in_words(error.cause());
  line += own.empty() ? errors::failure_in_words(error.number(), error.cause()) : own;
  if (!action.empty()) {
    line += " (";
    line += action;
    line += ')';
  }
  return line;
}

}  // namespace tessarel::process
