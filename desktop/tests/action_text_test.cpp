// The text form of actions: reading lines, printing actions, reading the print back, and
// picking on-screen items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action/action.h"
#include "action/item_picker.h"
#include "action_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using Words = ItemSelector::Words;

// One line of the text form and the action it stands for. Two tests share these rows: one reads
// the line, the other prints the expected action and reads that print.
struct ReadCase {
  const char* line;
  Action expected;
  // Set to false where printing loses something. Set{"launch speed", "3 m/s"} prints without
  // quotes, so the input would come back as "launch" alone. Set{"m", "=3"} prints as "set m =3",
  // and reading drops that "=" too.
  bool reads_back = true;  // the printed form reads back to the same action
};

// The table is a function-local static, built on the first call and then shared. Either test can
// therefore run alone or first, and the returned reference stays valid for the rest of the
// program.
const std::vector<ReadCase>& read_cases() {
  // Rows worth knowing before a change: spaces from outside ASCII separate words and are trimmed
  // as well. Words after a verb such as "home", "quit" or "compute" are ignored, but "next" takes
  // none except "figure". The spaces inside a region are dropped for zoom and highlight, giving
  // "answerbox", but kept for a screenshot. A time at the end of a caption is its length, unless
  // it is the whole text ("3s") or stands inside the quotes ("Hello 3s"). A number of 25 digits is
  // too big to count with and is taken as the words of a title.
  static const std::vector<ReadCase> cases = {
      {"  HOME  now", Home{}},
      {"\u3000home\u00a0", Home{}},
      {"\"home\"", Home{}},
      {"Quit please", Quit{}},
      {"exit", Quit{}},
      {"search", Search{""}},
      {"search  kinetic  energy ", Search{"kinetic  energy"}},
      {"choose 2", Choose{2}},
      {"choose +3", Choose{3}},
      {"open mechanics", Open{"mechanics", std::nullopt}},
      {"open mechanics/", Open{"mechanics", std::nullopt}},
      {"open /kinetic_energy", Open{"", "kinetic_energy"}},
      {"open corvel / kinetic_energy", Open{"corvel", "kinetic_energy"}},
      {"ask What is g?", Ask{"What is g?"}},
      {"ask\u2003why", Ask{"why"}},
      {"set \"launch speed\" = 3 m/s", Set{"launch speed", "3 m/s", std::nullopt}, false},
      {"set m 3 kg", Set{"m", "3 kg", std::nullopt}},
      {"set m ==3", Set{"m", "=3", std::nullopt}, false},  // one "=" is dropped each time
      {"find v", Find{"v"}},
      {"compute now", Compute{}},
      {"reset", Reset{}},
      {"tab Figures", Tab{TabName::Figures}},
      {"tab what this means", Tab{TabName::Explanation}},
      {"figure 2", Figure{ItemSelector::number(2)}},
      {"figure kinetic energy", Figure{ItemSelector::words("kinetic energy")}},
      {"enlarge +1", Enlarge{ItemSelector::number(1)}},
      {"reading 1234567890123456789012345", Reading{ItemSelector::words("1234567890123456789012345")}},
      {"next", NextFigure{}},
      {"next figure", NextFigure{}},
      {"NEXT Figure", NextFigure{}},
      {"prev", PreviousFigure{}},
      {"previous figure", PreviousFigure{}},
      {"close", Close{}},
      {"close Banner", CloseReading{}},
      {"close reading", CloseReading{}},
      {"close question", CloseReading{}},
      {"about", About{}},
      {"theme", Theme{ThemeChoice::Toggle}},
      {"theme Dark", Theme{ThemeChoice::Dark}},
      {"nav", Nav{NavChoice::Toggle}},
      {"nav ON", Nav{NavChoice::Show}},
      {"navigation hide", Nav{NavChoice::Hide}},
      {"toggle nav", Nav{NavChoice::Toggle}},
      {"toggle Navigation", Nav{NavChoice::Toggle}},
      {"toggle THEME", Theme{ThemeChoice::Toggle}},
      {"scroll Answer down", Scroll{"answer", ScrollAmount::by(300)}},
      {"scroll inputs -40.5", Scroll{"inputs", ScrollAmount::by(-40.5f)}},
      {"scroll navigation END", Scroll{"navigation", ScrollAmount::bottom()}},
      {"scroll \"home\" top", Scroll{"home", ScrollAmount::top()}},
      {"resize 1600 X 1000", Resize{1600, 1000}},
      {"resize 1600.5x1000", Resize{1600.5f, 1000}},
      {"wait", WaitIdle{}},
      {"wait idle", WaitIdle{}},
      {"wait IDLE", WaitIdle{}},
      {"wait 500", Wait{500}},
      {"wait 2s", Wait{2000}},
      {"screenshot shots/a.png", Screenshot{"shots/a.png", std::nullopt}},
      {"screenshot \"my shot.png\"  answer box", Screenshot{"my shot.png", "answer box"}, false},
      {"copy", CopyAnswer{}},
      {"copy answer", CopyAnswer{}},
      {"state", State{}},
      {"state out/state.json", State{"out/state.json"}},
      {"do open the kinetic energy page", Intent{"open the kinetic energy page", true}},
      {"intent show figures", Intent{"show figures", true}},
      {"plan show figures", Intent{"show figures", false}},
      {"record start \"my clip.mp4\" 30", RecordStart{"my clip.mp4", 30}},
      {"record start clip.mp4", RecordStart{"clip.mp4", std::nullopt}},
      {"record START clip.mp4 24 fps", RecordStart{"clip.mp4", 24}},
      {"record end", RecordStop{}},
      {"RECORD Stop now", RecordStop{}},
      {"caption Hello world 2s", Caption{"Hello world", 2.0f}},
      {"caption", Caption{"", std::nullopt}},
      {"caption \"Hello 3s\"", Caption{"Hello 3s", std::nullopt}},
      {"caption 3s", Caption{"3s", std::nullopt}},
      {"title Motion | Laws of motion 3s", Title{"Motion", "Laws of motion", std::nullopt, "Motion", 3.0f}},
      {"title Forces", Title{"Forces", "", std::nullopt, "Forces", std::nullopt}},
      {"narrate Hello there", Narrate{"Hello there", std::nullopt, false}},
      {"say Hi", Narrate{"Hi", std::nullopt, false}},
      {"chapter Energy", Chapter{"Energy"}},
      {"zoom OUT 0.5s", Zoom{std::nullopt, 0.5f}},
      {"zoom window", Zoom{std::nullopt, std::nullopt}},
      {"zoom answer box", Zoom{"answerbox", std::nullopt}},
      {"highlight ask box 1500ms", Highlight{"askbox", 1.5f}},
  };
  return cases;
}

// Reads each line with parse_action_text and compares the whole action, including the fields a
// line cannot set: a narration must come back without a caption and not blocking, and a title must
// carry its own text as the chapter.
TEST(ActionText, ReadsEveryVerb) {
  for (const ReadCase& c : read_cases()) {
    const velk::Result<Action> action = parse_action_text(c.line);
    // Ends the test at the first line that fails to parse, since the next check needs the action.
    ASSERT_TRUE(action.ok()) << c.line << ": " << action.error();
    EXPECT_EQ(*action, c.expected) << c.line;
  }
}

// Printing starts from the expected action and not from the line, so the print may differ from
// what was typed: "choose +3" prints as "choose 3", and "wait 2s" as "wait 2000". What has to
// match is the action read from it.
TEST(ActionText, PrintedLinesReadBack) {
  for (const ReadCase& c : read_cases()) {
    // The skipped rows are still read by the test above; they are left out of the round trip
    // alone.
    if (!c.reads_back) continue;
    const std::string printed = format_action(c.expected);
    // Reads through parse_action, where the test above calls parse_action_text, so printed lines
    // are checked through this entry point as well.
    const velk::Result<Action> again = parse_action(printed);
    ASSERT_TRUE(again.ok()) << c.line << " -> " << printed << ": " << again.error();
    EXPECT_EQ(*again, c.expected) << c.line << " -> " << printed;
  }
}

// Messages of the text form, compared in full. A known verb with an argument it does not take,
// such as "copy that", is reported as an unknown action with the whole line, whereas "close
// Window" and "toggle Sound" have messages of their own.
TEST(ActionText, Errors) {
  // Opens with the quote that ends the quoted line, so each row leaves its own quote unclosed.
  const std::string unknown_tail = "\" (docs/DESKTOP_AUTOMATION.md lists them)";
  // Many messages quote the bad part after it has been put in lower case: "tab Graphs" reports
  // "graphs". A missing argument shows as an empty pair of quotes, as for "tab" and "scroll
  // answer". After a closing quote a caption accepts nothing but a time, so "soon" is refused
  // there, though without quotes it would be part of the text. "title | only a line under it 2s"
  // fails because nothing stands before the bar, and the wait "10.5m" because m is not among the
  // units.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty action"},
      {" \t\u3000 ", "empty action"},
      {"fly to the moon", "unknown action \"fly to the moon" + unknown_tail},
      {"  next page ", "unknown action \"next page" + unknown_tail},
      {"prev slide", "unknown action \"prev slide" + unknown_tail},
      {"copy that", "unknown action \"copy that" + unknown_tail},
      {"choose", "choose <n>: the number of a search result, from 1"},
      {"choose 0", "choose <n>: the number of a search result, from 1"},
      {"choose -1", "choose <n>: the number of a search result, from 1"},
      {"choose 2x", "choose <n>: the number of a search result, from 1"},
      {"choose 18446744073709551616", "choose <n>: the number of a search result, from 1"},
      {"open", "give a model, or model/capability"},
      {"ask  ", "give a question"},
      {"find", "give the symbol to find"},
      {"do", "give a sentence"},
      {"plan", "give a sentence"},
      {"narrate", "give the text to narrate"},
      {"chapter", "give the chapter's title"},
      {"set m", "set <input> <value> [unit]"},
      {"set m =", "set <input> <value> [unit]"},
      {"set \"\" 3", "set <input> <value> [unit]"},
      {"tab", "\"\": use inputs, figures or explanation"},
      {"tab Graphs", "\"graphs\": use inputs, figures or explanation"},
      {"figure", "give a number (from 1) or words of a title"},
      {"figure 0", "numbers count from 1"},
      {"close Window", "close \"window\": use close, or close reading"},
      {"toggle", "toggle \"\": use toggle nav or toggle theme"},
      {"toggle Sound", "toggle \"sound\": use toggle nav or toggle theme"},
      {"theme blue", "\"blue\": use dark, light or toggle"},
      {"nav maybe", "\"maybe\": use show, hide or toggle"},
      {"scroll sidebar down",
       "\"sidebar\" does not scroll: use one of navigation, home, model, answer, inputs, explanation, page"},
      {"scroll answer", "\"\": give points (positive scrolls down), top or bottom"},
      {"resize 639x480", "639x480: the window is between 640x480 and 7680x4320"},
      {"resize big", "\"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
      {"wait 10.5m", "\"10.5m\": wait idle, or a time such as 500, 500ms or 2s (at most 10 minutes)"},
      {"screenshot", "screenshot <file.png> [region]"},
      {"record", "record start <file.mp4> [fps], or record stop"},
      {"record pause", "record start <file.mp4> [fps], or record stop"},
      {"record start", "record start <file.mp4> [fps]"},
      {"record start a.mp4 0", "\"0\": frames a second, 1 to 120"},
      {"caption \"Hello soon", "the text has no closing quote"},
      {"caption \"Hello\" soon", "\"soon\": write the time as 3s or 1500ms"},
      {"title", "title <text> [| <line under it>] [seconds, e.g. 3s]"},
      {"title | only a line under it 2s", "title <text> [| <line under it>] [seconds, e.g. 3s]"},
      {"zoom", "zoom <region> [seconds], or zoom out [seconds]"},
      {"highlight \u3000", "highlight <region> [seconds]"},
  };
  for (const auto& [line, message] : cases) {
    const velk::Result<Action> action = parse_action_text(line);
    // Without an error there is no message to compare, so a line that is accepted by mistake ends
    // the test here.
    ASSERT_FALSE(action.ok()) << line;
    EXPECT_EQ(action.error(), message) << line;
  }
}

// Fixes the one spelling each action prints as, whatever synonym it was read from: "exit" is
// printed as "quit", "say" as "narrate" and "toggle theme" as "theme toggle".
TEST(ActionText, PrintsEveryAction) {
  // A caption is printed in quotes so that a time at the end of its text is not read as its
  // length: without them "Hello 3s" would come back as "Hello" for three seconds. The file name of
  // a recording is quoted when it holds a space. Some fields have no place in the line and are
  // left out: the spoken text and chapter of a title, and the caption and blocking of a narration.
  // A float prints in its short form, 0.9 and not the longer value it is stored as.
  const std::vector<std::pair<Action, std::string>> cases = {
      {Home{}, "home"},
      {Search{""}, "search"},
      {Search{"energy \u3000 "}, "search energy"},
      {Choose{7}, "choose 7"},
      {Open{"corvel", std::nullopt}, "open corvel"},
      {Open{"corvel", "kinetic_energy"}, "open corvel/kinetic_energy"},
      {Ask{"What is g?"}, "ask What is g?"},
      {Set{"m", "3", std::nullopt}, "set m 3"},
      {Set{"m", "3", "kg"}, "set m 3 kg"},
      {Find{"v"}, "find v"},
      {Compute{}, "compute"},
      {Reset{}, "reset"},
      {Tab{TabName::Inputs}, "tab inputs"},
      {Tab{TabName::Explanation}, "tab explanation"},
      {Figure{ItemSelector::number(2)}, "figure 2"},
      {Enlarge{ItemSelector::words("Kinetic energy")}, "enlarge Kinetic energy"},
      {NextFigure{}, "next figure"},
      {PreviousFigure{}, "previous figure"},
      {Reading{ItemSelector::number(1)}, "reading 1"},
      {CloseReading{}, "close reading"},
      {Close{}, "close"},
      {About{}, "about"},
      {Theme{ThemeChoice::Light}, "theme light"},
      {Theme{ThemeChoice::Dark}, "theme dark"},
      {Theme{ThemeChoice::Toggle}, "theme toggle"},
      {Nav{NavChoice::Hide}, "nav hide"},
      {Nav{NavChoice::Show}, "nav show"},
      {Nav{NavChoice::Toggle}, "nav toggle"},
      {Scroll{"answer", ScrollAmount::by(-300)}, "scroll answer -300"},
      {Scroll{"answer", ScrollAmount::by(0.9f)}, "scroll answer 0.9"},
      {Scroll{"home", ScrollAmount::top()}, "scroll home top"},
      {Scroll{"model", ScrollAmount::bottom()}, "scroll model bottom"},
      {Resize{1600, 1000}, "resize 1600x1000"},
      {Resize{1600.5f, 1000}, "resize 1600.5x1000"},
      {Wait{500}, "wait 500"},
      {WaitIdle{}, "wait idle"},
      {Screenshot{"a.png", std::nullopt}, "screenshot a.png"},
      {Screenshot{"a.png", "answer"}, "screenshot a.png answer"},
      {CopyAnswer{}, "copy answer"},
      {State{}, "state"},
      {State{"s.json"}, "state s.json"},
      {Quit{}, "quit"},
      {Intent{"show figures", true}, "do show figures"},
      {Intent{"show figures", false}, "plan show figures"},
      {RecordStart{"my clip.mp4", 30}, "record start \"my clip.mp4\" 30"},
      {RecordStart{"clip.mp4", std::nullopt}, "record start clip.mp4"},
      {RecordStop{}, "record stop"},
      {Caption{"Hello world", 2.0f}, "caption \"Hello world\" 2s"},
      {Caption{"", std::nullopt}, "caption \"\""},
      {Caption{"Hi", 1.5f}, "caption \"Hi\" 1.5s"},
      {Title{"Motion", "Laws of motion", std::nullopt, "Motion", 3.0f}, "title \"Motion | Laws of motion\" 3s"},
      {Title{"Motion", "", "Say this", std::nullopt, std::nullopt}, "title \"Motion\""},
      {Narrate{"Hello", "Hi", true}, "narrate Hello"},
      {Chapter{"Energy"}, "chapter Energy"},
      {Zoom{std::nullopt, 0.5f}, "zoom out 0.5s"},
      {Zoom{"answerbox", std::nullopt}, "zoom answerbox"},
      {Highlight{"askbox", 1.5f}, "highlight askbox 1.5s"},
  };
  for (const auto& [action, printed] : cases) EXPECT_EQ(format_action(action), printed);
}

// What the printed line cannot carry comes back changed, as documented beside format_action.
TEST(ActionText, PrintedLinesThatReadBackChanged) {
  // The action first, then what its printed line reads as. The unit "kg" joins the value, because
  // a line does not mark where a unit begins. The title loses its spoken text and gains a chapter,
  // since reading "title Forces" sets the chapter to the title. The region "Out" turns into
  // zooming out, because the text form ignores case there and the JSON form does not. The words
  // "12" become the number 12.
  const std::vector<std::pair<Action, Action>> cases = {
      {Set{"m", "3", "kg"}, Set{"m", "3 kg", std::nullopt}},
      {Set{"launch speed", "3", std::nullopt}, Set{"launch", "speed 3", std::nullopt}},
      {Screenshot{"my shot.png", std::nullopt}, Screenshot{"my", "shot.png"}},
      {Ask{" why "}, Ask{"why"}},
      {Title{"Forces", "", "Forces act in pairs", std::nullopt, std::nullopt},
       Title{"Forces", "", std::nullopt, "Forces", std::nullopt}},
      {Narrate{"Hi", "Hi", true}, Narrate{"Hi", std::nullopt, false}},
      {Zoom{"Out", 1.0f}, Zoom{std::nullopt, 1.0f}},
      {Highlight{"ask box", std::nullopt}, Highlight{"askbox", std::nullopt}},
      {Figure{ItemSelector::words("12")}, Figure{ItemSelector::number(12)}},
  };
  for (const auto& [action, read_back] : cases) {
    const velk::Result<Action> again = parse_action_text(format_action(action));
    // Every one of these lines must still parse. A changed result is accepted here, an unreadable
    // one is not.
    ASSERT_TRUE(again.ok()) << format_action(action);
    EXPECT_EQ(*again, read_back) << format_action(action);
    // Separate from the printing: these rows fill fields that the text form drops, such as the
    // unit, the spoken text and the blocking flag, so a clone that lost one of them would show up
    // here.
    EXPECT_EQ(clone_action(action), action);
  }
}

// A selector is either a number from 1 or the words of a title, and the text alone decides which.
// Text that is not a usable number falls back to words, apart from zero and blank text, which are
// errors.
TEST(ActionPicker, ReadsSelectors) {
  // 18446744073709551615 is the largest value 64 bits hold and is still a number; one more turns
  // into words, where "choose" reports an error for the same digits. A plus sign is allowed before
  // digits, but "-3" and a lone sign are words. The outer spaces go, while the double space inside
  // stays.
  const std::vector<std::pair<std::string, ItemSelector>> cases = {
      {"2", ItemSelector::number(2)},
      {" +7 ", ItemSelector::number(7)},
      {"18446744073709551615", ItemSelector::number(18446744073709551615u)},
      {"18446744073709551616", ItemSelector::words("18446744073709551616")},
      {"1234567890123456789012345", ItemSelector::words("1234567890123456789012345")},
      {"+", ItemSelector::words("+")},
      {"-", ItemSelector::words("-")},
      {"-3", ItemSelector::words("-3")},
      {" kinetic  energy ", ItemSelector::words("kinetic  energy")},
  };
  for (const auto& [text, selector] : cases) {
    const velk::Result<ItemSelector> read = parse_item_selector(text);
    ASSERT_TRUE(read.ok()) << text;
    EXPECT_EQ(*read, selector) << text;
  }
  EXPECT_EQ(parse_item_selector(" \t").error(), "give a number (from 1) or words of a title");
  EXPECT_EQ(parse_item_selector("0").error(), "numbers count from 1");
  // A sign and extra zeros do not hide a zero: the text counts as a number and is refused, and is
  // not searched for as a title.
  EXPECT_EQ(parse_item_selector("+00").error(), "numbers count from 1");
}

// Selector numbers count from 1 as the user sees them, while the result is an index from 0:
// number(2) gives index 1.
TEST(ActionPicker, PicksByNumberOrWords) {
  const std::vector<std::string> figures = {"Potential energy", "Kinetic energy vs speed"};
  // Both titles contain the word, but the second consists of nothing else. The order matters: with
  // the whole title placed first, the row for it would also pass if the first match were taken.
  const std::vector<std::string> springs = {"Energy of a spring", "ENERGY"};
  // Titles that lower-casing for ASCII letters alone would leave unmatched. In the second, the
  // last sigma takes a different small form at the end of a word; changing each letter by itself
  // gives "σασ" and not "σας".
  const std::vector<std::string> greek = {"Ωmega ratio", "ΣΑΣ"};
  struct Case {
    // Points at one of the lists above, which outlive the table. Without a copy, several rows can
    // share one list.
    const std::vector<std::string>* titles;
    ItemSelector selector;
    std::size_t index;
  };
  // Words may come in another order than in the title, but all of them must be there: "energy
  // kinetic" passes over "Potential energy" and gives index 1. Where several titles match equally
  // well, as for "energy" in the first list, the earliest is taken.
  const std::vector<Case> picks = {
      {&figures, ItemSelector::words("energy kinetic"), 1},
      {&figures, ItemSelector::words("KINETIC ENERGY VS SPEED"), 1},
      {&figures, ItemSelector::words("energy"), 0},
      {&figures, ItemSelector::number(2), 1},
      {&springs, ItemSelector::words("energy"), 1},  // a whole title beats an earlier partial one
      {&greek, ItemSelector::words("ωMEGA"), 0},     // Unicode lower case
      {&greek, ItemSelector::words("σας"), 1},       // final sigma
  };
  for (const Case& c : picks) {
    const velk::Result<std::size_t> index = pick_item(c.selector, *c.titles);
    // The selector is printed in its text form, because it has no other name to show which row
    // failed.
    ASSERT_TRUE(index.ok()) << format_item_selector(c.selector) << ": " << index.error();
    EXPECT_EQ(*index, c.index) << format_item_selector(c.selector);
  }
  const std::vector<std::string> none;
  // The message gives the number asked for and how many items there are, so the user can see the
  // valid range.
  EXPECT_EQ(pick_item(ItemSelector::number(3), figures).error(), "there is no number 3: 2 on screen");
  // parse_item_selector refuses 0, but a selector can also be built directly, so pick_item has to
  // check it too. Taking 1 from an unsigned 0 would wrap round to a huge index.
  EXPECT_EQ(pick_item(ItemSelector::number(0), figures).error(), "there is no number 0: 2 on screen");
  // With an empty list even number 1 is out of range, and the count in the message is 0.
  EXPECT_EQ(pick_item(ItemSelector::number(1), none).error(), "there is no number 1: 0 on screen");
  EXPECT_EQ(pick_item(ItemSelector::words("Heat"), figures).error(), "nothing titled \"Heat\" on screen");
  // Words without a single word match no title.
  EXPECT_EQ(pick_item(ItemSelector::words(" "), figures).error(), "nothing titled \" \" on screen");

  SearchHit first;
  first.name = "Translational kinetic energy";
  SearchHit second;
  second.name = "Elastic potential energy";
  // Search results can be picked from directly, by their name. The match is the second hit, so a
  // pick that ignored the words and took the first one would fail.
  const std::vector<SearchHit> hits = {first, second};
  EXPECT_EQ(*pick_item(ItemSelector::words("potential"), hits), 1u);
}

}}  // namespace
}  // namespace telmor
