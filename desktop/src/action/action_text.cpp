// The text form of actions.
//
//   verbs           one reader per verb, found through kVerbs
//   parse_action_text
//   format_action   one printer per action
#include <cstdint>
#include <string>
#include <type_traits>

#include "action/action.h"
#include "action/arguments.h"
#include "action/item_picker.h"
#include "velk/text.h"

namespace telmor {
namespace {

using velk::fail;
using velk::Result;

// What a verb's reader gets: the argument after the verb, trimmed, and its ASCII-lower copy.
struct Line {
  std::string_view whole;  // the trimmed line, for the unknown-action message
  // Keeps the case as typed, for names, files and sentences. Like `whole` it is a view into the
  // text given to parse_action_text, so readers copy what their action keeps.
  std::string_view rest;
  // For comparing with fixed words such as "idle" or "figure", whatever case they were typed in.
  std::string lower_rest;
};

// Also used by readers whose verb is known but whose argument is not, which is why it quotes the
// whole line and not just the verb.
Result<Action> unknown_action(std::string_view line) {
  return fail("unknown action \"" + std::string(line) + "\" (docs/DESKTOP_AUTOMATION.md lists them)");
}

// Shares the rule of the JSON form: a whole number, and not 0, because results are counted from 1.
Result<Action> read_choose(const Line& line) {
  const std::optional<std::uint64_t> index = read_whole_number(line.rest);
  if (!index || *index == 0) return fail("choose <n>: the number of a search result, from 1");
  return Action(Choose{*index});
}

// Splits at the first slash only, so "a/b/c" gives model "a" and capability "b/c". Blanks around
// the slash are dropped: "pump / curve" is the same as "pump/curve".
Result<Action> read_open(const Line& line) {
  VELK_TRY(rest, require_argument(line.rest, "a model, or model/capability"));
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return Action(Open{std::string(rest), std::nullopt});
  Open open{std::string(velk::trim_unicode(rest.substr(0, slash))), std::nullopt};
  const std::string_view capability = velk::trim_unicode(rest.substr(slash + 1));
  // "pump/" ends in an empty capability, which stays none as if the slash were not there.
  if (!capability.empty()) open.capability = std::string(capability);
  return Action(std::move(open));
}

// The first word is the input and all the rest is the value. "set h = 3 mm" gives input "h" and
// value "3 mm": the unit is not split off, so the unit field stays empty.
Result<Action> read_set(const Line& line) {
  const WordAndRest input = take_quoted_word(line.rest);
  std::string_view value = velk::trim_unicode(input.rest);
  // One leading "=" is optional and is dropped with the blanks after it. This comes before the
  // test for an empty value, so "set h =" is refused.
  if (!value.empty() && value.front() == '=') value = velk::trim_unicode(value.substr(1));
  if (input.word.empty() || value.empty()) return fail("set <input> <value> [unit]");
  return Action(Set{std::string(input.word), std::string(value), std::nullopt});
}

// The whole argument goes to parse_item_selector, which the JSON form also uses for its "title",
// "name" or "text".
template <class Picked>
Result<Action> read_selector(const Line& line) {
  VELK_TRY(selector, parse_item_selector(line.rest));
  return Action(Picked{std::move(selector)});
}

// "next" and "previous" take nothing or the word "figure".
template <class Step>
Result<Action> read_figure_step(const Line& line) {
  // Step is the template parameter here, NextFigure or PreviousFigure, and not the Step of a
  // script. Any other argument makes the line unknown: "next page" is an error.
  if (line.lower_rest.empty() || line.lower_rest == "figure") return Action(Step{});
  return unknown_action(line.whole);
}

// The bare verb and "close reading" are different actions. "banner" and "question" are other words
// for the reading.
Result<Action> read_close(const Line& line) {
  if (line.lower_rest.empty()) return Action(Close{});
  if (line.lower_rest == "reading" || line.lower_rest == "banner" || line.lower_rest == "question") {
    return Action(CloseReading{});
  }
  return fail("close \"" + line.lower_rest + "\": use close, or close reading");
}

// Gives the same Nav and Theme actions as their own verbs, with the Toggle choice. The bare word
// "toggle" matches neither and fails.
Result<Action> read_toggle(const Line& line) {
  if (line.lower_rest == "nav" || line.lower_rest == "navigation") return Action(Nav{NavChoice::Toggle});
  if (line.lower_rest == "theme") return Action(Theme{ThemeChoice::Toggle});
  return fail("toggle \"" + line.lower_rest + "\": use toggle nav or toggle theme");
}

// The region is the first word only, and everything after it is the amount.
Result<Action> read_scroll(const Line& line) {
  const WordAndRest region_word = take_quoted_word(line.rest);
  VELK_TRY(region, parse_scroll_region(region_word.word));
  VELK_TRY(amount, parse_scroll_amount(region_word.rest));
  return Action(Scroll{std::move(region), amount});
}

Result<Action> read_resize(const Line& line) {
  VELK_TRY(size, parse_window_size(line.rest));
  return Action(Resize{size.width, size.height});
}

// Nothing or "idle" waits for idle; any other argument must satisfy parse_wait.
Result<Action> read_wait(const Line& line) {
  if (line.lower_rest.empty() || line.lower_rest == "idle") return Action(WaitIdle{});
  VELK_TRY(ms, parse_wait(line.rest));
  return Action(Wait{ms});
}

// Only the file is taken as a single word. All that follows is the region, so a region may contain
// blanks.
Result<Action> read_screenshot(const Line& line) {
  const WordAndRest file = take_quoted_word(line.rest);
  if (file.word.empty()) return fail("screenshot <file.png> [region]");
  Screenshot screenshot{std::string(file.word), std::nullopt};
  const std::string_view region = velk::trim_unicode(file.rest);
  if (!region.empty()) screenshot.region = std::string(region);
  return Action(std::move(screenshot));
}

Result<Action> read_copy(const Line& line) {
  if (line.lower_rest.empty() || line.lower_rest == "answer") return Action(CopyAnswer{});
  return unknown_action(line.whole);
}

Result<Action> read_state(const Line& line) {
  if (line.rest.empty()) return Action(State{});
  // The whole argument is the file name, so one with blanks needs no quotes.
  return Action(State{std::string(line.rest)});
}

// Run separates "do" and "intent" from "plan"; the sentence is read the same way for all three.
template <bool Run>
Result<Action> read_intent(const Line& line) {
  VELK_TRY(text, require_argument(line.rest, "a sentence"));
  return Action(Intent{std::string(text), Run});
}

// Reads word by word: "record start out.mp4 30" gives the word "start", then the file "out.mp4",
// then "30" for parse_fps. After "stop" or "end" nothing further is read.
Result<Action> read_record(const Line& line) {
  const WordAndRest form = take_quoted_word(line.rest);
  const std::string word = ascii_lowercase(form.word);
  if (word == "stop" || word == "end") return Action(RecordStop{});
  if (word != "start") return fail("record start <file.mp4> [fps], or record stop");
  const WordAndRest file = take_quoted_word(form.rest);
  if (file.word.empty()) return fail("record start <file.mp4> [fps]");
  RecordStart start{std::string(file.word), std::nullopt};
  const std::string_view fps_text = velk::trim_unicode(file.rest);
  // Without a number the fps stays unset in the action, so that a default can be chosen later.
  if (!fps_text.empty()) {
    VELK_TRY(fps, parse_fps(fps_text));
    start.fps = fps;
  }
  return Action(std::move(start));
}

// An empty text is accepted here, as in the JSON form, where a caption without "text" is valid
// too.
Result<Action> read_caption(const Line& line) {
  VELK_TRY(split, split_trailing_seconds(line.rest));
  return Action(Caption{std::string(split.text), split.seconds});
}

// The seconds are cut off first because they end the line, after the subtitle. "title Pump |
// Basics 3s" leaves "Pump | Basics", then title "Pump" and subtitle "Basics". A second bar would
// stay in the subtitle.
Result<Action> read_title(const Line& line) {
  VELK_TRY(split, split_trailing_seconds(line.rest));
  std::string_view title = split.text;
  std::string_view subtitle;
  if (const std::size_t bar = title.find('|'); bar != std::string_view::npos) {
    // Must come before the next line, which shortens `title` and so loses the part after the bar.
    subtitle = velk::trim_unicode(title.substr(bar + 1));
    title = velk::trim_unicode(title.substr(0, bar));
  }
  if (title.empty()) return fail("title <text> [| <line under it>] [seconds, e.g. 3s]");
  // The title is also the chapter's name, as in the JSON form when "chapter" is absent; narration
  // can be given only in JSON.
  return Action(Title{std::string(title), std::string(subtitle), std::nullopt, std::string(title), split.seconds});
}

// Caption and blocking cannot be written in the text form, so they are fixed to none and false.
Result<Action> read_narrate(const Line& line) {
  VELK_TRY(text, require_argument(line.rest, "the text to narrate"));
  return Action(Narrate{std::string(text), std::nullopt, false});
}

// Region names are written without blanks: "answer box" is the region answerbox.
std::string without_white_space(std::string_view text) {
  std::string out;
  // No step in the loop header: next_code_point moves `pos` on. Going by code points matters
  // because white space outside ASCII takes several bytes in UTF-8, for example three for U+3000.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // The condition runs first and moves `pos` past the code point, so start to pos is exactly its
    // bytes, copied unchanged.
    if (!velk::is_unicode_space(velk::next_code_point(text, pos))) out += text.substr(start, pos - start);
  }
  return out;
}

// The three words for zooming out are compared in lower case, while a region keeps its case.
// Unlike the JSON form, a bare "zoom" is an error, so zooming out has to be asked for by a word.
Result<Action> read_zoom(const Line& line) {
  VELK_TRY(split, split_trailing_seconds(line.rest));
  const std::string word = ascii_lowercase(split.text);
  if (word == "out" || word == "reset" || word == "window") return Action(Zoom{std::nullopt, split.seconds});
  const std::string region = without_white_space(split.text);
  if (region.empty()) return fail("zoom <region> [seconds], or zoom out [seconds]");
  return Action(Zoom{region, split.seconds});
}

// Needs a region in every case; "out" has no special meaning here.
Result<Action> read_highlight(const Line& line) {
  VELK_TRY(split, split_trailing_seconds(line.rest));
  const std::string region = without_white_space(split.text);
  if (region.empty()) return fail("highlight <region> [seconds]");
  return Action(Highlight{region, split.seconds});
}

// A verb whose whole argument is one required text.
template <class Built, const char* What>
Result<Action> read_required(const Line& line) {
  VELK_TRY(text, require_argument(line.rest, What));
  // The view is copied into the action, which outlives the line it was read from.
  return Action(Built{std::string(text)});
}

// For verbs without arguments. What follows the verb is not looked at, so "home now" is read as
// "home".
template <class Built>
Result<Action> read_nothing(const Line&) {
  return Action(Built{});
}

// Named arrays because a string literal cannot itself be a template argument; read_required needs
// the address of an object with static storage.
constexpr char kQuestion[] = "a question";
constexpr char kSymbol[] = "the symbol to find";
constexpr char kChapterTitle[] = "the chapter's title";

// Each word is a single one in lower case: parse_action_text compares it with the first word of
// the line, already lowered.
struct Verb {
  std::string_view word;
  Result<Action> (*read)(const Line&);
};

// Words are unique, so the order of the rows does not affect the result. Lambdas without captures
// convert to the function pointer of `read`. A verb added here is also open to JSON objects
// through their "text" or "args", without a row in kNames.
constexpr Verb kVerbs[] = {
    {"home", read_nothing<Home>},
    {"search", [](const Line& line) -> Result<Action> { return Action(Search{std::string(line.rest)}); }},
    {"choose", read_choose},
    {"open", read_open},
    {"ask", read_required<Ask, kQuestion>},
    {"set", read_set},
    {"find", read_required<Find, kSymbol>},
    {"compute", read_nothing<Compute>},
    {"reset", read_nothing<Reset>},
    {"tab",
     [](const Line& line) -> Result<Action> {
       VELK_TRY(tab, parse_tab_name(line.rest));
       return Action(Tab{tab});
     }},
    {"figure", read_selector<Figure>},
    {"enlarge", read_selector<Enlarge>},
    {"reading", read_selector<Reading>},
    {"next", read_figure_step<NextFigure>},
    {"prev", read_figure_step<PreviousFigure>},
    {"previous", read_figure_step<PreviousFigure>},
    {"close", read_close},
    {"about", read_nothing<About>},
    {"theme",
     [](const Line& line) -> Result<Action> {
       VELK_TRY(theme, parse_theme(line.rest));
       return Action(Theme{theme});
     }},
    {"nav",
     [](const Line& line) -> Result<Action> {
       VELK_TRY(show, parse_show_hide(line.rest));
       return Action(Nav{show});
     }},
    {"navigation",
     [](const Line& line) -> Result<Action> {
       VELK_TRY(show, parse_show_hide(line.rest));
       return Action(Nav{show});
     }},
    {"toggle", read_toggle},
    {"scroll", read_scroll},
    {"resize", read_resize},
    {"wait", read_wait},
    {"screenshot", read_screenshot},
    {"copy", read_copy},
    {"state", read_state},
    {"quit", read_nothing<Quit>},
    {"exit", read_nothing<Quit>},
    {"do", read_intent<true>},
    {"intent", read_intent<true>},
    {"plan", read_intent<false>},
    {"record", read_record},
    {"caption", read_caption},
    {"title", read_title},
    {"narrate", read_narrate},
    {"say", read_narrate},
    {"chapter", read_required<Chapter, kChapterTitle>},
    {"zoom", read_zoom},
    {"highlight", read_highlight},
};


// With no default in the switch, compilers can warn when a new choice lacks a case; the last
// return covers values outside the enumeration.
std::string theme_text(ThemeChoice theme) {
  switch (theme) {
    case ThemeChoice::Light: return "light";
    case ThemeChoice::Dark: return "dark";
    case ThemeChoice::Toggle: return "toggle";
  }
  return "toggle";
}

std::string nav_text(NavChoice show) {
  switch (show) {
    case NavChoice::Hide: return "hide";
    case NavChoice::Show: return "show";
    case NavChoice::Toggle: return "toggle";
  }
  return "toggle";
}

// `points` carries a meaning only for By; Top and Bottom are printed as words.
std::string amount_text(const ScrollAmount& amount) {
  switch (amount.kind) {
    case ScrollAmount::Kind::Top: return "top";
    case ScrollAmount::Kind::Bottom: return "bottom";
    case ScrollAmount::Kind::By: return float_text(amount.points);
  }
  return float_text(amount.points);
}

// One overload per action type. std::visit in format_action needs a match for every alternative,
// so an action without its print does not compile.
std::string print(const Home&) { return "home"; }
// The end is trimmed so that an empty search prints as "search" without a trailing blank.
std::string print(const Search& a) { return std::string(velk::trim_unicode_end("search " + a.text)); }
std::string print(const Choose& a) { return "choose " + std::to_string(a.index); }
std::string print(const Open& a) { return "open " + a.model + (a.capability ? "/" + *a.capability : ""); }
std::string print(const Ask& a) { return "ask " + a.question; }
// The unit is put back behind the value: input "h", value "3" and unit "mm" print as "set h 3 mm",
// which read_set reads as the single value "3 mm".
std::string print(const Set& a) { return "set " + a.input + " " + a.value + (a.unit ? " " + *a.unit : ""); }
std::string print(const Find& a) { return "find " + a.symbol; }
std::string print(const Compute&) { return "compute"; }
std::string print(const Reset&) { return "reset"; }
std::string print(const Tab& a) { return "tab " + std::string(tab_name_text(a.tab)); }
std::string print(const Figure& a) { return "figure " + format_item_selector(a.selector); }
std::string print(const Enlarge& a) { return "enlarge " + format_item_selector(a.selector); }
// The word "figure" is one that read_figure_step accepts, so the printed line can be read back.
std::string print(const NextFigure&) { return "next figure"; }
std::string print(const PreviousFigure&) { return "previous figure"; }
std::string print(const Reading& a) { return "reading " + format_item_selector(a.selector); }
std::string print(const CloseReading&) { return "close reading"; }
std::string print(const Close&) { return "close"; }
std::string print(const About&) { return "about"; }
std::string print(const Theme& a) { return "theme " + theme_text(a.theme); }
std::string print(const Nav& a) { return "nav " + nav_text(a.show); }
std::string print(const Scroll& a) { return "scroll " + a.region + " " + amount_text(a.amount); }
std::string print(const Resize& a) { return "resize " + float_text(a.width) + "x" + float_text(a.height); }
std::string print(const Wait& a) { return "wait " + std::to_string(a.ms); }
std::string print(const WaitIdle&) { return "wait idle"; }
std::string print(const Screenshot& a) { return "screenshot " + a.file + (a.region ? " " + *a.region : ""); }
std::string print(const CopyAnswer&) { return "copy answer"; }
std::string print(const State& a) { return a.file ? "state " + *a.file : "state"; }
std::string print(const Quit&) { return "quit"; }
// "intent" was only another word for "do", so the flag alone is enough to choose the verb.
std::string print(const Intent& a) { return (a.run ? "do " : "plan ") + a.text; }
std::string print(const RecordStart& a) {
  // read_record takes the file as one word and reads the rest as fps, so a file name with blanks
  // has to be quoted.
  return "record start " + quote_if_spaced(a.file) + (a.fps ? " " + std::to_string(*a.fps) : "");
}
std::string print(const RecordStop&) { return "record stop"; }
// Quoting keeps the end of the text apart from the seconds that may follow it.
std::string print(const Caption& a) { return "caption " + quoted(a.text) + format_optional_seconds(a.seconds); }
std::string print(const Title& a) {
  // Joined with the bar at which read_title splits. An empty subtitle leaves the bar out.
  const std::string text = a.subtitle.empty() ? a.title : a.title + " | " + a.subtitle;
  return "title " + quoted(text) + format_optional_seconds(a.seconds);
}
std::string print(const Narrate& a) { return "narrate " + a.text; }
std::string print(const Chapter& a) { return "chapter " + a.title; }
// No region is printed as "out", the word that read_zoom turns back into no region.
std::string print(const Zoom& a) { return "zoom " + a.region.value_or("out") + format_optional_seconds(a.seconds); }
std::string print(const Highlight& a) { return "highlight " + a.region + format_optional_seconds(a.seconds); }

}  // namespace

// Splits the line once for all readers: "  Do Find the head " gives whole "Do Find the head", verb
// "do", rest "Find the head" and lower_rest "find the head". The views in `line` point into
// `text`, which must stay alive until the reader returns.
Result<Action> parse_action_text(std::string_view text) {
  Line line;
  line.whole = velk::trim_unicode(text);
  const WordAndRest first = take_quoted_word(line.whole);
  const std::string verb = ascii_lowercase(first.word);
  // Catches empty and blank lines before the lookup, so they get their own message and not the one
  // for an unknown action.
  if (verb.empty()) return fail("empty action");
  line.rest = velk::trim_unicode(first.rest);
  line.lower_rest = ascii_lowercase(line.rest);
  for (const Verb& entry : kVerbs) {
    if (entry.word == verb) return entry.read(line);
  }
  return unknown_action(line.whole);
}

std::string format_action(const Action& action) {
  // The generic lambda is compiled for each alternative, and overload resolution picks the
  // matching print.
  return std::visit([](const auto& a) { return print(a); }, action);
}

}  // namespace telmor
