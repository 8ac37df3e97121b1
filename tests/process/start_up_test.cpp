#include "process/start_up.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/utsname.h>
#endif

#include <cstdio>
#include <ostream>
#include <string>

#include "errors/exit_status.h"
#ifndef _WIN32
#include "platform/posix/posix_machine.h"
#endif
#include "support/program_under_test.h"

namespace tessarel::process {
namespace {

using platform::ProcessorClass;

struct CheckCase {
  std::string name;
  int major_version;
  std::uint64_t memory;
  ProcessorClass processor;
  std::string message;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class FailedStartUp : public ::testing::TestWithParam<CheckCase> {};

// The first failing check decides the message; nothing but that message is written, the screen is
// never opened, no file is touched, and the signals are given back.
TEST_P(FailedStartUp, WritesOnlyTheFirstFailingChecksMessage) {
  const CheckCase& c = GetParam();
  testing::ProgramUnderTest program;
  program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
  program.files.add_file("HELLO1.BBS", "Hello\r\n");
  program.machine.facts_version = {c.major_version, 0};
  program.machine.facts_memory = c.memory;
  program.machine.facts_processor = c.processor;

  const auto shown = program.run_and_show({"HELLO1.BBS"});

  EXPECT_EQ(shown.status, kStartUpFailed);
  EXPECT_EQ(program.standard_output.text, c.message);
  EXPECT_EQ(shown.console, "");
  EXPECT_FALSE(program.console_made);
  EXPECT_TRUE(program.files.calls().empty());
  EXPECT_EQ(program.signals.times_taken(), 1);
  EXPECT_FALSE(program.signals.taken());
}

constexpr auto kTooLittle = kMemoryNeeded - 1;
constexpr auto kEnough = kMemoryNeeded;
constexpr auto k8086 = ProcessorClass::sixteen_bit;
constexpr auto k80286 = ProcessorClass::protected_16;

INSTANTIATE_TEST_SUITE_P(
    Table, FailedStartUp,
    ::testing::Values(CheckCase{"EverythingShort", 1, kTooLittle, k8086, "No DOS 2.0+"},
                      CheckCase{"OldPlatform", 1, kEnough, k80286, "No DOS 2.0+"},
                      CheckCase{"MemoryAndProcessorShort", 2, kTooLittle, k8086, "Program too big"},
                      CheckCase{"NoMemoryAtAll", 2, 0, k80286, "Program too big"},
                      CheckCase{"OldProcessor", 2, kEnough, k8086, "No 80286+"}),
    [](const auto& test) { return test.param.name; });

TEST(StartUp, TheLeastThatPassesEveryCheckConverts) {
  testing::ProgramUnderTest program;
  program.files.add_file("TESSAREL.CFG", "\r\nT\r\n");
  program.files.add_file("HELLO1.BBS", "Hello\r\n");
  program.machine.facts_version = {2, 0};
  program.machine.facts_memory = kMemoryNeeded;
  program.machine.facts_processor = ProcessorClass::protected_16;
  EXPECT_EQ(program.run({"HELLO1.BBS"}), kConverted);
  EXPECT_EQ(program.standard_output.text, "");
  EXPECT_TRUE(program.files.content("HELLO1.RIP").ends_with("Hello\r\n"));
}

// The overrides choose hardware this system never uses: a run shows the same with any of them.
TEST(StartUp, TheEnvironmentsOverridesChangeNothingInARun) {
  testing::ProgramUnderTest plain;
  const auto expected = plain.run_and_show({});
  ASSERT_EQ(expected.status, kUsageShown);
  for (const char* entry :
       {"CGASNOWCHK=Yes", "CGASNOWCHK=no", "87=N", "HERC=Y", "VGA=Y", "101KEY=T"}) {
    testing::ProgramUnderTest program;
    program.environment = {"PATH=/usr/bin", entry};
    const auto shown = program.run_and_show({});
    EXPECT_EQ(shown.status, kUsageShown) << entry;
    EXPECT_EQ(shown.console, expected.console) << entry;
  }
}

// The Windows machine has its own test (tests/platform/windows/).
#ifndef _WIN32
TEST(StartUp, TheRealMachinePassesTheChecks) {
  platform::PosixMachine machine;
  const ProcessFacts facts = learn_facts(machine);
  EXPECT_GE(facts.version.major, 2);
  EXPECT_GE(facts.memory_obtainable, kMemoryNeeded);
  EXPECT_EQ(failed_start_up_check(facts), std::nullopt);
}

// The version is read without a system call, from what the kernel maps into the process; it must
// be the one the kernel names itself by.
TEST(StartUp, TheRealMachinesVersionIsTheKernelReleasesMajorAndMinorNumber) {
  utsname names{};
  ASSERT_EQ(::uname(&names), 0);
  int major = -1;
  int minor = -1;
  ASSERT_EQ(std::sscanf(names.release, "%d.%d", &major, &minor), 2) << names.release;
  platform::PosixMachine machine;
  const platform::PlatformVersion version = machine.version();
  EXPECT_EQ(version.major, major) << names.release;
  EXPECT_EQ(version.minor, minor) << names.release;
}
#endif

}  // namespace
}  // namespace tessarel::process
