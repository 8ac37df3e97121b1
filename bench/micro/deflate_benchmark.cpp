// The compression of tessarel-view's pictures: DeflateStream against zlib at level 3 with the
// settings the viewer used before (an 8 KB window, memory level 4, no filters), on the rows of
// the art fixtures' screens, a row at a time as the PNG writer gives them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/art_warnings.h"
#include "view/deflate_stream.h"
#include "view/file_bytes.h"
#include "view/resources.h"
#include "view/terminal.h"

namespace tessarel::bench {
namespace {

constexpr std::size_t kRowBytes = 1 + (view::Screen::kWidth / 2);

const std::vector<std::string> kPictures = {
    "burps/bs-alove", "burps/bs-ansilove", "cleaner/cl!-al02", "cleaner/cl!-al05", "nail/n-silove"};

// The screen a fixture's RIP file draws, as PNG rows: a filter byte of 0, then two pixels a byte.
std::vector<std::uint8_t> picture_rows(const std::string& name) {
  const std::string rip =
      view::read_file_bytes(std::string(TESSAREL_ART_FIXTURES) + "/" + name + ".RIP",
                            std::string::npos)
          .bytes;
  view::NoResources resources;
  view::Terminal terminal(resources);
  view::receive_with_warnings(terminal, rip);
  const view::Screen& screen = terminal.screen();
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < view::Screen::kHeight; ++y) {
    rows.push_back(0);
    for (int x = 0; x < view::Screen::kWidth; x += 2) {
      rows.push_back(static_cast<std::uint8_t>((screen.at(x, y) << 4) | screen.at(x + 1, y)));
    }
  }
  return rows;
}

void report(benchmark::State& state, const std::vector<std::uint8_t>& rows, std::size_t out) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
  state.counters["compressed"] = static_cast<double>(out);
  state.SetLabel(kPictures[static_cast<std::size_t>(state.range(0))]);
}

void BM_DeflateStream(benchmark::State& state) {
  const std::vector<std::uint8_t> rows = picture_rows(kPictures[state.range(0)]);
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    view::DeflateStream stream(out, kRowBytes);
    for (std::size_t at = 0; at < rows.size(); at += kRowBytes) {
      stream.write(std::span(rows).subspan(at, kRowBytes));
    }
    stream.finish();
    benchmark::DoNotOptimize(out.data());
  }
  report(state, rows, out.size());
}
BENCHMARK(BM_DeflateStream)->DenseRange(0, 4);

void BM_ZlibLevel3(benchmark::State& state) {
  std::vector<std::uint8_t> rows = picture_rows(kPictures[state.range(0)]);
  std::vector<std::uint8_t> out(rows.size() + 1024);
  std::size_t size = 0;
  for (auto _ : state) {
    z_stream stream{};
    deflateInit2(&stream, 3, Z_DEFLATED, 13, 4, Z_DEFAULT_STRATEGY);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    for (std::size_t at = 0; at < rows.size(); at += kRowBytes) {
      stream.next_in = rows.data() + at;
      stream.avail_in = kRowBytes;
      deflate(&stream, at + kRowBytes < rows.size() ? Z_NO_FLUSH : Z_FINISH);
    }
    size = stream.total_out;
    deflateEnd(&stream);
    benchmark::DoNotOptimize(out.data());
  }
  report(state, rows, size);
}
BENCHMARK(BM_ZlibLevel3)->DenseRange(0, 4);

}  // namespace
}  // namespace tessarel::bench
