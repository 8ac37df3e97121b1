#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessarel::view {

// Compresses a stream of bytes into the zlib format (RFC 1950: a two-byte header, deflate data,
// the Adler-32 of the bytes), the form a PNG's image data takes. It is made for pictures of a
// few colours, which repeat themselves along a row and from one row to the next: each match is
// the longest of three, against the byte before (a run), the byte a row before and the last
// place the next four bytes were seen, taken greedily and written with deflate's fixed Huffman
// codes in one block. An EGA screen comes out about an eighth larger than at zlib's level 3 in a
// fraction of the time, with 24 KiB of memory at any picture size.
class DeflateStream {
 public:
  // Appends the compressed bytes to `out`, which the caller may empty between calls.
  // `row_bytes` is the distance at which the input most often repeats itself: a picture's row,
  // filter byte included (not tried when it is 0 or farther back than the history kept).
  DeflateStream(std::vector<std::uint8_t>& out, std::size_t row_bytes);

  void write(std::span<const std::uint8_t> bytes);

  // Compresses what is left and ends the stream; nothing may be written after it.
  void finish();

 private:
  // Codes the input up to window position `end`, keeping kMaxMatch bytes ahead unless
  // `at_end`, so that a match is not cut where a write happens to end.
  void compress(std::size_t end, bool at_end);
  // The longest match at window position `at` no longer than `limit`: its length and distance.
  struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
  };
  Match longest_match(std::size_t at, std::size_t limit);
  // Bits on their way to out_: the whole bytes stored at `at` in pending_, fewer than 8 bits
  // left over in `bits`, the first in the lowest.
  struct BitWriter {
    std::uint8_t* at;
    std::uint64_t bits;
    unsigned count;
    // Sends the `count_of_code` lowest bits of `code`, at most 56.
    void put(std::uint32_t code, unsigned count_of_code);
  };
  BitWriter bit_writer();
  void keep(const BitWriter& bits);
  // Sends the pending bytes on first when a step might not fit in the room they leave.
  void make_room(BitWriter& bits);
  void put_bits(std::uint32_t bits, unsigned count);
  void flush_pending();  // moves the pending bytes to out_
  void add_to_checksum(std::span<const std::uint8_t> bytes);

  std::vector<std::uint8_t>& out_;
  std::size_t row_bytes_;
  std::vector<std::uint8_t> window_;      // the history kept, then the input not yet coded
  std::size_t filled_ = 0;                // bytes in window_
  std::size_t next_ = 0;                  // window position of the first byte not yet coded
  std::size_t window_start_ = 0;          // the stream offset of window_[0]
  std::size_t summed_ = 0;                // window_ up to here is in the checksum
  std::vector<std::uint32_t> last_seen_;  // by the hash of four bytes: their stream offset + 1
  std::vector<std::uint8_t> pending_;     // compressed bytes not yet in out_
  std::size_t pending_size_ = 0;
  std::uint64_t bits_ = 0;  // bits not yet in a whole byte, the first in the lowest
  unsigned bit_count_ = 0;
  std::uint32_t sum_ = 1;  // Adler-32's two sums
  std::uint32_t sum_of_sums_ = 0;
};

}  // namespace tessarel::view
