// The asked quantity written as a symbol.
//
//   written symbol   a short token that is no word: one letter, or with a subscript, digit or capital
//   asked symbol     "SYMBOL = ?", a request verb before it, or the clause it opens at the end
//   naming           the relation's symbol of that name, spelt as symbol names spell it
#include "ask/asked_symbol.h"

#include <algorithm>
#include <array>
#include <set>
#include <optional>
#include <utility>
#include <vector>

#include "ask/pulley_signs.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kSymbolLengthLimit = 5;
// The value after an event, written with a prime: "v1'" is v1f.
constexpr std::string_view kPrimeSuffix = "f";

struct GreekSpelling {
  char32_t letter;
  std::array<std::string_view, 2> names;  // an empty second name: only one
};

constexpr std::array<GreekSpelling, 16> kGreekSpellings = {{
    {U'ω', {"omega", "w"}}, {U'Ω', {"Omega", ""}},  {U'θ', {"theta", ""}}, {U'λ', {"lam", ""}},
    {U'τ', {"tau", ""}},    {U'ρ', {"rho", ""}},    {U'μ', {"mu", ""}},    {U'µ', {"mu", ""}},
    {U'α', {"alpha", ""}},  {U'β', {"beta", ""}},   {U'φ', {"phi", ""}},   {U'ζ', {"zeta", ""}},
    {U'ε', {"eps", ""}},    {U'Δ', {"d", ""}},      {U'η', {"eff", ""}},   {U'ν', {"f", ""}},
}};

// Greek letters as people spell them when they type a symbol: "omega_d", "tau", "Delta".
struct SpelledGreek {
  std::string_view name;
  char32_t letter;
};

constexpr std::array<SpelledGreek, 18> kSpelledGreek = {{
    {"omega", U'ω'}, {"Omega", U'Ω'}, {"theta", U'θ'}, {"lambda", U'λ'}, {"tau", U'τ'},     {"rho", U'ρ'},
    {"mu", U'μ'},    {"alpha", U'α'}, {"beta", U'β'},  {"phi", U'φ'},    {"zeta", U'ζ'},    {"epsilon", U'ε'},
    {"eta", U'η'},   {"nu", U'ν'},    {"Delta", U'Δ'}, {"Theta", U'θ'},  {"Lambda", U'λ'},  {"Tau", U'τ'},
}};

// A subscript after a spelled letter is short: "omega_d", "omega0", "lambda_n".
constexpr std::size_t kSubscriptLengthLimit = 3;

constexpr std::array<std::string_view, 6> kRequestVerbs = {"find", "calculate", "determine", "compute", "evaluate", "estimate"};
// Words that go on after the asked symbol: "Find ω_d for m = 0.5 kg", "g at the surface?",
// "I about its axis = ?", "what is g there?".
constexpr std::array<std::string_view, 13> kFollowingWords = {"for", "at",    "of",    "if",   "when", "after", "in",
                                                              "on",  "given", "about", "there", "here", "then"};
// Words between the asked symbol and its "= ?": "I about its axis = ?".
constexpr std::size_t kEqualsWordLimit = 4;

const GreekSpelling* greek(char32_t c) {
  const auto found = std::find_if(kGreekSpellings.begin(), kGreekSpellings.end(), [&](const GreekSpelling& g) { return g.letter == c; });
  return found == kGreekSpellings.end() ? nullptr : &*found;
}

// The written symbol with a spelled Greek letter at its start in place of its letter ("omega_d" is
// "ω_d"); as it stands when it starts with none.
std::string with_greek_letter(std::string_view written) {
  for (const SpelledGreek& g : kSpelledGreek) {
    if (!written.starts_with(g.name)) continue;
    std::string_view rest = written.substr(g.name.size());
    const bool subscript = rest.empty() || rest.front() == '_' || (rest.front() >= '0' && rest.front() <= '9');
    if (!subscript || rest.size() > kSubscriptLengthLimit + 1) continue;
    std::string out;
    append_utf8(out, g.letter);
    out += rest;
    return out;
  }
  return std::string(written);
}

bool written_symbol(const QuestionToken& t, const std::set<std::string, std::less<>>& known) {
  if (t.kind != TokenKind::Word) return false;
  // A symbol of the model as it spells it ("eff", "emf", "tau"), or one with a spelled letter.
  if (!is_stop_word(t.lower) && (known.contains(t.text) || with_greek_letter(t.text) != t.text)) return true;
  const std::vector<char32_t> chars = code_points(t.text);
  if (chars.empty() || chars.size() > kSymbolLengthLimit) return false;
  if (!is_ascii_letter(chars.front()) && greek(chars.front()) == nullptr) return false;
  if (chars.size() == 1) return true;
  if (is_stop_word(t.lower)) return false;
  return std::any_of(chars.begin(), chars.end(), [](char32_t c) {
    return c == U'_' || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || greek(c) != nullptr;
  });
}

bool is_symbol_mark(const QuestionToken& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text.front()) != std::string_view::npos;
}

// Words of a sign convention, which an aside may not leave unread: "(sign: positive when m2 goes
// down)" can turn the relation's sign.
constexpr std::array<std::string_view, 7> kConventionWords = {"sign", "signed", "positive", "negative", "direction", "when", "if"};

// "find a (in m/s^2)": a bracket that closes the text is an aside on the answer, unless it sets a
// sign convention.
bool closing_bracket(std::span<const QuestionToken> tokens, std::size_t open) {
  if (!is_symbol_mark(tokens[open], "(")) return false;
  std::size_t k = open + 1;
  bool convention = false;
  while (k < tokens.size() && !is_symbol_mark(tokens[k], "()")) {
    const QuestionToken& t = tokens[k];
    convention = convention || (t.kind == TokenKind::Word && listed(kConventionWords, t.lower)) || is_symbol_mark(t, "+-");
    ++k;
  }
  // The sign of masses over a pulley, which their reading reads: "(sign: positive when m1 goes down)".
  if (convention) {
    const std::optional<PulleyConvention> pulley = pulley_convention(tokens.subspan(open + 1, k - open - 1));
    if (!pulley || !pulley->read) return false;
  }
  if (k >= tokens.size() || !is_symbol_mark(tokens[k], ")")) return false;
  for (++k; k < tokens.size(); ++k) {
    if (!is_symbol_mark(tokens[k], "?.!")) return false;
  }
  return true;
}

// What follows the symbol leaves it the asked quantity: the end, a mark or a word that goes on.
bool ends_asked_symbol(std::span<const QuestionToken> tokens, std::size_t next) {
  if (next >= tokens.size()) return true;
  const QuestionToken& t = tokens[next];
  if (t.kind == TokenKind::Symbol) return is_symbol_mark(t, "?.!,;:") || closing_bracket(tokens, next);
  return t.kind == TokenKind::Word && listed(kFollowingWords, t.lower);
}

// After a mark, or an arrow: "m = 1.2 kg -> zeta?".
bool opens_clause(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || is_symbol_mark(tokens[i - 1], ".:;,")) return true;
  const QuestionToken& before = tokens[i - 1];
  if (before.kind == TokenKind::Symbol && before.text == "\u2192") return true;
  return i >= 2 && is_symbol_mark(before, ">") && !before.after_space && is_symbol_mark(tokens[i - 2], "-=");
}

// "Qc = ?"; at the start of a clause also "I about its axis = ?".
bool asks_equals(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i + 2 < tokens.size() && tokens[i + 1].text == "=" && tokens[i + 2].text == "?") return true;
  if (!opens_clause(tokens, i) || i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word ||
      !listed(kFollowingWords, tokens[i + 1].lower)) {
    return false;
  }
  for (std::size_t k = i + 1; k + 1 < tokens.size() && k <= i + kEqualsWordLimit + 1; ++k) {
    if (tokens[k].text == "=") return tokens[k + 1].text == "?";
    if (tokens[k].kind != TokenKind::Word) return false;
  }
  return false;
}

// "find B 2 cm from the wire": after a request verb a symbol may be followed by the values it is
// asked at; a stop word ("a", "I") there is a word.
bool after_request(std::span<const QuestionToken> tokens, std::size_t i) {
  // "Find: p."
  const std::size_t verb = i > 1 && is_symbol_mark(tokens[i - 1], ":") ? i - 2 : i - 1;
  if (i == 0 || tokens[verb].kind != TokenKind::Word || !listed(kRequestVerbs, tokens[verb].lower)) return false;
  if (ends_asked_symbol(tokens, i + 1)) return true;
  return i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number && !is_stop_word(tokens[i].lower);
}

// "What is v if d = 120 m ...?", "what's R?", "Find the value of k when ...": a question's copula, or
// "the value of", before the symbol.
// A capital letter there is a symbol, though it spells a word: "what is I about the nail".
bool after_question_words(std::span<const QuestionToken> tokens, std::size_t i) {
  const bool capital = tokens[i].text.size() == 1 && tokens[i].text.front() >= 'A' && tokens[i].text.front() <= 'Z';
  if ((is_stop_word(tokens[i].lower) && !capital) || !ends_asked_symbol(tokens, i + 1)) return false;
  auto word_at = [&](std::size_t back, std::string_view word) {
    return i >= back && tokens[i - back].kind == TokenKind::Word && tokens[i - back].lower == word;
  };
  const bool copula = (word_at(2, "what") && (word_at(1, "is") || word_at(1, "are"))) || word_at(1, "whats");
  return copula || (word_at(1, "of") && word_at(2, "value") && word_at(3, "the"));
}

// "m?", "W?": a clause of the symbol alone closes the question.
bool closes_alone(std::span<const QuestionToken> tokens, std::size_t i) {
  return opens_clause(tokens, i) && i + 2 == tokens.size() && tokens[i + 1].text == "?";
}

// "Earth: M = ..., r = .... g at the surface?", "tau for R = 4.7 MΩ and C = 2.2 nF?", "V_C at
// t = 2 s?": the last clause opens with the symbol and asks.
// "7 kg, diameter 22 cm, I about centre?": the last item of a list of data, after a comma.
bool opens_closing_question(std::span<const QuestionToken> tokens, std::size_t i) {
  const bool after_comma = i > 0 && is_symbol_mark(tokens[i - 1], ",");
  if (i > 0 && !is_symbol_mark(tokens[i - 1], ".:;") && !after_comma) return false;
  if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word || !listed(kFollowingWords, tokens[i + 1].lower)) return false;
  for (std::size_t k = i + 1; k < tokens.size(); ++k) {
    if (is_symbol_mark(tokens[k], after_comma ? ".:;," : ".:;")) return false;
  }
  return tokens.back().text == "?";
}

// The spellings of a written symbol in symbol names: each Greek letter by its names, and the
// subscript mark kept and dropped.
std::vector<std::string> symbol_spellings(std::string_view written) {
  if (written.size() > 1 && written.back() == '\'') {
    return symbol_spellings(std::string(written.substr(0, written.size() - 1)) + std::string(kPrimeSuffix));
  }
  std::vector<std::string> out{""};
  for (const char32_t c : code_points(with_greek_letter(written))) {
    std::vector<std::string> next;
    const GreekSpelling* g = greek(c);
    for (const std::string& s : out) {
      if (g == nullptr) {
        next.push_back(s);
        append_utf8(next.back(), c);
        continue;
      }
      for (std::string_view name : g->names) {
        if (!name.empty()) next.push_back(s + std::string(name));
      }
    }
    out = std::move(next);
  }
  const std::size_t kept = out.size();
  for (std::size_t i = 0; i < kept; ++i) {
    std::string joined = out[i];
    std::erase(joined, '_');
    if (joined != out[i]) out.push_back(std::move(joined));
  }
  return out;
}

template <class Fits>
const SymbolSpec* sole_symbol(const Relation& relation, Fits fits) {
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : relation.symbols) {
    if (!fits(s.name)) continue;
    if (found != nullptr) return nullptr;
    found = &s;
  }
  return found;
}

}  // namespace

namespace {

bool is_prime_mark(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && !t.after_space && (t.text == "'" || t.text == "\u2032" || t.text == "\u2019");
}

// "v1' = ?": a prime written after a symbol is part of it.
std::optional<std::vector<QuestionToken>> with_primes_joined(std::span<const QuestionToken> tokens) {
  // A quote closed after the symbol ("'v1'") is no prime.
  const auto quoted = [&](std::size_t i) { return i > 1 && tokens[i - 2].kind == TokenKind::Symbol && tokens[i - 2].text == tokens[i].text; };
  const auto primed = [&](std::size_t i) {
    return i > 0 && is_prime_mark(tokens[i]) && tokens[i - 1].kind == TokenKind::Word && !quoted(i);
  };
  bool any = false;
  for (std::size_t i = 0; i < tokens.size() && !any; ++i) any = primed(i);
  if (!any) return std::nullopt;
  std::vector<QuestionToken> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!primed(i)) {
      out.push_back(tokens[i]);
      continue;
    }
    out.back().text += "'";
    out.back().lower += "'";
  }
  return out;
}

}  // namespace

std::optional<std::string> asked_symbol(std::span<const QuestionToken> tokens, const std::set<std::string, std::less<>>& known) {
  if (const std::optional<std::vector<QuestionToken>> joined = with_primes_joined(tokens)) return asked_symbol(std::span(*joined), known);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!written_symbol(tokens[i], known)) continue;
    if (asks_equals(tokens, i) || after_request(tokens, i) || after_question_words(tokens, i) || closes_alone(tokens, i) ||
        opens_closing_question(tokens, i)) {
      return tokens[i].text;
    }
  }
  return std::nullopt;
}

std::optional<std::string> asked_symbol(std::span<const QuestionToken> tokens) { return asked_symbol(tokens, {}); }

namespace {

bool has_spelling(std::span<const std::string> spellings, std::string_view name) {
  return std::find(spellings.begin(), spellings.end(), name) != spellings.end();
}

// Whether a lower-case spelling is the name lowered; an ASCII name is lowered letter by letter,
// as `lower_unicode` lowers it, without a copy.
bool has_lowered_spelling(std::span<const std::string> lowered, std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return has_spelling(lowered, lower_unicode(name));
  return std::any_of(lowered.begin(), lowered.end(), [&](const std::string& spelling) {
    return std::equal(spelling.begin(), spelling.end(), name.begin(), name.end(),
                      [](char s, char n) { return s == lower_ascii_char(n); });
  });
}

}  // namespace

WrittenSymbol::WrittenSymbol(std::string_view written) : names(symbol_spellings(written)) {
  for (const std::string& name : names) lowered.push_back(lower_unicode(name));
  const std::size_t mark = written.find('_');
  if (mark != std::string_view::npos && mark > 0) bases = symbol_spellings(written.substr(0, mark));
  const std::string greek_first = with_greek_letter(written);
  const std::string_view delta = "\u0394";
  if (greek_first.size() > delta.size() && std::string_view(greek_first).starts_with(delta)) {
    std::string_view rest = std::string_view(greek_first).substr(delta.size());
    if (rest.front() == '_') rest.remove_prefix(1);
    if (!rest.empty()) changed = symbol_spellings(rest);
  }
}

const SymbolSpec* symbol_spelled(const Relation& relation, const WrittenSymbol& written) {
  auto is_spelling = [&](std::string_view name) { return has_spelling(written.names, name); };
  if (const SymbolSpec* exact = sole_symbol(relation, is_spelling)) return exact;
  // "qh", "COP": a name of two letters or more typed in another case.
  return sole_symbol(relation, [&](std::string_view name) {
    return name.size() >= 2 && code_point_count(name) >= 2 && has_lowered_spelling(written.lowered, name);
  });
}

const SymbolSpec* symbol_named(const Relation& relation, const WrittenSymbol& written) {
  if (const SymbolSpec* spelled = symbol_spelled(relation, written)) return spelled;
  if (!written.bases.empty()) {
    if (const SymbolSpec* base = sole_symbol(relation, [&](std::string_view name) { return has_spelling(written.bases, name); })) {
      return base;
    }
  }
  if (const SymbolSpec* last = sole_symbol(relation, [&](std::string_view name) {
        return name.size() >= 2 && name.back() >= 'a' && name.back() <= 'z' && has_spelling(written.names, name.substr(0, name.size() - 1));
      })) {
    return last;
  }
  // "ΔV" where V is a potential difference: the Δ writes the difference the symbol already is.
  if (written.changed.empty()) return nullptr;
  const SymbolSpec* bare = sole_symbol(relation, [&](std::string_view name) { return has_spelling(written.changed, name); });
  const bool difference = bare != nullptr && (bare->desc.find("difference") != std::string::npos || bare->desc.find("change") != std::string::npos);
  return difference ? bare : nullptr;
}

namespace {

// A question looks its few written symbols up in relation after relation: the spellings of the
// last ones looked up are kept, on each thread, rather than read again for every relation.
constexpr std::size_t kRecentSymbolLimit = 8;

struct RecentSymbol {
  std::string written;
  WrittenSymbol spellings;
};

const WrittenSymbol& recent_spellings(std::string_view written) {
  thread_local std::vector<RecentSymbol> recent;
  thread_local std::size_t next = 0;
  for (const RecentSymbol& r : recent) {
    if (r.written == written) return r.spellings;
  }
  if (recent.size() < kRecentSymbolLimit) {
    recent.reserve(kRecentSymbolLimit);  // no earlier entry moves
    recent.push_back(RecentSymbol{std::string(written), WrittenSymbol(written)});
    return recent.back().spellings;
  }
  RecentSymbol& slot = recent[next];
  next = (next + 1) % kRecentSymbolLimit;
  slot = RecentSymbol{std::string(written), WrittenSymbol(written)};
  return slot.spellings;
}

}  // namespace

const SymbolSpec* symbol_spelled(const Relation& relation, std::string_view written) {
  return symbol_spelled(relation, recent_spellings(written));
}

const SymbolSpec* symbol_named(const Relation& relation, std::string_view written) {
  return symbol_named(relation, recent_spellings(written));
}

}  // namespace velk
