// Closing instructions on the form of the answer.
#include "ask/answer_instructions.h"

#include <array>
#include <string_view>

#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 13> kOpeners = {"give",  "express", "state",   "round",  "write",
                                                       "quote", "answer",  "show",    "include", "leave",
                                                       "present", "report", "correct"};

// At least one of these makes a run of the words below an instruction on the answer's form.
constexpr std::array<std::string_view, 21> kFormWords = {
    "answer", "answers",  "sign",   "signed",  "significant", "figure",  "figures",
    "fig",    "figs",     "sig",    "sf",      "decimal",     "place",   "places",
    "dp",     "unit",     "units",  "working", "workings",    "notation", "scientific"};

constexpr std::array<std::string_view, 24> kFillers = {
    "your", "the",     "its",  "to",     "in",      "of",  "with",   "and",  "a",    "an",    "nearest", "only",
    "all",  "final",   "please", "clearly", "suitable", "appropriate", "using", "as", "for", "each", "both", "correctly"};

constexpr std::array<std::string_view, 5> kSignWaivers = {"no", "without", "ignore", "magnitude", "unsigned"};

// Unit words after "in": "in km/h", "in metres per second".
constexpr std::array<std::string_view, 30> kUnitNames = {
    "metre",  "meter",  "second", "joule",  "newton", "watt",   "volt",  "ohm",    "amp",    "ampere",
    "gram",   "hertz",  "pascal", "kelvin", "degree", "celsius", "hour", "minute", "litre",  "liter",
    "tesla",  "farad",  "coulomb", "radian", "per",   "square", "squared", "cubic", "cubed", "electronvolt"};

constexpr std::array<std::string_view, 7> kUnitPrefixes = {"kilo", "mega", "giga", "milli", "centi", "micro", "nano"};

bool is_symbol(const QuestionToken& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

bool ends_sentence(const QuestionToken& t) { return is_symbol(t, "?") || is_symbol(t, ".") || is_symbol(t, "!"); }

bool unit_word(std::string_view word) {
  if (word.size() <= 3) return true;
  std::string normal = normalize_word(word);
  std::string_view rest = normal;
  for (const std::string_view prefix : kUnitPrefixes) {
    if (rest.size() > prefix.size() && rest.substr(0, prefix.size()) == prefix) rest.remove_prefix(prefix.size());
  }
  return listed(kUnitNames, rest);
}

// Where the instruction opening at `start` reads to the end, with whether it has a form word and
// asks the sign; false where any token is more than an instruction's.
struct Instruction {
  bool form = false;
  bool sign = false;
  bool waived = false;
};

bool read_instruction(std::span<const QuestionToken> tokens, std::size_t start, Instruction& out) {
  bool in_unit = false;
  for (std::size_t i = start; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (t.kind == TokenKind::Group || t.kind == TokenKind::Number) continue;
    if (t.kind == TokenKind::Symbol) {
      // A unit's own marks ("km/h", "m s^-1") keep the unit going; other marks end it.
      if (!(in_unit && (t.text == "/" || t.text == "^" || t.text == "-" || t.text == "·"))) in_unit = false;
      continue;
    }
    const std::string& word = t.lower;
    if (in_unit && unit_word(word)) continue;
    in_unit = false;
    if (word == "in") in_unit = true;
    out.form = out.form || listed(kFormWords, word);
    out.sign = out.sign || word == "sign" || word == "signed";
    out.waived = out.waived || listed(kSignWaivers, word);
    if (!listed(kFormWords, word) && !listed(kOpeners, word) && !listed(kFillers, word)) return false;
  }
  return out.form;
}

// An instruction opens after the closing "?" or a full stop, or with a bracket there, with a verb
// that instructs or a word of the answer's form.
bool opens_instruction(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || !ends_sentence(tokens[i - 1])) return false;
  std::size_t word = i;
  if (is_symbol(tokens[word], "(") && word + 1 < tokens.size()) ++word;
  const QuestionToken& t = tokens[word];
  return t.kind == TokenKind::Word && (listed(kOpeners, t.lower) || listed(kFormWords, t.lower));
}

QuestionToken symbol_token(std::string_view text, bool after_space) {
  QuestionToken t;
  t.lower = t.text = std::string(text);
  t.after_space = after_space;
  t.kind = TokenKind::Symbol;
  return t;
}

}  // namespace

std::vector<QuestionToken> without_answer_instructions(std::vector<QuestionToken> tokens) {
  std::size_t from = 1;
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (is_symbol(tokens[i], "?")) {
      from = i + 1;
      break;
    }
  }
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (!opens_instruction(tokens, i)) continue;
    Instruction instruction;
    if (!read_instruction(tokens, i, instruction)) continue;
    std::vector<QuestionToken> kept;
    for (std::size_t k = i; k < tokens.size(); ++k) {
      if (tokens[k].kind == TokenKind::Group) kept.push_back(std::move(tokens[k]));
    }
    const bool after_space = tokens[i].after_space;
    tokens.resize(i);
    if (instruction.sign && !instruction.waived) {
      tokens.push_back(symbol_token("(", after_space));
      QuestionToken sign;
      sign.lower = sign.text = "sign";
      tokens.push_back(std::move(sign));
      tokens.push_back(symbol_token(")", false));
    }
    for (QuestionToken& t : kept) tokens.push_back(std::move(t));
    break;
  }
  return tokens;
}

}  // namespace velk
