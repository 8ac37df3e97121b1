#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tessarel::program {

inline constexpr std::string_view kVersion = "tessarel 1.0\n";

// A short help for the user who types --help: the synopsis, what is read and written and where,
// the configuration's two lines, the exit statuses and where to read more.
inline constexpr std::string_view kHelp =
    "Usage: tessarel FILE\n"
    "Converts the bulletin-board display file FILE (plain text or ANSI art in\n"
    "CP437) into a RIP file: a fixed RIPscrip header, then every line of FILE.\n"
    "The RIP file lands beside FILE, named FILE up to the first '.' of its last\n"
    "part, then .RIP: HELLO1.BBS gives HELLO1.RIP.\n"
    "\n"
    "TESSAREL.CFG, read from the current directory, holds two lines, each ended\n"
    "by CR or CR LF:\n"
    "  line 1  the path prefix, put in front of both file names as written\n"
    "          (end it with /; leave it empty for the current directory)\n"
    "  line 2  the title text, the label of the RIP header's title button\n"
    "\n"
    "TESSAREL_COLUMNS=N in the environment (N from 1 to 82; 80 for most art)\n"
    "writes each line as an N-column ANSI terminal lays it out: where that\n"
    "terminal would wrap, the line goes on in a new line of the RIP file, whose\n"
    "text window does not wrap. Unset or empty: every line as it is.\n"
    "\n"
    "The screen is standard error when that is a terminal: it is cleared at the\n"
    "start, and a failure shows there as one line, \"Error N at pgm-ctr: L\".\n"
    "Otherwise standard error gets that line as plain text, and one more that\n"
    "says in words what failed. Standard output gets nothing but the message of\n"
    "a failed start-up check.\n"
    "\n"
    "Exit status: 0 converted; 1 a start-up check failed; 2 no FILE named, the\n"
    "usage shown, or TESSAREL_COLUMNS refused; 130 stopped by the break key\n"
    "(Ctrl+C); any other: the number of the error reported.\n"
    "\n"
    "Options, each alone on the command line:\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n"
    "\n"
    "See tessarel(1).\n";

// The text to write on standard output instead of a run, when the argument list is exactly one
// of the words --help, -h or --version. Any other list is a command tail, so a display file of
// that name is converted when given as ./--help.
[[nodiscard]] std::optional<std::string_view> answer_to_option(
    std::span<const char* const> arguments) noexcept;

}  // namespace tessarel::program
