// The asked quantity written as a symbol.
//
//   written symbol   a short token that is no word: one letter, or with a subscript, digit or capital
//   asked symbol     "SYMBOL = ?", a request verb before it, or the clause it opens at the end
//   naming           the relation's symbol of that name, spelt as symbol names spell it
#include "ask/asked_symbol.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kSymbolLengthLimit = 5;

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

constexpr std::array<std::string_view, 6> kRequestVerbs = {"find", "calculate", "determine", "compute", "evaluate", "estimate"};
// Words that go on after the asked symbol: "Find ω_d for m = 0.5 kg", "g at the surface?".
constexpr std::array<std::string_view, 9> kFollowingWords = {"for", "at", "of", "if", "when", "after", "in", "on", "given"};

const GreekSpelling* greek(char32_t c) {
  const auto found = std::find_if(kGreekSpellings.begin(), kGreekSpellings.end(), [&](const GreekSpelling& g) { return g.letter == c; });
  return found == kGreekSpellings.end() ? nullptr : &*found;
}

// A Greek letter written by its name in Latin letters, alone or before a subscript ("omega_d",
// "lambda"): the letter.
constexpr std::array<std::pair<std::string_view, char32_t>, 13> kGreekNames = {{
    {"omega", U'ω'}, {"theta", U'θ'}, {"lambda", U'λ'}, {"tau", U'τ'}, {"rho", U'ρ'}, {"mu", U'μ'}, {"alpha", U'α'},
    {"beta", U'β'}, {"phi", U'φ'}, {"zeta", U'ζ'}, {"epsilon", U'ε'}, {"eta", U'η'}, {"nu", U'ν'},
}};

std::optional<std::pair<char32_t, std::size_t>> greek_named(std::string_view written) {
  const std::size_t mark = std::min(written.find('_'), written.size());
  for (const auto& [name, letter] : kGreekNames) {
    if (written.substr(0, mark) == name && mark + 1 != written.size()) return std::pair{letter, mark};
  }
  return std::nullopt;
}

bool written_symbol(const QuestionToken& t) {
  if (t.kind != TokenKind::Word) return false;
  if (const auto named = greek_named(t.text); named && t.text.size() - named->second <= kSymbolLengthLimit) return true;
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

// What follows the symbol leaves it the asked quantity: the end, a mark or a word that goes on.
bool ends_asked_symbol(std::span<const QuestionToken> tokens, std::size_t next) {
  if (next >= tokens.size()) return true;
  const QuestionToken& t = tokens[next];
  if (t.kind == TokenKind::Symbol) return is_symbol_mark(t, "?.!,;");
  return t.kind == TokenKind::Word && listed(kFollowingWords, t.lower);
}

bool asks_equals(std::span<const QuestionToken> tokens, std::size_t i) {
  return i + 2 < tokens.size() && tokens[i + 1].text == "=" && tokens[i + 2].text == "?";
}

bool after_request(std::span<const QuestionToken> tokens, std::size_t i) {
  return i > 0 && tokens[i - 1].kind == TokenKind::Word && listed(kRequestVerbs, tokens[i - 1].lower) &&
         ends_asked_symbol(tokens, i + 1);
}

// "Earth: M = ..., r = .... g at the surface?": the last clause opens with the symbol and asks.
bool opens_closing_question(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i > 0 && !is_symbol_mark(tokens[i - 1], ".:;")) return false;
  if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word || !listed(kFollowingWords, tokens[i + 1].lower)) return false;
  for (std::size_t k = i + 1; k < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Number || is_symbol_mark(tokens[k], ".:;")) return false;
  }
  return tokens.back().text == "?";
}

// The spellings of a written symbol in symbol names: each Greek letter by its names, and the
// subscript mark kept and dropped.
std::vector<std::string> symbol_spellings(std::string_view written) {
  if (const auto named = greek_named(written)) {
    std::string as_letter;
    append_utf8(as_letter, named->first);
    as_letter += written.substr(named->second);
    std::vector<std::string> out = symbol_spellings(as_letter);
    out.emplace_back(written);
    return out;
  }
  std::vector<std::string> out{""};
  for (const char32_t c : code_points(written)) {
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

std::optional<std::string> asked_symbol(std::span<const QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!written_symbol(tokens[i])) continue;
    if (asks_equals(tokens, i) || after_request(tokens, i) || opens_closing_question(tokens, i)) return tokens[i].text;
  }
  return std::nullopt;
}

const SymbolSpec* symbol_named(const Relation& relation, std::string_view written) {
  const std::vector<std::string> names = symbol_spellings(written);
  auto is_spelling = [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  if (const SymbolSpec* exact = sole_symbol(relation, is_spelling)) return exact;
  const std::size_t mark = written.find('_');
  if (mark != std::string_view::npos && mark > 0) {
    const std::vector<std::string> bases = symbol_spellings(written.substr(0, mark));
    if (const SymbolSpec* base = sole_symbol(relation, [&](std::string_view name) {
          return std::find(bases.begin(), bases.end(), name) != bases.end();
        })) {
      return base;
    }
  }
  return sole_symbol(relation, [&](std::string_view name) {
    return name.size() >= 2 && name.back() >= 'a' && name.back() <= 'z' && is_spelling(name.substr(0, name.size() - 1));
  });
}

}  // namespace velk
