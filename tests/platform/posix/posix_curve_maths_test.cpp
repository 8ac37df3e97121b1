// The maths functions the curves are drawn with, loaded on first use where the maths library is a
// shared library of its own: they must be the very functions the program would be linked with,
// bit for bit, or an arc's pixels would move.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/curve_maths.h"

namespace tessarel::platform {
namespace {

std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }

TEST(CurveMaths, GiveTheLinkedLibrarysResultsBitForBit) {
  const CurveMaths& maths = curve_maths();
  const CurveMaths& linked = linked_curve_maths();
  const double pi = std::numbers::pi;
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      0.5,
                                      2.5,
                                      pi / 4,
                                      pi / 2,
                                      pi,
                                      3 * pi / 2,
                                      1e-300,
                                      1e300,
                                      123.456,
                                      -987.654,
                                      359.0 * pi / 180,
                                      1e-8,
                                      std::numeric_limits<double>::denorm_min()};
  for (const double y : values) {
    for (const double x : values) {
      EXPECT_EQ(bits_of(maths.atan2(y, x)), bits_of(linked.atan2(y, x))) << y << ", " << x;
      EXPECT_EQ(bits_of(maths.hypot(x, y)), bits_of(linked.hypot(x, y))) << x << ", " << y;
    }
    double sine = 0;
    double cosine = 0;
    double linked_sine = 0;
    double linked_cosine = 0;
    maths.sincos(y, &sine, &cosine);
    linked.sincos(y, &linked_sine, &linked_cosine);
    EXPECT_EQ(bits_of(sine), bits_of(linked_sine)) << y;
    EXPECT_EQ(bits_of(cosine), bits_of(linked_cosine)) << y;
  }
  // Each function is the one it is named for.
  EXPECT_EQ(maths.atan2(1, 0), pi / 2);
  EXPECT_EQ(maths.hypot(3, 4), 5);
  double sine = -1;
  double cosine = -1;
  maths.sincos(0, &sine, &cosine);
  EXPECT_EQ(sine, 0);
  EXPECT_EQ(cosine, 1);
}

}  // namespace
}  // namespace tessarel::platform
