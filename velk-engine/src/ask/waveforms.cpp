// Waveforms read as peak values.
#include "ask/waveforms.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ask/values.h"

namespace velk {
namespace {

// Tokens a sine's argument may take when it is written without brackets: "sin 377t", "sin 2πft".
constexpr std::size_t kBareArgumentTokens = 6;

bool waveform_token_is(const QuestionToken& t, std::string_view text) { return t.kind != TokenKind::Group && t.lower == text; }

bool is_trig_word(const QuestionToken& t) { return t.kind == TokenKind::Word && (t.lower == "sin" || t.lower == "cos"); }

// The unit a waveform's symbol names when none is written: "v(t)", "e", "ε" a voltage; "i" a current.
std::optional<std::string> symbol_unit(const QuestionToken& t) {
  if (t.kind != TokenKind::Word) return std::nullopt;
  const std::string_view s = t.lower;
  auto base_is = [&](std::string_view base) {
    return s == base || (s.size() > base.size() && s.substr(0, base.size()) == base && s[base.size()] == '_');
  };
  if (base_is("v") || base_is("e") || base_is("ε") || base_is("emf")) return "V";
  if (base_is("i")) return "A";
  return std::nullopt;
}

// "t", "πt", "wt", "ωt": a word of the argument that ends in the time.
bool ends_in_time(std::string_view word) { return !word.empty() && word.back() == 't'; }

// The first token after the argument of the sine at `trig`, or none when it is not one.
std::optional<std::size_t> argument_end(std::span<const QuestionToken> tokens, std::size_t trig) {
  std::size_t k = trig + 1;
  if (k < tokens.size() && tokens[k].kind == TokenKind::Group) return k + 1;
  if (k < tokens.size() && waveform_token_is(tokens[k], "(")) {
    // "sin(100πt)": the argument runs in time; "sin(30°)" is a constant factor, no waveform.
    bool in_time = false;
    for (std::size_t depth = 0; k < tokens.size(); ++k) {
      if (waveform_token_is(tokens[k], "(")) ++depth;
      if (tokens[k].kind == TokenKind::Word && ends_in_time(tokens[k].lower)) in_time = true;
      if (waveform_token_is(tokens[k], ")") && --depth == 0) return in_time ? std::optional<std::size_t>(k + 1) : std::nullopt;
    }
    return std::nullopt;
  }
  // "sin 377t", "sin 100 π t": up to the word that ends in the time.
  for (; k < tokens.size() && k <= trig + kBareArgumentTokens; ++k) {
    const QuestionToken& t = tokens[k];
    if (t.kind == TokenKind::Word && ends_in_time(t.lower)) return k + 1;
    if (t.kind == TokenKind::Symbol && !waveform_token_is(t, "*") && !waveform_token_is(t, "·")) return std::nullopt;
  }
  return std::nullopt;
}

// The unit that `unit_tokens` write, read as if after a number.
std::optional<StatedUnit> unit_of(std::span<const QuestionToken> unit_tokens) {
  std::vector<QuestionToken> probe;
  QuestionToken one;
  one.kind = TokenKind::Number;
  one.text = one.lower = "1";
  one.value = 1.0;
  probe.push_back(one);
  probe.insert(probe.end(), unit_tokens.begin(), unit_tokens.end());
  return unit_words(probe, 0);
}

// The token count of the unit written right after position `at`.
std::optional<std::size_t> unit_after(std::span<const QuestionToken> tokens, std::size_t at) {
  if (at >= tokens.size() || tokens[at].kind != TokenKind::Word) return std::nullopt;
  const std::optional<StatedUnit> unit = unit_of(tokens.subspan(at, std::min(kUnitTokenLimit, tokens.size() - at)));
  if (!unit) return std::nullopt;
  return unit->token_count;
}

// Only a voltage or a current is read as a waveform's peak: "v = 20 sin(ωt) m/s" is a velocity.
bool is_voltage_or_current(std::span<const QuestionToken> unit_tokens) {
  const std::optional<StatedUnit> unit = unit_of(unit_tokens);
  if (!unit) return false;
  const Dimension& d = unit->unit.dimension;
  Dimension ampere;
  ampere.exponents[kCurrent] = Rational{1, 1};
  Dimension volt;
  volt.exponents[kMass] = Rational{1, 1};
  volt.exponents[kLength] = Rational{2, 1};
  volt.exponents[kTime] = Rational{-3, 1};
  volt.exponents[kCurrent] = Rational{-1, 1};
  return d == ampere || d == volt;
}

struct Waveform {
  std::size_t start = 0;       // the symbol
  std::size_t end = 0;         // past the waveform and a unit written after it
  std::size_t amplitude = 0;   // the number
  std::vector<QuestionToken> unit;
};

// "V(t) = ", "v =", "I =": the symbol of the "=" at `equals`, or none.
std::optional<std::size_t> waveform_symbol(std::span<const QuestionToken> tokens, std::size_t equals) {
  if (equals == 0 || !waveform_token_is(tokens[equals], "=")) return std::nullopt;
  std::size_t s = equals - 1;
  if (s >= 3 && waveform_token_is(tokens[s], ")") && waveform_token_is(tokens[s - 1], "t") &&
      waveform_token_is(tokens[s - 2], "(")) {
    s -= 3;
  }
  if (!symbol_unit(tokens[s])) return std::nullopt;
  return s;
}

std::optional<Waveform> waveform_at(std::span<const QuestionToken> tokens, std::size_t trig) {
  if (!is_trig_word(tokens[trig]) || trig < 2) return std::nullopt;
  Waveform w;
  std::size_t equals = 0;
  bool bracketed = false;
  if (tokens[trig - 1].kind == TokenKind::Number) {
    w.amplitude = trig - 1;
  } else {
    // "750 mA sin", "(12 V) sin": the amplitude with its unit before the sine.
    std::size_t close = trig;
    if (waveform_token_is(tokens[trig - 1], ")")) {
      close = trig - 1;
      bracketed = true;
    }
    std::optional<std::size_t> found;
    for (std::size_t n = close; n-- > 0 && close - n <= kUnitTokenLimit + 1;) {
      if (tokens[n].kind != TokenKind::Number) continue;
      const std::optional<StatedUnit> unit = unit_words(tokens, n);
      if (unit && n + 1 + unit->token_count == close) found = n;
      break;
    }
    if (!found) return std::nullopt;
    w.amplitude = *found;
    const std::optional<StatedUnit> unit = unit_words(tokens, *found);
    w.unit.assign(tokens.begin() + static_cast<std::ptrdiff_t>(*found + 1),
                  tokens.begin() + static_cast<std::ptrdiff_t>(*found + 1 + unit->token_count));
  }
  // A symbol stands before the amplitude: "2 kg) sin" at the start is none.
  if (w.amplitude == 0) return std::nullopt;
  equals = w.amplitude - 1;
  if (bracketed) {
    if (equals == 0 || !waveform_token_is(tokens[equals], "(")) return std::nullopt;
    --equals;
  }
  const std::optional<std::size_t> symbol = waveform_symbol(tokens, equals);
  const std::optional<std::size_t> end = argument_end(tokens, trig);
  if (!symbol || !end) return std::nullopt;
  w.start = *symbol;
  w.end = *end;
  if (const std::optional<std::size_t> after = unit_after(tokens, w.end)) {
    if (w.unit.empty()) {
      w.unit.assign(tokens.begin() + static_cast<std::ptrdiff_t>(w.end), tokens.begin() + static_cast<std::ptrdiff_t>(w.end + *after));
    }
    w.end += *after;
  }
  if (!w.unit.empty() && !is_voltage_or_current(w.unit)) return std::nullopt;
  if (w.unit.empty()) {
    QuestionToken unit;
    unit.text = *symbol_unit(tokens[w.start]);
    unit.lower = unit.text == "V" ? "v" : "a";
    unit.after_space = true;
    w.unit.push_back(unit);
  }
  return w;
}

}  // namespace

std::vector<QuestionToken> with_waveform_peaks(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<Waveform> w = waveform_at(tokens, i);
    if (!w) continue;
    std::vector<QuestionToken> peak;
    QuestionToken word;
    word.text = word.lower = "peak";
    word.after_space = tokens[w->start].after_space;
    peak.push_back(word);
    peak.push_back(tokens[w->amplitude]);
    peak.back().after_space = true;
    peak.insert(peak.end(), w->unit.begin(), w->unit.end());
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(w->start), tokens.begin() + static_cast<std::ptrdiff_t>(w->end));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(w->start), peak.begin(), peak.end());
    i = w->start + peak.size() - 1;
  }
  return tokens;
}

}  // namespace velk
