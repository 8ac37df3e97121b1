#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/call_site.h"
#include "errors/run_time_error.h"

namespace tessarel::conversion {

// The file a step of the program works on, which the line explaining a failure names.
enum class File : std::uint8_t { none, command_line, configuration, display_file, rip_file };

// The steps of the program, each a group of calls made one after the other, in their order.
enum class Step : std::uint8_t {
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

// What a step works on and what it does, in words.
struct StepRow {
  Step name;
  File file;
  std::string_view action;
};

inline constexpr auto kSteps = std::to_array<StepRow>({
    {Step::starting, File::none, "starting"},
    {Step::taking_the_command_tail, File::command_line, "taking the command tail"},
    {Step::opening_the_configuration, File::configuration, "opening the configuration"},
    {Step::reading_the_path_prefix, File::configuration, "reading its line 1, the path prefix"},
    {Step::reading_the_title_text, File::configuration, "reading its line 2, the title text"},
    {Step::closing_the_configuration, File::configuration, "closing the configuration"},
    {Step::naming_the_display_file, File::none,
     "joining the path prefix and the command tail into the display file's name"},
    {Step::opening_the_display_file, File::display_file, "opening the display file"},
    {Step::naming_the_rip_file, File::none,
     "making the RIP file's name from the path prefix and the command tail"},
    {Step::creating_the_rip_file, File::rip_file, "creating the RIP file"},
    {Step::writing_the_header, File::rip_file, "writing the RIP header"},
    {Step::labelling_the_title_button, File::configuration,
     "putting its title text into the RIP header"},
    {Step::testing_for_the_end, File::display_file, "reading the display file"},
    {Step::reading_a_line, File::display_file, "reading a line of the display file"},
    {Step::writing_a_line, File::rip_file, "writing a line to the RIP file"},
    {Step::closing_the_display_file, File::display_file, "closing the display file"},
    {Step::closing_the_rip_file, File::rip_file, "closing the RIP file"},
    {Step::showing_the_usage_message, File::none, "showing the usage message"},
});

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

// One row of the table: the call, its location number and its step. The rows hold no addresses,
// so that the table costs nothing to load.
struct SiteRow {
  Site name;
  std::uint16_t number;
  Step step;
};

// The one table of the program's calls. The numbers rise in the order of the calls; the report
// shows them. A call whose failure the orderly end meets after the RIP file is closed is said to
// be closing it, as the last step.
inline constexpr auto kCallSites = std::to_array<SiteRow>({
    {Site::main_program_start, 207, Step::starting},
    {Site::clear_screen, 214, Step::starting},
    {Site::command_tail, 218, Step::taking_the_command_tail},
    {Site::empty_string, 225, Step::taking_the_command_tail},
    {Site::compare_tail_with_empty, 229, Step::taking_the_command_tail},
    {Site::configuration_name, 241, Step::opening_the_configuration},
    {Site::open_configuration, 257, Step::opening_the_configuration},
    {Site::read_path_prefix, 267, Step::reading_the_path_prefix},
    {Site::assign_path_prefix, 274, Step::reading_the_path_prefix},
    {Site::read_title_text, 284, Step::reading_the_title_text},
    {Site::assign_title_text, 291, Step::reading_the_title_text},
    {Site::close_configuration, 298, Step::closing_the_configuration},
    {Site::load_prefix_for_display_name, 306, Step::naming_the_display_file},
    {Site::tail_for_display_name, 310, Step::naming_the_display_file},
    {Site::join_display_name, 314, Step::naming_the_display_file},
    {Site::open_display_file, 330, Step::opening_the_display_file},
    {Site::tail_for_base_name, 334, Step::naming_the_rip_file},
    {Site::dot, 341, Step::naming_the_rip_file},
    {Site::extract_base_name, 345, Step::naming_the_rip_file},
    {Site::assign_base_name, 352, Step::naming_the_rip_file},
    {Site::load_base_name, 360, Step::naming_the_rip_file},
    {Site::rip_extension, 367, Step::naming_the_rip_file},
    {Site::append_rip_extension, 371, Step::naming_the_rip_file},
    {Site::assign_base_name_with_extension, 378, Step::naming_the_rip_file},
    {Site::load_prefix_for_rip_name, 386, Step::naming_the_rip_file},
    {Site::load_base_name_for_rip_name, 394, Step::naming_the_rip_file},
    {Site::join_rip_name, 398, Step::naming_the_rip_file},
    {Site::create_rip_file, 414, Step::creating_the_rip_file},
    {Site::header_line_1, 427, Step::writing_the_header},
    {Site::write_header_line_1, 431, Step::writing_the_header},
    {Site::end_header_line_1, 435, Step::writing_the_header},
    {Site::header_line_2, 448, Step::writing_the_header},
    {Site::write_header_line_2, 452, Step::writing_the_header},
    {Site::end_header_line_2, 456, Step::writing_the_header},
    {Site::header_line_3_head, 469, Step::labelling_the_title_button},
    {Site::load_title_text, 477, Step::labelling_the_title_button},
    {Site::label_title_button, 481, Step::labelling_the_title_button},
    {Site::header_line_3_tail, 488, Step::labelling_the_title_button},
    {Site::join_header_line_3, 492, Step::labelling_the_title_button},
    {Site::write_header_line_3, 496, Step::writing_the_header},
    {Site::end_header_line_3, 500, Step::writing_the_header},
    {Site::header_line_4, 513, Step::writing_the_header},
    {Site::write_header_line_4, 517, Step::writing_the_header},
    {Site::end_header_line_4, 521, Step::writing_the_header},
    {Site::header_line_5, 534, Step::writing_the_header},
    {Site::write_header_line_5, 538, Step::writing_the_header},
    {Site::end_header_line_5, 542, Step::writing_the_header},
    {Site::test_for_the_end, 549, Step::testing_for_the_end},
    {Site::read_line, 566, Step::reading_a_line},
    {Site::assign_line, 573, Step::reading_a_line},
    {Site::load_line, 587, Step::writing_a_line},
    {Site::write_line_text, 591, Step::writing_a_line},
    {Site::end_copied_line, 595, Step::writing_a_line},
    {Site::close_display_file, 604, Step::closing_the_display_file},
    {Site::close_rip_file, 611, Step::closing_the_rip_file},
    {Site::orderly_end, 615, Step::closing_the_rip_file},
    {Site::usage_clear_screen, 622, Step::showing_the_usage_message},
    {Site::first_beep, 626, Step::showing_the_usage_message},
    {Site::second_beep, 630, Step::showing_the_usage_message},
    {Site::usage_colour, 649, Step::showing_the_usage_message},
    {Site::usage_line_1, 656, Step::showing_the_usage_message},
    {Site::print_usage_line_1, 660, Step::showing_the_usage_message},
    {Site::end_usage_line_1, 664, Step::showing_the_usage_message},
    {Site::usage_line_2, 671, Step::showing_the_usage_message},
    {Site::print_usage_line_2, 675, Step::showing_the_usage_message},
    {Site::end_usage_line_2, 679, Step::showing_the_usage_message},
    {Site::usage_orderly_end, 683, Step::showing_the_usage_message},
});

// Each step and each call has its row at the place of its name, and the numbers rise with the
// calls, so that no two calls share one.
consteval bool rows_in_order() {
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    if (static_cast<std::size_t>(kSteps[i].name) != i) return false;
  }
  for (std::size_t i = 0; i < kCallSites.size(); ++i) {
    if (static_cast<std::size_t>(kCallSites[i].name) != i) return false;
    if (i > 0 && kCallSites[i].number <= kCallSites[i - 1].number) return false;
  }
  return kSteps.size() == static_cast<std::size_t>(Step::showing_the_usage_message) + 1 &&
         kCallSites.size() == static_cast<std::size_t>(Site::usage_orderly_end) + 1;
}
static_assert(rows_in_order(), "one row for each step and each call, in their order");

[[nodiscard]] constexpr const SiteRow& row_of(Site site) noexcept {
  return kCallSites[static_cast<std::size_t>(site)];
}
[[nodiscard]] constexpr const StepRow& row_of(Step step) noexcept {
  return kSteps[static_cast<std::size_t>(step)];
}
[[nodiscard]] constexpr std::uint32_t number_of(Site site) noexcept { return row_of(site).number; }
// What a run-time error escaping the call carries: its number and its step's words.
[[nodiscard]] constexpr CallSite call_site(const SiteRow& row) noexcept {
  return {row.number, row_of(row.step).action};
}
// The same for a call by its name, which at() (errors/call_site.h) asks for when the call fails.
[[nodiscard]] constexpr CallSite call_site(Site site) noexcept { return call_site(row_of(site)); }
// The row of the call with this location number; nullptr for none.
[[nodiscard]] constexpr const SiteRow* row_numbered(std::uint32_t number) noexcept {
  for (const SiteRow& row : kCallSites) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

}  // namespace tessarel::conversion
