#include "conversion/driver.h"

#include "conversion/command_tail.h"
#include "conversion/rip_header.h"
#include "errors/call_site.h"
#include "errors/exit_status.h"
#include "textfile/lines.h"

namespace tessarel::conversion {

using strings::StringValue;
using textfile::ChannelNumber;

namespace {

constexpr ChannelNumber kConfigChannel = 1;
constexpr ChannelNumber kDisplayChannel = 2;
constexpr ChannelNumber kRipChannel = 3;

constexpr std::string_view kConfigFileName = "TESSAREL.CFG";

}  // namespace

void Driver::run() {
  at(207, [&] { process_.main_program_start(); });
  at(214, [&] { console_.clear_screen(); });
  {
    StringValue tail = command_tail(218);
    StringValue empty = constant(225, "");
    if (at(229, [&] { return tail == empty; })) usage_message();
  }

  // The configuration: the path prefix and the title text, its first two lines.
  StringValue config_name = constant(241, kConfigFileName);
  at(257, [&] { channels_.open_input(kConfigChannel, std::move(config_name)); });
  assign(274, path_prefix_, at(267, [&] { return read_line(channels_, space_, kConfigChannel); }));
  assign(291, title_text_, at(284, [&] { return read_line(channels_, space_, kConfigChannel); }));
  at(298, [&] { channels_.close(kConfigChannel); });

  // The display file: the path prefix followed by the command tail.
  StringValue display_name = concatenate(314, load(306, path_prefix_), command_tail(310));
  at(330, [&] { channels_.open_input(kDisplayChannel, std::move(display_name)); });

  // The RIP file: the path prefix, the command tail up to the first "." of its last path
  // component, and ".RIP". Only the command tail is searched, never the prefix.
  {
    StringValue tail = command_tail(334);
    StringValue dot = constant(341, ".");
    assign(352, base_name_, at(345, [&] { return extract_before(space_, std::move(tail), dot); }));
  }
  assign(378, base_name_, concatenate(371, load(360, base_name_), constant(367, ".RIP")));
  StringValue rip_name = concatenate(398, load(386, path_prefix_), load(394, base_name_));
  at(414, [&] { channels_.open_output(kRipChannel, std::move(rip_name)); });

  // The header, its third line labelling the title button with the configuration's title text.
  write_line(431, 435, constant(427, kHeaderLine1));
  write_line(452, 456, constant(448, kHeaderLine2));
  StringValue labelled = concatenate(481, constant(469, kHeaderLine3Head), load(477, title_text_));
  write_line(496, 500, concatenate(492, labelled, constant(488, kHeaderLine3Tail)));
  labelled = StringValue();
  write_line(517, 521, constant(513, kHeaderLine4));
  write_line(538, 542, constant(534, kHeaderLine5));

  // Every line of the display file, until its data ends.
  while (!at(549, [&] { return channels_.end_of_file(kDisplayChannel); })) {
    assign(573, current_line_,
           at(566, [&] { return read_line(channels_, space_, kDisplayChannel); }));
    const StringValue& line = load(587, current_line_);
    at(591, [&] { write_text(channels_, kRipChannel, line); });
    at(595, [&] { end_line(channels_, kRipChannel); });
  }

  at(604, [&] { channels_.close(kDisplayChannel); });
  at(611, [&] { channels_.close(kRipChannel); });
  at(615, [&] { process_.orderly_end(kConverted); });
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
  at(text_location, [&] { write_text(channels_, kRipChannel, text); });
  text = StringValue();
  at(end_location, [&] { end_line(channels_, kRipChannel); });
}

}  // namespace tessarel::conversion
