// The not-read notice: the question could not be tied to a capability; its message and the
// closest capabilities as chips, the first of them open below.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/app.h"
#include "theme/palette.h"

namespace telmor {

struct NoticeClicks {
  bool close = false;
  std::optional<std::uint64_t> chosen;  // a chip's number, from 1
};

// The contents of the notice `width` wide; `page` is the open capability, if any.
NoticeClicks draw_not_read_notice(App& app, const Palette& palette, float width, const NotRead& state,
                                  std::string_view question, const CapabilityPage* page);

}  // namespace telmor
