#pragma once

#include "platform/standard_output.h"

namespace tessarel::platform {

// The process's standard output handle, or its standard error handle.
class WindowsStandardOutput final : public StandardOutput {
 public:
  enum class Stream { output, error };
  explicit WindowsStandardOutput(Stream stream = Stream::output) noexcept : stream_(stream) {}
  int write(std::string_view bytes) noexcept override;

 private:
  Stream stream_;
};

// Writes all bytes to a handle, write after write, until they are taken or a write takes none or
// fails. Returns whether all were taken.
bool write_all(void* handle, std::string_view bytes) noexcept;

}  // namespace tessarel::platform
