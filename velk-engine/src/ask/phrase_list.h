// Pack phrases read once into their question words, and found among a question's words through
// their first word: a question looks only at the phrases that begin with one of its words, in
// the list's order, with the same answers as `phrase_may_occur` and `phrase_occurs`.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velk/expr.h"
#include "velk/json.h"

namespace velk {

struct Pack;
struct PhraseLabel;

// The pack's "terms" read leniently: a missing list, or one of another JSON type, is empty; a
// missing or non-text item reads as the empty text.
const JsonArray& term_list(const Json& terms, std::string_view name);
std::string text_of(const Json& value);
std::string member_text(const Json& item, std::string_view name);

class PhraseList {
 public:
  PhraseList() = default;
  // Each phrase's words are `phrase_words` of its text.
  explicit PhraseList(std::vector<std::string> texts);
  // Word lists given as they are, each found through its first word.
  static PhraseList of_words(std::vector<std::vector<std::string>> words);

  std::size_t size() const { return words_.size(); }
  const std::vector<std::string>& words(std::size_t i) const { return words_[i]; }

  // Ascending positions of the phrases that `phrase_may_occur` among `words` allows.
  std::vector<std::uint32_t> may_occur(std::span<const std::string> words) const;
  // Ascending positions of the phrases that occur among `words`, as `phrase_occurs` says.
  std::vector<std::uint32_t> occurring(std::span<const std::string> words) const;

 private:
  std::vector<std::vector<std::string>> words_;
  struct FirstWordPhrases {
    std::vector<std::uint32_t> filed;     // the phrases whose first word this is
    std::vector<std::uint32_t> anywhere;  // of `always_`, those whose words begin with it
    // `filed` parted by how a question's words are matched against them: the phrases of this one
    // word, those of more words by their second word, and the stray ones.
    std::vector<std::uint32_t> single;
    std::unordered_map<std::string, std::vector<std::uint32_t>, ShortNameHash, std::equal_to<>> by_second;
    std::vector<std::uint32_t> stray;
  };
  std::unordered_map<std::string, FirstWordPhrases, ShortNameHash, std::equal_to<>> by_first_;
  std::vector<std::uint32_t> always_;  // phrases that their first word cannot rule out
  std::vector<bool> stray_;            // filed under a first word that their words do not begin with
  // A word's first and last letters and length, of every first word filed: most words of a
  // question are ruled out by one bit, before they are hashed.
  static constexpr std::size_t kFirstWordSieveBits = 4096;
  static std::size_t sieve_slot(std::string_view word);
  void sift_first_words();  // also parts each `filed` list
  std::bitset<kFirstWordSieveBits> first_word_sieve_;
};

// The pack's phrases that the formula reader looks for in every question, in the order it
// looks: the labels by their phrase, and the term lists item by item.
struct ReaderPhrases {
  std::vector<const PhraseLabel*> labels;  // ascending by phrase
  PhraseList label_words;                  // the labels' phrases
  PhraseList label_runs;                   // their words without the fillers of an "of"-phrase
  PhraseList unsupported;                  // "unsupported" texts
  PhraseList refine;                       // "refine" texts
  PhraseList setting;                      // "setting" texts
  PhraseList qualifier;                    // "qualifier" texts
  std::vector<std::vector<std::string>> sign;  // phrase_words of each "sign" item; none for an item that is no text
  PhraseList context;                      // "context" items' phrases
  PhraseList implied;                      // "implied" items' phrases
  std::vector<std::uint32_t> refine_prefixes;  // the "refine" words that also stand for words they begin
  // The words of every label's phrase, by the label's kind and role.
  std::map<std::pair<std::string, std::string>, std::set<std::string, std::less<>>> label_words_by_slot;

  const std::set<std::string, std::less<>>* label_words_of(const std::string& kind, const std::string& role) const;
};

// A one-word phrase of at least this many letters ("decelerat") also stands for the words it begins.
inline constexpr std::size_t kPrefixPhraseLength = 6;

ReaderPhrases read_pack_phrases(const Pack& pack);

}  // namespace velk
