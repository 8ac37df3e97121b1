#pragma once

#include <cstdint>
#include <exception>

#include "errors/error_numbers.h"

namespace tessarel {

// A failure of any operation: the run-time error number (1 to 255) and the location number of the
// driver or usage-message call that was running, and the platform's own failure (an errno value)
// where it gave one, which only the line explaining the report uses. The operation that fails
// throws it with its number; the call site it escapes through stamps the location; the top of the
// program turns it into the report on the screen.
class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(int number, int cause = 0) noexcept : number_(number), cause_(cause) {}

  [[nodiscard]] int number() const noexcept { return number_; }
  [[nodiscard]] int cause() const noexcept { return cause_; }
  [[nodiscard]] std::uint32_t location() const noexcept { return location_; }

  // The innermost call site wins: an error keeps the first location stamped on it.
  void stamp(std::uint32_t location) noexcept {
    if (location_ == 0) {
      location_ = location;
    }
  }

  [[nodiscard]] const char* what() const noexcept override { return "run-time error"; }

 private:
  int number_;
  int cause_;
  std::uint32_t location_ = 0;
};

}  // namespace tessarel
