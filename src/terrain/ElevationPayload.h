// The layers of the elevation payload, outside in: the Base64 text with its shape test, the
// gzip member inside it, and a direct reader for the grid JSON that the member holds.
//
// The grid JSON is about 1.5 MB of integers and is decoded within one frame at every map start,
// so its usual form is read straight from the text instead of through a JSON tree. Any other
// form is left to the general record mapper (see readPlainElevationGrid).
#pragma once

#include "engine/io/Gzip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace skimap {

/// The text without ASCII white space (space, tab, new line, vertical tab, form feed,
/// carriage return) at either end.
std::string_view trimWhiteSpace(std::string_view text);

/// True when the text can be padded Base64: a length that is a multiple of 4, characters of
/// the standard alphabet, and at most three "=" at the very end. The empty text fails: it
/// holds no payload.
bool isBase64Shaped(std::string_view text);

/// Base64 text to the bytes of the one gzip member it carries, inflated (at most
/// kMaxElevationPayloadBytes). Nullopt when the text is not isBase64Shaped; a text
/// that passes that test but does not decode throws engine::Base64Error (three "=" at the
/// end) or engine::GzipError.
std::optional<engine::ByteBuffer> unpackElevationPayload(std::string_view base64);

/// The inflated bytes as text; throws engine::Utf8Error when they are not well-formed UTF-8.
/// The text views the bytes, which must outlive it.
std::string_view viewAsUtf8Text(std::span<const std::uint8_t> bytes);

/// The three fields of a grid JSON object.
struct PlainElevationGrid {
  std::int32_t width = 0;             ///< value of "width", 0 when absent
  std::int32_t height = 0;            ///< value of "height", 0 when absent
  std::vector<std::int32_t> metres;   ///< value of "metres", empty when absent
};

/// How the array of values is read: with the widest vectors the processor has, or with the
/// code every target runs (the same results; tests compare the two).
enum class ElementScan { fastest, portable };

/// Reads the grid JSON when it has the plain form: one object whose members "width",
/// "height" and "metres" appear at most once each and hold integers (written without fraction
/// or exponent, within 32 bits) and an array of such integers; any other member holds a
/// string without escapes, a number, true, false or null. For such a text the result equals
/// what the record mapper gives. Every other text, valid JSON or not, gives nullopt, and the
/// caller hands it to the mapper, which then decides (and raises its errors). The plain form
/// is pure ASCII, so a text that it accepts is also well-formed UTF-8.
std::optional<PlainElevationGrid> readPlainElevationGrid(std::string_view json,
                                                         ElementScan scan = ElementScan::fastest);

}  // namespace skimap
