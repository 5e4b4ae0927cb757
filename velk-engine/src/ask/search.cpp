// Capability search.
#include "velk/search.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ask/index.h"
#include "ask/score.h"
#include "ask/search_word.h"
#include "ask/tokens.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// Multiplied by the average expansion weight over the name's words: a two-word name with one word
// matched exactly and the other not at all gains 3 * (1.0 + 0) / 2 = 1.5.
constexpr float kNameShareBonus = 3.0f;
constexpr float kExactKeyBonus = 10.0f;
constexpr float kNameContainsBonus = 3.0f;
constexpr std::size_t kNameContainsMinChars = 3;

bool ends_in_space(std::string_view text) {
  if (text.empty()) return false;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a space of several
  // bytes such as U+3000 is decoded whole and not from its last byte.
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  std::size_t pos = start;
  return is_unicode_space(next_code_point(text, pos));
}

std::vector<QueryWord> query_words(const ReaderIndex& index, std::string_view q) {
  // Without a space at the end the last word may be incomplete, and only that word is matched with
  // `typing`.
  const bool typed = !ends_in_space(q);
  std::vector<std::string> words;
  for (const QuestionToken& token : tokenize_question(q)) {
    if (token.kind != TokenKind::Word) continue;
    words.push_back(without_apostrophes(token.lower));
    // Stop words use up places in the limit too, since they are dropped only in the loop below,
    // where the last word is known.
    if (words.size() == kSearchWordLimit) break;
  }
  std::vector<QueryWord> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool typing = typed && i + 1 == words.size();
    // A stop word still being typed may be the start of a content word.
    if (is_stop_word(word) && !typing) continue;
    out.push_back(search_word_matches(index, word, typing));
    if (word.find('-') == std::string::npos) continue;
    // A hyphenated word is looked up whole and then piece by piece, each piece as a query word of
    // its own that adds to the score. Pieces are taken as finished words, and one of a single byte
    // is skipped: of "x-ray" only "ray" is looked up again.
    for (const std::string_view piece : text_pieces(word, '-')) {
      if (piece.size() >= 2) out.push_back(fuzzy_matches(index, normalize_word(piece), false));
    }
  }
  return out;
}

// The highest expansion weight per vocabulary word, over all query words; 0 for no expansion.
std::vector<float> expansion_weights(const ReaderIndex& index, const std::vector<QueryWord>& words) {
  // Indexed by vocabulary id, so the ids of name words and of search text words find their weight
  // directly.
  std::vector<float> weights(index.vocabulary.size(), 0.0f);
  for (const QueryWord& query : words) {
    for (const Expansion& x : query) {
      if (std::optional<std::uint32_t> id = index.word_id(x)) weights[*id] = std::max(weights[*id], x.weight);
    }
  }
  return weights;
}

// `as_key`: the query as a key, blanks as "_".
float with_search_bonuses(const ReaderIndex& index, const CapabilityScore& scored, const std::vector<float>& weights,
                          std::string_view ql, std::string_view as_key) {
  const CapabilityEntry& entry = index.entries[scored.position];
  const NameWords& names = index.name_words[scored.position];
  float score = scored.score;
  // Guards the division below. The divisor counts all words of the name, also those without an id,
  // so a name word outside the vocabulary lowers the share.
  if (!names.words.empty()) {
    float sum = 0.0f;
    for (std::uint32_t id : names.ids) sum += weights[id];
    score = score + kNameShareBonus * sum / static_cast<float>(names.words.size());
  }
  // Returns at once, so an exact key gains 10 and not 10 + 3 when the name contains the query as
  // well. The name share above is kept.
  if (!ql.empty() && as_key == entry.lower_key) return score + kExactKeyBonus;
  // The length is counted in characters, not bytes, and the match may start or end inside a word
  // of the name.
  if (code_point_count(ql) >= kNameContainsMinChars && entry.lower_name.find(ql) != std::string::npos) {
    score = score + kNameContainsBonus;
  }
  return score;
}

std::string snippet_of(const ReaderIndex& index, std::size_t position, const std::vector<float>& weights,
                       bool any_snippet_word) {
  const CapabilityEntry& entry = index.entries[position];
  const std::string* text = &entry.snippet;
  if (any_snippet_word) {
    // The word ids run parallel to entry.search_texts, so text_words[i] must belong to
    // search_texts[i]; the first text with a matched word wins.
    const SearchTextWords::EntryTexts& text_words = index.search_text_words->of(index)[position];
    for (std::size_t i = 0; i < entry.search_texts.size(); ++i) {
      const std::vector<std::uint32_t>& ids = text_words[i];
      if (std::any_of(ids.begin(), ids.end(), [&](std::uint32_t id) { return weights[id] > 0.0f; })) {
        text = &entry.search_texts[i];
        break;
      }
    }
  }
  const std::string_view cut = first_characters(*text, kSnippetCharLimit);
  // The cut is a prefix of the text, so equal byte sizes mean that nothing was removed and no
  // ellipsis is due.
  if (cut.size() == text->size()) return *text;
  return std::string(cut) + "\u2026";
}

}  // namespace

// The query is cut first, so word matching and the key and name bonuses work on the same text.
// Bonuses go only to entries that score_capabilities returned: an entry none of whose words match
// stays out even if its name contains the query.
std::vector<CapabilityHit> find_capabilities(const ReaderIndex& index, std::string_view query, std::size_t limit) {
  const std::string_view q = first_characters(query, kSearchCharLimit);
  const std::vector<QueryWord> words = query_words(index, q);
  const std::vector<CapabilityScore> scored = score_capabilities(index, words);
  const std::vector<float> weights = expansion_weights(index, words);
  const std::string ql = lower_unicode(trim_unicode(q));
  std::string as_key = ql;
  std::replace(as_key.begin(), as_key.end(), ' ', '_');

  std::vector<CapabilityScore> ranked;
  ranked.reserve(scored.size());
  for (const CapabilityScore& s : scored) ranked.push_back({s.position, with_search_bonuses(index, s, weights, ql, as_key)});
  // The bonuses can change the order, so the list is sorted again, and the limit may only be
  // applied after this.
  std::stable_sort(ranked.begin(), ranked.end(), [&](const CapabilityScore& a, const CapabilityScore& b) {
    if (a.score != b.score) return a.score > b.score;
    return index.entries[a.position].key < index.entries[b.position].key;
  });

  // Every expansion is a snippet word, whatever its weight; expansions are vocabulary words.
  const bool any_snippet_word = std::any_of(words.begin(), words.end(), [](const QueryWord& w) { return !w.empty(); });
  std::vector<CapabilityHit> hits;
  for (std::size_t i = 0; i < ranked.size() && i < limit; ++i) {
    const CapabilityEntry& entry = index.entries[ranked[i].position];
    hits.push_back({entry.key, entry.name, entry.kind, entry.topic, ranked[i].score,
                    snippet_of(index, ranked[i].position, weights, any_snippet_word)});
  }
  return hits;
}

Json capability_hit_json(const CapabilityHit& hit) {
  Json out = Json::object();
  out.set("key", hit.key);
  out.set("name", hit.name);
  out.set("kind", hit.kind);
  out.set("topic", hit.topic);
  // Three decimals are kept: 7.12345 becomes 7.123. JSON has no number for a score that is not
  // finite, so that case gets a default Json value.
  const double rounded = std::round(static_cast<double>(hit.score) * 1000.0) / 1000.0;
  out.set("score", std::isfinite(rounded) ? Json(rounded) : Json());
  out.set("snippet", hit.snippet);
  return out;
}

std::string search_capabilities(const Pack& pack, std::string_view query, std::size_t limit) {
  // The shared pointer keeps the index alive while the hits are built from it.
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  JsonArray hits;
  for (const CapabilityHit& hit : find_capabilities(*index, query, limit)) hits.push_back(capability_hit_json(hit));
  return write_json(Json(std::move(hits)));
}

}  // namespace velk
