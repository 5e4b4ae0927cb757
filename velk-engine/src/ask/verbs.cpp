// Question and decision verbs, and pack phrases as word lists.
#include "ask/verbs.h"

#include <algorithm>

#include "ask/words.h"
#include "velk/text.h"

namespace velk {

const std::array<std::string_view, 14> question_verbs = {
    "how",     "what",    "find",    "give",     "which",     "state",    "obtain",
    "compute", "express", "predict", "estimate", "evaluate", "calculate", "determine"};

// A question that opens with one of these decides or sets up rather than asks for a value.
const std::array<std::string_view, 50> decision_openings = {
    "verify",   "check", "show", "prove", "decide", "test",  "confirm", "is",    "are",     "does",
    "do",       "can",   "will", "would", "should", "could", "if",      "given", "suppose", "assume",
    "consider", "let",   "use",  "using", "with",   "for",   "in",      "a",     "an",      "there",
    "we",       "i",     "you",  "they",  "it",     "here",  "this",    "that",  "these",   "those",
    "imagine",  "assess", "tell", "say",  "on",     "at",    "after",   "when",  "two",     "three"};

// "What's its period?" asks as "what" does.
bool is_question_verb(std::string_view word) {
  // Asked of most words of every question: most are ruled out before any comparison.
  static const WordSieve sieve = [] {
    WordSieve verbs(question_verbs);
    for (const std::string_view what : {"what's", "whats", "what’s"}) verbs.add(what);
    return verbs;
  }();
  if (!sieve.may_hold(word)) return false;
  return listed(question_verbs, word) || word == "what's" || word == "whats" || word == "what’s";
}

constexpr std::array<std::string_view, 9> kAuxiliaryVerbs = {"does", "do",    "did",  "will",  "would",
                                                             "can",  "could", "must", "should"};
constexpr std::array<std::string_view, 6> kSubjectPronouns = {"it", "they", "he", "she", "we", "you"};

bool is_auxiliary_verb(std::string_view word) { return listed(kAuxiliaryVerbs, word); }

bool is_subject_pronoun(std::string_view word) { return listed(kSubjectPronouns, word); }

// The asked phrase of the first readers follows the same rule.
std::vector<std::string> decision_verb(std::span<const QuestionToken> tokens) { return asked_phrase_words(tokens); }

namespace {

// The question words of a plain text without its tokens: its runs between blanks, lower-cased,
// without apostrophes, as many as the tokens would be.
std::vector<std::string> plain_phrase_words(std::string_view text) {
  std::vector<std::string> words;
  words.reserve(plain_word_bound(text));
  for_each_plain_word(text, [&](std::string_view run) {
    std::string& word = words.emplace_back(lower_ascii(run));
    std::erase(word, '\'');
  });
  return words;
}

}  // namespace

std::vector<std::string> phrase_words(std::string_view text) {
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  // Pack phrases are plain mostly, and read for every question.
  if (is_plain_words(spaced)) return plain_phrase_words(spaced);
  return question_words(tokenize_question(spaced));
}

bool words_occur(std::span<const std::string> phrase, std::span<const std::string> words) {
  if (phrase.empty() || phrase.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

// A phrase of ASCII letters, blanks, "-" and "_" reads as its runs of letters, lower-cased. When
// its first run is none of the words it cannot occur, and needs no word list: most of the pack's
// phrases, asked about every question, are such.
bool phrase_may_occur(std::string_view phrase, std::span<const std::string> words) {
  constexpr std::string_view kCuts = " -_";
  if (phrase.size() > kQuestionCharLimit) return true;
  for (const char c : phrase) {
    if (!is_ascii_letter(c) && kCuts.find(c) == std::string_view::npos) return true;
  }
  const std::size_t start = phrase.find_first_not_of(kCuts);
  if (start == std::string_view::npos) return false;  // no word at all
  const std::string first = lower_ascii(phrase.substr(start, phrase.find_first_of(kCuts, start) - start));
  return std::find(words.begin(), words.end(), first) != words.end();
}

bool phrase_occurs(std::string_view phrase, std::span<const std::string> words) {
  return phrase_may_occur(phrase, words) && words_occur(phrase_words(phrase), words);
}

}  // namespace velk
