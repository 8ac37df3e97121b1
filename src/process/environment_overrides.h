#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tessarel::process {

// A setting that the environment forces on or off. The five the program accepts (87, CGASNOWCHK,
// HERC, VGA, 101KEY) all choose hardware this system never uses (a terminal shows no snow), so a
// run reads none of them and behaves the same with any of them set.
// One override: the first entry that starts with the name, exactly as given, followed by "=" or a
// space. The first character after that decides: Y or T (either case) on, N or F off; any other
// character, an empty value or no such entry leaves it empty.
// The entries are read where they are: looking them up takes no memory.
std::optional<bool> look_up_override(std::span<const char* const> environment,
                                     std::string_view name);

// The width of the terminal that the display file's lines are fitted to, from the first entry
// TESSAREL_COLUMNS=: a whole number from 1 to kMaxFittedColumns in decimal digits. Without such an
// entry, or with an empty value, lines are not fitted (columns 0). Any other value is refused:
// `refused` is then the entry as it stands, for the message that ends the run.
inline constexpr std::string_view kColumnsName = "TESSAREL_COLUMNS";
struct ColumnsSetting {
  int columns = 0;
  std::string_view refused;
};
ColumnsSetting look_up_columns(std::span<const char* const> environment) noexcept;

}  // namespace tessarel::process
