#include "view/deflate_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// SSE2 is part of every x86-64 processor: where the compiler targets it, the checksum is summed
// with it (GCC and clang say so by __SSE2__, MSVC by the 64-bit target).
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define TESSAREL_ADLER_SSE2 1
#endif

namespace tessarel::view {

namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
// How far back a match may reach, and so the history kept: 25 rows of the usual picture, three
// at --scale 8. Deflate allows 32 KiB: that far back, with a hash table twice the size, these
// pictures came out 0.4 % smaller for four times the memory.
constexpr std::size_t kHistory = 8192;
// A comparison takes this many bytes a step, and may read up to one step less a byte past the
// bytes it counts: the window has a step's bytes after its last.
constexpr std::size_t kStep = 2 * sizeof(std::uint64_t);
constexpr std::size_t kSlack = kStep;
// The compressed bytes kept before they go to the output, a few at a time.
constexpr std::size_t kPending = 256;
// The window: the history and the input after it, in as much of twice the history as the
// slack and the pending bytes leave.
constexpr std::size_t kWindow = (2 * kHistory) - kSlack - kPending;
constexpr int kHashBits = 11;
constexpr std::size_t kLongEnough = 32;
// All the memory kept, at any picture size.
static_assert(kWindow + kSlack + kPending + (sizeof(std::uint32_t) << kHashBits) <=
              std::size_t{24} * 1024);
// What a step of the compression may store in the pending bytes, whole or not.
constexpr std::size_t kRoom = 8;

// A Huffman code as deflate sends it: `count` bits, the first in the lowest bit.
struct Code {
  std::uint32_t bits = 0;
  unsigned count = 0;
};

constexpr std::uint32_t reversed(std::uint32_t value, int count) {
  std::uint32_t result = 0;
  for (int i = 0; i < count; ++i) {
    result = (result << 1) | ((value >> i) & 1);
  }
  return result;
}

// Deflate's fixed code of symbol 0-287: literals 0-255, the end of the block 256, lengths 257-285.
constexpr Code fixed_code(int symbol) {
  if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {reversed(symbol - 256, 7), 7};
  return {reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<Code, 256> kLiteralCodes = [] {
  std::array<Code, 256> codes{};
  for (int c = 0; c < 256; ++c) codes[static_cast<std::size_t>(c)] = fixed_code(c);
  return codes;
}();

// A length's symbol and extra bits, sent as one code.
constexpr std::array<Code, kMaxMatch + 1> kLengthCodes = [] {
  std::array<Code, kMaxMatch + 1> codes{};
  std::size_t symbol = 0;
  for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
    while (symbol + 1 < kLengthBase.size() && kLengthBase[symbol + 1] <= length) ++symbol;
    const Code code = fixed_code(static_cast<int>(257 + symbol));
    codes[length] = {
        code.bits | static_cast<std::uint32_t>((length - kLengthBase[symbol]) << code.count),
        code.count + kLengthExtra[symbol]};
  }
  return codes;
}();

// The five bits of each distance symbol as they are sent.
constexpr std::array<std::uint8_t, 30> kDistanceSymbolCodes = [] {
  std::array<std::uint8_t, 30> codes{};
  std::uint32_t symbol = 0;
  for (std::uint8_t& code : codes) code = static_cast<std::uint8_t>(reversed(symbol++, 5));
  return codes;
}();

// A distance's code (five bits) and extra bits, sent as one code. Beyond the first four
// distances, the distances less one from each power of two to the next have two symbols, told
// apart by the bit after the highest, and the bits below that one are the extra bits. It is
// worked out without a branch, as near and far distances come in no order.
Code distance_code(std::size_t distance) {
  const auto less_one = static_cast<std::uint32_t>(distance - 1);
  // 0 for the distances 1 and 2; the mask only tells the analyzer it is below 32.
  const unsigned highest = (31U - static_cast<unsigned>(std::countl_zero(less_one | 1U))) & 31U;
  const unsigned extra = highest - static_cast<unsigned>(highest != 0);
  const std::uint32_t symbol = (2U * highest) + ((less_one >> extra) & 1U);
  return {kDistanceSymbolCodes[symbol] | ((less_one & ((1U << extra) - 1)) << 5), 5 + extra};
}

constexpr Code kEndOfBlock = fixed_code(256);

// The eight bytes from `at` on as one word.
std::uint64_t word_at(const std::uint8_t* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, 8);
  return word;
}

// The bit at which two words first differ, counted from their first byte, where `differ` is
// their exclusive or: its lowest set bit, its highest on a big-endian machine; 63 when they are
// the same. A bit always set tells the compiler that the word is never 0, which would take a
// branch of its own.
unsigned first_difference(std::uint64_t differ) {
  if constexpr (std::endian::native == std::endian::big) {
    return static_cast<unsigned>(std::countl_zero(differ | 1U));
  } else {
    return static_cast<unsigned>(std::countr_zero(differ | (std::uint64_t{1} << 63U)));
  }
}

// How many bytes from `a` on equal those from `b` on, at most `limit`: two words a step, which
// may reach up to kStep - 1 bytes past the limit. Each step but the last has at least kStep
// bytes before the limit, so that the last counts kStep - 1 at most.
std::size_t matching_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  for (std::size_t length = 0;; length += kStep) {
    const std::uint64_t first = word_at(a + length) ^ word_at(b + length);
    const std::uint64_t second = word_at(a + length + 8) ^ word_at(b + length + 8);
    if (((first | second) != 0) | (length + kStep - 1 >= limit)) {
      // The second word counts only when the first is the same: multiplied, not branched on.
      const unsigned bit = first_difference(first) +
                           (static_cast<unsigned>(first == 0) * (1 + first_difference(second)));
      return std::min(length + (bit / 8), limit);
    }
  }
}

std::uint32_t hash_of_four(const std::uint8_t* at) {
  const std::uint32_t four =
      at[0] | (at[1] << 8U) | (at[2] << 16U) | (static_cast<std::uint32_t>(at[3]) << 24U);
  return (four * 2654435761U) >> (32 - kHashBits);
}

constexpr std::uint32_t kAdlerModulus = 65521;
// Without SSE2, and for the last bytes of a stream, Adler-32 is summed in lanes: lane j adds up the
// bytes j, j + kAdlerLanes, j + 2 kAdlerLanes... of a run, and also what it held after each of
// those bytes, which makes the second sum. These are sums of independent terms that the compiler
// turns into vector additions. A run is at most kAdlerRun bytes, after which the sums are reduced:
// the most for which every lane still fits in 32 bits.
constexpr std::size_t kAdlerLanes = 32;
constexpr std::size_t kAdlerRun = 5552 / kAdlerLanes * kAdlerLanes;
// Until the stream ends, the checksum takes whole blocks of this many bytes, which leave no bytes
// over in its lanes or vectors. Those not yet summed are fewer than the history, so they are
// still in the window when its history is kept.
constexpr std::size_t kChecksumBlock = 64;
static_assert(kChecksumBlock % kAdlerLanes == 0 && kChecksumBlock <= kHistory);

// Adds `bytes` to Adler-32's two sums, `sum` and `sum_of_sums`, which are left reduced.
void add_in_lanes(std::span<const std::uint8_t> bytes, std::uint64_t& sum,
                  std::uint64_t& sum_of_sums) {
  while (!bytes.empty()) {
    const std::size_t run = std::min(bytes.size(), kAdlerRun);
    const std::size_t blocks = run / kAdlerLanes;
    const std::uint8_t* byte = bytes.data();
    std::array<std::uint32_t, kAdlerLanes> lane_sums{};
    std::array<std::uint32_t, kAdlerLanes> lane_sums_of_sums{};
    for (std::size_t block = 0; block < blocks; ++block, byte += kAdlerLanes) {
      for (std::size_t lane = 0; lane < kAdlerLanes; ++lane) {
        lane_sums[lane] += byte[lane];
        lane_sums_of_sums[lane] += lane_sums[lane];
      }
    }
    // Byte `lane` of block b of n counts (n - b) kAdlerLanes - lane times in the second sum,
    // and every byte before the run once for each byte of it.
    sum_of_sums += blocks * kAdlerLanes * sum;
    for (std::size_t lane = 0; lane < kAdlerLanes; ++lane) {
      sum += lane_sums[lane];
      sum_of_sums +=
          (kAdlerLanes * std::uint64_t{lane_sums_of_sums[lane]}) - (lane * lane_sums[lane]);
    }
    for (std::size_t left = run % kAdlerLanes; left > 0; --left, ++byte) {
      sum += *byte;
      sum_of_sums += sum;
    }
    sum %= kAdlerModulus;
    sum_of_sums %= kAdlerModulus;
    bytes = bytes.subspan(run);
  }
}

#ifdef TESSAREL_ADLER_SSE2
// With SSE2 the bytes are summed in blocks of four vectors of 16, each vector in eight 16-bit
// lanes of two bytes: lane k of vector v takes the bytes 16v + 2k (even) and 16v + 2k + 1 (odd)
// of every block. A vector is added twice, as it is (the even byte and 256 times the odd one)
// and shifted down a byte in each lane (the odd byte alone); the first sum less 256 times the
// second is the even bytes' sum. Both are added as 64-bit lanes: the odd bytes' sums are too
// small to carry into the next 16-bit lane, and what the first carries into it the subtraction
// takes back, which leaves each even bytes' sum, also below 2^16, in its lane. (Added as 16-bit
// lanes, GCC copies every sum from one register to another each block.) Each vector's bytes
// are also summed whole, for the times the second sum counts a block's bytes after it.
constexpr std::size_t kVectorBytes = 16;
constexpr std::size_t kBlockVectors = 4;
constexpr std::size_t kBlockBytes = kVectorBytes * kBlockVectors;
static_assert(kChecksumBlock % kBlockBytes == 0);
// A run of at most kVectorRunBlocks blocks ends with the sums reduced. A lane's byte sum is at
// most 255 a block, and it is weighted at the end by a multiplication that takes it as signed.
constexpr std::size_t kVectorRunBlocks = 128;
static_assert(255 * kVectorRunBlocks <= 32767);
// The run's sum before each block, added up, stays below 2^32, and its weighted bytes (each
// counted at most a block's length of times) below 2^31.
static_assert(255 * kBlockBytes * (kVectorRunBlocks * (kVectorRunBlocks - 1) / 2) <
              (std::uint64_t{1} << 32));
static_assert(kBlockBytes * 255 * kBlockBytes * kVectorRunBlocks < (std::uint64_t{1} << 31));

__m128i load_vector(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The sum of the two 64-bit lanes of `lanes`, which is below 2^32.
std::uint32_t sum_of_64_bit_lanes(__m128i lanes) {
  return static_cast<std::uint32_t>(
      _mm_cvtsi128_si32(_mm_add_epi64(lanes, _mm_unpackhi_epi64(lanes, lanes))));
}

// Adds the whole blocks of `bytes` to Adler-32's two sums, `sum` and `sum_of_sums`, which are
// left reduced; returns the bytes after them, fewer than a block.
std::span<const std::uint8_t> add_in_vectors(std::span<const std::uint8_t> bytes,
                                             std::uint64_t& sum, std::uint64_t& sum_of_sums) {
  const __m128i zero = _mm_setzero_si128();
  const std::uint8_t* byte = bytes.data();
  for (std::size_t blocks_left = bytes.size() / kBlockBytes; blocks_left > 0;) {
    const std::size_t blocks = std::min(blocks_left, kVectorRunBlocks);
    blocks_left -= blocks;
    // Plain arrays: std::array would drop the vector type's attributes.
    __m128i lanes[kBlockVectors] = {zero, zero, zero, zero};
    __m128i odd_lanes[kBlockVectors] = {zero, zero, zero, zero};
    __m128i run_sum = zero;      // the run's bytes so far
    __m128i sums_before = zero;  // run_sum before each block, added up
#if defined(__GNUC__) && !defined(__clang__)
    // Two blocks a turn: the loop's step and test would be a tenth of the work. Clang, so
    // unrolled, runs out of registers and keeps a sum in memory.
#pragma GCC unroll 2
#endif
    for (const std::uint8_t* end = byte + (blocks * kBlockBytes); byte != end;
         byte += kBlockBytes) {
      sums_before = _mm_add_epi64(sums_before, run_sum);
      for (std::size_t v = 0; v < kBlockVectors; ++v) {
        const __m128i vector = load_vector(byte + (kVectorBytes * v));
        lanes[v] = _mm_add_epi64(lanes[v], vector);
        odd_lanes[v] = _mm_add_epi64(odd_lanes[v], _mm_srli_epi16(vector, 8));
        run_sum = _mm_add_epi64(run_sum, _mm_sad_epu8(vector, zero));
      }
    }
    // The byte at `position` in its block counts kBlockBytes - position times in the second
    // sum, kBlockBytes more for each block after it in the run, and every byte before the run
    // once for each byte of it.
    const __m128i steps = _mm_setr_epi16(0, 2, 4, 6, 8, 10, 12, 14);
    __m128i weighted = zero;
    for (std::size_t v = 0; v < kBlockVectors; ++v) {
      const __m128i even_lanes = _mm_sub_epi64(lanes[v], _mm_slli_epi64(odd_lanes[v], 8));
      const __m128i even_weights = _mm_sub_epi16(
          _mm_set1_epi16(static_cast<std::int16_t>(kBlockBytes - (kVectorBytes * v))), steps);
      const __m128i odd_weights = _mm_sub_epi16(even_weights, _mm_set1_epi16(1));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(even_lanes, even_weights));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(odd_lanes[v], odd_weights));
    }
    const std::uint32_t weighted_sum =
        sum_of_64_bit_lanes(_mm_add_epi32(weighted, _mm_srli_epi64(weighted, 32)));
    sum_of_sums += (blocks * kBlockBytes * sum) +
                   (kBlockBytes * std::uint64_t{sum_of_64_bit_lanes(sums_before)}) + weighted_sum;
    sum += sum_of_64_bit_lanes(run_sum);
    sum %= kAdlerModulus;
    sum_of_sums %= kAdlerModulus;
  }
  return bytes.subspan(bytes.size() / kBlockBytes * kBlockBytes);
}
#endif

}  // namespace

DeflateStream::DeflateStream(std::vector<std::uint8_t>& out, std::size_t row_bytes)
    : out_(out),
      row_bytes_(row_bytes <= kHistory ? row_bytes : 0),
      window_(kWindow + kSlack),
      last_seen_(std::size_t{1} << kHashBits),
      pending_(kPending) {
  // The zlib header: deflate with a 32 KiB window, no dictionary, the fastest compression.
  out_.push_back(0x78);
  out_.push_back(0x01);
  put_bits(0b011, 3);  // the final block, with the fixed codes
}

void DeflateStream::write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    if (filled_ == kWindow) {
      // The bytes are summed in the window, kHistory or more at a time, in whole blocks of the
      // checksum's; the few after the last wait for the next time.
      const std::size_t whole = (filled_ - summed_) / kChecksumBlock * kChecksumBlock;
      add_to_checksum(std::span(window_).subspan(summed_, whole));
      summed_ += whole;
      // Keep the history a match may reach and the bytes not yet coded (nor summed).
      const std::size_t drop = next_ - kHistory;
      std::memmove(window_.data(), window_.data() + drop, filled_ - drop);
      filled_ -= drop;
      next_ -= drop;
      window_start_ += drop;
      summed_ -= drop;
    }
    const std::size_t taken = std::min(bytes.size(), kWindow - filled_);
    std::memcpy(window_.data() + filled_, bytes.data(), taken);
    filled_ += taken;
    bytes = bytes.subspan(taken);
    compress(filled_, false);
  }
  flush_pending();
}

void DeflateStream::finish() {
  compress(filled_, true);
  add_to_checksum(std::span(window_).subspan(summed_, filled_ - summed_));
  put_bits(kEndOfBlock.bits, kEndOfBlock.count);
  if (bit_count_ > 0) put_bits(0, 8 - bit_count_);  // the last byte filled with zeros
  flush_pending();
  for (const std::uint32_t sum : {sum_of_sums_, sum_}) {
    out_.push_back(static_cast<std::uint8_t>(sum >> 8U));
    out_.push_back(static_cast<std::uint8_t>(sum));
  }
}

DeflateStream::Match DeflateStream::longest_match(std::size_t at, std::size_t limit) {
  const std::uint8_t* here = window_.data() + at;
  Match best;
  // Chosen without a branch, which would go either way as often.
  auto consider = [&](std::size_t distance) {
    // Longer only if it matches the byte after the best so far: seen first, it spares most.
    const std::uint8_t* there = here - distance;
    if (here[best.length] != there[best.length]) return;
    const std::size_t length = matching_bytes(here, there, limit);
    const bool longer = length > best.length;
    best.length = longer ? length : best.length;
    best.distance = longer ? distance : best.distance;
  };
  if (at >= 1) consider(1);
  if (row_bytes_ != 0 && at >= row_bytes_ && best.length < limit) consider(row_bytes_);
  // A match this long gains little from being longer: the search by hash is skipped.
  if (best.length < kLongEnough && limit >= 4) {
    std::uint32_t& seen = last_seen_[hash_of_four(here)];
    const std::size_t offset = window_start_ + at;
    // Not farther back than the history kept, which is all still in the window.
    if (seen != 0 && offset - (seen - 1) <= kHistory) consider(offset - (seen - 1));
    seen = static_cast<std::uint32_t>(offset + 1);
  }
  return best;
}

void DeflateStream::compress(std::size_t end, bool at_end) {
  // In local variables the compiler keeps these in registers; as members, every byte stored
  // could change them, and they would be stored and loaded again at each code.
  std::size_t next = next_;
  BitWriter bits = bit_writer();
  while (next < end && (at_end || end - next >= kMaxMatch)) {
    make_room(bits);
    const Match match = longest_match(next, std::min(kMaxMatch, end - next));
    // Three bytes are worth a match only close by, where its distance code is short.
    if (match.length > kMinMatch || (match.length == kMinMatch && match.distance <= 512)) {
      const Code length = kLengthCodes[match.length];
      const Code distance = distance_code(match.distance);
      bits.put(length.bits | (distance.bits << length.count), length.count + distance.count);
      next += match.length;
    } else {
      const Code literal = kLiteralCodes[window_[next]];
      bits.put(literal.bits, literal.count);
      ++next;
    }
  }
  keep(bits);
  next_ = next;
}

DeflateStream::BitWriter DeflateStream::bit_writer() {
  return {pending_.data() + pending_size_, bits_, bit_count_};
}

void DeflateStream::keep(const BitWriter& bits) {
  pending_size_ = static_cast<std::size_t>(bits.at - pending_.data());
  bits_ = bits.bits;
  bit_count_ = bits.count;
}

void DeflateStream::make_room(BitWriter& bits) {
  if (bits.at <= pending_.data() + pending_.size() - kRoom) return;
  keep(bits);
  flush_pending();
  bits = bit_writer();
}

void DeflateStream::put_bits(std::uint32_t bits, unsigned count) {
  BitWriter writer = bit_writer();
  make_room(writer);
  writer.put(bits, count);
  keep(writer);
}

void DeflateStream::BitWriter::put(std::uint32_t code, unsigned count_of_code) {
  // Fewer than 8 bits are left over, so the new ones fit; all eight bytes are stored every
  // time and the whole ones kept, which makes no branch that goes either way.
  bits |= static_cast<std::uint64_t>(code) << count;
  count += count_of_code;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bits, 8);
  } else {
    for (unsigned i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  at += count / 8;
  bits >>= count & ~7U;
  count %= 8;
}

void DeflateStream::flush_pending() {
  out_.insert(out_.end(), pending_.begin(),
              pending_.begin() + static_cast<std::ptrdiff_t>(pending_size_));
  pending_size_ = 0;
}

void DeflateStream::add_to_checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t sum = sum_;
  std::uint64_t sum_of_sums = sum_of_sums_;
#ifdef TESSAREL_ADLER_SSE2
  bytes = add_in_vectors(bytes, sum, sum_of_sums);
#endif
  add_in_lanes(bytes, sum, sum_of_sums);
  sum_ = static_cast<std::uint32_t>(sum);
  sum_of_sums_ = static_cast<std::uint32_t>(sum_of_sums);
}

}  // namespace tessarel::view
