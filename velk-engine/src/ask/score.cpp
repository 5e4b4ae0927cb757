// Capability scoring and the typo-tolerant matcher.
#include "ask/score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ask/index.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr float kNameBonus = 4.0f;
constexpr float kTypedPrefixWeight = 0.85f;
constexpr float kPrefixWeight = 0.7f;
constexpr float kOneEditWeight = 0.65f;
constexpr float kTwoEditWeight = 0.5f;

// Levenshtein distance from one fixed word of at most 64 characters to many others, with the
// bit-parallel recurrence of Myers and Hyyrö: one column of the distance table per machine word.
class EditPattern {
 public:
  static constexpr std::size_t kMaxLength = 64;

  explicit EditPattern(std::u32string_view a) : length_(a.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (a[i] < kAscii) {
        ascii_[a[i]] |= bit;
        continue;
      }
      auto it = std::find_if(other_.begin(), other_.end(), [&](const auto& e) { return e.first == a[i]; });
      if (it == other_.end()) {
        other_.emplace_back(a[i], bit);
      } else {
        it->second |= bit;
      }
    }
  }

  std::size_t distance(std::u32string_view b) const {
    if (length_ == 0) return b.size();
    const std::uint64_t mask = length_ == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length_) - 1;
    const std::uint64_t last = std::uint64_t{1} << (length_ - 1);
    std::uint64_t pv = mask;
    std::uint64_t mv = 0;
    std::size_t score = length_;
    for (char32_t c : b) {
      const std::uint64_t eq = positions(c);
      const std::uint64_t xv = eq | mv;
      const std::uint64_t xh = ((((eq & pv) + pv) & mask) ^ pv) | eq;
      std::uint64_t ph = mv | (~(xh | pv) & mask);
      std::uint64_t mh = pv & xh;
      if (ph & last) {
        ++score;
      } else if (mh & last) {
        --score;
      }
      // The top row of the table grows by one per character of b.
      ph = ((ph << 1) | 1) & mask;
      mh = (mh << 1) & mask;
      pv = mh | (~(xv | ph) & mask);
      mv = ph & xv;
    }
    return score;
  }

 private:
  static constexpr char32_t kAscii = 128;

  std::uint64_t positions(char32_t c) const {
    if (c < kAscii) return ascii_[c];
    for (const auto& [letter, bits] : other_) {
      if (letter == c) return bits;
    }
    return 0;
  }

  std::size_t length_;
  std::array<std::uint64_t, kAscii> ascii_{};
  std::vector<std::pair<char32_t, std::uint64_t>> other_;
};

// Whether a and b are at most k edits apart (k small): common ends cost nothing, and a first
// character that differs is replaced, dropped or inserted.
bool within_edits(std::u32string_view a, std::u32string_view b, std::size_t k) {
  while (!a.empty() && !b.empty() && a.front() == b.front()) {
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  while (!a.empty() && !b.empty() && a.back() == b.back()) {
    a.remove_suffix(1);
    b.remove_suffix(1);
  }
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > k) return false;
  if (a.empty() || b.empty()) return true;  // the gap is the distance
  if (k == 0) return false;
  return within_edits(a.substr(1), b.substr(1), k - 1) || within_edits(a.substr(1), b, k - 1) ||
         within_edits(a, b.substr(1), k - 1);
}

bool better_expansion(const Expansion& a, const Expansion& b) {
  if (a.weight != b.weight) return a.weight > b.weight;
  return a.word < b.word;
}

// One vocabulary word against the typed word; the weight of the match, or 0 for none.
float match_weight(std::string_view word, std::u32string_view word_chars, const EditPattern& pattern,
                   std::string_view v, std::u32string_view v_chars, bool typing) {
  const std::size_t c = word_chars.size();
  if (v == word) return 1.0f;
  if (c <= 1) return 0.0f;
  const float prefix = typing ? kTypedPrefixWeight : kPrefixWeight;
  if (c <= 3) return starts_with(v, word) && (typing || c == 3) ? prefix : 0.0f;
  if (starts_with(v, word)) return prefix;
  const std::size_t allowance = c < 7 ? 1 : 2;
  const std::u32string_view a = word_chars.substr(0, kEditWindow);
  const std::u32string_view b = v_chars.substr(0, kEditWindow);
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > allowance) return 0.0f;
  const std::size_t d = pattern.distance(b);
  if (d > allowance) return 0.0f;
  return d < 2 ? kOneEditWeight : kTwoEditWeight;
}

template <class CharsOf>
QueryWord fuzzy_over(std::span<const std::string> vocabulary, CharsOf chars_of, std::string_view word, bool typing) {
  const std::vector<char32_t> decoded = code_points(word);
  const std::u32string_view word_chars(decoded.data(), decoded.size());
  const EditPattern pattern(word_chars.substr(0, kEditWindow));
  QueryWord out;
  for (std::size_t i = 0; i < vocabulary.size(); ++i) {
    const float weight = match_weight(word, word_chars, pattern, vocabulary[i], chars_of(i), typing);
    if (weight > 0.0f) out.push_back({vocabulary[i], weight});
  }
  std::sort(out.begin(), out.end(), better_expansion);
  if (out.size() > kExpansionLimit) out.resize(kExpansionLimit);
  return out;
}

}  // namespace

std::optional<std::size_t> bounded_edit_distance(std::u32string_view a, std::u32string_view b, std::size_t limit) {
  if (a.size() <= EditPattern::kMaxLength) {
    const std::size_t d = EditPattern(a).distance(b);
    return d <= limit ? std::optional<std::size_t>(d) : std::nullopt;
  }
  // Row by row over a; stops once every prefix distance exceeds the limit.
  std::vector<std::size_t> row(b.size() + 1);
  std::vector<std::size_t> next(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    std::size_t smallest = next[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, substitution});
      smallest = std::min(smallest, next[j]);
    }
    if (smallest > limit) return std::nullopt;
    row.swap(next);
  }
  if (row[b.size()] > limit) return std::nullopt;
  return row[b.size()];
}

QueryWord fuzzy_matches(std::span<const std::string> vocabulary, std::string_view word, bool typing) {
  std::vector<std::u32string> chars;
  chars.reserve(vocabulary.size());
  for (const std::string& v : vocabulary) {
    const std::vector<char32_t> decoded = code_points(v);
    chars.emplace_back(decoded.begin(), decoded.end());
  }
  return fuzzy_over(vocabulary, [&](std::size_t i) { return std::u32string_view(chars[i]); }, word, typing);
}

// The same matches as the pass over every word, found through the index: the exact word and the
// words it begins are one range of the sorted vocabulary, and only words whose length and letters
// leave room for the allowed edits reach the edit distance.
QueryWord fuzzy_matches(const ReaderIndex& index, std::string_view word, bool typing) {
  const std::vector<char32_t> decoded = code_points(word);
  const std::u32string_view word_chars(decoded.data(), decoded.size());
  const std::size_t c = word_chars.size();
  const std::vector<std::string>& vocabulary = index.vocabulary;
  QueryWord out;
  const auto first = std::lower_bound(vocabulary.begin(), vocabulary.end(), word);
  const bool known = first != vocabulary.end() && *first == word;
  const auto id_of = [&](auto it) { return static_cast<std::uint32_t>(it - vocabulary.begin()); };
  if (known) out.push_back({*first, 1.0f, id_of(first)});
  const float prefix = typing ? kTypedPrefixWeight : kPrefixWeight;
  if (c >= 2 && (c >= 4 || typing || c == 3)) {
    for (auto it = known ? first + 1 : first; it != vocabulary.end() && starts_with(*it, word); ++it) {
      out.push_back({*it, prefix, id_of(it)});
    }
  }
  if (c >= 4) {
    const std::size_t allowance = c < 7 ? 1 : 2;
    const std::u32string_view a = word_chars.substr(0, kEditWindow);
    // Every word within the allowed edits shares a form with none, one or two characters
    // dropped; the forms find the candidates and within_edits decides.
    const std::vector<DroppedForms::Form>& forms = index.dropped_forms->of(index.vocabulary_chars);
    std::vector<std::uint32_t> candidates;
    for (const std::uint64_t h : dropped_form_hashes(a, allowance)) {
      auto it = std::lower_bound(forms.begin(), forms.end(), DroppedForms::Form{h, 0});
      for (; it != forms.end() && it->first == h; ++it) candidates.push_back(it->second);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const std::uint32_t id : candidates) {
      const std::string& v = vocabulary[id];
      if (starts_with(v, word) || v == word) continue;  // matched above
      const std::u32string_view b = std::u32string_view(index.vocabulary_chars[id]).substr(0, kEditWindow);
      if (within_edits(a, b, 1)) {
        out.push_back({v, kOneEditWeight, id});
      } else if (allowance == 2 && within_edits(a, b, 2)) {
        out.push_back({v, kTwoEditWeight, id});
      }
    }
  }
  std::sort(out.begin(), out.end(), better_expansion);
  if (out.size() > kExpansionLimit) out.resize(kExpansionLimit);
  return out;
}

std::vector<CapabilityScore> score_capabilities(const ReaderIndex& index, std::span<const QueryWord> words) {
  const std::size_t n = index.entries.size();
  std::vector<float> sums(n, 0.0f);
  std::vector<float> best(n, 0.0f);
  std::vector<bool> exact(index.vocabulary.size(), false);
  bool any_exact = false;
  // The entries whose best is above 0 for the current word: only they add to their sums.
  std::vector<std::size_t> touched;
  for (const QueryWord& query : words) {
    for (const Expansion& x : query) {
      const std::optional<std::uint32_t> id = index.word_id(x);
      // A word outside the vocabulary is in no field.
      if (!id) continue;
      if (x.weight >= 1.0f) exact[*id] = any_exact = true;
      const float w = index.word_weights[*id];
      for (const WordPosting& p : index.postings[*id]) {
        // The product grows with the field weight, so the heaviest field holding the word decides.
        const float product = p.field_weight * x.weight * w;
        if (std::isnan(product)) continue;
        if (best[p.entry] == 0.0f && product > 0.0f) touched.push_back(p.entry);
        best[p.entry] = std::max(best[p.entry], product);
      }
    }
    for (const std::size_t e : touched) {
      sums[e] += best[e];
      best[e] = 0.0f;
    }
    touched.clear();
  }

  std::vector<CapabilityScore> scores;
  for (std::size_t e = 0; e < n; ++e) {
    if (sums[e] > 0.0f) scores.push_back({e, sums[e]});
  }
  if (any_exact) {
    for (CapabilityScore& s : scores) {
      const NameWords& names = index.name_words[s.position];
      const float total = names.total_weight;
      if (!(total > 0.0f)) continue;
      float found = 0.0f;
      // The ids are those of the name's words that are in the vocabulary, in the same order.
      for (const std::uint32_t id : names.ids) {
        if (exact[id]) found += index.word_weights[id];
      }
      s.score = s.score + kNameBonus * found / total;
    }
  }
  // Scores are collected by position, so the position decides last as a stable sort would.
  if (index.key_ranks.size() == n) {
    std::sort(scores.begin(), scores.end(), [&](const CapabilityScore& a, const CapabilityScore& b) {
      if (a.score != b.score) return a.score > b.score;
      const std::uint32_t ka = index.key_ranks[a.position], kb = index.key_ranks[b.position];
      return ka != kb ? ka < kb : a.position < b.position;
    });
    return scores;
  }
  std::stable_sort(scores.begin(), scores.end(), [&](const CapabilityScore& a, const CapabilityScore& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.position].key < index.entries[b.position].key;
  });
  return scores;
}

}  // namespace velk
