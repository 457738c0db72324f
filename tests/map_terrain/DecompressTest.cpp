// decompress: the payload's layers, the length and alphabet test with its two log lines,
// failures raised from the layers, and the grids refused before a terrain is sized from them.
#include "TerrainFixture.h"

#include "engine/io/JsonRecord.h"
#include "engine/io/Utf8.h"
#include "terrain/ElevationGrid.h"

#include <limits>
#include <random>

namespace skimap::testing {
namespace {

using DecompressTest = HubTest;

const std::vector<int> kValues = {1231, 20345, 191150, 858, 2616, 1737, 100001, 20000, 1};

TEST_F(DecompressTest, DecodesThePayloadWithWhiteSpaceAroundIt) {
  const std::string payload = payloadOf(gridJson(3, 3, kValues));
  for (const std::string& text : {payload, "\n" + payload + "\n", " \r\n\t" + payload + " \n\n"}) {
    const std::shared_ptr<ElevationDataRo> grid = hub().decompress(text);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->width, 3);
    EXPECT_EQ(grid->height, 3);
    EXPECT_EQ(grid->metres, std::vector<std::int32_t>(kValues.begin(), kValues.end()));
  }
}

TEST_F(DecompressTest, AGridJsonOutsideThePlainFormDecodesAsTheRecordMapperReadsIt) {
  const std::string json = R"({"extras":{"source":"srtm"},"width":2,"height":2.0,"metres":[1, 2.0, 30001, 1e2]})";
  const std::shared_ptr<ElevationDataRo> grid = hub().decompress(payloadOf(json));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->height, 2);
  EXPECT_EQ(grid->metres, (std::vector<std::int32_t>{1, 2, 30001, 100}));
}

TEST_F(DecompressTest, TextThatIsNotBase64GivesNullAndTheTwoLogLines) {
  const std::string payload = payloadOf(gridJson(1, 1, {5}));
  std::string outsideAlphabet = payload;
  outsideAlphabet[4] = '-';  // the URL-safe alphabet's 62nd character
  const std::string cases[] = {
      payload + "A",            // length 4n + 1
      payload.substr(0, payload.size() - 2),  // 4n + 2
      outsideAlphabet,
      "QUJD QUJ",               // white space inside
      "QU=D",                   // padding before the end
      "QUJD====",               // more than three "="
      "not base64 at all!",
      "",                       // no payload at all (white space only, once the ends are trimmed)
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    const LogRecorder log;
    EXPECT_EQ(hub().decompress("\n" + text + " "), nullptr);
    const std::vector<engine::LogEntry> entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, engine::LogType::Error);
    EXPECT_EQ(entries[0].text, "no base64 string provided for ElevationData");
    EXPECT_EQ(entries[1].text, text);  // the trimmed text
  }
}

TEST_F(DecompressTest, APayloadThatPassesTheTestButDoesNotDecodeRaises) {
  EXPECT_THROW(hub().decompress("QQ=="), engine::GzipError);  // too short for a gzip member
  EXPECT_THROW(hub().decompress("QUJD"), engine::GzipError);  // "ABC"
  EXPECT_THROW(hub().decompress("Q==="), engine::Base64Error);
  const std::vector<std::uint8_t> member = engine::gzipCompress(gridJson(1, 1, {5}));
  EXPECT_THROW(hub().decompress(engine::base64Encode(std::span(member).first(21))), engine::GzipError);
  EXPECT_THROW(hub().decompress(payloadOf("{\"width\":")), engine::JsonSyntaxError);
  EXPECT_THROW(hub().decompress(payloadOf("{\"width\":\"wide\"}")), engine::JsonTypeError);
  EXPECT_THROW(hub().decompress(payloadOf("{\"name\":\"\xC3\x28\",\"width\":1}")), engine::Utf8Error);
}

TEST_F(DecompressTest, GridsThatCannotBecomeATerrainAreRefusedWithALogLine) {
  struct Case {
    std::string json;
    const char* reason;
  };
  const Case cases[] = {
      {gridJson(3, 2, {1, 2, 3, 4, 5, 6}), "square"},
      {gridJson(2, 2, {1, 2, 3}), "carries 3 values instead of 4"},
      {gridJson(2, 2, {1, 2, 3, 4, 5}), "carries 5 values instead of 4"},
      {gridJson(-2, -2, {1, 2, 3, 4}), "each side must be from 1 to 4097"},
      {gridJson(0, 0, {}), "each side must be from 1 to 4097"},
      {gridJson(4098, 4098, {1}), "each side must be from 1 to 4097"},
      {gridJson(65536, 65536, {1}), "each side must be from 1 to 4097"},  // 2^32 samples
      {"{\"metres\":[1,2,3,4]}", "each side must be from 1 to 4097"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 60));
    const LogRecorder log;
    EXPECT_EQ(hub().decompress(payloadOf(c.json)), nullptr);
    const std::vector<std::string> errors = log.texts(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

// Damage anywhere in a payload, outside or inside the gzip member, ends in a grid that can
// become a terrain, in null, or in one of the layers' own errors: nothing else escapes.
TEST_F(DecompressTest, DamagedPayloadsFailOnlyInTheLayersOwnWays) {
  std::mt19937 random(99);
  const std::string json = gridJson(8, 8, std::vector<int>(64, 1234));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
  const std::string jsonBytes = "0123456789,-[]{}\":. e\x80";
  for (int round = 0; round < 400; ++round) {
    std::string payload;
    if (round % 2 == 0) {
      payload = payloadOf(json);
      payload[random() % payload.size()] = alphabet[random() % alphabet.size()];
    } else {
      std::string inner = json;
      inner[random() % inner.size()] = jsonBytes[random() % jsonBytes.size()];
      payload = payloadOf(inner);
    }
    try {
      if (const std::shared_ptr<ElevationDataRo> grid = hub().decompress(payload)) {
        EXPECT_EQ(elevationGridProblem(grid->width, grid->height, grid->metres.size()), std::nullopt);
      }
    } catch (const engine::Base64Error&) {
    } catch (const engine::GzipError&) {
    } catch (const engine::Utf8Error&) {
    } catch (const engine::JsonError&) {
    }
  }
}

TEST(ElevationGridShape, SidesUpTo4097AreAccepted) {
  EXPECT_EQ(elevationGridProblem(1, 1, 1), std::nullopt);
  EXPECT_EQ(elevationGridProblem(512, 512, 512 * 512), std::nullopt);
  EXPECT_EQ(elevationGridProblem(4097, 4097, 4097u * 4097u), std::nullopt);
  EXPECT_NE(elevationGridProblem(4098, 4098, 4098u * 4098u), std::nullopt);
}

// The largest grid the map takes, every value at full length with a blank after its comma: its
// text (208 MiB) must fit the inflation limit of the payload, or a legal grid fails as broken gzip.
TEST_F(DecompressTest, TheLargestGridWithTheLongestValuesDecodes) {
  constexpr std::size_t side = kMaxElevationGridSide;
  const std::string head = R"({"width":4097,"height":4097,"metres":[)";
  const std::string value = "-2147483648, ";
  std::string json;
  json.reserve(head.size() + side * side * value.size() + 2);
  json += head;
  for (std::size_t i = 0; i < side * side; ++i) json += value;
  json.resize(json.size() - 2);  // no separator after the last value
  json += "]}";
  ASSERT_LE(json.size(), kMaxElevationPayloadBytes);
  const std::string payload = engine::base64Encode(engine::gzipCompress(json, 1));
  json = {};
  const std::shared_ptr<ElevationDataRo> grid = hub().decompress(payload);
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->width, 4097);
  EXPECT_EQ(grid->metres.size(), side * side);
  EXPECT_EQ(grid->metres.back(), std::numeric_limits<std::int32_t>::min());
}

TEST(ElevationCoding, ValuesOnTheLimitsDecodeAsTheirRangeSays) {
  struct Case {
    std::int32_t value;
    float metres;
  };
  const Case cases[] = {
      {1231, 1231},     {20000, 20000}, {20001, 1},    {20345, 345},      {100000, 80000},
      {100001, 1},      {191150, 1150}, {109999, 9999}, {200000, 0},      {0, 0},
      {-50, -50},
  };
  for (const Case& c : cases) EXPECT_EQ(elevationFromCode(c.value, 20000, 100000), c.metres) << c.value;
}

}  // namespace
}  // namespace skimap::testing
