// libFuzzer target: any bytes as a display file, converted by the whole program on an in-memory
// file system, must give the same outcome in large blocks as call for call, and the RIP file that
// the plain model of the copy rule gives, including the limit on a line's length: run-time error
// 15, and then no RIP file at all, since a failed conversion leaves the RIP name as it was (here:
// absent) and no temporary file beside it. Each input is converted a second time with its lines
// fitted to a terminal's width (TESSAREL_COLUMNS), which the model fits the same way.
//
// An input that begins with the byte 255 is stretched: the next two bytes are a 15-bit count
// (little-endian) of copies of the fourth byte, which are inserted in the middle of the rest. Lines
// near the 32750-byte limit are so reachable from short inputs. Any other input is the display
// file as it stands.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/copy_model.h"
#include "support/expected_rip.h"
#include "support/program_under_test.h"

namespace {

std::string display_from(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 4 || input[0] != '\xff') return input;
  const std::size_t count = (static_cast<std::uint8_t>(input[1]) |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(input[2])) << 8) &
                            0x7fff;
  std::string display = input.substr(4);
  display.insert(display.size() / 2, count, input[3]);
  return display;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "copy fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string display = display_from(data, size);
  const tessarel::testing::CopyOutcome model =
      tessarel::testing::expected_copy_within_limit(display);
  if (model.error == 0 && model.bytes != tessarel::testing::expected_copy(display)) {
    fail("the two forms of the copy model disagree");
  }

  // The copy in large blocks (the RIP file is new, so it is written under a temporary name) and
  // the copy made call for call must agree with each other as well as with the model.
  struct Run {
    int status = 0;
    std::size_t names = 0;  // the files and directories there after the run
    bool rip_exists = false;
    std::string rip;
  };
  const auto convert = [&](bool copy_unseen, int columns = 0) {
    tessarel::testing::ProgramUnderTest program;
    if (columns > 0) program.environment.push_back("TESSAREL_COLUMNS=" + std::to_string(columns));
    program.copy_unseen = copy_unseen;
    program.files.add_file("TESSAREL.CFG", "\r\nFuzz\r\n");
    program.files.add_file("IN.ANS", display);
    Run run;
    run.status = program.run({"IN.ANS"});
    run.names = program.files.paths().size();
    run.rip_exists = program.files.exists("IN.RIP");
    run.rip = program.files.content("IN.RIP");
    if (program.files.content("IN.ANS") != display) fail("the display file changed");
    if (program.files.open_handles() != 0) fail("a handle was left open");
    return run;
  };
  const Run fast = convert(true);
  const Run exact = convert(false);

  if (fast.status != model.error) fail("wrong exit status");
  if (model.error != 0) {
    if (fast.names != 2) fail("a failed conversion left a file behind");
  } else if (fast.rip != tessarel::testing::rip_header("Fuzz") + model.bytes) {
    fail("the RIP file differs from the model");
  }
  if (fast.status != exact.status || fast.names != exact.names ||
      fast.rip_exists != exact.rip_exists || fast.rip != exact.rip) {
    fail("the copy in large blocks differs from the copy made call for call");
  }

  // Fitted to a terminal's width, chosen by the input's length, the lines are cut as the model
  // cuts them, on both copies alike; a line too long fails as before.
  const int columns = 1 + static_cast<int>(display.size() % 82);
  const Run fitted_fast = convert(true, columns);
  const Run fitted_exact = convert(false, columns);
  if (fitted_fast.status != model.error) fail("wrong exit status when fitted");
  if (model.error != 0) {
    if (fitted_fast.names != 2) fail("a failed fitted conversion left a file behind");
  } else if (fitted_fast.rip != tessarel::testing::rip_header("Fuzz") +
                                    tessarel::testing::fitted_copy(model.bytes, columns)) {
    fail("the fitted RIP file differs from the model");
  }
  if (fitted_fast.status != fitted_exact.status || fitted_fast.rip != fitted_exact.rip ||
      fitted_fast.names != fitted_exact.names) {
    fail("fitted, the copy in large blocks differs from the copy made call for call");
  }
  return 0;
}
