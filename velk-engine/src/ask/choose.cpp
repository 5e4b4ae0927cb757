// Choosing among readings: negation and the lists of rival readings.
#include "ask/choose.h"

#include <fmt/format.h>

#include <algorithm>

#include "ask/verbs.h"
#include "velk/ask.h"
#include "ask/words.h"
#include "velk/text.h"

namespace velk {

const std::array<std::string_view, 27> negating_words = {
    "no",       "not",       "nor",       "cant",       "dont",          "isnt",            "wont",
    "omit",     "never",     "arent",     "except",     "ignore",        "rather",          "cannot",
    "doesnt",   "without",   "neither",   "instead",    "neglect",       "ignoring",        "shouldnt",
    "omitting", "excluding", "clockwise", "neglecting", "anticlockwise", "counterclockwise"};

namespace {

constexpr std::array<std::string_view, 2> kLeavingOut = {"ignoring", "neglecting"};
constexpr std::array<std::string_view, 4> kIdealised = {"resistance", "friction", "drag", "gravity"};
// "Ignore air resistance." as an instruction leaves out only what the model never holds; gravity
// left out that way changes the physics asked.
constexpr std::array<std::string_view, 2> kLeaveOut = {"ignore", "neglect"};
constexpr std::array<std::string_view, 3> kNeverHeld = {"resistance", "friction", "drag"};

// "ignoring losses", "ignoring everything else": the model holds no losses and no other effect
// than its relation's, whichever way they are left out.
constexpr std::array<std::array<std::string_view, 2>, 6> kNothingElse = {{{"losses", ""},
                                                                          {"heat", "losses"},
                                                                          {"energy", "losses"},
                                                                          {"everything", "else"},
                                                                          {"all", "else"},
                                                                          {"other", "effects"}}};

// The number of words of such a phrase at `j`, or 0.
std::size_t nothing_else_at(std::span<const std::string> words, std::size_t j) {
  for (const auto& phrase : kNothingElse) {
    if (j >= words.size() || words[j] != phrase[0]) continue;
    if (phrase[1].empty()) return 1;
    if (j + 1 < words.size() && words[j + 1] == phrase[1]) return 2;
  }
  return 0;
}

// "(no air resistance)", "without air drag": air the model never holds, said absent.
constexpr std::array<std::string_view, 2> kAbsent = {"no", "without"};
constexpr std::array<std::string_view, 2> kAirEffects = {"resistance", "drag"};

// The words that open any of the above.
constexpr std::array<std::string_view, 6> kIdealisationOpenings = {"ignoring", "neglecting", "ignore", "neglect", "no", "without"};

bool says_no_air_effect(std::span<const std::string> words, std::size_t i) {
  return i + 2 < words.size() && listed(kAbsent, words[i]) && words[i + 1] == "air" && listed(kAirEffects, words[i + 2]);
}

// "ignore gravity and drag" where the relation assumes "no gravity or air drag": what is left
// out is what the relation already leaves out.
constexpr std::array<std::string_view, 4> kAllLeftOut = {"ignore", "neglect", "ignoring", "neglecting"};

bool left_out_as_assumed(std::span<const std::string> after, std::span<const std::string> assumption) {
  if (after.empty() || assumption.empty() || assumption.front() != "no") return false;
  auto assumed = [&](const std::string& word) {
    return std::find(assumption.begin(), assumption.end(), word) != assumption.end();
  };
  if (!assumed(after[0])) return false;
  return !(after.size() > 2 && after[1] == "and" && !is_stop_word(after[2]) && !assumed(after[2]));
}

}  // namespace

bool opens_idealisation(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Most words open none: the first words of every opening, in one list, are tested first.
    if (!listed(kIdealisationOpenings, words[i])) continue;
    if (listed(kLeavingOut, words[i]) || listed(kLeaveOut, words[i]) || says_no_air_effect(words, i)) return true;
  }
  return false;
}

std::vector<std::string> without_idealisations(std::span<const std::string> words, std::vector<std::string>* left_out_phrases) {
  std::vector<std::string> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (says_no_air_effect(words, i)) {
      if (left_out_phrases != nullptr) left_out_phrases->push_back(join(words.subspan(i, 3), " "));
      i += 2;
      continue;
    }
    const bool leaving = listed(kLeavingOut, words[i]);
    if (leaving || listed(kLeaveOut, words[i])) {
      if (const std::size_t n = nothing_else_at(words, i + 1); n > 0) {
        if (left_out_phrases != nullptr) left_out_phrases->push_back(join(words.subspan(i, n + 1), " "));
        i += n;
        continue;
      }
      std::size_t j = i + 1;
      if (j < words.size() && words[j] == "air") ++j;
      auto left_out = [&](std::string_view word) { return leaving ? listed(kIdealised, word) : listed(kNeverHeld, word); };
      if (j < words.size() && left_out(words[j])) {
        // "ignoring gravity and drag"
        if (j + 2 < words.size() && words[j + 1] == "and" && left_out(words[j + 2])) j += 2;
        if (left_out_phrases != nullptr) left_out_phrases->push_back(join(words.subspan(i, j + 1 - i), " "));
        i = j;
        continue;
      }
    }
    out.push_back(words[i]);
  }
  return out;
}

namespace {

// Every question word is asked: most are ruled out before any comparison.
bool may_negate(std::string_view word) {
  static const WordSieve sieve(negating_words);
  return sieve.may_hold(word);
}

// "the greatest current it can carry without exceeding its rating": "without" before the limit it
// stays within asks for that limit; it negates nothing the relation holds.
constexpr std::array<std::string_view, 6> kWithinLimitWords = {"exceeding", "breaking", "snapping", "overheating", "overloading",
                                                               "burning"};

}  // namespace

std::optional<std::string> negation_doubt(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!may_negate(word) || !listed(negating_words, word)) continue;
    if (word == "without" && i + 1 < words.size() && listed(kWithinLimitWords, words[i + 1])) continue;
    return fmt::format("the word '{}' changes the meaning in a way this reader does not read", word);
  }
  return std::nullopt;
}

void add_negation_doubt(std::vector<Reading>& readings, std::span<const QuestionToken> tokens) {
  const std::optional<std::string> doubt = negation_doubt(without_idealisations(question_words(tokens)));
  if (!doubt) return;
  for (Reading& r : readings) r.doubts.push_back(*doubt);
}

namespace {

bool is_negating(std::string_view word) {
  return std::find(negating_words.begin(), negating_words.end(), word) != negating_words.end();
}

// "slip" and "slipping", "drag" and "drag": one word is the other or begins it.
constexpr std::size_t kStemLength = 4;

bool same_stem(std::string_view a, std::string_view b) {
  if (a.size() < kStemLength || b.size() < kStemLength) return a == b;
  return starts_with(a, b) || starts_with(b, a);
}

// An assumption that leaves out what `word` names: "no gravity or air drag", "rolls without slipping".
constexpr std::size_t kNegatedReach = 4;

bool assumes_without(std::span<const std::string> assumption, std::string_view word) {
  for (std::size_t k = 0; k < assumption.size(); ++k) {
    if (!is_negating(assumption[k])) continue;
    for (std::size_t j = k + 1; j < assumption.size() && j <= k + kNegatedReach; ++j) {
      if (same_stem(assumption[j], word)) return true;
    }
  }
  return false;
}

}  // namespace

bool negations_assumed(std::span<const std::string> words, std::span<const std::string> assumptions) {
  std::vector<std::vector<std::string>> assumed;
  assumed.reserve(assumptions.size());
  for (const std::string& a : assumptions) assumed.push_back(phrase_words(a));
  bool any = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!is_negating(words[i])) continue;
    if (i + 1 >= words.size() || is_stop_word(words[i + 1])) return false;
    // "ignore gravity and drag" of a relation that assumes "no gravity or air drag"; "(no slip)"
    // of one that rolls without slipping.
    const std::span<const std::string> run = words.subspan(i, 2);
    const bool held = std::any_of(assumed.begin(), assumed.end(), [&](const std::vector<std::string>& a) {
      return words_occur(run, a) || assumes_without(a, words[i + 1]) ||
             (listed(kAllLeftOut, words[i]) && left_out_as_assumed(words.subspan(i + 1), a));
    });
    if (!held) return false;
    any = true;
  }
  return any;
}

void add_negation_doubt(const Pack& pack, std::vector<Reading>& readings, std::span<const QuestionToken> tokens) {
  add_negation_doubt(pack, readings, without_idealisations(question_words(tokens)));
}

void add_negation_doubt(const Pack& pack, std::vector<Reading>& readings, std::span<const std::string> words) {
  const std::optional<std::string> doubt = negation_doubt(words);
  if (!doubt) return;
  for (Reading& r : readings) {
    const Relation* relation = find_by_key(pack.relations, r.key);
    if (relation != nullptr && negations_assumed(words, relation->assumptions)) continue;
    r.doubts.push_back(*doubt);
  }
}

std::vector<const Reading*> collect_optional_then_list(const Reading* first, std::span<const Reading* const> list) {
  std::vector<const Reading*> out;
  out.reserve(list.size() + 1);
  if (first != nullptr) out.push_back(first);
  out.insert(out.end(), list.begin(), list.end());
  return out;
}

std::vector<std::string> reading_keys(std::span<const Reading* const> readings) {
  std::vector<std::string> keys;
  keys.reserve(readings.size());
  for (const Reading* r : readings) keys.push_back(r->key);
  return keys;
}

}  // namespace velk
