#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tessarel::process {

// The five settings that the environment may force on or off; each left empty goes to detection.
// Start-up reads them, but all five choose hardware this system never uses (a terminal shows no
// snow), so nothing acts on them.
struct Overrides {
  std::optional<bool> coprocessor;        // 87
  std::optional<bool> snow_check;         // CGASNOWCHK
  std::optional<bool> hercules;           // HERC
  std::optional<bool> vga;                // VGA
  std::optional<bool> enhanced_keyboard;  // 101KEY
};

// One override: the first entry that starts with the name, exactly as given, followed by "=" or a
// space. The first character after that decides: Y or T (either case) on, N or F off; any other
// character, an empty value or no such entry leaves it empty.
// The entries are read where they are: looking them up takes no memory.
std::optional<bool> look_up_override(std::span<const char* const> environment,
                                     std::string_view name);

// All five, looked up in the order 87, CGASNOWCHK, HERC, VGA, 101KEY.
Overrides look_up_overrides(std::span<const char* const> environment);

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
