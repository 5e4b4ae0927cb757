// Capability search: a few typed words (typos and an unfinished last word tolerated) to ranked
// capabilities with a snippet each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "velk/json.h"

namespace velk {

struct Pack;
struct ReaderIndex;

struct CapabilityHit {
  std::string key;
  std::string name;
  std::string kind;  // "formula" or "procedure"
  std::string topic;
  float score = 0.0f;
  std::string snippet;  // at most 160 characters, then "…" when the text was longer
};

inline constexpr std::size_t kSearchCharLimit = 200;
inline constexpr std::size_t kSearchWordLimit = 12;
inline constexpr std::size_t kSnippetCharLimit = 160;

// The hits of a query against an index, best first, at most `limit`.
std::vector<CapabilityHit> find_capabilities(const ReaderIndex& index, std::string_view query, std::size_t limit);

// {"key", "name", "kind", "topic", "score" (three decimals, null when not finite), "snippet"}.
Json capability_hit_json(const CapabilityHit& hit);

// The compact JSON array text of the hits for this pack; "[]" when no word of the query is usable.
std::string search_capabilities(const Pack& pack, std::string_view query, std::size_t limit);

}  // namespace velk
