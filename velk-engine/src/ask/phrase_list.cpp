/*
 * Phrases are read into word lists once, and each is known from then on by its position in the
 * list. Construction files those positions under first words, then parts them by second word and
 * sets the sieve bits; both steps must be done before a lookup. A question's words then pass the
 * sieve, the first-word table and, in the full match, the comparison of the remaining words. The
 * last part builds such lists from a pack's labels and terms, keeping positions in step so that
 * one index serves parallel lists.
 */
#include "ask/phrase_list.h"

#include <algorithm>

#include "ask/readings.h"
#include "ask/tokens.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

// The result refers into `terms` or to the shared empty array, so `terms` must outlive its use.
const JsonArray& term_list(const Json& terms, std::string_view name) {
  static const JsonArray empty;
  const Json* list = terms.is_object() ? terms.find(name) : nullptr;
  return list != nullptr && list->is_array() ? list->as_array() : empty;
}

std::string text_of(const Json& value) { return value.is_string() ? value.as_string() : std::string(); }

std::string member_text(const Json& item, std::string_view name) {
  const Json* member = item.is_object() ? item.find(name) : nullptr;
  return member != nullptr ? text_of(*member) : std::string();
}

namespace {

// What `phrase_may_occur` tells from the text alone: a plain phrase (ASCII letters and cuts, not
// too long) can occur only where its first word does; a phrase of no word never; any other may.
enum class FirstWordRule { Never, ByFirstWord, Always };

constexpr std::string_view kCuts = " -_";

// "peak-to-peak" goes by its first word, "5 V" is always allowed because of the digit, and "--" or
// an empty phrase never occurs.
FirstWordRule first_word_rule(std::string_view phrase) {
  if (phrase.size() > kQuestionCharLimit) return FirstWordRule::Always;
  for (const char c : phrase) {
    if (!is_ascii_letter(c) && kCuts.find(c) == std::string_view::npos) return FirstWordRule::Always;
  }
  return phrase.find_first_not_of(kCuts) == std::string_view::npos ? FirstWordRule::Never : FirstWordRule::ByFirstWord;
}

// A plain phrase's first run of letters, lower-cased.
std::string first_word(std::string_view phrase) {
  // Needs a phrase with at least one letter, or `substr` would throw. For " peak-to" the start is
  // 1 and the next cut 5, giving "peak"; with no later cut the count is huge and `substr` stops at
  // the end.
  const std::size_t start = phrase.find_first_not_of(kCuts);
  return lower_ascii(phrase.substr(start, phrase.find_first_of(kCuts, start) - start));
}

}  // namespace

PhraseList::PhraseList(std::vector<std::string> texts) {
  words_.reserve(texts.size());
  stray_.assign(texts.size(), false);
  for (const std::string& text : texts) {
    const auto i = static_cast<std::uint32_t>(words_.size());
    // Stored whatever the rule says, so that positions match those of `texts`.
    words_.push_back(phrase_words(text));
    switch (first_word_rule(text)) {
      case FirstWordRule::Never: break;
      case FirstWordRule::ByFirstWord: {
        const std::string first = first_word(text);
        // `phrase_words` may yield another first word than the letters of the text, or none;
        // matching from the filed word onwards would then miss the phrase.
        stray_[i] = words_.back().empty() || words_.back().front() != first;
        by_first_[first].filed.push_back(i);
        break;
      }
      case FirstWordRule::Always:
        always_.push_back(i);
        // Its words can stand only where their first one does.
        if (!words_.back().empty()) by_first_[words_.back().front()].anywhere.push_back(i);
        break;
    }
  }
  sift_first_words();
}

// Different words may share a slot, so a set bit proves nothing, while a clear bit rules the word
// out. "peak" gives 112 * 131 + 107 * 7 + 4 = 15425, which is slot 3137 modulo 4096.
std::size_t PhraseList::sieve_slot(std::string_view word) {
  if (word.empty()) return 0;
  const auto first = static_cast<unsigned char>(word.front());
  const auto last = static_cast<unsigned char>(word.back());
  return (first * 131u + last * 7u + word.size()) % kFirstWordSieveBits;
}

// Runs once, after all filing: the parted lists are appended to without being cleared, so a second
// run would double them.
void PhraseList::sift_first_words() {
  first_word_sieve_.reset();
  for (auto& [word, phrases] : by_first_) {
    first_word_sieve_.set(sieve_slot(word));
    for (const std::uint32_t i : phrases.filed) {
      if (stray_[i]) {
        phrases.stray.push_back(i);
      } else if (words_[i].size() == 1) {
        phrases.single.push_back(i);
      } else {
        // Index 1 exists here: an empty word list is either stray or was not filed.
        phrases.by_second[words_[i][1]].push_back(i);
      }
    }
  }
}

PhraseList PhraseList::of_words(std::vector<std::vector<std::string>> words) {
  PhraseList list;
  list.words_ = std::move(words);
  list.stray_.assign(list.words_.size(), false);
  for (std::uint32_t i = 0; i < list.words_.size(); ++i) {
    // An empty list keeps its position but is never found.
    if (!list.words_[i].empty()) list.by_first_[list.words_[i].front()].filed.push_back(i);
  }
  list.sift_first_words();
  return list;
}

std::vector<std::uint32_t> PhraseList::may_occur(std::span<const std::string> words) const {
  std::vector<std::uint32_t> found = always_;
  for (std::size_t w = 0; w < words.size(); ++w) {
    // A repeated word would add its filed phrases twice, and nothing later removes duplicates
    // here.
    if (std::find(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(w), words[w]) !=
        words.begin() + static_cast<std::ptrdiff_t>(w)) {
      continue;  // a word met before
    }
    if (!first_word_sieve_.test(sieve_slot(words[w]))) continue;
    const auto hit = by_first_.find(words[w]);
    if (hit != by_first_.end()) found.insert(found.end(), hit->second.filed.begin(), hit->second.filed.end());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A phrase found through its first word is tried only where that word stands, so each word of
// the question costs one lookup whatever the length of the list.
std::vector<std::uint32_t> PhraseList::occurring(std::span<const std::string> words) const {
  std::vector<std::uint32_t> found;
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (!first_word_sieve_.test(sieve_slot(words[at]))) continue;
    const auto hit = by_first_.find(words[at]);
    if (hit == by_first_.end()) continue;
    // The phrases met here begin with this word: their other words are compared.
    const std::span<const std::string> rest = words.subspan(at);
    // Starts at the second word because the lookup has matched the first, so the phrase must not
    // be empty. The size test comes first to keep `std::equal` within the question: three words
    // cannot stand where two remain.
    auto stands_here = [&](const std::vector<std::string>& phrase) {
      return phrase.size() <= rest.size() && std::equal(phrase.begin() + 1, phrase.end(), rest.begin() + 1);
    };
    for (const std::uint32_t i : hit->second.anywhere) {
      if (stands_here(words_[i])) found.push_back(i);
    }
    // A phrase whose words do not begin with the word it is filed under may stand anywhere.
    for (const std::uint32_t i : hit->second.stray) {
      if (words_occur(words_[i], words)) found.push_back(i);
    }
    found.insert(found.end(), hit->second.single.begin(), hit->second.single.end());
    // The question's last word has no second word to look up.
    if (rest.size() < 2 || hit->second.by_second.empty()) continue;
    const auto second = hit->second.by_second.find(rest[1]);
    if (second == hit->second.by_second.end()) continue;
    for (const std::uint32_t i : second->second) {
      if (stands_here(words_[i])) found.push_back(i);
    }
  }
  std::sort(found.begin(), found.end());
  // A word that stands twice in the question can report the same phrase twice.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

namespace {

std::vector<std::string> term_texts(const Json& terms, std::string_view name) {
  std::vector<std::string> texts;
  for (const Json& item : term_list(terms, name)) texts.push_back(text_of(item));
  return texts;
}

std::vector<std::string> term_phrases(const Json& terms, std::string_view name) {
  std::vector<std::string> texts;
  for (const Json& item : term_list(terms, name)) texts.push_back(member_text(item, "phrase"));
  return texts;
}

}  // namespace

const std::set<std::string, std::less<>>* ReaderPhrases::label_words_of(const std::string& kind,
                                                                      const std::string& role) const {
  const auto found = label_words_by_slot.find({kind, role});
  return found != label_words_by_slot.end() ? &found->second : nullptr;
}

// The result keeps pointers to the pack's labels, so the pack must outlive it unchanged.
ReaderPhrases read_pack_phrases(const Pack& pack) {
  std::vector<std::pair<std::string_view, const PhraseLabel*>> labels;
  labels.reserve(pack.labels.size());
  for (const auto& [phrase, label] : pack.labels) labels.emplace_back(phrase, &label);
  std::sort(labels.begin(), labels.end());

  ReaderPhrases phrases;
  std::vector<std::string> label_texts;
  for (const auto& [phrase, label] : labels) {
    phrases.labels.push_back(label);
    label_texts.emplace_back(phrase);
  }
  phrases.label_words = PhraseList(std::move(label_texts));
  std::vector<std::vector<std::string>> runs;
  // Run i belongs to label i, even when no words are left in it.
  for (std::size_t i = 0; i < phrases.label_words.size(); ++i) runs.push_back(without_of_fillers(phrases.label_words.words(i)));
  phrases.label_runs = PhraseList::of_words(std::move(runs));
  phrases.unsupported = PhraseList(term_texts(pack.terms, "unsupported"));
  phrases.refine = PhraseList(term_texts(pack.terms, "refine"));
  phrases.setting = PhraseList(term_texts(pack.terms, "setting"));
  phrases.qualifier = PhraseList(term_texts(pack.terms, "qualifier"));
  for (const Json& item : term_list(pack.terms, "sign")) {
    // An item that is no text still takes a place, keeping positions equal to the pack's.
    phrases.sign.push_back(item.is_string() ? phrase_words(item.as_string()) : std::vector<std::string>());
  }
  for (std::uint32_t i = 0; i < phrases.refine.size(); ++i) {
    const std::vector<std::string>& words = phrases.refine.words(i);
    // Length is counted in code points, not bytes, so an accented letter does not help a short
    // word reach the limit.
    if (words.size() == 1 && code_point_count(words.front()) >= kPrefixPhraseLength) phrases.refine_prefixes.push_back(i);
  }
  for (const auto& [phrase, label] : pack.labels) {
    // Labels of the same kind and role pool their words in one set.
    auto& words = phrases.label_words_by_slot[{label.kind, label.role}];
    for (std::string& w : text_words(phrase)) words.insert(std::move(w));
  }
  phrases.context = PhraseList(term_phrases(pack.terms, "context"));
  phrases.implied = PhraseList(term_phrases(pack.terms, "implied"));
  return phrases;
}

}  // namespace velk
