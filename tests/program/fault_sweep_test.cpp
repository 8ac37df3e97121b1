// Fault injection over a whole conversion, made call for call (no large blocks, no write buffer:
// the calls are counted here). A successful run is recorded call by call; then every
// platform call of that run is failed in turn, once with each kind of failure that the platform can
// report, and each of those runs must end with the error number and location prescribed for that
// call, leave the RIP name holding exactly what it held before (the old RIP file, or nothing) and
// no temporary file beside it, leave the configuration and display files alone, leave nothing open
// and give back all memory. A RIP file rewritten in place instead keeps exactly what had been
// written before the failing call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/call_sites.h"
#include "errors/error_words.h"
#include "support/expected_rip.h"
#include "support/fake_memory.h"
#include "support/observed_run.h"
#include "support/program_under_test.h"
#include "textfile/large_blocks.h"

namespace tessarel::reliability {
namespace {

using testing::FileOperation;
using testing::ObservedRun;
using testing::ProgramUnderTest;
using testing::report_text;
using testing::run_observed;
using Call = testing::VirtualFileSystem::Call;
using RipState = std::optional<std::string>;  // nullopt: there is no RIP file

constexpr std::string_view kConfigPath = "TESSAREL.CFG";
constexpr std::string_view kConfig = "bbs/\r\nThe Board\r\n";
constexpr std::string_view kDisplayPath = "bbs/ART.ANS";
constexpr std::string_view kRipPath = "bbs/ART.RIP";
constexpr std::string_view kAliasPath = "bbs/ALIAS.RIP";  // a second hard link to it
constexpr std::string_view kStaleRip = "an older conversion\r\n";
constexpr std::string_view kDisplayName = "ART.ANS";  // the command tail

// Several 128-byte blocks: short and long lines, an empty line, a carriage return alone, a line
// feed inside a line (which ends it in a file whose first line end is a LF), a CR LF split across
// two blocks, a line end that begins last in its block, a last line without a line end and a
// trailer behind the end-of-data byte. `line_end` ends the other lines, the first one included, so
// that it decides what ends a line.
std::string display_file(const std::string& line_end = "\r\n") {
  std::string bytes = "\x1b[0;1;33mWelcome" + line_end;
  bytes += std::string(300, 'L') + line_end;
  bytes += line_end;
  bytes += "lone carriage return\r";
  bytes += "line feed\ninside" + line_end;
  bytes += std::string(127 - bytes.size() % 128, '-') + "\r\n";  // CR last in its block
  bytes += std::string(127 - bytes.size() % 128, '+') + line_end;
  bytes += std::string(1000, '#') + line_end;
  bytes += "x" + line_end;
  bytes += "\xb0\xb1\xb2\xdb blocks" + line_end;
  bytes += "last line, no line end";
  bytes += "\x1aSAUCE00 trailer";
  return bytes;
}

struct Scenario {
  const char* name;
  bool rip_exists;  // an older RIP file is there to be replaced, rather than created
  bool unnamed;     // temporaries have no name until they are linked
  bool linked;      // the older RIP file has a second hard link, so it is rewritten in place
  int columns = 0;  // TESSAREL_COLUMNS: the lines fitted to a terminal this wide, 0 not fitted
};

constexpr Scenario kScenarios[] = {
    {"RIP file created", false, true, false},
    {"RIP file created, named temporary", false, false, false},
    {"RIP file replaced", true, true, false},
    {"RIP file replaced, named temporary", true, false, false},
    {"RIP file with two links rewritten in place", true, true, true},
    {"RIP file created, lines fitted to 40 columns", false, true, false, 40},
};

void populate(ProgramUnderTest& program, const Scenario& scenario, bool copy_unseen = false) {
  program.files.set_unnamed_temporaries(scenario.unnamed);
  program.copy_unseen = copy_unseen;
  if (scenario.columns > 0) {
    program.environment.push_back("TESSAREL_COLUMNS=" + std::to_string(scenario.columns));
  }
  program.files.add_directory("bbs");
  program.files.add_file(std::string(kConfigPath), std::string(kConfig));
  program.files.add_file(std::string(kDisplayPath), display_file());
  if (scenario.rip_exists) program.files.add_file(std::string(kRipPath), std::string(kStaleRip));
  if (scenario.linked) program.files.link(std::string(kRipPath), std::string(kAliasPath));
}

// The RIP file that the scenario's conversion of the display file gives.
std::string expected_rip(const Scenario& scenario, const std::string& display = display_file()) {
  const std::string copy = testing::expected_copy(display);
  return testing::rip_header("The Board") +
         (scenario.columns > 0 ? testing::fitted_copy(copy, scenario.columns) : copy);
}

RipState rip_state(const testing::VirtualFileSystem& files) {
  const std::string path(kRipPath);
  return files.exists(path) ? RipState(files.content(path)) : std::nullopt;
}

// The successful run: its calls, and the RIP file as it stood before each of them.
struct Recording {
  std::vector<Call> calls;
  std::vector<RipState> rip_before;  // [j]: before calls[j]; the last one: after the run

  // The bytes that calls[j] wrote, to the RIP file or to the file that is to replace it.
  [[nodiscard]] const std::string& added_by(std::size_t j) const { return calls[j].bytes; }
};

Recording record(const Scenario& scenario) {
  ProgramUnderTest program;
  populate(program, scenario);
  Recording recording;
  program.files.before_call = [&](const Call&) {
    recording.rip_before.push_back(rip_state(program.files));
  };
  const ObservedRun run = run_observed(program, {std::string(kDisplayName)});
  recording.rip_before.push_back(rip_state(program.files));
  recording.calls = program.files.calls();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(recording.rip_before.back(), expected_rip(scenario));
  return recording;
}

bool is(const Call& call, FileOperation operation, std::string_view target) {
  return call.operation == operation && call.target == target;
}

// The driver call that each platform call of the successful run belongs to. The driver touches the
// files in a fixed order, so the log reads as a run of phases:
//   opening TESSAREL.CFG: resolving the name, open, describe, its first block
//   the next read of TESSAREL.CFG: the first line
//   the read after that: the second line
//   closing TESSAREL.CFG
//   opening the display file, up to reading its first block
//   opening the RIP file, everything up to the first write
//   the ten header writes, text and line end of lines 1 to 5
//   per copied line: the first read of the display file after a write asks for its end
//                    the reads after it, until the next write, are read line's
//                    a write of anything but CR LF writes the line's text
//                    a write of CR LF ends the line
//   closing the display file
//   closing the RIP file: putting the new file in place, or cutting and closing it
std::vector<std::uint32_t> locations_of(const Recording& recording) {
  using conversion::number_of;
  using conversion::Site;
  const std::vector<Call>& calls = recording.calls;
  std::vector<std::uint32_t> locations;
  // Everything up to and including the first call that ends the phase belongs to it.
  const auto phase = [&](Site site, auto&& ends_phase) {
    while (locations.size() < calls.size()) {
      locations.push_back(number_of(site));
      if (ends_phase(calls[locations.size() - 1])) return;
    }
  };
  phase(Site::open_configuration,
        [](const Call& c) { return is(c, FileOperation::read_at, kConfigPath); });
  phase(Site::read_path_prefix,
        [](const Call& c) { return is(c, FileOperation::read_at, kConfigPath); });
  phase(Site::read_title_text,
        [](const Call& c) { return is(c, FileOperation::read_at, kConfigPath); });
  phase(Site::close_configuration,
        [](const Call& c) { return is(c, FileOperation::close, kConfigPath); });
  phase(Site::open_display_file,
        [](const Call& c) { return is(c, FileOperation::read_at, kDisplayPath); });
  while (locations.size() < calls.size() &&
         calls[locations.size()].operation != FileOperation::write) {
    locations.push_back(number_of(Site::create_rip_file));
  }
  for (const Site write :
       {Site::write_header_line_1, Site::end_header_line_1, Site::write_header_line_2,
        Site::end_header_line_2, Site::write_header_line_3, Site::end_header_line_3,
        Site::write_header_line_4, Site::end_header_line_4, Site::write_header_line_5,
        Site::end_header_line_5}) {
    phase(write, [](const Call& c) { return c.operation == FileOperation::write; });
  }
  bool after_write = true;
  bool display_closed = false;
  while (locations.size() < calls.size()) {
    const std::size_t j = locations.size();
    const Call& call = calls[j];
    if (display_closed) {
      locations.push_back(number_of(Site::close_rip_file));
    } else if (is(call, FileOperation::read_at, kDisplayPath)) {
      locations.push_back(number_of(after_write ? Site::test_for_the_end : Site::read_line));
      after_write = false;
    } else if (call.operation == FileOperation::write) {
      locations.push_back(number_of(recording.added_by(j) == "\r\n" ? Site::end_copied_line
                                                                    : Site::write_line_text));
      after_write = true;
    } else if (is(call, FileOperation::close, kDisplayPath)) {
      locations.push_back(number_of(Site::close_display_file));
      display_closed = true;
    } else {
      ADD_FAILURE() << "call " << j + 1 << " (" << call.operation << " " << call.target
                    << ") belongs to no step of the copy";
      locations.push_back(0);
    }
  }
  return locations;
}

// The kinds of failure that the platform error table tells apart, each with the errno that Linux
// reports for it and the run-time error that it becomes. A disk that fills is no errno of its own:
// the space runs out just before the call, so the first write from there on takes only part of
// its bytes, or none.
struct FailureKind {
  const char* name;
  int error;   // 0: the disk fills
  int number;  // the run-time error
};

constexpr FailureKind kFailureKinds[] = {
    {"file not found", ENOENT, 53}, {"path not found", ENOTDIR, 76}, {"access denied", EACCES, 75},
    {"too many files", EMFILE, 67}, {"device error", EIO, 72},       {"disk full", 0, 61},
    {"no memory", ENOMEM, 7},
};

struct Expectation {
  int number = 0;  // 0: the conversion completes
  std::uint32_t location = 0;
  RipState rip;
  std::size_t space = 0;  // for a disk that fills: what is left for writes
  std::string target{};   // what the failing call worked on
};

Expectation expect(const Scenario& scenario, const Recording& recording,
                   const std::vector<std::uint32_t>& locations, std::size_t j,
                   const FailureKind& kind) {
  Expectation completes{.rip = recording.rip_before.back()};
  const Call& call = recording.calls[j];
  // What the RIP name holds after a failure at call k: what it held before the run, unless the
  // file is rewritten in place, where it holds what was written before that call.
  const auto rip_after_failure_at = [&](std::size_t k) {
    return scenario.linked ? recording.rip_before[k] : recording.rip_before.front();
  };

  if (kind.error == 0) {
    // The first write from here on meets the full disk; a write at the call itself still gets
    // half of its bytes in. With no write left, nothing notices.
    std::size_t write = j;
    while (write < recording.calls.size() &&
           recording.calls[write].operation != FileOperation::write) {
      ++write;
    }
    if (write == recording.calls.size()) return completes;
    const std::size_t space = write == j ? recording.added_by(j).size() / 2 : 0;
    RipState rip = rip_after_failure_at(write);
    if (scenario.linked) *rip += recording.added_by(write).substr(0, space);
    return {.number = kind.number,
            .location = locations[write],
            .rip = rip,
            .space = space,
            .target = recording.calls[write].target};
  }

  const bool opening_rip = locations[j] == conversion::number_of(conversion::Site::create_rip_file);
  // Probes and listings match the name's letter case against what exists. "Not found" only sends
  // the lookup on (a probe to the listing, which finds the name; a listing to the name as typed,
  // here the right one); any other failure ends the open at once, as the open's own calls do.
  if ((call.operation == FileOperation::probe || call.operation == FileOperation::list_directory) &&
      kind.error == ENOENT) {
    return completes;
  }
  // A RIP file that is not found, when it is looked at or opened, is a new file to be made.
  if (kind.error == ENOENT &&
      (is(call, FileOperation::status, kRipPath) || is(call, FileOperation::open, kRipPath))) {
    return completes;
  }
  // A directory that refuses a new file, or a new file that cannot be given what is set on the
  // old one, leaves the old RIP file to be rewritten in place.
  if ((call.operation == FileOperation::create_temporary ||
       call.operation == FileOperation::take_attributes) &&
      kind.error == EACCES && scenario.rip_exists) {
    return completes;
  }
  // The RIP file is opened only to ask whether it may be written; closing it again changes
  // nothing.
  if (opening_rip && is(call, FileOperation::close, kRipPath)) return completes;
  // Creating a file fails with "not found" only when a directory of its path is missing.
  const int number =
      call.operation == FileOperation::create_temporary && kind.error == ENOENT ? 76 : kind.number;
  return {.number = number,
          .location = locations[j],
          .rip = rip_after_failure_at(j),
          .space = 0,
          .target = call.target};
}

// The names that exist after a run: those made before it, and the RIP file's when it has one.
std::vector<std::string> names_after(const ProgramUnderTest& fresh, const RipState& rip) {
  std::set<std::string> names;
  for (const std::string& path : fresh.files.paths()) names.insert(path);
  if (rip) names.insert(std::string(kRipPath));
  return {names.begin(), names.end()};
}

// The line under the report names the file that the failing call worked on, or, for a lookup in
// a directory, the file that was being looked up there, and says the error in words.
bool explains(const std::string& explanation, const Expectation& expected) {
  std::string directory = expected.target;
  if (directory.ends_with('/')) directory.pop_back();
  for (const std::string_view file : {kConfigPath, kDisplayPath, kRipPath}) {
    const bool involved =
        file == expected.target || (!directory.empty() && file.starts_with(directory + "/"));
    const std::string said = "tessarel: " + std::string(file) + ": " +
                             std::string(errors::error_in_words(expected.number)) + " (";
    if (involved && explanation.starts_with(said) && explanation.ends_with(")")) return true;
  }
  return false;
}

std::string shown(const RipState& rip) {
  if (!rip) return "no RIP file";
  return std::to_string(rip->size()) + " bytes ending \"" +
         rip->substr(rip->size() - std::min<std::size_t>(rip->size(), 24)) + "\"";
}

int failure_count() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

TEST(FaultSweep, EveryFailingCallEndsTheRunAsPrescribed) {
  std::size_t runs = 0;
  std::size_t failed_runs = 0;
  for (const Scenario& scenario : kScenarios) {
    const int failures_before = failure_count();
    const Recording recording = record(scenario);
    const std::vector<std::uint32_t> locations = locations_of(recording);
    ASSERT_EQ(failure_count(), failures_before) << "the recording of " << scenario.name;
    ProgramUnderTest untouched;
    populate(untouched, scenario);

    for (std::size_t j = 0; j < recording.calls.size(); ++j) {
      for (const FailureKind& kind : kFailureKinds) {
        const Expectation expected = expect(scenario, recording, locations, j, kind);
        // A named temporary is removed after the failure. When that fails as well, the temporary
        // stays, but nothing else may change: a second run fails the removal too.
        for (const bool removal_fails : {false, true}) {
          ProgramUnderTest program;
          populate(program, scenario);
          if (kind.error != 0) {
            program.files.fail_call(j + 1, kind.error);
          } else {
            program.files.before_call = [&, seen = std::size_t{0}](const Call&) mutable {
              if (++seen == j + 1) program.files.set_space(expected.space);
            };
          }
          if (removal_fails) program.files.fail_next(FileOperation::remove, EIO);
          testing::FakeMemory memory;
          const ObservedRun run = run_observed(program, {std::string(kDisplayName)}, memory);
          ++runs;

          std::ostringstream wrong;
          if (run.status != expected.number) wrong << "\n  status " << run.status;
          const std::string report =
              expected.number == 0 ? "" : report_text(expected.number, expected.location);
          const bool reported =
              run.report == report &&
              (report.empty() ? run.console.empty()
                              : run.console == report + "\n" + run.explanation + "\n" &&
                                    explains(run.explanation, expected));
          if (!reported) wrong << "\n  console \"" << run.console << "\"";
          if (rip_state(program.files) != expected.rip) {
            wrong << "\n  RIP file: " << shown(rip_state(program.files)) << ", expected "
                  << shown(expected.rip);
          }
          const bool removed = program.files.count(FileOperation::remove) > 0;
          if (!removal_fails && program.files.paths() != names_after(untouched, expected.rip)) {
            wrong << "\n  files left: " << ::testing::PrintToString(program.files.paths());
          }
          if (program.files.content(std::string(kConfigPath)) != kConfig) {
            wrong << "\n  configuration changed";
          }
          if (program.files.content(std::string(kDisplayPath)) != display_file()) {
            wrong << "\n  display changed";
          }
          if (program.files.open_handles() != 0) wrong << "\n  handles left open";
          if (program.files.raw_terminals() != 0) wrong << "\n  terminal left raw";
          if (memory.in_use != 0) wrong << "\n  " << memory.in_use << " bytes not given back";
          if (!wrong.str().empty() && ++failed_runs <= 25) {
            const Call& call = recording.calls[j];
            ADD_FAILURE() << scenario.name << ", call " << j + 1 << " (" << call.operation << " "
                          << call.target << ", location " << locations[j] << ") failing with "
                          << kind.name << (removal_fails ? ", removal failing too" : "")
                          << ": expected \"" << report << "\"" << wrong.str();
          }
          if (!removed) break;  // no removal was made, so there is none to fail
        }
      }
    }
    std::cout << "[ sweep    ] " << scenario.name << ": " << recording.calls.size()
              << " platform calls\n";
  }
  EXPECT_EQ(failed_runs, 0U) << "of " << runs << " runs";
  std::cout << "[ sweep    ] " << runs << " runs with a failing call\n";
}

// The same sweep, for the copy in large blocks through a write buffer, which makes other calls: a
// fault is given by what it hits rather than by the call it fails. A bad byte of the display file
// fails every read that holds it; a RIP file that reaches a given length fails the write that
// would make it longer (the disk full, or a device failing part way). Every such fault must end a
// copy in large blocks exactly as it ends the copy made call for call: the same status, report
// and explanation, the same RIP file and files left, everything closed and given back.
struct Outcome {
  int status = 0;
  std::string console;
  RipState rip;
  std::vector<std::string> paths;
  bool others_unchanged = false;
  std::size_t handles = 0;
  std::size_t memory = 0;
  std::size_t calls = 0;
  bool operator==(const Outcome& other) const {
    return status == other.status && console == other.console && rip == other.rip &&
           paths == other.paths && others_unchanged == other.others_unchanged &&
           handles == other.handles && memory == other.memory;
  }
};

template <typename Fault>
Outcome outcome_of(const Scenario& scenario, bool copy_unseen, const Fault& fault,
                   const std::string& display = display_file()) {
  ProgramUnderTest program;
  populate(program, scenario, copy_unseen);
  if (display != display_file()) program.files.mutable_content(std::string(kDisplayPath)) = display;
  fault(program.files);
  testing::FakeMemory memory;
  const ObservedRun run = run_observed(program, {std::string(kDisplayName)}, memory);
  return {.status = run.status,
          .console = run.console,
          .rip = rip_state(program.files),
          .paths = program.files.paths(),
          .others_unchanged = program.files.content(std::string(kConfigPath)) == kConfig &&
                              program.files.content(std::string(kDisplayPath)) == display,
          .handles = program.files.open_handles(),
          .memory = memory.in_use,
          .calls = program.files.calls().size()};
}

// Faults each given to both copies, with the outcomes compared.
struct BothCopies {
  std::size_t faults = 0;
  std::size_t failing = 0;
  std::size_t differing = 0;

  template <typename Fault>
  void compare(const std::string& what, const Scenario& scenario, const std::string& display,
               const Fault& fault) {
    const Outcome fast = outcome_of(scenario, true, fault, display);
    const Outcome exact = outcome_of(scenario, false, fault, display);
    ++faults;
    if (exact.status != 0) ++failing;
    if (!(fast == exact) && ++differing <= 25) {
      ADD_FAILURE() << what << ": large blocks give status " << fast.status << " \"" << fast.console
                    << "\", " << shown(fast.rip) << "; call for call " << exact.status << " \""
                    << exact.console << "\", " << shown(exact.rip);
    }
  }

  void summarise() const {
    EXPECT_EQ(differing, 0U) << "of " << faults << " faults";
    EXPECT_GT(failing, faults / 2) << "most faults must end the run";
    std::cout << "[ sweep    ] " << faults << " faults, each on both copies; " << failing
              << " end the run\n";
  }
};

TEST(FaultSweep, TheCopyInLargeBlocksEndsAsTheCopyCallForCall) {
  BothCopies both;
  for (const std::string& display : {display_file(), display_file("\n")}) {
    const std::string kind = display == display_file() ? "CR first, " : "LF first, ";
    for (const Scenario& scenario : kScenarios) {
      const std::size_t rip_length = expected_rip(scenario, display).size();
      const auto compare = [&](const std::string& what, const auto& fault) {
        std::string said = kind;
        said.append(scenario.name).append(", ").append(what);
        both.compare(said, scenario, display, fault);
      };
      // Without a fault the two copies agree too, and only the in-place one makes the same calls.
      const auto no_fault = [](testing::VirtualFileSystem&) {};
      const Outcome fast = outcome_of(scenario, true, no_fault, display);
      const Outcome exact = outcome_of(scenario, false, no_fault, display);
      EXPECT_EQ(fast.status, 0) << kind << scenario.name;
      EXPECT_EQ(fast.rip, expected_rip(scenario, display)) << kind << scenario.name;
      EXPECT_TRUE(fast == exact) << kind << scenario.name;
      if (scenario.linked) {
        EXPECT_EQ(fast.calls, exact.calls) << scenario.name;
      } else {
        EXPECT_LT(fast.calls * 3, exact.calls) << scenario.name << ": large blocks were not used";
      }

      for (const int error : {EIO, EACCES}) {
        for (std::size_t byte = 0; byte < display.size(); ++byte) {
          compare("display byte " + std::to_string(byte) + " bad (" + std::to_string(error) + ")",
                  [&](testing::VirtualFileSystem& files) {
                    files.fail_reads_of(std::string(kDisplayPath), byte, error);
                  });
        }
      }
      for (const int error : {ENOSPC, EIO}) {
        for (std::size_t length = 0; length < rip_length; ++length) {
          compare("room for " + std::to_string(length) + " bytes (" + std::to_string(error) + ")",
                  [&](testing::VirtualFileSystem& files) { files.set_space(length, error); });
        }
      }
    }
  }
  both.summarise();
}

// Lines of many lengths, 140 KB in all, each ended by `line_end`: large blocks end inside lines
// (one starts 50 bytes before the first 64 KiB end), and the RIP file is written in more than one
// flush.
std::string long_display_file(const std::string& line_end) {
  std::string bytes;
  constexpr std::size_t kLengths[] = {40, 300, 7, 1000, 0, 5000, 129, 127, 128, 2500};
  const auto add_lines = [&](std::size_t until) {
    for (std::size_t i = 0; bytes.size() < until; ++i) {
      bytes += std::string(kLengths[i % std::size(kLengths)], static_cast<char>('A' + i % 26));
      bytes += line_end;
    }
  };
  add_lines(textfile::kLargeBlockLength - 6000);
  bytes += std::string(textfile::kLargeBlockLength - 50 - bytes.size() - line_end.size(), '=');
  bytes += line_end;
  add_lines(140'000);
  return bytes + "end\x1a after the end";
}

// The places where the copy in large blocks reads or writes anew: around each 64 KiB of the
// display file and of the RIP file, a bad byte or the disk filling there.
class BlockEnds : public ::testing::TestWithParam<const char*> {};

TEST_P(BlockEnds, TheCopyInLargeBlocksEndsAsTheCopyCallForCall) {
  const std::string display = long_display_file(GetParam());
  const Scenario& scenario = kScenarios[2];  // the RIP file replaced
  BothCopies both;
  const auto compare = [&](const std::string& what, const auto& fault) {
    both.compare(what, scenario, display, fault);
  };
  // Where the large blocks begin and end.
  std::set<std::size_t> seams;
  {
    ProgramUnderTest program;
    populate(program, scenario, true);
    program.files.mutable_content(std::string(kDisplayPath)) = display;
    ASSERT_EQ(run_observed(program, {std::string(kDisplayName)}).status, 0);
    EXPECT_EQ(rip_state(program.files), testing::expected_rip("The Board", display));
    for (const Call& call : program.files.calls()) {
      if (is(call, FileOperation::read_at, kDisplayPath) && call.offset > 0 &&
          call.offset < display.size()) {
        seams.insert(call.offset);
        seams.insert(call.offset + textfile::kLargeBlockLength);
      }
    }
  }
  ASSERT_GE(seams.size(), 2U);
  constexpr std::size_t kBlock = textfile::kLargeBlockLength;
  for (const std::size_t seam : seams) {
    for (std::size_t byte = seam - 400; byte < std::min(seam + 400, display.size()); ++byte) {
      compare("display byte " + std::to_string(byte) + " bad",
              [&](testing::VirtualFileSystem& files) {
                files.fail_reads_of(std::string(kDisplayPath), byte, EIO);
              });
    }
  }
  for (std::size_t length = kBlock - 300; length < kBlock + 300; ++length) {
    compare("room for " + std::to_string(length) + " bytes",
            [&](testing::VirtualFileSystem& files) { files.set_space(length); });
  }
  both.summarise();
}

INSTANTIATE_TEST_SUITE_P(FaultSweep, BlockEnds, ::testing::Values("\r\n", "\n"),
                         [](const auto& test) {
                           return std::string(test.param) == "\n" ? "LfLines" : "CrLfLines";
                         });

}  // namespace
}  // namespace tessarel::reliability
