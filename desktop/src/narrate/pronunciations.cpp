// The pronunciation list: its two JSON forms, its order, and the whole-word rewrite of a text.
#include <fmt/format.h>

#include <algorithm>

#include "narrate/settings.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Turns a JSON list or object of written and spoken forms into sorted pairs, and rewrites a text
// in one pass over its code points. apply_pronunciations takes the first pair that fits, so it
// relies on the order made by parse_pronunciations for a longer form to win over its own
// beginning. Spoken text goes straight to the output and is not matched again.
bool is_word(char32_t c) { return velk::is_alphanumeric(c); }

struct Pattern {
  std::vector<char32_t> written;
  // Borrowed from the caller's list, which outlives the patterns.
  const std::string* spoken;
};

}  // namespace

velk::Result<std::vector<Pronunciation>> parse_pronunciations(const velk::Json& value) {
  std::vector<Pronunciation> pairs;
  if (value.is_array()) {
    for (const velk::Json& entry : value.as_array()) {
      if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
        return velk::fail(R"(each entry is ["written", "spoken"])");
      }
      pairs.push_back({entry[0].as_string(), entry[1].as_string()});
    }
  } else if (value.is_object()) {
    for (const velk::JsonMember& entry : value.as_object()) {
      // Skipped before the value is checked, so such a member may hold any JSON.
      if (!entry.key.empty() && entry.key.front() == '_') continue;
      if (!entry.value.is_string()) return velk::fail(fmt::format(R"("{}": the spoken form is text)", entry.key));
      pairs.push_back({entry.key, entry.value.as_string()});
    }
  } else {
    return velk::fail(R"(a pronunciation list is an object {"written": "spoken"})");
  }
  // An empty form could match without moving the scan forward, and apply_pronunciations would
  // never end.
  std::erase_if(pairs, [](const Pronunciation& pair) { return pair.written.empty(); });
  // Length is counted in code points, not bytes. Pairs with the same written form keep their
  // order, so the first one is used.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pronunciation& a, const Pronunciation& b) {
    const std::size_t la = velk::code_point_count(a.written), lb = velk::code_point_count(b.written);
    if (la != lb) return la > lb;
    return a.written < b.written;
  });
  return pairs;
}

std::string apply_pronunciations(const std::vector<Pronunciation>& pronunciations, std::string_view text) {
  if (pronunciations.empty()) return std::string(text);
  std::vector<Pattern> patterns;
  patterns.reserve(pronunciations.size());
  for (const Pronunciation& pair : pronunciations) patterns.push_back({velk::code_points(pair.written), &pair.spoken});
  const std::vector<char32_t> input = velk::code_points(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < input.size()) {
    const bool after_digit = i > 0 && velk::is_ascii_digit(input[i - 1]);
    // A match may also begin right after a digit: with "km" spoken as "kilometres", "5km" becomes
    // "5 kilometres", the space being added below.
    const bool may_begin = i == 0 || !is_word(input[i - 1]) || (after_digit && !velk::is_ascii_digit(input[i]));
    const Pattern* match = nullptr;
    if (may_begin) {
      for (const Pattern& pattern : patterns) {
        const std::size_t end = i + pattern.written.size();
        if (end > input.size()) continue;
        if (!std::equal(pattern.written.begin(), pattern.written.end(), input.begin() + static_cast<std::ptrdiff_t>(i))) {
          continue;
        }
        // The form must end at a word's end, so "km" does not match in "kmh".
        if (end < input.size() && is_word(input[end])) continue;
        match = &pattern;
        break;
      }
    }
    if (match == nullptr) {
      velk::append_utf8(out, input[i]);
      ++i;
      continue;
    }
    if (after_digit) out += ' ';
    out += *match->spoken;
    i += match->written.size();
  }
  return out;
}

}  // namespace telmor
