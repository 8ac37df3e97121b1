#include "textfile/write_mode.h"

#include <cerrno>
#include <utility>

#include "errors/run_time_error.h"
#include "platform/file_conventions.h"
#include "textfile/platform_errors.h"

namespace tessarel::textfile {

using platform::Access;
using platform::FileKind;

namespace {

// Why a file may not take the old RIP file's place although the old file may be written: the
// directory refuses new files, or the rename of one over this file (sticky); there is no room or
// inode for another file; or the new file cannot be given everything set on the old one (its
// owner, group, mode, extended attributes, access control list), since the system or the file
// system refuses it. Rewriting the old file in place keeps all of that.
bool only_in_place(int error) noexcept {
  return error == EACCES || error == EPERM || error == EOPNOTSUPP ||
         platform::means_disk_full(error);
}

}  // namespace

// A run that fails must leave the old RIP file as it was, so a regular file is written anew under
// a temporary name and put in the old one's place at close, with everything set on it. Where that
// would break what a sysop relies on, the file is emptied and rewritten in place instead.
WriteMode choose_write_mode(const OutputTarget& target) noexcept {
  // No file there: a new one, made under a temporary name.
  if (target.existing == nullptr) return WriteMode::replace;
  // No regular file (a character device, a FIFO, a terminal): written directly.
  if (target.existing->kind != FileKind::regular) return WriteMode::direct;
  // More than one hard link: a new file would leave the other names showing the old one.
  if (target.existing->links > 1) return WriteMode::in_place;
  // A directory that refuses new files or the rename over this one, no room or inode for a new
  // file, or a new file that cannot be given the owner, group, permission bits or extended
  // attributes set on this one.
  if (only_in_place(target.replacement_failure)) return WriteMode::in_place;
  return WriteMode::replace;
}

namespace {

// Gives the channel the temporary, which is to take the name `path` at close.
void keep_temporary(platform::FileSystem& files, OutputChannel& channel, const std::string& path,
                    platform::Temporary temporary) {
  try {
    std::string target = path;  // the one step that can fail: no memory
    channel.replace_on_close({.target = std::move(target), .temporary = std::move(temporary.path)});
  } catch (...) {
    static_cast<void>(files.close(temporary.handle));
    if (!temporary.path.empty()) static_cast<void>(files.remove(temporary.path));
    throw;
  }
  channel.attach(temporary.handle, ChannelKind::disk_file, {});
}

// Gives the channel a new temporary beside `path`, which has no file yet, with the permissions a
// new file gets there; it is to take the name `path` at close.
void replace_new(platform::FileSystem& files, OutputChannel& channel, const std::string& path) {
  auto created = files.create_temporary(path);
  if (created.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
  if (created.error != 0) raise_platform_error(created.error);
  keep_temporary(files, channel, path, std::move(created.value));
  if (const int error = files.take_new_file_permissions(channel.handle(), path); error != 0) {
    discard(files, channel);
    raise_platform_error(error);
  }
}

// Writes the file open on `handle` as it is: a regular one emptied first.
void write_through(platform::FileSystem& files, OutputChannel& channel, platform::Handle handle) {
  try {
    if (channel.attach_described(handle) == FileKind::regular) {
      if (const int error = files.truncate(handle, 0); error != 0) raise_platform_error(error);
    }
  } catch (...) {
    files.close(handle);
    throw;
  }
}

// Opens the file at `path` for writing, to be written through as it is; `existing` is what was
// found there.
void open_in_place(platform::FileSystem& files, OutputChannel& channel, const std::string& path,
                   const platform::HandleInfo& existing) {
  const auto opened = files.open(path, Access::write);
  if (opened.error == ENOENT && existing.kind == FileKind::regular) {
    replace_new(files, channel, path);  // gone since it was looked at: a new file
    return;
  }
  if (opened.error != 0) raise_platform_error(opened.error);
  write_through(files, channel, opened.value);
}

// A regular file with one name, to be replaced. Whether it may be written is asked first: a file
// refused stays untouched, even where its directory would let a new file take its place.
void replace_existing(platform::FileSystem& files, OutputChannel& channel, const std::string& path,
                      const platform::HandleInfo& existing) {
  const int refused = files.may_write(path);
  if (refused == ENOENT) {
    replace_new(files, channel, path);  // gone since it was looked at: a new file
    return;
  }
  if (refused != 0) raise_platform_error(refused);
  auto temporary = files.create_temporary(path);
  int failure = temporary.error;
  if (failure == 0) {
    // Everything set on the old file, before a byte of the new content goes in.
    failure = files.take_attributes(temporary.value.handle, path, existing);
    if (failure != 0) {
      static_cast<void>(files.close(temporary.value.handle));
      if (!temporary.value.path.empty()) static_cast<void>(files.remove(temporary.value.path));
    }
  }
  if (failure == 0) {
    keep_temporary(files, channel, path, std::move(temporary.value));
    return;
  }
  if (choose_write_mode({.existing = &existing, .replacement_failure = failure}) ==
      WriteMode::in_place) {
    const auto opened = files.open(path, Access::write);
    if (opened.error != 0) raise_platform_error(opened.error);
    write_through(files, channel, opened.value);
    return;
  }
  // Creating finds nothing only when a directory of the path is missing (it may have gone since
  // the name was resolved): that is path not found, not file not found.
  if (temporary.error == ENOENT) throw RunTimeError(errors::kPathNotFound);
  raise_platform_error(failure);
}

bool open_for_input(const Channel& channel, const platform::FileIdentity& identity) noexcept {
  for (const Channel* other = channel.next; other != nullptr; other = other->next) {
    if (other->mode() == ChannelMode::input && other->identity() == identity) return true;
  }
  return false;
}

}  // namespace

void open_for_writing(platform::FileSystem& files, OutputChannel& channel, const std::string& name,
                      bool& existed) {
  const auto followed = files.follow_links(name);
  if (followed.error != 0) raise_platform_error(followed.error);
  const std::string& path = followed.value;

  const auto status = files.status(path);
  if (status.error == ENOENT) {
    replace_new(files, channel, path);
    return;
  }
  if (status.error != 0) raise_platform_error(status.error);
  const platform::HandleInfo& existing = status.value;
  existed = existing.kind == FileKind::regular;
  // Before anything opens it for writing: writing the display file would destroy it, and a FIFO
  // read and written by the run itself would never end.
  if (open_for_input(channel, existing.identity)) throw RunTimeError(errors::kPermissionDenied);
  if (existing.kind == FileKind::directory) raise_platform_error(EISDIR);

  switch (choose_write_mode({.existing = &existing})) {
    case WriteMode::replace:
      replace_existing(files, channel, path, existing);
      return;
    case WriteMode::in_place:
    case WriteMode::direct:
      open_in_place(files, channel, path, existing);
      return;
  }
}

// The temporary's data on the disk first, so that a crash leaves the old file or the new one and
// never an empty one; then a name, if it has none; then in the old one's place in one step.
void commit(platform::FileSystem& files, OutputChannel& channel) {
  try {
    channel.flush();
  } catch (...) {
    discard(files, channel);
    throw;
  }
  const Replacement& replacement = *channel.replacement();
  int failure = files.sync(channel.handle());
  std::string linked;  // the name an unnamed temporary is given
  if (failure == 0 && replacement.temporary.empty()) {
    auto named = files.link_temporary(channel.handle(), replacement.target);
    failure = named.error;
    if (failure == 0) linked = std::move(named.value);
  }
  const std::string& temporary = replacement.temporary.empty() ? linked : replacement.temporary;
  if (const int error = files.close(channel.handle()); failure == 0) failure = error;
  if (failure == 0) failure = files.rename(temporary, replacement.target);
  if (failure != 0 && !temporary.empty()) {
    // What else could be done is done: the temporary cannot be kept under the RIP name.
    static_cast<void>(files.remove(temporary));
  }
  if (failure != 0) raise_platform_error(failure);
}

void discard(platform::FileSystem& files, const OutputChannel& channel) noexcept {
  static_cast<void>(files.close(channel.handle()));
  const Replacement* replacement = channel.replacement();
  if (replacement != nullptr && !replacement->temporary.empty()) {
    static_cast<void>(files.remove(replacement->temporary));
  }
}

}  // namespace tessarel::textfile
