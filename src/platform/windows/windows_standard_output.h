#pragma once

#include "platform/standard_output.h"

namespace tessarel::platform {

// The process's standard output handle.
class WindowsStandardOutput final : public StandardOutput {
 public:
  void write(std::string_view bytes) noexcept override;
};

// Writes all bytes to a handle, write after write, until they are taken or a write takes none or
// fails. Returns whether all were taken.
bool write_all(void* handle, std::string_view bytes) noexcept;

}  // namespace tessarel::platform
