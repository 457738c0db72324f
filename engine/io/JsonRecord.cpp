// The JSON side of the record mapper: parsing with a depth limit, typed reads of single values
// with the mapper's conversion rules, writing, and the error texts.
#include "engine/io/JsonRecord.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

JsonTypeError::JsonTypeError(std::string field, const std::string& message)
    : JsonError("JSON field \"" + (field.empty() ? std::string("(root)") : field) + "\": " + message),
      field_(std::move(field)) {}

namespace record_detail {
namespace {

using Json = nlohmann::json;

// Refuses texts nested deeper than kMaxJsonDepth before the parser builds anything, so that
// neither building, walking nor freeing a tree can exhaust the stack. Brackets inside strings
// do not count; for texts that are not JSON at all the parser reports the real fault.
void checkNestingDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        throw JsonSyntaxError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// Converts an integral JSON number (or a float with an integral value) to Int; false when
// the value is not integral or out of Int's range.
template <class Int>
bool toInteger(const Json& value, Int& out) {
  constexpr auto lowest = std::numeric_limits<Int>::min();
  constexpr auto highest = std::numeric_limits<Int>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(highest)) return false;
    out = static_cast<Int>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < lowest || number > highest) return false;
    out = static_cast<Int>(number);
    return true;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // highest + 1 is a power of two and exact in double; highest itself may not be.
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (std::trunc(number) != number || number < -limit || number >= limit) return false;
    out = static_cast<Int>(number);
    return true;
  }
  return false;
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

bool JsonIn::isNullOrAbsent() const { return value_ == nullptr || value_->is_null(); }
bool JsonIn::isObject() const { return value_ != nullptr && value_->is_object(); }
bool JsonIn::isArray() const { return value_ != nullptr && value_->is_array(); }

JsonIn JsonIn::member(std::string_view key) const {
  const auto& object = value_->get_ref<const Json::object_t&>();
  const auto found = object.find(key);
  return JsonIn(found == object.end() ? nullptr : &found->second);
}

std::size_t JsonIn::size() const { return value_->size(); }

JsonIn JsonIn::element(std::size_t i) const {
  return JsonIn(&value_->get_ref<const Json::array_t&>()[i]);
}

void JsonIn::typeError(const JsonPath& path, const char* expected) const {
  const std::string found = value_ == nullptr ? "nothing" : value_->type_name();
  throw JsonTypeError(path.text(), std::string("expected ") + expected + ", found " + found);
}

void JsonIn::read(const JsonPath& path, bool& out) const {
  if (!value_->is_boolean()) typeError(path, "a boolean");
  out = value_->get<bool>();
}

void JsonIn::read(const JsonPath& path, std::int32_t& out) const {
  if (!toInteger(*value_, out)) typeError(path, "an integer within 32 bits");
}

void JsonIn::read(const JsonPath& path, std::int64_t& out) const {
  if (!toInteger(*value_, out)) typeError(path, "an integer within 64 bits");
}

void JsonIn::read(const JsonPath& path, float& out) const {
  if (!value_->is_number()) typeError(path, "a number");
  const double number = value_->get<double>();
  if (std::abs(number) > std::numeric_limits<float>::max()) typeError(path, "a number within float range");
  out = static_cast<float>(number);
}

void JsonIn::read(const JsonPath& path, double& out) const {
  if (!value_->is_number()) typeError(path, "a number");
  out = value_->get<double>();
}

void JsonIn::read(const JsonPath&, std::string& out) const {
  if (value_->is_string()) {
    out = value_->get_ref<const std::string&>();
  } else {
    out = value_->dump();  // numbers, booleans, objects and arrays keep their JSON text
  }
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

void JsonOut::write(float value) {
  // A float widened to double prints as 45.26593017578125; the shortest text that reads back
  // as the same float ("45.26593") is what a person or another parser expects.
  char buffer[32];
  const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, printed.ptr, widened);
  *value_ = widened;
}

JsonDocument::JsonDocument(std::string_view text) {
  checkNestingDepth(text);
  try {
    tree_ = std::make_unique<Json>(Json::parse(text));
  } catch (const Json::exception& error) {
    // parse_error for malformed text; out_of_range for numbers beyond double (1e400).
    throw JsonSyntaxError(std::string("invalid JSON: ") + error.what());
  }
}

JsonDocument::JsonDocument() : tree_(std::make_unique<Json>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonIn JsonDocument::root() const { return JsonIn(tree_.get()); }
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
