#pragma once

#include <string_view>

namespace tessarel::platform {

// What the platforms' file systems differ in that the code above them must know. Each platform's
// folder defines these for its own system.

// The characters that end a directory's name in a path: '/' everywhere, and on Windows its own
// '\' as well.
[[nodiscard]] std::string_view path_separators() noexcept;

// Whether a failed write's errno value means the disk has no room for the bytes: no space left,
// a file past the largest the system allows, and where the system has quotas, a quota spent.
[[nodiscard]] bool means_disk_full(int error) noexcept;

// A failure that only this system has (none of the errno values the C runtimes share), in words
// for the line that explains a report; empty for any other.
[[nodiscard]] std::string_view own_failure_in_words(int error) noexcept;

}  // namespace tessarel::platform
