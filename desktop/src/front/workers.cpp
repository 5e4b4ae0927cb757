#include "front/workers.h"

#include <atomic>
#include <thread>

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

}  // namespace

void compute_worker(ComputeJob job) {
  Computation computation = compute_capability(job.link, job.capability);
  std::vector<ResultFigure> figures;
  // Right after the computation and on its thread: the figures start from its solve.
  if (computation.result.solved) {
    figures = result_figures(job.link.model, computation.request, job.dark, kComputeFigureScale);
  }
  job.sender.send(Computed{job.serial, std::move(computation.result), std::move(figures), job.dark});
  repaint(job.repaint);
}

void ask_worker(AskJob job) {
  QuestionResult result = answer_question(job.question);
  job.sender.send(Answered{std::move(job.question), std::move(result), job.request});
  repaint(job.repaint);
}

void figure_worker(FigureJob job) {
  std::shared_ptr<const FigureImage> image;
  // A fault while drawing is reported and costs only this picture.
  run_caught([&] {
    if (std::optional<FigureImage> drawn = render_figure_image(job.svg, job.dark, job.scale)) {
      image = std::make_shared<const FigureImage>(std::move(*drawn));
    }
  });
  job.sender.send(FigureDrawn{std::move(image), job.serial, job.index, job.width, job.enlarged, job.dark});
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

bool start_compute_job(ComputeJob job) {
  return start_worker([job = std::move(job)]() mutable { compute_worker(std::move(job)); });
}

bool start_ask_job(AskJob job) {
  return start_worker([job = std::move(job)]() mutable { ask_worker(std::move(job)); });
}

bool start_figure_job(FigureJob job) {
  return start_worker([job = std::move(job)]() mutable { figure_worker(std::move(job)); });
}

bool start_warm_up() { return start_worker(warm_up); }

bool is_current(const WorkerMessage& message, const LatestWork& latest) {
  if (const auto* computed = std::get_if<Computed>(&message)) return computed->serial == latest.compute_serial;
  if (const auto* drawn = std::get_if<FigureDrawn>(&message)) {
    return drawn->serial == latest.compute_serial && drawn->index < latest.figure_count;
  }
  return std::get<Answered>(message).request == latest.ask_serial;
}

}  // namespace telmor
