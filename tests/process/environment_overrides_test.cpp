#include "process/environment_overrides.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace tessarel::process {
namespace {

struct OverrideCase {
  std::vector<const char*> environment;
  std::optional<bool> snow_check;
};

void PrintTo(const OverrideCase& c, std::ostream* out) {
  for (const char* entry : c.environment) *out << '"' << entry << "\" ";
}

class SnowCheckOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(SnowCheckOverride, FollowsTheFirstCharacterOfTheValue) {
  EXPECT_EQ(look_up_override(GetParam().environment, "CGASNOWCHK"), GetParam().snow_check);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SnowCheckOverride,
    ::testing::Values(
        OverrideCase{{"CGASNOWCHK=Y"}, true}, OverrideCase{{"CGASNOWCHK=yes"}, true},
        OverrideCase{{"CGASNOWCHK=t"}, true}, OverrideCase{{"CGASNOWCHK=True"}, true},
        OverrideCase{{"CGASNOWCHK=N"}, false}, OverrideCase{{"CGASNOWCHK=f"}, false},
        OverrideCase{{"CGASNOWCHK=no"}, false}, OverrideCase{{"CGASNOWCHK=1"}, std::nullopt},
        OverrideCase{{"CGASNOWCHK=x"}, std::nullopt}, OverrideCase{{"CGASNOWCHK= Y"}, std::nullopt},
        OverrideCase{{"CGASNOWCHK="}, std::nullopt}, OverrideCase{{"CGASNOWCHK"}, std::nullopt},
        OverrideCase{{"cgasnowchk=Y"}, std::nullopt}, OverrideCase{{"CGASNOWCHK Y"}, true},
        OverrideCase{{"CGASNOWCHK n"}, false}, OverrideCase{{"CGASNOWCHKX=Y"}, std::nullopt},
        OverrideCase{{"XCGASNOWCHK=Y"}, std::nullopt},
        OverrideCase{{"CGASNOWCHK=1", "CGASNOWCHK=Y"}, std::nullopt},
        OverrideCase{{"CGASNOWCHKX=Y", "CGASNOWCHK=n"}, false},
        OverrideCase{{"PATH=/bin", "HERC=Y", "VGA=Y"}, std::nullopt}));

TEST(EnvironmentOverrides, EachNameIsLookedUpOnItsOwn) {
  const std::vector<const char*> environment = {"87=N",       "HERC=t",        "VGA 1",
                                                "101KEY=Yes", "PATH=/usr/bin", "CGASNOWCHK=F"};
  EXPECT_EQ(look_up_override(environment, "87"), false);
  EXPECT_EQ(look_up_override(environment, "CGASNOWCHK"), false);
  EXPECT_EQ(look_up_override(environment, "HERC"), true);
  EXPECT_EQ(look_up_override(environment, "VGA"), std::nullopt);
  EXPECT_EQ(look_up_override(environment, "101KEY"), true);
  // A name that only begins another entry's name does not count.
  EXPECT_EQ(look_up_override(std::vector<const char*>{"8=Y", "870=Y"}, "87"), std::nullopt);
}

}  // namespace
}  // namespace tessarel::process
