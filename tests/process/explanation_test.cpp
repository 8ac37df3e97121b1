#include "process/explanation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "errors/error_numbers.h"
#include "errors/error_words.h"
#include "support/temp_dir.h"

namespace tessarel::process {
namespace {

TEST(Explanation, SaysTheFileTheErrorInWordsAndTheStep) {
  const struct {
    int number;
    std::string subject;
    std::string action;
    std::string line;
  } cases[] = {
      {errors::kFileNotFound, "art/HELLO1.BBS", "opening the display file",
       "tessarel: art/HELLO1.BBS: no such file (opening the display file)"},
      {errors::kDiskFull, "HELLO1.RIP", "writing a line to the RIP file",
       "tessarel: HELLO1.RIP: disk full (writing a line to the RIP file)"},
      {errors::kStringTooLong, "", "joining the path prefix and the command tail",
       "tessarel: more than 32750 bytes (joining the path prefix and the command tail)"},
      {errors::kOutOfMemory, "", "", "tessarel: out of memory"},
      // A name stays on its one line, whatever bytes it holds.
      {errors::kPathNotFound, "a\nb\rc\x1b[31m\x7f", "opening the display file",
       "tessarel: a?b?c?[31m?: no such directory (opening the display file)"},
      {200, "X", "opening the display file", "tessarel: X: failed (opening the display file)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(explanation(RunTimeError(c.number), c.subject, c.action), c.line);
  }
}

// The words come from the platform's failure itself where its number stands for a wider kind;
// the number and the report stay what they are.
TEST(Explanation, SaysWhatThePlatformReallyFailedWith) {
  const struct {
    int number;
    int cause;
    std::string line;
  } cases[] = {
      {errors::kPathFileAccessError, ENOSPC,
       "tessarel: text/HELLO1.RIP: no space left on the device (creating the RIP file)"},
      {errors::kPathFileAccessError, EXDEV,
       "tessarel: text/HELLO1.RIP: not on the same file system (creating the RIP file)"},
      {errors::kPathFileAccessError, EOPNOTSUPP,
       "tessarel: text/HELLO1.RIP: not supported by the file system (creating the RIP file)"},
      {errors::kPathNotFound, ENAMETOOLONG,
       "tessarel: text/HELLO1.RIP: file name too long (creating the RIP file)"},
      {errors::kPathFileAccessError, EACCES,
       "tessarel: text/HELLO1.RIP: access denied (creating the RIP file)"},
      {errors::kPathNotFound, ENOTDIR,
       "tessarel: text/HELLO1.RIP: no such directory (creating the RIP file)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        explanation(RunTimeError(c.number, c.cause), "text/HELLO1.RIP", "creating the RIP file"),
        c.line);
  }
}

// Every number's words are the ones the manual page lists.
TEST(Explanation, TheWordsOfEveryNumberAreInTheManualPage) {
  // The page's source, without the quotes and zero-width marks of its formatting.
  std::string page;
  for (const char c : testing::read_file(std::filesystem::path(TESSAREL_FIXTURES) / ".." / ".." /
                                         "docs" / "tessarel.1")) {
    if (c != '"') page += c;
  }
  for (std::size_t mark = 0; (mark = page.find("\\&", mark)) != std::string::npos;) {
    page.erase(mark, 2);
  }
  ASSERT_NE(page.find(".SH DIAGNOSTICS"), std::string::npos);
  for (int number = 1; number <= 255; ++number) {
    // 5, 52 and 55 guard contracts that the driver always keeps; no run reports them.
    if (number == errors::kIllegalFunctionCall || number == errors::kChannelNotOpen ||
        number == errors::kChannelAlreadyOpen) {
      continue;
    }
    const std::string_view words = errors::error_in_words(number);
    if (words == "failed") continue;
    EXPECT_NE(page.find(std::string(words) + "\n(" + std::to_string(number) + ")"),
              std::string::npos)
        << number << ": " << words;
  }
}

}  // namespace
}  // namespace tessarel::process
