// The wrapping text editor: rows, caret moves and edits without a window, measured one unit per
// character; then the widget in an off-screen toolkit context with the window fonts at two
// pixels per point, so that a mix-up of points and pixels shows.
#include "ui/text_editor.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "shared_atlas_fixture.h"
#include "fonts/fonts.h"
#include "platform/input_gate.h"
#include "ui/text_editor_layout.h"
#include "ui/text_editor_model.h"
#include "ui_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// ---------------------------------------------------------------------------------------------
// Without a window

bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// No character cut at either end.
bool whole_characters(std::string_view text) {
  // Empty rows are measured too, and front() must not be called on an empty view.
  if (text.empty()) return true;
  if (continuation(text.front())) return false;
  // Steps back over continuation bytes to the last character's first byte. The front byte has been
  // checked, so the walk ends on a byte that starts a character, at index 0 at the latest.
  std::size_t lead = text.size() - 1;
  while (lead > 0 && continuation(text[lead])) --lead;
  const auto byte = static_cast<unsigned char>(text[lead]);
  // The first byte tells how long the character is. For "\xE2\x9C" it says 3 while only 2 bytes
  // are left, so the text counts as cut.
  const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
  return text.size() - lead == length;
}

// One unit a character, so that widths read as character counts.
float characters(std::string_view text) {
  // The check sits in the measuring function that wrap_rows is given, so a layout that measures up
  // to the middle of a character fails the test even if its rows come out right.
  EXPECT_TRUE(whole_characters(text)) << "measured a cut character in \"" << text << "\"";
  float count = 0;
  // Only bytes that start a character count: "é✓中" is 2 + 3 + 3 = 8 bytes but 3 units wide.
  for (char byte : text) count += continuation(byte) ? 0 : 1;
  return count;
}

std::vector<std::string> row_texts(std::string_view text, const std::vector<EditorRow>& rows) {
  std::vector<std::string> texts;
  // Rows hold byte offsets into the text. They are cut out as strings so that a failure prints the
  // rows themselves rather than numbers.
  for (const EditorRow& row : rows) texts.emplace_back(text.substr(row.begin, row.end - row.begin));
  return texts;
}

TEST(TextEditorLayout, BreaksAtLineEndsAndWrapsAtSpacesOrInsideLongWords) {
  const struct {
    std::string_view text;
    float width;
    std::vector<std::string> rows;
  } cases[] = {
      {"", 10, {""}},
      {"alpha beta", 20, {"alpha beta"}},
      {"alpha beta gamma", 11, {"alpha beta ", "gamma"}},        // fits with its space
      {"alpha beta gamma", 10, {"alpha beta ", "gamma"}},        // the space hangs past the edge
      {"alpha beta gamma", 9, {"alpha ", "beta ", "gamma"}},
      {"a   b", 2, {"a   ", "b"}},                             // a run of spaces stays whole
      {"alpha\nbeta", 20, {"alpha", "beta"}},
      {"a\n\nb\n", 20, {"a", "", "b", ""}},
      {"alpha beta\ngamma", 7, {"alpha ", "beta", "gamma"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},               // a word wider than a row
      {"ab abcdefghij", 4, {"ab ", "abcd", "efgh", "ij"}},
      {"abc", 0.5f, {"a", "b", "c"}},                          // one character a row at least
      {"ééé ééé", 5, {"ééé ", "ééé"}},
      {"✓✓✓✓✓", 2, {"✓✓", "✓✓", "✓"}},
      {"中文字 中文", 4, {"中文字 ", "中文"}},
      {"alpha beta", 0, {"alpha beta"}},                       // no width: only line ends break
  };
  for (const auto& c : cases) {
    const std::vector<EditorRow> rows = wrap_rows(c.text, c.width, characters);
    EXPECT_EQ(row_texts(c.text, rows), c.rows) << c.text << " in " << c.width;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const EditorRow& row = rows[r];
      const float count = characters(c.text.substr(row.begin, row.end - row.begin));
      // Exact comparison works here because the widths are sums of whole units.
      EXPECT_EQ(row.width, count) << c.text << " row " << r;
      // A row has one caret stop before each character and one after the last, so "ab " has four
      // and an empty row has one. Stopping the test on a mismatch also keeps front() and back()
      // below from reading an empty list.
      ASSERT_EQ(row.stops.size(), static_cast<std::size_t>(count) + 1) << c.text << " row " << r;
      EXPECT_EQ(row.stops.front().at, row.begin);
      EXPECT_EQ(row.stops.back().at, row.end);
      // The rows cover the text: a wrapped row goes on at its end, any other skips its "\n".
      if (r + 1 < rows.size()) {
        EXPECT_EQ(rows[r + 1].begin, row.wrapped ? row.end : row.end + 1) << c.text << " row " << r;
        if (!row.wrapped) {
          EXPECT_EQ(c.text[row.end], '\n') << c.text << " row " << r;
        }
      } else {
        // A trailing "\n" leaves an empty row behind it: "a\n\nb\n" is 5 bytes long and its last
        // row runs from 5 to 5.
        EXPECT_EQ(row.end, c.text.size()) << c.text;
        EXPECT_FALSE(row.wrapped) << c.text;
      }
    }
  }
}

TEST(TextEditorLayout, CaretsMapToRowsAndPointsAndBack) {
  // "alpha beta gamma" in 11: "alpha beta " | "gamma"; "ab\ncd": "ab" / "cd".
  const struct {
    std::string_view text;
    float width;
    // The offset alone is ambiguous at a wrap, where 11 is both the end of the first row and the
    // start of the second. The flag selects the end of the upper row.
    EditorCaret caret;
    std::size_t row;
    float x;
  } cases[] = {
      {"alpha beta gamma", 11, {3, false}, 0, 3},
      {"alpha beta gamma", 11, {11, false}, 1, 0},   // a wrap's offset starts the next row
      {"alpha beta gamma", 11, {11, true}, 0, 11},   // or ends its own
      {"alpha beta gamma", 11, {16, false}, 1, 5},
      {"ab\ncd", 0, {2, false}, 0, 2},               // before the "\n"
      {"ab\ncd", 0, {3, false}, 1, 0},
      {"ab\ncd", 0, {3, true}, 1, 0},                // a line end is no wrap
      {"é✓中", 0, {5, false}, 0, 2},
  };
  for (const auto& c : cases) {
    const std::vector<EditorRow> rows = wrap_rows(c.text, c.width, characters);
    EXPECT_EQ(row_of(rows, c.caret), c.row) << c.text << " at " << c.caret.at;
    EXPECT_EQ(x_of(rows, c.caret), c.x) << c.text << " at " << c.caret.at;
    // The way back is compared by offset and row, not by flag: for {3, true} in "ab\ncd" the flag
    // has no effect, so caret_at need not return it.
    const EditorCaret back = caret_at(rows, c.row, c.x);
    EXPECT_EQ(back.at, c.caret.at) << c.text << " at " << c.caret.at;
    EXPECT_EQ(row_of(rows, back), c.row) << c.text << " at " << c.caret.at;
  }
}

TEST(TextEditorLayout, APointTakesTheNearestCaret) {
  // The rows cover the bytes 0-11 and 11-16. An x of 2.4 is nearer to stop 2 and 2.6 nearer to
  // stop 3; row 7 is taken as row 1, where an x of 1 is offset 11 + 1 = 12.
  const std::vector<EditorRow> rows = wrap_rows("alpha beta gamma", 11, characters);
  const struct {
    std::size_t row;
    float x;
    EditorCaret caret;
  } cases[] = {
      {0, 2.4f, {2, false}}, {0, 2.6f, {3, false}}, {0, -5, {0, false}},
      {0, 99, {11, true}},  // past a wrapped row: its end
      {1, 99, {16, false}}, {1, 0.4f, {11, false}}, {7, 1, {12, false}},  // past the last row: the last
  };
  for (const auto& c : cases) {
    EXPECT_EQ(caret_at(rows, c.row, c.x), c.caret) << "row " << c.row << " x " << c.x;
  }
}

// One caret move; with `extend` the anchor stays where it is, as when Shift is held.
struct Step {
  CaretMove move;
  bool extend = false;
};

TEST(TextEditorModel, MovesTheCaretByCharacterWordRowAndText) {
  // "abcdefgh ab abcdefgh" in 9: "abcdefgh " (0-9) | "ab " (9-12) | "abcdefgh" (12-20).
  const std::string_view three_rows = "abcdefgh ab abcdefgh";
  const struct {
    std::string_view text;
    float width;
    EditorCaret from;
    std::vector<Step> steps;
    EditorCaret caret;
    // After a plain move the anchor equals the caret, so nothing is selected; after an extending
    // one it is still the starting offset.
    std::size_t anchor;
  } cases[] = {
      {three_rows, 9, {6}, {{CaretMove::RowDown}}, {12, true}, 12},  // the short row's end, on it
      {three_rows, 9, {6}, {{CaretMove::RowDown}, {CaretMove::RowDown}}, {18}, 18},  // x kept over it
      {three_rows, 9, {18}, {{CaretMove::RowUp}, {CaretMove::RowUp}}, {6}, 6},
      {three_rows, 9, {3}, {{CaretMove::RowUp}}, {0}, 0},    // the first row: to the start
      {three_rows, 9, {15}, {{CaretMove::RowDown}}, {20}, 20},  // the last row: to the end
      {three_rows, 9, {4}, {{CaretMove::RowEnd}}, {9, true}, 9},
      {three_rows, 9, {9, true}, {{CaretMove::RowStart}}, {0}, 0},  // the end of the upper row
      {three_rows, 9, {9}, {{CaretMove::RowStart}}, {9}, 9},
      {three_rows, 9, {14}, {{CaretMove::TextStart}}, {0}, 0},
      {three_rows, 9, {14}, {{CaretMove::TextEnd}}, {20}, 20},
      {"ab\ncdef", 0, {2}, {{CaretMove::RowDown}}, {5}, 5},
      {"ab\ncdef", 0, {7}, {{CaretMove::RowUp}}, {2}, 2},
      {"one two  three", 0, {0}, {{CaretMove::WordRight}}, {4}, 4},
      {"one two  three", 0, {0}, {{CaretMove::WordRight}, {CaretMove::WordRight}}, {9}, 9},
      {"one two  three", 0, {14}, {{CaretMove::WordLeft}}, {9}, 9},
      {"one two  three", 0, {9}, {{CaretMove::WordLeft}}, {4}, 4},
      {"one two  three", 0, {5}, {{CaretMove::WordLeft}}, {4}, 4},
      {"a.b c", 0, {0}, {{CaretMove::WordRight}}, {1}, 1},  // punctuation is a word of its own
      {"café crème", 0, {0}, {{CaretMove::WordRight}}, {6}, 6},
      {"é✓中", 0, {0}, {{CaretMove::CharRight}, {CaretMove::CharRight}}, {5}, 5},
      {"é✓中", 0, {8}, {{CaretMove::CharLeft}}, {5}, 5},
      // Shift extends; a plain move left or right from a selection lands on its edge.
      {"abcdef", 0, {2}, {{CaretMove::CharRight, true}, {CaretMove::CharRight, true}}, {4}, 2},
      {"abcdef", 0, {2}, {{CaretMove::CharRight, true}, {CaretMove::CharRight, true}, {CaretMove::CharLeft}}, {2}, 2},
      {"abcdef", 0, {4}, {{CaretMove::CharLeft, true}, {CaretMove::CharLeft, true}, {CaretMove::CharRight}}, {4}, 4},
      {"abcdef", 0, {3}, {{CaretMove::TextEnd, true}}, {6}, 3},
      {three_rows, 9, {6}, {{CaretMove::RowDown, true}, {CaretMove::RowDown, true}}, {18}, 6},
  };
  for (const auto& c : cases) {
    // The anchor starts on the caret and no x is remembered, so each case begins without a
    // selection and without traces of an earlier vertical move.
    TextBuffer buffer{std::string(c.text), {c.from, c.from.at, std::nullopt}};
    const std::vector<EditorRow> rows = wrap_rows(c.text, c.width, characters);
    // All steps act on the same buffer, because the remembered x and the selection have to survive
    // from one step to the next. The rows can be reused since moves leave the text alone.
    for (const Step& step : c.steps) move_caret(buffer, rows, step.move, step.extend);
    EXPECT_EQ(buffer.cursor.caret, c.caret) << c.text << " from " << c.from.at << " got " << buffer.cursor.caret.at;
    EXPECT_EQ(buffer.cursor.anchor, c.anchor) << c.text << " from " << c.from.at;
  }
}

TEST(TextEditorModel, EditsReplaceTheSelection) {
  using Edit = std::function<bool(TextBuffer&)>;
  // The returned function keeps a view of the text, not a copy, so insert must be given text that
  // outlives the table, such as the literals below.
  const auto insert = [](std::string_view text) { return Edit([=](TextBuffer& b) { return insert_text(b, text); }); };
  // The second argument chooses between one character and a whole word. With a selection the
  // direction makes no difference: erasing 1 to 4 of "hello" gives "ho" either way.
  const Edit backward = [](TextBuffer& b) { return erase_backward(b, false); };
  const Edit forward = [](TextBuffer& b) { return erase_forward(b, false); };
  const Edit word_backward = [](TextBuffer& b) { return erase_backward(b, true); };
  const Edit word_forward = [](TextBuffer& b) { return erase_forward(b, true); };
  const struct {
    std::string_view text;
    std::size_t caret;
    std::size_t anchor;
    Edit edit;
    std::string_view result;
    std::size_t result_caret;
    bool changed;
  } cases[] = {
      {"hello", 5, 5, insert("!"), "hello!", 6, true},
      {"hello world", 0, 5, insert("bye"), "bye world", 3, true},
      {"hello world", 5, 0, insert("bye"), "bye world", 3, true},  // the caret before its anchor
      {"ab", 1, 1, insert("x\r\ny\x01\xC3"), "ax\nyb", 4, true},  // cleaned on the way in
      {"ab", 0, 2, insert("\x01"), "ab", 0, false},               // nothing left to insert
      {"hello", 1, 4, backward, "ho", 1, true},
      {"hello", 1, 4, forward, "ho", 1, true},
      {"hello", 0, 0, backward, "hello", 0, false},
      {"hello", 5, 5, forward, "hello", 5, false},
      {"héllo", 3, 3, backward, "hllo", 1, true},
      {"a✓b", 1, 1, forward, "ab", 1, true},
      {"one two", 7, 7, word_backward, "one ", 4, true},
      {"one two", 0, 0, word_forward, "two", 0, true},
  };
  for (const auto& c : cases) {
    // A remembered x of 3 is planted so that the last check below can show that a successful edit
    // forgets it; otherwise the next vertical move would aim at an outdated column.
    TextBuffer buffer{std::string(c.text), {{c.caret, false}, c.anchor, 3.0f}};
    const bool changed = c.edit(buffer);
    EXPECT_EQ(buffer.text, c.result) << c.text;
    EXPECT_EQ(changed, c.changed) << c.text;
    // A refused edit is held only to its text and return value. Inserting "\x01" over a selected
    // "ab" is such a case: nothing is left after cleaning, and the selected text must survive.
    if (!c.changed) continue;
    EXPECT_EQ(buffer.cursor.caret.at, c.result_caret) << c.text;
    EXPECT_EQ(buffer.cursor.anchor, c.result_caret) << c.text;
    EXPECT_FALSE(buffer.cursor.preferred_x) << c.text;
  }
}

TEST(TextEditorModel, SelectsAWordOrAll) {
  // A click in a run of spaces selects the whole run, and punctuation stands alone. Offsets are
  // bytes: in "café crème" the é takes two, so 7 is the "r" of the second word.
  const struct {
    std::string_view text;
    std::size_t at;
    std::string_view word;
  } cases[] = {
      {"one two", 1, "one"},     {"one two", 4, "two"},  {"one   two", 4, "   "}, {"a, b", 1, ","},
      {"café crème", 7, "crème"}, {"ab\ncd", 2, "ab"},    // on a line end: the word before
      {"ab", 2, "ab"},           {"", 0, ""},
  };
  for (const auto& c : cases) {
    TextBuffer buffer{std::string(c.text), {}};
    select_word(buffer, c.at);
    EXPECT_EQ(selected_text(buffer), c.word) << c.text << " at " << c.at;
    // Runs on top of the word selection, so select_all has to replace both ends and not merely
    // extend one.
    select_all(buffer);
    EXPECT_EQ(selected_text(buffer), c.text);
  }
}

TEST(TextEditorModel, CleanTextKeepsValidCharactersAndLineEnds) {
  // Invalid bytes are dropped without taking their neighbours along: "\xC3(" keeps the bracket.
  // "\r\n" becomes one "\n", while a "\r" on its own disappears.
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"a\r\nb\nc", "a\nb\nc"},
      {"a\rb\tc\x7F" "d\x01", "abcd"},           // other control characters
      {"\xC2\x85", ""},                          // C1 control (NEL)
      {"é✓中\xF0\x9F\x98\x80", "é✓中\xF0\x9F\x98\x80"},
      {"\xC3(", "("},                            // a cut sequence
      {"x\xE2\x9C", "x"},
      {"\xED\xA0\x80", ""},                      // a surrogate
      {"\xC0\xAF", ""},                          // an overlong form
      {"\xF4\x90\x80\x80", ""},                  // past U+10FFFF
      {"\xA9", ""},                              // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(clean_text(c.in), c.out) << c.in;
}

TEST(TextEditorModel, NoMoveOrDeletionSplitsACharacter) {
  // Mixes characters of one to four bytes with spaces and a line end. The literal is split before
  // "b" because b is a hex digit and would be read as part of the \x80 escape.
  const std::string text = "é✓ 中\n文 a\xF0\x9F\x98\x80" "b";
  const std::vector<EditorRow> rows = wrap_rows(text, 3, characters);
  // The moves share rows laid out for the original text. That holds because each operation gets a
  // fresh buffer and runs once.
  const std::function<void(TextBuffer&)> operations[] = {
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::CharLeft, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::CharRight, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::WordLeft, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::WordRight, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::RowUp, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::RowDown, true); },
      [&](TextBuffer& b) { move_caret(b, rows, CaretMove::RowEnd, true); },
      [&](TextBuffer& b) { select_word(b, b.cursor.caret.at); },
      [](TextBuffer& b) { erase_backward(b, false); },
      [](TextBuffer& b) { erase_forward(b, false); },
      [](TextBuffer& b) { erase_backward(b, true); },
      [](TextBuffer& b) { erase_forward(b, true); },
  };
  for (std::size_t at = 0; at <= text.size(); ++at) {
    // Starting offsets inside a character are skipped: the rule under test is that an operation
    // begun on a character boundary also ends on one. The end of the text is a valid start, hence
    // the <= in the loop.
    if (at < text.size() && continuation(text[at])) continue;
    for (std::size_t op = 0; op < std::size(operations); ++op) {
      TextBuffer buffer{text, {{at, false}, at, std::nullopt}};
      operations[op](buffer);
      // The starting text passes clean_text unchanged, so any difference now means that an
      // operation left part of a character behind.
      EXPECT_EQ(clean_text(buffer.text), buffer.text) << "operation " << op << " at " << at;
      for (std::size_t end : {buffer.cursor.caret.at, buffer.cursor.anchor}) {
        // This must stop the test on failure, since the next line reads the byte at `end`.
        ASSERT_LE(end, buffer.text.size()) << "operation " << op << " at " << at;
        EXPECT_TRUE(end == buffer.text.size() || !continuation(buffer.text[end])) << "operation " << op << " at " << at;
      }
    }
  }
}

TEST(TextEditorModel, FollowsATextChangedFromOutside) {
  // `seen` is the text the cursor was last used with. If it equals the new text the cursor is
  // kept, moved back only when it is out of range or inside a character; if it differs, the caret
  // goes to the end, with no selection and no remembered x. "hé" is 3 bytes, so there the caret
  // lands on 3.
  const struct {
    std::string_view seen;
    std::string_view text;
    EditCursor cursor;
    EditCursor followed;
  } cases[] = {
      {"héllo", "héllo", {{3, false}, 0, 2.0f}, {{3, false}, 0, 2.0f}},  // unchanged: kept
      {"héllo", "héllo", {{2, false}, 2, {}}, {{1, false}, 1, {}}},      // inside "é": before it
      {"", "", {{5, false}, 5, {}}, {{0, false}, 0, {}}},
      {"abc", "abcdef", {{1, false}, 0, 2.0f}, {{6, false}, 6, {}}},     // changed: at the end
      {"héllo wörld", "hé", {{9, false}, 9, {}}, {{3, false}, 3, {}}},
      {"", "question", {}, {{8, false}, 8, {}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(follow_text(c.cursor, c.seen, c.text), c.followed) << c.seen << " -> " << c.text;
  }
}

// ---------------------------------------------------------------------------------------------
// The widget

constexpr float kScale = 2.0f;
constexpr float kTextSize = 15.5f;
constexpr std::string_view kId = "question";
// Each part of the editor gets its own colour, so that a painted vertex can be traced to the part
// it belongs to by colour alone.
constexpr std::uint32_t kTextColour = IM_COL32(10, 20, 30, 255);
constexpr std::uint32_t kHintColour = IM_COL32(40, 50, 60, 255);
constexpr std::uint32_t kCaretColour = IM_COL32(70, 80, 90, 255);
constexpr std::uint32_t kSelectionColour = IM_COL32(100, 110, 120, 255);
// Outside the display, so the pointer touches nothing until a test moves it.
const ImVec2 kAway{-100, -100};

// Plays the part of the editor's caller: the text, the memory and the options live across frames,
// and each simulated input is one or more frames drawn with them.
class TextEditorWidget : public SharedAtlasTest {
 protected:
  // The atlas is baked once for the whole suite, not for each test.
  static void SetUpTestSuite() {
    const std::string_view texts[] = {"✓中文"};
    bake_atlas(kScale, texts);
  }
  void SetUp() override {
    ImGuiIO& io = open_context({800, 600});
    io.FontDefault = nullptr;  // the atlas's first font: the editor names its own
    io.MousePos = kAway;
    // A blinking caret would be missing from some frames, and tests that look for its colour would
    // depend on the clock. Tests about the blink turn it on themselves.
    io.ConfigInputTextCursorBlink = false;
    options_.id = kId;
    options_.width = 200;
    options_.text_colour = kTextColour;
    options_.hint_colour = kHintColour;
    options_.caret_colour = kCaretColour;
    options_.selection_colour = kSelectionColour;
  }

  // One frame with the editor; `before` runs inside the frame before it is drawn.
  TextEditorResult draw(const std::function<void()>& before = [] {}) {
    TextEditorResult result;
    ui_test::frame_in_area([&] {
      before();
      // Taken while the editor's window is the current one. The list still holds this frame's
      // vertices after the frame has ended, which is when painted() reads them.
      list_ = ImGui::GetWindowDrawList();
      result = text_editor(text_, memory_, options_);
    });
    // A focus request counts for a single frame. Left set, it would take the focus back on every
    // later draw, and Escape or a click elsewhere could not be seen to release it.
    options_.focus_request = false;
    return result;
  }
  TextEditorResult focus() {
    options_.focus_request = true;
    return draw();
  }
  // A frame with the key down, then one with it up.
  TextEditorResult press(Key key, bool shift = false, bool ctrl = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[static_cast<int>(key)] = true;
    io.KeyShift = shift;
    io.KeyCtrl = ctrl;
    // The result of this frame is the one returned, because an edit is reported only in the frame
    // where the key goes down. The second frame releases the key, so that the next press of the
    // same key counts as new.
    const TextEditorResult result = draw();
    io.KeysDown[static_cast<int>(key)] = false;
    io.KeyShift = io.KeyCtrl = false;
    draw();
    return result;
  }
  // A frame with the primary button down at `at`, then one with it up.
  TextEditorResult click(ImVec2 at) {
    ImGuiIO& io = ImGui::GetIO();
    // The pointer stays at `at` after the click; later frames of the same test see it there.
    io.MousePos = at;
    io.MouseDown[0] = true;
    const TextEditorResult result = draw();
    io.MouseDown[0] = false;
    draw();
    return result;
  }
  // Where the last frame painted in `colour`.
  std::vector<ImVec2> painted(std::uint32_t colour) const {
    std::vector<ImVec2> points;
    for (const ImDrawVert& v : list_->VtxBuffer) {
      // The alpha has to match as well, so the transparent edge vertices that the toolkit adds for
      // smoothing are not counted.
      if (v.col == colour) points.push_back(v.pos);
    }
    return points;
  }

  static float text_width(std::string_view text) {
    // Measures with the font and draw size that font_for gives for the editor's text size, so that
    // click positions computed from it line up with the drawn characters.
    const FontChoice choice = font_for(FontFamily::Proportional, kTextSize);
    return choice.font->CalcTextSizeA(choice.draw_size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
  }

  ImDrawList* list_ = nullptr;
  std::string text_;
  TextEditorMemory memory_;
  TextEditorOptions options_;
};

ImVec2 centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The caret blinks for a few seconds after the last edit or move, and never while the window
// has lost the focus; then it stays lit and asks for no more frames.
TEST_F(TextEditorWidget, CaretStopsBlinkingWhenLeftAloneOrUnfocused) {
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigInputTextCursorBlink = true;
  ASSERT_TRUE(focus().focused);
  struct Row {
    float seconds_later;
    bool window_focused;
    bool blinks;
  };
  // The limit lies between 4 and 5.5 seconds. At 4 seconds the caret blinks only if the window has
  // the focus.
  const Row rows[] = {{0.1f, true, true}, {4.0f, true, true}, {4.0f, false, false}, {5.5f, true, false},
                      {30.0f, true, false}};
  for (const Row& row : rows) {
    // Moves the time of the last caret move into the past instead of drawing seconds' worth of
    // frames.
    memory_.caret_moved_at = ImGui::GetTime() - row.seconds_later;
    options_.window_focused = row.window_focused;
    const TextEditorResult result = draw();
    EXPECT_EQ(result.wants_repaint, row.blinks) << row.seconds_later << " s, focused " << row.window_focused;
    if (!row.blinks) {
      EXPECT_FALSE(painted(kCaretColour).empty()) << row.seconds_later << " s: the caret stays lit";
    }
  }
  // Typing starts the blink again.
  options_.window_focused = true;
  // The last row left the blink stopped at 30 seconds, so a repaint request can only come from the
  // typed character.
  io.AddInputCharacter('x');
  EXPECT_TRUE(draw().wants_repaint);
}

TEST_F(TextEditorWidget, HoldsTheFocusLikeTheToolkitsTextFields) {
  bool before = true;
  // Runs inside the frame but ahead of the editor, so it sees what other code would learn before
  // the editor is drawn. The toolkit's own text input flag has to agree with the answer.
  const auto ask = [&] {
    before = text_editor_focused(kId);
    EXPECT_EQ(ImGui::GetIO().WantTextInput, before);
  };
  EXPECT_FALSE(draw(ask).focused);
  EXPECT_FALSE(before);

  ImGui::GetIO().ConfigInputTextCursorBlink = true;
  const TextEditorResult requested = focus();
  EXPECT_TRUE(requested.focused);
  EXPECT_TRUE(requested.wants_repaint);  // for the caret's blink
  EXPECT_TRUE(draw(ask).focused);
  EXPECT_TRUE(before);  // known before the editor is drawn

  EXPECT_FALSE(press(Key::Escape).focused);
  draw(ask);
  EXPECT_FALSE(before);

  const Rect rect = draw().rect;
  EXPECT_TRUE(click(centre(rect)).focused);
  // Still inside the test window, so the focus is lost by clicking beside the editor, not by
  // leaving the window.
  EXPECT_FALSE(click({rect.left + 100, rect.bottom + 100}).focused);  // in the window, below it

  focus();
  // Focus must not outlive the editor: once a frame passes without it, the id no longer counts as
  // focused, even though nothing released it.
  ui_test::frame_in_area([] {});  // a frame without the editor
  draw(ask);
  EXPECT_FALSE(before);
}

TEST_F(TextEditorWidget, TypesAndEditsWhileFocused) {
  using Input = std::function<TextEditorResult()>;
  // The characters are copied into the returned function because it runs later, once the loop has
  // set the text and the focus. They go into the toolkit's queue together and are handled in one
  // frame.
  const auto characters = [this](std::vector<ImWchar> typed) {
    return Input([this, typed] {
      for (ImWchar c : typed) ImGui::GetIO().AddInputCharacter(c);
      return draw();
    });
  };
  const auto key = [this](Key k, bool shift = false, bool ctrl = false) {
    return Input([=, this] { return press(k, shift, ctrl); });
  };
  // Only Enter with Shift adds a line. Plain Enter, Ctrl+Enter and Tab leave the text as it is,
  // and moving the caret is not reported as a change.
  const struct {
    std::string_view text;
    Input input;
    std::string_view result;
    bool changed;
  } cases[] = {
      {"", characters({'h', 0xE9, 0x2713, 0x4E2D}), "hé✓中", true},
      {"ab", characters({'\t', 0x7F}), "ab", false},
      {"ab", key(Key::Enter, true), "ab\n", true},
      {"ab", key(Key::KeypadEnter, true), "ab\n", true},
      {"ab", key(Key::Enter), "ab", false},
      {"ab", key(Key::Enter, false, true), "ab", false},
      {"ab", key(Key::Tab), "ab", false},
      {"aé", key(Key::Backspace), "a", true},
      {"one two", key(Key::Backspace, false, true), "one ", true},
      {"ab", key(Key::Left), "ab", false},
  };
  for (const auto& c : cases) {
    text_ = std::string(c.text);
    // With fresh memory the editor treats the text as changed from outside and puts the caret at
    // its end, which is why Backspace on "aé" removes the é.
    memory_ = {};
    focus();
    const TextEditorResult result = c.input();
    EXPECT_EQ(text_, c.result) << c.text;
    EXPECT_EQ(result.changed, c.changed) << c.text;
    EXPECT_FALSE(draw().changed) << c.text;  // only in the frame of the edit
  }

  // Unfocused, nothing types.
  press(Key::Escape);
  text_ = "ab";
  ImGui::GetIO().AddInputCharacter('x');
  // The typed x and the Backspace arrive in the same frame and could cancel out, leaving "ab".
  // Checking `changed` as well rules that out.
  EXPECT_FALSE(press(Key::Backspace).changed);
  EXPECT_EQ(text_, "ab");
}

TEST_F(TextEditorWidget, CutsCopiesAndPastesThroughTheClipboard) {
  text_ = "hello";
  focus();
  press(Key::A, false, true);
  EXPECT_FALSE(press(Key::C, false, true).changed);
  EXPECT_STREQ(ImGui::GetClipboardText(), "hello");
  // Emptied so that the "hello" found after the cut must come from the cut and not from the copy
  // before it.
  ImGui::SetClipboardText("");
  EXPECT_TRUE(press(Key::X, false, true).changed);
  EXPECT_STREQ(ImGui::GetClipboardText(), "hello");
  EXPECT_EQ(text_, "");
  // Pasted text is cleaned like typed text: "\r\n" becomes "\n" and \x01 is dropped. The literal
  // is split because c is a hex digit.
  ImGui::SetClipboardText("a\r\nb\x01" "c");
  EXPECT_TRUE(press(Key::V, false, true).changed);
  EXPECT_EQ(text_, "a\nbc");
}

TEST_F(TextEditorWidget, GrowsRowByRowUpToItsMaximumHeight) {
  const float row = kTextSize;
  const float margins = options_.margins.top + options_.margins.bottom;
  std::vector<float> heights;
  for (int words = 0; words < 80; ++words) {
    const float height = draw().rect.height();
    // Records a height only when it differs from the last one, so the list shows each size the
    // editor passes through, in order. A skipped row or a step back would show up in it.
    if (heights.empty() || height != heights.back()) heights.push_back(height);
    text_ += "word ";
  }
  // Two rows at least; eight rows fill the 132 points.
  std::vector<float> expected;
  // Eight rows take 8 * 15.5 = 124 points, and with the margins that must come to the maximum
  // height; more text scrolls instead of growing the editor.
  for (int rows = 2; rows <= 8; ++rows) expected.push_back(margins + static_cast<float>(rows) * row);
  ASSERT_FLOAT_EQ(expected.back(), options_.max_height);
  EXPECT_EQ(heights, expected);

  // The caret, at the end after the change from outside, is scrolled into view.
  const TextEditorResult end = focus();
  EXPECT_GT(memory_.scroll, 0);
  const std::vector<ImVec2> caret = painted(kCaretColour);
  ASSERT_FALSE(caret.empty());
  // Every vertex of the caret has to lie between the margins, so a caret that is only partly
  // scrolled into view fails.
  for (const ImVec2& p : caret) {
    EXPECT_GE(p.y, end.rect.top + options_.margins.top);
    EXPECT_LE(p.y, end.rect.bottom - options_.margins.bottom);
  }
  // Ctrl+Home takes the caret to the start of the text, and the scroll has to follow it all the
  // way back to 0.
  press(Key::Home, false, true);
  EXPECT_EQ(memory_.scroll, 0);

  // The two rows seen for short text come from the default minimum; with it lowered, empty text
  // takes a single row.
  options_.min_rows = 1;
  text_.clear();
  EXPECT_FLOAT_EQ(draw().rect.height(), margins + row);
}

TEST_F(TextEditorWidget, ShowsTheHintOnlyWhileEmpty) {
  options_.hint = "Ask about the model";
  // A lone "\n" is the telling case: it draws no glyphs, yet the text is not empty, so neither the
  // hint nor any text may be painted.
  for (const std::string_view text : {"", "a", "\n"}) {
    text_ = std::string(text);
    draw();
    EXPECT_EQ(!painted(kHintColour).empty(), text.empty()) << '"' << text << '"';
    EXPECT_EQ(!painted(kTextColour).empty(), text == "a") << '"' << text << '"';
  }
}

TEST_F(TextEditorWidget, ClickPlacesTheCaretAndDragSelects) {
  text_ = "alpha beta\ngamma";
  const Rect rect = draw().rect;
  // Half a row down, so that the click lands in the middle of the row and not on the border
  // between two.
  const float first_row = rect.top + options_.margins.top + kTextSize / 2;
  const float second_row = first_row + kTextSize;
  // The half point past the end of `before` keeps the click next to that caret stop, so rounding
  // cannot tip it to the stop before.
  const auto at = [&](std::string_view before, float y) { return ImVec2(rect.left + text_width(before) + 0.5f, y); };
  ImGuiIO& io = ImGui::GetIO();

  click(at("alpha", first_row));
  EXPECT_EQ(memory_.cursor.caret.at, 5u);
  EXPECT_EQ(memory_.cursor.anchor, 5u);

  click(at("ga", second_row));
  // The first line and its "\n" take 11 bytes, and "ga" adds 2.
  EXPECT_EQ(memory_.cursor.caret.at, 13u);

  // A click with Shift held leaves the anchor at 13 and moves only the caret, here backwards to 8.
  io.KeyShift = true;
  click(at("alpha be", first_row));
  io.KeyShift = false;
  EXPECT_EQ(memory_.cursor.anchor, 13u);
  EXPECT_EQ(memory_.cursor.caret.at, 8u);

  // A drag needs three frames: button down at the start, pointer moved with the button still down,
  // button released. The end point is far right of "gamma", so the caret stops at the end of the
  // text, 16.
  io.MousePos = at("a", first_row);
  io.MouseDown[0] = true;
  draw();
  io.MousePos = {rect.right - 1, second_row};
  draw();
  io.MouseDown[0] = false;
  draw();
  EXPECT_EQ(memory_.cursor.anchor, 1u);
  EXPECT_EQ(memory_.cursor.caret.at, 16u);
  EXPECT_FALSE(painted(kSelectionColour).empty());

  // The first click drops the selection of the drag; the second, at the same spot, selects the
  // word around it, "beta", from 6 to 10.
  click(at("alpha b", first_row));
  click(at("alpha b", first_row));  // within the double-click time
  EXPECT_EQ(memory_.cursor.anchor, 6u);
  EXPECT_EQ(memory_.cursor.caret.at, 10u);
}

}}  // namespace
}  // namespace telmor
