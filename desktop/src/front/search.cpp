/*
 * Turns a query into ranked hits ready for display. A search drops the query's leading white
 * space, tries the one-entry cache and, on a miss, runs the engine, parses its JSON text, fills in
 * names and topics from the catalogue, sorts, cuts to the limit and stores the list. Lookup and
 * store take the lock separately, so two threads that miss together both run the engine, and the
 * later store replaces the earlier one.
 */
#include "front/search.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "velk/search.h"
#include "corvel/lib.h"
#include "velk/text.h"

namespace telmor {
namespace {

const IndexModel* catalogue_entry(std::string_view model) {
  for (const IndexModel& entry : model_index()) {
    if (entry.id == model) return &entry;
  }
  return nullptr;
}

// A double to single precision without the undefined conversion of values beyond its range.
float to_single(double x) {
  // NaN fails both comparisons and goes through the cast unchanged; 1e39 becomes infinity.
  if (x > FLT_MAX) return INFINITY;
  if (x < -FLT_MAX) return -INFINITY;
  return static_cast<float>(x);
}

// A valid sort order only while no score is NaN, which hits_from_engine_text ensures by leaving
// non-finite scores at 0. Infinities of the same sign tie and fall through to model and key.
bool ranks_before(const SearchHit& a, const SearchHit& b) {
  if (a.score > b.score) return true;
  if (a.score < b.score) return false;
  if (a.model != b.model) return a.model < b.model;
  return a.key < b.key;
}

// Runs the body under the lock; a fault inside leaves the cache switched off.
template <class Body>
auto under_lock(std::mutex& mutex, bool& poisoned, Body body) -> decltype(body()) {
  std::lock_guard<std::mutex> lock(mutex);
  // The value-initialised result is an empty optional for cached, which reads as a miss, and
  // nothing for store.
  if (poisoned) return decltype(body())();
  try {
    return body();
  } catch (...) {
    poisoned = true;
    throw;
  }
}

}  // namespace

SearchHit lookup_hit(std::string_view model, std::string_view key, std::string_view name, std::string_view topic,
                     float score) {
  SearchHit hit;
  hit.key = std::string(key);
  hit.model = model;
  hit.score = score;
  const IndexModel* entry = catalogue_entry(model);
  if (entry != nullptr) {
    hit.model_display = entry->display;
    for (const IndexTopic& listed : entry->topics) {
      for (const IndexCap& cap : listed.caps) {
        // The first topic that lists the key wins, and the caller's name and topic are then
        // ignored.
        if (cap.id == key) {
          hit.name = cap.name;
          hit.topic = listed.name;
          return hit;
        }
      }
    }
  } else {
    hit.model_display = std::string(model);
  }
  // Reached for an unknown model and also for a known one that does not list the key; the latter
  // keeps the catalogue's display name.
  hit.name = std::string(name.empty() ? key : name);
  hit.topic = std::string(topic);
  return hit;
}

std::vector<std::string> hit_keys(const std::vector<SearchHit>& hits) {
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (const SearchHit& hit : hits) names.push_back(hit.name);
  return names;
}

std::vector<SearchHit> hits_from_engine_text(std::string_view text, std::size_t limit) {
  std::vector<SearchHit> hits;
  const velk::Result<velk::Json> parsed = velk::parse_json(text);
  // Unparsable text or a value that is not an array gives an empty list, just like a search
  // without hits.
  if (parsed && parsed->is_array()) {
    for (const velk::Json& element : parsed->as_array()) {
      const velk::Json& key = element["key"];
      if (!key.is_string()) continue;
      float score = 0.0f;
      const velk::Json& engine_score = element["score"];
      if (engine_score.is_number()) {
        const double value = engine_score.as_double();
        if (std::isfinite(value)) score = to_single(value);
      }
      hits.push_back(lookup_hit(kModelId, key.as_string(), element["name"].string_or(), element["topic"].string_or(),
                                score));
    }
  }
  std::stable_sort(hits.begin(), hits.end(), ranks_before);
  // Cutting after the sort drops the lowest ranked: of five hits with limit 3, the best three
  // stay.
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

std::string engine_search(std::string_view query, std::size_t limit) {
  return velk::search_capabilities(corvel::model().pack, query, limit);
}

std::optional<std::vector<SearchHit>> SearchFrontEnd::cached(std::string_view query, std::size_t limit) {
  return under_lock(mutex_, poisoned_, [&]() -> std::optional<std::vector<SearchHit>> {
    // The limit is part of the match, since a list cut to 5 cannot answer a request for 10.
    if (entry_ && entry_->query == query && entry_->limit == limit) return entry_->hits;
    return std::nullopt;
  });
}

void SearchFrontEnd::store(std::string_view query, std::size_t limit, const std::vector<SearchHit>& hits) {
  under_lock(mutex_, poisoned_, [&] { entry_ = Entry{std::string(query), limit, hits}; });
}

std::vector<SearchHit> SearchFrontEnd::search(std::string_view raw_query, std::size_t limit) {
  const std::string_view query = velk::trim_unicode_start(raw_query);
  // Returns before the cache is touched, so a blank query does not displace the stored entry.
  if (query.empty()) return {};
  if (std::optional<std::vector<SearchHit>> hits = cached(query, limit)) return std::move(*hits);
  std::vector<SearchHit> hits = hits_from_engine_text(engine_(query, limit), limit);
  store(query, limit, hits);
  return hits;
}

std::vector<SearchHit> search(std::string_view query, std::size_t limit) {
  // Never destroyed: worker threads may search while the process exits.
  static SearchFrontEnd* const front_end = new SearchFrontEnd(engine_search);
  return front_end->search(query, limit);
}

}  // namespace telmor
