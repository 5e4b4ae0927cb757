// Stated values: units after numbers, number lists, and their comparisons.
#include "ask/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "velk/decimal.h"
#include "velk/text.h"
#include "velk/unit_words.h"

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

// Units that join a product after a blank. Words that are also ordinary words or a quantity's
// letter ("a", "in", "at", "h", "g", "min") are not among them.
constexpr std::array<std::string_view, 19> kProductSymbols{"m",  "s",  "kg", "K",  "N",  "A",  "V",
                                                           "J",  "W",  "C",  "T",  "mol", "rad", "Pa",
                                                           "ohm", "Hz", "eV", "Wb", "sr"};

bool is_product_symbol(const QuestionToken& t) {
  return t.kind == TokenKind::Word && std::find(kProductSymbols.begin(), kProductSymbols.end(), t.text) != kProductSymbols.end();
}

// Words that count things: "1500 turns per metre" is 1500 m^-1.
constexpr std::array<std::string_view, 4> kCountWords{"turns", "turn", "loops", "windings"};

// A unit word from the table, of at least three letters ("minutes", "ohms", "degrees").
std::optional<std::string> table_unit_word(const QuestionToken& t) {
  // Typed in lower case: "Ohm" is no unit text, as the unit parser has it.
  if (t.kind != TokenKind::Word || t.text != t.lower || code_point_count(t.lower) < 3) return std::nullopt;
  for (const UnitWord& entry : unit_word_table()) {
    if (entry.word == t.lower) return std::string(entry.unit.empty() ? std::string_view(t.text) : entry.unit);
  }
  return std::nullopt;
}

// The unit after "per": a unit word or one unit symbol.
std::optional<std::string> per_unit(const QuestionToken& t) {
  if (std::optional<std::string> word = table_unit_word(t)) return word;
  if (t.kind == TokenKind::Word && parse_unit(t.text).ok()) return t.text;
  return std::nullopt;
}

std::optional<StatedUnit> stated_unit(std::string text, std::size_t count) {
  Result<Unit> unit = parse_unit(text);
  if (!unit) return std::nullopt;
  return StatedUnit{std::move(text), count, *unit};
}

// Units written as words: "5 minutes", "20 degrees Celsius", "3 metres per second",
// "1500 turns per metre".
std::optional<StatedUnit> worded_unit(std::span<const QuestionToken> tokens, std::size_t position) {
  const auto at = [&](std::size_t k) -> const QuestionToken* {
    return position + k < tokens.size() ? &tokens[position + k] : nullptr;
  };
  const QuestionToken* first = at(1);
  const QuestionToken* second = at(2);
  const QuestionToken* third = at(3);
  // "1.2e-5 per K", "2.3e-5 /K"
  if (first != nullptr && second != nullptr && (first->lower == "per" || (first->text == "/" && !second->after_space))) {
    if (std::optional<std::string> below = per_unit(*second)) return stated_unit("(" + *below + ")^-1", 2);
    return std::nullopt;
  }
  if (first == nullptr || first->kind != TokenKind::Word) return std::nullopt;
  const bool per = second != nullptr && second->lower == "per" && third != nullptr;
  if (per && std::find(kCountWords.begin(), kCountWords.end(), first->lower) != kCountWords.end()) {
    if (std::optional<std::string> below = per_unit(*third)) return stated_unit("(" + *below + ")^-1", 3);
    return std::nullopt;
  }
  std::optional<std::string> unit = table_unit_word(*first);
  if (!unit) return std::nullopt;
  if (*unit == "deg" && second != nullptr && second->lower == "celsius") return stated_unit("°C", 2);
  if (per) {
    if (std::optional<std::string> below = per_unit(*third)) return stated_unit(*unit + "/" + *below, 3);
  }
  return stated_unit(std::move(*unit), 1);
}

bool is_number_run_character(char32_t c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

void skip_list_spaces(std::span<const char32_t> chars, std::size_t& pos) {
  while (pos < chars.size() && is_unicode_space(chars[pos])) ++pos;
}

double json_number_value(const Json& value) {
  const double x = value.as_double();
  return std::isfinite(x) ? x : std::nan("");
}

}  // namespace

std::optional<StatedUnit> unit_words(std::span<const QuestionToken> tokens, std::size_t position) {
  std::optional<StatedUnit> worded = worded_unit(tokens, position);
  std::optional<StatedUnit> result;
  std::string text;
  int depth = 0;
  for (std::size_t i = 1; i <= kUnitTokenLimit; ++i) {
    if (position >= tokens.size() || i >= tokens.size() - position) break;
    const QuestionToken& t = tokens[position + i];
    // After the first unit token, a blank may stand only before another unit of a product:
    // "0.5 kg m^2", "4186 J/(kg K)".
    bool product = false;
    if (i >= 2 && t.after_space) {
      const bool after_unit = result && result->token_count + 1 == i;
      if (!is_product_symbol(t) || !(after_unit || depth > 0)) break;
      product = !ends_open(text);
    }
    if (t.kind == TokenKind::Group) break;
    if (t.kind == TokenKind::Symbol) {
      if (!is_unit_symbol(t.text)) break;
      if (i == 1 && t.text != "%" && t.text != "°") break;
      if (t.text == "(") ++depth;
      if (t.text == ")" && --depth < 0) break;
    }
    // "12e-6 1/K": a unit may begin with the number one before "/".
    if (t.kind == TokenKind::Number && i == 1) {
      const bool reciprocal = t.text == "1" && i + 1 < tokens.size() - position &&
                              tokens[position + i + 1].text == "/" && !tokens[position + i + 1].after_space;
      if (!reciprocal || !t.after_space) break;
    }
    if (product) text += '*';
    text += t.text;
    if (ends_open(text)) continue;
    Result<Unit> unit = parse_unit(text);
    if (unit) result = StatedUnit{text, i, *unit};
  }
  // "rad/s" is read as symbols, "rads per second" as words.
  if (worded && (!result || worded->token_count > result->token_count)) return worded;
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
