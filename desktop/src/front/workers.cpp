#include "front/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "front/fonts.h"

#include "velk/search.h"
#include "platform/crash.h"
#include "corvel/lib.h"

namespace telmor {

bool WorkerSender::send(WorkerMessage message) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (!state_->receiver_alive) return false;
  state_->queue.push_back(std::move(message));
  return true;
}

WorkerReceiver::~WorkerReceiver() {
  if (!state_) return;
  std::deque<WorkerMessage> dropped;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->receiver_alive = false;
    dropped.swap(state_->queue);
  }
}

std::optional<WorkerMessage> WorkerReceiver::try_receive() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->queue.empty()) return std::nullopt;
  WorkerMessage message = std::move(state_->queue.front());
  state_->queue.pop_front();
  return message;
}

std::vector<WorkerMessage> WorkerReceiver::drain() {
  std::deque<WorkerMessage> taken;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    taken.swap(state_->queue);
  }
  return std::vector<WorkerMessage>(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
}

WorkerChannel make_worker_channel() {
  auto state = std::make_shared<detail::ChannelState>();
  return WorkerChannel{WorkerSender(state), WorkerReceiver(state)};
}

namespace {

void repaint(const Repaint& request) {
  if (request) request();
}

// Right after the computation and on its thread: the figures start from its solve. A fault
// there still ends the wait for them, with no figures. Figures of a foreseen width are drawn
// at once.
void send_figures(const WorkerSender& sender, const Repaint& request, const ModelLink& link,
                  const Computation& computation, std::uint64_t serial, const FigureWidths& widths, bool dark) {
  std::vector<ResultFigure> figures;
  run_caught([&] { figures = listed_figures(link.model, computation.request); });
  std::vector<std::uint32_t> drawing(figures.size(), 0);
  if (widths) {
    run_caught([&] { drawing = widths(computation.result, figures); });
    drawing.resize(figures.size(), 0);
  }
  std::vector<FigureJob> jobs;
  for (std::size_t index = 0; index < figures.size(); ++index) {
    if (drawing[index] == 0) continue;
    const float shown = std::max(figures[index].size[0], 1.0f);
    jobs.push_back(FigureJob{.sender = sender,
                             .svg = figures[index].svg,
                             .repaint = request,
                             .serial = serial,
                             .index = index,
                             .scale = static_cast<float>(drawing[index]) / shown,
                             .width = drawing[index],
                             .enlarged = false,
                             .dark = dark});
  }
  // The list goes first, so that the window holds the slots the drawings land in.
  sender.send(FiguresListed{serial, std::move(figures), std::move(drawing), dark});
  for (FigureJob& job : jobs) {
    // A drawing that cannot start is reported missing, and the window draws it again.
    if (!start_figure_job(job)) sender.send(FigureDrawn{nullptr, job.serial, job.index, 0, false, dark});
  }
  repaint(request);
}

}  // namespace

void compute_worker(ComputeJob job) {
  Computation computation = compute_capability(job.link, job.capability);
  const bool solved = computation.result.solved;
  job.sender.send(Computed{job.serial, std::move(computation.result), {}, job.dark, solved});
  repaint(job.repaint);
  if (solved) send_figures(job.sender, job.repaint, job.link, computation, job.serial, nullptr, job.dark);
}

void ask_worker(AskJob job) {
  QuestionResult result = answer_question(job.question);
  // The page's computation comes with the answer; a fault there leaves it to the window.
  std::optional<PageToCompute> page;
  std::optional<Computation> computation;
  const ModelLink link = this_model_link();
  if (job.page) {
    run_caught([&] {
      page = job.page(result);
      if (page) computation = compute_capability(link, page->info);
    });
  }
  if (!page || !computation) {
    job.sender.send(Answered{std::move(job.question), std::move(result), job.request, std::nullopt});
    repaint(job.repaint);
    return;
  }
  const bool solved = computation->result.solved;
  job.sender.send(Answered{std::move(job.question), std::move(result), job.request,
                           AnswerComputed{job.serial, std::move(page->capability), computation->result, solved}});
  repaint(job.repaint);
  if (solved) send_figures(job.sender, job.repaint, link, *computation, job.serial, job.widths, job.dark);
}

FigureDrawn draw_figure_job(const FigureJob& job) {
  std::shared_ptr<const FigureImage> image;
  // A fault while drawing is reported and costs only this picture.
  run_caught([&] {
    if (std::optional<FigureImage> drawn = render_figure_image(job.svg, job.dark, job.scale)) {
      image = share_recycled(std::move(*drawn));
    }
  });
  return FigureDrawn{std::move(image), job.serial, job.index, job.width, job.enlarged, job.dark};
}

void figure_worker(FigureJob job) {
  job.sender.send(draw_figure_job(job));
  repaint(job.repaint);
}

void warm_up() {
  const velk::Model& model = corvel::model();
  (void)velk::search_capabilities(model.pack, "energy", 1);
}

namespace {

// Trivially destructible, so it outlives every worker even at exit.
std::atomic<int> running_workers{0};

}  // namespace

bool start_worker(std::function<void()> body) {
  running_workers.fetch_add(1);
  const bool started = start_thread(ThreadSettings{std::nullopt, kWorkerStackSize}, [body = std::move(body)] {
    // A fault is reported before the worker counts as ended: the report reads statics too.
    run_caught(body);
    running_workers.fetch_sub(1);
  });
  if (!started) running_workers.fetch_sub(1);
  return started;
}

bool wait_for_workers(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (running_workers.load() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The drawing pool

constexpr unsigned kMostDrawingThreads = 4;

// Text in the figure style's font, so that a thread's first real drawing finds the shaper's
// font map and glyph caches made.
constexpr std::string_view kWarmingSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><text x="2" y="14" )"
    R"(font-family="DejaVu Sans" font-size="12">0.5 m</text></svg>)";

class FigurePool {
 public:
  bool start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (threads_ > 0) return true;
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned wanted = std::clamp(cores == 0 ? 2u : cores, 1u, kMostDrawingThreads);
    for (unsigned i = 0; i < wanted; ++i) {
      if (start_thread(ThreadSettings{std::nullopt, kWorkerStackSize}, [this] { serve(); })) ++threads_;
    }
    return threads_ > 0;
  }

  void submit(FigureJob job) {
    running_workers.fetch_add(1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wanted_.notify_one();
  }

 private:
  void serve() {
    use_fonts_on_this_thread(figure_mono_fonts());
    (void)render_figure_image(kWarmingSvg, false, 1.0f);
    for (;;) {
      std::optional<FigureJob> taken;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_.wait(lock, [this] { return !queue_.empty(); });
        taken.emplace(std::move(queue_.front()));
        queue_.pop_front();
        ++drawing_;
      }
      const FigureJob& job = *taken;
      FigureDrawn drawn = draw_figure_job(job);
      job.sender.send(std::move(drawn));
      finished(job.repaint);
      running_workers.fetch_sub(1);
    }
  }

  // The window is woken once the pool has nothing more in hand, or when a sent drawing has
  // waited long enough for the others.
  void finished(const Repaint& request) {
    const auto now = std::chrono::steady_clock::now();
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --drawing_;
      if (!unannounced_since_) unannounced_since_ = now;
      if ((queue_.empty() && drawing_ == 0) || now - *unannounced_since_ >= kFigureWakeDelay) {
        wake = true;
        unannounced_since_.reset();
      }
    }
    if (wake) repaint(request);
  }

  std::mutex mutex_;
  std::condition_variable wanted_;
  std::deque<FigureJob> queue_;
  unsigned threads_ = 0;
  unsigned drawing_ = 0;
  std::optional<std::chrono::steady_clock::time_point> unannounced_since_;
};

// Never destroyed: its threads wait on it until the process ends.
FigurePool& figure_pool() {
  static FigurePool* const pool = new FigurePool();
  return *pool;
}

}  // namespace

bool start_figure_pool() { return figure_pool().start(); }

bool start_figure_job(FigureJob job) {
  if (!figure_pool().start()) return false;
  figure_pool().submit(std::move(job));
  return true;
}

bool start_compute_job(ComputeJob job) {
  return start_worker([job = std::move(job)]() mutable { compute_worker(std::move(job)); });
}

bool start_ask_job(AskJob job) {
  return start_worker([job = std::move(job)]() mutable { ask_worker(std::move(job)); });
}

bool start_warm_up() { return start_worker(warm_up); }

bool is_current(const WorkerMessage& message, const LatestWork& latest) {
  if (const auto* computed = std::get_if<Computed>(&message)) return computed->serial == latest.compute_serial;
  if (const auto* drawn = std::get_if<FigureDrawn>(&message)) {
    return drawn->serial == latest.compute_serial && drawn->index < latest.figure_count;
  }
  if (const auto* listed = std::get_if<FiguresListed>(&message)) return listed->serial == latest.compute_serial;
  return std::get<Answered>(message).request == latest.ask_serial;
}

}  // namespace telmor
