// A search word as written.
#include "ask/search_word.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/words.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr float kSlipWeight = 0.65f;  // as one edit of the matcher
// Words this short get no edits from the matcher: their written plurals stand in for them.
constexpr std::size_t kShortStem = 4;

bool begins_or_is(const Expansion& x, std::string_view normal) { return starts_with(x.word, normal); }

// A word that ends in letters its short normal form dropped ("lens" is "len") was typed to its
// end: the longer words of the vocabulary must begin with it as written ("length" does not).
void drop_unwritten_prefixes(QueryWord& matches, std::string_view normal, std::string_view written) {
  if (normal == written || code_point_count(normal) >= kShortStem) return;
  std::erase_if(matches, [&](const Expansion& x) {
    return x.word != normal && starts_with(x.word, normal) && !starts_with(x.word, written);
  });
}

// The short vocabulary words v whose plural v + "s" normalises to v and lies one edit from the
// word ("lense" for "lens", which is "len"). v is at most two edits from the word, so the two
// share a form with up to two letters dropped.
void add_plural_slips(const ReaderIndex& index, QueryWord& matches, std::string_view word) {
  const std::vector<char32_t> decoded = code_points(word);
  if (decoded.size() < kShortStem) return;
  const std::u32string_view chars = std::u32string_view(decoded.data(), decoded.size()).substr(0, kEditWindow);
  const std::vector<DroppedForms::Form>& forms = index.dropped_forms->of(index.vocabulary_chars);
  std::vector<std::uint32_t> candidates;
  for (const std::uint64_t h : dropped_form_hashes(chars, 2)) {
    auto it = std::lower_bound(forms.begin(), forms.end(), DroppedForms::Form{h, 0});
    for (; it != forms.end() && it->first == h; ++it) candidates.push_back(it->second);
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const std::uint32_t id : candidates) {
    const std::u32string& v = index.vocabulary_chars[id];
    if (v.size() >= kShortStem || v.size() + 2 < decoded.size()) continue;
    std::u32string plural = v;
    plural += U's';
    if (!bounded_edit_distance(chars, std::u32string_view(plural).substr(0, kEditWindow), 1)) continue;
    const std::string& text = index.vocabulary[id];
    if (normalize_word(text + "s") != text) continue;
    const bool known = std::any_of(matches.begin(), matches.end(), [&](const Expansion& x) { return x.word == text; });
    if (!known) matches.push_back({text, kSlipWeight, id});
  }
}

}  // namespace

QueryWord search_word_matches(const ReaderIndex& index, std::string_view word, bool typing) {
  const std::string normal = normalize_word(word);
  QueryWord matches = fuzzy_matches(index, normal, typing);
  drop_unwritten_prefixes(matches, normal, word);
  const bool found = std::any_of(matches.begin(), matches.end(),
                                 [&](const Expansion& x) { return begins_or_is(x, normal); });
  if (!found) {
    add_plural_slips(index, matches, word);
    std::sort(matches.begin(), matches.end(), [](const Expansion& a, const Expansion& b) {
      if (a.weight != b.weight) return a.weight > b.weight;
      return a.word < b.word;
    });
    if (matches.size() > kExpansionLimit) matches.resize(kExpansionLimit);
  }
  return matches;
}

}  // namespace velk
