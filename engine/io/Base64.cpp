// Table-driven Base64: four characters become three bytes; one lookup per character, and
// the OR of the four lookups flags an invalid character in the group at once.
#include "engine/io/Base64.h"

#include <array>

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

}  // namespace

std::vector<std::uint8_t> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) {
    throw Base64Error("invalid Base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
  }
  if (text.empty()) return {};
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  const std::size_t fullGroups = text.size() / 4 - 1;  // the last group is decoded apart
  std::vector<std::uint8_t> bytes(fullGroups * 3 + 3 - padding);

  std::uint8_t* out = bytes.data();
  for (std::size_t group = 0; group < fullGroups; ++group) {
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
