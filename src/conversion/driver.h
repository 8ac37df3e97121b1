#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "conversion/column_follower.h"
#include "conversion/process_services.h"
#include "errors/run_time_error.h"
#include "strings/string_space.h"
#include "strings/string_value.h"
#include "textfile/channel_list.h"

namespace tessarel::conversion {

// The program itself: from the command tail to the finished RIP file, or to the usage message when
// no file is named. It tests nothing but whether the command tail is empty and whether the display
// file has ended; every failure is a run-time error that ends the run. Each call carries its
// location number, and the numbers rise in the order of the calls. Fitted to a terminal's width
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

  // What the program was doing when this run-time error ended it, for the line that explains the
  // report: the file involved, by the name the program built for it (empty when no file was
  // involved, or its name was being built), and the step in words. A display file not found
  // under a name joined from several arguments is said to be one.
  struct FailedStep {
    std::string subject;
    std::string action;
  };
  [[nodiscard]] FailedStep failed_step(const RunTimeError& error) const;

 private:
  // The steps of a run, each a group of calls in the order they are made.
  enum class Step {
    starting,
    taking_the_command_tail,
    opening_the_configuration,
    reading_the_path_prefix,
    reading_the_title_text,
    closing_the_configuration,
    naming_the_display_file,
    opening_the_display_file,
    naming_the_rip_file,
    creating_the_rip_file,
    writing_the_header,
    labelling_the_title_button,
    testing_for_the_end,
    reading_a_line,
    writing_a_line,
    closing_the_display_file,
    closing_the_rip_file,
    showing_the_usage_message,
  };

  // Returns the exit status of its orderly end.
  int usage_message();
  void copy();
  void settle_writes(RunTimeError& error);
  void now(Step step) noexcept { step_ = step; }

  // The string operations, each as one numbered call.
  strings::StringValue constant(std::uint32_t location, std::string_view text);
  strings::StringValue command_tail(std::uint32_t location);
  strings::StringValue concatenate(std::uint32_t location, const strings::StringValue& left,
                                   const strings::StringValue& right);
  static const strings::StringValue& load(std::uint32_t location,
                                          const strings::StringValue& variable);
  static void assign(std::uint32_t location, strings::StringValue& variable,
                     strings::StringValue value);

  // One line of the RIP file: write text, then end line.
  void write_line(std::uint32_t text_location, std::uint32_t end_location,
                  strings::StringValue text);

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
  Step step_ = Step::starting;
};

}  // namespace tessarel::conversion
