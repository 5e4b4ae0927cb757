// Stated values: units after numbers, number lists, and their comparisons.
#include "ask/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/decimal.h"
#include "velk/text.h"

namespace velk {
namespace {

// Symbols that may stand inside a unit besides words and numbers.
constexpr std::array<std::string_view, 8> kUnitSymbols{"/", "^", "*", "(", ")", "°", "%", "-"};

bool is_unit_symbol(std::string_view text) {
  return std::find(kUnitSymbols.begin(), kUnitSymbols.end(), text) != kUnitSymbols.end();
}

// A unit text that ends in an operator still waits for its operand.
bool ends_open(std::string_view text) {
  return !text.empty() && std::string_view("(*-/^").find(text.back()) != std::string_view::npos;
}

bool is_list_space(char32_t c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || is_unicode_space(c); }

bool is_number_run_character(char32_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

void skip_list_spaces(std::span<const char32_t> chars, std::size_t& pos) {
  while (pos < chars.size() && is_list_space(chars[pos])) ++pos;
}

double json_number_value(const Json& value) {
  const double x = value.as_double();
  return std::isfinite(x) ? x : std::nan("");
}

}  // namespace

std::optional<StatedUnit> unit_words(std::span<const QuestionToken> tokens, std::size_t position) {
  std::optional<StatedUnit> result;
  std::string text;
  for (std::size_t i = 1; i <= kUnitTokenLimit; ++i) {
    if (position >= tokens.size() || i >= tokens.size() - position) break;
    const QuestionToken& t = tokens[position + i];
    // Only the first unit token may stand apart from the number.
    if (i >= 2 && t.after_space) break;
    if (t.kind == TokenKind::Group) break;
    if (t.kind == TokenKind::Symbol) {
      if (!is_unit_symbol(t.text)) break;
      if (i == 1 && t.text != "%" && t.text != "°") break;
    }
    if (t.kind == TokenKind::Number && i == 1) break;
    text += t.text;
    if (ends_open(text)) continue;
    Result<Unit> unit = parse_unit(text);
    if (unit) result = StatedUnit{text, i, *unit};
  }
  return result;
}

std::optional<Json> parse_number_list(std::span<const char32_t> chars, std::size_t& position, int depth) {
  if (depth > kListReaderMaxDepth || position >= chars.size() || chars[position] != '[') return std::nullopt;
  ++position;
  JsonArray items;
  while (true) {
    skip_list_spaces(chars, position);
    if (position >= chars.size()) return std::nullopt;
    if (chars[position] == ']') {
      ++position;
      return Json(std::move(items));
    }
    if (chars[position] == '[') {
      std::optional<Json> nested = parse_number_list(chars, position, depth + 1);
      if (!nested) return std::nullopt;
      items.push_back(std::move(*nested));
    } else {
      std::string run;
      while (position < chars.size() && is_number_run_character(chars[position])) {
        run += static_cast<char>(chars[position++]);
      }
      const std::optional<double> x = parse_decimal(run);
      if (!x || !std::isfinite(*x)) return std::nullopt;
      items.push_back(Json(*x));
    }
    if (items.size() > kListElementLimit) return std::nullopt;
    skip_list_spaces(chars, position);
    if (position >= chars.size()) return std::nullopt;
    if (chars[position] == ',') {
      ++position;
    } else if (chars[position] != ']') {
      return std::nullopt;
    }
  }
}

bool is_number_list(const Json& value, int depth) {
  if (value.is_number()) return true;
  if (!value.is_array() || depth + 1 > kListLevels - 1) return false;
  const JsonArray& items = value.as_array();
  if (items.size() > kListElementLimit) return false;
  return std::all_of(items.begin(), items.end(), [&](const Json& item) { return is_number_list(item, depth + 1); });
}

std::optional<Json> place_value(std::string_view text) {
  std::string body(trim_unicode(text));
  if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
    body = "[" + body.substr(1, body.size() - 2) + "]";
  }
  std::optional<Json> value;
  if (Result<Json> parsed = parse_json(body)) {
    value = std::move(parsed).value();
  } else {
    const std::vector<char32_t> chars = code_points(trim_unicode(body));
    std::size_t position = 0;
    std::optional<Json> list = parse_number_list(chars, position, 0);
    if (list && position == chars.size()) value = std::move(list);
  }
  if (!value || !value->is_array() || value->as_array().size() > kListElementLimit) return std::nullopt;
  for (const Json& item : value->as_array()) {
    if (!is_number_list(item, 0)) return std::nullopt;
  }
  return value;
}

bool numbers_close(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

bool values_close(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return numbers_close(json_number_value(a), json_number_value(b));
  if (!a.is_array() || !b.is_array()) return false;
  const JsonArray& x = a.as_array();
  const JsonArray& y = b.as_array();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!values_close(x[i], y[i])) return false;
  }
  return true;
}

bool same_dimension(const Dimension& a, const Dimension& b) { return a == b; }

bool is_dimensionless(const Dimension& d) {
  return std::all_of(d.exponents.begin(), d.exponents.end(), [](const Rational& r) { return r.num == 0 && r.den == 1; });
}

}  // namespace velk
