#include "program/options.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tessarel::program {
namespace {

TEST(Help, FitsAnEightyColumnTerminalAndPointsToTheManualPage) {
  std::size_t start = 0;
  for (std::size_t end = 0; (end = kHelp.find('\n', start)) != std::string_view::npos;
       start = end + 1) {
    EXPECT_LT(end - start, 80U) << kHelp.substr(start, end - start);
  }
  EXPECT_EQ(start, kHelp.size()) << "the help ends with a line end";
  EXPECT_NE(kHelp.find("tessarel(1)"), std::string_view::npos);
}

}  // namespace
}  // namespace tessarel::program
