#include "errors/run_time_error.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(RunTimeError, KeepsTheInnermostLocation) {
  RunTimeError error(errors::kFileNotFound);
  error.stamp(257);
  error.stamp(999);
  EXPECT_EQ(error.number(), 53);
  EXPECT_EQ(error.location(), 257U);
}

// A write known only by its number when it failed gets its site from the site of that number, not
// from the call around it; its words are the site's until the program says more.
TEST(RunTimeError, TakesTheSiteOfItsNumberOnly) {
  constexpr CallSite kWrite{431, "writing the RIP header"};
  constexpr CallSite kAround{595, "writing a line to the RIP file"};
  RunTimeError error(errors::kDiskFull);
  error.stamp(431);
  error.stamp(kAround);
  EXPECT_EQ(error.action(), "");
  error.stamp(kWrite);
  EXPECT_EQ(error.location(), 431U);
  EXPECT_EQ(error.action(), "writing the RIP header");
  EXPECT_EQ(error.file(), "");

  error.explain("HELLO1.RIP", "");
  EXPECT_EQ(error.file(), "HELLO1.RIP");
  EXPECT_EQ(error.action(), "writing the RIP header");
  error.explain("HELLO1.RIP", "replacing the RIP file");
  const RunTimeError copy = error;
  EXPECT_EQ(copy.action(), "replacing the RIP file");
  EXPECT_EQ(copy.location(), 431U);
}

}  // namespace
}  // namespace tessarel
