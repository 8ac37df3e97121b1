#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "errors/error_numbers.h"

namespace tessarel {

// One call of the program that a run-time error can escape through: the location number the
// report shows and what the program does there, in words, for the line that explains the report.
// The program's table of its calls fills them (conversion/call_sites.h); the words are a constant
// of the program, so an error keeps them as they are.
struct CallSite {
  std::uint32_t number;
  std::string_view action;
};
[[nodiscard]] constexpr const CallSite& call_site(const CallSite& site) noexcept { return site; }

// A failure of any operation: the run-time error number (1 to 255), the call site of the driver
// or usage-message call that was running, and the platform's own failure (an errno value) where
// it gave one, which only the line explaining the report uses. The operation that fails throws it
// with its number; the call site it escapes through stamps itself on it; the program adds the file
// the call worked on, by its name; the top of the program turns it into the report on the screen.
class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int number, int cause = 0) noexcept : number_(number), cause_(cause) {}

  [[nodiscard]] int number() const noexcept { return number_; }
  [[nodiscard]] int cause() const noexcept { return cause_; }
  // The location number of the call that failed; 0 when none is known.
  [[nodiscard]] std::uint32_t location() const noexcept { return site_.number; }

  // The innermost call wins: an error keeps the first location stamped on it. A call known only
  // by its number (a buffered write, whose failure is met when the buffer is written) stamps the
  // number; the site with that number, stamped later, completes it.
  void stamp(std::uint32_t location) noexcept {
    if (site_.number == 0) site_.number = location;
  }
  void stamp(const CallSite& site) noexcept {
    stamp(site.number);
    if (site_.action.empty() && site_.number == site.number) site_.action = site.action;
  }

  // The file the failing call worked on, by its name (empty when none was involved), and what was
  // being done, in words: the site's words unless the program said more.
  [[nodiscard]] std::string_view file() const noexcept { return file_; }
  [[nodiscard]] std::string_view action() const noexcept {
    return action_.empty() ? site_.action : std::string_view(action_);
  }
  // Says the file and, when not empty, the action instead of the site's words. Only the top of
  // the program does so, once the error has ended the run, so that copying an error on its way
  // there never allocates.
  void explain(std::string file, std::string action) noexcept {
    file_ = std::move(file);
    action_ = std::move(action);
  }

  [[nodiscard]] const char* what() const noexcept override { return "run-time error"; }

 private:
  int number_;
  int cause_;
  CallSite site_{};
  std::string file_;
  std::string action_;
};

}  // namespace tessarel
