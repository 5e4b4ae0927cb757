// The JSON form of actions.
//
//   members         json_text_field and the readers of numbers, seconds and flags
//   actions         one builder per action name, found through kNames
//   steps           parse_action_json, with "wait" and "hold"
#include "action/action_json.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "action/arguments.h"
#include "action/item_picker.h"
#include "velk/text.h"

namespace telmor {
namespace {

using velk::fail;
using velk::Json;
using velk::Result;

// A JSON number written only with digits (no sign, point or exponent). `fits` tells whether it
// also fits 64 bits; the value is then exact.
struct DigitNumber {
  // Once `fits` is false this holds just the leading digits that still fitted, so test `fits`
  // before using it.
  std::uint64_t value = 0;
  bool fits = true;
};

// Works on the number's text, because a double cannot hold every whole number above 2^53. A
// missing member, a string, and numbers such as -1, 1.0 or 1e3 give none. The loop goes on after
// an overflow, so a later point or exponent still gives none and not a number that does not fit.
std::optional<DigitNumber> digit_number(const Json* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const std::string& text = value->number_text();
  if (text.empty()) return std::nullopt;
  DigitNumber number;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap without notice. After
    // 1844674407370955161 a digit 5 gives exactly UINT64_MAX and passes; for a 6 the bound drops
    // to 1844674407370955160 and the number no longer fits.
    if (number.value > (UINT64_MAX - digit) / 10) number.fits = false;
    if (number.fits) number.value = number.value * 10 + digit;
  }
  return number;
}

// A JSON number from 0 to 600 as single-precision seconds; none when it is anything else.
std::optional<float> video_seconds(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double seconds = value.as_double();
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. Both
  // ends, 0 and 600, are accepted.
  if (!(seconds >= 0 && seconds <= 600)) return std::nullopt;
  return static_cast<float>(seconds) + 0.0f;  // + 0: no negative zero
}

// The optional "seconds" (or "secs") of the video actions.
Result<std::optional<float>> seconds_member(const Json& object) {
  // "secs" is looked up only when "seconds" is absent. A "seconds" that is null or a string is an
  // error and does not fall through to "secs".
  const Json* member = object.find("seconds");
  if (member == nullptr) member = object.find("secs");
  // Absent is a success that holds no value, so callers can tell it from a member that is out of
  // range.
  if (member == nullptr) return std::optional<float>();
  const std::optional<float> seconds = video_seconds(*member);
  if (!seconds) return fail("\"seconds\" is 0 to 600");
  return seconds;
}

// A member of another kind counts as absent: with fallback true, the string "false" and the number
// 0 both give true.
bool bool_member(const Json& object, std::string_view key, bool fallback) {
  const Json* member = object.find(key);
  return member != nullptr && member->is_bool() ? member->as_bool() : fallback;
}

// Only the first key that gives a text is tested for blanks. With keys "text" and "sentence", a
// blank "text" gives none even when "sentence" is filled.
std::optional<std::string> non_blank_field(const Json& object, std::initializer_list<std::string_view> keys) {
  return non_blank_text(json_text_field(object, keys));
}

// The line that the text language reads for a name this form does not read itself.
Result<Action> as_text_line(const Json& object, const std::string& name) {
  // {"action": "close", "text": "reading"} becomes the line "close reading". Without an argument
  // the name alone is the line, so a name of several words such as "toggle theme" works as well.
  const std::optional<std::string> argument = json_text_field(object, {"text", "args"});
  return parse_action_text(argument ? name + " " + *argument : name);
}

using Builder = Result<Action> (*)(const Json& object, const std::string& name);

// Run is true for "do" and "intent", where "run": false still turns the action into a plan. For
// "plan" it is false and the "run" member has no effect.
template <bool Run>
Result<Action> build_intent(const Json& object, const std::string&) {
  const std::optional<std::string> text = non_blank_field(object, {"text", "sentence"});
  if (!text) return fail("intent needs \"text\"");
  return Action(Intent{*text, Run && bool_member(object, "run", true)});
}

Result<Action> build_ask(const Json& object, const std::string&) {
  const std::optional<std::string> question = non_blank_field(object, {"question", "text"});
  if (!question) return fail("ask needs \"question\"");
  return Action(Ask{*question});
}

// The value is taken as a text, so a JSON number keeps its written digits. The unit stays a field
// of its own here, while the text form leaves it inside the value.
Result<Action> build_set(const Json& object, const std::string&) {
  std::optional<std::string> input = json_text_field(object, {"input", "symbol"});
  if (!input) return fail("set needs \"input\"");
  std::optional<std::string> value = json_text_field(object, {"value"});
  if (!value) return fail("set needs \"value\"");
  return Action(Set{std::move(*input), std::move(*value), json_text_field(object, {"unit"})});
}

Result<Action> build_find(const Json& object, const std::string&) {
  std::optional<std::string> symbol = json_text_field(object, {"symbol", "input"});
  if (!symbol) return fail("find needs \"symbol\"");
  return Action(Find{std::move(*symbol)});
}

// A missing text is not an error: it gives a search for the empty text, as the bare verb "search"
// does.
Result<Action> build_search(const Json& object, const std::string&) {
  return Action(Search{json_text_field(object, {"text", "query"}).value_or("")});
}

Result<Action> build_choose(const Json& object, const std::string&) {
  const std::optional<DigitNumber> index = digit_number(object.find("index"));
  // Results are counted from 1, so 0 is refused along with numbers that do not fit. The index must
  // be a JSON number: the string "3" fails here.
  if (!index || !index->fits || index->value == 0) return fail("choose needs \"index\" (from 1)");
  return Action(Choose{index->value});
}

// "model" wins over "path" when both give a text. A model is stored as it is, without looking for
// a slash in it.
Result<Action> build_open(const Json& object, const std::string&) {
  std::optional<std::string> model = json_text_field(object, {"model"});
  if (model) {
    std::optional<std::string> capability = json_text_field(object, {"capability"});
    // An empty capability means none, so that it equals a member left out.
    if (capability && capability->empty()) capability.reset();
    return Action(Open{std::move(*model), std::move(capability)});
  }
  if (const std::optional<std::string> path = json_text_field(object, {"path"})) {
    // The text reader splits the path at its first slash: "a/b" gives model "a" and capability
    // "b".
    return parse_action_text("open " + *path);
  }
  return fail("open needs \"model\" (and \"capability\") or \"path\"");
}

// A missing name is passed on as an empty text, so parse_tab_name alone decides what that means.
Result<Action> build_tab(const Json& object, const std::string&) {
  VELK_TRY(tab, parse_tab_name(json_text_field(object, {"tab", "name"}).value_or("")));
  return Action(Tab{tab});
}

// A boolean "show" settles the choice at once. With another kind of "show", or none, "value" goes
// to parse_show_hide, as an empty text when it is missing.
Result<Action> build_nav(const Json& object, const std::string&) {
  const Json* show = object.find("show");
  if (show != nullptr && show->is_bool()) return Action(Nav{show->as_bool() ? NavChoice::Show : NavChoice::Hide});
  VELK_TRY(choice, parse_show_hide(json_text_field(object, {"value"}).value_or("")));
  return Action(Nav{choice});
}

Result<Action> build_theme(const Json& object, const std::string&) {
  VELK_TRY(theme, parse_theme(json_text_field(object, {"theme", "value"}).value_or("")));
  return Action(Theme{theme});
}

// Shared by figure, enlarge and reading, which differ only in the action type that wraps the
// selector.
template <class Picked>
Result<Action> build_selected(const Json& object, const std::string&) {
  VELK_TRY(selector, parse_item_selector_json(object));
  return Action(Picked{std::move(selector)});
}

// Region and amount go through the same two parsers as the text form. The amount may be a JSON
// number, since json_text_field hands it over as text. When both members are bad, the region's
// error is the one reported.
Result<Action> build_scroll(const Json& object, const std::string&) {
  const std::optional<std::string> region_text = json_text_field(object, {"region"});
  if (!region_text) return fail("scroll needs \"region\"");
  VELK_TRY(region, parse_scroll_region(*region_text));
  const std::optional<std::string> amount_text = json_text_field(object, {"amount", "by"});
  if (!amount_text) return fail("scroll needs \"amount\"");
  VELK_TRY(amount, parse_scroll_amount(*amount_text));
  return Action(Scroll{std::move(region), amount});
}

// Width and height count only when both are numbers; if one is missing or a string, both are
// ignored and "size" is read.
Result<Action> build_resize(const Json& object, const std::string&) {
  const Json& width = object["width"];
  const Json& height = object["height"];
  std::optional<std::string> size;
  if (width.is_number() && height.is_number()) {
    // The two numbers are joined with "x" into the form of "size", so parse_window_size applies
    // one set of rules to both spellings.
    size = float_text(to_single(width.as_double())) + "x" + float_text(to_single(height.as_double()));
  } else {
    size = json_text_field(object, {"size"});
  }
  if (!size) return fail("resize needs \"width\" and \"height\" or \"size\"");
  VELK_TRY(window, parse_window_size(*size));
  return Action(Resize{window.width, window.height});
}

Result<Action> build_wait(const Json& object, const std::string&) {
  const std::optional<DigitNumber> ms = digit_number(object.find("ms"));
  // No "ms", or one that is not written with digits only, means waiting for idle.
  if (!ms) return Action(WaitIdle{});
  // Digits too many for 64 bits are a wait far above the limit, not a wait for idle.
  if (!ms->fits || ms->value > 600000) return fail("wait at most 600000 ms");
  // Reached only with a value from 0 to 600000; `fits` was tested first because the value is
  // incomplete without it.
  return Action(Wait{ms->value});
}

// The file is required and must not be empty, while an empty region is turned into none.
Result<Action> build_screenshot(const Json& object, const std::string&) {
  std::optional<std::string> file = json_text_field(object, {"file", "path"});
  if (!file || file->empty()) return fail("screenshot needs \"file\"");
  std::optional<std::string> region = json_text_field(object, {"region"});
  if (region && region->empty()) region.reset();
  return Action(Screenshot{std::move(*file), std::move(region)});
}

Result<Action> build_state(const Json& object, const std::string&) {
  std::optional<std::string> file = json_text_field(object, {"file"});
  // An empty file name is treated as no file, which is what the bare verb "state" gives.
  if (file && file->empty()) file.reset();
  return Action(State{std::move(file)});
}

// Serves "record" and "record start". Only a "file" member is handled here, and it may hold blanks
// without quoting, because it is never split into words.
Result<Action> build_record(const Json& object, const std::string& name) {
  std::optional<std::string> file = json_text_field(object, {"file"});
  // Without "file" the text language decides: {"action": "record", "text": "stop"} becomes "record
  // stop".
  if (!file) return as_text_line(object, name);
  // As the text form: a recording needs a file to go to.
  if (velk::trim_unicode(*file).empty()) return fail("record start <file.mp4> [fps]");
  RecordStart start{std::move(*file), std::nullopt};
  if (const Json* fps_member = object.find("fps")) {
    // The member's JSON text: a string keeps its quotes and so is refused.
    VELK_TRY(fps, parse_fps(velk::write_json(*fps_member)));
    start.fps = fps;
  }
  return Action(std::move(start));
}

// "caption" has four outcomes: true repeats the narrated text, a string is used as it is, false,
// null or absent gives none, and a number, array or object is an error.
Result<Action> build_narrate(const Json& object, const std::string&) {
  std::optional<std::string> text = non_blank_field(object, {"text", "say"});
  if (!text) return fail("narrate needs \"text\"");
  std::optional<std::string> caption;
  if (const Json* member = object.find("caption"); member != nullptr && !member->is_null()) {
    if (member->is_string()) {
      caption = member->as_string();
    } else if (member->is_bool()) {
      // Copies the text, which is moved away only in the return below.
      if (member->as_bool()) caption = *text;
    } else {
      return fail("\"caption\" is true, false or a text");
    }
  }
  return Action(Narrate{std::move(*text), std::move(caption), bool_member(object, "block", false)});
}

Result<Action> build_chapter(const Json& object, const std::string&) {
  std::optional<std::string> title = non_blank_field(object, {"title", "text"});
  if (!title) return fail("chapter needs \"title\"");
  return Action(Chapter{std::move(*title)});
}

// The text may be missing; the caption then has an empty text and is still valid.
Result<Action> build_caption(const Json& object, const std::string&) {
  VELK_TRY(seconds, seconds_member(object));
  return Action(Caption{json_text_field(object, {"text"}).value_or(""), seconds});
}

Result<Action> build_title(const Json& object, const std::string&) {
  VELK_TRY(seconds, seconds_member(object));
  std::optional<std::string> title = non_blank_field(object, {"title", "text"});
  if (!title) return fail("title needs \"title\"");
  std::optional<std::string> chapter;
  const Json* member = object.find("chapter");
  // Absent and true both name the chapter after the title, matching the text form. A string gives
  // another name, false and null fall through all branches and leave no chapter, and a number,
  // array or object is refused.
  if (member == nullptr || (member->is_bool() && member->as_bool())) {
    chapter = *title;
  } else if (member->is_string()) {
    chapter = member->as_string();
  } else if (!member->is_null() && !member->is_bool()) {
    return fail("\"chapter\" is a title, or false");
  }
  return Action(Title{std::move(*title), json_text_field(object, {"subtitle", "sub"}).value_or(""),
               non_blank_field(object, {"narrate", "say"}), std::move(chapter), seconds});
}

// A region that is missing, empty or exactly "out" leaves the action without one, which
// format_action prints as "zoom out".
Result<Action> build_zoom(const Json& object, const std::string&) {
  VELK_TRY(seconds, seconds_member(object));
  return Action(Zoom{non_out_text(json_text_field(object, {"region"})), seconds});
}

Result<Action> build_highlight(const Json& object, const std::string&) {
  VELK_TRY(seconds, seconds_member(object));
  std::optional<std::string> region = json_text_field(object, {"region"});
  // A blank region names nothing to highlight.
  if (!non_blank_text(region)) return fail("highlight needs \"region\"");
  // non_blank_text tested a copy, so the region still holds its text here, outer blanks included.
  return Action(Highlight{std::move(*region), seconds});
}


// Ties an action name to its builder. Names are written in lower case, because parse_action_json
// lowers the given name before the lookup.
struct Name {
  std::string_view name;
  Builder build;
};

// Several names may share one builder. A verb without a row, such as "home", "compute" or "quit",
// still works through as_text_line; a row is needed only for an action with members of its own.
constexpr Name kNames[] = {
    {"do", build_intent<true>},       {"intent", build_intent<true>},
    {"plan", build_intent<false>},    {"ask", build_ask},
    {"set", build_set},               {"find", build_find},
    {"search", build_search},         {"choose", build_choose},
    {"open", build_open},             {"tab", build_tab},
    {"nav", build_nav},               {"navigation", build_nav},
    {"toggle nav", build_nav},        {"theme", build_theme},
    {"figure", build_selected<Figure>}, {"enlarge", build_selected<Enlarge>},
    {"reading", build_selected<Reading>}, {"scroll", build_scroll},
    {"resize", build_resize},         {"wait", build_wait},
    {"screenshot", build_screenshot}, {"state", build_state},
    {"record", build_record},         {"record start", build_record},
    {"say", build_narrate},           {"narrate", build_narrate},
    {"chapter", build_chapter},       {"caption", build_caption},
    {"title", build_title},           {"zoom", build_zoom},
    {"highlight", build_highlight},
};

// The match is on the whole name, so "toggle nav" finds its row while "toggle theme" goes on to
// the text language.
Result<Action> build_action(const Json& object, const std::string& name) {
  for (const Name& entry : kNames) {
    if (entry.name == name) return entry.build(object, name);
  }
  return as_text_line(object, name);
}

}  // namespace

// The order of the keys is their precedence. An empty string counts as a text and ends the search;
// callers that want it refused test for it themselves.
std::optional<std::string> json_text_field(const Json& object, std::span<const std::string_view> keys) {
  for (std::string_view key : keys) {
    const Json* member = object.find(key);
    if (member == nullptr) continue;
    switch (member->kind()) {
      case velk::JsonKind::String: return member->as_string();
      case velk::JsonKind::Number: return member->number_text();
      case velk::JsonKind::Bool: return std::string(member->as_bool() ? "true" : "false");
      default: break;
    }
  }
  return std::nullopt;
}

// The array behind a braced list lives until the call's full expression ends, and the result owns
// its string, so the span is never used too late.
std::optional<std::string> json_text_field(const Json& object, std::initializer_list<std::string_view> keys) {
  return json_text_field(object, std::span<const std::string_view>(keys.begin(), keys.size()));
}

// Takes its argument by value, so a caller that passes a variable keeps its own text.
std::optional<std::string> non_blank_text(std::optional<std::string> text) {
  if (text && velk::trim_unicode(*text).empty()) return std::nullopt;
  return text;
}

// The comparison is exact: "Out" and " out" stay region names.
std::optional<std::string> non_out_text(std::optional<std::string> text) {
  if (text && (text->empty() || *text == "out")) return std::nullopt;
  return text;
}

// "index" goes before "number", and both before the texts. The first one present must be valid:
// {"index": 0, "title": "x"} fails and does not fall back to the title, and a null index fails
// too.
Result<ItemSelector> parse_item_selector_json(const Json& object) {
  for (std::string_view key : {"index", "number"}) {
    const Json* member = object.find(key);
    if (member == nullptr) continue;
    const std::optional<DigitNumber> number = digit_number(member);
    if (!number || !number->fits || number->value == 0) {
      return fail("\"" + std::string(key) + "\" is a whole number from 1");
    }
    return ItemSelector::number(number->value);
  }
  const std::optional<std::string> text = json_text_field(object, {"title", "name", "text"});
  if (!text) return fail("give \"index\" (from 1) or \"title\"");
  return parse_item_selector(*text);
}

// A plain string takes the defaults of a step: no hold of its own, and wait true. An object goes
// through build_action first, then "hold", and last the rule that forces waiting, so an error in
// the action is reported before one in "hold".
Result<Step> parse_action_json(const Json& value) {
  if (value.is_string()) {
    Result<Action> action = parse_action_text(value.as_string());
    if (!action) return fail(action.error());
    return Step{std::move(*action), std::nullopt, true};
  }
  if (!value.is_object()) return fail("an action is a string or an object {\"action\": ...}");
  bool wait = bool_member(value, "wait", true);
  const std::optional<std::string> name = json_text_field(value, {"action"});
  if (!name) return fail("the object has no \"action\"");
  // Only the name is lowered; the arguments keep their case.
  Result<Action> action = build_action(value, ascii_lowercase(*name));
  if (!action) return fail(action.error());
  std::optional<float> hold;
  // A "hold" that is present must be valid, so null is an error and not the same as leaving it
  // out.
  if (const Json* member = value.find("hold")) {
    hold = video_seconds(*member);
    if (!hold) return fail("\"hold\" is seconds of video, 0 to 600");
  }
  // These two always wait, even with "wait": false. The test must come before the action is moved
  // into the step.
  if (std::holds_alternative<WaitIdle>(*action) || std::holds_alternative<Screenshot>(*action)) wait = true;
  return Step{std::move(*action), hold, wait};
}

std::vector<std::string> format_actions(std::span<const Action> actions) {
  std::vector<std::string> lines;
  lines.reserve(actions.size());
  for (const Action& action : actions) lines.push_back(format_action(action));
  return lines;
}

}  // namespace telmor
