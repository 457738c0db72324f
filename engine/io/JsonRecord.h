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
// - A std::string (or engine::SharedText) field never fails: a JSON string gives its text, and any other value
//   (number, boolean, object, array) gives that value's compact JSON text, e.g. {} -> "{}".
//   Free-form fields that hosts fill with objects therefore parse instead of failing.
// - A vector takes a JSON array (its null elements give default elements); an optional takes
//   what its value type takes.
// - A key given twice counts as its last occurrence.
// - A text that is not one JSON value (empty, malformed, trailing garbage, invalid UTF-8 in
//   a string) throws JsonSyntaxError, as does nesting deeper than kMaxJsonDepth arrays and
//   objects and a number beyond the range of double (1e400), wherever it stands. A UTF-8 byte
//   order mark before the value is skipped; an integer beyond 64 bits reads as a double.
//
// The text is parsed with simdjson into its tape at GB/s, then the declared fields are read
// from the tape. A std::string of the text with at least kJsonTextPadding bytes of spare
// capacity is parsed in place; any other text is copied into a padded buffer first.
//
// A text handed over as an engine::SharedText lends its bytes to the record: a SharedText
// member (not an array element) of at least kSharedStringMinimum bytes whose JSON string has
// no escapes points into the text instead of holding a copy, and keeps the text alive. Large
// payloads (the elevation of an area) thus stay where the host put them.
//
// Supported field types: bool, std::int32_t, std::int64_t, float, double, std::string,
// engine::SharedText, records, and std::vector / std::optional of any of these (nested as deep as needed).
#pragma once

#include <array>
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

#include "engine/io/SharedText.h"

namespace engine {

/// Spare bytes after a text that let the parser read it in place (see jsonTextCopy).
inline constexpr std::size_t kJsonTextPadding = 64;

/// Shortest string that a SharedText field views in a shared text rather than copies.
inline constexpr std::size_t kSharedStringMinimum = 4096;

/// A copy of `text` with kJsonTextPadding bytes of spare capacity: the one copy that a text
/// from outside (a host's buffer, a file) needs before it is parsed.
std::string jsonTextCopy(std::string_view text);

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
// The mapping machinery. Only the templates that walk the field lists live here; the parser
// (simdjson) and the writer (nlohmann-json) stay behind the small views below, in
// JsonRecord.cpp.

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

/// A callable viewed without owning it: the callbacks the templates hand to the parser. It
/// must not outlive the call it is passed to.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  /// Views `f`, which must outlive this view.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& f)  // NOLINT(google-explicit-constructor): a view of any callable, as a parameter
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* object, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
        }) {}
  /// Calls the viewed callable.
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

/// Read-only view of one value of a parsed document (or of an absent value). It holds the
/// parser's element by value, in storage of the element's size.
class JsonIn {
 public:
  /// An absent value.
  JsonIn() = default;
  /// True when the key was missing or the value is JSON null.
  bool isNullOrAbsent() const;
  /// Hands each member of an object to `visit`, in the order of the text. Throws
  /// JsonTypeError at `path` unless this is an object.
  void forEachMember(const JsonPath& path, FunctionRef<void(std::string_view key, JsonIn value)> visit) const;
  /// Hands each element of an array to `visit`, in order. Throws JsonTypeError at `path`
  /// unless this is an array.
  void forEachElement(const JsonPath& path, FunctionRef<void(JsonIn element)> visit) const;
  /// Throws JsonTypeError for this value at `path`, saying that `expected` was wanted.
  [[noreturn]] void typeError(const JsonPath& path, const char* expected) const;

  void read(const JsonPath& path, bool& out) const;          ///< reads a boolean
  void read(const JsonPath& path, std::int32_t& out) const;  ///< reads an int32
  void read(const JsonPath& path, std::int64_t& out) const;  ///< reads an int64
  void read(const JsonPath& path, float& out) const;         ///< reads a float
  void read(const JsonPath& path, double& out) const;        ///< reads a double
  void read(const JsonPath& path, std::string& out) const;   ///< reads a string (see rules)
  /// Reads a string as the std::string overload does; a large one without escapes views the
  /// shared document text when there is one (see the file comment).
  void read(const JsonPath& path, SharedText& out) const;

  /// Storage for the parser's element (a document pointer and a place in it).
  struct Element {
    alignas(std::max_align_t) unsigned char bytes[16];
  };
  /// Views the parser element held in `element` of a document whose text is `shared` (null
  /// when the text is not shared).
  JsonIn(const Element& element, const SharedText* shared) : element_(element), present_(true), shared_(shared) {}

 private:
  Element element_{};
  bool present_ = false;
  const SharedText* shared_ = nullptr;
};

/// Parses `text` and hands its root value to `read` unless the root is null; throws
/// JsonSyntaxError for a text that is not one JSON value. `capacity` is how many bytes from the text's start may be
/// read (a std::string's capacity); the parser needs a little more than the text, and copies a
/// text that has no such room first.
/// `shared`, when not null, is the text itself as a SharedText, which SharedText fields may view.
void readJsonText(std::string_view text, std::size_t capacity, const SharedText* shared,
                  FunctionRef<void(JsonIn root)> read);

/// The text as readJsonText takes it: a std::string lends its spare capacity, a SharedText its
/// capacity and its bytes.
template <class Text>
void readJsonText(const Text& text, FunctionRef<void(JsonIn root)> read) {
  if constexpr (std::is_same_v<Text, SharedText>) {
    readJsonText(text.view(), text.readableBytes(), &text, read);
  } else if constexpr (std::is_same_v<Text, std::string>) {
    readJsonText(std::string_view(text), text.capacity(), nullptr, read);
  } else {
    readJsonText(std::string_view(text), 0, nullptr, read);
  }
}

/// True for what parseRecord takes: std::string, std::string_view, C strings, SharedText.
template <class Text>
concept JsonText = std::is_convertible_v<const Text&, std::string_view>;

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
  void write(const SharedText& value);    ///< stores a string

 private:
  nlohmann::json* value_;
};

/// A JSON tree being built, written out as text at the end.
class JsonDocument {
 public:
  /// An empty document (null root) to build into.
  JsonDocument();
  ~JsonDocument();
  /// Takes over another document's tree.
  JsonDocument(JsonDocument&&) noexcept;
  /// Takes over another document's tree.
  JsonDocument& operator=(JsonDocument&&) noexcept;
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

/// Number of declared fields of a record.
template <class T>
constexpr std::size_t fieldCount() {
  std::size_t count = 0;
  skimapRecordFields(static_cast<const T*>(nullptr), [&](const char*, auto) { ++count; });
  return count;
}

/// The declared field names of a record, in the order of the field list, with their lengths
/// known at compile time.
template <class T>
constexpr std::array<std::string_view, fieldCount<T>()> fieldNames() {
  std::array<std::string_view, fieldCount<T>()> names{};
  std::size_t index = 0;
  skimapRecordFields(static_cast<const T*>(nullptr), [&](const char* name, auto) { names[index++] = name; });
  return names;
}

/// True when no two declared fields of a record share a key.
template <class T>
constexpr bool uniqueFieldNames() {
  constexpr std::array names = fieldNames<T>();
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (names[i] == names[j]) return false;
  return true;
}

/// Reads the declared fields of a record from an object, in the order of the field list; other
/// keys are never looked at. Of a key given twice, the last counts.
template <class T>
void readRecord(JsonIn in, const JsonPath& path, T& out) {
  static constexpr std::array names = fieldNames<T>();
  static_assert(uniqueFieldNames<T>(), "a record declares two fields with the same key");
  std::array<JsonIn, names.size()> values{};  // each field's value in the text, absent at first
  in.forEachMember(path, [&](std::string_view key, JsonIn value) {
    for (std::size_t index = 0; index < names.size(); ++index) {
      if (key == names[index]) {
        values[index] = value;
        return;  // field names are unique
      }
    }
  });
  std::size_t index = 0;
  skimapRecordFields(static_cast<const T*>(nullptr), [&](const char* key, auto member) {
    const JsonIn& value = values[index++];
    if (value.isNullOrAbsent()) return;
    const JsonPath fieldPath{&path, key};
    readValue(value, fieldPath, out.*member);
  });
}

/// Reads an array; null elements stay default-constructed.
template <class T>
void readVector(JsonIn in, const JsonPath& path, std::vector<T>& out) {
  out.clear();
  in.forEachElement(path, [&](JsonIn element) {
    const JsonPath elementPath{&path, {}, out.size()};
    T& added = out.emplace_back();
    if (!element.isNullOrAbsent()) readValue(element, elementPath, added);
  });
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
                      std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, SharedText>,
                  "record fields are bool, int32, int64, float, double, std::string, SharedText, records, "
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
template <class T, record_detail::JsonText Text>
T parseRecord(const Text& json) {
  T result{};
  record_detail::readJsonText(json, [&](record_detail::JsonIn root) {
    record_detail::readValue(root, record_detail::JsonPath{}, result);
  });
  return result;
}

/// Like parseRecord, but returns nullopt instead of throwing a JsonError.
template <class T, record_detail::JsonText Text>
std::optional<T> tryParseRecord(const Text& json) {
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
