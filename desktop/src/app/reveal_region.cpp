/*
 * Turns a region name into changes of the open page's state, which later frames draw from; nothing
 * is drawn or scrolled here. Names with a number or symbol are checked against the page before the
 * first change. The fields for the narrow and the wide layout are set without asking which one is
 * in use.
 */
#include "app/reveal_region.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>

namespace telmor {
namespace {

constexpr std::string_view kFigurePrefix = "figure:";
constexpr std::string_view kInputPrefix = "input:";

// The figure from 0 that "figure:N" names, when the page has it.
std::optional<std::size_t> named_figure(std::string_view region, const CapabilityPage& page) {
  const std::string_view digits = region.substr(kFigurePrefix.size());
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Parsing stops at the first character that is no digit, so the end is checked too: "2x" is
  // refused, as are an empty and an overflowing number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (number < 1 || number > page.figures.size()) return std::nullopt;
  return number - 1;
}

void show_figures(CapabilityPage& page, std::size_t index) {
  page.narrow_tab = PageTab::Figures;
  page.wide_shows_explanation = false;
  page.selected_figure = index;
  page.reveal_figure = index;
}

}  // namespace

bool reveal_region(App& app, std::string_view region) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr) return false;
  if (region.starts_with(kFigurePrefix)) {
    const std::optional<std::size_t> index = named_figure(region, *page);
    if (!index) return false;
    show_figures(*page, *index);
    return true;
  }
  if (region == "figures") {
    if (page->figures.empty()) return false;
    // The selection may lie past the last figure: with two figures and index 5 selected, index 1
    // is shown. The empty case has returned above, so the subtraction cannot wrap.
    show_figures(*page, std::min(page->selected_figure, page->figures.size() - 1));
    return true;
  }
  if (region == "inputs") {
    page->narrow_tab = PageTab::Inputs;
    return true;
  }
  if (region.starts_with(kInputPrefix)) {
    const std::string_view symbol = region.substr(kInputPrefix.size());
    const bool found = std::any_of(page->info.inputs.begin(), page->info.inputs.end(),
                                   [&](const InputField& field) { return field.symbol == symbol; });
    if (!found) return false;
    page->narrow_tab = PageTab::Inputs;
    // Copied, because the page keeps the symbol after the caller's text may be gone.
    page->reveal_input = std::string(symbol);
    return true;
  }
  if (region == "explanation") {
    page->narrow_tab = PageTab::Explanation;
    page->wide_shows_explanation = true;
    return true;
  }
  return false;
}

}  // namespace telmor
