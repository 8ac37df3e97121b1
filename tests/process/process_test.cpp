// The life of a run on the in-memory platform: the break request, the report and the orderly end.
#include "process/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/driver.h"
#include "conversion/usage_message.h"
#include "errors/exit_status.h"
#include "strings/string_space.h"
#include "support/program_under_test.h"
#include "textfile/channel_list.h"

namespace tessarel::process {
namespace {

using testing::FileOperation;
using testing::ProgramUnderTest;

std::string line(std::string_view text) { return std::string(text) + "\n"; }

void set_up_conversion(ProgramUnderTest& program) {
  program.files.add_file("TESSAREL.CFG", "\r\nThe Board\r\n");
  program.files.add_file("HELLO1.BBS", "Hello\r\nWorld\r\n");
}

TEST(BreakRequest, PendingAtMainProgramStartEndsTheRunBeforeAnythingIsTouched) {
  ProgramUnderTest program;
  set_up_conversion(program);
  program.signals.request_break_at_check(1);

  const auto shown = program.run_and_show({"HELLO1.BBS"});

  EXPECT_EQ(shown.status, kBreakRequested);
  EXPECT_EQ(shown.console, "");
  EXPECT_TRUE(program.files.calls().empty());
  EXPECT_EQ(program.terminal.discards, 1) << "keys typed ahead are thrown away";
  EXPECT_FALSE(program.signals.taken());
}

TEST(BreakRequest, MadeDuringStartUpIsForgotten) {
  ProgramUnderTest program;
  set_up_conversion(program);
  program.signals.request_break();
  EXPECT_EQ(program.run({"HELLO1.BBS"}), kConverted);
  EXPECT_TRUE(program.files.content("HELLO1.RIP").ends_with("Hello\r\nWorld\r\n"));
  EXPECT_EQ(program.terminal.discards, 0);
}

TEST(BreakRequest, DuringAConversionHasNoEffect) {
  ProgramUnderTest program;
  set_up_conversion(program);
  program.files.before_call = [&](const auto& call) {
    if (call.operation == FileOperation::write) {
      program.signals.request_break();
    }
  };
  EXPECT_EQ(program.run({"HELLO1.BBS"}), kConverted);
  EXPECT_TRUE(program.files.content("HELLO1.RIP").ends_with("Hello\r\nWorld\r\n"));
  EXPECT_EQ(program.files.open_handles(), 0U);
  EXPECT_EQ(program.terminal.discards, 0);
}

struct UsageBreakCase {
  int request_at_check;  // 0: no request
  int status;
  std::string console;
};

void PrintTo(const UsageBreakCase& c, std::ostream* out) {
  *out << "request at break check " << c.request_at_check;
}

class UsageBreak : public ::testing::TestWithParam<UsageBreakCase> {};

// Break checks: 1 at main-program start, 2 and 3 at the two print texts. A request made before
// check 2 looks, during the beeps, stops the run before the first line.
TEST_P(UsageBreak, StopsTheMessageBeforeItsNextLine) {
  ProgramUnderTest program;
  program.signals.request_break_at_check(GetParam().request_at_check);
  const auto shown = program.run_and_show({});
  EXPECT_EQ(shown.status, GetParam().status);
  EXPECT_EQ(shown.console, GetParam().console);
  EXPECT_EQ(program.terminal.discards, GetParam().status == kBreakRequested ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UsageBreak,
    ::testing::Values(UsageBreakCase{0, kUsageShown,
                                     line(conversion::kUsageLine1) + line(conversion::kUsageLine2)},
                      UsageBreakCase{1, kBreakRequested, ""},
                      UsageBreakCase{2, kBreakRequested, ""},
                      UsageBreakCase{3, kBreakRequested, line(conversion::kUsageLine1)}));

// The usage message's two tones: on a terminal each is sounded and waited for; without one, where
// nothing could sound them, no tone is played and nothing is waited for. The message and the
// status are the same either way.
TEST(UsageTones, AreSoundedAndWaitedForOnlyOnATerminal) {
  for (const bool interactive : {true, false}) {
    ProgramUnderTest program;
    program.platform.screen = testing::FakeTerminal(interactive);
    EXPECT_EQ(program.run({}), kUsageShown);
    EXPECT_EQ(program.speaker.tones().size(), interactive ? 2U : 0U) << interactive;
    EXPECT_EQ(program.clock.sleeps().empty(), !interactive) << interactive;
    const std::string shown = program.screen.output();
    EXPECT_NE(shown.find(conversion::kUsageLine1), std::string::npos) << interactive;
    EXPECT_NE(shown.find(conversion::kUsageLine2), std::string::npos) << interactive;
  }
}

// Finds the call that a run makes as its n-th of this operation on this file.
std::size_t call_number(const std::vector<testing::VirtualFileSystem::Call>& calls,
                        FileOperation operation, const std::string& target, int occurrence) {
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].operation == operation && calls[i].target == target && --occurrence == 0) {
      return i + 1;
    }
  }
  ADD_FAILURE() << "no " << operation << " of " << target;
  return 0;
}

struct InjectedFailure {
  std::string name;
  FileOperation operation;
  std::string target;
  int occurrence;
  std::string report;
  std::string explanation;
};

void PrintTo(const InjectedFailure& c, std::ostream* out) { *out << c.name; }

class ReportedFailure : public ::testing::TestWithParam<InjectedFailure> {};

// The report names the failing call; no RIP file is left; every file opened is closed, by the
// driver or by the orderly end, before the run gives its signals back.
TEST_P(ReportedFailure, NamesTheCallAndClosesEverything) {
  const InjectedFailure& c = GetParam();
  std::vector<testing::VirtualFileSystem::Call> calls;
  {
    // The table names the calls as they are made one by one, without large blocks.
    ProgramUnderTest rehearsal;
    set_up_conversion(rehearsal);
    rehearsal.copy_unseen = false;
    ASSERT_EQ(rehearsal.run({"HELLO1.BBS"}), kConverted);
    calls = rehearsal.files.calls();
  }
  ProgramUnderTest program;
  set_up_conversion(program);
  program.files.fail_call(call_number(calls, c.operation, c.target, c.occurrence), EIO);
  program.copy_unseen = false;
  std::size_t open_at_give_back = 99;
  program.signals.on_give_back = [&] { open_at_give_back = program.files.open_handles(); };

  const auto shown = program.run_and_show({"HELLO1.BBS"});

  EXPECT_EQ(shown.console, c.report + "\n" + c.explanation + "\n");
  EXPECT_EQ(shown.status, 72);
  EXPECT_EQ(program.files.paths(), (std::vector<std::string>{"HELLO1.BBS", "TESSAREL.CFG"}))
      << "a RIP file or a temporary is left";
  EXPECT_EQ(open_at_give_back, 0U) << "the orderly end closes what the driver left open";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportedFailure,
    ::testing::Values(
        InjectedFailure{"CloseConfiguration", FileOperation::close, "TESSAREL.CFG", 1,
                        "Error 72 at pgm-ctr: 298",
                        "tessarel: TESSAREL.CFG: input/output error (closing the configuration)"},
        InjectedFailure{"FirstEndOfFile", FileOperation::read_at, "HELLO1.BBS", 2,
                        "Error 72 at pgm-ctr: 549",
                        "tessarel: HELLO1.BBS: input/output error (reading the display file)"},
        InjectedFailure{"CloseDisplayFile", FileOperation::close, "HELLO1.BBS", 1,
                        "Error 72 at pgm-ctr: 604",
                        "tessarel: HELLO1.BBS: input/output error (closing the display file)"},
        InjectedFailure{"CloseRipFile", FileOperation::close, "HELLO1.RIP", 1,
                        "Error 72 at pgm-ctr: 611",
                        "tessarel: HELLO1.RIP: input/output error (closing the RIP file)"},
        InjectedFailure{"ReplaceByTheRipFile", FileOperation::rename, "HELLO1.RIP", 1,
                        "Error 72 at pgm-ctr: 611",
                        "tessarel: HELLO1.RIP: input/output error (closing the RIP file)"}),
    [](const auto& test) { return test.param.name; });

TEST(Report, AFailingCloseAtTheOrderlyEndIsNotReported) {
  ProgramUnderTest program;
  program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
  program.files.add_file("LONG.BBS", "first\r\n" + std::string(32751, 'x') + "\r\n");
  // The configuration's close passes, the next one fails.
  program.files.fail_next(FileOperation::close, EIO, 1);

  const auto shown = program.run_and_show({"LONG.BBS"});

  EXPECT_EQ(shown.status, 15);
  EXPECT_EQ(shown.console,
            "Error 15 at pgm-ctr: 566\n"
            "tessarel: LONG.BBS: more than 32750 bytes (reading a line of the display file)\n");
  EXPECT_FALSE(program.signals.taken());
}

// A Process on the in-memory platform with no program around it, for the tests that call it
// directly.
struct BareProcess {
  testing::VirtualFileSystem files;
  textfile::ChannelList channels{files, platform::free_store()};
  testing::FakeTerminal screen{/*interactive=*/false};
  testing::FakeClock clock;
  testing::FakeSpeaker speaker{clock};
  console::Console console{screen, clock, speaker};
  testing::FakeSignals signals;
  testing::FakeUserTerminal terminal;
  Process process{channels, console, signals, terminal};
};

TEST(Report, WithoutALocationShowsTheNumberAlone) {
  BareProcess bare;

  int status = -1;
  try {
    bare.process.report(RunTimeError(errors::kOutOfMemory));
  } catch (const ProcessEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(bare.screen.output(), "Error 7\ntessarel: out of memory\n");
  EXPECT_EQ(status, errors::kOutOfMemory);
}

// The ordinary ends, a finished conversion and the usage message, come back from the driver as
// its result: only a run that ends in the middle (a report, a break) leaves by an exception.
TEST(OrderlyEnd, AfterTheLastStepReturnsTheStatusThroughTheDriver) {
  const struct {
    std::string command_line;
    int status;
  } cases[] = {{"HELLO1.BBS", kConverted}, {"", kUsageShown}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.command_line);
    BareProcess bare;
    bare.files.add_file("TESSAREL.CFG", "\r\nThe Board\r\n");
    bare.files.add_file("HELLO1.BBS", "Hello\r\n");
    bare.signals.take_over();
    strings::StringSpace space;
    conversion::Driver driver(bare.process, bare.console, bare.channels, space, test.command_line);

    int status = -1;
    EXPECT_NO_THROW(status = driver.run());
    EXPECT_EQ(status, test.status);
    EXPECT_FALSE(bare.signals.taken()) << "the orderly end gave the signals back";
  }
}

struct EndingCase {
  std::string name;
  std::vector<std::string> arguments;
  int break_at_check;
  int status;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EveryEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EveryEnding, GivesBackTheSignalsAndTheTerminalAndClosesEveryFile) {
  ProgramUnderTest program;
  set_up_conversion(program);
  program.signals.request_break_at_check(GetParam().break_at_check);
  std::size_t open_at_give_back = 99;
  int restores_at_give_back = -1;
  program.signals.on_give_back = [&] {
    open_at_give_back = program.files.open_handles();
    restores_at_give_back = program.terminal.restores;
  };
  EXPECT_EQ(program.run_and_show(GetParam().arguments).status, GetParam().status);
  EXPECT_EQ(open_at_give_back, 0U) << "the files are closed before the signals are given back";
  EXPECT_EQ(restores_at_give_back, 1);
  EXPECT_EQ(program.signals.times_taken(), 1);
  EXPECT_FALSE(program.signals.taken());
  EXPECT_EQ(program.terminal.restores, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEnding,
                         ::testing::Values(EndingCase{"Converted", {"HELLO1.BBS"}, 0, kConverted},
                                           EndingCase{"Usage", {}, 0, kUsageShown},
                                           EndingCase{
                                               "Report", {"NOPE.BBS"}, 0, errors::kFileNotFound},
                                           EndingCase{"Break", {}, 2, kBreakRequested}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessarel::process
