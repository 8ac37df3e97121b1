// The warnings about what the text window of tessarel's header does to a display file's art:
// computed from the window's 82 columns and 34 rows, display line 1 being the first line behind
// the header.
#include "view/art_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/rip_header.h"
#include "support/expected_rip.h"
#include "view_test_support.h"

namespace tessarel::view {
namespace {

using tessarel::testing::rip_header;
using testing::cut_warning;

// A RIP file as tessarel writes it: the header, then each display line with CR LF.
std::string rip_file(const std::vector<std::string>& lines) {
  std::string data = rip_header("The Lighthouse");
  for (const std::string& line : lines) data += line + "\r\n";
  return data;
}

std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::vector<std::string> warnings_of(const std::string& data) {
  Terminal terminal;
  return receive_with_warnings(terminal, data);
}

TEST(ArtWarnings, FollowTheTextWindowOfTheHeader) {
  const std::string x82(82, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"80-column art", {std::string(80, '#'), "\x1b[1;31m" + std::string(80, '#')}, {}},
      {"a line as wide as the window", {x82}, {}},
      {"one column more", {"ok", x82 + "y"}, {cut_warning("1 character", "1 display line", 2, 83)}},
      {"the widest of several, the first of equals",
       {x82 + "yy", "short", x82 + std::string(20, 'y'), x82 + std::string(20, 'y')},
       {cut_warning("42 characters", "3 display lines", 3, 102)}},
      // Colours change past the edge without bringing the text back; a cursor move forward
      // counts its columns, and the character after it (drawn on the last column) is cut too.
      {"colours past the edge",
       {x82 + "\x1b[31myy\x1b[0m"},
       {cut_warning("2 characters", "1 display line", 1, 84)}},
      {"a move forward past the edge",
       {std::string(80, 'x') + "\x1b[10Cy"},
       {cut_warning("1 character", "1 display line", 1, 91)}},
      {"a move forward within the window", {"\x1b[70Cy"}, {}},
      // A carriage return inside a line would end it in tessarel; a move back brings text in.
      {"back to the left edge", {x82 + "\x1b[82Dshort"}, {}},
      {"33 lines fill the window but its last row", numbered_lines(33), {}},
      {"34 lines: the last line's line end scrolls",
       numbered_lines(34),
       {"1 row scrolls out of the top of the text window (34 rows), from display line 34 on; "
        "the picture shows the last screen"}},
      {"40 lines",
       numbered_lines(40),
       {"7 rows scroll out of the top of the text window (34 rows), from display line 34 on; "
        "the picture shows the last screen"}},
      {"a line feed alone in mid-line",
       {"one", "two\nthree", "four\n\nfive", "six"},
       {"line feeds without a carriage return in 2 display lines, from display line 2: the "
        "text after each goes on from its column on the next row, a staircase"}},
      {"a line feed alone at the left edge", {"\nabc", "\x1b[20D\nabc"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(warnings_of(rip_file(c.lines)), c.warnings) << c.what;
  }
}

TEST(ArtWarnings, ComeInTheOrderCutScrollStaircase) {
  std::vector<std::string> lines = numbered_lines(35);
  lines[4] = std::string(90, 'w') + "\nx";
  const std::vector<std::string> warnings = warnings_of(rip_file(lines));
  ASSERT_EQ(warnings.size(), 3u);
  // 8 of the w's are cut; the line feed keeps the column, past the edge: the "x" after it stands
  // in column 91 and is cut too.
  EXPECT_EQ(warnings[0], cut_warning("9 characters", "1 display line", 5, 91));
  // The line feed in display line 5 takes a row of its own: 36 rows in all.
  EXPECT_EQ(warnings[1].substr(0, 52), "3 rows scroll out of the top of the text window (34 ");
  EXPECT_NE(warnings[1].find("from display line 33 on"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("in 1 display line, from display line 5:"), std::string::npos)
      << warnings[2];
}

TEST(ArtWarnings, OnlyForARipFileOfTessarels) {
  const std::string wide = std::string(200, 'x') + "\r\n";
  std::string other_header = rip_file({});
  other_header.replace(other_header.find("w04042D1101"), 11, "w04042D1100");
  for (const std::string& data :
       {wide, "!|*\r\n" + wide, other_header + wide, rip_header("").substr(2) + wide}) {
    EXPECT_EQ(warnings_of(data), std::vector<std::string>{}) << data.substr(0, 40);
  }
  // The header alone, and one with an empty title, are tessarel's.
  EXPECT_EQ(warnings_of(rip_header("")), std::vector<std::string>{});
  EXPECT_EQ(warnings_of(rip_header("") + wide).size(), 1u);
}

TEST(ArtWarnings, TheHeaderIsItsFiveLinesWithTheirEnds) {
  const std::string full = rip_header("Board <b> & co");
  EXPECT_EQ(tessarel_header_length(full + "art\r\n"), full.size());
  EXPECT_EQ(tessarel_header_length(full), full.size());
  std::string lf_ends = full;
  for (std::size_t at = lf_ends.find("\r\n"); at != std::string::npos;
       at = lf_ends.find("\r\n", at)) {
    lf_ends.erase(at, 1);
  }
  std::string lower_case = full;
  lower_case[2] = 'n';
  std::string no_marks = full;
  no_marks.erase(no_marks.find("<>"), 2);
  std::string overlapping(conversion::kHeaderLine1);
  overlapping += "\r\n";
  overlapping += conversion::kHeaderLine2;
  overlapping += "\r\n!|1U060900000000<>\r\n";
  struct Case {
    const char* what;
    std::string data;
  };
  for (const Case& c : {
           Case{"cut short", full.substr(0, full.size() - 1)},
           Case{"lines ending in LF", lf_ends},
           Case{"no title marks", no_marks},
           Case{"the title line's head and tail overlapping", overlapping},
           Case{"lower case", lower_case},
           Case{"empty", ""},
       }) {
    EXPECT_EQ(tessarel_header_length(c.data), std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace tessarel::view
