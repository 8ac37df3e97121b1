// The program that ConsoleOnRealTerminal runs in a tmux pane: it draws a usage line in yellow,
// three PC characters and a report through the console on the terminal that is its standard
// error, and writes nothing on standard output.
#include "console/console.h"
#include "platform/clock.h"
#include "platform/posix/posix_speaker.h"
#include "platform/posix/posix_terminal.h"

int main() {
  using namespace tessarel;
  platform::PosixTerminal terminal;
  platform::SteadyClock clock;
  platform::PosixSpeaker speaker(terminal);
  console::Console console(terminal, clock, speaker);
  console.clear_screen();
  console.set_colour(14, 0);
  console.print_text("YOU NEED TO SPECIFY A FILENAME TO CONVERT ON THE COMMAND LINE!");
  console.end_print_line();
  console.print_text("\x08\xb0\xdb");
  console.begin_report();
  console.write_report_text("Error 53");
  console.write_report_text(" at pgm-ctr: 257");
  console.finish();
  return 0;
}
