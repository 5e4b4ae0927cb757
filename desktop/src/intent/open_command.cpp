// "open kinetic energy", "go to the thin lens", "open corvel": this model, or the capability that
// the words name, found through the search; a close call runs the search and asks.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "front/data.h"
#include "front/search.h"
#include "intent/navigation.h"
#include "intent/references.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kOpenVerbs[] = {"open up", "open",   "go to",       "take me to", "show me",  "show",
                                           "bring up", "load",  "launch",      "navigate to", "switch to", "i want",
                                           "jump to",  "start", "use",         "pull up",     "display",
                                           // A page seen before: "go back to the lens page".
                                           "go back to", "back to", "return to", "get back to", "take me back to"};
// Dropped only at the front of the name, whereas kGenericWords are dropped wherever they stand.
constexpr std::string_view kLeadingDropped[] = {"a", "an", "up", "my", "the"};
constexpr std::string_view kGenericWords[] = {"capability", "calculator", "page",  "one",     "model", "tool",
                                              "app",        "screen",     "please", "section", "topic"};
// Words about the size of a figure: "show me the graph bigger" is given back as not recognised
// instead of failing as an unknown capability.
constexpr std::string_view kFigureGuard[] = {"zoom", "bigger", "larger", "smaller", "enlarged", "fullscreen"};

constexpr std::size_t kOpenHits = 12;
constexpr float kCloseCall = 0.8f;  // a second hit scoring this much of the first is as likely
// Limits the names in the sentence only; the candidates themselves are not cut.
constexpr std::size_t kNamedCandidates = 4;

// Lower case, "-" and "_" as blanks.
std::string model_key(std::string_view text) {
  std::string key = velk::lower_unicode(text);
  std::replace_if(key.begin(), key.end(), [](char c) { return c == '-' || c == '_'; }, ' ');
  return key;
}

// The whole query must equal the display name or the id after model_key, so a part of a name does
// not match. The pointer refers to an entry of the index, and null means no model has that name.
const IndexModel* model_named(std::string_view query) {
  const std::string wanted = model_key(query);
  for (const IndexModel& entry : model_index()) {
    if (model_key(entry.display) == wanted || model_key(entry.id) == wanted) return &entry;
  }
  return nullptr;
}

bool holds_inputs(const SearchHit& hit, std::span<const std::string> symbols) {
  // Inputs are looked up by key among this model's capabilities, so a hit from another model never
  // counts as holding them.
  if (hit.model != kModelId) return false;
  const std::optional<CapabilityInfo> info = capability_by_name(hit.key);
  if (!info || info->inputs.empty()) return false;
  // Every symbol must be an input, and one that is missing rejects the hit. Case is ignored, so
  // "M" matches an input "m". An empty list would accept any capability that has inputs, so the
  // caller asks only when there are symbols.
  return std::all_of(symbols.begin(), symbols.end(), [&](const std::string& symbol) {
    return std::any_of(info->inputs.begin(), info->inputs.end(), [&](const InputField& field) {
      return velk::lower_ascii(field.symbol) == velk::lower_ascii(symbol);
    });
  });
}

// At least two thirds of the query's stems are among the hit's words.
bool hit_fits(const SearchHit& hit, std::span<const std::string> query) {
  const std::vector<std::string> stems =
      text_stems(fmt::format("{} {} {} {}", hit.name, hit.key, hit.topic, hit.model_display));
  const auto met = static_cast<std::size_t>(std::count_if(query.begin(), query.end(), [&](const std::string& stem) {
    return std::find(stems.begin(), stems.end(), stem) != stems.end();
  }));
  // Whole-number form of met / size >= 2/3: of three stems two are enough (6 >= 6), but of two
  // stems both are needed (3 >= 4 fails). A query without stems lets every hit through.
  return 3 * met >= 2 * query.size();
}

// "ohm's" as "ohm": a name's possessive is matched by the name itself.
PhraseWord without_possessive(PhraseWord word) {
  for (std::string* text : {&word.raw, &word.lower}) {
    // The size test keeps a word that is nothing but "'s" from becoming empty.
    if (text->size() > 2 && (text->ends_with("'s") || text->ends_with("'S"))) text->resize(text->size() - 2);
  }
  return word;
}

}  // namespace

// Tries the cheapest certain answer first: an exact model name opens that model, and only then is
// the search run. Hits that share too few stems are dropped, symbols from later clauses narrow the
// rest, and the scores decide between opening and asking.
RecogniserOutcome recognise_open(Words words, std::span<const std::string> later_symbols) {
  const std::optional<std::size_t> verb = longest_leading_phrase(words, kOpenVerbs);
  if (!verb) return not_recognised();
  std::vector<PhraseWord> object;
  for (const PhraseWord& word : words.subspan(*verb)) {
    if (word.lower != "?") object.push_back(word);
  }
  std::size_t first = 0;
  while (first < object.size() && in_list(kLeadingDropped, object[first].lower)) ++first;
  std::vector<PhraseWord> kept;
  for (std::size_t i = first; i < object.size(); ++i) {
    if (!in_list(kGenericWords, object[i].lower)) kept.push_back(without_possessive(object[i]));
  }
  // "open the page" names nothing once the articles and generic words are gone, so it is left
  // unclaimed.
  if (kept.empty()) return not_recognised();
  const std::string query = phrase_text(kept);
  // Stands before the figure guard, so a model whose name contains a word such as "zoom" can still
  // be opened. Without a capability key, the action names the model alone.
  if (const IndexModel* entry = model_named(query)) return recognised({Open{entry->id, std::nullopt}});
  if (any_word_in(words, kFigureGuard)) return not_recognised();

  const std::vector<std::string> stems = query_stems(lower_forms(kept));
  std::vector<SearchHit> fitting;
  for (SearchHit& hit : search(query, kOpenHits)) {
    if (hit_fits(hit, stems)) fitting.push_back(std::move(hit));
  }
  // This is an error, not an unread clause, so the whole phrase fails with the sentence.
  if (fitting.empty()) return phrase_error(fmt::format("no capability matches \"{}\" (try search)", query));
  // These point into the fitting hits, so that vector must not change from here on.
  std::vector<const SearchHit*> candidates;
  if (!later_symbols.empty()) {
    for (const SearchHit& hit : fitting) {
      if (holds_inputs(hit, later_symbols)) candidates.push_back(&hit);
    }
  }
  // When no hit holds all the later symbols, they are ignored and every fitting hit competes
  // again.
  if (candidates.empty()) {
    for (const SearchHit& hit : fitting) candidates.push_back(&hit);
  }
  // Candidates keep the order of the search, and the second is measured against the first: scores
  // 10 and 7 are clear since 7 < 8, while 10 and 9 are a close call. If the symbols ruled out at
  // least one hit, the first that is left is opened whatever the scores.
  const bool clear = candidates.size() == 1 || candidates[1]->score < kCloseCall * candidates[0]->score ||
                     (!later_symbols.empty() && candidates.size() < fitting.size());
  if (clear) return recognised({Open{std::string(candidates[0]->model), candidates[0]->key}});
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::min(candidates.size(), kNamedCandidates); ++i) names.push_back(candidates[i]->name);
  // The search is run as the action so that its results are on screen when "choose 1" comes as the
  // next phrase; recognise_alternative_choice then reads the number against them.
  return recognised({Search{query}},
                    fmt::format("Several capabilities match \"{}\": {}. The search shows them; say \"choose 1\" (or "
                                "another number).",
                                query, joined(names, "; ")));
}

}  // namespace telmor
