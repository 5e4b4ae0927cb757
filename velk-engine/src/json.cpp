// The JSON reader and writers.
//
//   Json members    number construction and readers, lookup, editing, pointers
//   JsonReader      recursive descent over the text, lists sized by a first pass; numbers keep
//                   their text
//   writers         compact and two-space pretty output
#include "velk/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include <fmt/format.h>

#include "byte_scan.h"
#include "velk/decimal.h"
#include "velk/num.h"
#include "velk/text.h"

namespace velk {

// ---------------------------------------------------------------------------------------------
// Json members

Json::Json(int n) : value_(Number{std::to_string(n)}) {}
// Integers are stored as their decimal digits, so values beyond the 53 bits a double holds exactly
// are not rounded.
Json::Json(long n) : value_(Number{std::to_string(n)}) {}
Json::Json(long long n) : value_(Number{std::to_string(n)}) {}
Json::Json(unsigned long n) : value_(Number{std::to_string(n)}) {}
Json::Json(unsigned long long n) : value_(Number{std::to_string(n)}) {}

// NaN and the infinities have no JSON form, so they leave the value null.
Json::Json(double x) {
  if (std::isfinite(x)) value_ = Number{float_repr(x)};
}

// The text is stored unchecked and later written out as it is, so the caller must pass a valid
// JSON number.
Json Json::number_from_text(std::string text) {
  Json number;
  number.value_ = Number{std::move(text)};
  return number;
}

// Converts from the stored text on every call; text that cannot be parsed gives NaN.
double Json::as_double() const {
  const std::optional<double> x = parse_decimal(number_text());
  return x ? *x : std::nan("");
}

// The whole text must be an integer within 64 bits. "1.0", "1e3" and "9223372036854775808" all
// give nothing, even though the first two have whole values.
std::optional<std::int64_t> Json::as_int64() const {
  const std::string& text = number_text();
  std::int64_t n = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end != last) return std::nullopt;
  return n;
}

std::string Json::string_or(std::string_view fallback) const {
  return is_string() ? as_string() : std::string(fallback);
}

bool Json::bool_or(bool fallback) const { return is_bool() ? as_bool() : fallback; }

// Empty only when the value is not a number; a number whose text cannot be parsed still comes back
// as NaN.
std::optional<double> Json::number_or_none() const {
  if (!is_number()) return std::nullopt;
  return as_double();
}

std::size_t Json::size() const {
  if (is_array()) return as_array().size();
  if (is_object()) return as_object().size();
  return 0;
}

// Searches in member order and returns the first match, so with repeated keys the earliest one
// counts. The pointer lets a caller tell a missing key from one whose value is null.
const Json* Json::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (const JsonMember& member : as_object()) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// Dropping const is allowed here because the object itself is not const.
Json* Json::find(std::string_view key) {
  return const_cast<Json*>(static_cast<const Json*>(this)->find(key));
}

namespace {
// One shared null that lives as long as the program, so the index operators can return a reference
// even when nothing was found.
const Json& null_json() {
  static const Json null;
  return null;
}
}  // namespace

// A missing key, or a value that is not an object, reads as null, so lookups can be chained
// without a check at each step.
const Json& Json::operator[](std::string_view key) const {
  const Json* found = find(key);
  return found ? *found : null_json();
}

const Json& Json::operator[](std::size_t index) const {
  if (!is_array() || index >= as_array().size()) return null_json();
  return as_array()[index];
}

// Replaces the value in place when the key exists, which keeps the member order; otherwise it
// appends. A null value becomes an object first.
void Json::set(std::string key, Json value) {
  if (is_null()) value_ = JsonObject{};
  if (Json* found = find(key)) {
    *found = std::move(value);
    return;
  }
  add(std::move(key), std::move(value));
}

namespace {

// The one place that grows a built object. Out of line: one more inlined reservation here made
// the compiler call the reader's own out of line, for every object the reader reads.
[[gnu::noinline]] void make_room(JsonObject& members, std::size_t room) { members.reserve(room); }

}  // namespace

// Grows to room for 8 members first and then doubles, 8 to 16 to 32, so repeated adding rarely
// moves the members.
JsonObject& Json::members_for_add() {
  if (is_null()) value_ = JsonObject{};
  // Replies are built member by member: start with room for several, not one.
  JsonObject& members = as_object();
  if (members.size() == members.capacity()) make_room(members, std::max<std::size_t>(8, 2 * members.size()));
  return members;
}

// Appends without looking for the key, which is quicker than `set` but leaves a duplicate if the
// key is already there.
void Json::add(std::string key, Json value) { members_for_add().emplace_back(std::move(key), std::move(value)); }

// The argument sets only the reserved room; the object starts empty.
Json Json::object(std::size_t members) {
  JsonObject room;
  make_room(room, members);
  return Json(std::move(room));
}

// Removes the first member with this key and keeps the others in order. Pointers from an earlier
// `find` may no longer hold afterwards.
bool Json::erase(std::string_view key) {
  if (!is_object()) return false;
  JsonObject& members = as_object();
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->key == key) {
      members.erase(it);
      return true;
    }
  }
  return false;
}

void Json::push_back(Json value) {
  if (is_null()) value_ = JsonArray{};
  as_array().push_back(std::move(value));
}

namespace {

// One reference token of a JSON pointer, with "~1" read as "/" and "~0" as "~".
std::optional<std::string> pointer_token(std::string_view raw) {
  std::string token;
  // A single pass keeps the two escapes apart: "~01" becomes "~1" and is not read again as a
  // slash.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '~') {
      token += raw[i];
    } else if (i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
      token += raw[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      // A tilde must be followed by 0 or 1; anything else makes the whole pointer fail.
      return std::nullopt;
    }
  }
  return token;
}

// Accepts plain decimal indexes only: "0" and "12" pass, while an empty token, "01", "-1" and
// numbers too large for the type are refused.
std::optional<std::size_t> array_index(std::string_view token) {
  if (token.empty() || (token.size() > 1 && token[0] == '0')) return std::nullopt;
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return index;
}

}  // namespace

// Follows the pointer one token at a time: "/a/0" takes member "a", then its first item. An empty
// pointer means this value itself, and any other must start with a slash. The result is null when
// a step does not exist or goes into a value that is neither object nor array.
const Json* Json::at_pointer(std::string_view pointer) const {
  const Json* current = this;
  if (pointer.empty()) return current;
  if (pointer[0] != '/') return nullptr;
  pointer.remove_prefix(1);
  while (true) {
    const std::size_t slash = pointer.find('/');
    // Without a further slash the position is npos, and the substring runs to the end of the
    // pointer.
    const std::optional<std::string> token = pointer_token(pointer.substr(0, slash));
    if (!token) return nullptr;
    if (current->is_object()) {
      current = current->find(*token);
    } else if (current->is_array()) {
      const std::optional<std::size_t> index = array_index(*token);
      if (!index || *index >= current->as_array().size()) return nullptr;
      current = &current->as_array()[*index];
    } else {
      return nullptr;
    }
    // Covers both a missing member and the last token. A pointer ending in a slash goes round once
    // more and looks for an empty key.
    if (!current || slash == std::string_view::npos) return current;
    pointer.remove_prefix(slash + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// JsonReader

namespace {

// The characters a string copies as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> plain_string_characters() {
  // Entries start as false, so control characters and bytes from 0x80 up leave the fast path and
  // are examined one at a time.
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}

constexpr std::array<bool, 256> kPlainStringCharacter = plain_string_characters();

// The end of the run of plain string characters from `from`.
std::size_t plain_run_end(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && kPlainStringCharacter[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

// The end of the string that opens at `quote`: past its closing quote, or the end of the text.
std::size_t past_string(std::string_view text, std::size_t quote) {
  for (std::size_t from = quote + 1;;) {
    const std::size_t next = text.find('"', from);
    if (next == std::string_view::npos) return text.size();
    // A quote after an odd run of backslashes is escaped.
    std::size_t backslashes = 0;
    while (next - backslashes > quote + 1 && text[next - backslashes - 1] == '\\') ++backslashes;
    // Backslashes pair up from the left: with two before the quote the string ends here, with one
    // or three the quote belongs to the string.
    if (backslashes % 2 == 0) return next + 1;
    from = next + 1;
  }
}

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the list opening before `from` holds an item: its next character is not a closing one.
bool list_holds_items(std::string_view text, std::size_t from) {
  while (from < text.size() && is_json_space(text[from])) ++from;
  return from < text.size() && text[from] != ']' && text[from] != '}';
}

// The item count of every array and object, in the order they open, from one pass over the
// text: the reader reserves each list's room once and reads its items in place. In a malformed
// text the counts may be wrong; they only size the lists.
std::vector<std::uint32_t> list_sizes(std::string_view text) {
  std::vector<std::uint32_t> sizes;
  std::vector<std::size_t> open;  // the positions in `sizes` of the lists still open
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      // Skips the string whole, so commas and brackets inside it are not counted.
      i = past_string(text, i);
      continue;
    }
    ++i;
    if (c == '[' || c == '{') {
      // The reader stops at the first list nested deeper than it reads.
      if (open.size() >= static_cast<std::size_t>(kJsonMaxDepth)) break;
      open.push_back(sizes.size());
      // A list of n items has n - 1 commas, so a list that is not empty starts at 1. For
      // "[[1,2],[]]" the counts are 2, 2 and 0.
      sizes.push_back(list_holds_items(text, i) ? 1 : 0);
    } else if (c == ']' || c == '}') {
      if (!open.empty()) open.pop_back();
    } else if (c == ',' && !open.empty()) {
      // The comma belongs to the innermost list still open.
      ++sizes[open.back()];
    }
  }
  return sizes;
}

}  // namespace

// Each reading method starts at the first character of its item and leaves `pos_` just past it. On
// failure it records the error and returns false, and callers pass that straight up without
// reading further. The text is only viewed, so it must outlive the reader, and one reader serves
// one document.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text), list_sizes_(list_sizes(text)) {}

  // Accepts exactly one value with optional white space around it; anything after that is an
  // error.
  Result<Json> read_document() {
    skip_space();
    Json value;
    if (!read_value(value, 0)) return failure();
    skip_space();
    if (pos_ < text_.size()) {
      set_error("trailing characters");
      return failure();
    }
    return value;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::size_t error_pos_ = 0;
  std::vector<std::uint32_t> list_sizes_;
  // Counts the lists opened so far. Each array or object must take its size exactly once and in
  // opening order, or all later lists would get the wrong room.
  std::size_t lists_opened_ = 0;

  // The room to reserve for the list that opens now.
  std::uint32_t next_list_size() {
    const std::size_t list = lists_opened_++;
    return list < list_sizes_.size() ? list_sizes_[list] : 0;
  }

  // Returns false so that callers can record the error and leave in one statement. The current
  // position becomes the reported place, so `pos_` has to point at the offending character first.
  bool set_error(std::string message) {
    error_ = std::move(message);
    error_pos_ = pos_;
    return false;
  }

  Failure failure() const {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t end = std::min(error_pos_, text_.size());
    for (std::size_t i = 0; i < end;) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
        ++i;
      } else {
        next_code_point(text_, i);
        ++column;
      }
    }
    return fail(fmt::format("{} at line {} column {}", error_, line, column));
  }

  bool at_end() const { return pos_ >= text_.size(); }
  // Needs a character to be left, so callers check `at_end` first.
  char peek() const { return text_[pos_]; }

  // Scans with a local position: a member would be stored back before every character is read,
  // as the characters might alias it.
  void skip_space() {
    std::size_t i = pos_;
    while (i < text_.size() && is_json_space(text_[i])) ++i;
    pos_ = i;
  }

  // `depth` is the number of lists around this value; a list passes on one more, so an outermost
  // array is read at depth 1.
  bool read_value(Json& out, int depth) {
    if (at_end()) return set_error("EOF while parsing a value");
    switch (peek()) {
      case '{':
        return read_object(out, depth + 1);
      case '[':
        return read_array(out, depth + 1);
      case '"':
        // Creates the string inside the target and reads straight into it, which saves a copy.
        return read_string(out.value_.emplace<std::string>());
      case 't':
        return read_literal("true", true, out);
      case 'f':
        return read_literal("false", false, out);
      case 'n':
        return read_literal("null", std::monostate{}, out);
      default:
        if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return read_number(out);
        return set_error("expected value");
    }
  }

  // Compares letter by letter so that the error lands on the first wrong one. What follows the
  // word is left to the caller: in "truex" the x is reported as trailing characters.
  template <class Value>
  bool read_literal(std::string_view word, Value value, Json& out) {
    for (char c : word) {
      if (at_end()) return set_error("EOF while parsing a value");
      if (peek() != c) return set_error("expected ident");
      ++pos_;
    }
    out.value_ = value;
    return true;
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Requires at least one digit; on failure it sets no error, because the callers choose the
  // message.
  bool read_digits() {
    if (at_end() || !is_digit(peek())) return false;
    while (!at_end() && is_digit(peek())) ++pos_;
    return true;
  }

  bool read_number(Json& out) {
    const std::size_t start = pos_;
    if (peek() == '-') ++pos_;
    if (at_end()) return set_error("EOF while parsing a value");
    if (peek() == '0') {
      ++pos_;
      // A leading zero must stand alone, so "01" is refused while "0", "0.5" and "-0" pass.
      if (!at_end() && is_digit(peek())) return set_error("invalid number");
    } else if (!read_digits()) {
      return set_error("invalid number");
    }
    if (!at_end() && peek() == '.') {
      ++pos_;
      // A point needs a digit after it: "1." at the end of the text is reported as an early end,
      // "1.x" as an invalid number.
      if (!read_digits()) return set_error(at_end() ? "EOF while parsing a value" : "invalid number");
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      ++pos_;
      if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
      if (!read_digits()) return set_error(at_end() ? "EOF while parsing a value" : "invalid number");
    }
    // Stores the characters as written, so no digits are lost and a number such as 1.50 is written
    // back unchanged.
    out.value_.emplace<Json::Number>().text.assign(text_.substr(start, pos_ - start));
    return true;
  }

  // Reads exactly four hex digits in either case, the highest first; "00e9" gives 0xE9.
  bool read_hex4(char32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_end()) return set_error("EOF while parsing a string");
      const char c = peek();
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return set_error("invalid escape");
      out = out * 16 + static_cast<char32_t>(digit);
      ++pos_;
    }
    return true;
  }

  bool read_unicode_escape(std::string& out) {
    char32_t c = 0;
    if (!read_hex4(c)) return false;
    // The second half of a surrogate pair may not come first.
    if (c >= 0xDC00 && c <= 0xDFFF) return set_error("lone trailing surrogate in hex escape");
    if (c >= 0xD800 && c <= 0xDBFF) {
      // At the end of the text the substring is shorter than two characters and so compares
      // unequal, which needs no separate check.
      if (text_.substr(pos_, 2) != "\\u") return set_error("lone leading surrogate in hex escape");
      pos_ += 2;
      char32_t low = 0;
      if (!read_hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return set_error("lone leading surrogate in hex escape");
      // Each half carries 10 bits. For D83D and DE00 that is 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, c);
    return true;
  }

  bool read_escape(std::string& out) {
    if (at_end()) return set_error("EOF while parsing a string");
    const char c = peek();
    ++pos_;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': return read_unicode_escape(out);
      default:
        // Steps back so that the error points at the unknown character and not past it.
        --pos_;
        return set_error("invalid escape");
    }
  }

  bool read_string(std::string& out) {
    ++pos_;  // opening quote
    while (true) {
      // Copy the plain run in one go.
      const std::size_t run = pos_;
      pos_ = plain_run_end(text_, run);
      out.append(text_.data() + run, pos_ - run);
      if (at_end()) return set_error("EOF while parsing a string");
      const unsigned char c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        ++pos_;
        if (!read_escape(out)) return false;
      } else if (c < 0x20) {
        // Control characters, line breaks among them, must be written as escapes inside a string.
        return set_error("control character (\\u0000-\\u001F) found while parsing a string");
      } else {
        const std::size_t start = pos_;
        const char32_t decoded = next_code_point(text_, pos_);
        // The replacement character U+FFFD also stands for bytes that could not be decoded.
        // Comparing with its own three bytes tells a real one in the text from a decoding failure.
        if (decoded == 0xFFFD && text_.substr(start, 3) != "\xEF\xBF\xBD") {
          pos_ = start;
          return set_error("invalid UTF-8 in string");
        }
        // Copies the source bytes as they are, since they have just been found to be well formed.
        out.append(text_.data() + start, pos_ - start);
      }
    }
  }

  bool read_array(Json& out, int depth) {
    // Bounds the recursion, so deeply nested text ends in an error before it can exhaust the
    // stack.
    if (depth > kJsonMaxDepth) return set_error("recursion limit exceeded");
    ++pos_;
    JsonArray& items = out.value_.emplace<JsonArray>();
    items.reserve(next_list_size());
    skip_space();
    if (!at_end() && peek() == ']') {
      ++pos_;
      return true;
    }
    while (true) {
      skip_space();
      // The item is created first and read in place. Its reference stays valid because nothing is
      // appended to this array until the item is complete.
      if (!read_value(items.emplace_back(), depth)) return false;
      skip_space();
      if (at_end()) return set_error("EOF while parsing a list");
      if (peek() == ',') {
        ++pos_;
        skip_space();
        // Checked right after the comma so that "[1,]" gets its own message, with the position on
        // the closing bracket.
        if (!at_end() && peek() == ']') return set_error("trailing comma");
        continue;
      }
      if (peek() == ']') {
        ++pos_;
        return true;
      }
      return set_error("expected `,` or `]`");
    }
  }

  bool read_object(Json& out, int depth) {
    if (depth > kJsonMaxDepth) return set_error("recursion limit exceeded");
    ++pos_;
    JsonObject& members = out.value_.emplace<JsonObject>();
    members.reserve(next_list_size());
    skip_space();
    if (!at_end() && peek() == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      skip_space();
      if (at_end()) return set_error("EOF while parsing an object");
      if (peek() != '"') return set_error("key must be a string");
      // Members are appended without a check for repeated keys: {"a":1,"a":2} keeps both, and
      // `find` returns the first.
      JsonMember& member = members.emplace_back();
      if (!read_string(member.key)) return false;
      skip_space();
      if (at_end()) return set_error("EOF while parsing an object");
      if (peek() != ':') return set_error("expected `:`");
      ++pos_;
      skip_space();
      if (!read_value(member.value, depth)) return false;
      skip_space();
      if (at_end()) return set_error("EOF while parsing an object");
      if (peek() == ',') {
        ++pos_;
        skip_space();
        if (!at_end() && peek() == '}') return set_error("trailing comma");
        continue;
      }
      if (peek() == '}') {
        ++pos_;
        return true;
      }
      return set_error("expected `,` or `}`");
    }
  }
};

Result<Json> parse_json(std::string_view text) { return JsonReader(text).read_document(); }

// ---------------------------------------------------------------------------------------------
// writers

namespace {

bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// The end of the run from `from` that needs no escape: figure documents are long.
std::size_t escape_free_end(std::string_view text, std::size_t from) {
  // Tests a whole word of bytes at once. It must mark the same characters as `needs_escape`, which
  // is passed along for testing single bytes; a mismatch would let some characters through
  // unescaped.
  const auto marks = [](std::uint64_t word) {
    return bytes_equal(word, '"') | bytes_equal(word, '\\') | bytes_below(word, 0x20);
  };
  return find_marked_byte(text, from, marks, needs_escape);
}

// Copies the stretches between escapes in one piece and writes each special character in its short
// form. Bytes from 0x80 up pass through unchanged.
void write_quoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = escape_free_end(text, 0); i < text.size(); i = escape_free_end(text, run)) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out.append(text.data() + run, i - run);
    // The next stretch starts just past the escaped character, which is also where the next search
    // begins.
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  // Writes what follows the last escape, or the whole text when nothing needed one.
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void write_indent(std::string& out, int indent, int depth) {
  out += '\n';
  // With an indent of 2 and a depth of 3 the new line starts with 6 spaces.
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

// indent 0 writes compact text.
void write_value(std::string& out, const Json& value, int indent, int depth) {
  // Calls itself for items and members with a depth one greater; the depth affects only the
  // indentation.
  switch (value.kind()) {
    case JsonKind::Null: out += "null"; return;
    case JsonKind::Bool: out += value.as_bool() ? "true" : "false"; return;
    case JsonKind::Number: out += value.number_text(); return;
    case JsonKind::String: write_quoted(out, value.as_string()); return;
    case JsonKind::Array: {
      const JsonArray& items = value.as_array();
      out += '[';
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        if (indent > 0) write_indent(out, indent, depth + 1);
        write_value(out, items[i], indent, depth + 1);
      }
      // The closing bracket returns to the list's own level. An empty array stays "[]" even in
      // pretty output.
      if (indent > 0 && !items.empty()) write_indent(out, indent, depth);
      out += ']';
      return;
    }
    case JsonKind::Object: {
      const JsonObject& members = value.as_object();
      out += '{';
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += ',';
        if (indent > 0) write_indent(out, indent, depth + 1);
        write_quoted(out, members[i].key);
        // Pretty output puts a space after the colon, compact output does not.
        out += indent > 0 ? ": " : ":";
        write_value(out, members[i].value, indent, depth + 1);
      }
      if (indent > 0 && !members.empty()) write_indent(out, indent, depth);
      out += '}';
      return;
    }
  }
}

}  // namespace

std::string write_json(const Json& value) {
  std::string out;
  write_value(out, value, 0, 0);
  return out;
}

std::string write_json_pretty(const Json& value) {
  std::string out;
  write_value(out, value, 2, 0);
  return out;
}

std::string json_quote(std::string_view text) {
  std::string out;
  write_quoted(out, text);
  return out;
}

// Writes onto the caller's text, which saves the temporary string that `json_quote` would build.
void append_json_quote(std::string& out, std::string_view text) { write_quoted(out, text); }

}  // namespace velk
