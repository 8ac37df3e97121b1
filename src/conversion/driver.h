#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "conversion/call_sites.h"
#include "conversion/column_follower.h"
#include "conversion/process_services.h"
#include "errors/run_time_error.h"
#include "strings/string_space.h"
#include "strings/string_value.h"
#include "textfile/channel_list.h"

namespace tessarel::conversion {

// The program itself: from the command tail to the finished RIP file, or to the usage message when
// no file is named. It tests nothing but whether the command tail is empty and whether the display
// file has ended; every failure is a run-time error that ends the run. Each call is made at its
// site, which the table of call sites (call_sites.h) numbers. Fitted to a terminal's width
// (ColumnFollower), a line of the display file is written as several RIP lines, each with its own
// write and line end.
class Driver {
 public:
  // `arguments`: how many of the program's arguments the command line was joined from, leading
  // blank ones not counted.
  Driver(ProcessServices& process, console::Console& console, textfile::ChannelList& channels,
         strings::StringSpace& space, std::string_view command_line, std::size_t arguments = 1,
         ColumnFollower columns = ColumnFollower()) noexcept
      : process_(process),
        console_(console),
        channels_(channels),
        space_(space),
        command_line_(command_line),
        arguments_(arguments),
        columns_(columns) {}

  // Ends through the process's orderly end on every path: a finished conversion and the usage
  // message return the status it gives; a run-time error leaves as the exception it is, a break
  // found at a break check as the process's ProcessEnd.
  int run();

  // Completes a run-time error that ended run() for the line that explains its report: the site
  // of its number, where a buffered write was known by its number alone, and the file its step
  // works on (RunTimeError::file), by the name the last open found on disk, else by the name the
  // driver built. A display file not found under a name joined from several arguments is said to
  // be one; a RIP file that was there is being replaced.
  void explain(RunTimeError& error) const noexcept;

 private:
  // Returns the exit status of its orderly end.
  int usage_message();
  void copy();
  void settle_writes(RunTimeError& error);
  // The file a step works on: its channel (0 for none) and its name as the program knows it
  // before an open finds it on disk.
  struct KnownFile {
    textfile::ChannelNumber channel = 0;
    std::string_view name;
  };
  [[nodiscard]] KnownFile known_file(File file) const noexcept;

  // The string operations, each as one call at its site.
  strings::StringValue constant(Site site, std::string_view text);
  strings::StringValue command_tail(Site site);
  strings::StringValue concatenate(Site site, const strings::StringValue& left,
                                   const strings::StringValue& right);
  // concatenate, for a file's name, which is kept as built for the line that explains a failure.
  strings::StringValue file_name(Site site, std::string& built, const strings::StringValue& left,
                                 const strings::StringValue& right);
  static const strings::StringValue& load(Site site, const strings::StringValue& variable);
  static void assign(Site site, strings::StringValue& variable, strings::StringValue value);

  // Writes to the RIP file, each at its site, whose number the write carries too: a write held in
  // a buffer fails when the buffer is written, and its failure names the write.
  void write(Site site, std::string_view text);
  void end_line(Site site);
  // One line of the RIP file: write text, then end line.
  void write_line(Site text_site, Site end_site, strings::StringValue text);

  ProcessServices& process_;
  console::Console& console_;
  textfile::ChannelList& channels_;
  strings::StringSpace& space_;
  std::string_view command_line_;
  std::size_t arguments_;
  ColumnFollower columns_;  // where each line of the display file is cut, if anywhere

  strings::StringValue path_prefix_;
  strings::StringValue title_text_;
  strings::StringValue base_name_;
  strings::StringValue current_line_;
  // The names of the display file and the RIP file as they were built, ended at their first 0
  // byte as open ends them.
  std::string display_name_;
  std::string rip_name_;
};

}  // namespace tessarel::conversion
