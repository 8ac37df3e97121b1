#include "support/observed_run.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace tessarel::testing {
namespace {

// Points standard error at a temporary file for as long as it lives, then puts it back.
class CapturedStandardError {
 public:
  CapturedStandardError() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    if (file_ == nullptr || saved_ < 0) throw std::runtime_error("cannot capture standard error");
    std::fflush(stderr);
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;
  ~CapturedStandardError() {
    restore();
    std::fclose(file_);
  }

  std::string finish() {
    restore();
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) {
      text.append(buffer, count);
    }
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_;
};

}  // namespace

ObservedRun run_observed(ProgramUnderTest& program, std::vector<std::string> arguments,
                         strings::Memory& memory) {
  ObservedRun run;
  CapturedStandardError capture;
  run.status = program.run(std::move(arguments), memory);
  run.console = capture.finish();
  // The report is the last line shown, and only a report begins with "Error ".
  std::string last = run.console;
  if (last.ends_with('\n')) last.pop_back();
  last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
  if (last.starts_with("Error ")) run.report = last;
  return run;
}

std::string report_text(int number, unsigned location) {
  return "Error " + std::to_string(number) + " at pgm-ctr: " + std::to_string(location);
}

}  // namespace tessarel::testing
