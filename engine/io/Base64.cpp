// Table-driven Base64: four characters become three bytes; one lookup per character, and
// the OR of the four lookups flags an invalid character in the group at once.
#include "engine/io/Base64.h"

#include "engine/io/CpuFeatures.h"

#include <array>

#if SKIMAP_HAS_AVX2_TARGET
#include <immintrin.h>
#endif

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0x80;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::uint8_t value = 0; value < 64; ++value) table[static_cast<unsigned char>(kAlphabet[value])] = value;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

std::uint8_t sextet(std::string_view text, std::size_t at) { return kDecode[static_cast<unsigned char>(text[at])]; }

[[noreturn]] void throwBadCharacter(std::string_view text, std::size_t groupStart) {
  std::size_t at = groupStart;
  while (sextet(text, at) != kInvalid) ++at;
  throw Base64Error("invalid Base64: character " + std::to_string(static_cast<unsigned char>(text[at])) +
                    " at offset " + std::to_string(at) + " is not in the alphabet");
}

#if SKIMAP_HAS_AVX2_TARGET
// Eight groups (32 characters) into 24 bytes at `out`, which must have room for 32; false, with
// nothing written, when a character is outside the alphabet. Each character class is a range
// test, and adding the class's offset gives the sextet.
// All ones in the bytes of `c` from `low` to `high`. Signed compares: bytes from 0x80 up are
// negative and fall outside every range.
SKIMAP_TARGET_AVX2 inline __m256i within(__m256i c, char low, char high) {
  return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(low - 1))),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), c));
}

SKIMAP_TARGET_AVX2 inline bool decodeEightGroups(const char* in, std::uint8_t* out) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i upper = within(c, 'A', 'Z');
  const __m256i lower = within(c, 'a', 'z');
  const __m256i digit = within(c, '0', '9');
  const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
  const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
  const __m256i valid = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, plus)), slash);
  if (_mm256_movemask_epi8(valid) != -1) return false;
  const __m256i offset = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')), _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
      _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                                      _mm256_and_si256(plus, _mm256_set1_epi8(62 - '+'))),
                      _mm256_and_si256(slash, _mm256_set1_epi8(63 - '/'))));
  const __m256i sextets = _mm256_add_epi8(c, offset);
  // a*64 + b and c*64 + d, then (a*64 + b)*4096 + c*64 + d: each group's 24 bits in a 32-bit
  // lane, whose bytes are then taken high first and packed together.
  const __m256i pairs = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
  const __m256i triples = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
  const __m256i ordered = _mm256_shuffle_epi8(
      triples, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13,
                                12, -1, -1, -1, -1));
  const __m256i packed = _mm256_permutevar8x32_epi32(ordered, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
  return true;
}

// Blocks of eight groups from the start, as long as they are good and the last group and the
// room for a block's 32 written bytes remain; returns the number of groups decoded.
SKIMAP_TARGET_AVX2 std::size_t decodeBlocksAvx2(std::string_view text, std::size_t fullGroups, std::span<std::uint8_t> bytes) {
  std::size_t group = 0;
  while (group + 8 <= fullGroups && group * 3 + 32 <= bytes.size() &&
         decodeEightGroups(text.data() + group * 4, bytes.data() + group * 3)) {
    group += 8;
  }
  return group;
}
#endif

// Groups decoded a block of eight at a time from the start, where the processor can; the
// block with a bad character is left to the group-by-group loop, which reports it.
std::size_t decodeLeadingBlocks(std::string_view text, std::size_t fullGroups, std::span<std::uint8_t> bytes) {
#if SKIMAP_HAS_AVX2_TARGET
  if (cpuHasAvx2()) return decodeBlocksAvx2(text, fullGroups, bytes);
#endif
  (void)text, (void)fullGroups, (void)bytes;
  return 0;
}

}  // namespace

std::vector<std::uint8_t> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw Base64Error("invalid Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  if (text.empty()) return {};
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  const std::size_t fullGroups = text.size() / 4 - 1;  // the last group is decoded apart
  std::vector<std::uint8_t> bytes(fullGroups * 3 + 3 - padding);

  const std::size_t vectorGroups = decodeLeadingBlocks(text, fullGroups, bytes);
  std::uint8_t* out = bytes.data() + vectorGroups * 3;
  for (std::size_t group = vectorGroups; group < fullGroups; ++group) {
    const std::size_t at = group * 4;
    const std::uint32_t a = sextet(text, at), b = sextet(text, at + 1), c = sextet(text, at + 2),
                        d = sextet(text, at + 3);
    if ((a | b | c | d) & kInvalid) throwBadCharacter(text, at);
    const std::uint32_t triple = a << 18 | b << 12 | c << 6 | d;
    *out++ = static_cast<std::uint8_t>(triple >> 16);
    *out++ = static_cast<std::uint8_t>(triple >> 8);
    *out++ = static_cast<std::uint8_t>(triple);
  }

  // Last group: "xxxx", "xxx=" or "xx=="; a third "=" or a "=" before a character is caught
  // as a character outside the alphabet.
  const std::size_t at = fullGroups * 4;
  std::uint32_t triple = 0;
  for (std::size_t k = 0; k < 4 - padding; ++k) {
    const std::uint32_t value = sextet(text, at + k);
    if (value & kInvalid) throwBadCharacter(text, at);
    triple |= value << (18 - 6 * k);
  }
  for (std::size_t k = 0; k < 3 - padding; ++k) *out++ = static_cast<std::uint8_t>(triple >> (16 - 8 * k));
  return bytes;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t triple = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(triple >> shift) & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t triple = std::uint32_t(bytes[i]) << 16;
    if (rest == 2) triple |= std::uint32_t(bytes[i + 1]) << 8;
    text += kAlphabet[(triple >> 18) & 63];
    text += kAlphabet[(triple >> 12) & 63];
    text += rest == 2 ? kAlphabet[(triple >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::string base64Encode(std::string_view bytes) {
  return base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
