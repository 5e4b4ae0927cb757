// Worker threads: the channel, the four thread bodies and the rules that keep the latest work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/crash.h"
#include "velk/fault.h"
#include "front/workers.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Waits for the first message, for at most a minute (a sanitizer build is slow).
WorkerMessage next_message(WorkerReceiver& receiver) {
  // The deadline uses the steady clock, so a change of the system time while a slow build runs can
  // neither cut the wait short nor stretch it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    // An empty optional means nothing has arrived yet. The message is moved out to the caller, who
    // then owns it and any image or figures inside.
    if (std::optional<WorkerMessage> message = receiver.try_receive()) return std::move(*message);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The failure is recorded without leaving the function, so a message must still be returned. A
  // test that wants another kind then gets null from get_if and stops at its ASSERT_NE.
  ADD_FAILURE() << "no message";
  return Answered{};
}

// A worker repaints after it has sent its message, so the count is waited for too.
int repaints_reaching(const std::atomic<int>& repaints, int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (repaints < expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // On a timeout the count is returned as it stands, so the caller's comparison fails and shows
  // how many repaints came.
  return repaints;
}

CapabilityInfo kinetic_energy(const char* m, const char* v) {
  std::optional<CapabilityInfo> info = capability_by_name("kinetic_energy");
  EXPECT_TRUE(info);
  for (InputField& field : info->inputs) {
    if (field.symbol == "m") field.value = m;
    if (field.symbol == "v") field.value = v;
  }
  return *info;
}

TEST(FrontWorkers, ChannelKeepsOrderAndDropsAfterTheReceiver) {
  WorkerChannel channel = make_worker_channel();
  // A copied sender feeds the same queue, so the order checked below is the order of sending
  // across both senders, not the order within one.
  WorkerSender copy = channel.sender;
  EXPECT_TRUE(channel.sender.send(Answered{"a", QuestionNotRead{}, 1}));
  EXPECT_TRUE(copy.send(Answered{"b", QuestionNotRead{}, 2}));
  std::vector<WorkerMessage> drained = channel.receiver.drain();
  ASSERT_EQ(drained.size(), 2u);
  EXPECT_EQ(std::get<Answered>(drained[0]).question, "a");
  EXPECT_EQ(std::get<Answered>(drained[1]).question, "b");
  EXPECT_FALSE(channel.receiver.try_receive());
  { WorkerReceiver gone = std::move(channel.receiver); }
  // The receiver was moved into a scope that has closed, which destroyed it. The surviving copy of
  // the sender learns this from the false result, which is how a worker can tell that nobody
  // listens any more.
  EXPECT_FALSE(copy.send(Answered{}));
}

TEST(FrontWorkers, ComputeWorkerSendsItsResultAndRepaints) {
  WorkerChannel channel = make_worker_channel();
  std::atomic<int> repaints{0};
  const Repaint repaint = [&repaints] { ++repaints; };
  // The 7 is the job's serial and the last true its dark flag. The worker hands both back in its
  // message, so the receiver can match a result to the job it asked for.
  ASSERT_TRUE(start_compute_job(ComputeJob{channel.sender, kinetic_energy("4", "3"), this_model_link(), repaint, 7, true}));
  WorkerMessage message = next_message(channel.receiver);
  const auto* computed = std::get_if<Computed>(&message);
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(computed->serial, 7u);
  EXPECT_TRUE(computed->dark);
  EXPECT_TRUE(computed->result.solved);
  // Half of 4 times 3 squared is 18, and the exact text keeps one decimal.
  EXPECT_EQ(computed->result.values.at(0).exact, "18.0");
  // The result comes alone; its figures follow, listed with their sizes and not yet drawn.
  EXPECT_TRUE(computed->figures_follow);
  EXPECT_TRUE(computed->figures.empty());
  message = next_message(channel.receiver);
  const auto* listed = std::get_if<FiguresListed>(&message);
  ASSERT_NE(listed, nullptr);
  // The list of figures carries the same serial as the result, since the two arrive as separate
  // messages and must be matched again.
  EXPECT_EQ(listed->serial, 7u);
  ASSERT_FALSE(listed->figures.empty());
  for (const ResultFigure& figure : listed->figures) {
    EXPECT_FALSE(figure.image) << figure.slug;
    EXPECT_FALSE(figure.svg.empty()) << figure.slug;
    // Widths are fixed at 520, which a float holds exactly, so equality is fine here. Heights
    // depend on the figure and need only be positive.
    EXPECT_EQ(figure.size[0], 520.0f) << figure.slug;
    EXPECT_GT(figure.size[1], 0.0f) << figure.slug;
  }

  // An unsolved computation comes without figures.
  compute_worker(ComputeJob{channel.sender, kinetic_energy("4", ""), this_model_link(), repaint, 8, false});
  message = next_message(channel.receiver);
  computed = std::get_if<Computed>(&message);
  ASSERT_NE(computed, nullptr);
  EXPECT_FALSE(computed->result.solved);
  EXPECT_TRUE(computed->figures.empty());
  EXPECT_FALSE(computed->figures_follow);
  // The second job ran on this thread, and both messages of the first were taken above, so a
  // message found here would be one too many and not merely a late one.
  EXPECT_FALSE(channel.receiver.try_receive());
  // Two repaints belong to the first job, one for the result and one for the list of figures, and
  // the third to the unsolved job. Waiting for them also keeps the local counter alive until the
  // worker thread has made its last increment.
  EXPECT_EQ(repaints_reaching(repaints, 3), 3);
}

TEST(FrontWorkers, AskWorker) {
  WorkerChannel channel = make_worker_channel();
  // The worker body is called directly, with no thread and with a null repaint, which it must
  // accept. A question of blanks only comes back unread, with its text untrimmed.
  ask_worker(AskJob{channel.sender, "   ", nullptr, 3});
  WorkerMessage message = next_message(channel.receiver);
  const auto* answered = std::get_if<Answered>(&message);
  ASSERT_NE(answered, nullptr);
  EXPECT_EQ(answered->request, 3u);
  EXPECT_EQ(answered->question, "   ");
  EXPECT_TRUE(std::holds_alternative<QuestionNotRead>(answered->result));
}

TEST(FrontWorkers, FigureWorkerSendsAPictureOrNone) {
  WorkerChannel channel = make_worker_channel();
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)";
  // The figure is 520 wide, so a scale of 1.5 gives the 780 pixels asked for. Serial 4 and index 2
  // say which figure of which result the picture belongs to.
  ASSERT_TRUE(start_figure_job(FigureJob{channel.sender, svg, nullptr, 4, 2, 1.5f, 780, true, true}));
  WorkerMessage message = next_message(channel.receiver);
  auto* drawn = std::get_if<FigureDrawn>(&message);
  ASSERT_NE(drawn, nullptr);
  ASSERT_TRUE(drawn->image);
  EXPECT_EQ(drawn->image->width, 780u);
  EXPECT_EQ(drawn->serial, 4u);
  EXPECT_EQ(drawn->index, 2u);
  EXPECT_EQ(drawn->width, 780u);
  EXPECT_TRUE(drawn->enlarged);
  EXPECT_TRUE(drawn->dark);

  // Markup that cannot be drawn still produces a message, with a null image and its own serial, so
  // the receiver hears that the job has ended.
  figure_worker(FigureJob{channel.sender, "<broken", nullptr, 5, 0, 1.0f, 520, false, false});
  message = next_message(channel.receiver);
  drawn = std::get_if<FigureDrawn>(&message);
  ASSERT_NE(drawn, nullptr);
  EXPECT_FALSE(drawn->image);
  EXPECT_EQ(drawn->serial, 5u);
}

// The drawing pool draws every job it gets and wakes the window for them, at most once a drawing
// and at least once after the last; the pixels of a drawing that is let go are drawn into again.
TEST(FrontWorkers, DrawingPoolDrawsEveryJobAndReusesItsPixels) {
  WorkerChannel channel = make_worker_channel();
  std::atomic<int> repaints{0};
  const Repaint repaint = [&repaints] { ++repaints; };
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)";
  constexpr int kJobs = 9;
  for (int i = 0; i < kJobs; ++i) {
    ASSERT_TRUE(start_figure_job(FigureJob{channel.sender, svg, repaint, 1, static_cast<std::uint64_t>(i), 0.5f, 260,
                                           false, false}));
  }
  // The drawings may finish in any order, so each is ticked off by its index and not by its
  // arrival.
  std::vector<bool> seen(kJobs, false);
  for (int i = 0; i < kJobs; ++i) {
    WorkerMessage message = next_message(channel.receiver);
    const auto* drawn = std::get_if<FigureDrawn>(&message);
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->image);
    EXPECT_EQ(drawn->image->width, 260u);
    seen.at(drawn->index) = true;
  }
  // Nine messages were taken, so nine ticks also rule out duplicates: an index seen twice would
  // leave another one unticked.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kJobs);
  // Repaints come after the messages, so the count is final only when the workers have ended.
  EXPECT_TRUE(wait_for_workers(std::chrono::seconds(30)));
  EXPECT_GE(repaints.load(), 1);
  EXPECT_LE(repaints.load(), kJobs);

  // The drawings' buffers are all kept; taking them leaves room for one of the test's own.
  std::vector<std::vector<std::uint8_t>> taken;
  for (int i = 0; i < 16; ++i) taken.push_back(take_pixel_buffer(1));
  // This is 8388608 bytes. A drawing here is 260 by 170 pixels, or 176800 bytes at four bytes a
  // pixel.
  constexpr std::size_t kLarge = std::size_t{8} << 20;  // larger than any of them
  std::vector<std::uint8_t> pixels = take_pixel_buffer(kLarge);
  // A non-zero byte is left in the buffer so that the last check can tell a cleared buffer from
  // one handed out as it was.
  pixels[7] = 9;
  const std::uint8_t* const kept = pixels.data();
  give_back_pixel_buffer(std::move(pixels));
  // A request 100 bytes smaller fits the returned buffer, so the same memory must come back, cut
  // to the size asked for. Equal addresses show that nothing was allocated anew.
  const std::vector<std::uint8_t> again = take_pixel_buffer(kLarge - 100);
  EXPECT_EQ(again.data(), kept);
  EXPECT_EQ(again.size(), kLarge - 100);
  EXPECT_EQ(again[7], 0);  // cleared to transparent
}

TEST(FrontWorkers, FaultInAWorkerIsReportedAndEndsItWithoutAMessage) {
  std::atomic<int> reported{0};
  PanicHook previous = set_panic_hook([&reported](const PanicInfo&) { ++reported; });
  WorkerChannel channel = make_worker_channel();
  // An exception that leaves a plain std::thread body ends the whole program, so this test can go
  // on only if start_worker catches the fault and passes it to the hook.
  ASSERT_TRUE(start_worker([] { throw velk::ProgramFault("worker fault"); }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (reported == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(channel.receiver.try_receive());
  // The hook refers to a local counter, so it must be replaced before this function returns.
  set_panic_hook(previous);
}

TEST(FrontWorkers, WorkerThreadsHave64MiBStacks) {
  std::atomic<bool> deep_done{false};
  ASSERT_TRUE(start_worker([&] {
    // 48 MiB on the stack would overflow an 8 MiB default thread.
    volatile char big[48 << 20];
    // Writing to both ends makes the thread touch the full span of the array, and volatile keeps
    // the compiler from dropping the writes. The sum 1 + 2 = 3 then shows that both were kept.
    big[0] = 1;
    big[sizeof big - 1] = 2;
    deep_done = big[0] + big[sizeof big - 1] == 3;
  }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!deep_done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(deep_done);
}

// The program waits for running workers before it returns; a worker that ends by a fault counts
// as ended too.
TEST(FrontWorkers, WaitForWorkersSeesEveryWorkerEnd) {
  std::atomic<bool> release{false};
  ASSERT_TRUE(start_worker([&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  // The worker is held in its loop by the release flag, so a short wait must run out and return
  // false. Without this check a function that always returned true would pass.
  EXPECT_FALSE(wait_for_workers(std::chrono::milliseconds(20)));
  release = true;
  EXPECT_TRUE(wait_for_workers(std::chrono::seconds(30)));
  // The fault below is expected, so an empty hook takes the report in place of the usual one.
  PanicHook previous = set_panic_hook([](const PanicInfo&) {});
  ASSERT_TRUE(start_worker([] { throw velk::ProgramFault("worker fault"); }));
  EXPECT_TRUE(wait_for_workers(std::chrono::seconds(30)));
  set_panic_hook(previous);
}

TEST(FrontWorkers, OnlyTheLatestWorkCounts) {
  // Results must carry serial 5 and answers request 9, and the current result has 2 figures.
  const LatestWork latest{5, 9, 2};
  EXPECT_TRUE(is_current(Computed{5, {}, {}, false}, latest));
  EXPECT_FALSE(is_current(Computed{4, {}, {}, false}, latest));
  // Figure indexes start at zero, so with two figures 1 is the last that counts. A drawing needs
  // both the current serial and an index in range.
  EXPECT_TRUE(is_current(FigureDrawn{nullptr, 5, 1, 520, false, false}, latest));
  EXPECT_FALSE(is_current(FigureDrawn{nullptr, 5, 2, 520, false, false}, latest));  // no such figure
  EXPECT_FALSE(is_current(FigureDrawn{nullptr, 4, 0, 520, false, false}, latest));
  EXPECT_TRUE(is_current(Answered{"q", QuestionNotRead{}, 9}, latest));
  EXPECT_FALSE(is_current(Answered{"q", QuestionNotRead{}, 8}, latest));
}

TEST(FrontWorkers, WarmUpBuildsTheModelAndTheIndex) {
  std::atomic<bool> done{false};
  ASSERT_TRUE(start_worker([&] {
    warm_up();
    done = true;
  }));
  // If warm_up threw, the flag would stay false and the test would fail at the deadline instead of
  // hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(done);
}

}}  // namespace
}  // namespace telmor
