#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "conversion/process_services.h"
#include "strings/string_space.h"
#include "strings/string_value.h"
#include "textfile/channel_list.h"

namespace tessarel::conversion {

// The program itself: from the command tail to the finished RIP file, or to the usage message when
// no file is named. It tests nothing but whether the command tail is empty and whether the display
// file has ended; every failure is a run-time error that ends the run. Each call carries its
// location number, and the numbers rise in the order of the calls.
class Driver {
 public:
  Driver(ProcessServices& process, console::Console& console, textfile::ChannelList& channels,
         strings::StringSpace& space, std::string_view command_line) noexcept
      : process_(process),
        console_(console),
        channels_(channels),
        space_(space),
        command_line_(command_line) {}

  // Ends through the process's orderly end on every path; never returns.
  void run();

 private:
  void usage_message();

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

  strings::StringValue path_prefix_;
  strings::StringValue title_text_;
  strings::StringValue base_name_;
  strings::StringValue current_line_;
};

}  // namespace tessarel::conversion
