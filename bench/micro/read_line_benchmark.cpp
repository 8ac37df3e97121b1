#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "conversion/column_follower.h"
#include "platform/memory.h"
#include "strings/string_space.h"
#include "support/virtual_file_system.h"
#include "textfile/channel_list.h"
#include "textfile/lines.h"

namespace tessarel::bench {
namespace {

using textfile::ChannelNumber;

constexpr ChannelNumber kInput = 2;
constexpr ChannelNumber kOutput = 3;
constexpr std::size_t kFileBytes = std::size_t{1} << 20;

// ANSI-like line text: escape sequences, CP437 block bytes and plain text, never CR, LF or 26.
std::string line_text(std::mt19937& random, std::size_t length) {
  static constexpr std::string_view kPieces[] = {
      "\x1b[0m",      "\x1b[1;30m", "\x1b[1;33;47m", "\x1b[60C", "\xdb\xdb\xdf",
      "\xb0\xb1\xb2", "\xdc ",      "the lazy ",     "fox 42 ",  "   ",
  };
  std::string text;
  while (text.size() < length) {
    text += kPieces[random() % std::size(kPieces)];
  }
  text.resize(length);
  return text;
}

// About a mebibyte of CR LF lines: every line `shortest` to `longest` bytes long.
std::string display_file(std::size_t shortest, std::size_t longest) {
  std::mt19937 random(1994);
  std::uniform_int_distribution<std::size_t> length(shortest, longest);
  std::string file;
  while (file.size() < kFileBytes) {
    file += line_text(random, length(random));
    file += "\r\n";
  }
  return file;
}

// The display file open on channel 2, opened afresh whenever its data has ended.
class OpenDisplayFile {
 public:
  explicit OpenDisplayFile(std::string content) : size_(content.size()) {
    files_.set_logging(false);
    files_.set_writes_kept(false);
    files_.add_file("IN.ANS", std::move(content));
    open();
  }

  // The driver's test before every line; reopens at the end of the data, so a loop never ends.
  void start_line() {
    if (textfile::end_of_file(channels_, kInput)) {
      channels_.close(kInput);
      open();
    }
  }

  textfile::ChannelList& channels() noexcept { return channels_; }
  strings::StringSpace& space() noexcept { return space_; }
  testing::VirtualFileSystem& files() noexcept { return files_; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }

 private:
  void open() { channels_.open_input(kInput, space_.store("IN.ANS")); }

  testing::VirtualFileSystem files_;
  strings::StringSpace space_;
  textfile::ChannelList channels_{files_, platform::free_store()};
  std::size_t size_;
};

// Bytes and lines per second, and the block reads that each line cost.
void report(benchmark::State& state, std::uint64_t bytes, std::uint64_t reads) {
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations());
  state.counters["reads/line"] =
      benchmark::Counter(static_cast<double>(reads) / static_cast<double>(state.iterations()));
}

// The end-of-file test and read line, as the driver runs them for every line of a display file
// whose lines are range(0) to range(1) bytes long.
void BM_ReadLine(benchmark::State& state) {
  OpenDisplayFile file(display_file(static_cast<std::size_t>(state.range(0)),
                                    static_cast<std::size_t>(state.range(1))));
  std::uint64_t bytes = 0;
  const std::uint64_t reads_before = file.files().count(testing::FileOperation::read_at);
  for (auto _ : state) {
    file.start_line();
    strings::StringValue line = textfile::read_line(file.channels(), file.space(), kInput);
    bytes += line.size() + 2;
    benchmark::DoNotOptimize(line.view().data());
  }
  report(state, bytes, file.files().count(testing::FileOperation::read_at) - reads_before);
}
BENCHMARK(BM_ReadLine)
    ->ArgNames({"shortest", "longest"})
    ->Args({0, 0})
    ->Args({80, 80})
    ->Args({0, 160})
    ->Args({20000, 32750});

// The whole per-line step of a conversion: end-of-file test, read line, write text, end line,
// the output dropped by the in-memory file system.
void BM_CopyLine(benchmark::State& state) {
  OpenDisplayFile file(display_file(static_cast<std::size_t>(state.range(0)),
                                    static_cast<std::size_t>(state.range(1))));
  file.channels().open_output(kOutput, file.space().store("OUT.RIP"));
  std::uint64_t bytes = 0;
  const std::uint64_t reads_before = file.files().count(testing::FileOperation::read_at);
  for (auto _ : state) {
    file.start_line();
    const strings::StringValue line = textfile::read_line(file.channels(), file.space(), kInput);
    textfile::write_text(file.channels(), kOutput, line);
    textfile::end_line(file.channels(), kOutput);
    bytes += line.size() + 2;
  }
  report(state, bytes, file.files().count(testing::FileOperation::read_at) - reads_before);
}
BENCHMARK(BM_CopyLine)->ArgNames({"shortest", "longest"})->Args({0, 160})->Args({20000, 32750});

// What TESSAREL_COLUMNS=80 adds to every line: following the column through it to cut it into
// pieces, without the reads and writes.
void BM_FitLine(benchmark::State& state) {
  const std::string file = display_file(static_cast<std::size_t>(state.range(0)),
                                        static_cast<std::size_t>(state.range(1)));
  conversion::ColumnFollower follower(80);
  std::uint64_t bytes = 0;
  std::uint64_t pieces = 0;
  std::size_t start = 0;
  for (auto _ : state) {
    const std::size_t end = file.find('\r', start);
    std::string_view rest = std::string_view(file).substr(start, end - start);
    start = end + 2 == file.size() ? 0 : end + 2;
    bytes += rest.size() + 2;
    do {
      benchmark::DoNotOptimize(follower.take_piece(rest).data());
      ++pieces;
    } while (!rest.empty());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations());
  state.counters["pieces/line"] =
      benchmark::Counter(static_cast<double>(pieces) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FitLine)->ArgNames({"shortest", "longest"})->Args({0, 160})->Args({20000, 32750});

}  // namespace
}  // namespace tessarel::bench

BENCHMARK_MAIN();
