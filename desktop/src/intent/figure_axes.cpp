// Sections: the words between the axes, a clause's request, a figure's axes, the fit.
#include "intent/figure_axes.h"

#include <algorithm>

#include "intent/references.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kAxisJoins[] = {"against", "versus", "vs", "over"};
constexpr std::string_view kChangeWords[] = {"change", "changes", "changing", "changed", "vary", "varies",
                                             "varying", "varied", "increase", "increases", "decrease",
                                             "decreases", "grows", "rises", "falls", "runs", "goes"};
// Words around the quantities of a clause that name none of them.
constexpr std::string_view kNoQuantity[] = {"function", "how", "does", "do", "when", "graph", "graphs", "plots",
                                            "charts", "diagrams", "pictures", "images"};

struct Sides {
  std::size_t join = 0;  // the word that joins the two quantities
  std::size_t end = 0;   // where the second ends
};

// "Y against X", "Y versus X", "Y over X"; "Y as X changes" (a change word required when
// `as_needs_change`, else "as a function of X" serves too).
std::optional<Sides> sides_of(std::span<const std::string> lowers, bool as_needs_change) {
  for (std::size_t i = 0; i < lowers.size(); ++i) {
    if (in_list(kAxisJoins, lowers[i])) return Sides{i, lowers.size()};
  }
  for (std::size_t i = 0; i < lowers.size(); ++i) {
    if (lowers[i] != "as") continue;
    for (std::size_t j = i + 1; j < lowers.size(); ++j) {
      if (in_list(kChangeWords, lowers[j])) return Sides{i, j};
    }
    if (!as_needs_change && std::find(lowers.begin() + static_cast<std::ptrdiff_t>(i), lowers.end(), "function") !=
                                lowers.end()) {
      return Sides{i, lowers.size()};
    }
  }
  return std::nullopt;
}

bool names_a_quantity(std::string_view lower) {
  return !is_stop_word(lower) && !is_figure_command_word(lower) && !in_list(kChangeWords, lower) &&
         !in_list(kNoQuantity, lower) && !word_stem(lower).empty();
}

std::vector<std::string> quantity_stems(std::span<const std::string> lowers) {
  std::vector<std::string> stems;
  for (const std::string& lower : lowers) {
    if (names_a_quantity(lower)) stems.push_back(word_stem(lower));
  }
  return stems;
}

// The words of the quantity as typed: "the current through R1" says "current through R1".
std::string said(Words words) {
  std::string text;
  for (const PhraseWord& word : words) {
    if (!names_a_quantity(word.lower)) continue;
    if (!text.empty()) text += ' ';
    text += word.raw;
  }
  return text;
}

// The words of a text with the punctuation at their ends trimmed; "as" and the other joins
// stay words of their own.
std::vector<PhraseWord> text_words(std::string_view text) {
  std::vector<PhraseWord> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = std::min(text.find(' ', start), text.size());
    std::string_view piece = text.substr(start, blank - start);
    while (!piece.empty() && std::string_view(",;:.()\"").find(piece.back()) != std::string_view::npos) {
      piece.remove_suffix(1);
    }
    if (!piece.empty()) words.push_back(phrase_word(std::string(piece)));
    start = blank + 1;
  }
  return words;
}

// The caption up to its first sentence or clause end: "Current through the resistor as V runs
// from 3 to 21 V".
std::string_view first_clause(std::string_view caption) {
  const std::size_t end = caption.find_first_of(",.;:");
  return caption.substr(0, end);
}

void add_name(std::vector<std::vector<std::string>>& names, std::vector<std::string> stems) {
  if (!stems.empty() && std::find(names.begin(), names.end(), stems) == names.end()) names.push_back(std::move(stems));
}

// A name that is one symbol of the screen (as typed, case and all) also goes by the quantity's
// meaning.
void add_axis_names(std::vector<std::vector<std::string>>& names, Words name, const ScreenContext& context) {
  add_name(names, quantity_stems(lower_forms(name)));
  if (name.size() != 1) return;
  const std::string& symbol = name.front().raw;
  const auto add_meaning = [&](std::string_view meaning) {
    add_name(names, quantity_stems(lower_forms(text_words(meaning))));
  };
  for (const ScreenInput& input : context.inputs) {
    if (input.symbol == symbol) add_meaning(input.meaning);
  }
  for (const ScreenAnswerValue& value : context.answer_values) {
    if (value.symbol == symbol) add_meaning(value.meaning);
  }
  if (context.finding_symbol == symbol) add_meaning(context.finding_meaning);
}

// A caption's marked point, "your R = 4 ohm gives I = 3", names the quantity drawn upwards.
void read_marked_quantity(FigureAxes& axes, std::string_view caption, const ScreenContext& context) {
  const std::vector<PhraseWord> words = text_words(caption);
  for (std::size_t i = 0; i + 2 < words.size(); ++i) {
    if (words[i].lower == "gives" && words[i + 2].lower == "=") {
      add_axis_names(axes.vertical, Words(words).subspan(i + 1, 1), context);
    }
  }
}

void read_axes(FigureAxes& axes, std::string_view text, const ScreenContext& context) {
  const std::vector<PhraseWord> words = text_words(text);
  const std::optional<Sides> sides = sides_of(lower_forms(words), true);
  if (!sides || sides->join == 0 || sides->join + 1 >= sides->end) return;
  const Words all(words);
  add_axis_names(axes.vertical, all.subspan(0, sides->join), context);
  add_axis_names(axes.horizontal, all.subspan(sides->join + 1, sides->end - sides->join - 1), context);
}

bool holds_all(std::span<const std::string> name, std::span<const std::string> stems) {
  return std::all_of(stems.begin(), stems.end(),
                     [&](const std::string& stem) { return std::find(name.begin(), name.end(), stem) != name.end(); });
}

// The size of the smallest name that holds every stem; none when no name does.
std::optional<std::size_t> closest_name(const std::vector<std::vector<std::string>>& names,
                                        std::span<const std::string> stems) {
  std::optional<std::size_t> best;
  for (const std::vector<std::string>& name : names) {
    if (holds_all(name, stems) && (!best || name.size() < *best)) best = name.size();
  }
  return best;
}

std::vector<AxisFit> fits(std::span<const std::string> vertical, std::span<const std::string> horizontal,
                          const ScreenContext& context) {
  std::vector<AxisFit> found;
  for (std::size_t i = 0; i < context.figure_titles.size(); ++i) {
    const std::string_view caption =
        i < context.figure_captions.size() ? std::string_view(context.figure_captions[i]) : std::string_view();
    const FigureAxes axes = figure_axes(context.figure_titles[i], caption, context);
    const std::optional<std::size_t> up = closest_name(axes.vertical, vertical);
    const std::optional<std::size_t> along = closest_name(axes.horizontal, horizontal);
    if (up && along) found.push_back({i + 1, *up + *along});
  }
  return found;
}

}  // namespace

std::optional<AxisRequest> axis_request(Words words) {
  const std::vector<std::string> lowers = lower_forms(words);
  const std::optional<Sides> sides = sides_of(lowers, false);
  if (!sides) return std::nullopt;
  const std::span<const std::string> all(lowers);
  const std::size_t second = sides->join + 1;
  const std::size_t length = sides->end - second;
  AxisRequest request{quantity_stems(all.subspan(0, sides->join)), quantity_stems(all.subspan(second, length)),
                      said(words.subspan(0, sides->join)), said(words.subspan(second, length))};
  if (request.vertical.empty() || request.horizontal.empty()) return std::nullopt;
  return request;
}

FigureAxes figure_axes(std::string_view title, std::string_view caption, const ScreenContext& context) {
  FigureAxes axes;
  read_axes(axes, title, context);
  read_axes(axes, first_clause(caption), context);
  read_marked_quantity(axes, caption, context);
  return axes;
}

std::vector<AxisFit> figures_fitting_axes(const AxisRequest& request, const ScreenContext& context) {
  std::vector<AxisFit> found = fits(request.vertical, request.horizontal, context);
  if (found.empty()) found = fits(request.horizontal, request.vertical, context);
  return found;
}

}  // namespace telmor
