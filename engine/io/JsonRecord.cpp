// The JSON side of the record mapper: parsing with simdjson (a validating parser at GB/s, with
// the depth limit), typed reads of single values with the mapper's conversion rules, writing
// with nlohmann-json, and the error texts.
#include "engine/io/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace engine {

std::string jsonTextCopy(std::string_view text) {
  std::string copy;
  copy.reserve(text.size() + kJsonTextPadding);
  copy.assign(text);
  return copy;
}

JsonTypeError::JsonTypeError(std::string field, const std::string& message)
    : JsonError("JSON field \"" + (field.empty() ? std::string("(root)") : field) + "\": " + message),
      field_(std::move(field)) {}

namespace record_detail {
namespace {

using Json = nlohmann::json;
namespace dom = simdjson::dom;

static_assert(sizeof(dom::element) <= sizeof(JsonIn::Element::bytes));
static_assert(kJsonTextPadding >= simdjson::SIMDJSON_PADDING);
static_assert(std::is_trivially_copyable_v<dom::element>);

JsonIn view(const dom::element& element, const SharedText* shared) {
  JsonIn::Element storage;
  std::memcpy(storage.bytes, &element, sizeof element);
  return JsonIn(storage, shared);
}

dom::element elementOf(const JsonIn::Element& storage) {
  dom::element element;
  std::memcpy(&element, storage.bytes, sizeof element);
  return element;
}

const char* typeName(dom::element_type type) {
  switch (type) {
    case dom::element_type::OBJECT: return "object";
    case dom::element_type::ARRAY: return "array";
    case dom::element_type::STRING: return "string";
    case dom::element_type::BOOL: return "boolean";
    case dom::element_type::NULL_VALUE: return "null";
    default: return "number";
  }
}

bool isNumber(dom::element_type type) {
  return type == dom::element_type::INT64 || type == dom::element_type::UINT64 || type == dom::element_type::DOUBLE;
}

// Converts an integral JSON number (or a float with an integral value) to Int; false when
// the value is not integral or out of Int's range.
template <class Int>
bool toInteger(const dom::element& value, Int& out) {
  constexpr auto lowest = std::numeric_limits<Int>::min();
  constexpr auto highest = std::numeric_limits<Int>::max();
  switch (value.type()) {
    case dom::element_type::UINT64: {
      const std::uint64_t number = value.get_uint64().value_unsafe();
      if (number > static_cast<std::uint64_t>(highest)) return false;
      out = static_cast<Int>(number);
      return true;
    }
    case dom::element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      if (number < lowest || number > highest) return false;
      out = static_cast<Int>(number);
      return true;
    }
    case dom::element_type::DOUBLE: {
      const double number = value.get_double().value_unsafe();
      // highest + 1 is a power of two and exact in double; highest itself may not be.
      const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
      if (std::trunc(number) != number || number < -limit || number >= limit) return false;
      out = static_cast<Int>(number);
      return true;
    }
    default: return false;
  }
}

// The value as an nlohmann-json tree, for the compact text of a value that a string field takes.
// Numbers keep their kind (unsigned, signed, float), so the text is the one nlohmann-json writes
// for the value's own text.
Json toTree(const dom::element& value) {
  switch (value.type()) {
    case dom::element_type::OBJECT: {
      Json object = Json::object();
      const dom::object members = value.get_object().value_unsafe();
      for (const dom::key_value_pair member : members) {
        object[std::string(member.key)] = toTree(member.value);  // a repeated key: the last counts
      }
      return object;
    }
    case dom::element_type::ARRAY: {
      Json array = Json::array();
      const dom::array elements = value.get_array().value_unsafe();
      for (const dom::element element : elements) array.push_back(toTree(element));
      return array;
    }
    case dom::element_type::STRING: return std::string(value.get_string().value_unsafe());
    case dom::element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      // nlohmann-json reads every non-negative integer as unsigned.
      if (number >= 0) return static_cast<std::uint64_t>(number);
      return number;
    }
    case dom::element_type::UINT64: return value.get_uint64().value_unsafe();
    case dom::element_type::DOUBLE: return value.get_double().value_unsafe();
    case dom::element_type::BOOL: return value.get_bool().value_unsafe();
    case dom::element_type::NULL_VALUE: return nullptr;
  }
  return nullptr;
}

// The text without the UTF-8 byte order mark that some editors write first.
std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
  return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when the digits (no sign, no leading zero) name an integer beyond what the parser keeps
// as an integer: above 2^64 - 1, or, negative, above 2^63.
bool beyondIntegers(std::string_view digits, bool negative) {
  const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
  return digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit);
}

// The text with ".0" after each integer too large for 64 bits, outside strings, so that the
// parser reads it as the double it stands for (which is what JSON readers commonly make of it).
// Nullopt when there is no such integer.
std::optional<std::string> withLargeIntegersAsFloats(std::string_view text) {
  std::string out;
  bool changed = false;
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) out += text[++i];
      else if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') inString = true;
    const bool numberStart = isDigit(c) || (c == '-' && i + 1 < text.size() && isDigit(text[i + 1]));
    if (!numberStart || (i > 0 && (isDigit(text[i - 1]) || text[i - 1] == '.' || text[i - 1] == 'e' ||
                                   text[i - 1] == 'E' || text[i - 1] == '+' || text[i - 1] == '-'))) {
      out += c;
      ++i;
      continue;
    }
    const bool negative = c == '-';
    std::size_t end = i + (negative ? 1 : 0);
    while (end < text.size() && isDigit(text[end])) ++end;
    const std::string_view digits = text.substr(i + (negative ? 1 : 0), end - i - (negative ? 1 : 0));
    out += text.substr(i, end - i);
    const bool integer = end == text.size() || (text[end] != '.' && text[end] != 'e' && text[end] != 'E');
    if (integer && digits[0] != '0' && beyondIntegers(digits, negative)) {
      out += ".0";
      changed = true;
    }
    i = end;
  }
  if (!changed) return std::nullopt;
  return out;
}

// Where the bytes of `value` stand in `text` as the string of a member "key": value written
// without escapes, or nullopt. Only the bytes matter: any place of the text that holds them
// serves as the value, so the key is only a guide to where to look.
std::optional<std::string_view> findMemberString(std::string_view text, std::string_view key, std::string_view value) {
  const std::string quotedKey = '"' + std::string(key) + '"';
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  for (std::size_t from = 0; from < text.size();) {
    const void* hit = memmem(text.data() + from, text.size() - from, quotedKey.data(), quotedKey.size());
    if (hit == nullptr) return std::nullopt;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + quotedKey.size();
    from = at;
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at == text.size() || text[at++] != ':') continue;
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at == text.size() || text[at++] != '"') continue;
    if (text.size() - at > value.size() && text[at + value.size()] == '"' &&
        std::memcmp(text.data() + at, value.data(), value.size()) == 0) {
      return text.substr(at, value.size());
    }
  }
  return std::nullopt;
}

}  // namespace

std::string JsonPath::text() const {
  std::string result;
  if (parent != nullptr) result = parent->text();
  if (index != std::numeric_limits<std::size_t>::max()) {
    result += '[' + std::to_string(index) + ']';
  } else if (!key.empty()) {
    if (!result.empty()) result += '.';
    result += key;
  }
  return result;
}

bool JsonIn::isNullOrAbsent() const { return !present_ || elementOf(element_).is_null(); }

void JsonIn::forEachMember(const JsonPath& path, FunctionRef<void(std::string_view, JsonIn)> visit) const {
  const dom::element value = elementOf(element_);
  if (!present_ || !value.is_object()) typeError(path, "an object");
  const dom::object members = value.get_object().value_unsafe();
  for (const dom::key_value_pair member : members) visit(member.key, view(member.value, shared_));
}

void JsonIn::forEachElement(const JsonPath& path, FunctionRef<void(JsonIn)> visit) const {
  const dom::element value = elementOf(element_);
  if (!present_ || !value.is_array()) typeError(path, "an array");
  const dom::array elements = value.get_array().value_unsafe();
  for (const dom::element element : elements) visit(view(element, shared_));
}

void JsonIn::typeError(const JsonPath& path, const char* expected) const {
  const std::string found = present_ ? typeName(elementOf(element_).type()) : "nothing";
  throw JsonTypeError(path.text(), std::string("expected ") + expected + ", found " + found);
}

void JsonIn::read(const JsonPath& path, bool& out) const {
  const dom::element value = elementOf(element_);
  if (!value.is_bool()) typeError(path, "a boolean");
  out = value.get_bool().value_unsafe();
}

void JsonIn::read(const JsonPath& path, std::int32_t& out) const {
  if (!toInteger(elementOf(element_), out)) typeError(path, "an integer within 32 bits");
}

void JsonIn::read(const JsonPath& path, std::int64_t& out) const {
  if (!toInteger(elementOf(element_), out)) typeError(path, "an integer within 64 bits");
}

void JsonIn::read(const JsonPath& path, float& out) const {
  double number = 0;
  read(path, number);
  if (std::abs(number) > std::numeric_limits<float>::max()) typeError(path, "a number within float range");
  out = static_cast<float>(number);
}

void JsonIn::read(const JsonPath& path, double& out) const {
  const dom::element value = elementOf(element_);
  if (!isNumber(value.type())) typeError(path, "a number");
  out = value.get_double().value_unsafe();  // integers too, converted
}

void JsonIn::read(const JsonPath& path, SharedText& out) const {
  const dom::element value = elementOf(element_);
  if (shared_ != nullptr && value.is_string() && !path.key.empty()) {
    const std::string_view text = value.get_string().value_unsafe();
    if (text.size() >= kSharedStringMinimum) {
      if (const std::optional<std::string_view> found = findMemberString(shared_->view(), path.key, text)) {
        out = SharedText(shared_->owner(), *found);
        return;
      }
    }
  }
  std::string copy;
  read(path, copy);
  out = std::move(copy);
}

void JsonIn::read(const JsonPath&, std::string& out) const {
  const dom::element value = elementOf(element_);
  if (value.is_string()) {
    const std::string_view text = value.get_string().value_unsafe();
    out.assign(text.data(), text.size());
  } else {
    out = toTree(value).dump();  // numbers, booleans, objects and arrays keep their JSON text
  }
}

void readJsonText(std::string_view text, std::size_t capacity, const SharedText* shared,
                  FunctionRef<void(JsonIn root)> read) {
  const std::string_view json = withoutByteOrderMark(text);
  capacity -= std::min(capacity, text.size() - json.size());
  dom::parser parser;
  if (parser.allocate(std::max<std::size_t>(json.size(), 1), kMaxJsonDepth)) throw JsonError("no memory to parse JSON");
  // The parser reads a little past the end of the text: in place when the text has the room,
  // from its own copy otherwise.
  const bool roomy = capacity >= json.size() + simdjson::SIMDJSON_PADDING;
  dom::element root;
  simdjson::error_code error = parser.parse(json.data(), json.size(), !roomy).get(root);
  std::optional<std::string> rewritten;
  if (error == simdjson::NUMBER_ERROR && (rewritten = withLargeIntegersAsFloats(json))) {
    error = parser.parse(*rewritten).get(root);
  }
  if (error == simdjson::DEPTH_ERROR) {
    throw JsonSyntaxError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  if (error) throw JsonSyntaxError(std::string("invalid JSON: ") + simdjson::error_message(error));
  if (!root.is_null()) read(view(root, shared));
}

void JsonOut::makeObject() { *value_ = Json::object(); }
void JsonOut::makeArray() { *value_ = Json::array(); }
JsonOut JsonOut::member(std::string_view key) { return JsonOut(&(*value_)[std::string(key)]); }

JsonOut JsonOut::append() {
  value_->push_back(nullptr);
  return JsonOut(&value_->back());
}

void JsonOut::write(bool value) { *value_ = value; }
void JsonOut::write(std::int32_t value) { *value_ = value; }
void JsonOut::write(std::int64_t value) { *value_ = value; }
void JsonOut::write(double value) { *value_ = value; }
void JsonOut::write(const std::string& value) { *value_ = value; }
void JsonOut::write(const SharedText& value) { *value_ = std::string(value.view()); }

void JsonOut::write(float value) {
  // A float widened to double prints as 45.26593017578125; the shortest text that reads back
  // as the same float ("45.26593") is what a person or another parser expects.
  char buffer[32];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, printed.ptr, widened);
  *value_ = widened;
}

JsonDocument::JsonDocument() : tree_(std::make_unique<Json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonOut JsonDocument::rootOut() { return JsonOut(tree_.get()); }

std::string JsonDocument::dump(int indent) const {
  try {
    return tree_->dump(indent);
  } catch (const Json::exception& error) {
    throw JsonError(std::string("cannot write JSON: ") + error.what());  // e.g. a non-UTF-8 string
  }
}

}  // namespace record_detail
}  // namespace engine
