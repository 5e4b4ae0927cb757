// Script files and control mode: scripts to steps and settings, every message, the control
// channel, the line reader and one control line to a step.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "action/arguments.h"
#include "action_support.h"
#include "automation/control_input.h"
#include "automation/script.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The error of a script that must fail to parse. A script that parses is marked as a failure and
// gives an empty string, so error() is never called on a good result. EXPECT is used because a
// gtest ASSERT cannot return from a function with a return value.
std::string script_error(std::string_view text) {
  velk::Result<Script> script = parse_script(text);
  EXPECT_FALSE(script.ok()) << text;
  return script.ok() ? std::string() : script.error();
}

// The counterpart for scripts that must parse: after a failure it hands back a default Script, so
// the caller's later checks run on an empty script instead of reading a result that holds none.
Script script_of(std::string_view text) {
  velk::Result<Script> script = parse_script(text);
  EXPECT_TRUE(script.ok()) << text << ": " << (script.ok() ? "" : script.error());
  return script.ok() ? *script : Script{};
}

// A step with no hold of its own that waits for the window.
Step step_of(Action action) { return Step{std::move(action), std::nullopt, true}; }

// Expected messages built with this helper come from the reader itself, so the tests below check
// that a script passes the message on unchanged and do not fix its wording. An accepted value
// gives an empty string, which then does not match the script's error.
std::string reader_error(velk::Result<std::uint32_t> r) { return r.ok() ? "" : r.error(); }
std::string action_error(std::string_view line) {
  velk::Result<Action> action = parse_action_text(line);
  return action.ok() ? "" : action.error();
}

TEST(AutomationScript, ReadsSteps) {
  struct Case {
    const char* text;
    std::vector<Step> steps;
  };
  // Both forms of a script, a bare list and an object, give the same steps. List entries that
  // start with # after optional blanks are remarks and give no step, and an unknown key such as
  // "title" is ignored.
  const std::vector<Case> cases = {
      {"[]", {}},
      {R"({"steps": []})", {}},
      {R"(["home"])", {step_of(Home{})}},
      {R"(["# open the page", "  #x", "home", {"action": "search", "query": "energy"}])",
       {step_of(Home{}), step_of(Search{"energy"})}},
      {R"({"title": "x", "steps": ["home"]})", {step_of(Home{})}},
  };
  for (const Case& c : cases) {
    const Script script = script_of(c.text);
    EXPECT_EQ(script.steps, c.steps) << c.text;
  }
}

TEST(AutomationScript, ListHasNoSettings) {
  const Script script = script_of(R"(["home"])");
  EXPECT_FALSE(script.size || script.theme || script.renderer || script.narration || script.record || script.scale);
  const Script empty = script_of(R"({"steps": []})");
  EXPECT_FALSE(empty.size || empty.theme || empty.renderer || empty.narration || empty.record || empty.scale);
}

TEST(AutomationScript, ReadsSettings) {
  // The two raw strings join into one JSON text. "Dark" must come out as "dark", so theme names
  // are read without regard to case and kept in lower case.
  const Script script = script_of(
      R"({"size": "1600x1000", "theme": "Dark", "renderer": "gl", "scale": 1.5,)"
      R"( "narration": {"voice": "x", "lexicon": [1, 2.50]}, "steps": []})");
  ASSERT_TRUE(script.size);
  EXPECT_EQ(*script.size, (WindowSize{1600, 1000}));
  EXPECT_EQ(script.theme, "dark");
  EXPECT_EQ(script.renderer, "gl");
  EXPECT_EQ(script.scale, 1.5f);
  ASSERT_TRUE(script.narration);
  // Narration is kept as parsed JSON and compared by writing it out again. The number 2.50 must
  // keep its last zero, so a change that stores it as a plain double would fail here.
  EXPECT_EQ(velk::write_json(*script.narration), R"({"voice":"x","lexicon":[1,2.50]})");
  EXPECT_FALSE(script.record);
}

TEST(AutomationScript, PassesOverOtherKinds) {
  // A setting of the wrong JSON kind counts as not given. A string with a bad value is different:
  // "2x2" and "blue" are errors in the Messages test.
  const Script script = script_of(R"({"size": 1600, "theme": 3, "renderer": 7, "steps": []})");
  EXPECT_FALSE(script.size);
  EXPECT_FALSE(script.theme);
  EXPECT_FALSE(script.renderer);
  // This tests whether the key was present, not what it holds: a null narration still fills the
  // optional.
  EXPECT_TRUE(script_of(R"({"narration": null, "steps": []})").narration);
}

TEST(AutomationScript, ScaleRange) {
  EXPECT_EQ(script_of(R"({"scale": 0.5, "steps": []})").scale, 0.5f);
  EXPECT_EQ(script_of(R"({"scale": 4, "steps": []})").scale, 4.0f);
  // Just outside either end fails, while 0.5 and 4 themselves pass. Unlike size or theme, a scale
  // of the wrong kind is an error and not passed over, and 1e400, too large for a double, gets the
  // same message.
  for (const char* scale : {"0.49", "4.01", R"("1.5")", "null", "1e400"}) {
    EXPECT_EQ(script_error(std::string(R"({"steps": [], "scale": )") + scale + "}"),
              R"("scale" is a number from 0.5 to 4 (1.5 draws the interface half as large again))")
        << scale;
  }
}

TEST(AutomationScript, Record) {
  struct Case {
    const char* record;
    RecordSettings settings;
  };
  // A plain string is short for the file name alone. Left out, the rest is 30 fps, a hold of 1.2,
  // pointer on and frames off. The hold is clamped to 0 to 600, so 900 becomes 600 and -3 becomes
  // 0. Members of the wrong kind keep their defaults, except fps, which is an error in the
  // Messages test.
  const std::vector<Case> cases = {
      {R"("video.mp4")", {"video.mp4", 30, 1.2f, true, false}},
      {R"({"fps": 24, "hold": 900})", {"", 24, 600.0f, true, false}},
      {R"({"hold": -3, "pointer": false, "frames": true, "file": "a.mp4"})", {"a.mp4", 30, 0.0f, false, true}},
      {R"({"hold": "2", "pointer": "no", "frames": 1, "file": 5, "size": 9})", {"", 30, 1.2f, true, false}},
      {R"({"fps": 120, "hold": 2.5})", {"", 120, 2.5f, true, false}},
  };
  for (const Case& c : cases) {
    const Script script = script_of(std::string(R"({"steps": [], "record": )") + c.record + "}");
    ASSERT_TRUE(script.record) << c.record;
    EXPECT_EQ(script.record->file, c.settings.file) << c.record;
    EXPECT_EQ(script.record->fps, c.settings.fps) << c.record;
    EXPECT_EQ(script.record->hold, c.settings.hold) << c.record;
    EXPECT_EQ(script.record->pointer, c.settings.pointer) << c.record;
    EXPECT_EQ(script.record->frames, c.settings.frames) << c.record;
  }
}

TEST(AutomationScript, Messages) {
  struct Case {
    const char* text;
    std::string message;
  };
  // Step numbers count remarks too: "# open the page" is 1, "home" 2, so "bogus" is step 3.
  // Reading order is the parser's own, not that of the text: in the row with three errors, size is
  // reported though it stands last. A bad scale is likewise reported before the missing "steps".
  // The fps rows pass the number as spelled, so 24.0 is refused although it equals 24.
  const std::vector<Case> cases = {
      {"{}", R"(the script has no "steps" list)"},
      {R"({"steps": "home"})", R"(the script has no "steps" list)"},
      {R"("home")", R"(a script is a list of actions or an object with "steps")"},
      {"null", R"(a script is a list of actions or an object with "steps")"},
      {"3", R"(a script is a list of actions or an object with "steps")"},
      {R"({"record": true, "steps": []})", R"("record" is a file name or {"file": ..., "fps": ...})"},
      {R"({"record": [], "steps": []})", R"("record" is a file name or {"file": ..., "fps": ...})"},
      {R"({"record": {"fps": "24"}, "steps": []})", reader_error(parse_fps("\"24\""))},
      {R"({"record": {"fps": 24.0}, "steps": []})", reader_error(parse_fps("24.0"))},
      {R"({"record": {"fps": 0}, "steps": []})", reader_error(parse_fps("0"))},
      {R"({"size": "2x2", "steps": []})", "2x2: the window is between 640x480 and 7680x4320"},
      {R"({"theme": "blue", "steps": []})", parse_theme("blue").ok() ? "" : parse_theme("blue").error()},
      {R"(["# open the page", "home", "bogus"])", "step 3: " + action_error("bogus")},
      {R"(["home", ""])", "step 2: " + action_error("")},
      // The first error in reading order wins, and "steps" is read last.
      {R"({"steps": ["bogus"], "scale": 9, "size": "2x2"})", "2x2: the window is between 640x480 and 7680x4320"},
      {R"({"scale": 9})", R"("scale" is a number from 0.5 to 4 (1.5 draws the interface half as large again))"},
  };
  for (const Case& c : cases) EXPECT_EQ(script_error(c.text), c.message) << c.text;
  // Only the prefix is compared, because the rest is the JSON parser's own wording.
  EXPECT_EQ(script_error(R"({"steps": [)").rfind("the script is not valid JSON: ", 0), 0u);
}

// Takes what is waiting, up to and including the first end mark. It also stops when nothing is
// waiting, so it suits only input that has been read completely; the thread test polls instead.
std::vector<ControlMessage> drain(ControlReceiver& receiver) {
  std::vector<ControlMessage> messages;
  while (auto message = receiver.try_receive()) {
    messages.push_back(*message);
    if (std::holds_alternative<ControlEnd>(*message)) break;
  }
  return messages;
}

// Reads on the calling thread, so every message is queued before drain starts, and counts the
// redraw requests on the way.
std::vector<ControlMessage> read_lines(std::string text, int* repaints = nullptr) {
  ControlChannel channel = make_control_channel();
  std::istringstream input(text);
  int count = 0;
  read_control_lines(input, channel.sender, [&] { ++count; });
  if (repaints) *repaints = count;
  return drain(channel.receiver);
}

TEST(AutomationControl, ReadsLines) {
  struct Case {
    std::string input;
    std::vector<ControlMessage> messages;
  };
  // One carriage return before the newline is dropped, so "a\r\r\n" keeps its first. Blank lines
  // are sent on as they are, and a last line needs no newline. Bytes that are not UTF-8 end the
  // input: the "quit" after them never arrives, but the end mark does.
  const std::vector<Case> cases = {
      {"home\n   \n{oops\nquit\n", {ControlLine{"home"}, ControlLine{"   "}, ControlLine{"{oops"}, ControlLine{"quit"}, ControlEnd{}}},
      {"home\nquit", {ControlLine{"home"}, ControlLine{"quit"}, ControlEnd{}}},
      {"home\r\nquit\r\n", {ControlLine{"home"}, ControlLine{"quit"}, ControlEnd{}}},
      {"a\r\r\n\n", {ControlLine{"a\r"}, ControlLine{""}, ControlEnd{}}},
      {"", {ControlEnd{}}},
      {"home\nask x\n\xff\xfe\nquit\n", {ControlLine{"home"}, ControlLine{"ask x"}, ControlEnd{}}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_lines(c.input), c.messages) << c.input;
  int repaints = 0;
  read_lines("home\nquit\n", &repaints);
  EXPECT_EQ(repaints, 3);  // after each line and after the end mark
}

// A line past the limit is read to its end but not kept; the lines after it are read as before.
TEST(AutomationControl, LinesPastTheLimitAreNotKept) {
  const std::string longest(kControlLineLimit, 'x');
  const std::string longer = longest + "y";
  // A line over the limit arrives as empty text with the flag set, so it still takes its place
  // among the messages.
  const ControlLine too_long{"", true};
  struct Case {
    std::string input;
    std::vector<ControlMessage> messages;
  };
  // The limit is inclusive and does not count the line ending: the longest line followed by "\r\n"
  // is still kept. The row with three more limits of z checks that the whole rest is skipped, not
  // taken for new lines.
  const std::vector<Case> cases = {
      {longest + "\nquit\n", {ControlLine{longest}, ControlLine{"quit"}, ControlEnd{}}},
      {longest + "\r\nquit\n", {ControlLine{longest}, ControlLine{"quit"}, ControlEnd{}}},
      {longer + "\nquit\n", {too_long, ControlLine{"quit"}, ControlEnd{}}},
      {longer + std::string(3 * kControlLineLimit, 'z') + "\nhome", {too_long, ControlLine{"home"}, ControlEnd{}}},
      {longer, {too_long, ControlEnd{}}},
  };
  for (const Case& c : cases) {
    // The size stands in for the input in a failure message, since the lines are as long as the
    // limit.
    EXPECT_EQ(read_lines(c.input), c.messages) << c.input.size();
    // The same rows go through the FILE overload, which must split lines exactly as the stream
    // overload does.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(c.input.data(), 1, c.input.size(), file);
    // Writing leaves the position at the end, so without the rewind the reader would find no
    // input.
    std::rewind(file);
    ControlChannel channel = make_control_channel();
    read_control_lines(file, channel.sender, nullptr);
    std::fclose(file);
    EXPECT_EQ(drain(channel.receiver), c.messages) << c.input.size();
  }
}

TEST(AutomationControl, ReadsFile) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string text = "home\r\n\nask why?";
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  ControlChannel channel = make_control_channel();
  read_control_lines(file, channel.sender, nullptr);
  std::fclose(file);
  EXPECT_EQ(drain(channel.receiver),
            (std::vector<ControlMessage>{ControlLine{"home"}, ControlLine{""}, ControlLine{"ask why?"}, ControlEnd{}}));

  ControlChannel missing = make_control_channel();
  // A null file is read as empty input: the end mark still comes, so a run waiting for it can
  // finish.
  read_control_lines(static_cast<std::FILE*>(nullptr), missing.sender, nullptr);
  EXPECT_EQ(drain(missing.receiver), (std::vector<ControlMessage>{ControlEnd{}}));
}

TEST(AutomationControl, Channel) {
  ControlChannel channel = make_control_channel();
  EXPECT_FALSE(channel.receiver.try_receive());  // nothing waiting
  EXPECT_TRUE(channel.sender.send(ControlLine{"home"}));
  EXPECT_EQ(channel.receiver.try_receive(), ControlMessage(ControlLine{"home"}));
  EXPECT_FALSE(channel.receiver.try_receive());

  // A lost sender ends the run like the end of input, after what it sent.
  auto lost = std::make_unique<ControlChannel>(make_control_channel());
  // The receiver is moved out so that it outlives the channel; the reset below then destroys the
  // sender alone.
  ControlReceiver receiver = std::move(lost->receiver);
  EXPECT_TRUE(lost->sender.send(ControlLine{"quit"}));
  lost.reset();
  EXPECT_EQ(receiver.try_receive(), ControlMessage(ControlLine{"quit"}));
  EXPECT_EQ(receiver.try_receive(), ControlMessage(ControlEnd{}));

  // A reader whose receiver is gone stops without the end mark.
  auto gone = std::make_unique<ControlChannel>(make_control_channel());
  // A copy of the sender outlives the channel, whose receiver goes with the reset.
  ControlSender sender = gone->sender;
  gone.reset();
  EXPECT_FALSE(sender.send(ControlLine{"home"}));
  std::istringstream input("home\nquit\n");
  int repaints = 0;
  read_control_lines(input, sender, [&] { ++repaints; });
  // The first failed send stops the reader before it asks for a redraw, so the count stays at
  // zero.
  EXPECT_EQ(repaints, 0);
}

// The thread over standard input, here a pipe put in its place for the test.
TEST(AutomationControl, ThreadReadsStandardInput) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  // Keeps the real standard input, which is put back below for the tests that run after this one
  // in the same process.
  const int saved = dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_GE(dup2(pipe_ends[0], STDIN_FILENO), 0);
  // Descriptor 0 now holds the read end, so this second one is not needed.
  close(pipe_ends[0]);

  ControlChannel channel = make_control_channel();
  // The callback runs on the reader thread while this thread reads the names at the end, so both
  // take the lock.
  std::mutex mutex;
  std::vector<std::string> names;
  ASSERT_TRUE(start_control_input(channel.sender, [&] {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::lock_guard lock(mutex);
    names.emplace_back(name);
  }));
  const std::string text = "home\r\nquit";
  ASSERT_EQ(write(pipe_ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing the write end is what gives the reader its end of input. Until then it would wait for
  // more after "quit", which has no newline.
  close(pipe_ends[1]);

  std::vector<ControlMessage> messages;
  // A missing end mark makes the test fail after ten seconds instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto message = channel.receiver.try_receive()) {
      messages.push_back(*message);
      if (std::holds_alternative<ControlEnd>(*message)) break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The reader lets standard input go once it has sent the end mark and asked for a redraw.
  flockfile(stdin);
  dup2(saved, STDIN_FILENO);
  close(saved);
  // The end of the pipe leaves the end-of-file flag set on stdin, which would otherwise outlast
  // the return of the real input.
  clearerr(stdin);
  funlockfile(stdin);

  EXPECT_EQ(messages, (std::vector<ControlMessage>{ControlLine{"home"}, ControlLine{"quit"}, ControlEnd{}}));
  std::lock_guard lock(mutex);
  // One redraw for each of the two lines and one for the end mark, all from the named thread. The
  // last comes after the end mark is sent, so it is the wait for the stdin lock above that ensures
  // it is in the list.
  EXPECT_EQ(names, (std::vector<std::string>{"control-input", "control-input", "control-input"}));
}

TEST(AutomationControl, Lines) {
  struct Case {
    const char* line;
    Step step;
  };
  // A line may be plain action text, a JSON string or a JSON object, with blanks around it. Only
  // the object sets wait and hold here; the others get no hold and do wait.
  const std::vector<Case> cases = {
      {"home", step_of(Home{})},
      {"  home \t", step_of(Home{})},
      {R"({"action": "home"})", step_of(Home{})},
      {R"("home")", step_of(Home{})},
      {R"( {"action": "ask", "text": "why?", "wait": false, "hold": 2})", Step{Ask{"why?"}, 2.0f, false}},
  };
  for (const Case& c : cases) {
    // Two layers: an empty optional means a blank line and no step, while a result without a value
    // means a step that failed with a message.
    auto step = parse_control_line(c.line);
    ASSERT_TRUE(step) << c.line;
    ASSERT_TRUE(step->ok()) << c.line << ": " << step->error();
    EXPECT_EQ(**step, c.step) << c.line;
  }
  EXPECT_FALSE(parse_control_line("   "));
  EXPECT_FALSE(parse_control_line(""));

  auto oops = parse_control_line("{oops");
  ASSERT_TRUE(oops && !oops->ok());
  EXPECT_EQ(oops->error().rfind("not valid JSON: ", 0), 0u) << oops->error();
  auto bogus = parse_control_line(" bogus ");
  ASSERT_TRUE(bogus && !bogus->ok());
  // The blanks around "bogus" are gone before it is parsed, so the error equals that of the bare
  // word.
  EXPECT_EQ(bogus->error(), action_error("bogus"));
  // Valid JSON whose action is no string must give a failed step and not be skipped like a blank
  // line.
  auto bad_json = parse_control_line(R"({"action": 3})");
  ASSERT_TRUE(bad_json);
  EXPECT_FALSE(bad_json->ok());
}

}}  // namespace
}  // namespace telmor
