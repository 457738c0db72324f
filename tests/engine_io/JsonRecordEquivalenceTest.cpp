// The record mapper against a reference built the straightforward way: the whole text parsed
// into an nlohmann-json tree first, then each declared field looked up in it. For every text
// of a table of hand-written cases and of a few thousand mutations of them, both give the
// same record or fail with the same kind of error.
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace equivalence {

// One float and one double, so both widths are compared: 1e39 is too large for lat but would fit
// lon.
struct PointRo {
  float lat = 0;
  double lon = 0;
};
// Lists the fields that referenceRead() visits through skimapRecordFields(). It stands in the
// record's own namespace, where the unqualified call finds it by its argument.
SKIMAP_RECORD(PointRo, lat, lon)

struct ItemRo {
  // Together the fields cover the kinds of value the mapper knows: text, both integer widths,
  // bool, lists, a list of lists, an optional and a nested record. The rating starts at -1, so an
  // untouched field differs from one that was read as 0.
  std::string id;
  std::int32_t rating = -1;
  std::int64_t createdTime = 0;
  bool main = false;
  std::vector<std::string> segments;
  std::optional<std::string> previewPic;
  std::vector<std::vector<std::int32_t>> grid;
  PointRo start;
};
SKIMAP_RECORD(ItemRo, id, rating, createdTime, main, segments, previewPic, grid, start)

struct RootRo {
  // Two plain text fields, so that one can receive a string while the other receives an object,
  // array or number as text.
  std::string name;
  std::string extras;
  PointRo start;
  std::vector<ItemRo> items;
  std::vector<PointRo> points;
  std::vector<std::int32_t> metres;
  std::optional<ItemRo> single;
};
SKIMAP_RECORD(RootRo, name, extras, start, items, points, metres, single)

}  // namespace equivalence

namespace {

using equivalence::RootRo;
using Json = nlohmann::json;

// ---- the reference: a tree first, then lookups ----------------------------------------

struct Mistyped {};  // a declared field holds a value it cannot take

template <class T>
void referenceRead(const Json& value, T& out);

// Accepts a number in any notation as long as its value is whole and fits Int. The three branches
// follow the three ways in which the tree stores numbers.
template <class Int>
void referenceInteger(const Json& value, Int& out) {
  // The parser stores whole numbers without a minus sign as unsigned, so this case comes first.
  // The comparison is made in 64 unsigned bits: 9223372036854775808 is seen as one above the int64
  // maximum instead of wrapping to a negative value.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) throw Mistyped{};
    out = static_cast<Int>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    // Parsed numbers that get here carry a minus sign. For int32, -2147483648 passes and
    // -2147483649 does not.
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) throw Mistyped{};
    out = static_cast<Int>(number);
  } else if (value.is_number_float()) {
    const double number = value.get<double>();
    // A power of two, 2^31 for int32 and 2^63 for int64, which a double holds exactly. The int64
    // maximum itself would be rounded up, so the upper bound is excluded with >= instead. 1e3
    // gives 1000, 4.5 fails the test for a whole number and 2147483648.0 fails the bound.
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (std::trunc(number) != number || number < -limit || number >= limit) throw Mistyped{};
    out = static_cast<Int>(number);
  } else {
    throw Mistyped{};
  }
}

template <class T>
void referenceRead(const Json& value, T& out) {
  // The type of the field picks the branch at compile time. The one for bool has to come before
  // the one for integers, because bool counts as an integral type and would otherwise accept 1.
  if constexpr (engine::record_detail::Record<T>) {
    if (!value.is_object()) throw Mistyped{};
    // The null pointer is never followed and only selects the record's field list by its type. The
    // lambda receives each key with its pointer to member.
    skimapRecordFields(static_cast<const T*>(nullptr), [&](const char* key, auto member) {
      // The lookup goes from the declared fields to the tree, so unknown keys are never looked at.
      // A missing key and an explicit null both leave the default in place.
      const auto found = value.find(key);
      if (found != value.end() && !found->is_null()) referenceRead(*found, out.*member);
    });
  } else if constexpr (engine::record_detail::IsVector<T>::value) {
    if (!value.is_array()) throw Mistyped{};
    // The list gets its full length with default elements first, so a null element keeps its
    // position: [1, null] gives two entries, the second one a default.
    out.assign(value.size(), {});
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_null()) referenceRead(value[i], out[i]);
    }
  } else if constexpr (engine::record_detail::IsOptional<T>::value) {
    // The value is created before it is read, so an empty string counts as present. A null does
    // not get here from a record, whose branch skips it and leaves the optional empty.
    referenceRead(value, out.emplace());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) throw Mistyped{};
    out = value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    referenceInteger(value, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) throw Mistyped{};
    const double number = value.get<double>();
    // A double that no float can hold is a type error instead of becoming infinity. For a double
    // field the range needs no check, since the parser has already refused a number such as 1e400.
    if (std::is_same_v<T, float> && std::abs(number) > std::numeric_limits<float>::max()) throw Mistyped{};
    out = static_cast<T>(number);
  } else {
    // Other values are taken as compact JSON text written from the tree, not as a slice of the
    // input. Spaces disappear, keys come out sorted and 1E+2 becomes 100.0.
    out = value.is_string() ? value.get<std::string>() : value.dump();
  }
}

// Nesting beyond the mapper's limit, outside strings.
bool tooDeep(std::string_view text) {
  // Surplus closing brackets can make the depth negative. That does no harm: such a text is not
  // JSON, so it ends as "syntax" with either answer.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string. At the end of the text
      // this steps past the last index, which the loop condition catches.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The outermost object counts as level 1, so kMaxJsonDepth - 1 arrays inside it are still
      // allowed and one more is not.
      if (++depth > engine::kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// What a parse gave: the record written back, or the kind of error.
std::string referenceOutcome(std::string_view text) {
  // Tested before parsing because the tree parser sets no such limit and would accept the text.
  if (tooDeep(text)) return "syntax";
  Json tree;
  try {
    // The whole text is parsed before any field is looked up, so a syntax fault anywhere outweighs
    // a mistyped field before it. Numbers beyond the range of a double also throw here and count
    // as syntax errors.
    tree = Json::parse(text);
  } catch (const Json::exception&) {
    return "syntax";
  }
  RootRo record;
  try {
    // A root of null gives a record of defaults. referenceRead() would reject it, since it expects
    // an object.
    if (!tree.is_null()) referenceRead(tree, record);
  } catch (const Mistyped&) {
    return "type";
  }
  // Both outcomes go through the same writer, so a difference between them comes from reading. A
  // record's text starts with a brace and cannot be confused with the two error words.
  return engine::recordToJson(record);
}

std::string mapperOutcome(std::string_view text) {
  try {
    // Exceptions of other types are not caught, so an unexpected one fails the test instead of
    // passing for an outcome.
    return engine::recordToJson(engine::parseRecord<RootRo>(text));
  } catch (const engine::JsonSyntaxError&) {
    return "syntax";
  } catch (const engine::JsonTypeError&) {
    return "type";
  }
}

// ---- the texts -------------------------------------------------------------------------

const std::vector<std::string>& handWrittenTexts() {
  // Built once and returned by reference, since both tests and the mutations walk the same table.
  static const std::vector<std::string> texts = {
      // records, defaults and nulls
      R"({"name": "Steyr", "extras": {"a": [1, 2.5e3, -0.0], "b": "c\u00e9"}, "start": {"lat": 45.5, "lon": 6.25},
          "items": [{"id": "s1", "rating": 3, "createdTime": 1700000000123, "main": true, "segments": ["a", "b"],
                     "previewPic": "", "grid": [[1, 2], [], null, [3]], "start": null}, null, {}],
          "points": [{"lat": 1}, {"lon": -4}], "metres": [1231, 20345, 191150], "single": {"id": "x"}})",
      "{}", "null", " \t\r\n{} \n", R"({"name": null, "start": null, "items": null, "single": null, "metres": null})",
      R"({"unknown": {"deep": [1, {"x": [[[]]]}]}, "NAME": 5, "name": "kept", "region": [true, null, 1e300]})",
      "\xEF\xBB\xBF{\"name\": \"after a byte order mark\"}",
      // string fields take the text of any value
      R"({"extras": {}})", R"({"extras": [1, "x"]})", R"({"extras": 12})", R"({"extras": -0.5})", R"({"extras": true})",
      R"({"extras": 1E+2})", R"({"extras": 100000000000000000000})", R"({"extras": {"k": "\"\\\/\b\f\n\r\t"}})",
      R"({"name": "\ud83c\udfbf \u00e9"})", R"({"name": "a\/b"})", R"({"name": 18446744073709551615})",
      // mistyped fields
      R"({"items": [{"main": 1}]})", R"({"items": [{"rating": "4"}]})", R"({"items": [{"rating": 4.5}]})",
      R"({"items": [{"rating": 2147483648}]})", R"({"items": [{"rating": -2147483649}]})",
      R"({"items": [{"createdTime": 9223372036854775808}]})", R"({"start": {"lat": 1e39}})", R"({"start": [1, 2]})",
      R"({"points": {"lat": 1}})", R"({"points": [{}, {"lon": false}]})", R"({"metres": [1, 2, "3"]})", "[]",
      R"("text")", "12", "true", R"({"single": 5})", R"({"items": [{"grid": [[1, 2.5]]}]})",
      // integers in every notation
      R"({"items": [{"rating": 3.0, "createdTime": -9223372036854775808}]})", R"({"metres": [1e3, -0, 2147483647, -2147483648]})",
      R"({"items": [{"createdTime": 9007199254740993}]})", R"({"start": {"lat": 3.4028234e38, "lon": 1e-400}})",
      // texts that are not JSON
      "", " ", "{", "}", R"({"name": "a",})", R"({"name": 'a'})", "{} {}", "nul", "{\"name\": \"\xC3\x28\"}",
      R"({"metres": [01]})", R"({"unknown": 8888888888e888888})", R"({"start": {"lon": -1e400}})",
      R"({"name": "\x"})", R"({"unknown": "\ud800"})", R"({"unknown": [1, 2,]})", R"({"unknown": [1 2]})",
      R"({"name": "a" "b"})", R"({"name" "a"})", R"({"extras": {"a": [1, 2}})", R"({"extras": [tru]})",
      "{\"name\": \"tab\there\"}", R"({"unknown": -})", R"({"unknown": 1.})", R"({"unknown": .5})", "[1] x",
      // a mistyped field before a fault of the text elsewhere: the text's fault counts
      R"({"start": [1], "unknown": [1,})", R"({"items": [{"rating": "x"}], "name": "\q"})",
      R"({"metres": ["x"], "extras": {"a": 1e999}})",
      // nesting at and beyond the limit
      R"({"x": )" + std::string(engine::kMaxJsonDepth - 1, '[') + std::string(engine::kMaxJsonDepth - 1, ']') + "}",
      R"({"x": )" + std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']') + "}",
      R"({"extras": )" + std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']') + "}",
      R"({"name": ")" + std::string(1000, '[') + R"(\"{"})",
  };
  return texts;
}

// Seeded mutations of the hand-written texts: characters replaced, inserted, dropped or
// repeated, from an alphabet of JSON's own characters, so that most mutants stay close to JSON.
std::vector<std::string> mutatedTexts() {
  static const std::string alphabet = "{}[],:\"\\ -+.eE0123456789truefalsn\t\nu";
  // The fixed seed produces the same mutants on each run, so a failing one can be found again.
  std::mt19937 random(2718);
  std::vector<std::string> texts;
  for (const std::string& seed : handWrittenTexts()) {
    // An empty text has no position to edit. Long ones, such as the text with a thousand brackets,
    // would add bulk and little variety.
    if (seed.empty() || seed.size() > 600) continue;
    for (int n = 0; n < 60; ++n) {
      std::string text = seed;
      const int edits = 1 + static_cast<int>(random() % 3);
      // One to three edits are made, but an erase can empty the text, and the modulo below needs a
      // size above zero.
      for (int e = 0; e < edits && !text.empty(); ++e) {
        // Always an existing index, so insertions go in front of a character and never after the
        // last one.
        const std::size_t at = random() % text.size();
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 4) {
          case 0: text[at] = c; break;
          case 1: text.insert(at, 1, c); break;
          case 2: text.erase(at, 1); break;
          // Repeats up to 8 characters from this position, fewer near the end, where substr()
          // stops. With two characters from index 1, abc becomes abcbc.
          default: text.insert(at, text.substr(at, 1 + random() % 8)); break;
        }
      }
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

TEST(JsonRecordEquivalence, HandWrittenTextsGiveTheSameOutcome) {
  for (const std::string& text : handWrittenTexts()) {
    // Shortened because the texts about nesting run to great lengths.
    SCOPED_TRACE(text.substr(0, 200));
    EXPECT_EQ(mapperOutcome(text), referenceOutcome(text));
  }
}

TEST(JsonRecordEquivalence, MutatedTextsGiveTheSameOutcome) {
  const std::vector<std::string> texts = mutatedTexts();
  int accepted = 0;
  for (const std::string& text : texts) {
    const std::string expected = referenceOutcome(text);
    EXPECT_EQ(mapperOutcome(text), expected) << text;
    // Anything but the two error words is a record, so this counts the mutants that both readers
    // should accept.
    accepted += expected != "syntax" && expected != "type" ? 1 : 0;
  }
  // The mutants reach every outcome, not only syntax errors.
  EXPECT_GT(accepted, static_cast<int>(texts.size()) / 10);
}

}  // namespace
