// Picking an item by its number or title: the first line selects, every further line is one
// title on screen.
#include <vector>

#include "action/item_picker.h"
#include "fuzz_target.h"

CORVEL_FUZZ_TARGET(picker) {
  auto [selector_text, rest] = corvel_fuzz::split_line(data);
  velk::Result<telmor::ItemSelector> selector = telmor::parse_item_selector(selector_text);
  if (!selector) return;
  (void)telmor::parse_item_selector(telmor::format_item_selector(*selector));
  std::vector<std::string> titles;
  while (!rest.empty()) {
    auto [title, next] = corvel_fuzz::split_line(rest);
    titles.emplace_back(title);
    rest = next;
  }
  velk::Result<std::size_t> picked = telmor::pick_item(*selector, titles);
  if (picked && *picked >= titles.size()) __builtin_trap();
}
