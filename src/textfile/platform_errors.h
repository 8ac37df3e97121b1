#pragma once

namespace tessarel::textfile {

// The run-time error for a failed platform call, which reports its failure as an errno value.
// Every value has one: those the table does not name are access denied's kind, 75.
int run_time_error_for_errno(int error) noexcept;

// Raises the run-time error for a failed platform call.
[[noreturn]] void raise_platform_error(int error);

// A write that failed: out of space counts as a write the platform took only in part.
[[noreturn]] void raise_write_error(int error, bool character_device);
[[noreturn]] void raise_short_write(bool character_device);

}  // namespace tessarel::textfile
