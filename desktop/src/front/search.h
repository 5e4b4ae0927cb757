// The desktop's capability search: the engine's ranked hits with the catalogue's names and
// topics, and a one-entry cache, since the navigation panel repeats its query every frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/data.h"

namespace telmor {

struct SearchHit {
  std::string key;
  std::string name;
  std::string topic;
  std::string model_display;
  std::string_view model = kModelId;  // static text
  float score = 0.0f;
  friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// Name and topic from the catalogue when it lists the key; else the given name (the key when
// that is empty) and topic. `model` must be static text.
SearchHit lookup_hit(std::string_view model, std::string_view key, std::string_view name, std::string_view topic,
                     float score);

// The names of the hits, in order (a choice is matched against what the list shows).
std::vector<std::string> hit_keys(const std::vector<SearchHit>& hits);

// The engine's hits (the JSON text of its array) as SearchHits, ranked: score descending, then
// model id, then key; a stable sort, so full ties keep the engine's order.
std::vector<SearchHit> hits_from_engine_text(std::string_view text, std::size_t limit);

// The engine's search: the JSON text of its hits for a query and a limit.
using EngineSearch = std::function<std::string(std::string_view query, std::size_t limit)>;
std::string engine_search(std::string_view query, std::size_t limit);

// A search with its own one-entry cache. The lock is held only to look up and to store, never
// while the engine searches; a fault under the lock switches the cache off for good.
class SearchFrontEnd {
 public:
  explicit SearchFrontEnd(EngineSearch engine) : engine_(std::move(engine)) {}

  // Leading white space is dropped, trailing white space is part of the query.
  std::vector<SearchHit> search(std::string_view query, std::size_t limit);

 private:
  struct Entry {
    std::string query;
    std::size_t limit = 0;
    std::vector<SearchHit> hits;
  };

  std::optional<std::vector<SearchHit>> cached(std::string_view query, std::size_t limit);
  void store(std::string_view query, std::size_t limit, const std::vector<SearchHit>& hits);

  EngineSearch engine_;
  std::mutex mutex_;
  bool poisoned_ = false;  // under mutex_
  std::optional<Entry> entry_;
};

// The process-wide search front end over the engine.
std::vector<SearchHit> search(std::string_view query, std::size_t limit);

}  // namespace telmor
