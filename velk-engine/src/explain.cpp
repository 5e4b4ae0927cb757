// Explanation templates: placeholders, the entries they name and how values are written.
#include "velk/explain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "velk/num.h"
#include "velk/text.h"

namespace velk {
namespace {

struct KindName {
  std::string_view name;
  PlaceholderKind kind;
};

constexpr std::array<KindName, 4> kKinds{{
    {"in", PlaceholderKind::In},
    {"out", PlaceholderKind::Out},
    {"val", PlaceholderKind::Val},
    {"unit", PlaceholderKind::Unit},
}};

// Worked out from the table at compile time, here 4 for "unit", so a longer kind name added there
// widens the colon search in parse_placeholder by itself.
constexpr std::size_t kMaxKindLength = [] {
  std::size_t longest = 0;
  for (const KindName& k : kKinds) longest = std::max(longest, k.name.size());
  return longest;
}();

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_symbol_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; }

// The first character must be a letter or underscore: "x_2" passes, "2x" and the empty text do
// not.
bool is_symbol(std::string_view text) {
  if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
  for (char c : text) {
    if (!is_symbol_char(c)) return false;
  }
  return true;
}

constexpr unsigned kDigits = 6;

// A number written without a point or exponent keeps all its digits, so 12345678 stays whole,
// while 1234567.8 goes through format_sig with 6 digits.
std::optional<std::string> number_text(const Json& value) {
  const std::string& text = value.number_text();
  if (text.find_first_of(".eE") == std::string::npos) return text == "-0" ? std::string("0") : text;
  return format_sig(value.as_double(), kDigits);
}

// {"re": x, "im": y} in either order and nothing else.
bool is_complex(const JsonObject& members) {
  if (members.size() != 2) return false;
  const std::string_view a = members[0].key;
  const std::string_view b = members[1].key;
  return (a == "re" && b == "im") || (a == "im" && b == "re");
}

// The sign is written apart from the size of the imaginary part, so re 1 and im -2 give "1 - 2i".
// If either part is not a number the result is none; it does not fall back to the plain object
// form.
std::optional<std::string> complex_text(const Json& value) {
  const Json& re = value["re"];
  const Json& im = value["im"];
  if (!re.is_number() || !im.is_number()) return std::nullopt;
  const double y = im.as_double();
  // A negative zero shows its sign; a NaN counts as not negative.
  const char* sign = std::signbit(y) && !std::isnan(y) ? "-" : "+";
  return fmt::format("{} {} {}i", format_sig(re.as_double(), kDigits), sign, format_sig(std::fabs(y), kDigits));
}

// One piece without text makes the whole list none, so no partial list is ever returned. An empty
// list gives just the two brackets.
template <class Items, class Text>
std::optional<std::string> joined(const Items& items, char open, char close, Text text) {
  std::string out(1, open);
  bool first = true;
  for (const auto& item : items) {
    std::optional<std::string> piece = text(item);
    if (!piece) return std::nullopt;
    if (!first) out += ", ";
    out += *piece;
    first = false;
  }
  out += close;
  return out;
}

// The unit an entry is shown with; "1" marks a dimensionless kind and shows nothing.
std::string unit_text(const Json& entry) {
  const Json& unit = entry["unit"];
  std::string text;
  if (unit.is_string()) {
    text = unit.as_string();
  } else if (!unit.is_null()) {
    text = write_json(unit);
  }
  return text == "1" ? std::string() : text;
}

// The result points into the reply, so it must not outlive it. Null means that the place is not an
// object or lacks the symbol.
const Json* find_entry(const Json& reply, std::string_view place, std::string_view symbol) {
  const Json& entries = reply[place];
  return entries.is_object() ? entries.find(symbol) : nullptr;
}

const Json* lookup(const Json& reply, const Placeholder& p) {
  switch (p.kind) {
    case PlaceholderKind::In: return find_entry(reply, "inputs", p.symbol);
    case PlaceholderKind::Out: return find_entry(reply, "outputs", p.symbol);
    case PlaceholderKind::Val:
    case PlaceholderKind::Unit: break;
  }
  // For val and unit the outputs come first, so a symbol present in both places shows its output
  // entry.
  const Json* entry = find_entry(reply, "outputs", p.symbol);
  return entry ? entry : find_entry(reply, "inputs", p.symbol);
}

// The placeholder's text, or none when it cannot be filled.
std::optional<std::string> fill(const Json& reply, const Placeholder& p) {
  const Json* entry = lookup(reply, p);
  if (!entry || !entry->is_object()) return std::nullopt;
  std::string unit = unit_text(*entry);
  if (p.kind == PlaceholderKind::Unit) {
    // A unit placeholder has nothing to show for a dimensionless entry and fails, which makes
    // render_explanation return none. The other kinds just leave the unit off.
    if (unit.empty()) return std::nullopt;
    return unit;
  }
  const Json* value = entry->find("value");
  if (!value) return std::nullopt;
  std::optional<std::string> text = explain_value(*value);
  if (!text) return std::nullopt;
  if (!unit.empty()) *text += " " + unit;
  return text;
}

}  // namespace

// Reading looks no further than a placeholder can reach: the colon within the longest kind
// name, the "}" right after the symbol's characters. A template of many "{" thus reads in
// linear time, since a symbol ends at the next "{".
std::optional<Placeholder> parse_placeholder(std::string_view text) {
  // The text starts after the "{". The window is one character longer than the longest kind, so in
  // "unit:x}" the colon at index 4 is still found.
  const std::size_t colon = text.substr(0, kMaxKindLength + 1).find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, colon);
  const KindName* known = nullptr;
  for (const KindName& k : kKinds) {
    if (k.name == kind) known = &k;
  }
  if (!known) return std::nullopt;
  std::size_t close = colon + 1;
  while (close < text.size() && is_symbol_char(text[close])) ++close;
  // The scan stops at the first character that cannot belong to a symbol; anything but "}" there,
  // a space for instance, means this is no placeholder.
  if (close == text.size() || text[close] != '}') return std::nullopt;
  const std::string_view symbol = text.substr(colon + 1, close - colon - 1);
  if (!is_symbol(symbol)) return std::nullopt;
  // The 2 counts the colon and the closing brace, not the opening one: "in:m}" has length 2 + 1 +
  // 2 = 5.
  return Placeholder{known->kind, symbol, kind.size() + symbol.size() + 2};
}

std::optional<std::string> render_explanation(std::string_view template_text, const Json& reply) {
  std::string out;
  bool filled = true;
  std::size_t pos = 0;
  // Every placeholder is read even after one has failed, but then nothing comes back.
  while (true) {
    const std::size_t open = template_text.find('{', pos);
    if (open == std::string_view::npos) break;
    out.append(template_text.substr(pos, open - pos));
    std::optional<Placeholder> p = parse_placeholder(template_text.substr(open + 1));
    if (!p) {
      // A brace that opens no placeholder is copied as plain text, and reading resumes right after
      // it. In "{{in:x}" the first brace is therefore kept and the second still starts a
      // placeholder.
      out += '{';
      pos = open + 1;
      continue;
    }
    if (std::optional<std::string> text = fill(reply, *p)) {
      out += *text;
    } else {
      filled = false;
    }
    // Skips the opening brace and the placeholder: with the brace at 3 and a length of 5, reading
    // goes on at 9.
    pos = open + 1 + p->length;
  }
  if (!filled) return std::nullopt;
  out.append(template_text.substr(pos));
  return out;
}

// Calls itself for the elements of arrays and objects, so a null at any depth leaves the whole
// value without text. Strings come back unquoted.
std::optional<std::string> explain_value(const Json& value) {
  switch (value.kind()) {
    case JsonKind::Null: return std::nullopt;
    case JsonKind::Bool: return std::string(value.as_bool() ? "yes" : "no");
    case JsonKind::Number: return number_text(value);
    case JsonKind::String: return value.as_string();
    case JsonKind::Array: return joined(value.as_array(), '[', ']', explain_value);
    case JsonKind::Object: break;
  }
  const JsonObject& members = value.as_object();
  // Tested before the general form, which would otherwise print a complex number as "{re: 1, im:
  // 2}".
  if (is_complex(members)) return complex_text(value);
  return joined(members, '{', '}', [](const JsonMember& m) -> std::optional<std::string> {
    std::optional<std::string> text = explain_value(m.value);
    if (!text) return std::nullopt;
    return m.key + ": " + *text;
  });
}

}  // namespace velk
