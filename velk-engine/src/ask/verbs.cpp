// Question and decision verbs, and pack phrases as word lists.
#include "ask/verbs.h"

#include <algorithm>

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

bool is_question_verb(std::string_view word) {
  return std::find(question_verbs.begin(), question_verbs.end(), word) != question_verbs.end();
}

// The asked phrase of the first readers follows the same rule.
std::vector<std::string> decision_verb(std::span<const QuestionToken> tokens) { return asked_phrase_words(tokens); }

namespace {

// The question words of a plain text without its tokens: its runs between blanks, lower-cased,
// without apostrophes, as many as the tokens would be.
std::vector<std::string> plain_phrase_words(std::string_view text) {
  std::vector<std::string> words;
  words.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
  for (std::size_t k = text.find_first_not_of(' '); k != std::string_view::npos && words.size() < kQuestionTokenLimit;
       k = text.find_first_not_of(' ', k)) {
    const std::size_t end = std::min(text.find(' ', k), text.size());
    std::string& word = words.emplace_back(text.substr(k, end - k));
    for (char& c : word) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    std::erase(word, '\'');
    k = end;
  }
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

bool phrase_occurs(std::string_view phrase, std::span<const std::string> words) {
  return words_occur(phrase_words(phrase), words);
}

}  // namespace velk
