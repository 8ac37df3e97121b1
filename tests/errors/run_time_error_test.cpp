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

}  // namespace
}  // namespace tessarel
