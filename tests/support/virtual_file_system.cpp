#include "support/virtual_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace tessarel::testing {

using platform::Access;
using platform::FileKind;
using platform::Handle;
using platform::Result;

namespace {

std::string normal(std::string path) {
  while (path.starts_with("./")) path.erase(0, 2);
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  return path;
}

std::string parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string_view name_of(FileOperation operation) {
  switch (operation) {
    case FileOperation::open:
      return "open";
    case FileOperation::create:
      return "create";
    case FileOperation::describe:
      return "describe";
    case FileOperation::read_at:
      return "read_at";
    case FileOperation::read:
      return "read";
    case FileOperation::write:
      return "write";
    case FileOperation::truncate:
      return "truncate";
    case FileOperation::make_raw:
      return "make_raw";
    case FileOperation::close:
      return "close";
    case FileOperation::probe:
      return "probe";
    case FileOperation::list_directory:
      return "list_directory";
  }
  return "unknown operation";
}

std::ostream& operator<<(std::ostream& out, FileOperation operation) {
  return out << name_of(operation);
}

void VirtualFileSystem::add_file(const std::string& path, std::string content) {
  auto& entry = nodes_[normal(path)];
  entry = std::make_shared<Node>();
  entry->content = std::move(content);
  entry->inode = next_inode_++;
}

void VirtualFileSystem::add_directory(const std::string& path) {
  auto& entry = nodes_[normal(path)];
  entry = std::make_shared<Node>();
  entry->kind = FileKind::directory;
  entry->inode = next_inode_++;
}

void VirtualFileSystem::add_device(const std::string& path, std::string input, bool terminal) {
  add_file(path, std::move(input));
  nodes_[normal(path)]->kind = terminal ? FileKind::terminal : FileKind::other;
}

bool VirtualFileSystem::exists(const std::string& path) const { return node(path) != nullptr; }

std::string VirtualFileSystem::content(const std::string& path) const {
  const auto found = node(path);
  return found ? found->content : std::string();
}

std::string& VirtualFileSystem::mutable_content(const std::string& path) {
  return nodes_.at(normal(path))->content;
}

void VirtualFileSystem::set_read_only(const std::string& path) {
  nodes_.at(normal(path))->read_only = true;
}

void VirtualFileSystem::link(const std::string& existing, const std::string& alias) {
  nodes_[normal(alias)] = nodes_.at(normal(existing));
}

std::string VirtualFileSystem::device_output(const std::string& path) const {
  const auto found = node(path);
  return found ? found->output : std::string();
}

void VirtualFileSystem::fail_call(std::size_t call_number, int error) {
  failing_calls_[call_number] = error;
}

void VirtualFileSystem::fail_next(FileOperation operation, int error, std::size_t skip) {
  failing_operations_[operation] = {skip, error};
}

void VirtualFileSystem::set_space(std::size_t bytes) { space_ = bytes; }

std::size_t VirtualFileSystem::count(FileOperation operation) const {
  return static_cast<std::size_t>(std::count_if(
      calls_.begin(), calls_.end(), [&](const Call& call) { return call.operation == operation; }));
}

std::size_t VirtualFileSystem::raw_terminals() const {
  return static_cast<std::size_t>(std::count_if(
      nodes_.begin(), nodes_.end(), [](const auto& entry) { return entry.second->raw; }));
}

int VirtualFileSystem::enter(FileOperation operation, const std::string& target) {
  calls_.push_back({operation, target});
  if (before_call) before_call(calls_.back());
  if (const auto found = failing_calls_.find(calls_.size()); found != failing_calls_.end()) {
    return found->second;
  }
  if (const auto found = failing_operations_.find(operation); found != failing_operations_.end()) {
    if (found->second.first == 0) {
      const int error = found->second.second;
      failing_operations_.erase(found);
      return error;
    }
    --found->second.first;
  }
  return 0;
}

std::string VirtualFileSystem::path_of(Handle handle) const {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? std::string() : found->second.path;
}

std::shared_ptr<VirtualFileSystem::Node> VirtualFileSystem::node(const std::string& path) const {
  const auto found = nodes_.find(normal(path));
  return found == nodes_.end() ? nullptr : found->second;
}

int VirtualFileSystem::parent_error(const std::string& path) const {
  const std::string directory = parent(normal(path));
  if (directory == "." || directory == "/") return 0;
  const auto found = node(directory);
  if (!found) return ENOENT;
  return found->kind == FileKind::directory ? 0 : ENOTDIR;
}

Result<Handle> VirtualFileSystem::open(const std::string& path, Access access) {
  if (const int error = enter(FileOperation::open, path); error != 0) return {.error = error};
  if (path.empty()) return {.error = ENOENT};
  if (const int error = parent_error(path); error != 0) return {.error = error};
  const auto found = node(path);
  if (!found) return {.error = ENOENT};
  if (access == Access::write && (found->read_only || found->kind == FileKind::directory)) {
    return {.error = found->read_only ? EACCES : EISDIR};
  }
  const Handle handle = next_handle_++;
  handles_[handle] = {.node = found, .path = normal(path), .access = access};
  return {.value = handle};
}

int VirtualFileSystem::create(const std::string& path) {
  if (const int error = enter(FileOperation::create, path); error != 0) return error;
  if (const int error = parent_error(path); error != 0) return error;
  if (node(path)) return EEXIST;
  add_file(path, "");
  return 0;
}

Result<platform::HandleInfo> VirtualFileSystem::describe(Handle handle) {
  if (const int error = enter(FileOperation::describe, path_of(handle)); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return {.error = EBADF};
  return {.value = {.kind = found->second.node->kind, .identity = {1, found->second.node->inode}}};
}

Result<std::size_t> VirtualFileSystem::read_at(Handle handle, std::uint64_t offset,
                                               std::span<char> buffer) {
  if (const int error = enter(FileOperation::read_at, path_of(handle)); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return {.error = EBADF};
  const std::string& bytes = found->second.node->content;
  if (offset >= bytes.size()) return {.value = 0};
  const std::size_t count = std::min(buffer.size(), bytes.size() - offset);
  std::memcpy(buffer.data(), bytes.data() + offset, count);
  return {.value = count};
}

Result<std::size_t> VirtualFileSystem::read(Handle handle, std::span<char> buffer) {
  if (const int error = enter(FileOperation::read, path_of(handle)); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return {.error = EBADF};
  std::string& bytes = found->second.node->content;
  const std::size_t count = std::min(buffer.size(), bytes.size());
  std::memcpy(buffer.data(), bytes.data(), count);
  bytes.erase(0, count);  // a device's bytes come only once
  return {.value = count};
}

Result<std::size_t> VirtualFileSystem::write(Handle handle, std::span<const char> bytes) {
  if (const int error = enter(FileOperation::write, path_of(handle)); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end() || found->second.access != Access::write) return {.error = EBADF};
  OpenFile& file = found->second;
  if (file.node->kind != FileKind::regular) {
    file.node->output.append(bytes.data(), bytes.size());
    return {.value = bytes.size()};
  }
  std::string& content = file.node->content;
  std::size_t count = bytes.size();
  if (space_) {
    const std::size_t growth =
        file.position + count > content.size() ? file.position + count - content.size() : 0;
    if (growth > *space_) count -= growth - *space_;
    *space_ -= std::min(*space_, growth);
  }
  if (content.size() < file.position + count) content.resize(file.position + count);
  content.replace(file.position, count, bytes.data(), count);
  file.position += count;
  // As the system's writes go on until the disk takes no more: the bytes that fitted, and why
  // the rest did not.
  return {.value = count, .error = count < bytes.size() ? ENOSPC : 0};
}

int VirtualFileSystem::truncate(Handle handle, std::uint64_t length) {
  if (const int error = enter(FileOperation::truncate, path_of(handle)); error != 0) return error;
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return EBADF;
  if (found->second.node->kind != FileKind::regular) return EINVAL;
  found->second.node->content.resize(length);
  return 0;
}

int VirtualFileSystem::make_raw(Handle handle) {
  if (const int error = enter(FileOperation::make_raw, path_of(handle)); error != 0) return error;
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return EBADF;
  if (found->second.node->kind != FileKind::terminal) return ENOTTY;
  found->second.node->raw = true;
  return 0;
}

int VirtualFileSystem::close(Handle handle) {
  const int error = enter(FileOperation::close, path_of(handle));
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return EBADF;
  found->second.node->raw = false;  // closing gives a terminal its modes back
  handles_.erase(found);            // the handle is gone even when the close reports failure
  return error;
}

int VirtualFileSystem::probe(const std::string& path) {
  if (const int error = enter(FileOperation::probe, path); error != 0) return error;
  if (const int error = parent_error(path); error != 0) return error;
  return node(path) ? 0 : ENOENT;
}

Result<std::vector<std::string>> VirtualFileSystem::list_directory(const std::string& path) {
  if (const int error = enter(FileOperation::list_directory, path); error != 0) {
    return {.error = error};
  }
  const std::string directory = normal(path);
  if (directory != "." && directory != "/") {
    const auto found = node(directory);
    if (!found) return {.error = ENOENT};
    if (found->kind != FileKind::directory) return {.error = ENOTDIR};
  }
  std::vector<std::string> names;
  for (const auto& [name, entry] : nodes_) {
    if (parent(name) == directory) {
      names.push_back(
          name.substr(directory == "." ? 0 : directory.size() + (directory == "/" ? 0 : 1)));
    }
  }
  return {.value = std::move(names)};
}

}  // namespace tessarel::testing
