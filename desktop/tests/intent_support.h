// Phrase words for the interpreter's tests: a text cut at blanks, and words back to text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "intent/screen_context.h"
#include "intent/words.h"

namespace intent_test {

inline std::vector<telmor::PhraseWord> words_of(const std::string& text) {
  std::vector<telmor::PhraseWord> words;
  std::istringstream stream(text);
  for (std::string raw; stream >> raw;) words.push_back(telmor::phrase_word(raw));
  return words;
}

inline telmor::ScreenInput input(std::string symbol, std::string meaning = {}) {
  telmor::ScreenInput made;
  made.symbol = std::move(symbol);
  made.meaning = std::move(meaning);
  return made;
}

inline std::string text_of(const std::vector<telmor::PhraseWord>& words) {
  std::string text;
  for (const telmor::PhraseWord& word : words) text += (text.empty() ? "" : " ") + word.raw;
  return text;
}

}  // namespace intent_test
