// The ask bar in frames of the window's layout: its keys, the history walk, the Ask button and
// the example of the editor's hint.
#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ask_bar.h"
#include "app_frame_fixture.h"
#include "ui/text_editor.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Drives the ask bar through whole window frames and checks the text and history cursor it leaves
// in the App and the actions it queues. Frames hand their actions back unperformed, so an expected
// Ask is only compared and no question goes out. The frame tests put text and history into the
// App, give the editor the focus where keys should reach it, then press keys or click; the hint
// test calls its function directly. The history runs from oldest to newest, so cursor 2 stands for
// the third question.
const std::vector<std::string> kHistory = {"first question", "second question", "third question"};

class AskBar : public AppFrameTest {
 protected:
  // The editor takes the focus one frame after the request.
  void focus_editor() {
    // One frame takes the request up and the next has the editor focused. The assertion returns
    // from this helper only, so the calling test runs on after a failure.
    app_->focus_ask = true;
    frame();
    frame();
    ASSERT_TRUE(text_editor_focused(kAskEditorId));
  }

  // A fresh window whose focused editor holds `text`, with the history and cursor given.
  void start_with(const std::string& text, std::optional<std::size_t> cursor) {
    // The restart builds a new App and so must come first: text, history or cursor set before it
    // would be lost.
    restart();
    app_->history = kHistory;
    app_->ask_text = text;
    app_->history_cursor = cursor;
    focus_editor();
  }

  // Joins the actions of the press frame and the release frame, so an action counts whichever of
  // the two queues it. Unlike the fixture's tap, it carries modifiers, the same on both events.
  std::vector<Action> press(Key key, Modifiers modifiers = {}) {
    std::vector<Action> actions = frame({KeyEvent{key, true, modifiers}});
    for (Action& action : frame({KeyEvent{key, false, modifiers}})) actions.push_back(std::move(action));
    return actions;
  }
};

TEST_F(AskBar, EnterAsksTheWholeTextAndShiftEnterBreaksTheLine) {
  struct Row {
    const char* sentence;
    std::string text;
    Modifiers modifiers;
    std::vector<Action> expected_actions;
    std::string expected_text;
  };
  const Modifiers shift{.shift = true};
  const Row rows[] = {
      {"Enter on an empty question asks nothing", "", {}, {}, ""},
      {"Enter on blanks asks nothing", "   ", {}, {}, "   "},
      {"Enter asks the text untrimmed", "  A 3 kg object  ", {}, {Ask{"  A 3 kg object  "}}, "  A 3 kg object  "},
      {"Shift+Enter breaks the line and asks nothing", "two", shift, {}, "two\n"},
  };
  for (const Row& row : rows) {
    start_with(row.text, std::nullopt);
    // The caret starts at the end of the text.
    press(Key::End);
    // An asked question stays in the editor here, because the returned Ask is never performed.
    EXPECT_EQ(press(Key::Enter, row.modifiers), row.expected_actions) << row.sentence;
    EXPECT_EQ(app_->ask_text, row.expected_text) << row.sentence;
  }
}

TEST_F(AskBar, ArrowsWalkTheHistoryOnlyWhereTheyMayTakeIt) {
  struct Row {
    const char* sentence;
    std::string text;
    std::optional<std::size_t> cursor;
    std::vector<Key> keys;
    std::string expected_text;
    std::optional<std::size_t> expected_cursor;
  };
  // Up takes a question only from an empty text or during a walk, and not from a text with a line
  // break; Down needs a walk under way. Four presses of Up from an empty text move the cursor to
  // 2, 1, 0 and again 0.
  const Row rows[] = {
      {"up on an empty text takes the newest question", "", {}, {Key::Up}, "third question", 2},
      {"up walks back one question a press", "", {}, {Key::Up, Key::Up}, "second question", 1},
      {"up at the oldest question stays on it", "", {}, {Key::Up, Key::Up, Key::Up, Key::Up}, "first question", 0},
      {"down walks forward", "first question", 0, {Key::Down}, "second question", 1},
      {"down past the newest empties the text and ends the walk", "third question", 2, {Key::Down}, "", {}},
      {"up on a typed text leaves it alone", "my own words", {}, {Key::Up}, "my own words", {}},
      {"down without a walk does nothing", "", {}, {Key::Down}, "", {}},
      {"up on a text with a line break moves the caret only", "one\ntwo", 1, {Key::Up}, "one\ntwo", 1},
      {"down on a text with a line break still walks", "one\ntwo", 1, {Key::Down}, "third question", 2},
  };
  for (const Row& row : rows) {
    start_with(row.text, row.cursor);
    for (const Key key : row.keys) EXPECT_TRUE(press(key).empty()) << row.sentence;
    EXPECT_EQ(app_->ask_text, row.expected_text) << row.sentence;
    EXPECT_EQ(app_->history_cursor, row.expected_cursor) << row.sentence;
  }
}

TEST_F(AskBar, TypingEndsTheWalkAndUpThenLeavesTheTextAlone) {
  start_with("", std::nullopt);
  press(Key::Up);
  ASSERT_EQ(app_->history_cursor, 2u);
  // End puts the caret behind the question, so the typed character is appended.
  press(Key::End);
  frame({TextEvent{'!'}});
  frame();
  EXPECT_EQ(app_->ask_text, "third question!");
  // With the cursor gone the edited question counts as the user's own text, which is why the next
  // Up may not replace it.
  EXPECT_EQ(app_->history_cursor, std::nullopt);
  press(Key::Up);
  EXPECT_EQ(app_->ask_text, "third question!");
  EXPECT_EQ(app_->history_cursor, std::nullopt);
}

TEST_F(AskBar, KeysDoNothingWhileTheEditorHasNoFocus) {
  app_->history = kHistory;
  app_->ask_text = "A 3 kg object moves at 4 m/s.";
  frame();
  ASSERT_FALSE(text_editor_focused(kAskEditorId));
  EXPECT_TRUE(press(Key::Enter).empty());
  // Up on an empty text would take the newest question if the editor had the focus, so only the
  // missing focus can hold it back here.
  app_->ask_text.clear();
  press(Key::Up);
  EXPECT_EQ(app_->ask_text, "");
  EXPECT_EQ(app_->history_cursor, std::nullopt);
}

TEST_F(AskBar, TheAskButtonAsksOnlyAQuestionThatIsNotBlank) {
  for (const std::string text : {"", " \t "}) {
    app_->ask_text = text;
    // The click aims at the rectangle recorded by the last frame, so one is drawn with the new
    // text first.
    frame();
    EXPECT_TRUE(click(region("ask_button")).empty()) << '"' << text << '"';
  }
  app_->ask_text = "What is 2 + 2?";
  frame();
  EXPECT_EQ(click(region("ask_button")), std::vector<Action>{Ask{"What is 2 + 2?"}});
}

TEST(AskBarHint, TheCompactFormCutsTheExampleToWhatTheRowHolds) {
  const std::string example = "A 3 kg object moves at 4 m/s. What is its kinetic energy?";
  struct Row {
    const char* sentence;
    float width;
    bool compact;
    std::string expected;
  };
  // The 57-character example is cut only in the compact form. At 200 points the limit of 20
  // characters ends on the blank after "moves"; trimming it leaves 19 characters and the ellipsis,
  // which is written as its three UTF-8 bytes.
  const Row rows[] = {
      {"the full form keeps the whole example", 200, false, example},
      {"400 points hold 54 - 18 = 36 characters, blanks trimmed before the ellipsis", 400, true,
       "A 3 kg object moves at 4 m/s. What i\xE2\x80\xA6"},
      {"200 points give 27 - 18 = 9, raised to 20", 200, true, "A 3 kg object moves\xE2\x80\xA6"},
      {"a tiny row stops the subtraction at 0 and keeps 20", 10, true, "A 3 kg object moves\xE2\x80\xA6"},
      {"a row that holds it all keeps the example", 1000, true, example},
  };
  for (const Row& row : rows) EXPECT_EQ(hint_example(example, row.width, row.compact), row.expected) << row.sentence;
}

}}  // namespace
}  // namespace telmor
