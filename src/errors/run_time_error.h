#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "errors/error_numbers.h"

namespace tessarel {

// One call of the program that a run-time error can escape through: the location number the
// report shows and what the program does there, in words, for the line that explains the report.
// The program's table of its calls fills them (conversion/call_sites.h); they live as long as the
// program.
struct CallSite {
  std::uint32_t number;
  std::string_view action;
};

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
  [[nodiscard]] std::uint32_t location() const noexcept { return location_; }
  // The call that failed; nullptr while it is known by its location number alone, or not at all.
  [[nodiscard]] const CallSite* site() const noexcept { return site_; }

  // The innermost call wins: an error keeps the first location stamped on it. A call known only
  // by its number (a buffered write, whose failure is met when the buffer is written) stamps the
  // number; the site with that number, stamped later, completes it.
  void stamp(std::uint32_t location) noexcept {
    if (location_ == 0) location_ = location;
  }
  void stamp(const CallSite& site) noexcept {
    stamp(site.number);
    if (site_ == nullptr && location_ == site.number) site_ = &site;
  }

  // The file the failing call worked on, by its name (empty when none was involved), and what was
  // being done, in words: the site's words unless the program said more.
  [[nodiscard]] std::string_view file() const noexcept {
    return explained_ ? std::string_view(explained_->file) : std::string_view();
  }
  [[nodiscard]] std::string_view action() const noexcept {
    if (explained_ && !explained_->action.empty()) return explained_->action;
    return site_ != nullptr ? site_->action : std::string_view();
  }
  // Says the file and, when not empty, the action instead of the site's words. Raises
  // std::bad_alloc when there is no memory for them, leaving the error as it was.
  void explain(std::string file, std::string action) {
    explained_ = std::make_shared<const Explained>(Explained{std::move(file), std::move(action)});
  }

  [[nodiscard]] const char* what() const noexcept override { return "run-time error"; }

 private:
  struct Explained {
    std::string file;
    std::string action;
  };

  int number_;
  int cause_;
  std::uint32_t location_ = 0;
  const CallSite* site_ = nullptr;
  // Shared, so that the error stays copied without allocating, as an exception must be.
  std::shared_ptr<const Explained> explained_;
};

}  // namespace tessarel
