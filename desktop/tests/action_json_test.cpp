// Actions as JSON: script steps, their step settings, every message, and the text members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action/action_json.h"
#include "json_support.h"
#include "action_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// Takes JSON source, so that a row can hold the exact spelling of a number. The spelling matters:
// 3.50 has to reach a set action as the text "3.50", and 1.0 has to be told apart from 1 where an
// index is wanted.
velk::Result<Step> step(std::string_view text) { return parse_action_json(json(text)); }

// One JSON step and what it must read as. The defaults at the end let a row that says nothing
// about step settings list the JSON and the action alone; such a row still checks that the
// settings come out at these values.
struct StepCase {
  const char* json;
  Action action;
  // Seconds; nullopt stands for a step without "hold", which is not the same as a hold of 0. The
  // rows with "hold": 0 and no "hold" keep the two apart.
  std::optional<float> hold = std::nullopt;
  // True unless the JSON holds a real boolean false. "wait": "no" on an ask leaves it true, and a
  // wait action keeps it true even when given false, since a wait that is not waited for would do
  // nothing.
  bool wait = true;
};

// Covers the accepted forms: a plain string read as a text line, an object whose members are read
// one by one, and an object whose name and "text" or "args" are joined into a text line. For
// example, {"action": "next", "text": null, "args": "figure"} skips the null, becomes "next
// figure" and reads as NextFigure. Names match in either case, as "Screenshot" and "HOME" show.
TEST(ActionJson, ReadsSteps) {
  // Several rows differ by one detail on purpose. A "ms" that is not a whole number from 0 up
  // (2.5, -5, "500") gives WaitIdle, not an error, while 600000 is the largest time taken. A
  // missing title "chapter" copies the title, but false or null leaves it out. "caption": true on
  // a narration copies the spoken text. A "title" of "2" selects figure number 2, just as "index":
  // 2 does. "plan" stays a dry run even with "run": true. The region "out" zooms out, yet "Out" is
  // kept as a region name.
  const std::vector<StepCase> cases = {
      {R"("wait idle")", WaitIdle{}},
      {R"("  ask What is g? ")", Ask{"What is g?"}},
      {R"({"action": "wait"})", WaitIdle{}},
      {R"({"action": "wait", "ms": 1500})", Wait{1500}},
      {R"({"action": "wait", "ms": 600000})", Wait{600000}},
      {R"({"action": "wait", "ms": 2.5})", WaitIdle{}},
      {R"({"action": "wait", "ms": -5})", WaitIdle{}},
      {R"({"action": "wait", "ms": "500", "wait": false})", WaitIdle{}},  // wait is forced on
      {R"({"action": "Screenshot", "file": "a.png", "wait": false})", Screenshot{"a.png", std::nullopt}},
      {R"({"action": "screenshot", "path": "b.png", "region": ""})", Screenshot{"b.png", std::nullopt}},
      {R"({"action": "screenshot", "file": "c.png", "region": "answer"})", Screenshot{"c.png", "answer"}},
      {R"({"action": "ask", "text": "what is g?", "wait": false})", Ask{"what is g?"}, std::nullopt, false},
      {R"({"action": "ask", "question": "why?", "wait": "no"})", Ask{"why?"}},
      {R"({"action": "set", "input": "m", "value": 3, "unit": "kg"})", Set{"m", "3", "kg"}},
      {R"({"action": "set", "input": "m", "value": 3.50})", Set{"m", "3.50", std::nullopt}},
      {R"({"action": "set", "symbol": "on", "value": true, "unit": ""})", Set{"on", "true", ""}},
      {R"({"action": "find", "input": "v"})", Find{"v"}},
      {R"({"action": "search"})", Search{""}},
      {R"({"action": "search", "query": " energy "})", Search{" energy "}},
      {R"({"action": "choose", "index": 3})", Choose{3}},
      {R"({"action": "open", "path": "mechanics/kinetic_energy"})", Open{"mechanics", "kinetic_energy"}},
      {R"({"action": "open", "model": "mechanics", "capability": ""})", Open{"mechanics", std::nullopt}},
      {R"({"action": "open", "model": "corvel", "capability": "work", "path": "x/y"})", Open{"corvel", "work"}},
      {R"({"action": "tab", "name": "Explanation"})", Tab{TabName::Explanation}},
      {R"({"action": "nav", "show": false})", Nav{NavChoice::Hide}},
      {R"({"action": "nav"})", Nav{NavChoice::Toggle}},
      {R"({"action": "toggle nav"})", Nav{NavChoice::Toggle}},
      {R"({"action": "navigation", "show": "yes", "value": "on"})", Nav{NavChoice::Show}},
      {R"({"action": "theme", "value": "dark"})", Theme{ThemeChoice::Dark}},
      {R"({"action": "figure", "index": 2})", Figure{ItemSelector::number(2)}},
      {R"({"action": "figure", "title": "2"})", Figure{ItemSelector::number(2)}},
      {R"({"action": "enlarge", "number": 3})", Enlarge{ItemSelector::number(3)}},
      {R"({"action": "reading", "name": " Kinetic "})", Reading{ItemSelector::words("Kinetic")}},
      {R"({"action": "scroll", "region": "Answer", "amount": "up"})", Scroll{"answer", ScrollAmount::by(-300)}},
      {R"({"action": "scroll", "region": "inputs", "by": 120})", Scroll{"inputs", ScrollAmount::by(120)}},
      {R"({"action": "resize", "width": 1600, "height": 1000})", Resize{1600, 1000}},
      {R"({"action": "resize", "size": "1600x1000"})", Resize{1600, 1000}},
      {R"({"action": "resize", "width": 1.6e3, "height": 1000.5})", Resize{1600, 1000.5f}},
      {R"({"action": "state"})", State{}},
      {R"({"action": "state", "file": ""})", State{}},
      {R"({"action": "state", "file": "s.json"})", State{"s.json"}},
      {R"({"action": "do", "text": "open work"})", Intent{"open work", true}},
      {R"({"action": "intent", "sentence": "open work", "run": false})", Intent{"open work", false}},
      {R"({"action": "plan", "text": "open work", "run": true})", Intent{"open work", false}},
      {R"({"action": "record start", "file": "lesson.mp4", "fps": 30})", RecordStart{"lesson.mp4", 30}},
      {R"({"action": "record", "file": "my lesson.mp4"})", RecordStart{"my lesson.mp4", std::nullopt}},
      {R"({"action": "record", "text": "stop"})", RecordStop{}},
      {R"({"action": "record start", "args": "a.mp4 24"})", RecordStart{"a.mp4", 24}},
      {R"({"action": "narrate", "text": "Hello", "caption": true})", Narrate{"Hello", "Hello", false}},
      {R"({"action": "say", "say": "Hello", "caption": "Hi", "block": true})", Narrate{"Hello", "Hi", true}},
      {R"({"action": "narrate", "text": "Hello", "caption": false, "block": 1})", Narrate{"Hello", std::nullopt, false}},
      {R"({"action": "chapter", "text": "Energy"})", Chapter{"Energy"}},
      {R"({"action": "caption"})", Caption{"", std::nullopt}},
      {R"({"action": "caption", "text": "Hi", "secs": 1.5})", Caption{"Hi", 1.5f}},
      {R"({"action": "title", "title": "Forces", "chapter": false, "say": "Forces act in pairs"})",
       Title{"Forces", "", "Forces act in pairs", std::nullopt, std::nullopt}},
      {R"({"action": "title", "title": "Forces"})", Title{"Forces", "", std::nullopt, "Forces", std::nullopt}},
      {R"({"action": "title", "text": "Forces", "sub": "Pairs", "chapter": "First steps", "narrate": " ", "seconds": 3})",
       Title{"Forces", "Pairs", std::nullopt, "First steps", 3.0f}},
      {R"({"action": "title", "title": "Forces", "chapter": null, "subtitle": "x"})",
       Title{"Forces", "x", std::nullopt, std::nullopt, std::nullopt}},
      {R"({"action": "zoom"})", Zoom{std::nullopt, std::nullopt}},
      {R"({"action": "zoom", "region": "out"})", Zoom{std::nullopt, std::nullopt}},
      {R"({"action": "zoom", "region": "Out", "seconds": 2})", Zoom{"Out", 2.0f}},
      {R"({"action": "highlight", "region": "ask_box", "seconds": 0})", Highlight{"ask_box", 0.0f}},
      // Names this form does not read go to the text language.
      {R"({"action": "close", "text": "reading"})", CloseReading{}},
      {R"({"action": "HOME"})", Home{}},
      {R"({"action": "compute", "args": "now"})", Compute{}},
      {R"({"action": "wait idle"})", WaitIdle{}},
      {R"({"action": "copy answer"})", CopyAnswer{}},
      {R"({"action": "toggle theme"})", Theme{ThemeChoice::Toggle}},
      {R"({"action": "next", "text": null, "args": "figure"})", NextFigure{}},
      // Step settings.
      {R"({"action": "home", "hold": 2.5})", Home{}, 2.5f},
      {R"({"action": "home", "hold": 0, "wait": false})", Home{}, 0.0f, false},
      {R"({"action": "home", "hold": 600})", Home{}, 600.0f},
  };
  for (const StepCase& c : cases) {
    const velk::Result<Step> read = step(c.json);
    // The assertion leaves the test at the first row that does not parse, so the comparison below
    // has a step to look at. The JSON and the error are printed because the rows have no names of
    // their own.
    ASSERT_TRUE(read.ok()) << c.json << ": " << read.error();
    // Compares action, hold and wait together, so a setting that leaks into the wrong field fails
    // too. The comparison is exact; the fractional values in the table, such as 2.5 and 1000.5,
    // are ones a binary float holds without rounding. Add new rows with values of that kind.
    EXPECT_EQ(*read, (Step{c.action, c.hold, c.wait})) << c.json;
  }
}

// Each row breaks one rule and expects the full message. Where a row breaks two, it fixes which
// one is reported: {"action": "hop", "hold": "1"} names the unknown action, not the bad hold.
TEST(ActionJson, Errors) {
  // Starts with the quote that closes the action's name, so a row writes "unknown action \"hop"
  // and adds this. It has to be a std::string, because two string literals cannot be joined with
  // +.
  const std::string unknown_tail = "\" (docs/DESKTOP_AUTOMATION.md lists them)";
  // Rows sit on both sides of the limits: hold fails at 600.5 and -0.5, a wait at 600001. An index
  // must be written as a whole number, so 1.0, 2e0 and "2" fail, as does 18446744073709551616, one
  // more than 64 bits hold. 1e400 is too large for a double and shows up as "inf" in the size
  // message. A member that is present decides the outcome even when unusable: a null "index" is an
  // error despite the "title" beside it, and a blank "text" is not replaced by "sentence".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"7", "an action is a string or an object {\"action\": ...}"},
      {"[\"home\"]", "an action is a string or an object {\"action\": ...}"},
      {"null", "an action is a string or an object {\"action\": ...}"},
      {R"("")", "empty action"},
      {R"({})", "the object has no \"action\""},
      {R"({"action": null, "text": "home"})", "the object has no \"action\""},
      {R"({"action": ["home"]})", "the object has no \"action\""},
      {R"({"action": "hop"})", "unknown action \"hop" + unknown_tail},
      {R"({"action": 7})", "unknown action \"7" + unknown_tail},
      {R"({"action": "Hop", "text": "over it"})", "unknown action \"hop over it" + unknown_tail},
      {R"({"action": "hop", "hold": "1"})", "unknown action \"hop" + unknown_tail},  // the action's error first
      {R"({"action": "home", "hold": "1"})", "\"hold\" is seconds of video, 0 to 600"},
      {R"({"action": "home", "hold": 600.5})", "\"hold\" is seconds of video, 0 to 600"},
      {R"({"action": "home", "hold": -0.5})", "\"hold\" is seconds of video, 0 to 600"},
      {R"({"action": "home", "hold": null})", "\"hold\" is seconds of video, 0 to 600"},
      {R"({"action": "home", "hold": 1e400})", "\"hold\" is seconds of video, 0 to 600"},
      {R"({"action": "zoom", "region": "answer", "seconds": "2"})", "\"seconds\" is 0 to 600"},
      {R"({"action": "caption", "seconds": null})", "\"seconds\" is 0 to 600"},
      {R"({"action": "highlight", "region": "a", "secs": 601})", "\"seconds\" is 0 to 600"},
      {R"({"action": "title", "title": "T", "seconds": -1})", "\"seconds\" is 0 to 600"},
      {R"({"action": "do"})", "intent needs \"text\""},
      {R"({"action": "plan", "text": " ", "sentence": "open work"})", "intent needs \"text\""},
      {R"({"action": "ask", "question": {"q": 1}})", "ask needs \"question\""},
      {R"({"action": "set", "value": 3})", "set needs \"input\""},
      {R"({"action": "set", "input": "m", "value": null})", "set needs \"value\""},
      {R"({"action": "find"})", "find needs \"symbol\""},
      {R"({"action": "narrate", "text": ""})", "narrate needs \"text\""},
      {R"({"action": "chapter"})", "chapter needs \"title\""},
      {R"({"action": "screenshot"})", "screenshot needs \"file\""},
      {R"({"action": "screenshot", "file": ""})", "screenshot needs \"file\""},
      {R"({"action": "scroll", "amount": 3})", "scroll needs \"region\""},
      {R"({"action": "scroll", "region": "answer"})", "scroll needs \"amount\""},
      {R"({"action": "scroll", "region": "sidebar", "amount": 3})",
       "\"sidebar\" does not scroll: use one of navigation, home, model, answer, inputs, explanation, page"},
      {R"({"action": "scroll", "region": "answer", "by": "lots"})",
       "\"lots\": give points (positive scrolls down), top or bottom"},
      {R"({"action": "open"})", "open needs \"model\" (and \"capability\") or \"path\""},
      {R"({"action": "choose"})", "choose needs \"index\" (from 1)"},
      {R"({"action": "choose", "index": 0})", "choose needs \"index\" (from 1)"},
      {R"({"action": "choose", "index": 1.0})", "choose needs \"index\" (from 1)"},
      {R"({"action": "choose", "index": "2"})", "choose needs \"index\" (from 1)"},
      {R"({"action": "choose", "index": 18446744073709551616})", "choose needs \"index\" (from 1)"},
      {R"({"action": "resize", "width": 1600})", "resize needs \"width\" and \"height\" or \"size\""},
      {R"({"action": "resize", "width": 639, "height": 480})",
       "639x480: the window is between 640x480 and 7680x4320"},
      {R"({"action": "resize", "width": 1e400, "height": 480})",
       "infx480: the window is between 640x480 and 7680x4320"},
      {R"({"action": "resize", "size": "big"})", "\"big\": write the size as WIDTHxHEIGHT, e.g. 1600x1000"},
      {R"({"action": "wait", "ms": 600001})", "wait at most 600000 ms"},
      {R"({"action": "wait", "ms": 99999999999999999999})", "wait at most 600000 ms"},
      {R"({"action": "narrate", "text": "Hello", "caption": 5})", "\"caption\" is true, false or a text"},
      {R"({"action": "title", "subtitle": "x"})", "title needs \"title\""},
      {R"({"action": "title", "title": "T", "chapter": 3})", "\"chapter\" is a title, or false"},
      {R"({"action": "highlight"})", "highlight needs \"region\""},
      {R"({"action": "highlight", "region": " "})", "highlight needs \"region\""},
      {R"({"action": "figure", "index": 0})", "\"index\" is a whole number from 1"},
      {R"({"action": "figure", "index": null, "title": "x"})", "\"index\" is a whole number from 1"},
      {R"({"action": "enlarge", "number": -1})", "\"number\" is a whole number from 1"},
      {R"({"action": "reading", "index": "2"})", "\"index\" is a whole number from 1"},
      {R"({"action": "figure", "index": 2e0})", "\"index\" is a whole number from 1"},
      {R"({"action": "figure"})", "give \"index\" (from 1) or \"title\""},
      {R"({"action": "figure", "title": "0"})", "numbers count from 1"},
      {R"({"action": "record start", "file": "a.mp4", "fps": "30"})", "\"\"30\"\": frames a second, 1 to 120"},
      {R"({"action": "record", "file": "a.mp4", "fps": 30.0})", "\"30.0\": frames a second, 1 to 120"},
      {R"({"action": "record"})", "record start <file.mp4> [fps], or record stop"},
      {R"({"action": "record start", "file": ""})", "record start <file.mp4> [fps]"},
      {R"({"action": "record", "file": "  "})", "record start <file.mp4> [fps]"},
      {R"({"action": "tab"})", "\"\": use inputs, figures or explanation"},
      {R"({"action": "theme", "theme": "blue"})", "\"blue\": use dark, light or toggle"},
      {R"({"action": "nav", "value": "maybe"})", "\"maybe\": use show, hide or toggle"},
      {R"({"action": "open", "path": ""})", "give a model, or model/capability"},
  };
  for (const auto& [text, message] : cases) {
    const velk::Result<Step> read = step(text);
    // Stops here if a bad step was accepted, because there would be no message to compare.
    ASSERT_FALSE(read.ok()) << text;
    // The whole message is compared, so a change of wording has to be made in this table as well.
    // Some messages, such as those for window sizes and scroll regions, also appear in the table
    // of the text form's tests.
    EXPECT_EQ(read.error(), message) << text;
  }
}

// Checks the helpers that turn a JSON member into optional text. An empty optional means there is
// nothing to use, while an empty string is a value in its own right; several rows in the tables
// above depend on that difference.
TEST(ActionJson, TextMembers) {
  const velk::Json object = json(R"({"a": null, "b": [1], "c": 1.50, "d": true, "e": "", "f": {"x": 1}})");
  // Names are tried in the order given. The null "a" and the array "b" are passed over, and the
  // number "c" comes back as it was written, with its last zero.
  EXPECT_EQ(json_text_field(object, {"a", "b", "c"}), "1.50");
  EXPECT_EQ(json_text_field(object, {"d", "c"}), "true");
  EXPECT_EQ(json_text_field(object, {"e", "c"}), "");  // an empty string stops the search
  // An object is not text, and "x" is looked up beside "f", not inside it, so neither name yields
  // a value.
  EXPECT_EQ(json_text_field(object, {"f", "x"}), std::nullopt);
  // A value that is not an object has no members to search; the answer is an empty optional and
  // not an error.
  EXPECT_EQ(json_text_field(json("[1]"), {"a"}), std::nullopt);

  // A no-break space counts as blank, like an ordinary space.
  EXPECT_EQ(non_blank_text(" \u00a0"), std::nullopt);
  // The blanks round a usable text are kept. The function decides whether there is text; it does
  // not trim it.
  EXPECT_EQ(non_blank_text(" a "), " a ");
  EXPECT_EQ(non_blank_text(std::nullopt), std::nullopt);
  // Both an empty text and the exact word "out" mean no region. Case and spaces count, so "Out"
  // and " out" stay as they are, which agrees with the zoom row above that keeps "Out" as a
  // region.
  EXPECT_EQ(non_out_text(""), std::nullopt);
  EXPECT_EQ(non_out_text("out"), std::nullopt);
  EXPECT_EQ(non_out_text("Out"), "Out");
  EXPECT_EQ(non_out_text(" out"), " out");
}

TEST(ActionJson, FormatsActionLists) {
  // One action without a value, one with text and one with a number, so that both the order and
  // the text after the verb are checked.
  const std::vector<Action> plan = {Home{}, Ask{"What is g?"}, Wait{5}};
  // One line for each action, in the order of the list. The 5 is in milliseconds and is printed
  // without a unit.
  EXPECT_EQ(format_actions(plan), (std::vector<std::string>{"home", "ask What is g?", "wait 5"}));
  // No actions give no lines, not one empty line.
  EXPECT_TRUE(format_actions({}).empty());
}

}}  // namespace
}  // namespace telmor
