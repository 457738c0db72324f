// UTF-8 validation: bytes become text only when they are well-formed UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// The bytes are not well-formed UTF-8.
class Utf8Error : public std::runtime_error {
 public:
  /// `offset` is the index of the first byte of the offending sequence.
  Utf8Error(std::size_t offset, const std::string& message);
  /// Index of the first byte of the offending sequence.
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

/// Offset of the first byte that starts an ill-formed sequence, or npos when all is well-formed.
/// Ill-formed: stray continuation bytes, overlong forms, surrogates (U+D800-U+DFFF), code
/// points above U+10FFFF and sequences cut short (also at the end of the data).
std::size_t findInvalidUtf8(std::string_view bytes) noexcept;

/// True when the bytes are well-formed UTF-8.
inline bool isValidUtf8(std::string_view bytes) noexcept { return findInvalidUtf8(bytes) == std::string_view::npos; }

/// The bytes as text; throws Utf8Error when they are not well-formed UTF-8. A byte-order mark
/// is kept (the JSON parser skips one at the start).
std::string decodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace engine
