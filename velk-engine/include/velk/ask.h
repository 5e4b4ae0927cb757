// The question entry: one worded question to one reply object, read on the documented-form road
// or, when no documented question matches, on the reader road.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velk/json.h"

namespace velk {

struct Model;
struct Pack;
struct Reading;
struct ReaderIndex;
struct CapabilityScore;

inline constexpr std::size_t kAskCharLimit = 2000;
inline constexpr std::size_t kFormMatchLimit = 17;
inline constexpr std::size_t kQueryWordLimit = 60;
inline constexpr std::size_t kProcedureCandidateLimit = 12;
inline constexpr float kProcedureCandidateShare = 0.3f;
inline constexpr std::size_t kDebugLineLimit = 8;
inline constexpr std::size_t kAlternativeLimit = 4;

// Never fails: every outcome, every refusal included, is a reply. Set VELK_ASK_DEBUG=1 to have
// the ranked readings listed on standard error.
Json ask(const Model& model, std::string_view question);
// The same over a pack alone (the reader needs nothing else of the model).
Json ask(const Pack& pack, std::string_view question);

// {"outcome", "capability": null, "inputs": {}, "target": null, "message"}.
Json reply_with_outcome(std::string_view outcome, std::string_view message);

// Higher score first, equal scores by key in byte order; stable.
void sort_readings(std::vector<Reading>& readings);

// The reader road's decision over readings already ranked: the one solved, or the refusal.
// `candidates` name the alternatives when nothing reads the question.
Json choose_reading(const Pack& pack, const ReaderIndex& index, const std::vector<Reading>& readings,
                    std::span<const CapabilityScore> candidates, std::span<const std::string> wording_doubts);

// One line of the VELK_ASK_DEBUG listing, without its line feed.
std::string reading_debug_line(const Reading& reading);

// The first record whose key equals `key` byte for byte.
template <class Record>
const Record* find_by_key(const std::vector<Record>& records, std::string_view key) {
  for (const Record& record : records) {
    if (record.key == key) return &record;
  }
  return nullptr;
}

}  // namespace velk
