#pragma once

namespace tessarel::textfile {

// The platform's failure conditions, numbered as the extended error codes of the file services
// this program was first written for. They are the one vocabulary between errno and run-time
// error numbers: errno is sorted into a condition, and the condition decides the number.
enum class PlatformCondition : int {
  none = 0,
  file_not_found = 2,
  path_not_found = 3,
  too_many_open_files = 4,
  access_denied = 5,
  invalid_handle = 6,
  insufficient_memory = 8,
  write_protected = 19,
  read_fault = 30,
  sharing_violation = 32,
};

// The run-time error for an extended error code; every code has one.
int run_time_error_for_code(int code) noexcept;

// The condition a Linux errno falls under.
PlatformCondition condition_for_errno(int error) noexcept;

// Raises the run-time error for a failed platform call.
[[noreturn]] void raise_platform_error(int error);
[[noreturn]] void raise_condition(PlatformCondition condition);

// A write that failed: out of space counts as a write the platform took only in part.
[[noreturn]] void raise_write_error(int error, bool character_device);
[[noreturn]] void raise_short_write(bool character_device);

}  // namespace tessarel::textfile
