// Every run of the test binary works in a fresh temporary directory of its own, so a file that
// a test makes by a relative name (or a binary it starts without a directory) cannot land in the
// source or build tree. A test that leaves such a file behind fails the run, with its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace tessarel::testing {
namespace {

namespace fs = std::filesystem;

class OwnWorkingDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    previous_ = fs::current_path();
    directory_ = std::make_unique<TempDir>();
    fs::current_path(directory_->path());
  }

  void TearDown() override {
    std::string left;
    for (const auto& entry : fs::directory_iterator(directory_->path())) {
      left += ' ';
      left += entry.path().filename().string();
    }
    EXPECT_EQ(left, "") << "the tests left these in their working directory";
    // Back where the run started, so that a relative --gtest_output path lands there.
    fs::current_path(previous_);
    directory_.reset();
  }

 private:
  fs::path previous_;
  std::unique_ptr<TempDir> directory_;
};

// Registered before main(); Google Test owns and deletes the environment.
[[maybe_unused]] const auto* const kOwnWorkingDirectory =
    ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

}  // namespace
}  // namespace tessarel::testing
