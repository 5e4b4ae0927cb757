// Closing instructions on the form of the answer.
#include "ask/answer_instructions.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"
#include "velk/decimal.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 13> kOpeners = {"give",  "express", "state",   "round",  "write",
                                                       "quote", "answer",  "show",    "include", "leave",
                                                       "present", "report", "correct"};

// At least one of these makes a run of the words below an instruction on the answer's form.
constexpr std::array<std::string_view, 24> kFormWords = {
    "answer", "answers",  "sign",   "signed",  "significant", "figure",  "figures",  "value", "negative", "positive",
    "fig",    "figs",     "sig",    "sf",      "decimal",     "place",   "places",
    "dp",     "unit",     "units",  "working", "workings",    "notation", "scientific"};

// "(State the value you get.)": the words of what the reader is to give.
constexpr std::array<std::string_view, 27> kFillers = {
    "your", "the",     "its",  "to",     "in",      "of",  "with",   "and",  "a",    "an",    "nearest", "only",
    "all",  "final",   "please", "clearly", "suitable", "appropriate", "using", "as", "for", "each", "both", "correctly",
    "you",  "get",     "obtain"};

constexpr std::array<std::string_view, 5> kSignWaivers = {"no", "without", "ignore", "magnitude", "unsigned"};

// "(Give the sign along the field.)", "(give a negative value for heat lost)": after the sign asked,
// the words that say what it is taken against.
constexpr std::array<std::string_view, 5> kSignReferences = {"along", "for", "relative", "towards", "toward"};

// Unit words after "in": "in km/h", "in metres per second".
constexpr std::array<std::string_view, 30> kUnitNames = {
    "metre",  "meter",  "second", "joule",  "newton", "watt",   "volt",  "ohm",    "amp",    "ampere",
    "gram",   "hertz",  "pascal", "kelvin", "degree", "celsius", "hour", "minute", "litre",  "liter",
    "tesla",  "farad",  "coulomb", "radian", "per",   "square", "squared", "cubic", "cubed", "electronvolt"};

constexpr std::array<std::string_view, 7> kUnitPrefixes = {"kilo", "mega", "giga", "milli", "centi", "micro", "nano"};

// A row of dots ("........") is a blank; fewer end a sentence or shorten.
constexpr std::size_t kFewestDots = 3;
constexpr std::size_t kUnitTokens = 5;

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

// "(give a negative value for heat lost)": a sign named for what the asked quantity does. A loss
// is negative and a gain positive, as the signed answer gives them; the other way round is not
// read.
constexpr std::array<std::string_view, 3> kSignedNouns = {"value", "number", "values"};
constexpr std::array<std::string_view, 9> kLossWords = {"lost", "loss", "losses", "released", "out", "emitted", "removed", "given", "rejected"};
constexpr std::array<std::string_view, 7> kGainWords = {"gained", "gain", "gains", "absorbed", "added", "taken", "received"};
// The words of what the sign is for: "heat lost", "the energy given out".
constexpr std::size_t kSignedForWords = 4;

enum class Polarity { none, negative, positive };

// Where the instruction opening at `start` reads to the end, with whether it has a form word and
// asks the sign; false where any token is more than an instruction's.
struct Instruction {
  bool form = false;
  bool sign = false;
  bool waived = false;
  Polarity polarity = Polarity::none;
  std::size_t unit_start = 0;  // the unit after "in": "in km/h"
  std::size_t unit_end = 0;
};

// The words after "for" of a sign named for a loss or a gain, to the end: whether they name the
// change its polarity fits.
bool signed_for(std::span<const QuestionToken> tokens, std::size_t start, Polarity polarity) {
  std::size_t words = 0;
  bool fits = false;
  for (std::size_t i = start; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Symbol) continue;
    if (tokens[i].kind != TokenKind::Word || ++words > kSignedForWords) return false;
    const std::string& word = tokens[i].lower;
    if (listed(kLossWords, word) && polarity == Polarity::positive) return false;
    if (listed(kGainWords, word) && polarity == Polarity::negative) return false;
    fits = fits || listed(kLossWords, word) || listed(kGainWords, word);
  }
  return fits;
}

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
    if (in_unit && unit_word(word)) {
      out.unit_end = i + 1;
      continue;
    }
    in_unit = false;
    if (word == "negative" || word == "positive") {
      out.polarity = word == "negative" ? Polarity::negative : Polarity::positive;
      out.sign = out.form = true;
      continue;
    }
    if (out.polarity != Polarity::none && listed(kSignedNouns, word)) continue;
    if (out.polarity != Polarity::none && word == "for") return signed_for(tokens, i + 1, out.polarity) && out.form;
    if (word == "in" && out.unit_start == out.unit_end) {
      in_unit = true;
      out.unit_start = out.unit_end = i + 1;
    }
    out.form = out.form || listed(kFormWords, word);
    out.sign = out.sign || word == "sign" || word == "signed";
    out.waived = out.waived || listed(kSignWaivers, word);
    if (out.sign && !out.waived && listed(kSignReferences, word)) return out.form;
    if (!listed(kFormWords, word) && !listed(kOpeners, word) && !listed(kFillers, word)) return false;
  }
  return out.form;
}

QuestionToken symbol_token(std::string_view text, bool after_space);

// "(in kJ)" of the unit that tokens[start, end) begin with ("kJ" of "kJ to 3 s.f."); none
// where they begin with no unit.
std::vector<QuestionToken> asked_in(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
  std::vector<QuestionToken> probe;
  QuestionToken one;
  one.text = one.lower = "1";
  one.value = 1.0;
  one.kind = TokenKind::Number;
  probe.push_back(std::move(one));
  probe.insert(probe.end(), tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(end));
  if (probe.size() < 2) return {};
  probe[1].after_space = true;
  const std::optional<StatedUnit> unit = unit_words(probe, 0);
  if (!unit || unit->token_count == 0) return {};
  std::vector<QuestionToken> out;
  out.push_back(symbol_token("(", true));
  QuestionToken in;
  in.lower = in.text = "in";
  out.push_back(std::move(in));
  for (std::size_t k = 1; k <= unit->token_count && k < probe.size(); ++k) out.push_back(probe[k]);
  out.push_back(symbol_token(")", false));
  return out;
}

// An instruction opens after the closing "?" or a full stop, or with a bracket there, with a verb
// that instructs or a word of the answer's form.
bool opens_instruction(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0) return false;
  // "..., m = 1.67e-27 kg, answer in J": after a comma, only a verb that instructs opens one.
  if (is_symbol(tokens[i - 1], ",")) return tokens[i].kind == TokenKind::Word && listed(kOpeners, tokens[i].lower);
  if (!ends_sentence(tokens[i - 1])) return false;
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

// The words a blank to fill follows: "is ____", "= ____", "a speed of ____".
constexpr std::array<std::string_view, 8> kBeforeBlank = {"is", "are", "was", "were", "be", "equals", "=", "of"};

// "Calculate its kinetic energy. (3)": a bare whole number in brackets that ends the text counts
// the marks.
constexpr double kMostMarks = 20;

bool is_mark_count(double n) { return n >= 1 && n <= kMostMarks && n == std::floor(n); }

void drop_mark_count(std::vector<QuestionToken>& tokens) {
  std::size_t end = tokens.size();
  while (end > 0 && is_symbol(tokens[end - 1], ".")) --end;
  // "[3]" is one token.
  if (end > 1 && tokens[end - 1].kind == TokenKind::Group && tokens[end - 1].text.size() >= 3 && tokens[end - 1].text.front() == '[' &&
      tokens[end - 1].text.back() == ']') {
    const std::string& text = tokens[end - 1].text;
    const std::optional<double> n = parse_decimal(std::string_view(text).substr(1, text.size() - 2));
    if (n && is_mark_count(*n)) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(end - 1));
    return;
  }
  if (end < 4 || !is_symbol(tokens[end - 1], ")") || !is_symbol(tokens[end - 3], "(")) return;
  const QuestionToken& n = tokens[end - 2];
  if (n.kind != TokenKind::Number || !is_mark_count(n.value)) return;
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(end - 3), tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

// "(A) 150 kJ (B) 300 kJ (C) 600 kJ", "a. 2 s b. 4 s c. 8 s": the label of an answer option, the
// letter `letter` in brackets or before ")" or ".", followed by a number. The position after it.
std::optional<std::size_t> option_label_end(std::span<const QuestionToken> tokens, std::size_t i, char letter) {
  std::size_t k = i;
  const bool bracketed = k < tokens.size() && is_symbol(tokens[k], "(");
  if (bracketed) ++k;
  if (k + 2 >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[k].lower.size() != 1 || tokens[k].lower[0] != letter) {
    return std::nullopt;
  }
  const QuestionToken& close = tokens[k + 1];
  if (!(is_symbol(close, ")") || (!bracketed && is_symbol(close, ".")))) return std::nullopt;
  if (tokens[k + 2].kind != TokenKind::Number) return std::nullopt;
  return k + 2;
}

constexpr std::size_t kFewestOptions = 3;

// "Its kinetic energy is closest to:" before the options asks as "is ?" does.
constexpr std::array<std::string_view, 5> kNearWords = {"closest", "nearest", "approximately", "about", "roughly"};

void ask_before_options(std::vector<QuestionToken>& tokens) {
  if (!tokens.empty() && is_symbol(tokens.back(), ":")) tokens.pop_back();
  if (!tokens.empty() && tokens.back().lower == "to") tokens.pop_back();
  if (!tokens.empty() && listed(kNearWords, tokens.back().lower)) tokens.pop_back();
  if (!tokens.empty() && listed(kBeforeBlank, tokens.back().lower)) tokens.push_back(symbol_token("?", false));
}

// Options that run to the end of the text are choices of an answer, not data: they are left out.
void drop_answer_options(std::vector<QuestionToken>& tokens) {
  for (std::size_t first = 1; first < tokens.size(); ++first) {
    const QuestionToken& t = tokens[first];
    const bool may_open = (t.kind == TokenKind::Symbol && t.text == "(") || (t.kind == TokenKind::Word && t.lower == "a");
    if (!may_open || !option_label_end(tokens, first, 'a')) continue;
    std::size_t count = 0;
    bool to_end = true;
    for (std::size_t i = first; i < tokens.size();) {
      const std::optional<std::size_t> value = option_label_end(tokens, i, static_cast<char>('a' + count));
      if (!value) {
        to_end = false;
        break;
      }
      ++count;
      std::size_t next = *value + 1;
      while (next < tokens.size() && !option_label_end(tokens, next, static_cast<char>('a' + count))) {
        // An option holds one value and its unit.
        if (tokens[next].kind == TokenKind::Number || is_symbol(tokens[next], "?")) break;
        ++next;
      }
      if (next < tokens.size() && !option_label_end(tokens, next, static_cast<char>('a' + count))) {
        std::size_t rest = next;
        while (rest < tokens.size() && is_symbol(tokens[rest], ".")) ++rest;
        if (rest < tokens.size()) to_end = false;
        break;
      }
      i = next;
    }
    if (to_end && count >= kFewestOptions) {
      tokens.resize(first);
      ask_before_options(tokens);
      return;
    }
  }
}

// "Its kinetic energy is ____ J.", "... is ........ J": a blank to fill, with its unit, asks what
// it stands for, as "is ?" does.
bool is_blank(const QuestionToken& t) {
  if (t.kind == TokenKind::Word) return t.text.size() >= 2 && t.text.find_first_not_of('_') == std::string::npos;
  return is_symbol(t, "\u2026");
}

void ask_at_blank(std::vector<QuestionToken>& tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const bool opens = is_blank(tokens[i]) || is_symbol(tokens[i], ".");
    if (!opens || !listed(kBeforeBlank, tokens[i - 1].lower)) continue;
    std::size_t end = i;
    if (is_blank(tokens[i])) {
      ++end;
    } else {
      while (end < tokens.size() && is_symbol(tokens[end], ".")) ++end;
      if (end - i < kFewestDots) continue;
    }
    while (end < tokens.size() && is_blank(tokens[end])) ++end;
    // The unit after the blank, to the end of the text or of its sentence.
    std::size_t stop = end;
    while (stop < tokens.size() && !ends_sentence(tokens[stop]) && stop - end < kUnitTokens) ++stop;
    if (stop < tokens.size() && !ends_sentence(tokens[stop])) continue;
    const bool after_space = tokens[i].after_space;
    // "is ____ N.": the unit after the blank is the one the answer is asked in.
    std::vector<QuestionToken> unit = asked_in(tokens, end, stop);
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin() + static_cast<std::ptrdiff_t>(stop));
    if (i < tokens.size() && ends_sentence(tokens[i])) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), symbol_token("?", after_space));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1), unit.begin(), unit.end());
    return;
  }
}

}  // namespace

// "find L pls", "What is its period, please?": a closing word of courtesy asks nothing.
constexpr std::array<std::string_view, 6> kCourtesyWords = {"pls", "plz", "please", "thanks", "thx", "cheers"};

void drop_closing_courtesy(std::vector<QuestionToken>& tokens) {
  std::size_t end = tokens.size();
  while (end > 0 && (ends_sentence(tokens[end - 1]))) --end;
  std::size_t start = end;
  while (start > 1 && tokens[start - 1].kind == TokenKind::Word && listed(kCourtesyWords, tokens[start - 1].lower)) --start;
  if (start == end) return;
  if (start > 1 && is_symbol(tokens[start - 1], ",")) --start;
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

std::vector<QuestionToken> without_answer_instructions(std::vector<QuestionToken> tokens) {
  drop_closing_courtesy(tokens);
  drop_mark_count(tokens);
  drop_answer_options(tokens);
  ask_at_blank(tokens);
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
    // "Give your answer in newtons." stays as "(in newtons)", the unit the answer is asked in.
    std::vector<QuestionToken> unit;
    if (instruction.unit_end > instruction.unit_start) {
      unit = asked_in(tokens, instruction.unit_start, instruction.unit_end);
    }
    const bool after_space = tokens[i].after_space;
    tokens.resize(is_symbol(tokens[i - 1], ",") ? i - 1 : i);
    for (QuestionToken& t : unit) tokens.push_back(std::move(t));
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
