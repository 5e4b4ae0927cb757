// The input gate: one transition of a key or button per frame, consumed shortcut keys, and what
// the toolkit gets of it all.
#include "platform/input_gate.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <string>
#include <vector>

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kCtrlShift{.ctrl = true, .shift = true};
constexpr Modifiers kShiftAlt{.shift = true, .alt = true};

KeyEvent press(Key key, Modifiers modifiers = {}) { return {key, true, modifiers}; }
KeyEvent release(Key key, Modifiers modifiers = {}) { return {key, false, modifiers}; }

RawInput input_of(std::vector<InputEvent> events) {
  RawInput input;
  input.events = std::move(events);
  return input;
}

// Counts the events let through in the current frame, not those still waiting.
std::size_t count_of(const InputGate& gate) { return gate.events().size(); }

TEST(InputGate, PressAndReleaseInOneFrameArriveOnTwoFrames) {
  InputGate gate;
  gate.begin_frame(input_of({press(Key::A), release(Key::A)}));
  EXPECT_TRUE(gate.key_pressed(Key::A));
  EXPECT_TRUE(gate.key_down(Key::A));
  EXPECT_TRUE(gate.has_waiting());

  // An empty input still moves things on: the release held back from the first frame arrives now.
  gate.begin_frame({});
  EXPECT_FALSE(gate.key_pressed(Key::A));
  EXPECT_FALSE(gate.key_down(Key::A));
  EXPECT_FALSE(gate.has_waiting());
}

// Each row lists how many events get through per frame. For press A, press B, release A the first
// two pass, but the release would be A's second transition, so it waits for the next frame: {2,
// 1}.
TEST(InputGate, AnEventThatWouldBeASecondTransitionWaitsWithEverythingAfterIt) {
  struct Row {
    const char* sentence;
    std::vector<InputEvent> events;
    std::vector<std::size_t> taken_per_frame;
  };
  // Three rows show less obvious rules. A pointer move that follows a button event is held back
  // although it is no transition, so the press keeps its position. Text behind a waiting key waits
  // too, which preserves the typing order. Key numbers outside the table still count as events but
  // do not hold up the queue.
  const Row rows[] = {
      {"different keys pass together", {press(Key::A), press(Key::B), release(Key::A)}, {2, 1}},
      {"a key typed twice takes four frames", {press(Key::A), release(Key::A), press(Key::A), release(Key::A)}, {1, 1, 1, 1}},
      {"a click is a press and a release on two frames", {ButtonEvent{0, true}, ButtonEvent{0, false}}, {1, 1}},
      {"the pointer moves before a press, not after it",
       {PointerMoved{1, 1}, ButtonEvent{0, true}, PointerMoved{5, 5}, ButtonEvent{0, false}}, {2, 2}},
      {"text and wheel never wait", {TextEvent{'a'}, TextEvent{'b'}, ScrollEvent{0, 1}, ScrollEvent{0, 2}}, {4}},
      {"text after a waiting key waits too", {press(Key::A), press(Key::A), TextEvent{'a'}}, {1, 2}},
      {"keys outside the table are dropped", {KeyEvent{static_cast<Key>(-1), true, {}}, KeyEvent{static_cast<Key>(600), true, {}}}, {2}},
  };
  for (const Row& row : rows) {
    InputGate gate;
    gate.begin_frame(input_of(row.events));
    // The braces make a vector with one element, the first frame's count. Parentheses would make
    // that many zeros instead.
    std::vector<std::size_t> taken{count_of(gate)};
    // The limit of 10 ends the loop if the queue does not drain; the longest row needs four
    // frames.
    while (gate.has_waiting() && taken.size() < 10) {
      gate.begin_frame({});
      taken.push_back(count_of(gate));
    }
    EXPECT_EQ(taken, row.taken_per_frame) << row.sentence;
  }
}

// Only Ctrl takes part in the match, and it has to agree both ways: a shortcut named without Ctrl
// is not consumed while Ctrl is held. Shift and Alt are ignored, so Ctrl+Shift+K satisfies a
// shortcut named Ctrl+K.
TEST(InputGate, ConsumedKeyMatchesOnlyByCtrl) {
  struct Row {
    Modifier named;
    Modifiers held;
    bool consumed;
  };
  const Row rows[] = {
      {Modifier::Ctrl, kCtrl, true},      {Modifier::Ctrl, kCtrlShift, true}, {Modifier::Ctrl, kNone, false},
      {Modifier::Ctrl, kShiftAlt, false}, {Modifier::None, kNone, true},      {Modifier::None, kShiftAlt, true},
      {Modifier::None, kCtrl, false},     {Modifier::None, kCtrlShift, false},
  };
  for (const Row& row : rows) {
    InputGate gate;
    gate.begin_frame(input_of({press(Key::K, row.held)}));
    EXPECT_EQ(gate.consume_key(Key::K, row.named), row.consumed)
        << "named ctrl " << (row.named == Modifier::Ctrl) << ", held ctrl " << row.held.ctrl << " shift " << row.held.shift
        << " alt " << row.held.alt;
    // A consumed key disappears from both queries, while a refused one stays visible for whoever
    // asks next.
    EXPECT_EQ(gate.key_pressed(Key::K), !row.consumed);
    EXPECT_EQ(gate.key_down(Key::K), !row.consumed);
  }
}

TEST(InputGate, AKeyIsConsumedOncePerPressAndOnlyInItsFrame) {
  InputGate gate;
  gate.begin_frame(input_of({press(Key::Enter)}));
  // Asking for another key fails and leaves the Enter press untouched for the next line.
  EXPECT_FALSE(gate.consume_key(Key::Escape));
  EXPECT_TRUE(gate.consume_key(Key::Enter));
  EXPECT_FALSE(gate.consume_key(Key::Enter));
  gate.begin_frame({});
  EXPECT_FALSE(gate.consume_key(Key::Enter));  // still held, but no press in this frame
  EXPECT_FALSE(gate.key_down(Key::Enter));     // hidden until released
  // The release passes in this frame, and the new press waits as Enter's second transition. The
  // release also lifts the hiding, so the press is visible one frame later.
  gate.begin_frame(input_of({release(Key::Enter), press(Key::Enter)}));
  EXPECT_FALSE(gate.key_down(Key::Enter));
  gate.begin_frame({});
  EXPECT_TRUE(gate.key_pressed(Key::Enter));
}

TEST(InputGate, ModifiersAreThoseOfTheLastKeyEventElseTheRawInputs) {
  InputGate gate;
  RawInput input = input_of({press(Key::LeftControl, kCtrl), press(Key::K, kCtrl)});
  // The raw state is sampled when the frame starts, so a quick Ctrl+K could already have lost its
  // Ctrl there. The modifiers stored with the key event keep the shortcut recognisable.
  input.modifiers = kNone;  // released again before the frame
  gate.begin_frame(std::move(input));
  EXPECT_EQ(gate.modifiers(), kCtrl);
  // No key event in this frame, so the raw state counts. The Ctrl of the previous frame must not
  // linger.
  RawInput held;
  held.modifiers = kShiftAlt;
  gate.begin_frame(std::move(held));
  EXPECT_EQ(gate.modifiers(), kShiftAlt);
}

TEST(InputGate, PointerGoneAndScreenshotRepliesAndFiles) {
  InputGate gate;
  gate.begin_frame(input_of({PointerMoved{3, 4}}));
  // Stops the test before the optional is dereferenced.
  ASSERT_TRUE(gate.pointer());
  EXPECT_EQ(gate.pointer()->x, 3);
  RawInput input = input_of({ScreenshotReply{nullptr, "no frame"}, PointerGone{}});
  input.dropped_files = {"a.json"};
  gate.begin_frame(std::move(input));
  EXPECT_FALSE(gate.pointer());
  ASSERT_EQ(gate.screenshot_replies().size(), 1u);
  EXPECT_EQ(gate.screenshot_replies()[0].error, "no frame");
  EXPECT_EQ(gate.dropped_files(), std::vector<std::string>{"a.json"});
  // Replies and dropped files last for one frame, so a client that does not read them in time has
  // lost them.
  gate.begin_frame({});
  EXPECT_TRUE(gate.screenshot_replies().empty());
  EXPECT_TRUE(gate.dropped_files().empty());
}

// A toolkit context without a window: the gate feeds it as the renderers do.
class GateInToolkit : public ::testing::Test {
 protected:
  GateInToolkit() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps the toolkit from reading or writing its settings file, which would carry window state
    // from one run to another.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(200, 100);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Called for its side effect: it builds the font atlas, which NewFrame requires when no
    // renderer has done so. The returned pixels are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  }
  // Each test gets a fresh context, so keys held at the end of one are not held in the next.
  ~GateInToolkit() override { ImGui::DestroyContext(); }

  // One frame; `during` runs between the toolkit's new frame and its end, like a client update.
  template <class F>
  void frame(RawInput input, F during) {
    // The order matters. begin_frame chooses the events of this frame, feed passes them to the
    // toolkit, and NewFrame then works out from them what was pressed or released. Feeding after
    // NewFrame would delay all input by a frame.
    gate_.begin_frame(std::move(input));
    gate_.feed(ImGui::GetIO());
    ImGui::NewFrame();
    during();
    ImGui::EndFrame();
  }

  InputGate gate_;
};

// The toolkit is asked with the gate's own key numbers, so feed has to report keys under those
// same numbers.
constexpr int kA = static_cast<int>(Key::A);
constexpr int kK = static_cast<int>(Key::K);

TEST_F(GateInToolkit, APressAndReleaseInOneFrameIsAPressThenARelease) {
  bool pressed = false;
  bool released = false;
  frame(input_of({press(Key::A), release(Key::A)}), [&] {
    pressed = ImGui::IsKeyPressed(kA);
    released = ImGui::IsKeyReleased(kA);
  });
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(released);
  // No new input is given: the release seen here is the one held back from the first frame.
  frame({}, [&] {
    pressed = ImGui::IsKeyPressed(kA);
    released = ImGui::IsKeyReleased(kA);
  });
  EXPECT_FALSE(pressed);
  EXPECT_TRUE(released);
}

TEST_F(GateInToolkit, AConsumedKeyIsNotSeenByWidgetsNowOrWhileHeld) {
  std::vector<bool> seen;
  frame(input_of({press(Key::K, kCtrl)}), [&] {
    EXPECT_TRUE(ImGui::GetIO().KeyCtrl);
    // NewFrame has already registered the press at this point, so consuming has to take it back
    // from the toolkit within the same frame. Changing only what is fed next time would be too
    // late for widgets drawn after this line. Ctrl itself stays visible.
    EXPECT_TRUE(gate_.consume_key(Key::K, Modifier::Ctrl));
    seen.push_back(ImGui::IsKeyPressed(kK) || ImGui::IsKeyDown(kK));
  });
  // The key is still physically held here. It must appear neither as down nor as released, or a
  // widget would react to half of a key stroke.
  frame({}, [&] { seen.push_back(ImGui::IsKeyDown(kK) || ImGui::IsKeyReleased(kK)); });
  // The real release is swallowed too, because the toolkit was not shown a matching press.
  frame(input_of({release(Key::K)}), [&] { seen.push_back(ImGui::IsKeyDown(kK) || ImGui::IsKeyReleased(kK)); });
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false}));
}

TEST_F(GateInToolkit, MouseAndTextReachTheToolkit) {
  frame(input_of({PointerMoved{10, 20}, ButtonEvent{0, true}, TextEvent{U'é'}, ScrollEvent{0, -1}}), [&] {
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.MousePos.x, 10);
    EXPECT_EQ(io.MousePos.y, 20);
    EXPECT_TRUE(ImGui::IsMouseClicked(0));
    EXPECT_EQ(io.MouseWheel, -1);
    ASSERT_EQ(io.InputQueueCharacters.Size, 1);
    // The character arrives as the code point U+00E9, not as its two UTF-8 bytes.
    EXPECT_EQ(io.InputQueueCharacters[0], 0xE9);
  });
  frame(input_of({PointerGone{}}), [&] {
    // -FLT_MAX is the toolkit's value for having no pointer. The button stays down since no
    // release has come, whereas the wheel movement lasted only one frame.
    EXPECT_EQ(ImGui::GetIO().MousePos.x, -FLT_MAX);
    EXPECT_TRUE(ImGui::IsMouseDown(0));
    EXPECT_EQ(ImGui::GetIO().MouseWheel, 0);
  });
}

}}  // namespace
}  // namespace telmor
