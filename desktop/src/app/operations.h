// What changes the page and starts the workers: opening a capability (plainly, for an action,
// or with the values of a question's reading), computing, asking, the worked example and the
// ask box's example question. All of them run on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "app/app.h"
#include "intent/screen_context.h"

namespace telmor {

// The opened page; nothing for another model or an unknown capability.
CapabilityPage* open_capability(App& app, WindowContext& context, std::string_view model,
                                std::string_view capability, bool compute);
void open_capability_for_action(App& app, WindowContext& context, std::string_view model,
                                std::string_view capability);
// Opens the capability with the values of the last question's reading.
void go_to_capability(App& app, WindowContext& context, std::string_view model, std::string_view capability);

// Starts the page's computation, or shows at once the one its answer brought.
void start_compute(App& app, WindowContext& context);
// The page an answer opens and the inputs it computes with, as the window fills them; called on
// the ask worker.
std::optional<PageToCompute> answer_page(const QuestionResult& result);
void ask_question(App& app, WindowContext& context);

// The hint of the ask box: "Ask in words, e.g. {}".
std::string example_question(const App& app);

// The worked example back in every field, and the default target.
void reset_inputs(CapabilityInfo& info);

// The model page or the capability named by the launch option "model/capability".
void open_at_start(App& app, WindowContext& context, std::string_view open);

}  // namespace telmor
