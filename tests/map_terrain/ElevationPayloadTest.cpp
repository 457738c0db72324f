// The direct reader of the grid JSON against the record mapper: whatever it accepts, it reads
// exactly as the mapper does; what it leaves to the mapper, it leaves whole.
#include "terrain/ElevationPayload.h"

#include "engine/io/JsonRecord.h"
#include "records/ElevationDataRo.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace skimap {
namespace {

// The mapper's result, or nullopt where it raises.
std::optional<ElevationDataRo> mapperResult(const std::string& json) {
  return engine::tryParseRecord<ElevationDataRo>(json);
}

// Fails when the reader took the text but read it otherwise than the mapper, or when its two
// element scans disagree.
void expectSameAsMapper(const std::string& json) {
  const std::optional<PlainElevationGrid> plain = readPlainElevationGrid(json);
  const std::optional<PlainElevationGrid> portable = readPlainElevationGrid(json, ElementScan::portable);
  const std::string shown = json.size() > 300 ? json.substr(0, 300) + "..." : json;
  ASSERT_EQ(plain.has_value(), portable.has_value()) << "the element scans disagree on " << shown;
  if (!plain) return;
  EXPECT_EQ(plain->metres, portable->metres) << shown;
  const std::optional<ElevationDataRo> mapped = mapperResult(json);
  ASSERT_TRUE(mapped.has_value()) << "the reader took a text that the mapper refuses: " << shown;
  EXPECT_EQ(plain->width, mapped->width) << shown;
  EXPECT_EQ(plain->height, mapped->height) << shown;
  EXPECT_EQ(plain->metres, mapped->metres) << shown;
}

struct ReaderCase {
  const char* json;
  bool plain;  // the reader takes it (otherwise it is left to the mapper)
};

TEST(PlainElevationGridReader, TakesThePlainFormAndLeavesEverythingElseToTheMapper) {
  const ReaderCase cases[] = {
      {R"({"width":2,"height":1,"metres":[5,-7]})", true},
      {" \r\n{ \"metres\" : [ 1 ,\t2 ,3 ] , \"width\" : 3 }\n", true},
      {R"({})", true},
      {R"({"metres":[]})", true},
      {R"({"metres":[ ]})", true},
      {R"({"extra":"x y","n":-1.5,"t":true,"f":false,"z":null,"metres":[1]})", true},
      {R"({"metres":[0,-0,7,12345678,123456789,1234567890,-2147483648,2147483647]})", true},
      {R"({"metres":[99999999,-99999999,10000000,1]})", true},
      // Forms the mapper reads but the reader leaves to it.
      {R"({"metres":[1.0]})", false},
      {R"({"metres":[1e2]})", false},
      {R"({"width":3.0})", false},
      {R"({"width":null})", false},
      {R"({"metres":[1,null]})", false},
      {R"({"metres":null})", false},
      {R"({"width":1,"width":2})", false},
      {R"({"extras":{},"metres":[1]})", false},
      {R"({"list":[1],"metres":[1]})", false},
      {R"({"wid\u0074h":4})", false},
      {"\xEF\xBB\xBF{\"width\":1}", false},
      {"{\"name\":\"Vall\xC3\xA9" "e\",\"width\":1}", false},
      {R"({"n":12345678901234567890123,"width":1})", false},
      {"null", false},
      // Texts the mapper refuses.
      {R"({"metres":[01]})", false},
      {R"({"metres":[1,]})", false},
      {R"({"metres":[,1]})", false},
      {R"({"metres":[1,,2]})", false},
      {R"({"metres":[1 2]})", false},
      {R"({"metres":[12:4,5/6]})", false},
      {R"({"metres":[-]})", false},
      {R"({"metres":[+1]})", false},
      {R"({"metres":["1"]})", false},
      {R"({"metres":[2147483648]})", false},
      {R"({"metres":[-2147483649]})", false},
      {R"({"metres":[12345678901]})", false},
      {R"({"width":1,})", false},
      {R"({"width":1} x)", false},
      {R"({"metres":[1])", false},
      {R"({"metres":[1)", false},
      {R"({"width":)", false},
      {R"({"a":"x\u0001"})", false},
      {"{\"a\":\"x\ty\"}", false},
      {"", false},
      {"[1,2]", false},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(readPlainElevationGrid(c.json).has_value(), c.plain);
    expectSameAsMapper(c.json);
  }
}

// Random arrays with numbers of every length, signs, white space and stray bytes, long enough
// to cross the reader's stretches and word boundaries: every text it takes reads as the
// mapper reads it, and the clean ones are all taken.
TEST(PlainElevationGridReader, MatchesTheMapperOnRandomArrays) {
  std::mt19937 random(2024);
  const std::string strays = " ,-+.e0x]\"\t:/";
  for (int round = 0; round < 300; ++round) {
    std::string json = "{\"width\":3,\"metres\":[";
    // Every third array is digits and commas alone, the form read with the fewest tests; the
    // changed byte below then falls among such digits.
    const bool plainDigits = round % 3 == 0;
    const int count = 1 + static_cast<int>(random() % (plainDigits ? 6000 : 1200));
    for (int i = 0; i < count; ++i) {
      if (i > 0) json += !plainDigits && random() % 9 == 0 ? " , " : ",";
      const int digits = 1 + static_cast<int>(random() % 10);
      std::string number = std::to_string(1 + random() % 9);
      while (static_cast<int>(number.size()) < digits) number += static_cast<char>('0' + random() % 10);
      if (digits == 10 && number > "2147483647") number = "2147483647";
      json += (!plainDigits && random() % 5 == 0 ? "-" : "") + number;
    }
    json += "],\"height\":3}";
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_TRUE(readPlainElevationGrid(json).has_value());
    expectSameAsMapper(json);

    // The same text with one byte changed anywhere.
    std::string broken = json;
    broken[random() % broken.size()] = strays[random() % strays.size()];
    expectSameAsMapper(broken);
  }
}

}  // namespace
}  // namespace skimap
