// Uncertainties after measured values.
#include "ask/uncertainties.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/decimal.h"

namespace velk {
namespace {

bool number_at(std::span<const QuestionToken> t, std::size_t i) { return i < t.size() && t[i].kind == TokenKind::Number; }

// The end of the sign at `i`: "±", or "+/-" and "+-" as typed.
std::optional<std::size_t> plus_minus_end(std::span<const QuestionToken> t, std::size_t i) {
  if (is_symbol_at(t, i, "\u00b1")) return i + 1;
  if (!is_symbol_at(t, i, "+")) return std::nullopt;
  if (is_symbol_at(t, i + 1, "/") && is_symbol_at(t, i + 2, "-")) return i + 3;
  if (is_symbol_at(t, i + 1, "-")) return i + 2;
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
  std::size_t number = 0;  // the uncertainty's own number
};

// The uncertainty whose sign is at `sign`: "± 5 %" always takes its percent; the number's own unit
// goes with it where the central value has one before the sign ("12 m ± 0.5 m").
std::optional<Uncertainty> uncertainty_at(std::span<const QuestionToken> t, std::size_t sign) {
  const std::optional<std::size_t> sign_end = plus_minus_end(t, sign);
  if (!sign_end || !number_at(t, *sign_end)) return std::nullopt;
  const std::optional<std::size_t> central = central_number(t, sign);
  if (!central) return std::nullopt;
  std::size_t end = *sign_end + 1;
  if (is_symbol_at(t, end, "%")) return Uncertainty{sign, end + 1, *sign_end};
  if (*central + 1 < sign) {
    if (const std::optional<StatedUnit> unit = unit_words(t, *sign_end); unit && unit->token_count > 0) end += unit->token_count;
  }
  return Uncertainty{sign, end, *sign_end};
}

// "(6.4 ± 0.1) × 10^-14": the bracket at `open` around a value and its uncertainty, and the power
// of ten after it, read as one number. The power is a Number the scanner wrote "1e-14".
struct BracketedValue {
  std::size_t end = 0;
  QuestionToken number;
};

std::optional<BracketedValue> bracketed_value(std::span<const QuestionToken> t, std::size_t open) {
  if (!is_symbol_at(t, open, "(") || !number_at(t, open + 1)) return std::nullopt;
  const std::optional<Uncertainty> u = uncertainty_at(t, open + 2);
  if (!u || !is_symbol_at(t, u->end, ")")) return std::nullopt;
  BracketedValue out{u->end + 1, t[open + 1]};
  out.number.after_space = t[open].after_space;
  const std::size_t power = out.end + 1;
  if (!is_symbol_at(t, out.end, "*") || !number_at(t, power) || t[power].text.rfind("1e", 0) != 0) return out;
  out.number.text += t[power].text.substr(1);
  out.number.lower = out.number.text;
  out.number.value = parse_decimal(out.number.text).value_or(out.number.value);
  out.end = power + 1;
  return out;
}

// "0.25 kg (± 0.01)", "100 Ω (±5%)": the uncertainty alone in a bracket right after a value.
std::optional<Uncertainty> bracketed_uncertainty(std::span<const QuestionToken> t, std::size_t open) {
  if (!is_symbol_at(t, open, "(")) return std::nullopt;
  const std::optional<std::size_t> sign_end = plus_minus_end(t, open + 1);
  if (!sign_end || !number_at(t, *sign_end) || !central_number(t, open)) return std::nullopt;
  std::size_t close = *sign_end + 1;
  if (is_symbol_at(t, close, "%")) {
    ++close;
  } else if (const std::optional<StatedUnit> unit = unit_words(t, *sign_end); unit && unit->token_count > 0) {
    close += unit->token_count;
  }
  if (!is_symbol_at(t, close, ")")) return std::nullopt;
  return Uncertainty{open, close + 1, *sign_end};
}

// "(uncertainty 0.01 kg)", "with an uncertainty of ± 0.3 m/s", "tolerance 5%": the number after a
// word that names an uncertainty goes, with its unit; the words stay.
constexpr std::array<std::string_view, 4> kUncertaintyWords{"uncertainty", "error", "tolerance", "uncertainties"};
constexpr std::array<std::string_view, 5> kUncertaintyLinks{"of", "is", "=", ":", "\u00b1"};

std::optional<Uncertainty> worded_uncertainty(std::span<const QuestionToken> t, std::size_t word) {
  if (t[word].kind != TokenKind::Word || !listed(kUncertaintyWords, t[word].lower)) return std::nullopt;
  std::size_t k = word + 1;
  std::optional<std::size_t> sign;
  while (k < t.size() && k <= word + 2 && listed(kUncertaintyLinks, t[k].lower)) {
    if (t[k].text == "\u00b1") sign = k;
    ++k;
  }
  if (!number_at(t, k)) return std::nullopt;
  std::size_t end = k + 1;
  if (is_symbol_at(t, end, "%")) {
    ++end;
  } else if (const std::optional<StatedUnit> unit = unit_words(t, k); unit && unit->token_count > 0) {
    end += unit->token_count;
  }
  return Uncertainty{sign.value_or(k), end, k};
}

// The uncertainty that the token at `i` opens, in any of its forms.
std::optional<Uncertainty> uncertainty_from(std::span<const QuestionToken> t, std::size_t i) {
  if (is_symbol_at(t, i, "(")) return bracketed_uncertainty(t, i);
  if (t[i].kind == TokenKind::Word) return worded_uncertainty(t, i);
  if (t[i].kind == TokenKind::Symbol && (t[i].text == "\u00b1" || t[i].text == "+")) return uncertainty_at(t, i);
  return std::nullopt;
}

template <class Visit>
void for_each_uncertainty(std::span<const QuestionToken> t, Visit visit) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (const std::optional<Uncertainty> u = uncertainty_from(t, i)) {
      visit(*u);
      i = u->end - 1;
    }
  }
}

// The note is looked for only where a question may write an uncertainty.
constexpr std::array<std::string_view, 6> kUncertaintyMarks{"\u00b1", "+/-", "+-", "ncertaint", "rror", "olerance"};

}  // namespace

std::vector<QuestionToken> without_uncertainties(std::vector<QuestionToken> tokens) {
  const std::span<const QuestionToken> t(tokens);
  const auto stated_at = [&](std::size_t i) { return bracketed_value(t, i) || uncertainty_from(t, i); };
  std::size_t first = 0;
  while (first < t.size() && !stated_at(first)) ++first;
  if (first == t.size()) return tokens;
  std::vector<QuestionToken> out;
  out.reserve(tokens.size());
  for (std::size_t i = 0; i < t.size();) {
    if (std::optional<BracketedValue> value = bracketed_value(t, i)) {
      out.push_back(std::move(value->number));
      i = value->end;
      continue;
    }
    if (const std::optional<Uncertainty> u = uncertainty_from(t, i)) {
      for (std::size_t k = i; k < u->start; ++k) out.push_back(t[k]);
      i = u->end;
      continue;
    }
    out.push_back(t[i]);
    ++i;
  }
  return out;
}

std::optional<std::string> uncertainty_note(std::string_view question) {
  if (std::none_of(kUncertaintyMarks.begin(), kUncertaintyMarks.end(),
                   [&](std::string_view mark) { return question.find(mark) != std::string_view::npos; })) {
    return std::nullopt;
  }
  const std::vector<QuestionToken> tokens = tokenize_question(question);
  std::vector<std::string> named;
  for_each_uncertainty(tokens, [&](const Uncertainty& u) {
    const std::size_t number = u.number;
    const std::optional<StatedUnit> unit = unit_words(tokens, number);
    const bool percent = is_symbol_at(tokens, number + 1, "%");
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
