// Point-list decoding: Base64, then gzip, then the comma-separated numbers.
#include "content/PointList.h"

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/Utf8.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace skimap {

namespace {

bool isAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One field as a number: white space around it and a leading "+" or "-" are accepted, the
// decimal point is always "." whatever the device's locale; anything else, and numbers beyond
// single precision, fail.
std::optional<float> parseCoordinate(std::string_view field) {
  while (!field.empty() && isAsciiWhiteSpace(field.front())) field.remove_prefix(1);
  while (!field.empty() && isAsciiWhiteSpace(field.back())) field.remove_suffix(1);
  if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || end != field.data() + field.size() || field.empty() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The numbers of the text, two by two; empty when any field fails or one is left over.
std::vector<LatLonRo> parsePairs(std::string_view text) {
  std::vector<float> values;
  values.reserve(text.size() / 8);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const auto value = parseCoordinate(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!value) return {};
    values.push_back(*value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() % 2 != 0) return {};
  std::vector<LatLonRo> points;
  points.reserve(values.size() / 2);
  for (std::size_t k = 0; k < values.size(); k += 2) points.emplace_back(values[k], values[k + 1]);
  return points;
}

}  // namespace

std::vector<LatLonRo> decompressPointList(std::string_view gzipBase64) {
  std::vector<std::uint8_t> text;
  try {
    text = engine::gunzip(engine::base64Decode(gzipBase64));
  } catch (const engine::Base64Error&) {
    return {};
  } catch (const engine::GzipError&) {
    return {};
  }
  const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
  if (!engine::isValidUtf8(chars)) return {};
  return parsePairs(chars);
}

}  // namespace skimap
