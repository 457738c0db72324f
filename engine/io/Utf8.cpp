// UTF-8 validation after RFC 3629's table of well-formed byte sequences: the lead byte fixes
// the length and the allowed range of the second byte; later bytes are 80..BF.
#include "engine/io/Utf8.h"

#include <cstring>

namespace engine {
namespace {

struct SequenceRule {
  int length;               // bytes in the sequence, 0 for a byte that cannot lead
  unsigned char secondLow;  // allowed range of the second byte (excludes overlongs,
  unsigned char secondHigh; // surrogates and code points above U+10FFFF)
};

SequenceRule ruleFor(unsigned char lead) {
  if (lead < 0xC2) return {0, 0, 0};           // continuation byte, or overlong C0/C1
  if (lead < 0xE0) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};    // E0 80..9F would be overlong
  if (lead == 0xED) return {3, 0x80, 0x9F};    // ED A0..BF would be a surrogate
  if (lead < 0xF0) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};    // F0 80..8F would be overlong
  if (lead < 0xF4) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};    // F4 90.. would exceed U+10FFFF
  return {0, 0, 0};                            // F5..FF never occur
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// True when the eight bytes at `at` are all ASCII.
bool eightAscii(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

}  // namespace

Utf8Error::Utf8Error(std::size_t offset, const std::string& message) : std::runtime_error(message), offset_(offset) {}

std::size_t findInvalidUtf8(std::string_view text) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    if (i + 8 <= size && eightAscii(bytes + i)) {
      i += 8;
      continue;
    }
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const SequenceRule rule = ruleFor(bytes[i]);
    if (rule.length == 0 || i + rule.length > size) return i;
    if (bytes[i + 1] < rule.secondLow || bytes[i + 1] > rule.secondHigh) return i;
    for (int k = 2; k < rule.length; ++k) {
      if (!isContinuation(bytes[i + k])) return i;
    }
    i += rule.length;
  }
  return std::string_view::npos;
}

std::string decodeUtf8(std::span<const std::uint8_t> bytes) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t bad = findInvalidUtf8(text);
  if (bad != std::string_view::npos) {
    throw Utf8Error(bad, "invalid UTF-8 at byte " + std::to_string(bad));
  }
  return text;
}

}  // namespace engine
