#include "strings/string_space.h"

#include <algorithm>

#include "errors/run_time_error.h"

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
  std::copy(bytes.begin(), bytes.end(), value.bytes_);
  return value;
}

StringValue StringSpace::concatenate(const StringValue& left, const StringValue& right) {
  const std::string_view a = left.view();
  const std::string_view b = right.view();
  StringValue value = reserve(a.size() + b.size());
  std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), value.bytes_));
  return value;
}

}  // namespace tessarel::strings
