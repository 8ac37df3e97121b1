#include "platform/windows/windows_temporary_name.h"

#include <utility>

namespace tessarel::platform {
namespace {

class Locked {
 public:
  explicit Locked(SRWLOCK& lock) noexcept : lock_(lock) { ::AcquireSRWLockExclusive(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() { ::ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK& lock_;
};

}  // namespace

void TemporaryName::set(std::wstring path) {
  const Locked locked(lock_);
  path_ = std::move(path);
}

void TemporaryName::clear() noexcept {
  const Locked locked(lock_);
  path_.clear();
}

bool TemporaryName::holds(const std::wstring& path) noexcept {
  const Locked locked(lock_);
  return !path_.empty() && path_ == path;
}

void TemporaryName::remove() noexcept {
  const Locked locked(lock_);
  if (!path_.empty()) ::DeleteFileW(path_.c_str());
  path_.clear();
}

}  // namespace tessarel::platform
