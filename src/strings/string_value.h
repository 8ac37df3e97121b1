#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessarel::strings {

class StringSpace;

// A byte string of 0 to 32750 bytes. Any byte may occur, 0 included; there is no terminator. The
// empty value holds no storage.
//
// Ownership says what the system's operations do with their operands: a value returned by an
// operation is a temporary that the next operation takes by rvalue and consumes; a variable is
// lent out by const reference and never released by whoever reads it. Copies are explicit
// (assign_copy), because storing a copy can fail.
class StringValue {
 public:
  StringValue() noexcept = default;
  StringValue(StringValue&& other) noexcept;
  StringValue& operator=(StringValue&& other) noexcept;  // takes a temporary over, no copy
  StringValue(const StringValue&) = delete;
  StringValue& operator=(const StringValue&) = delete;
  ~StringValue();

  // Gives this variable its own copy of a borrowed value, which may be this variable's own.
  void assign_copy(const StringValue& borrowed);

  [[nodiscard]] std::string_view view() const noexcept { return {bytes_, length_}; }
  [[nodiscard]] std::size_t size() const noexcept { return length_; }
  [[nodiscard]] bool empty() const noexcept { return length_ == 0; }

 private:
  friend class StringSpace;
  StringValue(StringSpace* space, char* bytes, std::uint16_t length) noexcept
      : space_(space), bytes_(bytes), length_(length) {}
  void release() noexcept;

  StringSpace* space_ = nullptr;
  char* bytes_ = nullptr;
  std::uint16_t length_ = 0;
};

// Byte-wise comparison, each byte unsigned; on a common prefix the shorter value is less.
std::strong_ordering operator<=>(const StringValue& left, const StringValue& right) noexcept;
bool operator==(const StringValue& left, const StringValue& right) noexcept;

}  // namespace tessarel::strings
