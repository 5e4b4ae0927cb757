// The model page: a header card that introduces the model, and its capabilities by topic as
// cards in one to three columns inside a scrolling body card.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "front/data.h"
#include "theme/palette.h"
#include "ui/rect.h"

namespace telmor {

// Draws into the rectangle; nothing when the catalogue has no entry with the model id.
void draw_model_page(App& app, const Palette& palette, std::string_view model, const Rect& rect);

// The capabilities of all the entry's topics.
std::size_t capability_count(const IndexModel& entry);

// "{} capabilities in {} topics · version {}".
std::string model_counts_line(const IndexModel& entry);

// One column per 340 points of the width less 6, at least 1 and at most 3.
int card_columns(float width);

// The topic indices of each column: topic i goes into column i mod columns.
std::vector<std::vector<std::size_t>> deal_topics(std::size_t topics, int columns);

}  // namespace telmor
