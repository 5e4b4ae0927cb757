// Word normalisation: the one form in which the question reader compares words; and the cutting
// and joining of words that the reader's parts share.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The lengths and first bytes of a list's words, as bits: a word whose bit is clear is none of
// them. Most words of a question are told so by one test, before any comparison.
class WordSieve {
 public:
  template <std::size_t N>
  explicit WordSieve(const std::array<std::string_view, N>& words) {
    for (const std::string_view w : words) add(w);
  }
  void add(std::string_view word) { bits_.set(slot(word)); }
  bool may_hold(std::string_view word) const { return bits_.test(slot(word)); }

 private:
  static std::size_t slot(std::string_view word) {
    const std::size_t first = word.empty() ? 0 : static_cast<unsigned char>(word.front()) % 32;
    return word.size() % 32 * 32 + first;
  }
  std::bitset<1024> bits_;
};

// Lower-case words that carry no content, in their fixed order.
extern const std::array<std::string_view, 110> stop_words;
bool is_stop_word(std::string_view word);

// One lower-case word to its normal form: single Greek letters to their names, plural endings
// removed ("batteries" -> "battery", "joules" -> "joule"; "mass", "radius", "axis" stay).
std::string normalize_word(std::string_view word);

// The normalised content words of a text, in order, repeats kept; a hyphenated word also gives
// its pieces ('x-ray' -> 'x-ray', "x", "ray").
std::vector<std::string> text_words(std::string_view text);

// The lower text of a word token with every apostrophe removed ("what's" -> "whats").
std::string without_apostrophes(std::string_view word);

// The pieces of a text cut at every `separator`, in text order, empty pieces kept:
// "x-rays--beam" at '-' gives "x", "rays", "", "beam"; "" gives one empty piece.
std::vector<std::string_view> text_pieces(std::string_view text, char separator);
// The same without the empty pieces.
std::vector<std::string_view> nonempty_pieces(std::string_view text, char separator);

// The word is one of the list's.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) {
  // Asked of every question word: the length and the first byte rule most entries out before
  // any comparison of bytes.
  for (const std::string_view w : words) {
    if (w.size() == word.size() && (w.empty() || w.front() == word.front()) && w == word) return true;
  }
  return false;
}

// The items with the separator between each two.
std::string join(std::span<const std::string> items, std::string_view separator);

}  // namespace velk
