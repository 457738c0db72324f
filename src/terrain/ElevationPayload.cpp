// Base64 shape test, unpacking, and the direct reader of the plain grid JSON.
//
// The reader is a small forward scan over one JSON object that accepts only the plain form and
// gives up (nullopt) at the first thing outside it, so it never has to reproduce the record
// mapper's rules for the rare forms: those texts go to the mapper itself. The array of values,
// nearly all of the text, is read a word (eight bytes) at a time; see readInt32Elements.
#include "terrain/ElevationPayload.h"

#include "terrain/ElevationGrid.h"

#include "engine/io/Base64.h"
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
bool readInt32Elements(const char* begin, const char* close, std::size_t sizeHint, std::vector<std::int32_t>& out) {
  constexpr std::size_t kStretch = 2048;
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

// A forward scan over the text; every read checks the end first.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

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
    if (!readInt32Elements(at_, close, sizeHint, out)) return false;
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

std::optional<std::vector<std::uint8_t>> unpackElevationPayload(std::string_view base64) {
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
  return engine::gunzip(packed, kMaxElevationPayloadBytes);
}

std::string_view viewAsUtf8Text(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t bad = engine::findInvalidUtf8(text);
  if (bad != std::string_view::npos) throw engine::Utf8Error(bad, "invalid UTF-8 at byte " + std::to_string(bad));
  return text;
}

std::optional<PlainElevationGrid> readPlainElevationGrid(std::string_view json) {
  Scanner scan(json);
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
