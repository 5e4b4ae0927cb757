// perform_action, one function per kind of action:
//
//   names      model and capability names, symbols and choices compared
//   pages      home, search, choose, open, ask
//   inputs     set, find, compute, reset, tab
//   figures    figure, enlarge, next and previous
//   readings   reading, close reading (the not-read notice and the reading banner)
//   window     close, about, theme, nav, scroll, resize, copy answer
#include "app/perform.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "action/item_picker.h"
#include "app/frame.h"
#include "app/operations.h"
#include "front/captions.h"
#include "front/data.h"
#include "front/search.h"
#include "app/lookups.h"
#include "velk/text.h"

namespace telmor {
namespace {

using Reply = velk::Result<velk::Json>;

// Shared by search and choose, so that an index chosen refers to the same list whose length was
// reported. The reported count therefore stops at 60.
inline constexpr std::size_t kSearchLimit = 60;
inline constexpr std::string_view kNoPage = "no capability is open (open one first)";

// Success with nothing to report: an empty JSON value.
Reply done() { return velk::Json(); }

// ---------------------------------------------------------------------------------------------
// Names

// The excluded symbol is the one a formula is solved for: it cannot be set.
InputField* find_input(std::vector<InputField>& inputs, const std::optional<std::string>& excluded,
                       std::string_view name) {
  for (InputField& field : inputs) {
    if (excluded && field.symbol == *excluded) continue;
    // ASCII case is the only difference allowed for, and the first match wins.
    if (same_ascii(field.symbol, name)) return &field;
  }
  return nullptr;
}

// Returns the list's own spelling, so that what gets stored is the declared choice and not the
// text the user typed.
const std::string* find_choice(std::span<const std::string> choices, std::string_view value) {
  for (const std::string& choice : choices) {
    if (same_ascii(choice, value)) return &choice;
  }
  return nullptr;
}

// True when a list row with the id "model/capability" is present and selected; a row that is
// present but not selected does not count.
bool is_same_capability_path(const std::vector<ScreenItem>& items, std::string_view model,
                             std::string_view capability) {
  const std::string id = fmt::format("{}/{}", model, capability);
  return std::any_of(items.begin(), items.end(),
                     [&](const ScreenItem& item) { return item.selected && item.id == id; });
}

// With 3 results and index 4 it reads "there are 3 search results, not 4". An empty list gets its
// own message, since no index would help there.
std::string search_count_error(std::size_t hits, std::uint64_t index) {
  if (hits == 0) return "there are no search results (search first)";
  return fmt::format("there are {} search results, not {}", hits, index);
}

std::vector<std::string> collect_item_names(const std::vector<SearchHit>& hits) {
  std::vector<std::string> names;
  names.reserve(hits.size());
  for (const SearchHit& hit : hits) names.push_back(hit.name);
  return names;
}

// ---------------------------------------------------------------------------------------------
// Pages

Reply go_home(App& app) {
  app.page = HomePage{};
  // With no open path, no capability counts as open. The last question's reading stays in
  // app.reading, so go_to_capability can still use it.
  app.open_path.reset();
  app.not_read.reset();
  return done();
}

// Only sets the text and moves the selection to the first row; opening a result is left to
// perform_choose. The reply carries the number of results.
Reply perform_search(App& app, const Search& action) {
  app.search_text = action.text;
  app.search_selection = 0;
  velk::Json reply = velk::Json::object();
  reply.set("results", velk::Json(search(action.text, kSearchLimit).size()));
  return reply;
}

// Runs the search again on the current search text instead of keeping results, so the index
// (counted from 1) refers to what that text finds now. Index 1 is hits[0].
Reply perform_choose(App& app, WindowContext& context, const Choose& action) {
  const std::vector<SearchHit> hits = search(app.search_text, kSearchLimit);
  const std::uint64_t i = action.index - 1;  // an index of 0 wraps past every list
  if (action.index == 0 || i >= hits.size()) return velk::fail(search_count_error(hits.size(), action.index));
  app.search_selection = i;
  const SearchHit hit = hits[i];
  open_capability_for_action(app, context, hit.model, hit.key);
  return done();
}

Reply perform_open(App& app, WindowContext& context, const Open& action) {
  // VELK_TRY returns the error at once. Both names are resolved before anything changes, so a
  // wrong one leaves the page as it is.
  VELK_TRY(model, resolve_model(action.model));
  if (!action.capability) {
    app.page = HomePage{};
    app.open_path.reset();
    // A model without a capability shows the home page and asks only for the model's row to be
    // brought into view; the empty second part stands for the model itself.
    app.reveal = PagePath{std::string(model), std::string()};
    app.not_read.reset();
    return done();
  }
  VELK_TRY(capability, find_capability_in_model(model, *action.capability));
  // A row the list already shows selected needs no bringing into view.
  const bool shown = is_same_capability_path(app.previous_regions.items, model, capability);
  open_capability_for_action(app, context, model, capability);
  // Has to follow the opening, which sets app.reveal. `shown` was worked out beforehand, from the
  // rows recorded before this page opened.
  if (shown) app.reveal.reset();
  return done();
}

Reply perform_ask(App& app, WindowContext& context, const Ask& action) {
  // ask_question would ignore a blank question silently; checking here gives the caller an error
  // and leaves the ask box untouched.
  if (velk::trim_unicode(action.question).empty()) return velk::fail("give a question");
  app.ask_text = action.question;
  // Only starts the job: success means the question was sent, not that it was answered.
  ask_question(app, context);
  return done();
}

// ---------------------------------------------------------------------------------------------
// Inputs

velk::Result<CapabilityPage*> require_open_capability(App& app) {
  CapabilityPage* page = capability_page(app);
  if (page == nullptr) return velk::fail(std::string(kNoPage));
  return page;
}

// Common to changes of a value and of the target. last_edit holds the time of an edit that no
// computation has yet been started for; start_compute clears it. Neither perform_set nor
// perform_find computes by itself.
void mark_edited(App& app, CapabilityPage& page) {
  page.edited = true;
  page.answers_form_only = false;
  app.last_edit = App::Clock::now();
}

// The input is brought into view and the page counts as edited.
void record_input_edit(App& app, CapabilityPage& page, const InputField& field) {
  set_page_text(app, field.symbol);
  mark_edited(app, page);
}

// Sets one input of the open page in three steps: find the field, split the text into value and
// unit, then store it by the field's type. The symbol being solved for is reported as no input at
// all, because find_input skips it.
Reply perform_set(App& app, const Set& action) {
  VELK_TRY(page, require_open_capability(app));
  InputField* field = find_input(page->info.inputs, page->info.target, action.input);
  if (field == nullptr) return velk::fail(fmt::format("the open capability has no input \"{}\"", action.input));

  ValueText text;
  // A unit given apart is taken as it is, even for an input without one, so that the mismatch can
  // be reported below.
  if (action.unit) {
    text = {std::string(velk::trim_unicode(action.value)), std::string(velk::trim_unicode(*action.unit))};
  } else if (!has_unit(*field)) {
    // The whole text is the value here; looking for a unit in it could cut off part of what was
    // typed.
    text = {std::string(velk::trim_unicode(action.value)), std::string()};
  } else {
    // One text may hold both parts, and value_display_text separates them.
    text = value_display_text(velk::Json(action.value));
  }

  if (field->type == "choice" || field->type == "boolean") {
    // Gives a boolean a list of choices too, so both types share the matching and the error
    // message.
    const std::vector<std::string> booleans{"true", "false"};
    const std::vector<std::string>& choices = field->type == "choice" ? field->choices : booleans;
    // Typing "TRUE" for a boolean stores "true". The listed choices are tried first, so one that
    // is itself called "default" is chosen and does not clear the field.
    if (const std::string* choice = find_choice(choices, text.value)) {
      field->value = *choice;
    } else if (same_ascii(text.value, "default") && !field->required) {
      // An empty value stands for the default, which is why a required input refuses it.
      field->value.clear();
    } else {
      // Nothing has been stored at this point and no edit is recorded.
      return velk::fail(fmt::format("{} is one of: {}", action.input, fmt::join(choices, ", ")));
    }
  } else {
    // The text is stored as typed; whether it is a number is not checked here.
    field->value = text.value;
    // Without a unit in the text the field keeps its present one: "5" typed into a field in km
    // means 5 km.
    if (!text.unit.empty()) {
      if (!has_unit(*field)) {
        // The value is typed in all the same, so the page is the user's and recomputes with it.
        record_input_edit(app, *page, *field);
        return velk::fail(fmt::format("{} has no unit", action.input));
      }
      field->unit = text.unit;
    }
  }
  record_input_edit(app, *page, *field);
  return done();
}

// Changes which symbol the formula is solved for. The former target becomes an ordinary input that
// perform_set accepts again, and the new one can no longer be set.
Reply perform_find(App& app, const Find& action) {
  VELK_TRY(page, require_open_capability(app));
  if (!page->info.formula) {
    return velk::fail("this capability is a procedure: its outputs are fixed (find is for a formula)");
  }
  // Searches all symbols, the present target included, so asking for it again succeeds and still
  // counts as an edit.
  const auto field = std::find_if(page->info.inputs.begin(), page->info.inputs.end(),
                                  [&](const InputField& f) { return same_ascii(f.symbol, action.symbol); });
  if (field == page->info.inputs.end()) {
    return velk::fail(fmt::format("the formula has no symbol \"{}\"", action.symbol));
  }
  // The field's own spelling is stored, because later comparisons with the target are exact.
  page->info.target = field->symbol;
  mark_edited(app, *page);
  return done();
}

// Computes at once with the inputs as they stand. The page no longer answers in form only, but
// whether it counts as edited does not change.
Reply perform_compute(App& app, WindowContext& context) {
  VELK_TRY(page, require_open_capability(app));
  page->answers_form_only = false;
  start_compute(app, context);
  return done();
}

Reply perform_reset(App& app, WindowContext& context) {
  VELK_TRY(page, require_open_capability(app));
  // The inputs must be back before start_compute, which passes them to the job.
  reset_inputs(page->info);
  page->edited = false;
  page->answers_form_only = false;
  start_compute(app, context);
  return done();
}

// The narrow and the wide layout keep separate states. Figures and Explanation set both, so the
// choice holds when the window changes width; Inputs has no wide counterpart and leaves that state
// alone.
Reply perform_tab(App& app, const Tab& action) {
  VELK_TRY(page, require_open_capability(app));
  switch (action.tab) {
    case TabName::Inputs: page->narrow_tab = PageTab::Inputs; break;
    case TabName::Figures:
      page->narrow_tab = PageTab::Figures;
      page->wide_shows_explanation = false;
      break;
    case TabName::Explanation:
      page->narrow_tab = PageTab::Explanation;
      page->wide_shows_explanation = true;
      break;
  }
  return done();
}

// ---------------------------------------------------------------------------------------------
// Figures

// The enlarged figure steps when there is one, else the page's current figure.
Reply step_figure(App& app, bool forward) {
  VELK_TRY(titles, figure_titles_on_screen(app));
  // The count is a divisor below and the page is used without a null check, so
  // figure_titles_on_screen has to succeed only with an open page and at least one title.
  const std::size_t count = titles.size();
  std::size_t& index = app.enlarged_figure ? *app.enlarged_figure : capability_page(app)->selected_figure;
  // Wraps at both ends. With 3 figures, forward from 2 gives 0, and back from 0 gives (0 + 3 - 1)
  // % 3 = 2. Adding the count before subtracting keeps the unsigned index from going below zero.
  index = forward ? (index + 1) % count : (index + count - 1) % count;
  return done();
}

// ---------------------------------------------------------------------------------------------
// Readings

Reply perform_reading(App& app, WindowContext& context, const Reading& action) {
  // The notice comes before the banner, the same order as in perform_close_reading, so both
  // actions refer to the same thing on screen.
  if (app.not_read) {
    const std::vector<std::string> names = collect_item_names(app.not_read->hits);
    velk::Result<std::size_t> i = pick_item(action.selector, names);
    if (!i) return velk::fail(fmt::format("closest capabilities: {}", i.error()));
    const SearchHit hit = app.not_read->hits[*i];
    // Plain open_capability leaves the notice in place, so another of its hits can be picked
    // afterwards. No reading exists here whose values could be placed.
    open_capability(app, context, hit.model, hit.key, true);
    return done();
  }
  if (const QuestionReading* reading = open_capability_entry(app)) {
    const CapabilityPage& page = *capability_page(app);
    // The open page is left out of the list, so the selector counts only the alternatives to it.
    const std::vector<SearchHit> candidates = readings_other_than(*reading, page.model.id, page.capability);
    velk::Result<std::size_t> i = pick_item(action.selector, collect_item_names(candidates));
    if (!i) return velk::fail(fmt::format("other readings: {}", i.error()));
    const SearchHit hit = candidates[*i];
    // This replaces app.page and destroys what `page` refers to, so `page` must not be used after
    // it.
    go_to_capability(app, context, hit.model, hit.key);
    return done();
  }
  return velk::fail("no question's reading is on screen");
}

Reply perform_close_reading(App& app) {
  if (app.not_read) {
    // Only one of the two is closed per call.
    app.not_read.reset();
  } else if (open_capability_entry(app) != nullptr) {
    app.reading_path->second.clear();  // the banner shows only while it names the open page
  } else {
    return velk::fail("no question's banner is on screen");
  }
  return done();
}

// ---------------------------------------------------------------------------------------------
// Window

Reply perform_close(App& app) {
  // Closes one layer at a time: with both open, the first call puts away the figure and the second
  // the About box.
  if (app.enlarged_figure) {
    app.enlarged_figure.reset();
  } else if (app.about_open) {
    app.about_open = false;
  } else {
    return velk::fail("nothing to close (no enlarged figure, no About box)");
  }
  return done();
}

Reply perform_theme(App& app, const Theme& action) {
  // Toggle turns the current setting round; for the other choices only Dark gives true.
  app.dark = action.theme == ThemeChoice::Toggle ? !app.dark : action.theme == ThemeChoice::Dark;
  apply_theme(app.theme, app.dark);
  // A scripted run has its animations turned off after each theme applied here.
  if (app.scripted) disable_animations(app.theme);
  return done();
}

// The screen width in points; without a toolkit context the panel's automatic threshold.
float screen_width() {
  return ImGui::GetCurrentContext() != nullptr ? ImGui::GetIO().DisplaySize.x : kNavigationAutoWidth;
}

Reply perform_nav(App& app, const Nav& action) {
  switch (action.show) {
    case NavChoice::Hide: app.navigation = Navigation::Hidden; break;
    case NavChoice::Show: app.navigation = Navigation::Shown; break;
    case NavChoice::Toggle:
      // Toggling goes by what is visible now, not by the stored setting: a panel shown
      // automatically on a wide screen becomes Hidden. The result is an explicit state in either
      // case.
      app.navigation = navigation_shown(app.navigation, screen_width()) ? Navigation::Hidden : Navigation::Shown;
      break;
  }
  return done();
}

Reply perform_scroll(App& app, const Scroll& action) {
  // Only a region with a recorded scroll offset can be scrolled; for another name the request
  // would have nothing to act on.
  if (!app.previous_regions.scroll_offsets.contains(action.region)) {
    return velk::fail(fmt::format("the {} region is not on screen", action.region));
  }
  const ScrollAmount& amount = action.amount;
  // The points count only for a scroll by an amount; other kinds carry 0.
  ScrollRequest request{action.region, amount.kind, amount.kind == ScrollKind::By ? amount.points : 0};
  app.scroll_request = std::move(request);
  return done();
}

Reply perform_copy_answer(App& app) {
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr) return velk::fail("no capability is open");
  // Three cases have no answer: nothing computed yet, a result that was not solved, and a solved
  // one without values.
  if (!page->result || !page->result->solved || page->result->values.empty()) {
    return velk::fail("there is no answer to copy");
  }
  const ResultValue& value = page->result->values.front();
  // Copies the exact text of the first value only, so "12.5" with the unit "m" becomes "12.5 m",
  // and a value without a unit gets no trailing space.
  std::string text = value.unit.empty() ? value.exact : fmt::format("{} {}", value.exact, value.unit);
  // The toolkit hands the text to the system clipboard; without a toolkit there is none.
  if (ImGui::GetCurrentContext() != nullptr) ImGui::SetClipboardText(text.c_str());
  velk::Json reply = velk::Json::object();
  // The text is moved into the reply last, after the clipboard has read it. The reply is the same
  // with or without a toolkit.
  reply.set("copied", velk::Json(std::move(text)));
  return reply;
}

}  // namespace

// Stores the symbol as the input to bring into view; the input's text is not changed. Without an
// open capability it does nothing.
void set_page_text(App& app, std::string_view symbol) {
  if (CapabilityPage* page = capability_page(app)) page->reveal_input = std::string(symbol);
}

// Picks the function by the action's type at compile time, so each branch may use fields that only
// its own type has. A type without a branch falls through to the last one and reports success
// without doing anything, so a new action needs its branch here.
Reply perform_action(App& app, WindowContext& context, const Action& action) {
  return std::visit(
      [&](const auto& a) -> Reply {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Home>) return go_home(app);
        else if constexpr (std::is_same_v<A, Search>) return perform_search(app, a);
        else if constexpr (std::is_same_v<A, Choose>) return perform_choose(app, context, a);
        else if constexpr (std::is_same_v<A, Open>) return perform_open(app, context, a);
        else if constexpr (std::is_same_v<A, Ask>) return perform_ask(app, context, a);
        else if constexpr (std::is_same_v<A, Set>) return perform_set(app, a);
        else if constexpr (std::is_same_v<A, Find>) return perform_find(app, a);
        else if constexpr (std::is_same_v<A, Compute>) return perform_compute(app, context);
        else if constexpr (std::is_same_v<A, Reset>) return perform_reset(app, context);
        else if constexpr (std::is_same_v<A, Tab>) return perform_tab(app, a);
        else if constexpr (std::is_same_v<A, Figure>) {
          // VELK_TRY returns from the lambda, whose result type is Reply, so a failed pick becomes
          // the action's error.
          VELK_TRY(i, picked_figure(app, a.selector));
          capability_page(app)->selected_figure = i;
          return done();
        } else if constexpr (std::is_same_v<A, Enlarge>) {
          VELK_TRY(i, picked_figure(app, a.selector));
          // Sets only the enlarged index; the page's own selected figure stays where it was, and
          // the two then step separately.
          app.enlarged_figure = i;
          return done();
        }
        else if constexpr (std::is_same_v<A, NextFigure>) return step_figure(app, true);
        else if constexpr (std::is_same_v<A, PreviousFigure>) return step_figure(app, false);
        else if constexpr (std::is_same_v<A, Reading>) return perform_reading(app, context, a);
        else if constexpr (std::is_same_v<A, CloseReading>) return perform_close_reading(app);
        else if constexpr (std::is_same_v<A, Close>) return perform_close(app);
        else if constexpr (std::is_same_v<A, About>) {
          app.about_open = true;
          return done();
        }
        else if constexpr (std::is_same_v<A, Theme>) return perform_theme(app, a);
        else if constexpr (std::is_same_v<A, Nav>) return perform_nav(app, a);
        else if constexpr (std::is_same_v<A, Scroll>) return perform_scroll(app, a);
        else if constexpr (std::is_same_v<A, Resize>) {
          // Only a request to the window; success does not mean that the size has already changed.
          context.request_inner_size(a.width, a.height);
          return done();
        }
        else if constexpr (std::is_same_v<A, CopyAnswer>) return perform_copy_answer(app);
        else return done();  // the run driver's own actions
      },
      action);
}

}  // namespace telmor
