// Capability scoring: query words, each with its expansions into vocabulary words, rank the
// capabilities of a reader index; and the typo-tolerant matcher that makes the expansions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct ReaderIndex;

struct Expansion {
  std::string word;     // a vocabulary word
  float weight = 1.0f;  // 1.0 for the word itself, lower for prefixes and near misses
  std::uint32_t id = ~std::uint32_t{0};  // the word's vocabulary position, when the matcher knows it
};

using QueryWord = std::vector<Expansion>;

struct CapabilityScore {
  std::size_t position = 0;  // in ReaderIndex::entries
  float score = 0.0f;
};

// Every capability with a score above 0, best first (equal scores by key in byte order).
std::vector<CapabilityScore> score_capabilities(const ReaderIndex& index, std::span<const QueryWord> words);

inline constexpr std::size_t kExpansionLimit = 40;
inline constexpr std::size_t kEditWindow = 40;  // characters compared by the edit distance

// The vocabulary words a normalised word may stand for: itself, longer words it begins, words
// one or two edits away; at most kExpansionLimit, best first. `typing`: the word may be
// incomplete.
QueryWord fuzzy_matches(std::span<const std::string> vocabulary, std::string_view word, bool typing);
// The same over the index's vocabulary, with its characters already decoded.
QueryWord fuzzy_matches(const ReaderIndex& index, std::string_view word, bool typing);

// Levenshtein distance over characters, or none once every prefix distance exceeds `limit`.
std::optional<std::size_t> bounded_edit_distance(std::u32string_view a, std::u32string_view b, std::size_t limit);

}  // namespace velk
