#include "conversion/driver.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>

#include "conversion/command_tail.h"
#include "conversion/rip_header.h"
#include "errors/call_site.h"
#include "errors/exit_status.h"
#include "textfile/file_name.h"
#include "textfile/lines.h"
#include "textfile/unseen_copy.h"

namespace tessarel::conversion {

using strings::StringValue;
using textfile::ChannelNumber;

namespace {

constexpr ChannelNumber kConfigChannel = 1;
constexpr ChannelNumber kDisplayChannel = 2;
constexpr ChannelNumber kRipChannel = 3;

constexpr std::string_view kConfigFileName = "TESSAREL.CFG";

}  // namespace

int Driver::run() {
  at(207, [&] { process_.main_program_start(); });
  at(214, [&] { console_.clear_screen(); });
  {
    now(Step::taking_the_command_tail);
    StringValue tail = command_tail(218);
    StringValue empty = constant(225, "");
    if (at(229, [&] { return tail == empty; })) return usage_message();
  }

  // The configuration: the path prefix and the title text, its first two lines. They may end in
  // CR, CR LF or LF: a LF in a path or a title is never meant.
  now(Step::opening_the_configuration);
  StringValue config_name = constant(241, kConfigFileName);
  at(257, [&] {
    channels_.open_input(kConfigChannel, std::move(config_name), textfile::LineEnds::any);
  });
  now(Step::reading_the_path_prefix);
  assign(274, path_prefix_, at(267, [&] { return read_line(channels_, space_, kConfigChannel); }));
  now(Step::reading_the_title_text);
  assign(291, title_text_, at(284, [&] { return read_line(channels_, space_, kConfigChannel); }));
  now(Step::closing_the_configuration);
  at(298, [&] { channels_.close(kConfigChannel); });

  // The display file: the path prefix followed by the command tail.
  now(Step::naming_the_display_file);
  StringValue display_name = concatenate(314, load(306, path_prefix_), command_tail(310));
  now(Step::opening_the_display_file);
  at(330, [&] { channels_.open_input(kDisplayChannel, std::move(display_name)); });

  // The RIP file: the path prefix, the command tail up to the first "." of its last path
  // component, and ".RIP". Only the command tail is searched, never the prefix.
  now(Step::naming_the_rip_file);
  {
    StringValue tail = command_tail(334);
    StringValue dot = constant(341, ".");
    assign(352, base_name_, at(345, [&] { return extract_before(space_, std::move(tail), dot); }));
  }
  assign(378, base_name_, concatenate(371, load(360, base_name_), constant(367, ".RIP")));
  StringValue rip_name = concatenate(398, load(386, path_prefix_), load(394, base_name_));
  now(Step::creating_the_rip_file);
  at(414, [&] { channels_.open_output(kRipChannel, std::move(rip_name)); });
  textfile::copy_unseen(channels_, kDisplayChannel, kRipChannel);
  try {
    copy();
  } catch (RunTimeError& error) {
    settle_writes(error);
    throw;
  }
  return at(615, [&] { return process_.orderly_end(kConverted); });
}

// The header and every line of the display file, into the RIP file, which is then closed.
void Driver::copy() {
  // The header, its third line labelling the title button with the configuration's title text.
  now(Step::writing_the_header);
  write_line(431, 435, constant(427, kHeaderLine1));
  write_line(452, 456, constant(448, kHeaderLine2));
  now(Step::labelling_the_title_button);
  // The title goes in as a RIPscrip text parameter, so that the terminal shows it as typed.
  StringValue labelled;
  {
    const StringValue head = constant(469, kHeaderLine3Head);
    const StringValue& title = load(477, title_text_);
    labelled = at(481, [&] { return space_.concatenate(head, rip_text(space_, title)); });
  }
  StringValue line3 = concatenate(492, labelled, constant(488, kHeaderLine3Tail));
  labelled = StringValue();
  now(Step::writing_the_header);
  write_line(496, 500, std::move(line3));
  write_line(517, 521, constant(513, kHeaderLine4));
  write_line(538, 542, constant(534, kHeaderLine5));

  // Every line of the display file, until its data ends. While the copy is unseen and lines are
  // not fitted to a width, the lines the large block holds whole go across first, as the calls
  // below would copy them, without a string value each; the calls below take the line the block
  // does not hold.
  for (;;) {
    if (!columns_.fits()) copy_held_lines(channels_, kDisplayChannel, kRipChannel, 591, 595);
    now(Step::testing_for_the_end);
    if (at(549, [&] { return end_of_file(channels_, kDisplayChannel); })) break;
    now(Step::reading_a_line);
    assign(573, current_line_,
           at(566, [&] { return read_line(channels_, space_, kDisplayChannel); }));
    now(Step::writing_a_line);
    // The line as one RIP line, or, fitted to a width, as one RIP line for each screen row.
    std::string_view rest = load(587, current_line_).view();
    do {
      const std::string_view piece = columns_.take_piece(rest);
      at(591, [&] { write_text(channels_, kRipChannel, piece, 591); });
      at(595, [&] { end_line(channels_, kRipChannel, 595); });
    } while (!rest.empty());
  }

  now(Step::closing_the_display_file);
  at(604, [&] { channels_.close(kDisplayChannel); });
  now(Step::closing_the_rip_file);
  at(611, [&] { channels_.close(kRipChannel); });
}

// A failure that ends the copy while the RIP file's writes are held back in its buffer: the writes
// are made now, as they would have been before the failure, and one that fails is the failure
// reported. Either way the step is that of the write, when a write failed.
void Driver::settle_writes(RunTimeError& error) {
  try {
    flush(channels_, kRipChannel);
  } catch (RunTimeError& write_error) {
    error = write_error;
  }
  constexpr std::array<std::uint32_t, 10> kHeaderWrites = {431, 435, 452, 456, 496,
                                                           500, 517, 521, 538, 542};
  if (error.location() == 591 || error.location() == 595) {
    now(Step::writing_a_line);
  } else if (std::ranges::find(kHeaderWrites, error.location()) != kHeaderWrites.end()) {
    now(Step::writing_the_header);
  }
}

namespace {

enum class Subject { none, command_line, configuration, display_file, rip_file };

struct StepInWords {
  Subject subject;
  std::string_view action;
};

// Each step of Driver::Step, in its order: the file it works on and what it does, in words.
constexpr std::array<StepInWords, 18> kStepsInWords = {{
    {Subject::none, "starting"},
    {Subject::command_line, "taking the command tail"},
    {Subject::configuration, "opening the configuration"},
    {Subject::configuration, "reading its line 1, the path prefix"},
    {Subject::configuration, "reading its line 2, the title text"},
    {Subject::configuration, "closing the configuration"},
    {Subject::none, "joining the path prefix and the command tail into the display file's name"},
    {Subject::display_file, "opening the display file"},
    {Subject::none, "making the RIP file's name from the path prefix and the command tail"},
    {Subject::rip_file, "creating the RIP file"},
    {Subject::rip_file, "writing the RIP header"},
    {Subject::configuration, "putting its title text into the RIP header"},
    {Subject::display_file, "reading the display file"},
    {Subject::display_file, "reading a line of the display file"},
    {Subject::rip_file, "writing a line to the RIP file"},
    {Subject::display_file, "closing the display file"},
    {Subject::rip_file, "closing the RIP file"},
    {Subject::none, "showing the usage message"},
}};

// A name as open sees it: ended at its first 0 byte.
std::string as_opened(std::string name) {
  name.resize(std::min(name.find('\0'), name.size()));
  return name;
}

// The channel of the file a step works on; 0 for none.
ChannelNumber channel_of(Subject subject) {
  switch (subject) {
    case Subject::configuration:
      return kConfigChannel;
    case Subject::display_file:
      return kDisplayChannel;
    case Subject::rip_file:
      return kRipChannel;
    case Subject::none:
    case Subject::command_line:
      break;
  }
  return 0;
}

// The file a step works on, by the name the driver built for it.
std::string subject_name(Subject subject, std::string_view path_prefix,
                         std::string_view command_line, std::string_view base_name) {
  switch (subject) {
    case Subject::none:
      break;
    case Subject::command_line:
      return "command line";
    case Subject::configuration:
      return std::string(kConfigFileName);
    case Subject::display_file:
      return as_opened(std::string(path_prefix) +
                       std::string(without_leading_spaces(command_line)));
    case Subject::rip_file:
      return as_opened(std::string(path_prefix) + std::string(base_name));
  }
  return {};
}

}  // namespace

Driver::FailedStep Driver::failed_step(const RunTimeError& error) const {
  static_assert(
      kStepsInWords.size() == static_cast<std::size_t>(Step::showing_the_usage_message) + 1,
      "one row for each step");
  const StepInWords& words = kStepsInWords.at(static_cast<std::size_t>(step_));
  FailedStep failed;
  try {
    failed.action = words.action;
    // A shell gives `tessarel *.ans` every matching name as an argument of its own, and they are
    // joined into one name, as a command tail is: say so where that name is not found.
    const bool not_found =
        error.number() == errors::kFileNotFound || error.number() == errors::kPathNotFound;
    if (step_ == Step::opening_the_display_file && not_found && arguments_ > 1) {
      failed.action += "; the " + std::to_string(arguments_) +
                       " arguments were taken as one name: convert one file per run";
    }
    // The file by the name it has on disk, once an open has found it; else as it was built.
    const ChannelNumber channel = channel_of(words.subject);
    const textfile::ChannelList::NameOnDisk on_disk =
        channel != 0 ? channels_.name_on_disk(channel) : textfile::ChannelList::NameOnDisk{};
    failed.subject = on_disk.name.empty() ? subject_name(words.subject, path_prefix_.view(),
                                                         command_line_, base_name_.view())
                                          : on_disk.name;
    if (step_ == Step::creating_the_rip_file && on_disk.existed) {
      failed.action = "replacing the RIP file";
    }
  } catch (const std::bad_alloc&) {  // NOLINT(bugprone-empty-catch): said with what was made
  }
  return failed;
}

StringValue Driver::constant(std::uint32_t location, std::string_view text) {
  return at(location, [&] { return space_.store(text); });
}

StringValue Driver::command_tail(std::uint32_t location) {
  return at(location, [&] { return conversion::command_tail(space_, command_line_); });
}

StringValue Driver::concatenate(std::uint32_t location, const StringValue& left,
                                const StringValue& right) {
  return at(location, [&] { return space_.concatenate(left, right); });
}

const StringValue& Driver::load(std::uint32_t /*location*/, const StringValue& variable) {
  return variable;  // lending a variable out cannot fail
}

void Driver::assign(std::uint32_t /*location*/, StringValue& variable, StringValue value) {
  variable = std::move(value);  // a temporary is taken over; nothing can fail
}

void Driver::write_line(std::uint32_t text_location, std::uint32_t end_location, StringValue text) {
  at(text_location, [&] { write_text(channels_, kRipChannel, text, text_location); });
  text = StringValue();
  at(end_location, [&] { end_line(channels_, kRipChannel, end_location); });
}

}  // namespace tessarel::conversion
