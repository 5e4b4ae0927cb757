// Uncertainties after measured values.
#include "ask/uncertainties.h"

#include <cstddef>
#include <optional>
#include <span>

#include "ask/values.h"
#include "velk/decimal.h"

namespace velk {
namespace {

bool symbol_is(std::span<const QuestionToken> t, std::size_t i, std::string_view text) {
  return i < t.size() && t[i].kind == TokenKind::Symbol && t[i].text == text;
}

bool number_at(std::span<const QuestionToken> t, std::size_t i) { return i < t.size() && t[i].kind == TokenKind::Number; }

// The end of the sign at `i`: "±", or "+/-" and "+-" as typed.
std::optional<std::size_t> plus_minus_end(std::span<const QuestionToken> t, std::size_t i) {
  if (symbol_is(t, i, "\u00b1")) return i + 1;
  if (!symbol_is(t, i, "+")) return std::nullopt;
  if (symbol_is(t, i + 1, "/") && symbol_is(t, i + 2, "-")) return i + 3;
  if (symbol_is(t, i + 1, "-")) return i + 2;
  return std::nullopt;
}

// The Number that the sign at `sign` follows, right before it or before its unit ("12 m ± 0.5 m").
std::optional<std::size_t> central_number(std::span<const QuestionToken> t, std::size_t sign) {
  if (sign == 0) return std::nullopt;
  if (number_at(t, sign - 1)) return sign - 1;
  for (std::size_t n = sign - 1; n-- > 0 && sign - n <= kUnitTokenLimit + 1;) {
    if (t[n].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(t, n);
    if (unit && unit->token_count > 0 && n + 1 + unit->token_count == sign) return n;
    return std::nullopt;
  }
  return std::nullopt;
}

// The tokens of one uncertainty: the sign, its number and what goes with that number.
struct Uncertainty {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The uncertainty whose sign is at `sign`: "± 5 %" always takes its percent; the number's own unit
// goes with it where the central value has one before the sign ("12 m ± 0.5 m").
std::optional<Uncertainty> uncertainty_at(std::span<const QuestionToken> t, std::size_t sign) {
  const std::optional<std::size_t> sign_end = plus_minus_end(t, sign);
  if (!sign_end || !number_at(t, *sign_end)) return std::nullopt;
  const std::optional<std::size_t> central = central_number(t, sign);
  if (!central) return std::nullopt;
  std::size_t end = *sign_end + 1;
  if (symbol_is(t, end, "%")) return Uncertainty{sign, end + 1};
  if (*central + 1 < sign) {
    if (const std::optional<StatedUnit> unit = unit_words(t, *sign_end); unit && unit->token_count > 0) end += unit->token_count;
  }
  return Uncertainty{sign, end};
}

// "(6.4 ± 0.1) × 10^-14": the bracket at `open` around a value and its uncertainty, and the power
// of ten after it, read as one number. The power is a Number the scanner wrote "1e-14".
struct BracketedValue {
  std::size_t end = 0;
  QuestionToken number;
};

std::optional<BracketedValue> bracketed_value(std::span<const QuestionToken> t, std::size_t open) {
  if (!symbol_is(t, open, "(") || !number_at(t, open + 1)) return std::nullopt;
  const std::optional<Uncertainty> u = uncertainty_at(t, open + 2);
  if (!u || !symbol_is(t, u->end, ")")) return std::nullopt;
  BracketedValue out{u->end + 1, t[open + 1]};
  out.number.after_space = t[open].after_space;
  const std::size_t power = out.end + 1;
  if (!symbol_is(t, out.end, "*") || !number_at(t, power) || t[power].text.rfind("1e", 0) != 0) return out;
  out.number.text += t[power].text.substr(1);
  out.number.lower = out.number.text;
  out.number.value = parse_decimal(out.number.text).value_or(out.number.value);
  out.end = power + 1;
  return out;
}

// "0.25 kg (± 0.01)", "100 Ω (±5%)": the uncertainty alone in a bracket right after a value.
std::optional<Uncertainty> bracketed_uncertainty(std::span<const QuestionToken> t, std::size_t open) {
  if (!symbol_is(t, open, "(")) return std::nullopt;
  const std::optional<std::size_t> sign_end = plus_minus_end(t, open + 1);
  if (!sign_end || !number_at(t, *sign_end) || !central_number(t, open)) return std::nullopt;
  std::size_t close = *sign_end + 1;
  if (symbol_is(t, close, "%")) {
    ++close;
  } else if (const std::optional<StatedUnit> unit = unit_words(t, *sign_end); unit && unit->token_count > 0) {
    close += unit->token_count;
  }
  if (!symbol_is(t, close, ")")) return std::nullopt;
  return Uncertainty{open, close + 1};
}

bool may_open_uncertainty(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && (t.text == "\u00b1" || t.text == "+");
}

template <class Visit>
void for_each_uncertainty(std::span<const QuestionToken> t, Visit visit) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (symbol_is(t, i, "(")) {
      if (const std::optional<Uncertainty> u = bracketed_uncertainty(t, i)) visit(Uncertainty{u->start + 1, u->end - 1});
      continue;
    }
    if (!may_open_uncertainty(t[i])) continue;
    if (const std::optional<Uncertainty> u = uncertainty_at(t, i)) visit(*u);
  }
}

}  // namespace

std::vector<QuestionToken> without_uncertainties(std::vector<QuestionToken> tokens) {
  std::vector<QuestionToken> out;
  out.reserve(tokens.size());
  const std::span<const QuestionToken> t(tokens);
  for (std::size_t i = 0; i < t.size();) {
    if (std::optional<BracketedValue> value = bracketed_value(t, i)) {
      out.push_back(std::move(value->number));
      i = value->end;
      continue;
    }
    if (may_open_uncertainty(t[i]) || symbol_is(t, i, "(")) {
      if (const std::optional<Uncertainty> u = symbol_is(t, i, "(") ? bracketed_uncertainty(t, i) : uncertainty_at(t, i)) {
        i = u->end;
        continue;
      }
    }
    out.push_back(t[i]);
    ++i;
  }
  return out;
}

std::optional<std::string> uncertainty_note(std::string_view question) {
  if (question.find("\u00b1") == std::string_view::npos && question.find("+/-") == std::string_view::npos &&
      question.find("+-") == std::string_view::npos) {
    return std::nullopt;
  }
  const std::vector<QuestionToken> tokens = tokenize_question(question);
  std::vector<std::string> named;
  for_each_uncertainty(tokens, [&](const Uncertainty& u) {
    const std::size_t number = plus_minus_end(tokens, u.start).value_or(u.start);
    const std::optional<StatedUnit> unit = unit_words(tokens, number);
    const bool percent = symbol_is(tokens, number + 1, "%");
    named.push_back("\u00b1 " + tokens[number].text + (percent ? "%" : unit && unit->token_count > 0 ? " " + unit->text : ""));
  });
  if (named.empty()) return std::nullopt;
  std::string list;
  for (std::size_t i = 0; i < named.size(); ++i) list += (i == 0 ? "" : i + 1 == named.size() ? " and " : ", ") + named[i];
  const bool one = named.size() == 1;
  return std::string(one ? "The stated uncertainty " : "The stated uncertainties ") + list + (one ? " is" : " are") +
         " not used: the answer is worked from the central values.";
}

}  // namespace velk
