#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tessarel::testing {

// A real terminal for end-to-end tests: a detached tmux session of a fixed size on a server of
// its own, running one shell command. The pane can be read back, with or without its colours.
class TmuxPane {
 public:
  // Runs `command` with bash in `directory`; its exit status is kept for exit_status().
  TmuxPane(int rows, int columns, const std::string& command,
           const std::filesystem::path& directory);
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;
  ~TmuxPane();

  static bool available();

  // The pane's rows as plain text, trailing blanks removed, one line per row.
  std::string text();
  // The same with the terminal's colour sequences.
  std::string text_with_colours();
  // Cursor row and column, 1-based, and whether it is visible.
  struct Cursor {
    int row = 0;
    int column = 0;
    bool visible = false;
  };
  Cursor cursor();
  void send_keys(const std::string& keys);

  // Waits, at most `limit`, until the pane's text holds `needle` (or stops holding it).
  bool wait_for_text(const std::string& needle, bool present = true,
                     std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits, at most `limit`, for the command to end; its exit status.
  std::optional<int> exit_status(std::chrono::milliseconds limit = std::chrono::seconds(20));

 private:
  std::string tmux(const std::string& arguments);

  std::string socket_;
  std::filesystem::path status_file_;
};

}  // namespace tessarel::testing
