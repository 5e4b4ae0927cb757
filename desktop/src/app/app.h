// The whole state of the answer window: the open page, the ask box and its history, the reading
// of the last question, the worker channel, the automation of a scripted run, what the window
// drew, and the serials that tell fresh worker results from stale ones. Everything here belongs
// to the main thread; workers reach it only through the channel.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "action/action.h"
#include "app/regions.h"
#include "app/driver.h"
#include "front/ask_front.h"
#include "front/compute.h"
#include "front/data.h"
#include "front/figure_image.h"
#include "front/search.h"
#include "front/workers.h"
#include "platform/renderer_record.h"
#include "platform/window.h"
#include "theme/theme.h"
#include "ui/panels.h"
#include "ui/text_editor.h"

namespace telmor {

// One image of a figure as the window holds it.
struct FigureSlot {
  std::optional<TextureHandle> texture;
  std::optional<std::uint32_t> drawing_width;  // the pixel width of the drawing in flight
  std::optional<bool> pending;                 // the theme of the drawing in flight
  std::uint32_t width = 0;                     // the pixel width of the texture held
  bool dark = false;                           // the theme of the texture held
  // The drawing at that width and theme failed: it is tried again only at another width or
  // theme, so that a figure that cannot be drawn is not drawn again every frame.
  bool failed = false;
};

struct FigureView {
  ResultFigure figure;
  std::array<float, 2> size{520.0f, 340.0f};  // display size in points
  FigureSlot inline_slot;
  FigureSlot enlarged_slot;
};

enum class PageTab : std::uint8_t { Inputs, Figures, Explanation };

struct CapabilityPage {
  std::string capability;
  std::string title;
  std::string topic;
  CapabilityInfo info;
  std::vector<FigureView> figures;
  std::optional<ComputeResult> result;
  std::optional<std::string> pending_edit;  // text the automation types into an input editor
  ModelLink model;
  const CapData* description = nullptr;
  std::size_t selected_figure = 0;
  std::uint64_t result_serial = 0;  // the compute serial of the result shown
  bool computing = false;
  // The result is in and its figures are still being listed: the ones shown are the previous
  // result's, and are not drawn again.
  bool figures_pending = false;
  bool from_question = false;
  // Clear while the inputs are the worked example's; an edit, another sought symbol or values
  // carried over set it, a reset clears it.
  bool edited = false;
  // A question that was not read, or read only as a closest match, opened the page: its result
  // answers the inputs the question left on the form, not the question. An edit, Compute or
  // Reset makes the page the user's.
  bool answers_form_only = false;
  // View state of the answer area's layouts.
  PageTab narrow_tab = PageTab::Inputs;
  bool wide_shows_explanation = false;
  std::optional<std::string> reveal_input;  // an input row to scroll into view
  std::optional<std::size_t> reveal_figure;  // a figure (from 0) to scroll into view
};

struct HomePage {};
struct ModelPage {
  std::string model;
};
using Page = std::variant<HomePage, ModelPage, std::unique_ptr<CapabilityPage>>;

// (model id, capability id); the capability is empty for a model page.
using PagePath = std::pair<std::string, std::string>;

struct NotRead {
  std::string message;
  std::vector<SearchHit> hits;
};

// How long the latest question took to show: from its submission to the first frame that showed
// its answer card, and to the first that showed every figure at its final size.
struct TimingMark {
  double ms = 0;
  std::uint64_t frames = 0;
};
struct QuestionTiming {
  std::chrono::steady_clock::time_point submitted;
  std::uint64_t submitted_frame = 0;
  std::optional<std::uint64_t> serial;  // the computation its answer started
  // The frames that showed them, until their presentation time is known.
  std::optional<std::uint64_t> card_frame;
  std::optional<std::uint64_t> figures_frame;
  std::optional<TimingMark> card;
  std::optional<TimingMark> figures;
};

enum class Navigation : std::uint8_t { Hidden = 0, Shown = 1, Automatic = 2 };

inline constexpr std::size_t kHistoryLimit = 100;
inline constexpr std::chrono::milliseconds kRecomputeDelay{350};
inline constexpr std::string_view kDefaultQuestion = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";

struct App {
  using Clock = std::chrono::steady_clock;

  std::optional<std::size_t> history_cursor;
  std::optional<std::size_t> enlarged_figure;
  std::optional<std::size_t> pending_enlarge;
  Page page = HomePage{};
  WorkerSender worker_sender;
  WorkerReceiver worker_receiver;
  std::unique_ptr<AppDriver> driver;
  std::string search_text;
  std::string ask_text;
  std::vector<std::string> history;  // oldest first
  std::string last_question;
  std::vector<Action> actions;
  FrameRegions regions;
  FrameRegions previous_regions;
  std::optional<ScrollRequest> scroll_request;
  bool scripted = false;
  std::optional<QuestionReading> reading;
  std::optional<NotRead> not_read;
  std::optional<QuestionTiming> timing;
  // The computation an answer brought, taken by the start of its page's computation.
  std::optional<AnswerComputed> answer_computed;
  // Where the latest frame laid out a capability page's sections, and how far below the figures
  // card's inner top its figures begin: the next answer's figures are drawn at the widths they
  // give before the page is shown.
  std::optional<Rect> page_sections;
  std::optional<float> figures_header;
  std::optional<std::string> focus_input;
  std::optional<PagePath> reading_path;
  std::optional<PagePath> open_path;
  std::optional<Clock::time_point> last_edit;
  std::size_t search_selection = 0;
  std::uint64_t ask_serial = 0;
  std::uint64_t compute_serial = 0;
  std::uint64_t last_serial = 0;  // the latest compute serial given out
  bool dark = false;
  bool focus_search = false;
  bool focus_ask = true;
  bool asking = false;
  bool about_open = false;
  Navigation navigation = Navigation::Automatic;
  Renderer active_renderer = Renderer::Glow;
  // The navigation list brings this row into view at its next drawing.
  std::optional<PagePath> reveal;

  // The window styles of both themes, and the toolkit's memory of the panels.
  ThemeState theme;
  PanelMemory panels;
  TextEditorMemory ask_editor;

  App(WorkerChannel channel) : worker_sender(channel.sender), worker_receiver(std::move(channel.receiver)) {}
};

CapabilityPage* capability_page(App& app);
const CapabilityPage* capability_page(const App& app);

// A question, an edit waiting for its recomputation, queued clicks, a pending scroll, a page
// computing or a figure being drawn again.
bool app_is_busy(const App& app);

// What the App starts with: the launch's choices for the window.
struct AppStart {
  std::optional<std::string> open;  // "model/capability"
  std::optional<std::string> ask;   // the question to ask at start
  std::optional<std::string> theme;
  std::optional<std::size_t> enlarge;  // index of the figure to show enlarged
  std::optional<Renderer> active_renderer;
  // A scripted run's driver, made once the window exists; none for a window the user drives.
  std::function<std::unique_ptr<AppDriver>(WindowContext&)> driver;
};

// Builds the App once per window attempt. Never fails.
std::unique_ptr<App> create_app(WindowContext& context, const AppStart& options);

// The per-frame update: worker results, automation, keys, the recompute debounce, the panels,
// then the actions that the frame queued.
void update(App& app, WindowContext& context);

// The steps of the update that tests take one at a time.
void drain_workers(App& app, WindowContext& context);
// The inputs were last edited at least 350 ms ago: compute; else a frame at the end of the wait.
void recompute_when_due(App& app, WindowContext& context, App::Clock::time_point now);

// Before each frame: in a scripted run the real mouse and keyboard are shut out.
void raw_input_hook(const App& app, RawInput& input);

}  // namespace telmor
