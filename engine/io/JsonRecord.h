// JSON texts to plain record structs and back, by field name.
//
// A record is a plain struct whose public fields carry the names of the JSON keys. It is
// declared once as a list of its fields with SKIMAP_RECORD, placed after the struct in the
// struct's own namespace:
//
//   struct LatLonRo { float lat = 0; float lon = 0; };
//   SKIMAP_RECORD(LatLonRo, lat, lon)
//
//   struct SlopeRo {
//     std::string id;
//     int rating = 0;
//     std::vector<std::string> segments;
//     std::optional<std::string> previewPic;   // absent or null -> nullopt
//     LatLonRo start;                          // missing -> present with defaults
//   };
//   SKIMAP_RECORD(SlopeRo, id, rating, segments, previewPic, start)
//
//   SlopeRo slope = engine::parseRecord<SlopeRo>(text);             // throws engine::JsonError
//   std::optional<SlopeRo> maybe = engine::tryParseRecord<SlopeRo>(text);  // nullopt on any error
//   std::string back = engine::recordToJson(slope);
//
// Parse rules:
// - Keys are matched exactly (case-sensitive). Keys without a declared field are ignored,
//   whatever they hold; only declared fields are read, so declare only what the map reads.
// - A missing key, or JSON null, leaves the field at its default: the struct's initialiser,
//   an empty array for vectors, nullopt for optionals, and a nested record with all its
//   fields at their defaults.
// - bool takes true/false; int32/int64 take integral numbers within range (3.0 counts as 3);
//   float/double take any number. Anything else throws JsonTypeError naming the field's path
//   ("slopes[2].rating").
// - A std::string field never fails: a JSON string gives its text, and any other value
//   (number, boolean, object, array) gives that value's compact JSON text, e.g. {} -> "{}".
//   Free-form fields that hosts fill with objects therefore parse instead of failing.
// - A vector takes a JSON array (its null elements give default elements); an optional takes
//   what its value type takes.
// - A text that is not one JSON value (empty, malformed, trailing garbage, invalid UTF-8 in
//   a string) throws JsonSyntaxError, as does nesting deeper than kMaxJsonDepth arrays and
//   objects, which is refused before anything is built, and a number beyond the range of
//   double (1e400), wherever it stands.
//
// Supported field types: bool, std::int32_t, std::int64_t, float, double, std::string,
// records, and std::vector / std::optional of any of these (nested as deep as needed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// Deepest nesting of arrays and objects that a JSON text may have.
inline constexpr int kMaxJsonDepth = 256;

/// Any failure to turn a JSON text into a record.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The text is not a JSON value (or is nested too deeply).
class JsonSyntaxError : public JsonError {
 public:
  using JsonError::JsonError;
};

/// A declared field holds a JSON value of a type it cannot take.
class JsonTypeError : public JsonError {
 public:
  /// `field` is the path of the field ("pois[3].lat"); `message` says what was wrong.
  JsonTypeError(std::string field, const std::string& message);
  /// Path of the offending field, "" for the root value.
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

// ---------------------------------------------------------------------------------------
// Field lists. SKIMAP_RECORD(Type, f1, f2, ...) defines, in Type's namespace, a function
// template that hands each field's key and member pointer to a visitor; the mapper finds it
// by argument-dependent lookup. Up to 256 fields per record.

#define SKIMAP_RECORD(Type, ...)                                                   \
  template <class SkimapFieldVisitor>                                              \
  constexpr void skimapRecordFields(const Type*, SkimapFieldVisitor&& skimapVisit) { \
    SKIMAP_RECORD_PP_FOR_EACH(SKIMAP_RECORD_PP_FIELD, Type, __VA_ARGS__)           \
  }

#define SKIMAP_RECORD_PP_FIELD(Type, field) skimapVisit(#field, &Type::field);

// Preprocessor loop: each rescan of SKIMAP_RECORD_PP_EXPAND expands one more field.
#define SKIMAP_RECORD_PP_PARENS ()
#define SKIMAP_RECORD_PP_EXPAND(...) \
  SKIMAP_RECORD_PP_EXPAND3(SKIMAP_RECORD_PP_EXPAND3(SKIMAP_RECORD_PP_EXPAND3(SKIMAP_RECORD_PP_EXPAND3(__VA_ARGS__))))
#define SKIMAP_RECORD_PP_EXPAND3(...) \
  SKIMAP_RECORD_PP_EXPAND2(SKIMAP_RECORD_PP_EXPAND2(SKIMAP_RECORD_PP_EXPAND2(SKIMAP_RECORD_PP_EXPAND2(__VA_ARGS__))))
#define SKIMAP_RECORD_PP_EXPAND2(...) \
  SKIMAP_RECORD_PP_EXPAND1(SKIMAP_RECORD_PP_EXPAND1(SKIMAP_RECORD_PP_EXPAND1(SKIMAP_RECORD_PP_EXPAND1(__VA_ARGS__))))
#define SKIMAP_RECORD_PP_EXPAND1(...) __VA_ARGS__
#define SKIMAP_RECORD_PP_FOR_EACH(macro, Type, ...) \
  __VA_OPT__(SKIMAP_RECORD_PP_EXPAND(SKIMAP_RECORD_PP_STEP(macro, Type, __VA_ARGS__)))
#define SKIMAP_RECORD_PP_STEP(macro, Type, first, ...) \
  macro(Type, first) __VA_OPT__(SKIMAP_RECORD_PP_AGAIN SKIMAP_RECORD_PP_PARENS(macro, Type, __VA_ARGS__))
#define SKIMAP_RECORD_PP_AGAIN() SKIMAP_RECORD_PP_STEP

// ---------------------------------------------------------------------------------------
// The mapping machinery. Only the templates that walk the field lists live here; the JSON
// tree itself (nlohmann-json) stays behind the small views below, in JsonRecord.cpp.

namespace record_detail {

/// A visitor that accepts every field; used to detect declared records.
struct AnyFieldVisitor {
  template <class Member>
  constexpr void operator()(const char*, Member) const {}
};

/// True for types declared with SKIMAP_RECORD.
template <class T>
concept Record = requires(const T* record) { skimapRecordFields(record, AnyFieldVisitor{}); };

/// Where a value sits in the document; turned into text only for error messages.
struct JsonPath {
  const JsonPath* parent = nullptr;                                 ///< enclosing value
  std::string_view key;                                             ///< member name, or ""
  std::size_t index = std::numeric_limits<std::size_t>::max();     ///< array index, or max
  /// "slopes[2].rating"; "" for the root.
  std::string text() const;
};

/// Read-only view of one value of a parsed document; a null pointer stands for "absent".
class JsonIn {
 public:
  /// Views the given value (nullptr: absent).
  explicit JsonIn(const nlohmann::json* value) : value_(value) {}
  /// True when the key was missing or the value is JSON null.
  bool isNullOrAbsent() const;
  /// True for a JSON object.
  bool isObject() const;
  /// True for a JSON array.
  bool isArray() const;
  /// The member with the given key of an object; absent when there is none.
  JsonIn member(std::string_view key) const;
  /// Number of elements of an array.
  std::size_t size() const;
  /// Element i of an array (i < size()).
  JsonIn element(std::size_t i) const;
  /// Throws JsonTypeError for this value at `path`, saying that `expected` was wanted.
  [[noreturn]] void typeError(const JsonPath& path, const char* expected) const;

  void read(const JsonPath& path, bool& out) const;          ///< reads a boolean
  void read(const JsonPath& path, std::int32_t& out) const;  ///< reads an int32
  void read(const JsonPath& path, std::int64_t& out) const;  ///< reads an int64
  void read(const JsonPath& path, float& out) const;         ///< reads a float
  void read(const JsonPath& path, double& out) const;        ///< reads a double
  void read(const JsonPath& path, std::string& out) const;   ///< reads a string (see rules)

 private:
  const nlohmann::json* value_;
};

/// Writable view of one value of a document being built.
class JsonOut {
 public:
  /// Views the given value, which the caller owns.
  explicit JsonOut(nlohmann::json* value) : value_(value) {}
  /// Makes the value an empty object.
  void makeObject();
  /// Makes the value an empty array.
  void makeArray();
  /// Adds (or replaces) the member `key` of an object and views it.
  JsonOut member(std::string_view key);
  /// Appends a null element to an array and views it.
  JsonOut append();
  void write(bool value);                 ///< stores a boolean
  void write(std::int32_t value);         ///< stores an int32
  void write(std::int64_t value);         ///< stores an int64
  void write(float value);                ///< stores a float in its shortest decimal form
  void write(double value);               ///< stores a double
  void write(const std::string& value);   ///< stores a string

 private:
  nlohmann::json* value_;
};

/// A parsed JSON text that owns its tree.
class JsonDocument {
 public:
  /// Parses `text`; throws JsonSyntaxError.
  explicit JsonDocument(std::string_view text);
  /// An empty document (null root) to build into.
  JsonDocument();
  ~JsonDocument();
  /// Takes over another document's tree.
  JsonDocument(JsonDocument&&) noexcept;
  /// Takes over another document's tree.
  JsonDocument& operator=(JsonDocument&&) noexcept;
  /// The root value.
  JsonIn root() const;
  /// The root value, for building.
  JsonOut rootOut();
  /// Compact JSON text (indent < 0) or pretty text with `indent` spaces per level.
  std::string dump(int indent) const;

 private:
  std::unique_ptr<nlohmann::json> tree_;
};

/// True for std::vector.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
/// True for std::optional.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
void readValue(JsonIn in, const JsonPath& path, T& out);

/// Reads the declared fields of a record from an object; other keys are never looked at.
template <class T>
void readRecord(JsonIn in, const JsonPath& path, T& out) {
  if (!in.isObject()) in.typeError(path, "an object");
  skimapRecordFields(static_cast<const T*>(nullptr), [&](const char* key, auto member) {
    const JsonIn value = in.member(key);
    if (value.isNullOrAbsent()) return;
    const JsonPath fieldPath{&path, key};
    readValue(value, fieldPath, out.*member);
  });
}

/// Reads an array; null elements stay default-constructed.
template <class T>
void readVector(JsonIn in, const JsonPath& path, std::vector<T>& out) {
  if (!in.isArray()) in.typeError(path, "an array");
  const std::size_t count = in.size();
  out.assign(count, T{});
  for (std::size_t i = 0; i < count; ++i) {
    const JsonIn element = in.element(i);
    if (element.isNullOrAbsent()) continue;
    const JsonPath elementPath{&path, {}, i};
    readValue(element, elementPath, out[i]);
  }
}

/// Reads a value that is neither null nor absent into `out`.
template <class T>
void readValue(JsonIn in, const JsonPath& path, T& out) {
  if constexpr (Record<T>) {
    readRecord(in, path, out);
  } else if constexpr (IsVector<T>::value) {
    readVector(in, path, out);
  } else if constexpr (IsOptional<T>::value) {
    readValue(in, path, out.emplace());
  } else {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, std::string>,
                  "record fields are bool, int32, int64, float, double, std::string, records, "
                  "or vectors and optionals of these");
    in.read(path, out);
  }
}

/// Writes a value, a record, a vector or an optional into `out`.
template <class T>
void writeValue(JsonOut out, const T& value) {
  if constexpr (Record<T>) {
    out.makeObject();
    skimapRecordFields(static_cast<const T*>(nullptr), [&](const char* key, auto member) {
      const auto& field = value.*member;
      if constexpr (IsOptional<std::decay_t<decltype(field)>>::value) {
        if (!field) return;  // nullopt is written as a missing key
      }
      writeValue(out.member(key), field);
    });
  } else if constexpr (IsVector<T>::value) {
    out.makeArray();
    for (const auto& element : value) writeValue(out.append(), element);
  } else if constexpr (IsOptional<T>::value) {
    if (value) writeValue(out, *value);
  } else {
    out.write(value);
  }
}

}  // namespace record_detail

/// Parses a JSON text into T (a record, or a vector/optional of records or values).
/// Throws JsonSyntaxError or JsonTypeError (both JsonError).
template <class T>
T parseRecord(std::string_view json) {
  const record_detail::JsonDocument document(json);
  T result{};
  const record_detail::JsonIn root = document.root();
  if (!root.isNullOrAbsent()) record_detail::readValue(root, record_detail::JsonPath{}, result);
  return result;
}

/// Like parseRecord, but returns nullopt instead of throwing a JsonError.
template <class T>
std::optional<T> tryParseRecord(std::string_view json) {
  try {
    return parseRecord<T>(json);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

/// Writes a record (or vector/optional of them) as JSON: every declared field under its key,
/// nullopt fields left out. Compact by default; indent >= 0 pretty-prints.
template <class T>
std::string recordToJson(const T& value, int indent = -1) {
  record_detail::JsonDocument document;
  record_detail::writeValue(document.rootOut(), value);
  return document.dump(indent);
}

}  // namespace engine
