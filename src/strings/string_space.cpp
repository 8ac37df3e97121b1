#include "strings/string_space.h"

#include <cstring>

#include "process/run_time_error.h"

namespace tessarel::strings {

StringValue StringSpace::reserve(std::size_t length) {
  if (length == 0) return {};
  if (length > kMaxStringLength) throw RunTimeError(errors::kStringTooLong);
  void* bytes = memory_.allocate(length);
  if (bytes == nullptr) throw RunTimeError(errors::kOutOfMemory);
  if (live_values_ == kMaxLiveStrings) {
    memory_.release(bytes, length);
    throw RunTimeError(errors::kOutOfStringSlots);
  }
  ++live_values_;
  return {this, static_cast<char*>(bytes), static_cast<std::uint16_t>(length)};
}

void StringSpace::release(char* bytes, std::size_t length) noexcept {
  memory_.release(bytes, length);
  --live_values_;
}

StringValue StringSpace::store(std::string_view bytes) {
  StringValue value = reserve(bytes.size());
  if (!bytes.empty()) std::memcpy(value.bytes_, bytes.data(), bytes.size());
  return value;
}

StringValue StringSpace::concatenate(const StringValue& left, const StringValue& right) {
  const std::string_view a = left.view();
  const std::string_view b = right.view();
  StringValue value = reserve(a.size() + b.size());
  if (!value.empty()) {
    char* out = value.bytes_;
    if (!a.empty()) std::memcpy(out, a.data(), a.size());
    if (!b.empty()) std::memcpy(out + a.size(), b.data(), b.size());
  }
  return value;
}

}  // namespace tessarel::strings
