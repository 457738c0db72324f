// Fuzzes the decoders of encoded payloads: Base64 -> gzip -> UTF-8 -> JSON records, each stage
// alone and the whole chain, and checks round trips and a second UTF-8 decoder against the
// real one. A crash, a sanitizer report, an exception of an unexpected type or a failed
// check stops the run with the input that caused it.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Utf8.h"

namespace fuzz_records {

struct PointRo {
  float lat = 0;
  double lon = 0;
};
SKIMAP_RECORD(PointRo, lat, lon)

struct ItemRo {
  std::string id;
  std::int32_t rating = 0;
  std::int64_t createdTime = 0;
  bool main = false;
  std::vector<std::string> segments;
  std::optional<std::string> previewPic;
  std::vector<std::vector<std::int32_t>> grid;
};
SKIMAP_RECORD(ItemRo, id, rating, createdTime, main, segments, previewPic, grid)

struct RootRo {
  std::string name;
  std::string extras;
  PointRo start;
  std::vector<ItemRo> items;
  std::vector<PointRo> points;
  std::vector<std::int32_t> metres;
  std::optional<ItemRo> single;
};
SKIMAP_RECORD(RootRo, name, extras, start, items, points, metres, single)

}  // namespace fuzz_records

namespace {

using fuzz_records::RootRo;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kOutputLimit = 1 << 20;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// A second, independent UTF-8 decoder: computes each code point and tests its range.
bool referenceUtf8Valid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, point = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The elevation path: Base64 text to a record; nullopt when a stage rejects its input.
std::optional<RootRo> decodePayload(std::string_view base64) {
  try {
    const Bytes packed = engine::base64Decode(base64);
    const std::string json = engine::decodeUtf8(engine::gunzip(packed, kOutputLimit));
    return engine::parseRecord<RootRo>(json);
  } catch (const engine::Base64Error&) {
  } catch (const engine::GzipError&) {
  } catch (const engine::Utf8Error&) {
  } catch (const engine::JsonError&) {
  }
  return std::nullopt;
}

std::optional<RootRo> parseJson(std::string_view json) {
  try {
    return engine::parseRecord<RootRo>(json);
  } catch (const engine::JsonError&) {
    return std::nullopt;
  }
}

void fuzzGzip(const Bytes& data) {
  try {
    const Bytes out = engine::gunzip(data, kOutputLimit);
    check(out.size() <= kOutputLimit, "gunzip output within the limit");
    parseJson(engine::decodeUtf8(out));
  } catch (const engine::GzipError&) {
  } catch (const engine::Utf8Error&) {
  }
}

// Records that parse write back to JSON that parses to the same record.
void fuzzJson(std::string_view json) {
  const std::optional<RootRo> record = parseJson(json);
  if (!record) return;
  const std::string written = engine::recordToJson(*record);
  const std::optional<RootRo> again = parseJson(written);
  check(again.has_value(), "written record parses");
  check(engine::recordToJson(*again) == written, "record round trip");
}

// Encoding any bytes and decoding them again gives the same bytes, through every stage;
// the whole chain agrees with parsing the text directly.
void fuzzRoundTrips(std::string_view text) {
  const Bytes bytes(text.begin(), text.end());
  const std::string base64 = engine::base64Encode(bytes);
  check(engine::base64Decode(base64) == bytes, "Base64 round trip");
  const Bytes packed = engine::gzipCompress(bytes, 1);
  check(engine::gunzip(packed, kOutputLimit) == bytes, "gzip round trip");

  const std::optional<RootRo> direct = engine::isValidUtf8(text) ? parseJson(text) : std::nullopt;
  const std::optional<RootRo> chained = decodePayload(engine::base64Encode(packed));
  check(direct.has_value() == chained.has_value(), "payload chain agrees with direct parse");
  if (direct) check(engine::recordToJson(*direct) == engine::recordToJson(*chained), "same record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Bytes bytes(data + 1, data + size);
  switch (mode % 5) {
    case 0: decodePayload(text); break;
    case 1: fuzzGzip(bytes); break;
    case 2: fuzzJson(text); break;
    case 3: fuzzRoundTrips(text); break;
    case 4:
      check(engine::isValidUtf8(text) == referenceUtf8Valid(text), "UTF-8 validators agree");
      break;
  }
  return 0;
}
