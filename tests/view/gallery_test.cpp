// The pieces of a run over many files: the picture's name for each kind of file, the escapes that
// keep outside names from changing the gallery page, the page itself, and the progress line.
#include "view/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "view/output_name.h"
#include "view/run.h"

namespace tessarel::view {
namespace {

TEST(PictureFileName, RipFilesUpToTheirFirstDotOtherFilesWhole) {
  struct Case {
    const char* file;
    const char* picture;
  };
  for (const Case& c : {Case{"hello1.rip", "HELLO1.PNG"}, Case{"N-SILOVE.RIP", "N-SILOVE.PNG"},
                        Case{"news.Rip", "NEWS.PNG"}, Case{"x.b.rip", "X.PNG"},
                        Case{"ART.ANS", "ART.ANS.PNG"}, Case{"art.rip.ans", "ART.RIP.ANS.PNG"},
                        Case{"readme", "README.PNG"}, Case{"rip", "RIP.PNG"},
                        Case{"ripe.txt", "RIPE.TXT.PNG"}, Case{"art.ripx", "ART.RIPX.PNG"}}) {
    EXPECT_EQ(picture_file_name(c.file), c.picture) << c.file;
  }
}

TEST(HtmlText, EscapesMarkupAndKeepsThePageUtf8) {
  struct Case {
    std::string text;
    std::string html;
  };
  // In the expectations '*' stands for U+FFFD.
  const auto fffd = [](std::string_view pattern) {
    std::string out;
    for (const char c : pattern) {
      out += c == '*' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    }
    return out;
  };
  for (const Case& c : {
           Case{"plain NAME-1.RIP", "plain NAME-1.RIP"},
           Case{"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
           Case{"&amp;", "&amp;amp;"},
           Case{"caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x8E\xA8",
                "caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x8E\xA8"},
           Case{"cp437 \xBA\xB0\xFF", fffd("cp437 ***")},
           Case{"cut \xE2\x95", fffd("cut **")},
           Case{"overlong \xC0\xAF \xE0\x80\xAF", fffd("overlong ** ***")},
           Case{"surrogate \xED\xA0\x80", fffd("surrogate ***")},
           Case{"beyond \xF4\x90\x80\x80", fffd("beyond ****")},
           Case{std::string("esc\x1b[2Jnul\0del\x7Ftab\t", 19), fffd("esc*[2Jnul*del*tab\t")},
       }) {
    EXPECT_EQ(html_text(c.text), c.html) << c.text;
  }
}

TEST(UrlSegment, LeavesOnlyUnreservedBytes) {
  struct Case {
    std::string name;
    std::string url;
  };
  for (const Case& c :
       {Case{"N-SILOVE.PNG", "N-SILOVE.PNG"}, Case{"a_b~c.PNG", "a_b~c.PNG"},
        Case{"CL!-AL02.PNG", "CL%21-AL02.PNG"}, Case{"javascript:x.PNG", "javascript%3Ax.PNG"},
        Case{"a b#c?d%e/f\"g.PNG", "a%20b%23c%3Fd%25e%2Ff%22g.PNG"},
        Case{"\xC3\xA9\xFF.PNG", "%C3%A9%FF.PNG"}}) {
    EXPECT_EQ(url_segment(c.name), c.url) << c.name;
  }
}

TEST(GalleryPage, ShowsEachPictureWithItsNameSizeAndMessages) {
  std::vector<GalleryEntry> entries(3);
  entries[0].name = "art/N-SILOVE.RIP";
  entries[0].size = 6701;
  entries[0].picture = "N-SILOVE.PNG";
  entries[0].warnings = {"1 row scrolls <out>"};
  entries[0].not_drawn = {"1I"};
  entries[1].name = "<b>.rip";
  entries[1].size = 1;
  entries[1].picture = "<B>.PNG";
  entries[2].name = "gone.rip";
  entries[2].failure = "No such file or directory";
  const std::string page = gallery_page(entries, 640, 350);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  for (const char* part : {
           "<h1>3 files as a RIPscrip terminal shows them</h1>",
           "<img src=\"N-SILOVE.PNG\" width=\"640\" height=\"350\" alt=\"art/N-SILOVE.RIP\">",
           "<h2>art/N-SILOVE.RIP</h2>\n<p class=\"size\">6701 bytes</p>",
           "<li class=\"warning\">1 row scrolls &lt;out&gt;</li>",
           "<li class=\"not-drawn\">not drawn: 1I</li>",
           "<img src=\"%3CB%3E.PNG\" width=\"640\" height=\"350\" alt=\"&lt;b&gt;.rip\">",
           "<h2>&lt;b&gt;.rip</h2>\n<p class=\"size\">1 byte</p>",
           "<h2>gone.rip</h2>\n<ul>\n<li class=\"failed\">failed: No such file or directory</li>",
       }) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // Two pictures; the failed file has none.
  EXPECT_EQ(page.find("<img", page.find("<img", page.find("<img") + 1) + 1), std::string::npos);
  EXPECT_NE(page.find("<img", page.find("<img") + 1), std::string::npos);
}

// A run on real files with standard error a terminal of the given kind.
struct ProgressRun {
  int status = 0;
  std::string terminal;
  std::string messages;
  std::vector<std::string> message_writes;  // each write to the messages on its own
};

ProgressRun run_on(const std::vector<std::string>& files, bool interactive, int columns) {
  const testing::TempDir dir;
  dir.write("A.RIP", "!|*\r\nhello\r\n");
  dir.write("LONG-NAME-OF-A-FILE.RIP", "!|*\r\n");
  // Run in the folder, so that the names are as short as given; back where it was after.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Options options;
  options.inputs = files;
  testing::FakeTerminal terminal(interactive, true, platform::TerminalSize{25, columns});
  struct Collected final : MessageSink {
    std::vector<std::string> writes;
    void write(std::string_view line) override { writes.emplace_back(line); }
  } messages;
  RunServices services{platform::default_platform().files(), terminal, messages};
  ProgressRun run;
  run.status = run_view(options, services);
  std::filesystem::current_path(before);
  run.terminal = terminal.output();
  run.message_writes = messages.writes;
  for (const std::string& written : messages.writes) run.messages += written;
  return run;
}

TEST(ProgressLine, OnATerminalWhenThereAreManyFilesTakenAwayBeforeEachMessage) {
  const ProgressRun many = run_on({"A.RIP", "MISSING.RIP", "A.RIP"}, true, 200);
  EXPECT_EQ(many.status, 1);
  EXPECT_EQ(many.messages, "tessarel-view: MISSING.RIP: No such file or directory\n");
  // A message goes out whole in one write, so that nothing written to standard error between
  // two writes can land inside it.
  EXPECT_EQ(many.message_writes,
            std::vector<std::string>{"tessarel-view: MISSING.RIP: No such file or directory\n"});
  const std::string clear = "\r\x1b[K";
  const std::string base = "tessarel-view: [";
  EXPECT_EQ(many.terminal, clear + base + "1/3] A.RIP" + clear + base + "2/3] MISSING.RIP" + clear +
                               clear + base + "3/3] A.RIP" + clear);

  // Cut one short of the terminal's width, so that it never wraps.
  const ProgressRun narrow = run_on({"LONG-NAME-OF-A-FILE.RIP", "A.RIP"}, true, 20);
  EXPECT_EQ(narrow.status, 0);
  EXPECT_EQ(narrow.terminal.find(clear + "tessarel-view: [1/"), 0u);
  for (std::size_t at = 0; (at = narrow.terminal.find(clear, at)) != std::string::npos;) {
    at += clear.size();
    const std::size_t next = narrow.terminal.find(clear, at);
    const std::size_t length = (next == std::string::npos ? narrow.terminal.size() : next) - at;
    EXPECT_LE(length, 19u);
  }

  for (const ProgressRun& none :
       {run_on({"A.RIP", "A.RIP"}, false, 80), run_on({"A.RIP"}, true, 80)}) {
    EXPECT_EQ(none.terminal, "");
    EXPECT_EQ(none.status, 0);
  }
}

}  // namespace
}  // namespace tessarel::view
