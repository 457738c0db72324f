// The transport encodings of area data: Base64 text of gzip-compressed bytes.
//
// Every point list and the elevation payload travel as Base64 (RFC 4648, standard alphabet,
// "=" padding) of one gzip member (RFC 1952). The encoder here is the tool's own, so that the
// map's decoder is checked against an independent implementation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skimap::areagen {

/// Padded Base64 text of the bytes.
std::string base64Encode(std::span<const std::uint8_t> bytes);

/// One gzip member holding the text; the header carries no time stamp, so output is repeatable.
std::vector<std::uint8_t> gzipText(std::string_view text);

/// Base64 text of the gzip-compressed text: the form of every encoded field of the area JSON.
std::string gzipBase64(std::string_view text);

}  // namespace skimap::areagen
