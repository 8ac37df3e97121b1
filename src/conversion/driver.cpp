#include "conversion/driver.h"

#include <new>
#include <string>
#include <string_view>

#include "conversion/call_sites.h"
#include "conversion/command_tail.h"
#include "conversion/rip_header.h"
#include "errors/exit_status.h"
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
  at(Site::main_program_start, [&] { process_.main_program_start(); });
  at(Site::clear_screen, [&] { console_.clear_screen(); });
  {
    StringValue tail = command_tail(Site::command_tail);
    StringValue empty = constant(Site::empty_string, "");
    if (at(Site::compare_tail_with_empty, [&] { return tail == empty; })) return usage_message();
  }

  // The configuration: the path prefix and the title text, its first two lines. They may end in
  // CR, CR LF or LF: a LF in a path or a title is never meant.
  StringValue config_name = constant(Site::configuration_name, kConfigFileName);
  at(Site::open_configuration, [&] {
    channels_.open_input(kConfigChannel, std::move(config_name), textfile::LineEnds::any);
  });
  assign(Site::assign_path_prefix, path_prefix_,
         at(Site::read_path_prefix, [&] { return read_line(channels_, space_, kConfigChannel); }));
  assign(Site::assign_title_text, title_text_,
         at(Site::read_title_text, [&] { return read_line(channels_, space_, kConfigChannel); }));
  at(Site::close_configuration, [&] { channels_.close(kConfigChannel); });

  // The display file: the path prefix followed by the command tail.
  StringValue display_name = file_name(Site::join_display_name, display_name_,
                                       load(Site::load_prefix_for_display_name, path_prefix_),
                                       command_tail(Site::tail_for_display_name));
  at(Site::open_display_file,
     [&] { channels_.open_input(kDisplayChannel, std::move(display_name)); });

  // The RIP file: the path prefix, the command tail up to the first "." of its last path
  // component, and ".RIP". Only the command tail is searched, never the prefix.
  {
    StringValue tail = command_tail(Site::tail_for_base_name);
    StringValue dot = constant(Site::dot, ".");
    assign(Site::assign_base_name, base_name_, at(Site::extract_base_name, [&] {
             return extract_before(space_, std::move(tail), dot);
           }));
  }
  assign(Site::assign_base_name_with_extension, base_name_,
         concatenate(Site::append_rip_extension, load(Site::load_base_name, base_name_),
                     constant(Site::rip_extension, ".RIP")));
  StringValue rip_name =
      file_name(Site::join_rip_name, rip_name_, load(Site::load_prefix_for_rip_name, path_prefix_),
                load(Site::load_base_name_for_rip_name, base_name_));
  at(Site::create_rip_file, [&] { channels_.open_output(kRipChannel, std::move(rip_name)); });
  textfile::copy_unseen(channels_, kDisplayChannel, kRipChannel);
  try {
    copy();
  } catch (RunTimeError& error) {
    settle_writes(error);
    throw;
  }
  return at(Site::orderly_end, [&] { return process_.orderly_end(kConverted); });
}

// The header and every line of the display file, into the RIP file, which is then closed.
void Driver::copy() {
  // The header, its third line labelling the title button with the configuration's title text.
  write_line(Site::write_header_line_1, Site::end_header_line_1,
             constant(Site::header_line_1, kHeaderLine1));
  write_line(Site::write_header_line_2, Site::end_header_line_2,
             constant(Site::header_line_2, kHeaderLine2));
  // The title goes in as a RIPscrip text parameter, so that the terminal shows it as typed.
  StringValue labelled;
  {
    const StringValue head = constant(Site::header_line_3_head, kHeaderLine3Head);
    const StringValue& title = load(Site::load_title_text, title_text_);
    labelled = at(Site::label_title_button,
                  [&] { return space_.concatenate(head, rip_text(space_, title)); });
  }
  StringValue line3 = concatenate(Site::join_header_line_3, labelled,
                                  constant(Site::header_line_3_tail, kHeaderLine3Tail));
  labelled = StringValue();
  write_line(Site::write_header_line_3, Site::end_header_line_3, std::move(line3));
  write_line(Site::write_header_line_4, Site::end_header_line_4,
             constant(Site::header_line_4, kHeaderLine4));
  write_line(Site::write_header_line_5, Site::end_header_line_5,
             constant(Site::header_line_5, kHeaderLine5));

  // Every line of the display file, until its data ends. While the copy is unseen and lines are
  // not fitted to a width, the lines the large block holds whole go across first, as the calls
  // below would copy them, without a string value each; the calls below take the line the block
  // does not hold.
  for (;;) {
    if (!columns_.fits()) {
      copy_held_lines(channels_, kDisplayChannel, kRipChannel, number_of(Site::write_line_text),
                      number_of(Site::end_copied_line));
    }
    if (at(Site::test_for_the_end, [&] { return end_of_file(channels_, kDisplayChannel); })) break;
    assign(Site::assign_line, current_line_,
           at(Site::read_line, [&] { return read_line(channels_, space_, kDisplayChannel); }));
    // The line as one RIP line, or, fitted to a width, as one RIP line for each screen row.
    std::string_view rest = load(Site::load_line, current_line_).view();
    do {
      write(Site::write_line_text, columns_.take_piece(rest));
      end_line(Site::end_copied_line);
    } while (!rest.empty());
  }

  at(Site::close_display_file, [&] { channels_.close(kDisplayChannel); });
  at(Site::close_rip_file, [&] { channels_.close(kRipChannel); });
}

// A failure that ends the copy while the RIP file's writes are held back in its buffer: the writes
// are made now, as they would have been before the failure, and one that fails is the failure
// reported, at the site of that write.
void Driver::settle_writes(RunTimeError& error) {
  try {
    flush(channels_, kRipChannel);
  } catch (RunTimeError& write_error) {
    error = write_error;
  }
}

Driver::KnownFile Driver::known_file(File file) const noexcept {
  switch (file) {
    case File::none:
      break;
    case File::command_line:
      return {.channel = 0, .name = "command line"};
    case File::configuration:
      return {.channel = kConfigChannel, .name = kConfigFileName};
    case File::display_file:
      return {.channel = kDisplayChannel, .name = display_name_};
    case File::rip_file:
      return {.channel = kRipChannel, .name = rip_name_};
  }
  return {};
}

void Driver::explain(RunTimeError& error) const noexcept {
  const SiteRow* row = row_numbered(error.location());
  if (row == nullptr) return;
  error.stamp(call_site(*row));
  const StepRow& step = row_of(row->step);
  try {
    std::string action;
    // A shell gives `tessarel *.ans` every matching name as an argument of its own, and they are
    // joined into one name, as a command tail is: say so where that name is not found.
    const bool not_found =
        error.number() == errors::kFileNotFound || error.number() == errors::kPathNotFound;
    if (row->name == Site::open_display_file && not_found && arguments_ > 1) {
      action = std::string(step.action) + "; the " + std::to_string(arguments_) +
               " arguments were taken as one name: convert one file per run";
    }
    // The file by the name it has on disk, once an open has found it; else as it was built.
    const KnownFile known = known_file(step.file);
    textfile::ChannelList::NameOnDisk on_disk = known.channel != 0
                                                    ? channels_.name_on_disk(known.channel)
                                                    : textfile::ChannelList::NameOnDisk{};
    if (row->name == Site::create_rip_file && on_disk.existed) action = "replacing the RIP file";
    if (on_disk.name.empty()) on_disk.name = known.name;
    error.explain(std::move(on_disk.name), std::move(action));
  } catch (const std::bad_alloc&) {  // NOLINT(bugprone-empty-catch): said with the site alone
  }
}

StringValue Driver::constant(Site site, std::string_view text) {
  return at(site, [&] { return space_.store(text); });
}

StringValue Driver::command_tail(Site site) {
  return at(site, [&] { return conversion::command_tail(space_, command_line_); });
}

StringValue Driver::concatenate(Site site, const StringValue& left, const StringValue& right) {
  return at(site, [&] { return space_.concatenate(left, right); });
}

StringValue Driver::file_name(Site site, std::string& built, const StringValue& left,
                              const StringValue& right) {
  return at(site, [&] {
    StringValue name = space_.concatenate(left, right);
    const std::string_view bytes = name.view();
    built.assign(bytes.substr(0, bytes.find('\0')));  // as open ends it
    return name;
  });
}

const StringValue& Driver::load(Site /*site*/, const StringValue& variable) {
  return variable;  // lending a variable out cannot fail
}

void Driver::assign(Site /*site*/, StringValue& variable, StringValue value) {
  variable = std::move(value);  // a temporary is taken over; nothing can fail
}

inline void Driver::write(Site site, std::string_view text) {
  at(site, [&] { write_text(channels_, kRipChannel, text, number_of(site)); });
}

inline void Driver::end_line(Site site) {
  at(site, [&] { textfile::end_line(channels_, kRipChannel, number_of(site)); });
}

void Driver::write_line(Site text_site, Site end_site, StringValue text) {
  write(text_site, text.view());
  text = StringValue();
  end_line(end_site);
}

}  // namespace tessarel::conversion
