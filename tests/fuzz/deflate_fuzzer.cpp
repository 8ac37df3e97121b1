// libFuzzer target: any bytes compressed by tessarel-view's DeflateStream must inflate, with
// zlib's own decoder (which checks the Adler-32 too), to exactly those bytes, and cutting them
// into writes of another size must not change a byte of the stream. The first two bytes choose
// the row distance the stream tries and the size of the writes.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "view/deflate_stream.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "deflate fuzzer: %s\n", what);
  std::abort();
}

std::vector<std::uint8_t> compressed(std::span<const std::uint8_t> input, std::size_t row_bytes,
                                     std::size_t piece) {
  std::vector<std::uint8_t> out;
  tessarel::view::DeflateStream stream(out, row_bytes);
  for (std::size_t at = 0; at < input.size(); at += piece) {
    stream.write(input.subspan(at, std::min(piece, input.size() - at)));
  }
  stream.finish();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t row_bytes = static_cast<std::size_t>(data[0]) * 67;  // 0 to 17,085
  const std::size_t piece = 1 + (static_cast<std::size_t>(data[1]) * 131);
  const std::span<const std::uint8_t> input(data + 2, size - 2);

  const std::vector<std::uint8_t> whole = compressed(input, row_bytes, input.size() + 1);
  std::vector<std::uint8_t> back(input.size() + 1);
  auto back_size = static_cast<uLongf>(back.size());
  if (uncompress(back.data(), &back_size, whole.data(), whole.size()) != Z_OK) {
    fault("zlib cannot inflate the stream");
  }
  if (back_size != input.size() || !std::equal(input.begin(), input.end(), back.begin())) {
    fault("the stream inflates to other bytes");
  }
  if (compressed(input, row_bytes, piece) != whole) fault("writes of another size changed it");
  return 0;
}
