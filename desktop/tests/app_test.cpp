// The App's operations and the steps of its update, without a window.
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/figures_section.h"
#include "app/frame.h"
#include "app/operations.h"
#include "intent/screen_prediction.h"
#include "platform/input_gate.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Drives an App built on a fresh worker channel by calling its operations directly and reading its
// fields back. Worker replies are put into worker_sender by hand and take effect when
// drain_workers runs, so a test decides which serial arrives and in what order. ask_serial,
// compute_serial and last_serial tie a reply to the request it belongs to, and the worker tests
// set them before sending. A page has to be open before capability_page is dereferenced. The cases
// at the end need no App: they change a plain ScreenContext, which predicts the screen after an
// action, and turn JSON values into text.
std::unique_ptr<App> new_app() { return std::make_unique<App>(make_worker_channel()); }

// ask_question takes its text from ask_text and empties it once a question is accepted, so the
// text has to be written again before each call.
void ask(App& app, WindowContext& context, std::string question) {
  app.ask_text = std::move(question);
  ask_question(app, context);
}

// Spaces are trimmed before the comparison, so the second question equals the last entry and is
// not added. Only neighbours are compared: once "B" stands between them, "What is g?" is kept a
// second time.
TEST(AppHistory, KeepsQuestionsWithoutRepeatingTheLast) {
  WindowContext context;
  auto app = new_app();
  ask(*app, context, "  What is g? ");
  ask(*app, context, "What is g?");
  EXPECT_EQ(app->history, std::vector<std::string>{"What is g?"});
  ask(*app, context, "B");
  ask(*app, context, "What is g?");
  EXPECT_EQ(app->history, (std::vector<std::string>{"What is g?", "B", "What is g?"}));
  // Four questions leave three history entries but a serial of 4: a repeated question is still
  // asked and needs a request number of its own.
  EXPECT_EQ(app->ask_serial, 4u);
  EXPECT_TRUE(app->asking);
  EXPECT_TRUE(app->ask_text.empty());
}

// With a limit of 100 entries, the 101st question pushes "q1" off the front. The list runs from
// oldest to newest, which the arrow keys of the ask box rely on.
TEST(AppHistory, HoldsTheNewestHundred) {
  WindowContext context;
  auto app = new_app();
  for (int i = 1; i <= 101; ++i) ask(*app, context, "q" + std::to_string(i));
  ASSERT_EQ(app->history.size(), 100u);
  EXPECT_EQ(app->history.front(), "q2");
  EXPECT_EQ(app->history.back(), "q101");
}

TEST(AppHistory, BlankQuestionChangesNothing) {
  WindowContext context;
  auto app = new_app();
  // U+3000 is the ideographic space, so trimming has to know white space beyond ASCII. A blank
  // question keeps its text in the box, unlike an accepted one, and uses up no serial.
  app->ask_text = " \t\u3000 ";
  ask_question(*app, context);
  EXPECT_TRUE(app->history.empty());
  EXPECT_EQ(app->ask_text, " \t\u3000 ");
  EXPECT_EQ(app->ask_serial, 0u);
  EXPECT_FALSE(app->asking);
}

// The message is built from question before question is moved into the reply; the other order
// would read a moved-from string. The list of closest capabilities is empty, so answer_page finds
// no page for such a reply.
Answered answer(std::string question, std::uint64_t request) {
  QuestionNotRead not_read{"not read: " + question, {}};
  return Answered{std::move(question), not_read, request};
}

TEST(AppWorkers, OnlyTheLatestQuestionIsAnswered) {
  WindowContext context;
  auto app = new_app();
  app->ask_serial = 2;
  app->asking = true;
  app->worker_sender.send(answer("second", 2));
  // The older reply is queued last on purpose. If drain_workers did not compare the request with
  // ask_serial, "first" would overwrite the answer to the question still being asked.
  app->worker_sender.send(answer("first", 1));
  drain_workers(*app, context);
  EXPECT_EQ(app->last_question, "second");
  ASSERT_TRUE(app->not_read);
  EXPECT_EQ(app->not_read->message, "not read: second");
  EXPECT_FALSE(app->asking);
}

TEST(AppWorkers, AStaleComputationIsDropped) {
  WindowContext context;
  auto app = new_app();
  open_capability(*app, context, kModelId, "kinetic_energy", false);
  // With the current serial at 3, the reply numbered 2 belongs to an earlier computation. Dropping
  // it must also leave computing set, since the reply to number 3 is still awaited.
  app->compute_serial = 3;
  capability_page(*app)->computing = true;
  Computed stale;
  stale.serial = 2;
  stale.result.outcome = "SOLVED";
  app->worker_sender.send(stale);
  drain_workers(*app, context);
  EXPECT_TRUE(capability_page(*app)->computing);
  EXPECT_FALSE(capability_page(*app)->result);

  Computed fresh;
  fresh.serial = 3;
  fresh.result.outcome = "SOLVED";
  fresh.figures.resize(2);  // not drawn: no texture, default size
  // The index counts from zero: two figures have indices 0 and 1, so 2 is just past the end. It
  // must be cleared even so, or it could enlarge a figure of some later result.
  app->pending_enlarge = 2;
  app->worker_sender.send(fresh);
  drain_workers(*app, context);
  const CapabilityPage& page = *capability_page(*app);
  EXPECT_FALSE(page.computing);
  ASSERT_TRUE(page.result);
  ASSERT_EQ(page.figures.size(), 2u);
  EXPECT_EQ(page.figures[1].size, (std::array<float, 2>{520, 340}));
  EXPECT_FALSE(page.figures[0].inline_slot.texture);
  // Figure 2 of two does not exist: nothing is enlarged and the option is used up.
  EXPECT_FALSE(app->enlarged_figure);
  EXPECT_FALSE(app->pending_enlarge);
}

// The answer is shown before its figures: the result keeps the figures it replaces on screen,
// busy, until the figure list of the same computation comes; a stale list is dropped.
TEST(AppWorkers, FiguresFollowTheResultOfTheSameComputation) {
  WindowContext context;
  auto app = new_app();
  open_capability(*app, context, kModelId, "kinetic_energy", false);
  app->compute_serial = 4;
  // This reference points into the App's current page. It can be kept across the drains below
  // because none of these replies opens another page.
  CapabilityPage& page = *capability_page(*app);
  page.figures.resize(3);
  page.computing = true;

  Computed result;
  result.serial = 4;
  result.result.outcome = "SOLVED";
  result.result.solved = true;
  result.figures_follow = true;
  app->worker_sender.send(result);
  drain_workers(*app, context);
  EXPECT_FALSE(page.computing);
  ASSERT_TRUE(page.result);
  EXPECT_EQ(page.result_serial, 4u);
  // Once the result is in, computing is false, yet the App still counts as busy through
  // figures_pending. The three old figures stay until their replacement arrives.
  EXPECT_TRUE(page.figures_pending);
  EXPECT_EQ(page.figures.size(), 3u);
  EXPECT_TRUE(app_is_busy(*app));

  ResultFigure tall;
  tall.title = "tall";
  tall.size = {520, 600};
  // Serial 3 is one behind the result's 4. The list holds two figures, so taking it by mistake
  // would show in the count as well as in the flag.
  app->worker_sender.send(FiguresListed{3, {tall, tall}});
  drain_workers(*app, context);
  EXPECT_TRUE(page.figures_pending);
  EXPECT_EQ(page.figures.size(), 3u);

  // The height of 600 differs from the default 340, which shows that the size comes from the
  // listed figure and not from the default used for figures that are not drawn.
  app->worker_sender.send(FiguresListed{4, {tall}});
  drain_workers(*app, context);
  EXPECT_FALSE(page.figures_pending);
  ASSERT_EQ(page.figures.size(), 1u);
  EXPECT_EQ(page.figures[0].figure.title, "tall");
  EXPECT_EQ(page.figures[0].size, (std::array<float, 2>{520, 600}));
  EXPECT_FALSE(page.figures[0].inline_slot.texture);
  EXPECT_FALSE(app_is_busy(*app));
}

TEST(AppDebounce, RecomputesOnlyOnceTheWaitIsOver) {
  WindowContext context;
  auto app = new_app();
  open_capability(*app, context, kModelId, "kinetic_energy", false);
  // Every later time is given relative to this one instant and passed in as the current time, so
  // the test walks through the wait without sleeping.
  const auto edited = App::Clock::now();
  app->last_edit = edited;

  // Right after the edit: one frame is asked for at the end of the wait, none before.
  recompute_when_due(*app, context, edited);
  EXPECT_EQ(app->compute_serial, 0u);
  ASSERT_TRUE(context.repaint_deadline());
  // A deadline earlier than the end of the wait would wake a frame that finds nothing due yet.
  EXPECT_GE(*context.repaint_deadline(), edited + kRecomputeDelay);
  // 349 ms is still inside the wait, so the serial stays 0. The end itself counts as over: at
  // exactly edited + kRecomputeDelay the computation starts.
  recompute_when_due(*app, context, edited + std::chrono::milliseconds(349));
  EXPECT_EQ(app->compute_serial, 0u);

  // A clock that went back counts as no time at all.
  recompute_when_due(*app, context, edited - std::chrono::seconds(5));
  EXPECT_EQ(app->compute_serial, 0u);

  recompute_when_due(*app, context, edited + kRecomputeDelay);
  EXPECT_EQ(app->compute_serial, 1u);
  EXPECT_FALSE(app->last_edit);
  EXPECT_TRUE(capability_page(*app)->computing);
  // Starting the computation cleared last_edit, so later frames have nothing to wait for. Without
  // that, each frame after the wait would start another computation.
  recompute_when_due(*app, context, edited + std::chrono::seconds(1));
  EXPECT_EQ(app->compute_serial, 1u);
}

TEST(AppOpen, StartOptionNamesAModelOrACapability) {
  struct Case {
    std::string open;
    int page;  // index of the Page alternative
    std::optional<PagePath> path;
  };
  // A trailing slash with no capability still names the model. An unknown capability, an unknown
  // model and an id in the wrong case all leave the page at alternative 0 with no open_path, so
  // matching is exact here, while the "open" action also accepts other spellings.
  const Case cases[] = {
      {"corvel", 1, PagePath{"corvel", ""}},
      {"corvel/", 1, PagePath{"corvel", ""}},
      {"corvel/kinetic_energy", 2, PagePath{"corvel", "kinetic_energy"}},
      {"corvel/no_such_thing", 0, std::nullopt},
      {"other/kinetic_energy", 0, std::nullopt},
      {"Corvel", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case gets its own App, so a page opened by one row cannot make the next row pass.
    WindowContext context;
    auto app = new_app();
    open_at_start(*app, context, c.open);
    EXPECT_EQ(static_cast<int>(app->page.index()), c.page) << c.open;
    EXPECT_EQ(app->open_path, c.path) << c.open;
  }
}

TEST(AppOpen, CapabilityPageTakesItsNameAndWorkedExample) {
  WindowContext context;
  auto app = new_app();
  // Both fields are filled first so that their clearing can be seen. An enlarged index or a
  // question's banner left over from another page would not fit the one being opened.
  app->enlarged_figure = 1;
  app->reading_path = PagePath{"corvel", "x"};
  // The last argument asks for an immediate computation, which takes serial 1. Tests that pass
  // false open the page with compute_serial still at 0.
  open_capability(*app, context, kModelId, "kinetic_energy", true);
  const CapabilityPage* page = capability_page(*app);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->description, nullptr);
  EXPECT_EQ(page->title, page->description->name);
  EXPECT_TRUE(page->computing);
  EXPECT_EQ(app->compute_serial, 1u);
  EXPECT_FALSE(app->enlarged_figure);
  EXPECT_FALSE(app->reading_path);

  // Changes go into a copy, so the freshly opened page stays as the yardstick. reset_inputs has to
  // restore each input completely, and the target from default_target.
  CapabilityInfo info = page->info;
  for (InputField& field : info.inputs) field.value = "7";
  info.target = "m";
  reset_inputs(info);
  EXPECT_EQ(info.inputs, page->info.inputs);
  EXPECT_EQ(info.target, page->info.default_target);
}

// The reading is marked as answered; a test that needs an unanswered one clears the flag
// afterwards. The list of needed inputs stays empty unless the test fills it.
QuestionReading reading_of(std::string key, std::vector<InputText> inputs, std::optional<std::string> target) {
  QuestionReading reading;
  reading.hit.key = std::move(key);
  reading.inputs = std::move(inputs);
  reading.target = std::move(target);
  reading.answered = true;
  return reading;
}

// Looks the symbol up on the open page, matching case exactly. The reference points into that
// page, so it must not outlive it. An unknown symbol throws, which makes the test fail at once and
// leaves no wrong field to compare with.
const InputField& field(const App& app, std::string_view symbol) {
  for (const InputField& f : capability_page(app)->info.inputs) {
    if (f.symbol == symbol) return f;
  }
  throw std::runtime_error("no field");
}

TEST(AppGoTo, ReadingFillsThePageAndFocusesTheFirstMissingInput) {
  WindowContext context;
  auto app = new_app();
  // The two values are enough to solve for v, so focus_input stays empty. "3.0" is put on the page
  // as "3", and m and K are filled while v, being sought, is not.
  app->reading = reading_of("kinetic_energy", {{"m", "3.0", "kg"}, {"K", "9", "J"}}, "v");
  go_to_capability(*app, context, kModelId, "kinetic_energy");
  EXPECT_EQ(app->reading_path, (PagePath{"corvel", "kinetic_energy"}));
  const CapabilityPage& page = *capability_page(*app);
  EXPECT_TRUE(page.from_question);
  EXPECT_EQ(page.info.target, "v");
  EXPECT_EQ(field(*app, "m").value, "3");
  EXPECT_EQ(field(*app, "m").unit, "kg");
  EXPECT_EQ(field(*app, "K").value, "9");
  EXPECT_EQ(field(*app, "v").value, field(*app, "v").example_value);  // the target keeps its text
  EXPECT_FALSE(app->focus_input);
  EXPECT_EQ(app->compute_serial, 1u);
}

TEST(AppGoTo, OnlyTheTargetPlacedOnAnotherCapabilityComputesTheWorkedExample) {
  WindowContext context;
  auto app = new_app();
  // The reading's single value belongs to v, which is also what it seeks, so no value is left to
  // place on the page. It then keeps its example values and does not count as coming from the
  // question.
  app->reading = reading_of("something_else", {{"v", "5", "m/s"}}, "v");
  go_to_capability(*app, context, kModelId, "kinetic_energy");
  EXPECT_FALSE(capability_page(*app)->from_question);
  for (const InputField& f : capability_page(*app)->info.inputs) EXPECT_EQ(f.value, f.example_value) << f.symbol;
  EXPECT_EQ(app->compute_serial, 1u);
}

// The page a reading opens is solved for the question's symbol only together with the question's
// values; one that keeps its worked example keeps the symbol that example is solved for.
TEST(AppGoTo, TheSoughtSymbolGoesWithTheQuestionsValues) {
  struct Case {
    const char* read;  // the capability the question was read as
    std::vector<InputText> inputs;
    const char* target;
    bool answered;
    const char* sought;  // on the kinetic energy page; null for its default target
    bool from_question;
  };
  // What counts is whether a value other than the target's can be placed. {"m", "3"} can, so v is
  // sought; with "lam" the value is still used, but the page falls back to its default target. A
  // reading of this very capability keeps its target v even without values.
  const Case cases[] = {
      {"something_else", {}, "v", false, nullptr, false},
      {"something_else", {{"v", "5", "m/s"}}, "v", true, nullptr, false},
      {"something_else", {{"m", "3", "kg"}}, "v", true, "v", true},
      {"something_else", {{"m", "3", "kg"}}, "lam", true, nullptr, true},
      {"kinetic_energy", {}, "v", false, "v", false},
      {"kinetic_energy", {{"m", "3", "kg"}}, "v", true, "v", true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.read) + " seeking " + c.target + " with " +
                             std::to_string(c.inputs.size()) + " values";
    WindowContext context;
    auto app = new_app();
    app->reading = reading_of(c.read, c.inputs, c.target);
    app->reading->answered = c.answered;
    go_to_capability(*app, context, kModelId, "kinetic_energy");
    const CapabilityPage& page = *capability_page(*app);
    ASSERT_TRUE(page.info.formula);
    ASSERT_TRUE(page.info.default_target);
    EXPECT_EQ(page.info.target, c.sought ? std::optional<std::string>(c.sought) : page.info.default_target) << what;
    EXPECT_EQ(page.from_question, c.from_question) << what;
    // Values placed from a question count as an edit, just like typed ones; a page left on its
    // worked example is not edited.
    EXPECT_EQ(page.edited, c.from_question) << what;
    if (!c.from_question) {
      for (const InputField& f : page.info.inputs) EXPECT_EQ(f.value, f.example_value) << what << ": " << f.symbol;
    }
    // The page computed is the one the ask worker computes for the question's own reading.
    if (std::string_view(c.read) == "kinetic_energy") {
      const std::optional<PageToCompute> computed = answer_page(*app->reading);
      ASSERT_TRUE(computed) << what;
      EXPECT_EQ(computed->info.target, page.info.target) << what;
    }
  }
}

TEST(AppGoTo, SameAnsweredReadingWithoutValuesEmptiesTheInputs) {
  WindowContext context;
  auto app = new_app();
  // The reading is answered, unlike the one without values in the table above, which keeps the
  // example values. Here the inputs are emptied, so example numbers cannot pass for the question's
  // own.
  app->reading = reading_of("kinetic_energy", {}, "K");
  app->reading->needs = {"m"};
  go_to_capability(*app, context, kModelId, "kinetic_energy");
  EXPECT_TRUE(capability_page(*app)->from_question);
  EXPECT_EQ(field(*app, "m").value, "");
  EXPECT_EQ(field(*app, "v").value, "");
  EXPECT_EQ(app->focus_input, "m");  // the reading's first needed input
}

// The ask worker computes the page an answer opens: the same capability with the same inputs as
// the window fills in when the answer arrives.
TEST(AppGoTo, TheAnswersPageIsTheOneTheWindowOpens) {
  QuestionReading ambiguous = reading_of("kinetic_energy", {}, "K");
  ambiguous.answered = false;
  SearchHit closest;
  closest.key = "kinetic_energy";
  // The four results take different ways to a page: values with a target, an answered reading
  // without values, an unanswered one, and a question not read whose closest capability is opened
  // instead.
  const QuestionResult results[] = {
      reading_of("kinetic_energy", {{"m", "3.0", "kg"}, {"K", "9", "J"}}, "v"),
      reading_of("kinetic_energy", {}, "K"),
      ambiguous,
      QuestionNotRead{"not read", {closest}},
  };
  for (const QuestionResult& result : results) {
    WindowContext context;
    auto app = new_app();
    // The reply below carries request 1 and would be dropped as stale if ask_serial were still 0.
    app->ask_serial = 1;
    app->worker_sender.send(Answered{"q", result, 1});
    drain_workers(*app, context);
    const std::optional<PageToCompute> page = answer_page(result);
    ASSERT_TRUE(page);
    const CapabilityPage& opened = *capability_page(*app);
    EXPECT_EQ(page->capability, opened.capability);
    EXPECT_EQ(page->info.inputs, opened.info.inputs);
    EXPECT_EQ(page->info.target, opened.info.target);
    EXPECT_EQ(page->info.asked_output, opened.info.asked_output);
  }
  // Without a closest capability, or with a key that names none, there is no page to compute, and
  // answer_page returns an empty value.
  EXPECT_FALSE(answer_page(QuestionNotRead{"not read", {}}));
  EXPECT_FALSE(answer_page(reading_of("no_such_capability", {}, std::nullopt)));
}

// An answer that brings its page's computation shows it at once, under the serial kept for it,
// and the drawings started with the figure list count as in flight; one for another page is
// not used, and that page computes as before.
TEST(AppWorkers, AnAnswerBringsItsComputation) {
  WindowContext context;
  auto app = new_app();
  // As a question asks: a request number, its timing, a serial kept for its computation.
  app->ask_serial = 1;
  app->timing = QuestionTiming{};
  // Raising last_serial first reserves the number, here 1. compute_serial does not have it yet and
  // takes it over only when the answer arrives with its computation.
  const std::uint64_t kept = ++app->last_serial;
  ComputeResult solved;
  solved.outcome = "SOLVED";
  solved.solved = true;
  app->worker_sender.send(Answered{"how fast?", reading_of("kinetic_energy", {{"m", "3", "kg"}}, "K"), app->ask_serial,
                                   AnswerComputed{kept, "kinetic_energy", solved, true}});
  drain_workers(*app, context);
  CapabilityPage& page = *capability_page(*app);
  EXPECT_FALSE(page.computing);
  ASSERT_TRUE(page.result);
  EXPECT_EQ(app->compute_serial, kept);
  EXPECT_EQ(page.result_serial, kept);
  EXPECT_TRUE(page.figures_pending);
  EXPECT_EQ(app->timing->serial, kept);
  // The computation is used up by the page it was meant for; if it stayed, a page opened later
  // could pick it up.
  EXPECT_FALSE(app->answer_computed);

  ResultFigure figure;
  figure.size = {520, 340};
  // The widths run parallel to the figures. 480 marks the first drawing as started, and 0 says
  // that none was started for the second. So needs_drawing is false for the first at width 480 and
  // true for the second, which would otherwise never be drawn.
  app->worker_sender.send(FiguresListed{kept, {figure, figure}, {480, 0}, true});
  drain_workers(*app, context);
  ASSERT_EQ(page.figures.size(), 2u);
  EXPECT_EQ(page.figures[0].inline_slot.pending, true);
  EXPECT_EQ(page.figures[0].inline_slot.drawing_width, 480u);
  EXPECT_FALSE(page.figures[1].inline_slot.pending);
  EXPECT_TRUE(needs_drawing(page.figures[1].inline_slot, 480, true));
  EXPECT_FALSE(needs_drawing(page.figures[0].inline_slot, 480, true));

  // This computation names another capability than the reading does. Its result is ignored, and
  // the page opens computing under the newest serial.
  app->ask_serial = 2;
  app->worker_sender.send(Answered{"and now?", reading_of("kinetic_energy", {}, "K"), 2,
                                   AnswerComputed{++app->last_serial, "other_capability", solved, false}});
  drain_workers(*app, context);
  // The page is looked up again because this answer opens one, and a reference taken earlier
  // should not be relied on after that.
  EXPECT_TRUE(capability_page(*app)->computing);
  EXPECT_FALSE(capability_page(*app)->result);
  EXPECT_EQ(app->compute_serial, app->last_serial);
  EXPECT_FALSE(app->answer_computed);
}

TEST(AppExample, QuestionOfThePageElseOfTheModel) {
  WindowContext context;
  auto app = new_app();
  const std::string home = example_question(*app);
  EXPECT_FALSE(home.empty());
  open_capability(*app, context, kModelId, "kinetic_energy", false);
  EXPECT_EQ(example_question(*app), capability_page(*app)->description->question);
  // A page without a description falls back to the model's question, the same text that is offered
  // before any page is open.
  capability_page(*app)->description = nullptr;
  EXPECT_EQ(example_question(*app), home);
}

// The limit of 900 is inclusive: 899.5 hides the navigation and 900 shows it. Shown and Hidden
// ignore the width.
TEST(AppNavigation, AutomaticFollowsTheWidth) {
  EXPECT_FALSE(navigation_shown(Navigation::Automatic, 899.5f));
  EXPECT_TRUE(navigation_shown(Navigation::Automatic, 900));
  EXPECT_TRUE(navigation_shown(Navigation::Shown, 300));
  EXPECT_FALSE(navigation_shown(Navigation::Hidden, 2000));
}

// One frame's keys through the input gate.
InputGate& keys(InputGate& gate, std::vector<Key> pressed) {
  RawInput input;
  for (Key key : pressed) input.events.push_back(KeyEvent{key, true, {}});
  // Each call is one new frame. Returning the same gate lets the call stand directly as an
  // argument of ask_box_keys.
  gate.begin_frame(std::move(input));
  return gate;
}

TEST(AppAskBox, ArrowsWalkTheHistory) {
  auto app = new_app();
  // Up starts at the newest entry, index 1, and stops at index 0. Down from index 0 gives "second"
  // again, and one more Down leaves the history: the text is emptied and the cursor reset.
  app->history = {"first", "second"};
  InputGate gate;
  EXPECT_FALSE(ask_box_keys(*app, keys(gate, {Key::Up}), false));  // not focused: keys left alone
  EXPECT_EQ(app->ask_text, "");

  ask_box_keys(*app, keys(gate, {Key::Up}), true);
  EXPECT_EQ(app->ask_text, "second");
  ask_box_keys(*app, keys(gate, {Key::Up}), true);
  ask_box_keys(*app, keys(gate, {Key::Up}), true);  // stays at the oldest
  EXPECT_EQ(app->ask_text, "first");
  EXPECT_EQ(app->history_cursor, 0u);
  ask_box_keys(*app, keys(gate, {Key::Down}), true);
  EXPECT_EQ(app->ask_text, "second");
  ask_box_keys(*app, keys(gate, {Key::Down}), true);  // past the newest: empty
  EXPECT_EQ(app->ask_text, "");
  EXPECT_FALSE(app->history_cursor);

  app->ask_text = "typed";
  ask_box_keys(*app, keys(gate, {Key::Up}), true);  // a typed text is not replaced
  EXPECT_EQ(app->ask_text, "typed");
  // The return value says whether the question should be asked; ask_box_keys leaves the asking to
  // its caller.
  EXPECT_TRUE(ask_box_keys(*app, keys(gate, {Key::Enter}), true));
  // Shift+Enter is the editor's line break, and Ctrl+Enter computes: neither asks.
  for (Modifiers held : {Modifiers{.shift = true}, Modifiers{.ctrl = true}}) {
    RawInput input;
    input.events.push_back(KeyEvent{Key::Enter, true, held});
    gate.begin_frame(std::move(input));
    EXPECT_FALSE(ask_box_keys(*app, gate, true));
    // The key is still pressed in the gate afterwards, so it was not used up and the editor or the
    // compute shortcut can still see it.
    EXPECT_TRUE(gate.key_pressed(Key::Enter));
  }
}

TEST(AppRawInput, ScriptedRunsKeepOnlyScreenshotReplies) {
  auto app = new_app();
  RawInput input;
  input.events = {PointerMoved{3, 4}, KeyEvent{Key::A, true, {}}, ScreenshotReply{nullptr, "gone"}};
  input.modifiers.ctrl = true;
  input.dropped_files = {"a.txt"};
  // The hook edits its argument in place, so the run that is not scripted gets a copy and the
  // original keeps its three events for the scripted one.
  RawInput unchanged = input;
  raw_input_hook(*app, unchanged);
  EXPECT_EQ(unchanged.events.size(), 3u);

  app->scripted = true;
  raw_input_hook(*app, input);
  ASSERT_EQ(input.events.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<ScreenshotReply>(input.events[0]));
  // PointerGone is added after the kept reply. With the pointer position removed and the modifiers
  // cleared, a real mouse or a held key cannot influence a scripted run.
  EXPECT_TRUE(std::holds_alternative<PointerGone>(input.events[1]));
  EXPECT_EQ(input.modifiers, Modifiers{});
  EXPECT_TRUE(input.dropped_files.empty());
}

}}  // namespace
}  // namespace telmor

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

TEST(AppScreenPrediction, OpeningACapabilityListsItsInputsButNotTheOneSolvedFor) {
  ScreenContext view;
  // Leftovers of an earlier view are set first, so each check below shows a field that was really
  // replaced or cleared.
  view.figure_titles = {"old"};
  view.reading_shown = true;
  view.capability_name = "before";
  reset_view_to_capability(view, kModelId, "kinetic_energy");
  EXPECT_EQ(view.view, "capability");
  EXPECT_EQ(view.open_capability, "corvel/kinetic_energy");
  EXPECT_TRUE(view.answer_stale);
  EXPECT_TRUE(view.figure_titles.empty());
  EXPECT_FALSE(view.reading_shown);
  EXPECT_NE(view.capability_name, "before");
  EXPECT_TRUE(view.finding);
  std::vector<std::string> symbols;
  for (const ScreenInput& input : view.inputs) symbols.push_back(input.symbol);
  // The page solves for K by default, so only m and v can be typed in. A listed K would be an
  // input that cannot be set.
  EXPECT_EQ(symbols, (std::vector<std::string>{"m", "v"}));
  EXPECT_TRUE(view.inputs[0].has_unit);
  EXPECT_EQ(view.inputs[0].unit, "kg");

  // Another model keeps the name and lists nothing.
  reset_view_to_capability(view, "other", "kinetic_energy");
  EXPECT_TRUE(view.inputs.empty());
  EXPECT_NE(view.capability_name, "before");
}

TEST(AppScreenPrediction, FigureTitlesAreWorkedOutOnceWhenTheAnswerIsStale) {
  ScreenContext view;
  reset_view_to_capability(view, kModelId, "kinetic_energy");
  view.figure_titles = {"stale"};
  // A stale answer makes open_model_page solve the predicted inputs and take the figure titles
  // from that solution, after which the flag is cleared.
  open_model_page(view);
  EXPECT_FALSE(view.answer_stale);
  // Solved: the engine's own titles in place of the stale ones.
  EXPECT_FALSE(view.figure_titles.empty());
  EXPECT_NE(view.figure_titles, std::vector<std::string>{"stale"});

  view.figure_titles = {"kept"};
  open_model_page(view);  // not stale: nothing is computed
  EXPECT_EQ(view.figure_titles, std::vector<std::string>{"kept"});

  view.answer_stale = true;
  // The input cannot be solved, yet the flag is cleared all the same, so the same failing inputs
  // are not solved again at each later call.
  view.inputs[0].value = "not a number";
  open_model_page(view);  // not solved: the titles stay
  EXPECT_EQ(view.figure_titles, std::vector<std::string>{"kept"});
  EXPECT_FALSE(view.answer_stale);
}

TEST(AppScreenPrediction, DisplayTextOfJsonValues) {
  // A string loses its quotes and null becomes empty. A number keeps the digits it was written
  // with, so 2.50 does not shrink to 2.5, and an array is written as compact JSON without the
  // space.
  const std::pair<const char*, const char*> rows[] = {
      {"null", ""}, {"\"Kinetic energy\"", "Kinetic energy"}, {"2.50", "2.50"}, {"true", "true"}, {"[1, \"a\"]", "[1,\"a\"]"},
  };
  for (const auto& [json, text] : rows) {
    auto value = velk::parse_json(json);
    ASSERT_TRUE(value) << json;
    EXPECT_EQ(json_display_text(*value), text) << json;
  }
}

}}  // namespace
}  // namespace telmor
