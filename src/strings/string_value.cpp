#include "strings/string_value.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "strings/string_space.h"

namespace tessarel::strings {

StringValue::StringValue(StringValue&& other) noexcept
    : space_(std::exchange(other.space_, nullptr)),
      bytes_(std::exchange(other.bytes_, nullptr)),
      length_(std::exchange(other.length_, 0)) {}

StringValue& StringValue::operator=(StringValue&& other) noexcept {
  if (this != &other) {
    release();
    space_ = std::exchange(other.space_, nullptr);
    bytes_ = std::exchange(other.bytes_, nullptr);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

StringValue::~StringValue() { release(); }

void StringValue::assign_copy(const StringValue& borrowed) {
  if (borrowed.empty()) {
    release();
    return;
  }
  // Copy first: the borrowed value may be this very variable's.
  *this = borrowed.space_->store(borrowed.view());
}

void StringValue::release() noexcept {
  if (bytes_ != nullptr) space_->release(bytes_, length_);
  space_ = nullptr;
  bytes_ = nullptr;
  length_ = 0;
}

std::strong_ordering operator<=>(const StringValue& left, const StringValue& right) noexcept {
  const std::string_view a = left.view();
  const std::string_view b = right.view();
  const std::size_t common = std::min(a.size(), b.size());
  // memcmp compares bytes as unsigned char, which is the order wanted here.
  if (const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common); order != 0) {
    return order < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return a.size() <=> b.size();
}

bool operator==(const StringValue& left, const StringValue& right) noexcept {
  return left.view() == right.view();
}

}  // namespace tessarel::strings
