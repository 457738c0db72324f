// Base64 shape test, unpacking, and the direct reader of the plain grid JSON.
//
// The reader is a small forward scan over one JSON object that accepts only the plain form and
// gives up (nullopt) at the first thing outside it, so it never has to reproduce the record
// mapper's rules for the rare forms: those texts go to the mapper itself. The array of values,
// nearly all of the text, is read a word (eight bytes) at a time; see readInt32Elements.
#include "terrain/ElevationPayload.h"

#include "terrain/ElevationGrid.h"

#include "engine/io/Base64.h"
#include "engine/io/CpuFeatures.h"
#include "engine/io/Gzip.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if SKIMAP_HAS_AVX2_TARGET
#include <immintrin.h>
#endif

namespace skimap {
namespace {

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Unknown members may hold numbers of at most this many characters (no exponent): short enough
// that the mapper can never find them out of range.
constexpr std::size_t kLongestSkippedNumber = 20;

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::uint64_t loadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Bit 7 set in each byte of the word that is a comma (exact: no borrow crosses bytes).
std::uint64_t commaFlags(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
  const std::uint64_t x = word ^ 0x2c2c2c2c2c2c2c2cull;  // a comma becomes a zero byte
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Bytes of the array split at their commas in one go: the commas' addresses stay in the
// first-level cache.
constexpr std::size_t kStretch = 2048;

// Number of commas in [begin, end): the flags of each word summed by one multiplication.
std::size_t countCommas(const char* begin, const char* end) {
  std::size_t count = 0;
  const char* at = begin;
  for (; end - at >= 8; at += 8) count += static_cast<std::size_t>(((commaFlags(loadWord(at)) >> 7) * 0x0101010101010101ull) >> 56);
  for (; at != end; ++at) count += *at == ',' ? 1 : 0;
  return count;
}

// Set bits of each byte value: the baseline x86-64 instruction set has no population count,
// and the library call that std::popcount becomes there costs more than a table lookup.
constexpr std::array<std::uint8_t, 256> kBitCount = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned i = 0; i < 256; ++i) counts[i] = static_cast<std::uint8_t>(std::popcount(i));
  return counts;
}();

// Writes the address of every comma in [begin, end) to `out` (room for end - begin + 8
// entries) and returns how many there are; `onlyDigits` tells whether every byte other than
// the commas is a digit (false when that was not tested). The first commas of a block are written without a branch on how many
// the block holds, which keeps the loop free of mispredictions for the usual four to seven
// characters per element.
std::size_t findCommas(const char* begin, const char* end, const char** out, bool& onlyDigits) {
  std::size_t n = 0;
  const char* at = begin;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the commas, and the digits, by an unsigned range test.
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  unsigned others = 0;
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i isComma = _mm_cmpeq_epi8(bytes, comma);
    const __m128i digit = _mm_sub_epi8(bytes, zero);
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_max_epu8(digit, nine), nine);
    const auto commas = static_cast<unsigned>(_mm_movemask_epi8(isComma));
    others |= ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isComma, isDigit))) & 0xFFFFu;
    const unsigned second = commas & (commas - 1);
    const unsigned third = second & (second - 1);
    const unsigned fourth = third & (third - 1);
    constexpr unsigned kSentinel = 1u << 16;  // keeps the count of trailing zeros defined
    out[n] = at + std::countr_zero(commas | kSentinel);
    out[n + 1] = at + std::countr_zero(second | kSentinel);
    out[n + 2] = at + std::countr_zero(third | kSentinel);
    out[n + 3] = at + std::countr_zero(fourth | kSentinel);
    const std::size_t count = kBitCount[commas & 0xFFu] + kBitCount[commas >> 8];
    if (count > 4) {
      std::size_t k = n + 4;
      for (unsigned more = fourth & (fourth - 1); more != 0; more &= more - 1) out[k++] = at + std::countr_zero(more);
    }
    n += count;
  }
  for (const char* rest = at; rest != end; ++rest) others |= isDigit(*rest) || *rest == ',' ? 0u : 1u;
  onlyDigits = others == 0;
#else
  onlyDigits = false;  // the elements take the full test
#endif
  for (; end - at >= 8; at += 8) {
    const std::uint64_t first = commaFlags(loadWord(at));
    const std::uint64_t second = first & (first - 1);
    out[n] = at + std::countr_zero(first) / 8;
    out[n + 1] = at + std::countr_zero(second) / 8;
    n += (first != 0 ? 1 : 0) + (second != 0 ? 1 : 0);
    for (std::uint64_t more = second & (second - 1); more != 0; more &= more - 1) out[n++] = at + std::countr_zero(more) / 8;
  }
  for (; at != end; ++at) {
    if (*at == ',') out[n++] = at;
  }
  return n;
}

// The integer written in [begin, end), JSON white space around it allowed; at most ten digits,
// no fraction or exponent, within 32 bits.
bool readInt32Slowly(const char* begin, const char* end, std::int32_t& out) {
  while (begin != end && isJsonSpace(*begin)) ++begin;
  while (end != begin && isJsonSpace(end[-1])) --end;
  const bool negative = begin != end && *begin == '-';
  if (negative) ++begin;
  const auto count = static_cast<std::size_t>(end - begin);
  if (count == 0 || count > 10 || (*begin == '0' && count > 1)) return false;
  std::uint64_t magnitude = 0;
  for (const char* at = begin; at != end; ++at) {
    if (!isDigit(*at)) return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*at - '0');
  }
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (magnitude > limit) return false;
  out = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
  return true;
}

// Masks of the top 1 to 8 bytes of a word.
constexpr std::array<std::uint64_t, 9> kTopBytes = {0,
                                                    0xFF00000000000000ull,
                                                    0xFFFF000000000000ull,
                                                    0xFFFFFF0000000000ull,
                                                    0xFFFFFFFF00000000ull,
                                                    0xFFFFFFFFFF000000ull,
                                                    0xFFFFFFFFFFFF0000ull,
                                                    0xFFFFFFFFFFFFFF00ull,
                                                    0xFFFFFFFFFFFFFFFFull};

// The value of up to eight digit values, one per byte, the most significant first in memory:
// pairs, quads, then all eight, each step adding ten, a hundred, ten thousand times a lane to
// its upper neighbour, without carries.
inline std::int32_t digitsValue(std::uint64_t values) {
  const std::uint64_t pairs = ((values * (10 * 256 + 1)) >> 8) & 0x00FF00FF00FF00FFull;
  const std::uint64_t quads = ((pairs * (100 * 65536 + 1)) >> 16) & 0x0000FFFF0000FFFFull;
  return static_cast<std::int32_t>((quads * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32);
}

// The digits of [begin, end) of the 8-byte word that ends there, one value per byte; the bytes
// below the digits become '0' (leading zeros), so that no borrow crosses into them.
inline std::uint64_t digitValues(const char* end, std::size_t count) {
  const std::uint64_t ours = kTopBytes[count];
  return ((loadWord(end - 8) & ours) | (0x3030303030303030ull & ~ours)) - 0x3030303030303030ull;
}

// As readInt32Slowly. The usual element, one to eight digits without sign or white space, is
// read as the 8-byte word that ends with it, which puts its digits in the top bytes already;
// anything else (negative numbers, white space, longer numbers) is left to readInt32Slowly.
// The word never starts before the text: the key and the "[" before the first element alone
// take eleven bytes ({"metres":[). `knownDigits`: every byte of the element is a digit.
template <bool knownDigits>
inline bool readInt32Element(const char* begin, const char* end, std::int32_t& out) {
  const auto count = static_cast<std::size_t>(end - begin);
  if (count - 1 > 7 || (*begin == '0' && count > 1)) return readInt32Slowly(begin, end, out);
  const std::uint64_t values = digitValues(end, count);
  if constexpr (!knownDigits) {
    // Bit 7 flags a non-digit byte (a sign too); borrows and carries only run upwards from the
    // lowest one.
    const std::uint64_t nonDigits = (values | (values + 0x7676767676767676ull)) & 0x8080808080808080ull;
    if (nonDigits != 0) return readInt32Slowly(begin, end, out);
  }
  out = digitsValue(values);
  return true;
}

// The elements of a flat integer array whose text runs from begin to its closing "]" (the
// first "]" after "[", as no element can hold one). The text is split at its commas a stretch
// at a time, and then each element is read on its own, so that no element waits for the end
// of the one before it. `sizeHint` elements are made room for at once (the grid's size when
// it came before the array); the commas are counted only when the hint falls short.
bool readInt32ElementsPortably(const char* begin, const char* close, std::size_t sizeHint,
                               std::vector<std::int32_t>& out) {
  std::array<const char*, kStretch + 8> commas;
  out.resize(std::min(sizeHint, static_cast<std::size_t>(close - begin) / 2 + 1));
  std::size_t filled = 0;
  const char* start = begin;
  bool ok = true;
  for (const char* stretch = begin; stretch != close;) {
    const char* stretchEnd = close - stretch > static_cast<std::ptrdiff_t>(kStretch) ? stretch + kStretch : close;
    bool onlyDigits = false;
    const std::size_t count = findCommas(stretch, stretchEnd, commas.data(), onlyDigits);
    if (filled + count + 1 > out.size()) out.resize(filled + countCommas(stretch, close) + 1);
    std::int32_t* next = out.data() + filled;
    // An element that starts before the stretch has its first bytes outside the test; the
    // first element of each stretch therefore takes the full test.
    if (count > 0) {
      ok &= readInt32Element<false>(start, commas[0], next[0]);
      start = commas[0] + 1;
    }
    if (onlyDigits) {
      for (std::size_t i = 1; i < count; ++i) {
        ok &= readInt32Element<true>(start, commas[i], next[i]);
        start = commas[i] + 1;
      }
    } else {
      for (std::size_t i = 1; i < count; ++i) {
        ok &= readInt32Element<false>(start, commas[i], next[i]);
        start = commas[i] + 1;
      }
    }
    if (!ok) return false;
    filled += count;
    stretch = stretchEnd;
  }
  if (filled + 1 > out.size()) out.resize(filled + 1);
  if (!readInt32Element<false>(start, close, out[filled])) return false;
  out.resize(filled + 1);
  return true;
}

#if SKIMAP_HAS_AVX2_TARGET
// The same with 256-bit vectors, on processors that have them (chosen at run time, as the
// build targets the x86-64 baseline). Commas are found 32 bytes at a time; then four elements
// at once are tested (one to eight digits, no leading zero) and converted, each in a 64-bit
// lane that holds the word ending with it. A group of four with anything else in it is read
// again element by element, by the portable rules.
//
// `bounds` holds the byte before each element: the comma before it, or for the very first
// element the byte before `begin`; the element then runs up to the next bound.

// Writes the address of every comma in [begin, end) to `out` (room for end - begin + 8 entries)
// and returns how many there are. The first eight commas of each block are written without a
// branch on their number.
SKIMAP_TARGET_AVX2 std::size_t findCommasAvx2(const char* begin, const char* end, const char** out) {
  std::size_t n = 0;
  const char* at = begin;
  const __m256i comma = _mm256_set1_epi8(',');
  for (; end - at >= 32; at += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, comma)));
    const auto count = static_cast<std::size_t>(_mm_popcnt_u32(mask));
#pragma GCC unroll 8
    for (std::size_t k = 0; k < 8; ++k) {  // a zero mask gives at + 32, never read
      out[n + k] = at + _tzcnt_u32(mask);
      mask = _blsr_u32(mask);
    }
    for (std::size_t k = n + 8; mask != 0; ++k) {
      out[k] = at + _tzcnt_u32(mask);
      mask = _blsr_u32(mask);
    }
    n += count;
  }
  for (; at != end; ++at) {
    if (*at == ',') out[n++] = at;
  }
  return n;
}

// Four elements, bounds[0..4], into out[0..3]; false when one of them is not one to eight
// digits without a leading zero (out is then partly written).
SKIMAP_TARGET_AVX2 inline bool readFourElementsAvx2(const char* const* bounds, std::int32_t* out) {
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bounds));
  const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bounds + 1));
  const __m256i length = _mm256_sub_epi64(_mm256_sub_epi64(ends, before), _mm256_set1_epi64x(1));
  // The 8-byte word that ends with each element; its digits fill the top bytes.
  const __m256i words = _mm256_setr_epi64x(static_cast<long long>(loadWord(bounds[1] - 8)),
                                           static_cast<long long>(loadWord(bounds[2] - 8)),
                                           static_cast<long long>(loadWord(bounds[3] - 8)),
                                           static_cast<long long>(loadWord(bounds[4] - 8)));
  const __m256i others = _mm256_sub_epi64(_mm256_set1_epi64x(64), _mm256_slli_epi64(length, 3));
  // Digits become their values; the bytes below the element are shifted out to zero.
  const __m256i down = _mm256_srlv_epi64(_mm256_xor_si256(words, _mm256_set1_epi8('0')), others);
  const __m256i values = _mm256_sllv_epi64(down, others);
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i digits = _mm256_cmpeq_epi8(_mm256_max_epu8(values, nine), nine);
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i badLength = _mm256_or_si256(_mm256_cmpgt_epi64(length, _mm256_set1_epi64x(8)),
                                            _mm256_cmpgt_epi64(one, length));
  const __m256i leadingZero =
      _mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_and_si256(down, _mm256_set1_epi64x(0xFF)), _mm256_setzero_si256()),
                          _mm256_cmpgt_epi64(length, one));
  const __m256i bad = _mm256_or_si256(_mm256_or_si256(badLength, leadingZero), _mm256_xor_si256(digits, _mm256_set1_epi8(-1)));
  if (!_mm256_testz_si256(bad, bad)) return false;
  // Pairs of digits, then quads, then the two quads of each lane: the first byte is the most
  // significant.
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x010A));
  const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  const __m256i lanes = _mm256_add_epi64(_mm256_mul_epu32(quads, _mm256_set1_epi64x(10000)), _mm256_srli_epi64(quads, 32));
  const __m256i packed = _mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
  return true;
}

// The elements whose bounds are bounds[0..count], into out[0..count).
SKIMAP_TARGET_AVX2 bool readElementsAvx2(const char* const* bounds, std::size_t count, std::int32_t* out) {
  bool ok = true;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    if (readFourElementsAvx2(bounds + i, out + i)) continue;
    for (std::size_t k = i; k < i + 4; ++k) ok &= readInt32Element<false>(bounds[k] + 1, bounds[k + 1], out[k]);
  }
  for (; i < count; ++i) ok &= readInt32Element<false>(bounds[i] + 1, bounds[i + 1], out[i]);
  return ok;
}

SKIMAP_TARGET_AVX2 bool readInt32ElementsAvx2(const char* begin, const char* close, std::size_t sizeHint,
                                       std::vector<std::int32_t>& out) {
  std::array<const char*, kStretch + 16> bounds;
  out.resize(std::min(sizeHint, static_cast<std::size_t>(close - begin) / 2 + 1));
  std::size_t filled = 0;
  const char* before = begin - 1;
  for (const char* stretch = begin; stretch != close;) {
    const char* stretchEnd = close - stretch > static_cast<std::ptrdiff_t>(kStretch) ? stretch + kStretch : close;
    bounds[0] = before;
    const std::size_t count = findCommasAvx2(stretch, stretchEnd, bounds.data() + 1);
    if (filled + count + 1 > out.size()) out.resize(filled + countCommas(stretch, close) + 1);
    if (!readElementsAvx2(bounds.data(), count, out.data() + filled)) return false;
    if (count > 0) before = bounds[count];
    filled += count;
    stretch = stretchEnd;
  }
  if (filled + 1 > out.size()) out.resize(filled + 1);
  if (!readInt32Element<false>(before + 1, close, out[filled])) return false;
  out.resize(filled + 1);
  return true;
}
#endif

bool readInt32Elements(const char* begin, const char* close, std::size_t sizeHint, ElementScan scan,
                       std::vector<std::int32_t>& out) {
#if SKIMAP_HAS_AVX2_TARGET
  if (scan == ElementScan::fastest && engine::cpuHasAvx2()) return readInt32ElementsAvx2(begin, close, sizeHint, out);
#endif
  (void)scan;
  return readInt32ElementsPortably(begin, close, sizeHint, out);
}

// A forward scan over the text; every read checks the end first.
class Scanner {
 public:
  Scanner(std::string_view text, ElementScan scan) : at_(text.data()), end_(text.data() + text.size()), scan_(scan) {}

  bool atEnd() const { return at_ == end_; }

  // JSON white space only: space, tab, new line, carriage return.
  void skipSpace() {
    while (at_ != end_ && isJsonSpace(*at_)) ++at_;
  }

  bool take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool peek(char c) const { return at_ != end_ && *at_ == c; }

  // A string of printable ASCII without escapes; its contents without the quotes.
  std::optional<std::string_view> plainString() {
    if (!take('"')) return std::nullopt;
    const char* start = at_;
    while (at_ != end_ && *at_ != '"') {
      const auto byte = static_cast<unsigned char>(*at_);
      if (byte < 0x20 || byte >= 0x80 || byte == '\\') return std::nullopt;
      ++at_;
    }
    if (at_ == end_) return std::nullopt;
    const std::string_view contents(start, static_cast<std::size_t>(at_ - start));
    ++at_;
    return contents;
  }

  // An integer in JSON's grammar without fraction or exponent that fits 32 bits.
  bool int32(std::int32_t& out) {
    const char* start = at_;
    while (at_ != end_ && (isDigit(*at_) || *at_ == '-')) ++at_;
    if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;
    return readInt32Slowly(start, at_, out);
  }

  // A flat array of such integers (see readInt32Elements).
  bool int32Array(std::size_t sizeHint, std::vector<std::int32_t>& out) {
    if (!take('[')) return false;
    const auto* close = static_cast<const char*>(std::memchr(at_, ']', static_cast<std::size_t>(end_ - at_)));
    if (close == nullptr) return false;
    skipSpace();
    if (take(']')) {
      out.clear();
      return true;
    }
    if (!readInt32Elements(at_, close, sizeHint, scan_, out)) return false;
    at_ = close + 1;
    return true;
  }

  // A scalar of an unknown member: a plain string, a short number, true, false or null.
  bool skipScalar() {
    if (peek('"')) return plainString().has_value();
    if (literal("true") || literal("false") || literal("null")) return true;
    return shortNumber();
  }

 private:
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)? of at most kLongestSkippedNumber characters.
  bool shortNumber() {
    const char* start = at_;
    take('-');
    if (at_ == end_ || !isDigit(*at_)) return false;
    if (!take('0')) {
      while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (take('.')) {
      if (at_ == end_ || !isDigit(*at_)) return false;
      while (at_ != end_ && isDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (isDigit(*at_) || *at_ == 'e' || *at_ == 'E')) return false;
    return static_cast<std::size_t>(at_ - start) <= kLongestSkippedNumber;
  }

  const char* at_;
  const char* end_;
  ElementScan scan_;
};

// One member "key": value of the grid object; false when it leaves the plain form.
bool readMember(Scanner& scan, PlainElevationGrid& grid, unsigned& seen) {
  const std::optional<std::string_view> key = scan.plainString();
  if (!key) return false;
  scan.skipSpace();
  if (!scan.take(':')) return false;
  scan.skipSpace();
  const unsigned bit = *key == "width" ? 1u : *key == "height" ? 2u : *key == "metres" ? 4u : 0u;
  if (bit == 0) return scan.skipScalar();
  if (seen & bit) return false;  // a repeated key: the mapper's rule decides
  seen |= bit;
  if (bit == 1) return scan.int32(grid.width);
  if (bit == 2) return scan.int32(grid.height);
  // Both sides read before the values give their number; otherwise the commas are counted.
  const bool sized = (seen & 3u) == 3u && grid.width > 0 && grid.height > 0;
  const std::size_t sizeHint = sized ? static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height) : 0;
  return scan.int32Array(sizeHint, grid.metres);
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isBase64Shaped(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') ++padding;
  return std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), isBase64Character);
}

std::optional<engine::ByteBuffer> unpackElevationPayload(std::string_view base64) {
  // An empty text carries no payload at all: it is not Base64 here, rather than a gzip
  // member of no bytes.
  if (base64.empty() || base64.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> packed;
  try {
    packed = engine::base64Decode(base64);
  } catch (const engine::Base64Error&) {
    // The decoder takes exactly the shaped texts except those ending in "===", so the slower
    // shape test runs only here, to tell a text that is not Base64 from a broken one.
    if (!isBase64Shaped(base64)) return std::nullopt;
    throw;
  }
  return engine::gunzipToBuffer(packed, kMaxElevationPayloadBytes);
}

std::string_view viewAsUtf8Text(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t bad = engine::findInvalidUtf8(text);
  if (bad != std::string_view::npos) throw engine::Utf8Error(bad, "invalid UTF-8 at byte " + std::to_string(bad));
  return text;
}

std::optional<PlainElevationGrid> readPlainElevationGrid(std::string_view json, ElementScan elementScan) {
  Scanner scan(json, elementScan);
  PlainElevationGrid grid;
  unsigned seen = 0;
  scan.skipSpace();
  if (!scan.take('{')) return std::nullopt;
  scan.skipSpace();
  if (!scan.take('}')) {
    do {
      scan.skipSpace();
      if (!readMember(scan, grid, seen)) return std::nullopt;
      scan.skipSpace();
    } while (scan.take(','));
    if (!scan.take('}')) return std::nullopt;
  }
  scan.skipSpace();
  if (!scan.atEnd()) return std::nullopt;
  return grid;
}

}  // namespace skimap
