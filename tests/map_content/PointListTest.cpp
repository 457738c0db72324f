// Point lists: Base64 of gzip of "lat,lon,lat,lon,...", and every way they fail (to an empty
// list, never to an exception or to part of the points).
#include "ContentFixture.h"

namespace skimap::testing {
namespace {

TEST(PointList, DecodesPairsInTheirOrder) {
  const auto points = decompressPointList(encodePointList("45.26593,6.59591,45.25567,6.59987"));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].lat, 45.26593f);
  EXPECT_EQ(points[0].lon, 6.59591f);
  EXPECT_EQ(points[1].lat, 45.25567f);
  EXPECT_EQ(points[1].lon, 6.59987f);
}

TEST(PointList, ReadsNumbersAsDecimalsWithPointWhiteSpaceAndSigns) {
  struct Case {
    const char* text;
    std::vector<std::pair<float, float>> points;
  };
  const Case cases[] = {
      {" 45.1\t,\n-6.25 ", {{45.1f, -6.25f}}},
      {"+45.5,-0.5,-12,180", {{45.5f, -0.5f}, {-12, 180}}},
      {"4.55e1,.5", {{45.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    const auto points = decompressPointList(encodePointList(c.text));
    ASSERT_EQ(points.size(), c.points.size()) << c.text;
    for (std::size_t k = 0; k < points.size(); ++k) {
      EXPECT_EQ(points[k].lat, c.points[k].first) << c.text;
      EXPECT_EQ(points[k].lon, c.points[k].second) << c.text;
    }
  }
}

TEST(PointList, AnyBadFieldOrLeftOverValueEmptiesTheWholeList) {
  const char* texts[] = {
      "45.26593,6.59591,45.25567,6.59987,",  // trailing comma: an empty last field
      "45.26593,6.59591,45.25567",           // odd count: a latitude without longitude
      "45.1,,6.2,7.0",                       // empty field in the middle
      "45.1,6.2,47.0,abc",                   // not a number
      "45,1;6,2",                            // a locale's decimal comma and separator
      "45.1,6.2,nan,7.0",                    // not a finite number
      "45.1,6.2,1e39,7.0",                   // beyond single precision
      "45.1,6.2,+-3,7.0",                    // two signs
      "",                                    // no fields at all
      "   ",                                 // white space only
  };
  for (const char* text : texts) EXPECT_TRUE(decompressPointList(encodePointList(text)).empty()) << text;
}

TEST(PointList, BrokenTransportOrCompressionGivesAnEmptyList) {
  const std::string good = encodePointList("45.1,6.2,45.2,6.3");
  auto gzipped = engine::gzipCompress(std::string_view("45.1,6.2,45.2,6.3"));
  auto truncated = gzipped;
  truncated.resize(truncated.size() - 5);
  auto twoMembers = gzipped;
  twoMembers.insert(twoMembers.end(), gzipped.begin(), gzipped.end());
  const std::string invalidUtf8 = engine::base64Encode(engine::gzipCompress(std::string_view("45.1,6.2\xff,45.2,6.3")));

  const std::string inputs[] = {
      "",                                           // absent
      good.substr(0, good.size() - 1),              // not padded Base64
      "!!!!" + good.substr(4),                      // outside the alphabet
      engine::base64Encode(std::string_view("45.1,6.2,45.2,6.3")),  // not gzip
      engine::base64Encode(truncated),              // gzip cut short
      engine::base64Encode(twoMembers),             // more than one member
      invalidUtf8,                                  // inflated text is not UTF-8
  };
  for (const std::string& input : inputs) EXPECT_TRUE(decompressPointList(input).empty()) << input;
  EXPECT_EQ(decompressPointList(good).size(), 2u);
}

}  // namespace
}  // namespace skimap::testing
