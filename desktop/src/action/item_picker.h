// Naming one item of an on-screen list (figures, search results, readings) by its number from
// 1 or by words of its title, and picking it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "action/action.h"
#include "front/search.h"
#include "velk/result.h"

namespace telmor {

// Digits (an optional "+" before them) that fit 64 bits are a number; any other text is words.
velk::Result<ItemSelector> parse_item_selector(std::string_view text);
// The number's digits or the words unchanged.
std::string format_item_selector(const ItemSelector& selector);

// The position from 0 of the selected item among the titles, in screen order. Words match a
// whole title first, then the first title that holds every word; case is ignored (Unicode).
velk::Result<std::size_t> pick_item(const ItemSelector& selector, std::span<const std::string> titles);
// Search hits are picked by their names.
velk::Result<std::size_t> pick_item(const ItemSelector& selector, std::span<const SearchHit> hits);

}  // namespace telmor
