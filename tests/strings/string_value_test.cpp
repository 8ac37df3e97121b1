#include "strings/string_value.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>
#include <vector>

#include "strings/string_space.h"
#include "support/error_of.h"
#include "support/fake_memory.h"

namespace tessarel::strings {
namespace {

using testing::error_of;
using testing::FakeMemory;

struct CompareCase {
  std::string left;
  std::string right;
  std::strong_ordering order;
};

TEST(StringValue, ComparesBytesUnsignedThenLengths) {
  const std::vector<CompareCase> cases = {
      {"", "", std::strong_ordering::equal},
      {"", "A", std::strong_ordering::less},
      {" ", "", std::strong_ordering::greater},
      {"AB", "A", std::strong_ordering::greater},
      {"a", "A", std::strong_ordering::greater},
      {"\x80", "\x7f", std::strong_ordering::greater},
      {std::string("A\0B", 3), std::string("A\0C", 3), std::strong_ordering::less},
      {std::string("A\0", 2), "A", std::strong_ordering::greater},
      {"HELLO", "HELLO", std::strong_ordering::equal},
  };
  StringSpace space;
  for (const CompareCase& c : cases) {
    const StringValue left = space.store(c.left);
    const StringValue right = space.store(c.right);
    EXPECT_EQ(left <=> right, c.order) << '"' << c.left << "\" vs \"" << c.right << '"';
    EXPECT_EQ(left == right, c.order == std::strong_ordering::equal);
  }
}

TEST(StringValue, ConcatenationStopsAt32750Bytes) {
  StringSpace space;
  const StringValue a = space.store(std::string(32000, 'a'));
  const StringValue b = space.store(std::string(750, 'b'));
  const StringValue joined = space.concatenate(a, b);
  EXPECT_EQ(joined.size(), 32750U);
  EXPECT_EQ(joined.view().substr(31999, 2), "ab");

  const StringValue c = space.store(std::string(751, 'c'));
  const std::size_t before = space.live_values();
  EXPECT_EQ(error_of([&] { static_cast<void>(space.concatenate(a, c)); }), 15);
  EXPECT_EQ(space.live_values(), before) << "nothing is stored";
  EXPECT_EQ(error_of([&] { static_cast<void>(space.store(std::string(32751, 'x'))); }), 15);
}

TEST(StringValue, EmptyValuesTakeNoStorage) {
  FakeMemory memory(0);
  StringSpace space(memory);
  const StringValue empty = space.store("");
  const StringValue both = space.concatenate(empty, empty);
  EXPECT_TRUE(both.empty());
  EXPECT_EQ(space.live_values(), 0U);
}

TEST(StringValue, EmbeddedZeroBytesKeepTheirPlace) {
  StringSpace space;
  StringValue variable;
  const StringValue value = space.store(std::string("A\0B", 3));
  variable.assign_copy(value);
  const StringValue joined = space.concatenate(variable, value);
  EXPECT_EQ(joined.view(), std::string("A\0BA\0B", 6));
}

TEST(StringValue, AssignmentOwnership) {
  StringSpace space;
  StringValue first;
  StringValue second;
  first = space.store("one");
  first.assign_copy(first);
  EXPECT_EQ(first.view(), "one") << "a variable assigned its own value keeps it";

  second.assign_copy(first);
  first = space.store("changed");
  EXPECT_EQ(second.view(), "one");
  second = space.store("also changed");
  EXPECT_EQ(first.view(), "changed");
  EXPECT_EQ(space.live_values(), 2U) << "every replaced value was released";

  first = StringValue();
  EXPECT_EQ(space.live_values(), 1U);
}

TEST(StringSpace, AtMost30719ValuesLiveAtOnce) {
  StringSpace space;
  std::vector<StringValue> values;
  values.reserve(kMaxLiveStrings);
  for (std::size_t i = 0; i < kMaxLiveStrings; ++i) values.push_back(space.store("x"));
  EXPECT_EQ(error_of([&] { static_cast<void>(space.store("y")); }), 14);
  EXPECT_EQ(error_of([&] { static_cast<void>(space.store("")); }), 0) << "the empty string is free";
  values.pop_back();
  EXPECT_EQ(error_of([&] { static_cast<void>(space.store("y")); }), 0);
}

TEST(StringSpace, ExhaustedMemoryIsError7) {
  FakeMemory memory(10);
  StringSpace space(memory);
  const StringValue fits = space.store("0123456789");
  EXPECT_EQ(error_of([&] { static_cast<void>(space.store("x")); }), 7);
  EXPECT_EQ(memory.in_use, 10U);
}

}  // namespace
}  // namespace tessarel::strings
