// Worker threads and their messages. Every computation and question runs on a thread of its own
// (64 MiB of stack: solving and drawing recurse deeply); figures are drawn by a small pool of
// long-lived drawing threads whose fonts are set up when they start. All report back over the
// application's one channel; the window thread drains it once per frame and keeps only what
// belongs to its latest computation and question.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "front/ask_front.h"
#include "front/compute.h"
#include "front/data.h"
#include "front/figure_image.h"

namespace telmor {

inline constexpr std::size_t kWorkerStackSize = std::size_t{64} << 20;

// The result alone, so that the answer shows at once; a solved one's figures follow in a
// FiguresListed of the same serial.
struct Computed {
  std::uint64_t serial = 0;  // the compute serial it answers
  ComputeResult result;
  std::vector<ResultFigure> figures;  // figures already at hand (none from the compute worker)
  bool dark = false;                  // the theme their pictures were drawn for
  bool figures_follow = false;        // a FiguresListed of this serial is on its way
};

// The figures of a solved computation, texts and sizes without pictures: the window has each
// drawn at the size it shows it.
struct FiguresListed {
  std::uint64_t serial = 0;
  std::vector<ResultFigure> figures;
  // Pixel widths already being drawn, one a figure (0: none), in the theme of `dark`.
  std::vector<std::uint32_t> drawing = {};
  bool dark = false;
};

struct FigureDrawn {
  std::shared_ptr<const FigureImage> image;  // none when the figure could not be drawn
  std::uint64_t serial = 0;
  std::uint64_t index = 0;  // the figure's place in its computation's list
  std::uint32_t width = 0;  // the pixel width asked for
  bool enlarged = false;    // for the enlarged-figure window, else the figures section
  bool dark = false;
};

// The computation of the page an answer opens, made with the answer; its figures follow in a
// FiguresListed of its serial when `figures_follow`.
struct AnswerComputed {
  std::uint64_t serial = 0;  // the compute serial kept for it
  std::string capability;
  ComputeResult result;
  bool figures_follow = false;
};

struct Answered {
  std::string question;
  QuestionResult result;
  std::uint64_t request = 0;  // the request number it answers
  std::optional<AnswerComputed> computed = std::nullopt;
};

using WorkerMessage = std::variant<Computed, FigureDrawn, Answered, FiguresListed>;

namespace detail {
struct ChannelState {
  std::mutex mutex;
  std::deque<WorkerMessage> queue;
  bool receiver_alive = true;
};
}  // namespace detail

// The sending end; copies share the channel. Sending after the receiver is gone drops the message.
class WorkerSender {
 public:
  explicit WorkerSender(std::shared_ptr<detail::ChannelState> state) : state_(std::move(state)) {}
  // False when the receiver is gone.
  bool send(WorkerMessage message) const;

 private:
  std::shared_ptr<detail::ChannelState> state_;
};

// The one receiving end, owned by the application.
class WorkerReceiver {
 public:
  explicit WorkerReceiver(std::shared_ptr<detail::ChannelState> state) : state_(std::move(state)) {}
  WorkerReceiver(WorkerReceiver&&) = default;
  WorkerReceiver& operator=(WorkerReceiver&&) = default;
  ~WorkerReceiver();

  // Never blocks.
  std::optional<WorkerMessage> try_receive();
  // Everything sent so far, in order.
  std::vector<WorkerMessage> drain();

 private:
  std::shared_ptr<detail::ChannelState> state_;
};

struct WorkerChannel {
  WorkerSender sender;
  WorkerReceiver receiver;
};

// An unbounded multi-producer channel with one consumer.
WorkerChannel make_worker_channel();

// Asks the window for a new frame; callable from any thread, even after the window closed.
using Repaint = std::function<void()>;

struct ComputeJob {
  WorkerSender sender;
  CapabilityInfo capability;
  ModelLink link;
  Repaint repaint;
  std::uint64_t serial = 0;
  bool dark = false;
};

// The capability an answer opens and the inputs it computes with; none when it opens none.
struct PageToCompute {
  std::string capability;
  CapabilityInfo info;
};
using AnswerPage = std::function<std::optional<PageToCompute>(const QuestionResult&)>;
// The pixel width each figure will be shown at, 0 where it cannot be foreseen.
using FigureWidths = std::function<std::vector<std::uint32_t>(const ComputeResult&, const std::vector<ResultFigure>&)>;

struct AskJob {
  WorkerSender sender;
  std::string question;
  Repaint repaint;
  std::uint64_t request = 0;
  // When set, the worker also computes the answer's page under `serial` and starts drawing its
  // figures at the widths foreseen, so that the page arrives with the answer.
  AnswerPage page = nullptr;
  FigureWidths widths = nullptr;
  std::uint64_t serial = 0;
  bool dark = false;
};

struct FigureJob {
  WorkerSender sender;
  std::string svg;
  Repaint repaint;
  std::uint64_t serial = 0;
  std::uint64_t index = 0;
  float scale = 1.0f;
  std::uint32_t width = 0;
  bool enlarged = false;
  bool dark = false;
};

// Thread bodies. The compute worker sends its result and, when solved, the figure list, each
// followed by a repaint; an ask worker that computes the page does the same after its answer;
// the others send one message, then ask for one repaint.
void compute_worker(ComputeJob job);
void ask_worker(AskJob job);
void figure_worker(FigureJob job);
// The drawing of a figure job as its message; a fault while drawing gives no image.
FigureDrawn draw_figure_job(const FigureJob& job);
// Builds the model and the question reader's index before the first question needs them.
void warm_up();

// Starts the body on a new unnamed thread with a 64 MiB stack, never joined. A program fault
// that escapes the body is reported by the panic hook and ends the thread without a message.
// False when the thread cannot be started (the job is then dropped without a word).
bool start_worker(std::function<void()> body);
bool start_compute_job(ComputeJob job);
bool start_ask_job(AskJob job);
bool start_warm_up();

// The drawing pool: up to 4 threads, made on the first call and kept until the process ends,
// each with the figure fonts in use and warmed by one small drawing. Jobs are drawn in the order
// they come. A finished drawing is sent at once; the repaint waits until the pool has nothing
// more in hand or a drawing has waited kFigureWakeDelay, so that the figures of one answer
// reach the window together in one frame. False when no drawing thread can be started.
inline constexpr std::chrono::milliseconds kFigureWakeDelay{16};
bool start_figure_pool();
bool start_figure_job(FigureJob job);

// Waits until no worker started by start_worker is running and no figure job is waiting or being
// drawn, at most the limit; false when some still run. The program calls it before it returns, so that no worker outlives the statics it
// reads (the model, the word lists) while they are destroyed.
bool wait_for_workers(std::chrono::milliseconds limit);

// What the window thread holds the messages against.
struct LatestWork {
  std::uint64_t compute_serial = 0;
  std::uint64_t ask_serial = 0;
  std::size_t figure_count = 0;  // figures of the latest computation
};

// A computation counts only for the latest compute serial, a figure drawing only for the latest
// compute serial and an existing figure, an answer only for the latest request number.
bool is_current(const WorkerMessage& message, const LatestWork& latest);

}  // namespace telmor
