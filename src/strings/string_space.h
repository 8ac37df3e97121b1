#pragma once

#include <cstddef>
#include <string_view>

#include "platform/memory.h"
#include "strings/string_value.h"

namespace tessarel::strings {

inline constexpr std::size_t kMaxStringLength = 32750;
// Non-empty values that may be alive at one time.
inline constexpr std::size_t kMaxLiveStrings = 30719;

// The store behind every string value: it enforces the length limit (error 15), the limit on live
// values (error 14) and hands out memory (error 7 when there is none). Each value is one block of
// its own exact size; nothing is kept that is not in use, so there is never anything to give back
// before an allocation is declared failed.
class StringSpace {
 public:
  explicit StringSpace(platform::Memory& memory = platform::free_store()) noexcept
      : memory_(memory) {}
  StringSpace(const StringSpace&) = delete;
  StringSpace& operator=(const StringSpace&) = delete;

  // A new temporary holding a copy of the bytes: load constant, read line, the command tail.
  [[nodiscard]] StringValue store(std::string_view bytes);
  // A new temporary: left's bytes followed by right's. Raises 15 before copying anything.
  [[nodiscard]] StringValue concatenate(const StringValue& left, const StringValue& right);

  [[nodiscard]] std::size_t live_values() const noexcept { return live_values_; }

 private:
  friend class StringValue;
  [[nodiscard]] StringValue reserve(std::size_t length);
  void release(char* bytes, std::size_t length) noexcept;

  platform::Memory& memory_;
  std::size_t live_values_ = 0;
};

}  // namespace tessarel::strings
