// The pictures' compression: every stream must inflate, with zlib's own decoder, to exactly the
// bytes written, however they were cut into writes.
#include "view/deflate_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tessarel::view {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Compresses `input` in writes of `piece` bytes (all at once for 0).
Bytes compressed(const Bytes& input, std::size_t row_bytes, std::size_t piece = 0) {
  Bytes out;
  DeflateStream stream(out, row_bytes);
  const std::span<const std::uint8_t> all(input);
  const std::size_t step = piece == 0 ? input.size() + 1 : piece;
  for (std::size_t at = 0; at < input.size(); at += step) {
    stream.write(all.subspan(at, std::min(step, input.size() - at)));
  }
  stream.finish();
  return out;
}

// What zlib inflates `stream` to; it checks the header and the Adler-32 as well.
Bytes inflated(const Bytes& stream, std::size_t expected_size) {
  Bytes out(expected_size + 1);
  auto size = static_cast<uLongf>(out.size());
  const int status = uncompress(out.data(), &size, stream.data(), stream.size());
  EXPECT_EQ(status, Z_OK);
  out.resize(status == Z_OK ? size : 0);
  return out;
}

Bytes random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// A picture's rows as a PNG holds them, 321 bytes each (a filter byte, 640 pixels two a byte):
// bands of colour, some rows repeating the one above, some a pattern of their own.
Bytes picture_rows(int rows) {
  Bytes bytes;
  std::mt19937 random(7);
  for (int y = 0; y < rows; ++y) {
    bytes.push_back(0);
    for (int x = 0; x < 320; ++x) {
      const auto colour = static_cast<std::uint8_t>(((x / 40) + (y / 14)) % 16);
      bytes.push_back(y % 3 == 0 ? static_cast<std::uint8_t>(random() % 4)
                                 : static_cast<std::uint8_t>((colour << 4) | colour));
    }
  }
  return bytes;
}

TEST(DeflateStream, InflatesToTheBytesWrittenWhateverTheirSizeAndHowTheyArrive) {
  Bytes every_value;  // all 256 literals (8- and 9-bit codes), then again as one match
  for (int round = 0; round < 2; ++round) {
    for (int value = 0; value < 256; ++value) {
      every_value.push_back(static_cast<std::uint8_t>(value));
    }
  }
  Bytes period_at_the_limit = random_bytes(8192, 3);  // repeats at the farthest distance kept
  period_at_the_limit.insert(period_at_the_limit.end(), period_at_the_limit.begin(),
                             period_at_the_limit.end());
  Bytes period_beyond = random_bytes(8193, 4);  // repeats just out of reach
  period_beyond.insert(period_beyond.end(), period_beyond.begin(), period_beyond.end());
  struct Case {
    std::string name;
    Bytes input;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},
      {"one byte", {0xFF}},
      {"three bytes", {1, 1, 1}},
      {"a run one longer than a match", Bytes(259, 0x11)},
      {"a run across many windows", Bytes(200'000, 0)},
      {"every byte value twice", every_value},
      {"random bytes, which no match shortens", random_bytes(70'000, 1)},
      {"a period of the farthest distance", period_at_the_limit},
      {"a period beyond it", period_beyond},
      {"a picture's rows", picture_rows(350)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes whole = compressed(c.input, 321);
    EXPECT_EQ(inflated(whole, c.input.size()), c.input);
    // Writes of any size make the same stream: a match is never cut where a write ends.
    for (const std::size_t piece : {1, 7, 321, 40'000}) {
      EXPECT_EQ(compressed(c.input, 321, piece), whole) << "in writes of " << piece;
    }
    // No row distance, or one too far back to be used, changes nothing but the packing.
    for (const std::size_t row : {0, 40'000}) {
      EXPECT_EQ(inflated(compressed(c.input, row), c.input.size()), c.input);
    }
  }
}

TEST(DeflateStream, CodesEveryLengthAtDistancesOnBothSidesOfEachCodesRange) {
  // Random bytes, zeros up to `distance`, a copy of `length` bytes from `distance` back, and a
  // byte that breaks the copy. The zeros are one run, so nothing else takes the random bytes'
  // places in the search by hash, and the copy is found as one match: inflating it goes through
  // that length's and that distance's codes and extra bits.
  for (const std::size_t distance :
       {1,  2,   3,   4,   5,   6,   7,   8,    9,    12,   13,   24,
        25, 256, 257, 384, 385, 512, 513, 4096, 4097, 6144, 6145, 8192}) {
    for (std::size_t length = 3; length <= 258; ++length) {
      Bytes input = random_bytes(std::min(distance, length), static_cast<unsigned>(length));
      input.resize(distance, 0);
      for (std::size_t i = 0; i < length; ++i) input.push_back(input[input.size() - distance]);
      input.push_back(static_cast<std::uint8_t>(input[input.size() - distance] ^ 0x80));
      const Bytes stream = compressed(input, 0);
      ASSERT_EQ(inflated(stream, input.size()), input)
          << "length " << length << " at distance " << distance;
    }
  }
}

TEST(DeflateStream, ReadsNothingPastTheWindowWhereverTheInputEnds) {
  // Matches are compared 16 bytes at a time and may read past the last byte written. A run
  // ends with a match that reaches its last byte; ending one at every length a window could
  // fill (beyond the 8,192 bytes of history, up to twice that), one ends where the window is
  // full, and a word read from past its end is what the sanitizers' build sees.
  for (std::size_t size = 8192 + 258; size <= std::size_t{2} * 8192; ++size) {
    const Bytes run(size, 0x5A);
    ASSERT_EQ(inflated(compressed(run, 321), size), run) << size << " bytes";
  }
}

TEST(DeflateStream, EndsTheStreamWhereverTheCompressedBytesHaveGot) {
  // The compressed bytes gather in a small buffer before they go out. Random bytes are literals
  // of eight or nine bits each, so ending streams of every size up to a few such buffers' worth
  // ends the block with the buffer at every fill, its last bytes too, which the sanitizers'
  // build would see written past.
  for (std::size_t size = 0; size <= 1200; ++size) {
    const Bytes input = random_bytes(size, static_cast<unsigned>(size));
    ASSERT_EQ(inflated(compressed(input, 321), size), input) << size << " bytes";
  }
}

TEST(DeflateStream, EndsWithTheAdlerChecksumOfTheBytes) {
  // The Adler-32 of "Wikipedia" is 0x11E60398; of nothing, 1.
  const std::string word = "Wikipedia";
  const Bytes stream = compressed(Bytes(word.begin(), word.end()), 0);
  ASSERT_GE(stream.size(), 6U);
  EXPECT_EQ(stream[0], 0x78);                         // deflate, a 32 KiB window
  EXPECT_EQ(((stream[0] << 8) | stream[1]) % 31, 0);  // the header's check bits
  EXPECT_EQ(Bytes(stream.end() - 4, stream.end()), (Bytes{0x11, 0xE6, 0x03, 0x98}));
  const Bytes empty = compressed({}, 0);
  EXPECT_EQ(Bytes(empty.end() - 4, empty.end()), (Bytes{0, 0, 0, 1}));
  // Over more bytes than its sums are reduced after: 300,000 bytes of 0xFF, as zlib sums them.
  const Bytes ones(300'000, 0xFF);
  const Bytes long_stream = compressed(ones, 0);
  const uLong adler = adler32(adler32(0, nullptr, 0), ones.data(), static_cast<uInt>(ones.size()));
  EXPECT_EQ(Bytes(long_stream.end() - 4, long_stream.end()),
            (Bytes{static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                   static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)}));
}

TEST(DeflateStream, PacksRunsAndRepeatedRowsIntoMatches) {
  // A blank screen's rows: 112,350 zero bytes are 436 matches of 258 bytes at distance 1, 13
  // bits each, about 710 bytes.
  EXPECT_LT(compressed(Bytes(112'350, 0), 321).size(), 800U);
  // A row of random bytes repeated 350 times: the first row's 321 literals (at most 9 bits each,
  // 362 bytes), then 112,029 bytes in matches of 258 at distance 321, 20 bits each, 1,086 bytes.
  const Bytes row = random_bytes(321, 9);
  Bytes rows;
  for (int y = 0; y < 350; ++y) rows.insert(rows.end(), row.begin(), row.end());
  EXPECT_LT(compressed(rows, 321).size(), 362U + 1'086U + 16U);
}

}  // namespace
}  // namespace tessarel::view
