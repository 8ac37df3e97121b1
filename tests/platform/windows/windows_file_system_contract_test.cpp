// The Windows file system on real files (under wine in CI), held to the contract of every file
// system.
#include "platform/file_system_contract.h"
#include "platform/windows/windows_file_system.h"

namespace tessarel::testing {
namespace {

class WindowsSubject : public RealDirectory {
 public:
  platform::FileSystem& files() { return files_; }

 private:
  platform::RawConsoles raw_consoles_;
  platform::TemporaryName temporary_name_;
  platform::WindowsFileSystem files_{raw_consoles_, temporary_name_};
};

INSTANTIATE_TYPED_TEST_SUITE_P(WindowsFiles, FileSystemContract, WindowsSubject);

}  // namespace
}  // namespace tessarel::testing
