// The in-memory file system that the program's tests and sweeps run on, held to the contract
// that the real file systems are held to.
#include "support/virtual_file_system.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system_contract.h"

namespace tessarel::testing {
namespace {

// Its files in a directory "box", as a test's files are in a directory of their own on a disk.
template <bool kUnnamedTemporaries>
class VirtualSubject {
 public:
  VirtualSubject() {
    files_.add_directory("box");
    files_.set_unnamed_temporaries(kUnnamedTemporaries);
  }
  platform::FileSystem& files() { return files_; }
  [[nodiscard]] std::string directory() const { return "box"; }
  [[nodiscard]] std::string path(const std::string& name) const { return "box/" + name; }
  void seed(const std::string& name, const std::string& bytes) {
    files_.add_file(path(name), bytes);
  }
  void add_directory(const std::string& name) { files_.add_directory(path(name)); }
  [[nodiscard]] std::string content(const std::string& name) const {
    return files_.content(path(name));
  }
  [[nodiscard]] std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const std::string& entry : files_.paths()) {
      if (entry.starts_with("box/")) names.push_back(entry.substr(4));
    }
    return names;
  }

 private:
  VirtualFileSystem files_;
};

using Subjects = ::testing::Types<VirtualSubject<true>, VirtualSubject<false>>;
INSTANTIATE_TYPED_TEST_SUITE_P(VirtualFiles, FileSystemContract, Subjects);

}  // namespace
}  // namespace tessarel::testing
