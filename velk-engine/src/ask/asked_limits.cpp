#include "ask/asked_limits.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ask/readings.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 11> kSuperlatives = {"greatest", "largest", "biggest", "highest", "heaviest", "maximum",
                                                            "max",      "maximal", "peak",    "fastest", "most"};
// Words that state a limit: what breaks, what a part is rated for, what must not be exceeded.
constexpr std::array<std::string_view, 16> kLimitWords = {"snap",   "snaps",   "break",     "breaks", "breaking", "above",
                                                          "over",   "exceed",  "exceeds",   "exceeding", "rated", "rating",
                                                          "safely", "limit",   "withstand", "withstands"};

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

}  // namespace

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
      if (is_word(tokens, j) && listed(kSuperlatives, tokens[j].lower)) after = true;
    }
    if (!before && !after) continue;
    q.label->role = "resonance";
    return;
  }
}

void drop_owner_words(const ReaderIndex& index, FormulaQuestion& q) {
  if (!q.label) return;
  const std::size_t start = label_start(q);
  if (start >= q.asked_words.size()) return;
  for (std::size_t i = start; i-- > 0;) {
    const std::string& word = q.asked_words[i];
    if (is_stop_word(word)) break;
    const std::string normal = normalize_word(word);
    if (index.word_id(normal) || std::find(q.leftover.begin(), q.leftover.end(), normal) == q.leftover.end()) break;
    erase_leftover(q, word);
  }
}

void drop_limit_words(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label) return;
  const std::size_t start = label_start(q);
  if (start == 0 || start >= q.asked_words.size() || !listed(kSuperlatives, q.asked_words[start - 1])) return;
  const bool limit_stated = std::any_of(tokens.begin(), tokens.end(), [](const QuestionToken& t) {
    return t.kind == TokenKind::Word && listed(kLimitWords, t.lower);
  });
  if (!limit_stated) return;
  // What the body can do at the limit: "it can hold", "the stone can have", "can safely carry".
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  bool can = false;
  for (std::size_t i = clause.start; i < end; ++i) {
    if (is_word(tokens, i) && (tokens[i].lower == "can" || tokens[i].lower == "could")) can = true;
  }
  if (can) erase_leftover(q, q.asked_words[start - 1]);
}

}  // namespace velk
