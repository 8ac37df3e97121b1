#pragma once

#include "platform/standard_output.h"

namespace tessarel::platform {

// The process's standard output handle.
class WindowsStandardOutput final : public StandardOutput {
 public:
  int write(std::string_view bytes) noexcept override;
  void write_to_standard_error(std::string_view line) noexcept override;
};

// Writes all bytes to a handle, write after write, until they are taken or a write takes none or
// fails. Returns whether all were taken.
bool write_all(void* handle, std::string_view bytes) noexcept;

}  // namespace tessarel::platform
