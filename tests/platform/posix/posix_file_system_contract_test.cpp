// The POSIX file system on real files, held to the contract of every file system; with and
// without files that have no name (O_TMPFILE), as a file system may or may not have them.
#include "platform/file_system_contract.h"
#include "platform/posix/posix_file_system.h"

namespace tessarel::testing {
namespace {

template <bool kUnnamedTemporaries>
class PosixSubject : public RealDirectory {
 public:
  platform::FileSystem& files() { return files_; }

 private:
  platform::RawTerminals raw_terminals_;
  platform::TemporaryName temporary_name_;
  platform::PosixFileSystem files_{raw_terminals_, temporary_name_, platform::system_calls(),
                                   kUnnamedTemporaries};
};

using Subjects = ::testing::Types<PosixSubject<true>, PosixSubject<false>>;
INSTANTIATE_TYPED_TEST_SUITE_P(PosixFiles, FileSystemContract, Subjects);

}  // namespace
}  // namespace tessarel::testing
