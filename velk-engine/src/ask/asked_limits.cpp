#include "ask/asked_limits.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>
#include <string_view>

#include "ask/readings.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 11> kSuperlatives = {"greatest", "largest", "biggest", "highest", "heaviest", "maximum",
                                                            "max",      "maximal", "peak",    "fastest", "most"};
// "the amplitude peaks", "where the amplitude maximises".
constexpr std::array<std::string_view, 4> kPeakVerbs = {"peaks", "peaked", "maximises", "maximizes"};
// Words that state a limit: what breaks, what a part is rated for, what must not be exceeded.
constexpr std::array<std::string_view, 14> kLimitWords = {"snap",      "snaps",  "break",  "breaks", "breaking",
                                                          "exceed",    "exceeds", "exceeding", "rated", "rating",
                                                          "safely",    "limit",  "withstand", "withstands"};

bool is_word(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word;
}

// Where the label's words begin among the asked words; asked.size() when they do not occur.
std::size_t label_start(const FormulaQuestion& q) {
  const std::vector<std::string>& asked = q.asked_words;
  const std::vector<std::string>& label = q.label->phrase_words;
  if (label.empty()) return asked.size();
  return static_cast<std::size_t>(std::search(asked.begin(), asked.end(), label.begin(), label.end()) - asked.begin());
}

void erase_leftover(FormulaQuestion& q, const std::string& word) { std::erase(q.leftover, normalize_word(word)); }

// "can hold maximal tension 980 N", "a maximum tension of 980 N": a superlative a few words before
// a stated number, before the asked clause, states a limit of its own.
constexpr std::size_t kLimitValueReach = 4;

bool superlative_states_value(std::span<const QuestionToken> tokens, std::size_t asked) {
  for (std::size_t i = 0; i < asked && i < tokens.size(); ++i) {
    if (!is_word(tokens, i) || !listed(kSuperlatives, tokens[i].lower)) continue;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + kLimitValueReach; ++k) {
      if (tokens[k].kind == TokenKind::Number) return true;
      if (tokens[k].kind == TokenKind::Symbol && (tokens[k].text == "." || tokens[k].text == "?")) break;
    }
  }
  return false;
}

// A limit stated in the question ("snaps above 2 kN", "a 0.25 W resistor can safely carry"), and
// an asked clause that says what the body can do at it: "it can hold", "the stone can have".
bool limit_asked(std::span<const QuestionToken> tokens) {
  const bool limit_stated = std::any_of(tokens.begin(), tokens.end(), [](const QuestionToken& t) {
    return t.kind == TokenKind::Word && listed(kLimitWords, t.lower);
  });
  const TokenRange clause = question_verb(tokens);
  if (!limit_stated && !superlative_states_value(tokens, clause.start)) return false;
  const std::size_t end = std::min(clause.end, tokens.size());
  for (std::size_t i = clause.start; i < end; ++i) {
    if (is_word(tokens, i) && (tokens[i].lower == "can" || tokens[i].lower == "could")) return true;
  }
  return false;
}

// "resistive", "binding", "frictional": a word that describes the quantity rather than naming whose
// it is; an unknown one may name a quantity the model does not hold.
constexpr std::array<std::string_view, 14> kDescribingEndings = {"ive", "ing", "al",  "ic",  "ed",   "ous",  "ent",
                                                                 "ant", "ary", "ful", "less", "able", "ible", "ar"};

bool describes(std::string_view word) {
  return std::any_of(kDescribingEndings.begin(), kDescribingEndings.end(), [&](std::string_view end) {
    return word.size() > end.size() && word.substr(word.size() - end.size()) == end;
  });
}

// "the weight component along the board", "the acceleration down it": the surface the body
// moves on, named after the quantity, where the question sets the body on an incline.
constexpr std::array<std::string_view, 3> kAlongWords = {"along", "down", "parallel"};
constexpr std::size_t kSurfaceWordLimit = 3;  // "to the board", "the track", "it"

bool along_the_incline(const AskedLabel& label) {
  return label.role == "weight_along_slope" || (label.role == "plain" && (label.kind == "acceleration" || label.kind == "speed"));
}

}  // namespace

void drop_incline_surface(FormulaQuestion& q) {
  if (!q.label || !q.context_tags.contains("inclined") || !along_the_incline(*q.label)) return;
  const std::size_t after = label_start(q) + q.label->phrase_words.size();
  if (after >= q.asked_words.size() || !listed(kAlongWords, q.asked_words[after])) return;
  if (q.asked_words.size() - after - 1 > kSurfaceWordLimit) return;
  for (std::size_t i = after; i < q.asked_words.size(); ++i) erase_leftover(q, q.asked_words[i]);
}

void read_resonance_label(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->kind != "angular_frequency" || (q.label->role != "driving" && q.label->role != "plain")) return;
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  for (std::size_t i = clause.start; i < end; ++i) {
    if (!is_word(tokens, i) || tokens[i].lower != "amplitude") continue;
    // "the max amplitude", "the amplitude greatest", "the amplitude is largest".
    const bool before = i > clause.start && is_word(tokens, i - 1) && listed(kSuperlatives, tokens[i - 1].lower);
    bool after = false;
    for (std::size_t j = i + 1; j < end && j <= i + 2; ++j) {
      if (is_word(tokens, j) && (listed(kSuperlatives, tokens[j].lower) || listed(kPeakVerbs, tokens[j].lower))) after = true;
    }
    if (!before && !after) continue;
    // A peak of the amplitude is a response to a drive: the question is about a driven system.
    q.label->role = "resonance";
    q.context_tags.insert("driven");
    return;
  }
}

void drop_owner_words(const ReaderIndex& index, FormulaQuestion& q) {
  if (!q.label) return;
  const std::size_t start = label_start(q);
  if (start >= q.asked_words.size()) return;
  for (std::size_t i = start; i-- > 0;) {
    const std::string& word = q.asked_words[i];
    if (is_stop_word(word) || describes(word) || listed(kSuperlatives, word)) break;
    const std::string normal = normalize_word(word);
    if (index.word_id(normal) || std::find(q.leftover.begin(), q.leftover.end(), normal) == q.leftover.end()) break;
    erase_leftover(q, word);
  }
}

bool read_limit_label(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->phrase_words.size() < 2 || !listed(kSuperlatives, q.label->phrase_words.front())) return false;
  if (!limit_asked(tokens)) return false;
  // "the maximum current": the plain current, at the limit the stated rating sets.
  q.label->phrase_words.erase(q.label->phrase_words.begin());
  q.label->role = "plain";
  return true;
}

std::vector<std::string> without_limit_words(const FormulaQuestion& q) {
  std::vector<std::string> words;
  const std::string& named = q.label->phrase_words.front();
  for (std::size_t i = 0; i < q.words.size(); ++i) {
    const bool limit = listed(kSuperlatives, q.words[i]) && i + 1 < q.words.size() && q.words[i + 1] == normalize_word(named);
    if (!limit) words.push_back(q.words[i]);
  }
  return words;
}

void drop_limit_words(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label) return;
  const std::size_t start = label_start(q);
  if (start == 0 || start >= q.asked_words.size() || !listed(kSuperlatives, q.asked_words[start - 1])) return;
  if (limit_asked(tokens)) erase_leftover(q, q.asked_words[start - 1]);
}

}  // namespace velk
