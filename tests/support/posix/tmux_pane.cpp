#include "support/posix/tmux_pane.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tessarel::testing {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

}  // namespace

bool TmuxPane::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

namespace {

// A server name of its own for each pane, so tests never meet each other's sessions.
std::string new_socket_name() {
  static int sessions = 0;
  return "tessarel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
}

}  // namespace

TmuxPane::TmuxPane(int rows, int columns, const std::string& command,
                   const std::filesystem::path& directory)
    : socket_(new_socket_name()), status_file_(directory / ("." + socket_ + ".status")) {
  // The shell stays after the command so the pane can still be read; the status file says
  // when the command is over.
  const std::string script = command + "; echo $? >" + quoted(status_file_.string()) + ".tmp; mv " +
                             quoted(status_file_.string() + ".tmp") + " " +
                             quoted(status_file_.string()) + "; sleep 600";
  tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       quoted(directory.string()) + " " +
       quoted("env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=xterm-256color bash "
              "--norc --noprofile -c " +
              quoted(script)));
}

TmuxPane::~TmuxPane() {
  try {
    tmux("kill-server");
  } catch (...) {  // NOLINT(bugprone-empty-catch): the server ends with its last session anyway
  }
  std::error_code ignored;
  std::filesystem::remove(status_file_, ignored);
}

std::string TmuxPane::tmux(const std::string& arguments) {
  return output_of("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string TmuxPane::text() { return tmux("capture-pane -p"); }

std::string TmuxPane::text_with_colours() { return tmux("capture-pane -p -e"); }

TmuxPane::Cursor TmuxPane::cursor() {
  const std::string info = tmux("display -p '#{cursor_y} #{cursor_x} #{cursor_flag}'");
  Cursor cursor;
  int visible = 0;
  if (std::sscanf(info.c_str(), "%d %d %d", &cursor.row, &cursor.column, &visible) == 3) {
    ++cursor.row;
    ++cursor.column;
    cursor.visible = visible == 1;
  }
  return cursor;
}

void TmuxPane::send_keys(const std::string& keys) { tmux("send-keys " + keys); }

bool TmuxPane::wait_for_text(const std::string& needle, bool present,
                             std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    if ((text().find(needle) != std::string::npos) == present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::optional<int> TmuxPane::exit_status(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    std::ifstream in(status_file_);
    int status = 0;
    if (in >> status) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

}  // namespace tessarel::testing
