// The program's one JSON layer: objects keep their member order, numbers keep their source text.
//
//   Json            a value: null, boolean, number (its text), string, array or object
//   parse_json      text -> Json, or "{description} at line {l} column {c}"
//   write_json      compact text; write_json_pretty: two-space indent
//   Json::at_pointer  lookup by JSON pointer ("/a/0/b")
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "velk/result.h"

namespace velk {

class Json;
struct JsonMember;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<JsonMember>;

enum class JsonKind { Null, Bool, Number, String, Array, Object };

class Json {
 public:
  Json() = default;
  Json(std::nullptr_t);
  Json(bool b);
  Json(const char* text);
  Json(std::string text);
  Json(std::string_view text);
  Json(int n);
  Json(long n);
  Json(long long n);
  Json(unsigned long n);
  Json(unsigned long long n);
  // Written as Python's repr writes it; a non-finite double has no JSON form and becomes null.
  Json(double x);
  Json(JsonArray items);
  Json(JsonObject members);

  // A number kept with the given text, which must be a valid JSON number.
  static Json number_from_text(std::string text);
  static Json array();
  static Json object();
  // An empty object with room for `members` members.
  static Json object(std::size_t members);

  JsonKind kind() const { return static_cast<JsonKind>(value_.index()); }
  bool is_null() const { return kind() == JsonKind::Null; }
  bool is_bool() const { return kind() == JsonKind::Bool; }
  bool is_number() const { return kind() == JsonKind::Number; }
  bool is_string() const { return kind() == JsonKind::String; }
  bool is_array() const { return kind() == JsonKind::Array; }
  bool is_object() const { return kind() == JsonKind::Object; }

  // Accessors of the matching kind; calling one on another kind is a program error.
  bool as_bool() const { return std::get<bool>(value_); }
  const std::string& as_string() const { return std::get<std::string>(value_); }
  const std::string& number_text() const { return std::get<Number>(value_).text; }
  const JsonArray& as_array() const { return std::get<JsonArray>(value_); }
  JsonArray& as_array() { return std::get<JsonArray>(value_); }
  const JsonObject& as_object() const { return std::get<JsonObject>(value_); }
  JsonObject& as_object() { return std::get<JsonObject>(value_); }

  // The number text read as a double (correctly rounded; may be infinite, as for 1e400).
  double as_double() const;
  // The number text when it is an optional "-" and digits that fit a signed 64-bit integer.
  std::optional<std::int64_t> as_int64() const;

  // Lenient readers: the value when it has the kind, else the fallback.
  std::string string_or(std::string_view fallback = {}) const;
  bool bool_or(bool fallback) const;
  std::optional<double> number_or_none() const;

  // Array items or object members; 0 for every other kind.
  std::size_t size() const;

  // Object member lookup (first member of that name); null when absent or not an object.
  const Json* find(std::string_view key) const;
  Json* find(std::string_view key);
  const Json& operator[](std::string_view key) const;
  const Json& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  // Array item lookup; null when out of range or not an array.
  const Json& operator[](std::size_t index) const;
  const Json& operator[](int index) const { return index < 0 ? (*this)[std::size_t(-1)] : (*this)[std::size_t(index)]; }

  // Replaces the member of that name in place, or appends it. Turns a null into an object.
  void set(std::string key, Json value);
  // Appends a member without looking for one of that name: for builders whose names all differ.
  // Turns a null into an object.
  void add(std::string key, Json value);
  // The same, the member's value made in place from what a Json is made of.
  template <class Value>
    requires(!std::is_same_v<std::remove_cvref_t<Value>, Json> && std::is_constructible_v<Json, Value &&>)
  void add(std::string key, Value&& value);
  // Removes the first member of that name; false when there is none.
  bool erase(std::string_view key);
  // Appends an item. Turns a null into an array.
  void push_back(Json value);

  // RFC 6901 lookup: "" is the value itself, "/a/0" the first item of member "a".
  const Json* at_pointer(std::string_view pointer) const;

  // Structural equality: same kinds, same member order, numbers by their text.
  friend bool operator==(const Json& a, const Json& b);

 private:
  // The reader builds each value in place, without a temporary to move from.
  friend class JsonReader;

  struct Number {
    std::string text;
    friend bool operator==(const Number&, const Number&) = default;
  };
  // The members of this object (a null turned into one), with room for one more.
  JsonObject& members_for_add();

  std::variant<std::monostate, bool, Number, std::string, JsonArray, JsonObject> value_;
};

struct JsonMember {
  std::string key;
  Json value;

  JsonMember() = default;
  // The value is made in place from anything a Json is made from.
  template <class Value>
    requires std::is_constructible_v<Json, Value &&>
  JsonMember(std::string name, Value&& made_from) : key(std::move(name)), value(std::forward<Value>(made_from)) {}
  friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

// These bodies need the variant's destructor, so they wait until JsonMember is complete.
inline Json::Json(std::nullptr_t) {}
inline Json::Json(bool b) : value_(b) {}
inline Json::Json(const char* text) : value_(std::string(text)) {}
inline Json::Json(std::string text) : value_(std::move(text)) {}
inline Json::Json(std::string_view text) : value_(std::string(text)) {}
inline Json::Json(JsonArray items) : value_(std::move(items)) {}
inline Json::Json(JsonObject members) : value_(std::move(members)) {}
inline Json Json::array() { return Json(JsonArray{}); }
inline Json Json::object() { return Json(JsonObject{}); }
inline bool operator==(const Json& a, const Json& b) { return a.value_ == b.value_; }

template <class Value>
  requires(!std::is_same_v<std::remove_cvref_t<Value>, Json> && std::is_constructible_v<Json, Value &&>)
void Json::add(std::string key, Value&& value) {
  members_for_add().emplace_back(std::move(key), std::forward<Value>(value));
}

// Nesting deeper than this is refused by the reader.
inline constexpr int kJsonMaxDepth = 512;

Result<Json> parse_json(std::string_view text);
std::string write_json(const Json& value);
std::string write_json_pretty(const Json& value);
// A JSON string literal of the text, quotes included (only '"', '\\' and control characters escaped).
std::string json_quote(std::string_view text);
// The same literal appended to `out`.
void append_json_quote(std::string& out, std::string_view text);

}  // namespace velk
