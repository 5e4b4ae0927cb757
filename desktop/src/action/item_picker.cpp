/*
 * Turns text into a selector that holds either a number or words, and a selector into a position
 * in a list of titles. The choice between the two is made once, in parse_item_selector; formatting
 * and picking just follow the kind they find. Search hits go through the same picker as titles, by
 * way of a list of their names. A selector that matches nothing is a failure with a message, not a
 * default position.
 */
#include "action/item_picker.h"

#include <cstdint>
#include <vector>

#include "action/arguments.h"
#include "velk/text.h"

namespace telmor {
namespace {

// White-space separated words; empty pieces dropped.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t word_start = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) {
      // Between two neighbouring spaces start equals word_start, and no piece is added.
      if (start > word_start) words.push_back(text.substr(word_start, start - word_start));
      word_start = pos;
    }
  }
  if (text.size() > word_start) words.push_back(text.substr(word_start));
  return words;
}

}  // namespace

velk::Result<ItemSelector> parse_item_selector(std::string_view text) {
  const std::string_view trimmed = velk::trim_unicode(text);
  if (trimmed.empty()) return velk::fail("give a number (from 1) or words of a title");
  const std::optional<std::uint64_t> number = read_whole_number(trimmed);
  if (!number) return ItemSelector::words(std::string(trimmed));
  if (*number == 0) return velk::fail("numbers count from 1");
  return ItemSelector::number(*number);
}

std::string format_item_selector(const ItemSelector& selector) {
  if (const auto* number = std::get_if<ItemSelector::Number>(&selector.item)) return std::to_string(number->value);
  return std::get<ItemSelector::Words>(selector.item).text;
}

velk::Result<std::size_t> pick_item(const ItemSelector& selector, std::span<const std::string> titles) {
  if (const auto* number = std::get_if<ItemSelector::Number>(&selector.item)) {
    // A number 0 wraps around here and so is never on screen.
    if (number->value - 1 < titles.size()) return static_cast<std::size_t>(number->value - 1);
    return velk::fail("there is no number " + std::to_string(number->value) + ": " + std::to_string(titles.size()) +
                      " on screen");
  }
  const std::string& words = std::get<ItemSelector::Words>(selector.item).text;
  const std::string key = velk::lower_unicode(words);
  std::vector<std::string> lowered;
  lowered.reserve(titles.size());
  // Both searches below use the lowered titles, so they are made once.
  for (const std::string& title : titles) lowered.push_back(velk::lower_unicode(title));
  // This pass covers the whole list before single words are tried, so "map" picks the title "Map"
  // even when "Map of costs" stands above it.
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (lowered[i] == key) return i;
  }
  // Without a single word every title would hold them all: that is no match.
  const std::vector<std::string_view> pieces = words_of(key);
  if (!pieces.empty()) {
    for (std::size_t i = 0; i < lowered.size(); ++i) {
      bool all = true;
      // Pieces match anywhere in the title and in any order: "rate tax" finds "Tax rates".
      for (std::string_view piece : pieces) all = all && lowered[i].find(piece) != std::string::npos;
      if (all) return i;
    }
  }
  return velk::fail("nothing titled \"" + words + "\" on screen");
}

velk::Result<std::size_t> pick_item(const ItemSelector& selector, std::span<const SearchHit> hits) {
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (const SearchHit& hit : hits) names.push_back(hit.name);
  return pick_item(selector, std::span<const std::string>(names));
}

}  // namespace telmor
