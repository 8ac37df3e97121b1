#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tessarel::testing {

// A conversion that fails before it writes a line, and what its user sees: the report and the
// line in words under it, which names the file as the program built its name (TESSAREL.CFG, the
// path prefix and the command tail, the RIP file's name). Each case runs in a directory holding
// TESSAREL.CFG as `config` ("none": no such file), HELLO1.BBS ("Hello\r\n") and SELF.RIP ("keep
// me\r\n"); the run must leave those as they were and make none of the files in `absent`. The
// tests of the program in-process and of the built binary both run this table.
struct ConversionFailure {
  std::string name;
  std::string config;
  std::vector<std::string> arguments;
  std::string report;
  std::string explanation;
  std::vector<std::string> absent;  // files that must not have been created
  // The line in words where the Windows build's system says otherwise; empty: the same.
  std::string windows_explanation{};

  [[nodiscard]] int status() const { return std::stoi(report.substr(6)); }
};

inline void PrintTo(const ConversionFailure& c, std::ostream* out) { *out << c.name; }

inline const char kFailureDisplayFile[] = "Hello\r\n";
inline const char kFailureOldRip[] = "keep me\r\n";

inline std::vector<ConversionFailure> conversion_failures() {
  return {
      ConversionFailure{"NoConfiguration",
                        "none",
                        {"HELLO1.BBS"},
                        "Error 53 at pgm-ctr: 257",
                        "tessarel: TESSAREL.CFG: no such file (opening the configuration)",
                        {"HELLO1.RIP"}},
      ConversionFailure{
          "ConfigurationStartsWithEndOfData",
          "\x1a\r\n",
          {"X"},
          "Error 62 at pgm-ctr: 267",
          "tessarel: TESSAREL.CFG: no line left (reading its line 1, the path prefix)",
          {"X.RIP"}},
      ConversionFailure{
          "EmptyConfiguration",
          "",
          {"HELLO1.BBS"},
          "Error 62 at pgm-ctr: 267",
          "tessarel: TESSAREL.CFG: no line left (reading its line 1, the path prefix)",
          {"HELLO1.RIP"}},
      ConversionFailure{"OneLineConfiguration",
                        "\r\n",
                        {"HELLO1.BBS"},
                        "Error 62 at pgm-ctr: 284",
                        "tessarel: TESSAREL.CFG: no line left (reading its line 2, the title text)",
                        {"HELLO1.RIP"}},
      ConversionFailure{"MissingDisplayFile",
                        "\r\nT\r\n",
                        {"NOPE.BBS"},
                        "Error 53 at pgm-ctr: 330",
                        "tessarel: NOPE.BBS: no such file (opening the display file)",
                        {"NOPE.RIP"}},
      ConversionFailure{"SeveralNamesTakenAsOne",
                        "\r\nT\r\n",
                        {"HELLO1.BBS", "news.ans"},
                        "Error 53 at pgm-ctr: 330",
                        "tessarel: HELLO1.BBS news.ans: no such file (opening the display file; "
                        "the 2 arguments were taken as one name: convert one file per run)",
                        {"HELLO1.RIP"}},
      ConversionFailure{"MissingDirectory",
                        "nodir/\r\nT\r\n",
                        {"HELLO1.BBS"},
                        "Error 76 at pgm-ctr: 330",
                        "tessarel: nodir/HELLO1.BBS: no such directory (opening the display file)",
                        {}},
      ConversionFailure{"Wildcard",
                        "\r\nT\r\n",
                        {"HELLO?.BBS"},
                        "Error 64 at pgm-ctr: 330",
                        "tessarel: HELLO?.BBS: empty, or holds * or ? (opening the display file)",
                        {"HELLO?.RIP"}},
      ConversionFailure{
          "RipFileIsTheDisplayFile",
          "\r\nT\r\n",
          {"self.rip"},
          "Error 70 at pgm-ctr: 414",
          // The file by its name on disk, which the run would have replaced.
          "tessarel: SELF.RIP: read-only, busy, or the display file itself (replacing the "
          "RIP file)",
          {},
          "tessarel: self.RIP: read-only, busy, or the display file itself (replacing "
          "the RIP file)"},
      ConversionFailure{"DirectoryAsDisplayFile",
                        "\r\nT\r\n",
                        {"."},
                        "Error 75 at pgm-ctr: 330",
                        "tessarel: .: access denied (opening the display file)",
                        {}},
      ConversionFailure{
          "TitleTooLong",
          "\r\n" + std::string(32740, 't') + "\r\n",
          {"HELLO1.BBS"},
          "Error 15 at pgm-ctr: 481",
          "tessarel: TESSAREL.CFG: more than 32750 bytes (putting its title text into "
          "the RIP header)",
          {}},
      ConversionFailure{"DeviceName",
                        "\r\nT\r\n",
                        {"nUlL:x"},
                        "Error 54 at pgm-ctr: 330",
                        "tessarel: nUlL:x: names a device (opening the display file)",
                        {}}};
}

}  // namespace tessarel::testing
