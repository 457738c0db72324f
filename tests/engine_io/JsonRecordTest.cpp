// The record mapper: field lists, the parse rules for missing, null, unknown and mistyped
// values, string fields that hold other JSON, depth limits and writing back.
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace fixture {

struct PointRo {
  float lat = 0;
  float lon = 0;
};
SKIMAP_RECORD(PointRo, lat, lon)

struct OutlineRo {
  std::string outer;
  std::vector<std::string> inners;
};
SKIMAP_RECORD(OutlineRo, outer, inners)

struct PlaceRo {
  std::string id;
  std::string extras;
  bool main = false;
  std::int32_t capacity = -1;
  std::int64_t createdTime = 0;
  double topLat = 0;
  PointRo start;
  OutlineRo polygon;
  std::vector<PointRo> points;
  std::vector<OutlineRo> polygons;
  std::vector<std::int32_t> metres;
  std::optional<std::string> previewPic;
  std::int32_t notDeclared = 7;  // a field without an entry in the list is never touched
};
SKIMAP_RECORD(PlaceRo, id, extras, main, capacity, createdTime, topLat, start, polygon, points,
              polygons, metres, previewPic)

}  // namespace fixture

namespace {

using engine::JsonSyntaxError;
using engine::JsonTypeError;
using engine::parseRecord;
using fixture::PlaceRo;

TEST(JsonRecord, ReadsEveryDeclaredFieldType) {
  const auto place = parseRecord<PlaceRo>(R"({
    "id": "a1", "extras": "x", "main": true, "capacity": 4, "createdTime": 1700000000123,
    "topLat": 45.123456789, "start": {"lat": 45.5, "lon": 6.25},
    "polygon": {"outer": "H4sI", "inners": ["a", "b"]},
    "points": [{"lat": 1, "lon": 2}, {"lat": 3.5, "lon": -4}],
    "polygons": [{"outer": "p"}], "metres": [1231, 20345, 191150], "previewPic": "",
    "notDeclared": 99})");
  EXPECT_EQ(place.id, "a1");
  EXPECT_TRUE(place.main);
  EXPECT_EQ(place.capacity, 4);
  EXPECT_EQ(place.createdTime, 1700000000123);
  EXPECT_DOUBLE_EQ(place.topLat, 45.123456789);
  EXPECT_FLOAT_EQ(place.start.lat, 45.5f);
  EXPECT_FLOAT_EQ(place.start.lon, 6.25f);
  EXPECT_EQ(place.polygon.inners, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(place.points.size(), 2u);
  EXPECT_FLOAT_EQ(place.points[1].lon, -4.0f);
  ASSERT_EQ(place.polygons.size(), 1u);
  EXPECT_EQ(place.polygons[0].outer, "p");
  EXPECT_TRUE(place.polygons[0].inners.empty());
  EXPECT_EQ(place.metres, (std::vector<std::int32_t>{1231, 20345, 191150}));
  EXPECT_EQ(place.previewPic, std::optional<std::string>(""));  // empty text is present
  EXPECT_EQ(place.notDeclared, 7);
}

TEST(JsonRecord, MissingAndNullKeysKeepDefaults) {
  for (const char* text : {"{}", R"({"id": null, "capacity": null, "start": null, "points": null,
                                     "polygon": null, "previewPic": null, "metres": null})"}) {
    SCOPED_TRACE(text);
    const auto place = parseRecord<PlaceRo>(text);
    EXPECT_EQ(place.id, "");
    EXPECT_EQ(place.capacity, -1);
    EXPECT_FALSE(place.main);
    EXPECT_EQ(place.start.lat, 0.0f);         // missing nested record: present, defaults
    EXPECT_EQ(place.polygon.outer, "");
    EXPECT_TRUE(place.polygon.inners.empty());
    EXPECT_TRUE(place.points.empty());        // missing arrays: empty
    EXPECT_TRUE(place.metres.empty());
    EXPECT_FALSE(place.previewPic.has_value());
  }
}

TEST(JsonRecord, UnknownKeysAreIgnoredWhateverTheyHold) {
  const auto place = parseRecord<PlaceRo>(
      R"({"unknown": {"deep": [1, {"x": [[[]]]}]}, "notDeclared": "text", "ID": 5, "id": "kept",
          "region": [true, null, 1e300]})");
  EXPECT_EQ(place.id, "kept");  // keys are case-sensitive: "ID" is another key
  EXPECT_EQ(place.notDeclared, 7);
}

TEST(JsonRecord, StringFieldTakesTheJsonTextOfOtherValues) {
  struct Case {
    const char* json;
    const char* expected;
  };
  for (const Case& c : {Case{R"({"extras": {}})", "{}"},
                        Case{R"({"extras": {"a": [1, 2], "b": "c"}})", R"({"a":[1,2],"b":"c"})"},
                        Case{R"({"extras": [1, "x"]})", R"([1,"x"])"},
                        Case{R"({"extras": 12})", "12"},
                        Case{R"({"extras": -0.5})", "-0.5"},
                        Case{R"({"extras": true})", "true"},
                        Case{R"({"extras": "\u00e9t\u00e9"})", "\xC3\xA9t\xC3\xA9"}}) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(parseRecord<PlaceRo>(c.json).extras, c.expected);
  }
}

TEST(JsonRecord, WrongTypeOfDeclaredFieldNamesTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  for (const Case& c : {Case{R"({"main": 1})", "main"},
                        Case{R"({"main": "true"})", "main"},
                        Case{R"({"capacity": "4"})", "capacity"},
                        Case{R"({"capacity": 4.5})", "capacity"},
                        Case{R"({"capacity": 2147483648})", "capacity"},
                        Case{R"({"createdTime": 9223372036854775808})", "createdTime"},
                        Case{R"({"topLat": "45.1"})", "topLat"},
                        Case{R"({"start": {"lat": 1e39}})", "start.lat"},
                        Case{R"({"start": [1, 2]})", "start"},
                        Case{R"({"points": {"lat": 1}})", "points"},
                        Case{R"({"points": [{}, {"lon": false}]})", "points[1].lon"},
                        Case{R"({"polygons": [{"inners": "x"}]})", "polygons[0].inners"},
                        Case{R"({"metres": [1, 2, "3"]})", "metres[2]"},
                        Case{R"([])", ""},
                        Case{R"("text")", ""}}) {
    SCOPED_TRACE(c.json);
    try {
      parseRecord<PlaceRo>(c.json);
      ADD_FAILURE() << "no JsonTypeError";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
      EXPECT_NE(std::string(error.what()).find(c.field[0] ? c.field : "(root)"), std::string::npos)
          << error.what();
    }
  }
}

TEST(JsonRecord, IntegralNumbersInEveryNotation) {
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": 3.0})").capacity, 3);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": -2147483648})").capacity, INT32_MIN);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": 1e3})").capacity, 1000);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"createdTime": -9223372036854775808})").createdTime, INT64_MIN);
  EXPECT_DOUBLE_EQ(parseRecord<PlaceRo>(R"({"topLat": 7})").topLat, 7.0);
}

TEST(JsonRecord, TextsThatAreNotJsonAreSyntaxErrors) {
  for (const char* text : {"", " ", "{", R"({"id": "a",})", R"({"id": 'a'})", "{} {}", "nul",
                           "{\"id\": \"\xC3\x28\"}", R"({"capacity": 01})",
                           R"({"unknown": 8888888888e888888})", R"({"topLat": -1e400})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseRecord<PlaceRo>(text), JsonSyntaxError);
    EXPECT_FALSE(engine::tryParseRecord<PlaceRo>(text).has_value());
  }
  // Nothing may follow the value, not even after a NUL byte.
  EXPECT_THROW(parseRecord<PlaceRo>(std::string("{}\0{\"id\": 1}", 11)), JsonSyntaxError);
}

TEST(JsonRecord, TextWithSpareCapacityParsesInPlaceLikeAnyOther) {
  std::string text = R"({"id": "in place", "metres": [1, 2]})";
  text.reserve(text.size() + 256);
  EXPECT_EQ(parseRecord<PlaceRo>(text).id, "in place");
  EXPECT_EQ(parseRecord<PlaceRo>(std::string_view(text)).metres, (std::vector<std::int32_t>{1, 2}));
}

TEST(JsonRecord, DeepNestingIsRefusedWithoutCrashing) {
  const std::string deepArrays(100000, '[');
  EXPECT_THROW(parseRecord<PlaceRo>(deepArrays), JsonSyntaxError);
  const std::string closed = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(parseRecord<PlaceRo>(closed), JsonSyntaxError);
  std::string deepObjects;
  for (int i = 0; i < 50000; ++i) deepObjects += "{\"a\":";
  EXPECT_THROW(parseRecord<PlaceRo>(R"({"unknown": )" + deepObjects), JsonSyntaxError);

  // Up to the limit, nesting is fine, and brackets inside strings do not count.
  const int inner = engine::kMaxJsonDepth - 1;
  const std::string deepest = R"({"x": )" + std::string(inner, '[') + std::string(inner, ']') + "}";
  EXPECT_NO_THROW(parseRecord<PlaceRo>(deepest));
  const std::string bracketsInText = R"({"id": ")" + std::string(1000, '[') + R"(\"{"})";
  EXPECT_EQ(parseRecord<PlaceRo>(bracketsInText).id, std::string(1000, '[') + "\"{");
}

TEST(JsonRecord, WritesBackWhatItReads) {
  PlaceRo place;
  place.id = "p\"1";
  place.main = true;
  place.capacity = 6;
  place.createdTime = 1700000000123;
  place.start = {45.26593f, 6.59591f};
  place.points = {{1.5f, 2.5f}};
  place.polygons = {{"o", {"i"}}};
  place.metres = {1, -2};
  const std::string text = engine::recordToJson(place);
  EXPECT_NE(text.find(R"("start":{"lat":45.26593,"lon":6.59591})"), std::string::npos) << text;
  EXPECT_EQ(text.find("previewPic"), std::string::npos);  // nullopt is left out
  EXPECT_EQ(text.find("notDeclared"), std::string::npos);

  const auto back = parseRecord<PlaceRo>(text);
  EXPECT_EQ(engine::recordToJson(back), text);
  EXPECT_EQ(back.id, place.id);
  EXPECT_EQ(back.start.lat, place.start.lat);
  EXPECT_EQ(back.polygons[0].inners, place.polygons[0].inners);
}

TEST(JsonRecord, RootMayBeAnArrayOfRecords) {
  const auto points = parseRecord<std::vector<fixture::PointRo>>(R"([{"lat": 1}, null, {"lon": 2}])");
  ASSERT_EQ(points.size(), 3u);
  EXPECT_FLOAT_EQ(points[0].lat, 1.0f);
  EXPECT_FLOAT_EQ(points[1].lat, 0.0f);
  EXPECT_FLOAT_EQ(points[2].lon, 2.0f);
}

}  // namespace
