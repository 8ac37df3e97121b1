#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "errors/call_site.h"
#include "errors/run_time_error.h"

namespace tessarel::conversion {

// The file a step of the program works on, which the line explaining a failure names.
enum class File : std::uint8_t { none, command_line, configuration, display_file, rip_file };

// A step of the program, a group of calls made one after the other: the file they work on and
// what they do, in words.
struct Step {
  File file;
  std::string_view action;
};

inline constexpr Step kStarting{File::none, "starting"};
inline constexpr Step kTakingTheCommandTail{File::command_line, "taking the command tail"};
inline constexpr Step kOpeningTheConfiguration{File::configuration, "opening the configuration"};
inline constexpr Step kReadingThePathPrefix{File::configuration,
                                            "reading its line 1, the path prefix"};
inline constexpr Step kReadingTheTitleText{File::configuration,
                                           "reading its line 2, the title text"};
inline constexpr Step kClosingTheConfiguration{File::configuration, "closing the configuration"};
inline constexpr Step kNamingTheDisplayFile{
    File::none, "joining the path prefix and the command tail into the display file's name"};
inline constexpr Step kOpeningTheDisplayFile{File::display_file, "opening the display file"};
inline constexpr Step kNamingTheRipFile{
    File::none, "making the RIP file's name from the path prefix and the command tail"};
inline constexpr Step kCreatingTheRipFile{File::rip_file, "creating the RIP file"};
inline constexpr Step kWritingTheHeader{File::rip_file, "writing the RIP header"};
inline constexpr Step kLabellingTheTitleButton{File::configuration,
                                               "putting its title text into the RIP header"};
inline constexpr Step kTestingForTheEnd{File::display_file, "reading the display file"};
inline constexpr Step kReadingALine{File::display_file, "reading a line of the display file"};
inline constexpr Step kWritingALine{File::rip_file, "writing a line to the RIP file"};
inline constexpr Step kClosingTheDisplayFile{File::display_file, "closing the display file"};
inline constexpr Step kClosingTheRipFile{File::rip_file, "closing the RIP file"};
inline constexpr Step kShowingTheUsageMessage{File::none, "showing the usage message"};

// Every call of the driver and of the usage message, by name, in the order the program makes
// them. kCallSites gives each its number and its step.
enum class Site : std::uint8_t {
  main_program_start,
  clear_screen,
  command_tail,
  empty_string,
  compare_tail_with_empty,
  configuration_name,
  open_configuration,
  read_path_prefix,
  assign_path_prefix,
  read_title_text,
  assign_title_text,
  close_configuration,
  load_prefix_for_display_name,
  tail_for_display_name,
  join_display_name,
  open_display_file,
  tail_for_base_name,
  dot,
  extract_base_name,
  assign_base_name,
  load_base_name,
  rip_extension,
  append_rip_extension,
  assign_base_name_with_extension,
  load_prefix_for_rip_name,
  load_base_name_for_rip_name,
  join_rip_name,
  create_rip_file,
  header_line_1,
  write_header_line_1,
  end_header_line_1,
  header_line_2,
  write_header_line_2,
  end_header_line_2,
  header_line_3_head,
  load_title_text,
  label_title_button,
  header_line_3_tail,
  join_header_line_3,
  write_header_line_3,
  end_header_line_3,
  header_line_4,
  write_header_line_4,
  end_header_line_4,
  header_line_5,
  write_header_line_5,
  end_header_line_5,
  test_for_the_end,
  read_line,
  assign_line,
  load_line,
  write_line_text,
  end_copied_line,
  close_display_file,
  close_rip_file,
  orderly_end,
  // The usage message.
  usage_clear_screen,
  first_beep,
  second_beep,
  usage_colour,
  usage_line_1,
  print_usage_line_1,
  end_usage_line_1,
  usage_line_2,
  print_usage_line_2,
  end_usage_line_2,
  usage_orderly_end,
};

// One row of the table: the call, what a run-time error escaping it carries (its number and its
// step's words), and its step.
struct SiteRow {
  constexpr SiteRow(Site site, std::uint32_t number, const Step& its_step) noexcept
      : name(site), call{number, its_step.action}, step(&its_step) {}

  Site name;
  CallSite call;
  const Step* step;
};

// The one table of the program's calls. The numbers rise in the order of the calls; the report
// shows them. A call whose failure the orderly end meets after the RIP file is closed is said to
// be closing it, as the last step.
inline constexpr auto kCallSites = std::to_array<SiteRow>({
    {Site::main_program_start, 207, kStarting},
    {Site::clear_screen, 214, kStarting},
    {Site::command_tail, 218, kTakingTheCommandTail},
    {Site::empty_string, 225, kTakingTheCommandTail},
    {Site::compare_tail_with_empty, 229, kTakingTheCommandTail},
    {Site::configuration_name, 241, kOpeningTheConfiguration},
    {Site::open_configuration, 257, kOpeningTheConfiguration},
    {Site::read_path_prefix, 267, kReadingThePathPrefix},
    {Site::assign_path_prefix, 274, kReadingThePathPrefix},
    {Site::read_title_text, 284, kReadingTheTitleText},
    {Site::assign_title_text, 291, kReadingTheTitleText},
    {Site::close_configuration, 298, kClosingTheConfiguration},
    {Site::load_prefix_for_display_name, 306, kNamingTheDisplayFile},
    {Site::tail_for_display_name, 310, kNamingTheDisplayFile},
    {Site::join_display_name, 314, kNamingTheDisplayFile},
    {Site::open_display_file, 330, kOpeningTheDisplayFile},
    {Site::tail_for_base_name, 334, kNamingTheRipFile},
    {Site::dot, 341, kNamingTheRipFile},
    {Site::extract_base_name, 345, kNamingTheRipFile},
    {Site::assign_base_name, 352, kNamingTheRipFile},
    {Site::load_base_name, 360, kNamingTheRipFile},
    {Site::rip_extension, 367, kNamingTheRipFile},
    {Site::append_rip_extension, 371, kNamingTheRipFile},
    {Site::assign_base_name_with_extension, 378, kNamingTheRipFile},
    {Site::load_prefix_for_rip_name, 386, kNamingTheRipFile},
    {Site::load_base_name_for_rip_name, 394, kNamingTheRipFile},
    {Site::join_rip_name, 398, kNamingTheRipFile},
    {Site::create_rip_file, 414, kCreatingTheRipFile},
    {Site::header_line_1, 427, kWritingTheHeader},
    {Site::write_header_line_1, 431, kWritingTheHeader},
    {Site::end_header_line_1, 435, kWritingTheHeader},
    {Site::header_line_2, 448, kWritingTheHeader},
    {Site::write_header_line_2, 452, kWritingTheHeader},
    {Site::end_header_line_2, 456, kWritingTheHeader},
    {Site::header_line_3_head, 469, kLabellingTheTitleButton},
    {Site::load_title_text, 477, kLabellingTheTitleButton},
    {Site::label_title_button, 481, kLabellingTheTitleButton},
    {Site::header_line_3_tail, 488, kLabellingTheTitleButton},
    {Site::join_header_line_3, 492, kLabellingTheTitleButton},
    {Site::write_header_line_3, 496, kWritingTheHeader},
    {Site::end_header_line_3, 500, kWritingTheHeader},
    {Site::header_line_4, 513, kWritingTheHeader},
    {Site::write_header_line_4, 517, kWritingTheHeader},
    {Site::end_header_line_4, 521, kWritingTheHeader},
    {Site::header_line_5, 534, kWritingTheHeader},
    {Site::write_header_line_5, 538, kWritingTheHeader},
    {Site::end_header_line_5, 542, kWritingTheHeader},
    {Site::test_for_the_end, 549, kTestingForTheEnd},
    {Site::read_line, 566, kReadingALine},
    {Site::assign_line, 573, kReadingALine},
    {Site::load_line, 587, kWritingALine},
    {Site::write_line_text, 591, kWritingALine},
    {Site::end_copied_line, 595, kWritingALine},
    {Site::close_display_file, 604, kClosingTheDisplayFile},
    {Site::close_rip_file, 611, kClosingTheRipFile},
    {Site::orderly_end, 615, kClosingTheRipFile},
    {Site::usage_clear_screen, 622, kShowingTheUsageMessage},
    {Site::first_beep, 626, kShowingTheUsageMessage},
    {Site::second_beep, 630, kShowingTheUsageMessage},
    {Site::usage_colour, 649, kShowingTheUsageMessage},
    {Site::usage_line_1, 656, kShowingTheUsageMessage},
    {Site::print_usage_line_1, 660, kShowingTheUsageMessage},
    {Site::end_usage_line_1, 664, kShowingTheUsageMessage},
    {Site::usage_line_2, 671, kShowingTheUsageMessage},
    {Site::print_usage_line_2, 675, kShowingTheUsageMessage},
    {Site::end_usage_line_2, 679, kShowingTheUsageMessage},
    {Site::usage_orderly_end, 683, kShowingTheUsageMessage},
});

// Each call has its row at the place of its name, and the numbers rise with the calls, so that no
// two calls share one.
consteval bool rows_in_order() {
  for (std::size_t i = 0; i < kCallSites.size(); ++i) {
    if (static_cast<std::size_t>(kCallSites[i].name) != i) return false;
    if (i > 0 && kCallSites[i].call.number <= kCallSites[i - 1].call.number) return false;
  }
  return kCallSites.size() == static_cast<std::size_t>(Site::usage_orderly_end) + 1;
}
static_assert(rows_in_order(), "one row for each call, in the order of the calls");

[[nodiscard]] constexpr const SiteRow& row_of(Site site) noexcept {
  return kCallSites[static_cast<std::size_t>(site)];
}
[[nodiscard]] constexpr std::uint32_t number_of(Site site) noexcept {
  return row_of(site).call.number;
}
// The row of the call with this location number; nullptr for none.
[[nodiscard]] constexpr const SiteRow* row_numbered(std::uint32_t number) noexcept {
  for (const SiteRow& row : kCallSites) {
    if (row.call.number == number) return &row;
  }
  return nullptr;
}

// Makes the call at its site (errors/call_site.h).
template <typename Call>
decltype(auto) at(Site site, Call&& call) {
  return tessarel::at(row_of(site).call, std::forward<Call>(call));
}

}  // namespace tessarel::conversion
