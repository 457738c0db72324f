// Base64 (RFC 4648, standard alphabet "A-Za-z0-9+/", "=" padding) to bytes and back.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The text is not Base64.
class Base64Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Decodes padded Base64. The length must be a multiple of 4 and every character must be of
/// the alphabet, with one or two "=" allowed only at the very end; anything else, white space
/// included (callers trim first), throws Base64Error. The unused low bits of the last
/// character before padding are ignored, as most decoders do.
std::vector<std::uint8_t> base64Decode(std::string_view text);

/// Encodes bytes as padded Base64.
std::string base64Encode(std::span<const std::uint8_t> bytes);

/// Encodes the bytes of a text as padded Base64.
std::string base64Encode(std::string_view bytes);

}  // namespace engine
