#include "textfile/channel_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "strings/string_space.h"
#include "support/error_of.h"
#include "support/virtual_file_system.h"
#include "textfile/lines.h"
#include "textfile/unseen_copy.h"

namespace tessarel::textfile {
namespace {

using testing::error_of;
using testing::FileOperation;

class ChannelListTest : public ::testing::Test {
 protected:
  strings::StringValue text(std::string_view bytes) { return space.store(bytes); }
  int open_input(ChannelNumber number, std::string_view name) {
    return error_of([&] { channels.open_input(number, text(name)); });
  }
  int open_output(ChannelNumber number, std::string_view name) {
    return error_of([&] { channels.open_output(number, text(name)); });
  }

  testing::VirtualFileSystem files;
  strings::StringSpace space;
  ChannelList channels{files, platform::free_store()};
};

struct OpenCase {
  std::string name;
  std::string file_name;
  bool output;
  int error;
  // A platform call that fails with this errno, for failures that only a race or a failing
  // medium produce.
  std::optional<std::pair<FileOperation, int>> failing_call{};
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenFailures : public ChannelListTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  void SetUp() override {
    files.add_file("HELLO.BBS", "hi\r\n");
    files.add_file("LOCKED.RIP", "keep");
    files.set_read_only("LOCKED.RIP");
    files.add_directory("art");
    files.add_file("art/a.ans", "");
    files.add_file("plain", "");
  }
};

TEST_P(OpenFailures, RaiseTheirErrorAndLeaveNothingOpen) {
  const OpenCase& c = GetParam();
  if (c.failing_call) files.fail_next(c.failing_call->first, c.failing_call->second);
  const bool existed = files.exists(c.file_name);
  EXPECT_EQ(c.output ? open_output(5, c.file_name) : open_input(5, c.file_name), c.error);
  EXPECT_FALSE(channels.any_open());
  EXPECT_EQ(files.open_handles(), 0U);
  EXPECT_EQ(files.exists(c.file_name), existed) << "no file is made";
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenFailures,
    ::testing::Values(
        OpenCase{"Empty", "", false, 64}, OpenCase{"Star", "*.BBS", false, 64},
        OpenCase{"Question", "HELLO.BB?", true, 64}, OpenCase{"NullDevice", "NULL:X", false, 54},
        OpenCase{"LowerCaseDevice", "lpt1:", true, 54},
        OpenCase{"MixedCaseDevice", "Cons:anything", false, 54},
        OpenCase{"KeyboardDevice", "KYBD:", false, 54}, OpenCase{"ScreenDevice", "SCRN:", true, 54},
        OpenCase{"SecondPrinterDevice", "LPT2:", true, 54},
        OpenCase{"ThirdPrinterDevice", "LPT3:", true, 54},
        OpenCase{"FirstSerialDevice", "COM1:", true, 54},
        OpenCase{"SecondSerialDevice", "COM2:", false, 54},
        OpenCase{"ThirdSerialDevice", "COM3:", false, 54},
        OpenCase{"FourthSerialDevice", "COM4:", true, 54},
        OpenCase{"NoFifthSerialDevice", "COM5:", false, 53},
        OpenCase{"MissingFile", "NOPE.BBS", false, 53},
        OpenCase{"MissingDirectory", "nodir/x.bbs", false, 76},
        OpenCase{"MissingDirectoryForOutput", "nodir/X.RIP", true, 76},
        OpenCase{"FileAsDirectory", "plain/x", false, 76},
        OpenCase{"ReadOnlyOutput", "LOCKED.RIP", true, 75},
        OpenCase{"DirectoryAsInput", "art", false, 75},
        // Creating a file fails with ENOENT only when a directory of its path does not exist
        // (here it vanished after the name was resolved): path not found, not file not found.
        OpenCase{"CreateFindsNoDirectory",
                 "art/NEW.RIP",
                 true,
                 76,
                 {{FileOperation::create_temporary, ENOENT}}},
        // A path that a symbolic link makes longer than the system allows.
        OpenCase{"PathTooLong", "NEW.RIP", true, 76, {{FileOperation::follow_links, ENAMETOOLONG}}},
        OpenCase{"SystemOutOfFiles", "HELLO.BBS", false, 67, {{FileOperation::open, ENFILE}}},
        OpenCase{"ImmutableOutput", "HELLO.BBS", true, 75, {{FileOperation::open, EPERM}}},
        OpenCase{"BadHandle", "HELLO.BBS", false, 51, {{FileOperation::describe, EBADF}}},
        OpenCase{"OutOfKernelMemory", "HELLO.BBS", false, 7, {{FileOperation::open, ENOMEM}}},
        OpenCase{
            "ReadOnlyFileSystem", "NEW.RIP", true, 70, {{FileOperation::create_temporary, EROFS}}},
        OpenCase{"ProgramBeingRun", "HELLO.BBS", true, 70, {{FileOperation::open, ETXTBSY}}},
        // A failure the table does not name: no such device behind a device file.
        OpenCase{"AnyOtherFailure", "HELLO.BBS", false, 75, {{FileOperation::open, ENXIO}}}),
    [](const auto& test) { return test.param.name; });

TEST_F(ChannelListTest, ReadOnlyOutputFileIsUntouched) {
  files.add_file("LOCKED.RIP", "keep");
  files.set_read_only("LOCKED.RIP");
  EXPECT_EQ(open_output(3, "LOCKED.RIP"), 75);
  EXPECT_EQ(files.content("LOCKED.RIP"), "keep");
}

TEST_F(ChannelListTest, NamesWithoutTheColonAreNoDeviceNames) {
  EXPECT_EQ(open_input(1, "NULL"), 53) << "goes to the platform, which finds no such file";
  files.add_device("CON", "", true);
  EXPECT_EQ(open_input(1, "CON"), 0);
  EXPECT_EQ(files.raw_terminals(), 1U) << "a terminal opened for input is made raw";
  channels.close(1);
  EXPECT_EQ(files.raw_terminals(), 0U) << "and given its modes back at close";
}

TEST_F(ChannelListTest, AnOpenChannelNumberIsRefusedEvenForTheSameFile) {
  files.add_file("A", "");
  ASSERT_EQ(open_input(2, "A"), 0);
  EXPECT_EQ(open_input(2, "A"), 55);
  EXPECT_EQ(open_input(2, ""), 64) << "the name is checked before the number";
  EXPECT_EQ(files.open_handles(), 1U);
}

// A long name is opened whole: never cut to the name of another file, whose bytes it would read or
// whose bytes it would replace.
TEST_F(ChannelListTest, LongNamesAreOpenedWhole) {
  const std::string cut(255, 'N');
  files.add_file(cut, "another file");
  EXPECT_EQ(open_input(1, cut + std::string(45, 'Z')), 53);
  EXPECT_EQ(open_input(2, cut + "*"), 64) << "a wildcard past byte 255 counts too";
  ASSERT_EQ(open_output(3, cut + "ZZ"), 0);
  write_text(channels, 3, text("new"));
  channels.close(3);
  EXPECT_EQ(files.content(cut), "another file");
  EXPECT_EQ(files.content(cut + "ZZ"), "new");
}

TEST_F(ChannelListTest, OutputCreatesMissingFilesInCapitalsAndReplacesExistingOnes) {
  ASSERT_EQ(open_output(3, "new.rip"), 0);
  write_text(channels, 3, text("new"));
  EXPECT_FALSE(files.exists("NEW.RIP")) << "only the close gives the file its name";
  channels.close(3);
  EXPECT_EQ(files.content("NEW.RIP"), "new");
  EXPECT_FALSE(files.exists("new.rip"));

  files.add_file("old.rip", "old contents");
  ASSERT_EQ(open_output(4, "OLD.RIP"), 0);
  write_text(channels, 4, text("replaced"));
  EXPECT_EQ(files.content("old.rip"), "old contents") << "untouched until the close";
  channels.close(4);
  EXPECT_EQ(files.content("old.rip"), "replaced") << "replaced under its name as it is on disk";
  EXPECT_EQ(files.paths(), (std::vector<std::string>{"NEW.RIP", "old.rip"}));
}

// How open for output reaches each kind of file: what exists after a line is written and the
// channel closed, and with which permissions.
struct OutputCase {
  std::string name;
  std::function<void(testing::VirtualFileSystem&)> set_up;
  std::string file_name;                     // opened for output
  int error;                                 // of the open; 0 when it succeeds
  std::map<std::string, std::string> after;  // every file afterwards, and its bytes
  std::string checked{};                     // a file whose attributes are checked, if any
  std::uint32_t permissions = 0;
  std::uint32_t owner = 0;
  bool same_file_as_alias = false;  // it is still one file with ALIAS.RIP
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class OutputTo : public ChannelListTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputTo, ReachesTheFileAsPrescribed) {
  const OutputCase& c = GetParam();
  c.set_up(files);
  ASSERT_EQ(open_output(3, c.file_name), c.error);
  if (c.error == 0) {
    write_text(channels, 3, text("new"));
    channels.close(3);
  }
  std::map<std::string, std::string> after;
  for (const std::string& path : files.paths()) {
    if (files.info(path).kind == platform::FileKind::regular) after[path] = files.content(path);
  }
  EXPECT_EQ(after, c.after);
  if (!c.checked.empty()) {
    EXPECT_EQ(files.info(c.checked).permissions, c.permissions);
    EXPECT_EQ(files.info(c.checked).owner, c.owner);
  }
  if (c.same_file_as_alias) {
    EXPECT_EQ(files.info(c.checked).identity, files.info("ALIAS.RIP").identity);
  }
  EXPECT_EQ(files.open_handles(), 0U);
}

void existing_rip(testing::VirtualFileSystem& files) {
  files.add_file("HELLO.RIP", "old");
  files.set_attributes("HELLO.RIP", 0640, 7, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OutputTo,
    ::testing::Values(OutputCase{"NewFile",
                                 [](auto&) {},
                                 "HELLO.RIP",
                                 0,
                                 {{"HELLO.RIP", "new"}},
                                 "HELLO.RIP",
                                 testing::VirtualFileSystem::kNewFilePermissions},
                      OutputCase{"ExistingFileKeepsItsPermissionsAndOwner",
                                 existing_rip,
                                 "HELLO.RIP",
                                 0,
                                 {{"HELLO.RIP", "new"}},
                                 "HELLO.RIP",
                                 0640,
                                 7},
                      OutputCase{"SecondHardLinkIsRewrittenInPlace",
                                 [](auto& files) {
                                   existing_rip(files);
                                   files.link("HELLO.RIP", "ALIAS.RIP");
                                 },
                                 "HELLO.RIP",
                                 0,
                                 {{"ALIAS.RIP", "new"}, {"HELLO.RIP", "new"}},
                                 "HELLO.RIP",
                                 0640,
                                 7,
                                 true},
                      OutputCase{"DirectoryRefusingNewFilesIsRewrittenInPlace",
                                 [](auto& files) {
                                   files.add_directory("ro");
                                   files.add_file("ro/HELLO.RIP", "old");
                                   files.refuse_new_files("ro");
                                 },
                                 "ro/HELLO.RIP",
                                 0,
                                 {{"ro/HELLO.RIP", "new"}}},
                      OutputCase{"DirectoryRefusingNewFilesAndNoFile",
                                 [](auto& files) {
                                   files.add_directory("ro");
                                   files.refuse_new_files("ro");
                                 },
                                 "ro/HELLO.RIP",
                                 75,
                                 {}},
                      OutputCase{"ReadOnlyFileInAWritableDirectory",
                                 [](auto& files) {
                                   files.add_file("HELLO.RIP", "old");
                                   files.set_read_only("HELLO.RIP");
                                 },
                                 "HELLO.RIP",
                                 75,
                                 {{"HELLO.RIP", "old"}}},
                      OutputCase{"Directory",
                                 [](auto& files) { files.add_directory("HELLO.RIP"); },
                                 "HELLO.RIP",
                                 75,
                                 {}},
                      OutputCase{"SymbolicLinkToAFile",
                                 [](auto& files) {
                                   files.add_directory("art");
                                   files.add_file("art/REAL.RIP", "old");
                                   files.add_symlink("HELLO.RIP", "art/REAL.RIP");
                                 },
                                 "HELLO.RIP",
                                 0,
                                 {{"art/REAL.RIP", "new"}}},
                      OutputCase{"SymbolicLinkToAMissingFile",
                                 [](auto& files) {
                                   // A link to a link, which is read from the directory it is in.
                                   files.add_directory("art");
                                   files.add_symlink("HELLO.RIP", "art/LINK.RIP");
                                   files.add_symlink("art/LINK.RIP", "NEW.RIP");
                                 },
                                 "HELLO.RIP",
                                 0,
                                 {{"art/NEW.RIP", "new"}}},
                      OutputCase{
                          "SymbolicLinkIntoAMissingDirectory",
                          [](auto& files) { files.add_symlink("HELLO.RIP", "gone/REAL.RIP"); },
                          "HELLO.RIP",
                          76,
                          {}},
                      OutputCase{"SymbolicLinksInALoop",
                                 [](auto& files) {
                                   files.add_symlink("HELLO.RIP", "LOOP.RIP");
                                   files.add_symlink("LOOP.RIP", "HELLO.RIP");
                                 },
                                 "HELLO.RIP",
                                 76,
                                 {}}),
    [](const auto& test) { return test.param.name; });

// Where no new file can take the old one's place with everything set on it, the old one, which
// may be written, is rewritten in place: the same file, and no temporary left, named or not. A
// failure of another kind ends the open and leaves the old file alone.
struct NoReplacementCase {
  const char* name;
  FileOperation failing;
  int error;
  int number;  // of the open; 0 when the file is rewritten in place
};

void PrintTo(const NoReplacementCase& c, std::ostream* out) { *out << c.name; }

class NoReplacement : public ChannelListTest,
                      public ::testing::WithParamInterface<std::tuple<NoReplacementCase, bool>> {};

TEST_P(NoReplacement, RewritesInPlaceOrRefuses) {
  const auto& [c, unnamed] = GetParam();
  files.set_unnamed_temporaries(unnamed);
  files.add_file("HELLO.RIP", "old");
  const platform::FileIdentity identity = files.info("HELLO.RIP").identity;
  files.fail_next(c.failing, c.error);
  ASSERT_EQ(open_output(3, "HELLO.RIP"), c.number);
  if (c.number == 0) {
    write_text(channels, 3, text("new"));
    channels.close(3);
  }
  EXPECT_EQ(files.content("HELLO.RIP"), c.number == 0 ? "new" : "old");
  EXPECT_EQ(files.info("HELLO.RIP").identity, identity) << "not the same file";
  EXPECT_EQ(files.paths(), std::vector<std::string>{"HELLO.RIP"});
  EXPECT_EQ(files.open_handles(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoReplacement,
    ::testing::Combine(
        ::testing::Values(
            NoReplacementCase{"NoInodeLeft", FileOperation::create_temporary, ENOSPC, 0},
            NoReplacementCase{"StickyDirectory", FileOperation::create_temporary, EPERM, 0},
            NoReplacementCase{"OwnerNotGiven", FileOperation::take_attributes, EPERM, 0},
            NoReplacementCase{"AttributeUnsupported", FileOperation::take_attributes, EOPNOTSUPP,
                              0},
            NoReplacementCase{"NoRoomForAnAttribute", FileOperation::take_attributes, ENOSPC, 0},
            NoReplacementCase{"AttributesFailing", FileOperation::take_attributes, EIO, 72},
            NoReplacementCase{"TemporaryFailing", FileOperation::create_temporary, EIO, 72}),
        ::testing::Bool()),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) ? "Unnamed" : "Named");
    });

#ifdef EDQUOT  // a quota is a POSIX matter: Windows' C runtime defines no such value
INSTANTIATE_TEST_SUITE_P(Quota, NoReplacement,
                         ::testing::Combine(::testing::Values(NoReplacementCase{
                                                "QuotaReached", FileOperation::create_temporary,
                                                EDQUOT, 0}),
                                            ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "Unnamed" : "Named");
                         });
#endif

// A new file has mode 0600 until it is given a new file's permissions, which it has before any
// byte is written; one whose permissions cannot be given is no file at all.
TEST_F(ChannelListTest, ANewFileHasANewFilesPermissionsBeforeItsFirstByte) {
  files.set_unnamed_temporaries(false);
  std::uint32_t at_first_write = 0;
  files.before_call = [&](const testing::VirtualFileSystem::Call& call) {
    if (call.operation == FileOperation::write && at_first_write == 0) {
      at_first_write = files.info(files.paths().front()).permissions;
    }
  };
  ASSERT_EQ(open_output(3, "NEW.RIP"), 0);
  write_text(channels, 3, text("new"));
  channels.close(3);
  EXPECT_EQ(at_first_write, testing::VirtualFileSystem::kNewFilePermissions);

  files.fail_next(FileOperation::take_new_file_permissions, EIO);
  EXPECT_EQ(open_output(4, "OTHER.RIP"), 72);
  EXPECT_EQ(files.paths(), std::vector<std::string>{"NEW.RIP"});
  EXPECT_EQ(files.open_handles(), 0U);
}

TEST_F(ChannelListTest, ADeviceIsWrittenDirectly) {
  files.add_device("PRN", "");
  ASSERT_EQ(open_output(3, "PRN"), 0);
  write_text(channels, 3, text("to the device"));
  channels.close(3);
  EXPECT_EQ(files.device_output("PRN"), "to the device");
  EXPECT_EQ(files.count(FileOperation::create_temporary), 0U);
  EXPECT_EQ(files.count(FileOperation::truncate), 0U);
}

// A run cut short throws the new file away: the old one stays as it was, and no temporary is
// left, named or not.
class CutShort : public ChannelListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CutShort, CloseAllLeavesTheOldFileAsItWas) {
  files.set_unnamed_temporaries(GetParam());
  files.add_file("OLD.RIP", "old");
  ASSERT_EQ(open_output(3, "OLD.RIP"), 0);
  ASSERT_EQ(open_output(4, "NEW.RIP"), 0);
  write_text(channels, 3, text("half"));
  write_text(channels, 4, text("half"));
  EXPECT_EQ(channels.close_all(), 0);
  EXPECT_EQ(files.paths(), std::vector<std::string>{"OLD.RIP"});
  EXPECT_EQ(files.content("OLD.RIP"), "old");
  EXPECT_EQ(files.open_handles(), 0U);
  EXPECT_EQ(files.count(FileOperation::rename), 0U);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, CutShort, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

TEST_F(ChannelListTest, LetterCaseIsMatchedPerPathComponent) {
  files.add_directory("/srv");
  files.add_directory("/srv/Bbs");
  files.add_file("/srv/Bbs/HELLO1.BBS", "from capitals");
  files.add_directory("/srv/Bbs/dup");
  files.add_file("/srv/Bbs/dup/x.bbs", "lower");
  files.add_file("/srv/Bbs/dup/X.BBS", "upper");
  ASSERT_EQ(open_input(2, "/srv/bbs/hello1.bbs"), 0);
  EXPECT_EQ(read_line(channels, space, 2).view(), "from capitals");
  ASSERT_EQ(open_input(3, "/SRV/BBS/DUP/x.BBS"), 0);
  EXPECT_EQ(read_line(channels, space, 3).view(), "upper") << "first match in byte order";
}

// Letter case over the whole ASCII alphabet: a name matches a file in any case, a new file is
// made in capitals, and the bytes next to the letters (@ [ ` {, 32 apart as the letters are) are
// no letters.
struct LetterCaseRule {
  std::string name;
  std::string on_disk;  // a file holding "old", if not empty
  std::string typed;
  bool output;
  int error;
  std::map<std::string, std::string> after;  // every file afterwards, and its bytes
};

void PrintTo(const LetterCaseRule& c, std::ostream* out) { *out << c.name; }

class LetterCase : public ChannelListTest, public ::testing::WithParamInterface<LetterCaseRule> {};

TEST_P(LetterCase, MatchesAndMakesNamesAsPrescribed) {
  const LetterCaseRule& c = GetParam();
  if (!c.on_disk.empty()) files.add_file(c.on_disk, "old");
  if (c.output) {
    ASSERT_EQ(open_output(3, c.typed), c.error);
    if (c.error == 0) {
      write_text(channels, 3, text("new"));
      channels.close(3);
    }
  } else {
    ASSERT_EQ(open_input(2, c.typed), c.error);
    if (c.error == 0) {
      EXPECT_EQ(read_line(channels, space, 2).view(), "old");
    }
  }
  std::map<std::string, std::string> after;
  for (const std::string& path : files.paths()) after[path] = files.content(path);
  EXPECT_EQ(after, c.after);
}

const std::string kSmall = "abcdefghijklmnopqrstuvwxyz";
const std::string kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

INSTANTIATE_TEST_SUITE_P(
    Alphabet, LetterCase,
    ::testing::Values(
        LetterCaseRule{
            "SmallLettersFindCapitals", kCapitals, kSmall, false, 0, {{kCapitals, "old"}}},
        LetterCaseRule{"CapitalsFindSmallLetters", kSmall, kCapitals, false, 0, {{kSmall, "old"}}},
        LetterCaseRule{"BackquoteDoesNotFindAt", "@", "`", false, 53, {{"@", "old"}}},
        LetterCaseRule{"AtDoesNotFindBackquote", "`", "@", false, 53, {{"`", "old"}}},
        LetterCaseRule{"BraceDoesNotFindBracket", "[", "{", false, 53, {{"[", "old"}}},
        LetterCaseRule{"BracketDoesNotFindBrace", "{", "[", false, 53, {{"{", "old"}}},
        LetterCaseRule{
            "NewFileInCapitals", "", kSmall + "@[`{", true, 0, {{kCapitals + "@[`{", "new"}}},
        LetterCaseRule{"ExistingFileKeepsItsCase", kSmall, kCapitals, true, 0, {{kSmall, "new"}}}),
    [](const auto& test) { return test.param.name; });

// A lookup that fails for any reason but "not found" says nothing about which names exist, so
// the open ends with that failure instead of guessing: no second file beside one in another
// letter case, no "not found" for a file that is there.
struct LookupFailure {
  std::string name;
  FileOperation operation;  // the lookup that fails: a probe or a listing
  int error;
  bool output;
  std::string file_name;
  int number;
};

void PrintTo(const LookupFailure& c, std::ostream* out) { *out << c.name; }

class LookupFailures : public ChannelListTest,
                       public ::testing::WithParamInterface<LookupFailure> {};

TEST_P(LookupFailures, EndTheOpenWithTheirErrorAndTouchNoFile) {
  const LookupFailure& c = GetParam();
  files.add_file("hello1.rip", "keep");
  files.add_file("HELLO1.BBS", "hi\r\n");
  files.add_directory("art");
  files.add_file("art/A.ANS", "");
  files.fail_next(c.operation, c.error);
  EXPECT_EQ(c.output ? open_output(3, c.file_name) : open_input(2, c.file_name), c.number);
  EXPECT_EQ(files.count(FileOperation::open), 0U) << "no file is opened under a guessed name";
  EXPECT_FALSE(files.exists("HELLO1.RIP"));
  EXPECT_EQ(files.content("hello1.rip"), "keep");
  EXPECT_FALSE(channels.any_open());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookupFailures,
    ::testing::Values(LookupFailure{"UnlistableDirectoryForOutput", FileOperation::list_directory,
                                    EACCES, true, "HELLO1.RIP", 75},
                      LookupFailure{"ListingIoErrorForOutput", FileOperation::list_directory, EIO,
                                    true, "HELLO1.RIP", 72},
                      LookupFailure{"ListingTooManyFilesForOutput", FileOperation::list_directory,
                                    EMFILE, true, "HELLO1.RIP", 67},
                      LookupFailure{"UnlistableDirectoryForInput", FileOperation::list_directory,
                                    EACCES, false, "hello1.bbs", 75},
                      LookupFailure{"ProbeIoErrorForInput", FileOperation::probe, EIO, false,
                                    "HELLO1.BBS", 72},
                      LookupFailure{"ProbeOfADirectoryDenied", FileOperation::probe, EACCES, false,
                                    "art/A.ANS", 75},
                      LookupFailure{"ProbeTooManyFilesForOutput", FileOperation::probe, EMFILE,
                                    true, "hello1.rip", 67}),
    [](const auto& test) { return test.param.name; });

// The RIP file may not be the display file, by any name and of any kind: writing it would destroy
// a disk file, and a FIFO or device read and written by the run itself would never end. It is
// refused before it is opened for writing.
struct SameFileCase {
  std::string name;
  std::function<void(testing::VirtualFileSystem&)> add;  // adds HELLO.RIP
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

class SameFile : public ChannelListTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFile, IsNeverOpenedForOutput) {
  GetParam().add(files);
  files.link("HELLO.RIP", "ALIAS.RIP");
  ASSERT_EQ(open_input(2, "hello.rip"), 0);
  EXPECT_EQ(open_output(3, "HELLO.RIP"), 70);
  EXPECT_EQ(open_output(3, "alias.rip"), 70);
  EXPECT_EQ(files.content("HELLO.RIP"), "precious\r\n");
  EXPECT_EQ(files.count(FileOperation::open), 1U) << "only the input was opened";
  EXPECT_EQ(files.count(FileOperation::create_temporary), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SameFile,
    ::testing::Values(
        SameFileCase{"RegularFile",
                     [](auto& files) { files.add_file("HELLO.RIP", "precious\r\n"); }},
        SameFileCase{"Fifo", [](auto& files) { files.add_device("HELLO.RIP", "precious\r\n"); }},
        SameFileCase{"Terminal",
                     [](auto& files) { files.add_device("HELLO.RIP", "precious\r\n", true); }}),
    [](const auto& test) { return test.param.name; });

TEST_F(ChannelListTest, EndOfFile) {
  files.add_file("EMPTY", "");
  files.add_file("SUB", std::string("\x1a"
                                    "trailer"));
  files.add_file("AB", "AB");
  ASSERT_EQ(open_input(1, "EMPTY"), 0);
  ASSERT_EQ(open_input(2, "SUB"), 0);
  ASSERT_EQ(open_input(3, "AB"), 0);
  EXPECT_TRUE(end_of_file(channels, 1));
  EXPECT_TRUE(end_of_file(channels, 2));
  EXPECT_FALSE(end_of_file(channels, 3));
  EXPECT_FALSE(end_of_file(channels, 3)) << "asking twice moves nothing";
  EXPECT_EQ(read_line(channels, space, 3).view(), "AB");
  EXPECT_TRUE(end_of_file(channels, 3));

  ASSERT_EQ(open_output(4, "OUT"), 0);
  EXPECT_EQ(error_of([&] { end_of_file(channels, 4); }), 54);
  EXPECT_EQ(error_of([&] { end_of_file(channels, 7); }), 52);
}

TEST_F(ChannelListTest, InputSeesWhatAnotherProcessWritesMeanwhile) {
  files.add_file("GROWING", "one\r\n");
  ASSERT_EQ(open_input(2, "GROWING"), 0);
  EXPECT_EQ(read_line(channels, space, 2).view(), "one");
  EXPECT_TRUE(end_of_file(channels, 2));
  files.mutable_content("GROWING") += "two\r\n";
  EXPECT_FALSE(end_of_file(channels, 2)) << "end of file reads the block again";
  files.mutable_content("GROWING") = "one\r\nTWO\r\n";
  EXPECT_EQ(read_line(channels, space, 2).view(), "TWO") << "so does every read line";
}

TEST_F(ChannelListTest, EachUseRereadsABlockOfAtMost128Bytes) {
  files.add_file("BIG", std::string(300, 'x') + "\r\n");
  ASSERT_EQ(open_input(2, "BIG"), 0);
  const std::size_t at_open = files.count(FileOperation::read_at);
  EXPECT_FALSE(end_of_file(channels, 2));
  EXPECT_EQ(read_line(channels, space, 2).size(), 300U);
  // One read for end of file, one at the start of the line, then one each time the block is used
  // up: 128, 256, and the tail with the line end.
  EXPECT_EQ(files.count(FileOperation::read_at) - at_open, 1U + 3U);
}

TEST_F(ChannelListTest, CloseSetsTheLengthToWhatWasWrittenAndAppendsNothing) {
  ASSERT_EQ(open_output(3, "NEW"), 0);
  write_text(channels, 3, text("A"));
  end_line(channels, 3);
  channels.close(3);
  EXPECT_EQ(files.content("NEW"), "A\r\n");

  // Rewritten in place, the file may have grown meanwhile behind what the channel wrote.
  files.add_file("OUT", "older and longer");
  files.link("OUT", "ALIAS");
  ASSERT_EQ(open_output(3, "OUT"), 0);
  write_text(channels, 3, text("A"));
  end_line(channels, 3);
  files.mutable_content("OUT") += "stale tail";
  channels.close(3);
  EXPECT_EQ(files.content("OUT"), "A\r\n");
  EXPECT_EQ(error_of([&] { channels.close(3); }), 0) << "closing twice is harmless";
  EXPECT_EQ(error_of([&] { channels.close(99); }), 0);
}

TEST_F(ChannelListTest, CloseAllClosesTheNewestFirstAndStopsAtAFailure) {
  files.add_file("A", "");
  files.add_file("B", "");
  files.link("B", "B2");  // so that B is rewritten in place, and cut at its close
  ASSERT_EQ(open_input(2, "A"), 0);
  ASSERT_EQ(open_output(3, "B"), 0);
  ASSERT_EQ(open_input(4, "A"), 0);
  files.fail_next(FileOperation::close, EIO, 1);  // the second close fails
  EXPECT_EQ(channels.close_all(), 72);
  EXPECT_TRUE(channels.any_open()) << "channel 2, opened first, is still open";
  std::vector<std::string> closed;
  for (const auto& call : files.calls()) {
    if (call.operation == FileOperation::close || call.operation == FileOperation::truncate) {
      closed.push_back(std::string(name_of(call.operation)) + " " + call.target);
    }
  }
  EXPECT_EQ(closed, (std::vector<std::string>{"truncate B", "close A", "truncate B", "close B"}));
  EXPECT_EQ(channels.close_all(), 0);
  EXPECT_FALSE(channels.any_open());
}

// Each step that puts the new file in the old one's place can fail: the close raises its error,
// the channel is gone, and the old file stays with nothing left beside it.
struct CommitFailure {
  FileOperation operation;
  bool unnamed;  // the temporary has no name until it is linked
};

void PrintTo(const CommitFailure& c, std::ostream* out) {
  *out << c.operation << (c.unnamed ? " unnamed" : " named");
}

class CommitFailures : public ChannelListTest,
                       public ::testing::WithParamInterface<CommitFailure> {};

TEST_P(CommitFailures, LeaveTheOldFileAndNoTemporary) {
  files.set_unnamed_temporaries(GetParam().unnamed);
  files.add_file("OUT", "old");
  ASSERT_EQ(open_output(3, "OUT"), 0);
  write_text(channels, 3, text("new"));
  files.fail_next(GetParam().operation, EIO);
  EXPECT_EQ(error_of([&] { channels.close(3); }), 72);
  EXPECT_FALSE(channels.any_open());
  EXPECT_EQ(files.open_handles(), 0U) << "the handle is closed even when a step failed";
  EXPECT_EQ(files.paths(), std::vector<std::string>{"OUT"});
  EXPECT_EQ(files.content("OUT"), "old");
}

INSTANTIATE_TEST_SUITE_P(Steps, CommitFailures,
                         ::testing::Values(CommitFailure{FileOperation::sync, true},
                                           CommitFailure{FileOperation::link_temporary, true},
                                           CommitFailure{FileOperation::close, true},
                                           CommitFailure{FileOperation::rename, true},
                                           CommitFailure{FileOperation::sync, false},
                                           CommitFailure{FileOperation::close, false},
                                           CommitFailure{FileOperation::rename, false}),
                         [](const auto& test) {
                           return std::string(testing::name_of(test.param.operation)) +
                                  (test.param.unnamed ? "Unnamed" : "Named");
                         });

// The close puts the new file's bytes on the disk before it gives the file the RIP name, so that
// a crash leaves the old file or the whole new one: what the buffer holds is written, then the
// file synced, named if it has no name, closed and moved into place.
struct CommitCase {
  bool unnamed;
  bool buffered;  // the writes are held in the buffer of a copy in large blocks
};

void PrintTo(const CommitCase& c, std::ostream* out) {
  *out << (c.unnamed ? "unnamed" : "named") << (c.buffered ? " buffered" : "");
}

class CommitOrder : public ChannelListTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitOrder, SyncsTheNewFileBeforeItTakesTheName) {
  const CommitCase& c = GetParam();
  files.set_unnamed_temporaries(c.unnamed);
  files.add_file("IN", "line\r\n");
  files.add_file("OUT", "old");
  ASSERT_EQ(open_input(2, "IN"), 0);
  ASSERT_EQ(open_output(3, "OUT"), 0);
  if (c.buffered) copy_unseen(channels, 2, 3);
  write_text(channels, 3, text("new"));
  const std::size_t before = files.calls().size();
  channels.close(3);
  std::vector<FileOperation> steps;
  for (std::size_t i = before; i < files.calls().size(); ++i) {
    steps.push_back(files.calls()[i].operation);
  }
  std::vector<FileOperation> expected;
  if (c.buffered) expected.push_back(FileOperation::write);
  expected.push_back(FileOperation::sync);
  if (c.unnamed) expected.push_back(FileOperation::link_temporary);
  expected.insert(expected.end(), {FileOperation::close, FileOperation::rename});
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(files.content("OUT"), "new");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, CommitOrder,
                         ::testing::Values(CommitCase{true, false}, CommitCase{false, false},
                                           CommitCase{true, true}, CommitCase{false, true}),
                         [](const auto& test) {
                           return std::string(test.param.unnamed ? "Unnamed" : "Named") +
                                  (test.param.buffered ? "Buffered" : "");
                         });

}  // namespace
}  // namespace tessarel::textfile
