// Sections: compute and reset, tabs, scrolling, window size, waits, the quantity to solve for.
// The figure commands have their own file.
#include "intent/view_commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "action/arguments.h"
#include "intent/numbers.h"
#include "intent/references.h"
#include "intent/word_lists.h"

namespace telmor {
namespace {

constexpr std::string_view kComputePhrases[] = {
    "go",           "run",          "solve",         "run it",           "compute",
    "refresh",      "solve it",     "evaluate",      "recompute",        "calculate",
    "compute it",   "solve this",   "recalculate",   "evaluate it",      "work it out",
    "do the math",  "compute now",  "compute this",  "calculate it",     "compute again",
    "calculate now", "calculate this", "calculate again", "update the answer", "compute the answer",
    "run the computation", "calculate the answer"};
constexpr std::string_view kResetPhrases[] = {
    "undo",           "reset",            "revert",             "restore",
    "reset it",       "undo that",        "start over",         "default values",
    "undo my changes", "original values", "reset everything",   "reset the inputs",
    "reset the values", "reset to default", "the default values", "restore the example",
    "restore the defaults", "put the example back", "reset to the defaults", "use the worked example",
    "use the original values", "restore the worked example", "back to the worked example",
    "reset to the worked example", "go back to the worked example"};
constexpr std::string_view kResetVerbs[] = {"reset", "restore", "revert"};
constexpr std::string_view kPageWords[] = {"the",  "this",       "page",       "form",   "capability",
                                           "calculator", "inputs", "values", "all",    "everything",
                                           "it",   "example",    "defaults",   "to",     "worked",
                                           "whole"};

constexpr std::string_view kInputsTab[] = {"inputs",      "the inputs",      "inputs tab",
                                           "show inputs", "show the inputs", "show me the inputs"};
constexpr std::string_view kFiguresTab[] = {"figures",        "the figures",     "figures tab",
                                            "show figures",   "show the plots",  "show the graphs",
                                            "show the figures", "show me the figures"};
constexpr std::string_view kExplanationTab[] = {
    "why",          "explain",            "explain it",           "explanation",         "explain this",
    "what this means", "what does it mean", "explain the answer", "what does this mean", "show the explanation",
    "show what this means", "show me the explanation", "what does the answer mean"};

struct ScrollRegionRow {
  std::string_view region;
  std::initializer_list<std::string_view> words;
};
const ScrollRegionRow kScrollRegionRows[] = {
    {"navigation", {"navigation", "sidebar", "menu", "list"}},
    {"inputs", {"inputs", "form"}},
    {"answer", {"answer", "result"}},
    {"explanation", {"explanation", "meaning"}},
    {"home", {"home", "models", "cards"}},
    {"model", {"model", "capabilities", "topics"}},
};
constexpr float kScrollPoints = 300;

constexpr std::string_view kSolveForVerbs[] = {"solve for", "find", "calculate", "compute", "get", "work out"};

constexpr double kMostWaitMs = 600000;

struct WaitUnit {
  std::string_view unit;  // none is seconds
  double ms;
};
constexpr WaitUnit kWaitUnits[] = {{"s", 1000}, {"ms", 1}, {"min", 60000}};

RecogniserOutcome needs_capability(std::string_view view, Action action, std::optional<std::string> say = {}) {
  if (view != "capability") return phrase_error("no capability is open (open one first)");
  return recognised({std::move(action)}, std::move(say));
}

// A scroll that names no region moves what a wheel over the page would: the view, or the page of
// a capability whose sections scroll as one.
std::string_view scroll_region(Words words, const ScreenContext& context) {
  for (const ScrollRegionRow& row : kScrollRegionRows) {
    for (std::string_view word : row.words) {
      if (has_word(words, word)) return row.region;
    }
  }
  if (context.view == "home" || context.view == "model") return context.view;
  return context.page_scrolls ? "page" : "inputs";
}

std::optional<double> wait_ms(const SpokenNumber& number) {
  const std::string unit = number.unit.value_or("s");
  for (const WaitUnit& entry : kWaitUnits) {
    if (entry.unit == unit) return number.value * entry.ms;
  }
  return std::nullopt;
}

// "reset the page", "restore this form": a reset verb and words that name only the page.
bool resets_the_page(Words words) {
  if (words.size() < 2 || !in_list(kResetVerbs, words[0].lower)) return false;
  return std::all_of(words.begin() + 1, words.end(),
                     [](const PhraseWord& word) { return in_list(kPageWords, word.lower); });
}

}  // namespace

RecogniserOutcome recognise_compute_reset(Words words, std::string_view view) {
  if (clause_is_one_of(words, kComputePhrases)) return needs_capability(view, Compute{});
  if (clause_is_one_of(words, kResetPhrases) || resets_the_page(words)) return needs_capability(view, Reset{});
  return not_recognised();
}

RecogniserOutcome recognise_tab(Words words, const ScreenContext& context) {
  if (clause_is_one_of(words, kInputsTab)) return needs_capability(context.view, Tab{TabName::Inputs});
  if (clause_is_one_of(words, kFiguresTab)) return needs_capability(context.view, Tab{TabName::Figures});
  if (clause_is_one_of(words, kExplanationTab)) {
    return needs_capability(context.view, Tab{TabName::Explanation}, context.explanation);
  }
  return not_recognised();
}

RecogniserOutcome recognise_scroll(Words words, const ScreenContext& context) {
  const bool paging = phrase_in_words(words, "page down") == std::optional<std::size_t>(0) ||
                      phrase_in_words(words, "page up") == std::optional<std::size_t>(0);
  if (!has_word(words, "scroll") && !paging) return not_recognised();
  ScrollAmount amount = ScrollAmount::by(kScrollPoints);
  if (has_word(words, "beginning") || has_word(words, "start") || has_word(words, "top")) {
    amount = ScrollAmount::top();
  } else if (has_word(words, "end") || has_word(words, "bottom")) {
    amount = ScrollAmount::bottom();
  } else if (has_word(words, "up")) {
    amount = ScrollAmount::by(-kScrollPoints);
  }
  return recognised_one(Scroll{std::string(scroll_region(words, context)), amount});
}

RecogniserOutcome recognise_resize(Words words) {
  if (!has_word(words, "size") && !has_word(words, "resize") && !has_word(words, "window")) return not_recognised();
  std::vector<float> numbers;
  for (const PhraseWord& word : words) {
    if (const std::optional<float> number = read_float(word.lower)) numbers.push_back(*number);
  }
  if (numbers.size() != 2 || (!has_word(words, "by") && !has_word(words, "x"))) return not_recognised();
  const velk::Result<WindowSize> size = parse_window_size(float_text(numbers[0]) + "x" + float_text(numbers[1]));
  if (!size.ok()) return phrase_error(size.error());
  return recognised_one(Resize{size->width, size->height});
}

RecogniserOutcome recognise_wait(Words words) {
  if (!has_word(words, "wait") && !has_word(words, "hold") && !has_word(words, "pause")) return not_recognised();
  if (words.size() == 1) return recognised_one(WaitIdle{});
  const bool until_done = phrase_in_words(words, "until done") || phrase_in_words(words, "until it is done");
  if (until_done) return recognised_one(WaitIdle{});
  std::optional<SpokenNumber> number;
  for (std::size_t i = 0; i < words.size() && !number; ++i) number = words_to_number(words, i);
  if (!number) return not_recognised();
  const std::optional<double> ms = wait_ms(*number);
  if (!ms) return not_recognised();
  if (!(*ms >= 0 && *ms <= kMostWaitMs)) return phrase_error("a wait is at most 10 minutes");
  return recognised_one(Wait{static_cast<std::uint64_t>(std::round(*ms))});
}

RecogniserOutcome recognise_solve_for(Words words, const ScreenContext& context) {
  const std::optional<std::size_t> verb = longest_leading_phrase(words, kSolveForVerbs);
  if (!verb || *verb >= words.size()) return not_recognised();
  const Words object = words.subspan(*verb);
  const bool number = std::any_of(object.begin(), object.end(), [](const PhraseWord& word) {
    return is_number_text(word.lower) || word.lower == "=";
  });
  if (number || !context.finding) return not_recognised();
  const InputReference reference = match_input_reference(context.inputs, object);
  const auto* input = std::get_if<const ScreenInput*>(&reference);
  if (input != nullptr && *input != nullptr) return recognised_one(Find{(*input)->symbol});
  // The quantity solved for now is no input: naming it changes nothing, and the reply says so.
  if (!context.finding_symbol.empty()) {
    const ScreenInput target{context.finding_symbol, context.finding_meaning, {}, {}, {}, {}, false};
    const InputReference named = match_input_reference(std::span<const ScreenInput>(&target, 1), object);
    if (const auto* found = std::get_if<const ScreenInput*>(&named); found != nullptr && *found != nullptr) {
      const std::string subject =
          target.meaning.empty() ? target.symbol : fmt::format("{} ({})", target.symbol, target.meaning);
      return recognised({}, subject + " is already the quantity solved for.");
    }
  }
  return not_recognised();
}

}  // namespace telmor
