// The frame pacer over a fake window system: an idle window waits without a time limit, input
// and repaints draw frames, and a delayed repaint wakes the loop once at its time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/window_glfw.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using namespace std::chrono_literals;

// Records every call; a wait with a time limit lets that time pass.
class FakeEvents final : public EventWait {
 public:
  void wait() override { calls.push_back("wait"); }
  void wait_for(std::chrono::nanoseconds time) override {
    calls.push_back("wait " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(time).count()) + " ms");
    clock += time;
  }
  void poll() override { calls.push_back("poll"); }
  bool should_close() override { return closing; }
  bool take_input_arrived() override { return std::exchange(input, false); }
  Clock::time_point now() override { return clock; }

  std::vector<std::string> take_calls() { return std::exchange(calls, {}); }

  Clock::time_point clock{};
  std::vector<std::string> calls;
  bool input = false;
  bool closing = false;
};

using Calls = std::vector<std::string>;

// Sets the fake clock to the moment a repaint was asked for `delay` from now. The request reads
// the real clock, so setting the fake one before it would let a slow machine's delay between
// the two lengthen the wait.
void set_clock_at_request(FakeEvents& events, const WindowContext& context, std::chrono::milliseconds delay) {
  ASSERT_TRUE(context.repaint_deadline());
  events.clock = *context.repaint_deadline() - delay;
}

// The calls of `frames` frames in a row.
Calls run(FramePacer& pacer, FakeEvents& events, WindowContext& context, int frames) {
  for (int i = 0; i < frames; ++i) EXPECT_TRUE(pacer.next_frame(events, context));
  return events.take_calls();
}

TEST(FramePacer, SettlesForThreeFramesThenWaitsWithoutLimit) {
  FramePacer pacer;
  FakeEvents events;
  WindowContext context;
  EXPECT_EQ(run(pacer, events, context, 3), (Calls{"poll", "poll", "poll"}));
  // Idle: every further frame needs an event, and the wait has no time limit.
  EXPECT_EQ(run(pacer, events, context, 2), (Calls{"wait", "wait"}));
}

TEST(FramePacer, InputSettlesAgainAndARepaintDrawsOneFrame) {
  FramePacer pacer;
  FakeEvents events;
  WindowContext context;
  run(pacer, events, context, 3);
  events.input = true;
  EXPECT_EQ(run(pacer, events, context, 4), (Calls{"wait", "poll", "poll", "wait"}));
  context.request_repaint();
  context.request_repaint();
  EXPECT_EQ(run(pacer, events, context, 2), (Calls{"poll", "wait"}));
}

TEST(FramePacer, ADelayedRepaintWakesOnceAtItsTime) {
  FramePacer pacer;
  FakeEvents events;
  WindowContext context;
  run(pacer, events, context, 3);
  context.request_repaint_after(350ms);
  set_clock_at_request(events, context, 350ms);
  context.request_repaint_after(900ms);  // the earliest request wins
  const auto asked = events.clock;
  EXPECT_TRUE(pacer.next_frame(events, context));
  const Calls calls = events.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "wait 350 ms");
  EXPECT_GE(events.clock - asked, 350ms);
  EXPECT_FALSE(context.repaint_deadline());
  EXPECT_EQ(run(pacer, events, context, 1), (Calls{"wait"}));
}

TEST(FramePacer, AnEarlyWakeKeepsTheDeadline) {
  FramePacer pacer;
  FakeEvents events;
  WindowContext context;
  run(pacer, events, context, 3);
  context.request_repaint_after(1000ms);
  set_clock_at_request(events, context, 1000ms);
  context.request_repaint();  // a worker finished first
  EXPECT_EQ(run(pacer, events, context, 1), (Calls{"poll"}));
  ASSERT_TRUE(context.repaint_deadline());
  const Calls calls = run(pacer, events, context, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "wait 1000 ms");
  EXPECT_FALSE(context.repaint_deadline());
}

TEST(FramePacer, StopsWhenTheWindowOrTheClientCloses) {
  FramePacer pacer;
  FakeEvents events;
  WindowContext context;
  events.closing = true;
  EXPECT_FALSE(pacer.next_frame(events, context));
  events.closing = false;
  context.close();
  EXPECT_FALSE(pacer.next_frame(events, context));
  EXPECT_TRUE(events.take_calls().empty());
}

}}  // namespace
}  // namespace telmor
