// The record mapper: field lists, the parse rules for missing, null, unknown and mistyped
// values, string fields that hold other JSON, depth limits and writing back.
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace fixture {

// Both coordinates are floats here, which the test of writing back relies on for the digits it
// expects.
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
  // A capacity of -1 is distinct from 0, so a test can tell an untouched field from one that the
  // parser set to zero.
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
// Reading and writing both follow this list. notDeclared is left out on purpose, and the tests
// check that it is neither filled nor written.
SKIMAP_RECORD(PlaceRo, id, extras, main, capacity, createdTime, topLat, start, polygon, points,
              polygons, metres, previewPic)

struct InnerRo {
  engine::SharedText inner;
};
SKIMAP_RECORD(InnerRo, inner)

// A record with shared text fields, and its twin with plain strings: the mapper's reference.
struct PayloadRo {
  // The text appears in three places: directly in the record, as an array element and in a nested
  // record. Only the first and the last are expected to share the source text.
  engine::SharedText payload;
  std::vector<engine::SharedText> parts;
  InnerRo nested;
};
SKIMAP_RECORD(PayloadRo, payload, parts, nested)

struct PlainInnerRo {
  std::string inner;
};
SKIMAP_RECORD(PlainInnerRo, inner)

struct PlainPayloadRo {
  // Has the same keys and nesting as PayloadRo. A field added to one has to be added to the other,
  // since the sharing test compares them member by member.
  std::string payload;
  std::vector<std::string> parts;
  PlainInnerRo nested;
};
SKIMAP_RECORD(PlainPayloadRo, payload, parts, nested)

}  // namespace fixture

namespace {

using engine::JsonSyntaxError;
using engine::JsonTypeError;
using engine::parseRecord;
using fixture::PlaceRo;

TEST(JsonRecord, ReadsEveryDeclaredFieldType) {
  // The sample also holds a key for notDeclared with the value 99, which must not reach the
  // member.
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
  // Compared at double precision: a float could not hold these nine decimals.
  EXPECT_DOUBLE_EQ(place.topLat, 45.123456789);
  EXPECT_FLOAT_EQ(place.start.lat, 45.5f);
  EXPECT_FLOAT_EQ(place.start.lon, 6.25f);
  EXPECT_EQ(place.polygon.inners, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(place.points.size(), 2u);
  EXPECT_FLOAT_EQ(place.points[1].lon, -4.0f);
  ASSERT_EQ(place.polygons.size(), 1u);
  EXPECT_EQ(place.polygons[0].outer, "p");
  // The element has no key for this list, so it is empty, as it would be in a record at the top.
  EXPECT_TRUE(place.polygons[0].inners.empty());
  EXPECT_EQ(place.metres, (std::vector<std::int32_t>{1231, 20345, 191150}));
  EXPECT_EQ(place.previewPic, std::optional<std::string>(""));  // empty text is present
  EXPECT_EQ(place.notDeclared, 7);
}

TEST(JsonRecord, MissingAndNullKeysKeepDefaults) {
  // The same checks run for keys that are absent and for keys that hold null, because both must
  // lead to the same record.
  for (const char* text : {"{}", R"({"id": null, "capacity": null, "start": null, "points": null,
                                     "polygon": null, "previewPic": null, "metres": null})"}) {
    SCOPED_TRACE(text);
    const auto place = parseRecord<PlaceRo>(text);
    EXPECT_EQ(place.id, "");
    // -1 is the member's own initialiser, so a 0 here would mean that the parser wrote to the
    // field.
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
  // notDeclared gets a string although the member is an integer. That is no type error, because
  // the key is not in the list.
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
  // The expected path joins nested names with a dot and counts elements from zero, so
  // points[1].lon is in the second element. The integers are one above the largest int32 and
  // int64, 4.5 has a fraction and 1e39 is too large for a float.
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
      // The failure below is reached only if parsing returns. An exception of another type would
      // leave the loop and fail the test as well.
      parseRecord<PlaceRo>(c.json);
      ADD_FAILURE() << "no JsonTypeError";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
      // A mismatch of the whole text has an empty path, for which the message says (root) instead.
      EXPECT_NE(std::string(error.what()).find(c.field[0] ? c.field : "(root)"), std::string::npos)
          << error.what();
    }
  }
}

TEST(JsonRecord, IntegralNumbersInEveryNotation) {
  // The value decides, not the notation: 3.0 and 1e3 are whole numbers and fit, and the lowest
  // values of both integer types are still in range.
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": 3.0})").capacity, 3);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": -2147483648})").capacity, INT32_MIN);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"capacity": 1e3})").capacity, 1000);
  EXPECT_EQ(parseRecord<PlaceRo>(R"({"createdTime": -9223372036854775808})").createdTime, INT64_MIN);
  EXPECT_DOUBLE_EQ(parseRecord<PlaceRo>(R"({"topLat": 7})").topLat, 7.0);
}

TEST(JsonRecord, TextsThatAreNotJsonAreSyntaxErrors) {
  // The text is checked as a whole, so a number beyond the range of a double is refused even under
  // an unknown key. In the case with raw bytes, C3 opens a two-byte UTF-8 character that 28 cannot
  // complete.
  for (const char* text : {"", " ", "{", R"({"id": "a",})", R"({"id": 'a'})", "{} {}", "nul",
                           "{\"id\": \"\xC3\x28\"}", R"({"capacity": 01})",
                           R"({"unknown": 8888888888e888888})", R"({"topLat": -1e400})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseRecord<PlaceRo>(text), JsonSyntaxError);
    // The variant without exceptions reports the same failure as an empty optional.
    EXPECT_FALSE(engine::tryParseRecord<PlaceRo>(text).has_value());
  }
  // Nothing may follow the value, not even after a NUL byte.
  EXPECT_THROW(parseRecord<PlaceRo>(std::string("{}\0{\"id\": 1}", 11)), JsonSyntaxError);
}

TEST(JsonRecord, TextWithSpareCapacityParsesInPlaceLikeAnyOther) {
  std::string text = R"({"id": "in place", "metres": [1, 2]})";
  // Leaves 256 unused bytes behind the text, the condition this test is about. The characters
  // themselves stay as they are.
  text.reserve(text.size() + 256);
  EXPECT_EQ(parseRecord<PlaceRo>(text).id, "in place");
  // A second parse, through a view of the same string. It would go wrong if the first one had
  // altered the text.
  EXPECT_EQ(parseRecord<PlaceRo>(std::string_view(text)).metres, (std::vector<std::int32_t>{1, 2}));
}

TEST(JsonRecord, DeepNestingIsRefusedWithoutCrashing) {
  // A reader that descended one call per bracket without a limit would run out of stack here.
  const std::string deepArrays(100000, '[');
  EXPECT_THROW(parseRecord<PlaceRo>(deepArrays), JsonSyntaxError);
  // Balanced and correct by JSON's grammar, so here it is the depth limit that refuses the text,
  // not the missing brackets.
  const std::string closed = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(parseRecord<PlaceRo>(closed), JsonSyntaxError);
  std::string deepObjects;
  for (int i = 0; i < 50000; ++i) deepObjects += "{\"a\":";
  // The nesting lies under an unknown key: skipped values are subject to the limit too.
  EXPECT_THROW(parseRecord<PlaceRo>(R"({"unknown": )" + deepObjects), JsonSyntaxError);

  // Up to the limit, nesting is fine, and brackets inside strings do not count.
  const int inner = engine::kMaxJsonDepth - 1;
  // The enclosing object takes one level and the arrays take the rest, which adds up to exactly
  // kMaxJsonDepth.
  const std::string deepest = R"({"x": )" + std::string(inner, '[') + std::string(inner, ']') + "}";
  EXPECT_NO_THROW(parseRecord<PlaceRo>(deepest));
  // An escaped quote followed by a brace ends the string's content. A depth count that took that
  // quote for the end of the string would go wrong at this point.
  const std::string bracketsInText = R"({"id": ")" + std::string(1000, '[') + R"(\"{"})";
  EXPECT_EQ(parseRecord<PlaceRo>(bracketsInText).id, std::string(1000, '[') + "\"{");
}

TEST(JsonRecord, WritesBackWhatItReads) {
  PlaceRo place;
  place.id = "p\"1";
  place.main = true;
  place.capacity = 6;
  place.createdTime = 1700000000123;
  // Values that no float holds exactly, so the text shows how floats are written.
  place.start = {45.26593f, 6.59591f};
  place.points = {{1.5f, 2.5f}};
  place.polygons = {{"o", {"i"}}};
  place.metres = {1, -2};
  const std::string text = engine::recordToJson(place);
  // The float is written with the few digits that identify it. Widened to double first, it would
  // show a longer tail of digits.
  EXPECT_NE(text.find(R"("start":{"lat":45.26593,"lon":6.59591})"), std::string::npos) << text;
  EXPECT_EQ(text.find("previewPic"), std::string::npos);  // nullopt is left out
  EXPECT_EQ(text.find("notDeclared"), std::string::npos);

  const auto back = parseRecord<PlaceRo>(text);
  // Writing the re-read record gives the same text again, which covers the declared fields that
  // have no check of their own below.
  EXPECT_EQ(engine::recordToJson(back), text);
  EXPECT_EQ(back.id, place.id);
  // Exact equality, not a tolerance: the digits written must lead back to the very same float.
  EXPECT_EQ(back.start.lat, place.start.lat);
  EXPECT_EQ(back.polygons[0].inners, place.polygons[0].inners);
}

TEST(JsonRecord, RootMayBeAnArrayOfRecords) {
  const auto points = parseRecord<std::vector<fixture::PointRo>>(R"([{"lat": 1}, null, {"lon": 2}])");
  // The null element counts and becomes a point with defaults, so the third point keeps its index.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_FLOAT_EQ(points[0].lat, 1.0f);
  EXPECT_FLOAT_EQ(points[1].lat, 0.0f);
  EXPECT_FLOAT_EQ(points[2].lon, 2.0f);
}

// A text handed over as a SharedText lends its large unescaped strings to the record: they
// point into the text instead of being copied. Every other string is copied, and either way
// the value is the one a std::string field gets.
TEST(JsonRecord, LargeStringsOfASharedTextPointIntoIt) {
  std::string large;
  // Each step adds 11 characters, none of them a quote or a backslash, so the text needs no
  // escapes. The loop stops at least 10 characters above the minimum for sharing.
  for (int i = 0; large.size() < engine::kSharedStringMinimum + 10; ++i) large += "H4sIAAAA" + std::to_string(i % 10) + "+/";
  struct Case {
    std::string json;
    // Whether the field is expected to point into the source text. The values have to be right in
    // either case.
    bool payloadShared, innerShared;
  };
  const Case cases[] = {
      {R"({"payload":")" + large + R"("})", true, false},
      {R"({ "payload" :  ")" + large + R"(" })", true, false},
      {R"({"payload":")" + large + R"(\/x"})", false, false},   // an escape: copied
      {R"({"payload":"short"})", false, false},                  // below the minimum
      {R"({"payload":"x","payload":")" + large + R"("})", true, false},  // the last counts
      {R"({"other":{"payload":")" + large + R"("},"payload":")" + large + R"("})", true, false},
      {R"({"payload":12})", false, false},
      {R"({"parts":[")" + large + R"("]})", false, false},     // array elements are copied
      {R"({"nested":{"inner":")" + large + R"("}})", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 60));
    const engine::SharedText text(engine::jsonTextCopy(c.json));
    const auto record = parseRecord<fixture::PayloadRo>(text);
    // The same text read into the plain twin supplies the expected values, so the table needs to
    // state only where sharing happens.
    const auto plain = parseRecord<fixture::PlainPayloadRo>(c.json);
    EXPECT_EQ(record.payload, plain.payload);
    EXPECT_EQ(record.nested.inner, plain.nested.inner);
    // Fatal, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(record.parts.size(), plain.parts.size());
    for (std::size_t i = 0; i < plain.parts.size(); ++i) EXPECT_EQ(record.parts[i], plain.parts[i]);
    const auto inText = [&text](const engine::SharedText& field) {
      // The field may lie in another buffer than the text. The built-in <= gives no dependable
      // order for such pointers, while std::less_equal does.
      const std::less_equal<const char*> notAfter;
      // Both ends of the field must lie within the text. An empty field is excluded, since its
      // position proves nothing.
      return !field.empty() && notAfter(text.view().data(), field.view().data()) &&
             notAfter(field.view().data() + field.size(), text.view().data() + text.size());
    };
    EXPECT_EQ(inText(record.payload), c.payloadShared);
    EXPECT_EQ(inText(record.nested.inner), c.innerShared);
    // The same text as a plain string is copied throughout.
    EXPECT_FALSE(parseRecord<fixture::PayloadRo>(c.json).payload.owner() == text.owner());
  }
}

TEST(JsonRecord, ASharedStringKeepsItsTextAlive) {
  // Exactly the minimum length, which must already be enough for sharing: the check of the owner
  // below depends on it.
  const std::string large(engine::kSharedStringMinimum, 'A');
  // Outlives the block, at whose end both the parsed record and the SharedText it came from are
  // gone.
  engine::SharedText field;
  {
    const engine::SharedText text(engine::jsonTextCopy(R"({"payload":")" + large + R"("})"));
    field = parseRecord<fixture::PayloadRo>(text).payload;
    // Fatal, because a field that had been copied would pass the checks below without proving
    // anything about lifetime.
    ASSERT_EQ(field.owner(), text.owner());
  }
  // Reads the characters after the last other holder has gone. If the field did not share
  // ownership, this would be a read of freed memory.
  EXPECT_EQ(field, large);
  // A shared string is written like a plain one. The keys come out in alphabetical order, nested
  // before parts before payload, not in the order of the field list.
  EXPECT_EQ(engine::recordToJson(fixture::PayloadRo{field, {}, {}}),
            R"({"nested":{"inner":""},"parts":[],"payload":")" + large + R"("})");
}

}  // namespace
