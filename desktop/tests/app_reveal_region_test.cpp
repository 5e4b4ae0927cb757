// Bringing a region of the open page into view on an App without a window: what each region
// name asks of the next frames, and the names nothing can bring into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/operations.h"
#include "app/reveal_region.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

struct Asked {
  bool revealed = false;
  PageTab narrow_tab = PageTab::Inputs;
  bool wide_shows_explanation = false;
  std::size_t selected_figure = 0;
  std::optional<std::size_t> reveal_figure;
  std::optional<std::string> reveal_input;
  friend bool operator==(const Asked&, const Asked&) = default;
};

// A thin-lens page with three figures, the explanation in front and the second figure chosen.
Asked ask_for(std::string_view region) {
  WindowContext context;
  auto app = std::make_unique<App>(make_worker_channel());
  open_capability(*app, context, kModelId, "thin_lens", false);
  CapabilityPage* page = capability_page(*app);
  EXPECT_NE(page, nullptr);
  if (page == nullptr) return {};
  page->figures.resize(3);
  page->narrow_tab = PageTab::Explanation;
  page->wide_shows_explanation = true;
  page->selected_figure = 1;
  const bool revealed = reveal_region(*app, region);
  return {revealed,           page->narrow_tab,    page->wide_shows_explanation,
          page->selected_figure, page->reveal_figure, page->reveal_input};
}

TEST(AppRevealRegion, EachPartOfThePageIsAskedForAsAUserWouldShowIt) {
  struct Row {
    const char* region;
    Asked asked;
  };
  const Row rows[] = {
      {"figure:3", {true, PageTab::Figures, false, 2, 2, std::nullopt}},
      {"figure:1", {true, PageTab::Figures, false, 0, 0, std::nullopt}},
      {"figures", {true, PageTab::Figures, false, 1, 1, std::nullopt}},
      {"inputs", {true, PageTab::Inputs, true, 1, std::nullopt, std::nullopt}},
      {"input:f", {true, PageTab::Inputs, true, 1, std::nullopt, "f"}},
      {"explanation", {true, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      // Nothing the page has: nothing changes.
      {"figure:4", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      {"figure:0", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      {"figure:2x", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      {"input:zz", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      {"enlarged", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
      {"search_box", {false, PageTab::Explanation, true, 1, std::nullopt, std::nullopt}},
  };
  for (const Row& row : rows) EXPECT_TRUE(ask_for(row.region) == row.asked) << row.region;
}

TEST(AppRevealRegion, OffAPageNothingIsBroughtIntoView) {
  auto app = std::make_unique<App>(make_worker_channel());
  EXPECT_FALSE(reveal_region(*app, "figure:1"));
  EXPECT_FALSE(reveal_region(*app, "inputs"));
}

}}  // namespace
}  // namespace telmor
