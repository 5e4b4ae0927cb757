/*
 * Turns a capability name, a question's reading or the ask box into page state and worker jobs.
 * open_capability builds a fresh page and replaces whatever app.page held; go_to_capability then
 * lays the reading's values over the worked example before start_compute hands the inputs to a
 * job. answer_page does the same filling without an App, so an answer can bring a finished
 * computation that start_compute shows instead of starting another. Both kinds of computation take
 * their serial from app.last_serial, and app.compute_serial names the one the page waits for or
 * shows.
 */
#include "app/operations.h"

#include <algorithm>

#include "app/figures_section.h"
#include "theme/widgets.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Without catalogue data the key itself becomes the title: "wave_speed" reads "wave speed".
std::string title_of(std::string_view capability, const CapData* data) {
  if (data != nullptr) return data->name;
  std::string title(capability);
  std::replace(title.begin(), title.end(), '_', ' ');
  return title;
}

// The first topic of this model's catalogue entry that lists the capability.
std::string topic_of(std::string_view capability) {
  for (const IndexModel& entry : model_index()) {
    if (entry.id != kModelId) continue;
    for (const IndexTopic& topic : entry.topics) {
      const bool listed = std::any_of(topic.caps.begin(), topic.caps.end(),
                                      [&](const IndexCap& cap) { return cap.id == capability; });
      if (listed) return topic.name;
    }
  }
  // An empty topic means that no topic of this model lists the capability.
  return {};
}

// The result points into `reading.inputs`, so it is valid only as long as the reading is. A null
// result means the question gave no value for the symbol.
const InputText* reading_input(const QuestionReading& reading, std::string_view symbol) {
  for (const InputText& input : reading.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

// The page shows the question's values, not the worked example's.
void fill_from_reading(CapabilityInfo& info, const QuestionReading& reading, const std::optional<std::string>& target) {
  for (InputField& field : info.inputs) {
    // The sought symbol is the one to be solved for, so its field keeps its text whatever the
    // question says.
    if (target && field.symbol == *target) continue;
    if (const InputText* input = reading_input(reading, field.symbol)) {
      field.value = number_text(input->value);
      // Value and unit are taken together: a number from the question beside the worked example's
      // unit would be a different quantity.
      if (has_unit(field)) field.unit = input->unit;
    } else {
      // An input the question left out goes blank, so it shows as missing and input_to_focus can
      // find it.
      field.value.clear();
    }
  }
}

// The symbol the question seeks, when the formula has it; else the one the page is solved for.
std::optional<std::string> sought_symbol(const CapabilityInfo& info, const QuestionReading& reading) {
  // A procedure has fixed outputs, so the reading's target is considered for a formula only.
  if (info.formula && reading.target) {
    const auto field = std::find_if(info.inputs.begin(), info.inputs.end(),
                                    [&](const InputField& f) { return f.symbol == *reading.target; });
    if (field != info.inputs.end()) return field->symbol;
  }
  return info.target;
}

// What a reading of the capability (`same`) or of another one places on its inputs; false when
// the page keeps its worked example's values. Another capability that keeps them keeps the
// symbol they are solved for too: the question's would leave the worked example unsolvable.
bool place_reading(CapabilityInfo& info, const QuestionReading& reading, bool same) {
  // A procedure has no symbol to solve for; what the question wants from it is kept as the asked
  // output, and only when the reading is of this very capability.
  if (!info.formula && same) info.asked_output = reading.asked_output;
  const std::optional<std::string> target = sought_symbol(info, reading);
  // Counts the inputs that would really receive a value. If a question seeks `a` and gives only
  // `m` and `a`, the count is 1, because the sought symbol is left out.
  const auto placed = std::count_if(info.inputs.begin(), info.inputs.end(), [&](const InputField& f) {
    return !(target && f.symbol == *target) && reading_input(reading, f.symbol) != nullptr;
  });
  // One placed value is enough to drop the worked example. An answered reading of the same
  // capability drops it even with none placed, which leaves the inputs other than the target
  // blank.
  const bool fills = placed > 0 || (same && reading.answered);
  if (same || fills) info.target = target;
  if (!fills) return false;
  fill_from_reading(info, reading, target);
  return true;
}

// Picks the field the user should fill next. The reading's own list of needs applies only to the
// capability it was made for; for another one the first required field that is blank, the target
// aside, is taken. Nothing is returned when no such field is left.
std::optional<std::string> input_to_focus(const CapabilityPage& page, const QuestionReading& reading, bool same,
                                          const std::optional<std::string>& target) {
  if (same && !reading.needs.empty()) return reading.needs.front();
  for (const InputField& field : page.info.inputs) {
    if (!field.required || (target && field.symbol == *target)) continue;
    if (velk::trim_unicode(field.value).empty()) return field.symbol;
  }
  return std::nullopt;
}

}  // namespace

// Null when app.page holds another kind of page. The pointer is good only until app.page is next
// assigned, since that destroys the page.
CapabilityPage* capability_page(App& app) {
  auto* page = std::get_if<std::unique_ptr<CapabilityPage>>(&app.page);
  return page != nullptr ? page->get() : nullptr;
}

const CapabilityPage* capability_page(const App& app) {
  const auto* page = std::get_if<std::unique_ptr<CapabilityPage>>(&app.page);
  return page != nullptr ? page->get() : nullptr;
}

// Both checks come before any change, so a failed call leaves the app as it was. On success the
// state tied to the previous page (enlarged figure, reading path, pending edit) is dropped. With
// `compute` false the caller can still change the inputs and must call start_compute itself.
CapabilityPage* open_capability(App& app, WindowContext& context, std::string_view model,
                                std::string_view capability, bool compute) {
  if (model != kModelId) return nullptr;
  std::optional<CapabilityInfo> info = capability_by_name(capability);
  if (!info) return nullptr;
  auto page = std::make_unique<CapabilityPage>();
  page->capability = std::string(capability);
  page->description = capability_data(model, capability);
  page->title = title_of(capability, page->description);
  page->topic = topic_of(capability);
  page->info = std::move(*info);
  page->model = this_model_link();
  // Taken before the move, which empties `page`; the object itself stays at the same address
  // inside app.page.
  CapabilityPage* opened = page.get();
  app.page = std::move(page);
  app.enlarged_figure.reset();
  app.open_path = PagePath{std::string(model), std::string(capability)};
  app.reveal = app.open_path;
  app.reading_path.reset();
  app.last_edit.reset();
  if (compute) start_compute(app, context);
  return opened;
}

void open_capability_for_action(App& app, WindowContext& context, std::string_view model,
                                std::string_view capability) {
  // Going somewhere by an action dismisses the not-read notice; plain open_capability leaves it
  // standing.
  app.not_read.reset();
  open_capability(app, context, model, capability, true);
}

void go_to_capability(App& app, WindowContext& context, std::string_view model, std::string_view capability) {
  // With no reading there are no values to place, so this is the same as opening for an action.
  if (!app.reading) {
    app.not_read.reset();
    open_capability(app, context, model, capability, true);
    return;
  }
  const QuestionReading& reading = *app.reading;
  const bool same = reading.hit.model == model && reading.hit.key == capability;
  // Opened without computing, because the job takes the page's inputs as they stand when it starts
  // and they are filled only further down.
  open_capability(app, context, model, capability, false);
  // Set after the opening, which clears reading_path.
  app.reading_path = PagePath{std::string(model), std::string(capability)};
  CapabilityPage* page = capability_page(app);
  if (page == nullptr) return;
  if (place_reading(page->info, reading, same)) {
    // Reached only when the question's values replaced the example's; otherwise the page stays an
    // unedited worked example with no field to focus.
    page->from_question = true;
    page->edited = true;
    app.focus_input = input_to_focus(*page, reading, same, page->info.target);
  }
  page->answers_form_only = same && is_closest_match(reading);
  start_compute(app, context);
}

// Gives the ask worker the inputs that the page will have once opened. For a question that was not
// read it is the closest hit with its worked example; for a reading it is the capability filled by
// place_reading, just as go_to_capability fills it. Nothing is returned for another model or an
// unknown key.
std::optional<PageToCompute> answer_page(const QuestionResult& result) {
  if (const auto* not_read = std::get_if<QuestionNotRead>(&result)) {
    if (not_read->hits.empty() || not_read->hits.front().model != kModelId) return std::nullopt;
    const std::string& key = not_read->hits.front().key;
    std::optional<CapabilityInfo> info = capability_by_name(key);
    if (!info) return std::nullopt;
    return PageToCompute{key, std::move(*info)};
  }
  const QuestionReading& reading = std::get<QuestionReading>(result);
  if (reading.hit.model != kModelId) return std::nullopt;
  std::optional<CapabilityInfo> info = capability_by_name(reading.hit.key);
  if (!info) return std::nullopt;
  place_reading(*info, reading, true);
  return PageToCompute{reading.hit.key, std::move(*info)};
}

void start_compute(App& app, WindowContext& context) {
  // Taken out of the app before anything else, so a computation brought by an answer is used at
  // most once and cannot turn up on a page opened later.
  std::optional<AnswerComputed> computed = std::exchange(app.answer_computed, std::nullopt);
  CapabilityPage* page = capability_page(app);
  if (page == nullptr) return;
  app.last_edit.reset();
  if (computed && computed->capability == page->capability) {
    // The answer brought this very computation: the page shows it at once.
    app.compute_serial = computed->serial;
    page->computing = false;
    // The page takes over the answer's serial along with its result, as if it had started that
    // computation itself.
    page->result = std::move(computed->result);
    page->result_serial = computed->serial;
    page->figures_pending = computed->figures_follow;
    // With no figures to follow, a request to enlarge one has nothing to wait for.
    if (!computed->figures_follow) app.pending_enlarge.reset();
    return;
  }
  // A new number from the shared counter, so it differs from that of an earlier job, including one
  // started by a question.
  app.compute_serial = ++app.last_serial;
  page->computing = true;
  start_compute_job(ComputeJob{app.worker_sender, page->info, page->model, context.repaint_handle(),
                               app.compute_serial, app.dark});
}

// Blank text is ignored without a message. The question is its own string, so clearing the ask box
// below does not affect it.
void ask_question(App& app, WindowContext& context) {
  std::string question(velk::trim_unicode(app.ask_text));
  if (question.empty()) return;
  // Only a repeat of the latest entry is skipped: asking A, B, A stores all three. Past the limit
  // the oldest entry goes.
  if (app.history.empty() || app.history.back() != question) {
    app.history.push_back(question);
    if (app.history.size() > kHistoryLimit) app.history.erase(app.history.begin());
  }
  app.history_cursor.reset();
  app.ask_text.clear();
  ++app.ask_serial;
  app.asking = true;
  app.timing = QuestionTiming{App::Clock::now(), context.frame_number(), std::nullopt, {}, {}, {}, {}};
  // The answer gets two numbers: ask_serial for the question and a fresh last_serial for the
  // computation it may bring, which start_compute later adopts.
  start_ask_job(AskJob{app.worker_sender, std::move(question), context.repaint_handle(), app.ask_serial, answer_page,
                       foreseen_figure_widths(app, context.pixels_per_point()), ++app.last_serial, app.dark});
}

// Prefers the open capability's own question, then the first example of the model on screen, or of
// this model on other pages, and last the default, so the hint is not left without a text.
std::string example_question(const App& app) {
  std::optional<std::string> question;
  if (const CapabilityPage* page = capability_page(app)) {
    if (page->description != nullptr && !page->description->question.empty()) {
      question = page->description->question;
    } else {
      question = first_example_question(page->model.id);
    }
  } else if (const auto* model = std::get_if<ModelPage>(&app.page)) {
    question = first_example_question(model->model);
  } else {
    question = first_example_question(kModelId);
  }
  return question ? *question : std::string(kDefaultQuestion);
}

void reset_inputs(CapabilityInfo& info) {
  for (InputField& field : info.inputs) {
    // The example's value only makes sense in the example's unit, so both go back together.
    field.value = field.example_value;
    field.unit = field.example_unit;
  }
  info.target = info.default_target;
  info.asked_output.reset();
}

void open_at_start(App& app, WindowContext& context, std::string_view open) {
  // "m/c" gives model "m" and capability "c". Without a slash, or with nothing after it, the
  // capability is empty and the model page opens. Another model leaves the start page as it is.
  const std::size_t slash = open.find('/');
  const std::string_view model = open.substr(0, slash);
  const std::string_view capability = slash == std::string_view::npos ? std::string_view() : open.substr(slash + 1);
  if (model != kModelId) return;
  if (!capability.empty()) {
    open_capability(app, context, model, capability, true);
    return;
  }
  app.page = ModelPage{std::string(model)};
  app.open_path = PagePath{std::string(model), std::string()};
}

}  // namespace telmor
