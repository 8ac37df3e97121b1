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
    case FileOperation::status:
      return "status";
    case FileOperation::follow_links:
      return "follow_links";
    case FileOperation::create_temporary:
      return "create_temporary";
    case FileOperation::take_attributes:
      return "take_attributes";
    case FileOperation::take_new_file_permissions:
      return "take_new_file_permissions";
    case FileOperation::sync:
      return "sync";
    case FileOperation::link_temporary:
      return "link_temporary";
    case FileOperation::rename:
      return "rename";
    case FileOperation::remove:
      return "remove";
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

void VirtualFileSystem::add_pipe(const std::string& path, std::string input) {
  add_file(path, std::move(input));
  nodes_[normal(path)]->kind = FileKind::stream;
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

void VirtualFileSystem::add_symlink(const std::string& path, const std::string& target) {
  symlinks_[normal(path)] = target;
}

void VirtualFileSystem::set_attributes(const std::string& path, std::uint32_t permissions,
                                       std::uint32_t owner, std::uint32_t group) {
  Node& entry = *nodes_.at(normal(path));
  entry.permissions = permissions;
  entry.owner = owner;
  entry.group = group;
}

void VirtualFileSystem::refuse_new_files(const std::string& directory) {
  refusing_directories_.insert(normal(directory));
}

std::vector<std::string> VirtualFileSystem::paths() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : nodes_) names.push_back(name);
  return names;
}

platform::HandleInfo VirtualFileSystem::info(const std::string& path) const {
  const auto found = node(path);
  return found ? info_of(found) : platform::HandleInfo{};
}

platform::HandleInfo VirtualFileSystem::info_of(const std::shared_ptr<Node>& node) const {
  const auto links = static_cast<std::uint64_t>(std::count_if(
      nodes_.begin(), nodes_.end(), [&](const auto& entry) { return entry.second == node; }));
  return {.kind = node->kind,
          .identity = {1, node->inode},
          .permissions = node->permissions,
          .owner = node->owner,
          .group = node->group,
          .links = links};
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

void VirtualFileSystem::set_space(std::size_t bytes, int error) {
  space_ = bytes;
  space_error_ = error;
}

void VirtualFileSystem::fail_reads_of(const std::string& path, std::uint64_t offset, int error) {
  bad_byte_ = BadByte{.path = path, .offset = offset, .error = error};
}

std::size_t VirtualFileSystem::count(FileOperation operation) const {
  return counts_[static_cast<std::size_t>(operation)];
}

std::size_t VirtualFileSystem::raw_terminals() const {
  return static_cast<std::size_t>(std::count_if(
      nodes_.begin(), nodes_.end(), [](const auto& entry) { return entry.second->raw; }));
}

int VirtualFileSystem::enter(FileOperation operation, const std::string& target,
                             std::string_view bytes) {
  ++calls_made_;
  ++counts_[static_cast<std::size_t>(operation)];
  if (logging_) {
    calls_.push_back({operation, target, std::string(bytes)});
    if (before_call) before_call(calls_.back());
  }
  if (const auto found = failing_calls_.find(calls_made_); found != failing_calls_.end()) {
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

const std::string& VirtualFileSystem::path_of(Handle handle) const {
  static const std::string kNone;
  const auto found = handles_.find(handle);
  return found == handles_.end() ? kNone : found->second.path;
}

std::shared_ptr<VirtualFileSystem::Node> VirtualFileSystem::node(const std::string& path) const {
  const std::string key = normal(path);
  // The working directory is there without being added, as on every system.
  if (key == ".") return working_directory_;
  const auto found = nodes_.find(key);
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

int VirtualFileSystem::creation_error(const std::string& path) const {
  if (const int error = parent_error(path); error != 0) return error;
  return refusing_directories_.contains(parent(normal(path))) ? EACCES : 0;
}

int VirtualFileSystem::create(const std::string& path) {
  if (const int error = enter(FileOperation::create, path); error != 0) return error;
  if (const int error = creation_error(path); error != 0) return error;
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
  return {.value = info_of(found->second.node)};
}

Result<std::size_t> VirtualFileSystem::read_at(Handle handle, std::uint64_t offset,
                                               std::span<char> buffer) {
  const int failure = enter(FileOperation::read_at, path_of(handle));
  if (logging_) calls_.back().offset = offset;
  if (failure != 0) return {.error = failure};
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return {.error = EBADF};
  if (found->second.node->kind == FileKind::stream) return {.error = ESPIPE};
  const std::string& bytes = found->second.node->content;
  if (bad_byte_ && bad_byte_->offset < bytes.size() && offset <= bad_byte_->offset &&
      bad_byte_->offset - offset < buffer.size() && node(bad_byte_->path) == found->second.node) {
    return {.error = bad_byte_->error};
  }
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
  const std::string_view given(bytes.data(), bytes.size());
  if (const int error = enter(FileOperation::write, path_of(handle), given); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end() || found->second.access != Access::write) return {.error = EBADF};
  OpenFile& file = found->second;
  if (file.node->kind != FileKind::regular) {
    file.node->output.append(bytes.data(), bytes.size());
    return {.value = bytes.size()};
  }
  if (!writes_kept_) return {.value = bytes.size()};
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
  return {.value = count, .error = count < bytes.size() ? space_error_ : 0};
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

Result<platform::HandleInfo> VirtualFileSystem::status(const std::string& path) {
  if (const int error = enter(FileOperation::status, path); error != 0) return {.error = error};
  if (const int error = parent_error(path); error != 0) return {.error = error};
  const auto found = node(path);
  if (!found) return {.error = ENOENT};
  platform::HandleInfo info = info_of(found);
  if (info.kind == FileKind::terminal) info.kind = FileKind::other;  // only a handle tells
  return {.value = info};
}

Result<std::string> VirtualFileSystem::follow_links(const std::string& path) {
  if (const int error = enter(FileOperation::follow_links, path); error != 0) {
    return {.error = error};
  }
  std::string current = normal(path);
  for (int hops = 0; hops < 40; ++hops) {
    const auto found = symlinks_.find(current);
    if (found == symlinks_.end()) return {.value = current};
    const std::string& target = found->second;
    std::string next = parent(current);
    if (target.starts_with('/') || next == ".") {
      next = target;
    } else {
      next += '/';
      next += target;
    }
    current = normal(next);
  }
  return {.error = ELOOP};
}

std::string VirtualFileSystem::temporary_name(const std::string& beside) {
  const std::string path = normal(beside);
  const std::string directory = parent(path);
  const std::string last = directory == "." ? path : path.substr(path.rfind('/') + 1);
  const std::string name = "." + last + ".new-" + std::to_string(++temporaries_named_);
  return directory == "." ? name : directory + "/" + name;
}

Result<platform::Temporary> VirtualFileSystem::create_temporary(const std::string& beside) {
  if (const int error = enter(FileOperation::create_temporary, beside); error != 0) {
    return {.error = error};
  }
  if (const int error = creation_error(beside); error != 0) return {.error = error};
  auto created = std::make_shared<Node>();
  created->inode = next_inode_++;
  created->permissions = kTemporaryPermissions;
  std::string name;
  if (!unnamed_temporaries_) {
    name = temporary_name(beside);
    nodes_[name] = created;
  }
  // Calls on its handle are logged with the file it is to replace: the one they are about.
  const Handle handle = next_handle_++;
  handles_[handle] = {.node = created, .path = normal(beside), .access = Access::write};
  return {.value = {.handle = handle, .path = name}};
}

int VirtualFileSystem::take_attributes(Handle handle, const std::string& old,
                                       const platform::HandleInfo& from) {
  if (const int error = enter(FileOperation::take_attributes, path_of(handle)); error != 0) {
    return error;
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return EBADF;
  if (!node(old)) return ENOENT;
  Node& target = *found->second.node;
  target.permissions = from.permissions;
  target.owner = from.owner;
  target.group = from.group;
  return 0;
}

int VirtualFileSystem::take_new_file_permissions(Handle handle, const std::string& beside) {
  if (const int error = enter(FileOperation::take_new_file_permissions, normal(beside));
      error != 0) {
    return error;
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return EBADF;
  found->second.node->permissions = kNewFilePermissions;
  return 0;
}

int VirtualFileSystem::sync(Handle handle) {
  if (const int error = enter(FileOperation::sync, path_of(handle)); error != 0) return error;
  return handles_.contains(handle) ? 0 : EBADF;
}

Result<std::string> VirtualFileSystem::link_temporary(Handle handle, const std::string& beside) {
  if (const int error = enter(FileOperation::link_temporary, beside); error != 0) {
    return {.error = error};
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) return {.error = EBADF};
  if (const int error = creation_error(beside); error != 0) return {.error = error};
  const std::string name = temporary_name(beside);
  nodes_[name] = found->second.node;
  return {.value = name};
}

int VirtualFileSystem::rename(const std::string& from, const std::string& to) {
  if (const int error = enter(FileOperation::rename, to); error != 0) return error;
  const auto found = nodes_.find(normal(from));
  if (found == nodes_.end()) return ENOENT;
  if (const int error = parent_error(to); error != 0) return error;
  const std::shared_ptr<Node> moved = found->second;
  nodes_.erase(found);
  nodes_[normal(to)] = moved;
  return 0;
}

int VirtualFileSystem::remove(const std::string& path) {
  if (const int error = enter(FileOperation::remove, path); error != 0) return error;
  return nodes_.erase(normal(path)) == 1 ? 0 : ENOENT;
}

}  // namespace tessarel::testing
