// "next figure", "show figure 3", "enlarge the ray diagram", "make it bigger", "show all graphs".
#include <algorithm>

#include "intent/screen_prediction.h"
#include "intent/references.h"
#include "intent/slips.h"
#include "intent/view_commands.h"
#include "intent/word_lists.h"

namespace telmor {
namespace {

constexpr std::string_view kNextFigureWords[] = {"next", "forward", "following"};
// "back" stands here too, but in the clause chain a bare "back" or "go back" has been answered by
// back_command before it could step to the previous figure.
constexpr std::string_view kPreviousWords[] = {"prev", "back", "before", "earlier", "previous", "preceding"};
// Words that give "next" or "back" another target: "back to the home page" is no step between
// figures.
constexpr std::string_view kNotStepping[] = {"reading", "result", "home", "page"};
constexpr std::string_view kFigureWords[] = {"one", "plot", "graph", "chart", "image", "figure", "picture", "diagram"};
constexpr std::string_view kEnlargeWords[] = {"big",    "zoom",    "large",   "bigger",   "larger",    "expand",
                                              "closer", "enlarge", "magnify", "maximize", "fullscreen"};
constexpr std::string_view kEnlargePhrases[] = {"full screen", "blow up", "close up"};
constexpr std::string_view kShowVerbs[] = {"go", "see", "show", "open", "view", "look", "display"};
constexpr std::string_view kPluralFigureWords[] = {"graphs", "plots", "figures"};
// "make the text bigger" holds a word of enlarging but isn't about a figure, so these words make
// the recogniser decline.
constexpr std::string_view kNotFigures[] = {"window", "font", "text"};
// Passed to ordinal_word where only the presence of an ordinal matters; the position it returns is
// not used.
constexpr std::uint64_t kAnyPosition = 99;
constexpr std::size_t kShortEnlarge = 4;  // "make it bigger" and shorter name the figure on view

// A figure phrase begins with a word that something reads: "frobnicate the second figure" does
// not enlarge it.
bool first_word_read(Words words, const ScreenContext& context) {
  if (words.empty()) return true;
  const std::string& first = words.front().lower;
  const PhraseWord alone[] = {words.front()};
  return is_figure_command_word(first) || in_list(kNextFigureWords, first) || in_list(kPreviousWords, first) ||
         in_list(kFigureWords, first) || in_list(kShowVerbs, first) || in_list(kPluralFigureWords, first) ||
         ordinal_word(alone, kAnyPosition).has_value() || SlipVocabulary(context).knows(words.front());
}

// The phrases need a search of their own, since the word list is matched one word at a time and
// "blow up" has no single word in it.
bool has_enlarge_word(Words words) {
  return any_word_in(words, kEnlargeWords) ||
         std::any_of(std::begin(kEnlargePhrases), std::end(kEnlargePhrases),
                     [&](std::string_view phrase) { return phrase_in_words(words, phrase).has_value(); });
}

// Returns nullopt when the clause is no request to step, and the caller goes on to its other
// readings. An outcome, even an error or an unread command word, is final for the caller.
std::optional<RecogniserOutcome> stepping(Words words, ScreenContext& context) {
  const bool next = any_word_in(words, kNextFigureWords);
  const bool previous = any_word_in(words, kPreviousWords);
  // Equal flags mean that neither direction was said or that both were, and neither case gives a
  // step.
  if (next == previous || any_word_in(words, kNotStepping)) return std::nullopt;
  // One or two words can do without a figure word, as in "next". From three words on a singular
  // figure word is needed: "show next figure" steps, "what comes next" does not.
  if (words.size() >= 3 && !any_word_in(words, kFigureWords)) return std::nullopt;
  if (!first_word_read(words, context)) return command_word_not_read();
  // Runs before the titles are tested, so that the test sees the context as this call leaves it.
  open_model_page(context);
  if (context.figure_titles.empty()) return phrase_error("there is no figure on screen");
  if (next) return recognised({NextFigure{}});
  return recognised({PreviousFigure{}});
}

// An enlarged figure wins over the current one, and figure 1 stands in when neither is set. The
// number counts from 1, as the figure selectors do.
std::size_t figure_on_view(const ScreenContext& context) {
  if (context.enlarged_figure) return *context.enlarged_figure;
  return context.current_figure.value_or(1);
}

}  // namespace

// Tries the readings from narrow to broad: zooming out, stepping, then showing or enlarging a
// figure. The last first settles whether the words ask for a figure at all, then which one, then
// whether the screen has it. Clauses that name no figure clearly are declined rather than refused,
// which leaves them to later readers in the chain.
RecogniserOutcome recognise_figure_command(Words words, ScreenContext& context) {
  // "zoom out" leaves the enlarged figure; "zoom" alone is a word of enlarging.
  if (phrase_in_words(words, "zoom out")) {
    if (!first_word_read(words, context)) return command_word_not_read();
    if (!context.enlarged_figure) return phrase_error("there is no enlarged figure to zoom out of");
    return recognised({Close{}});
  }
  if (std::optional<RecogniserOutcome> step = stepping(words, context)) return std::move(*step);
  const bool enlarge = has_enlarge_word(words);
  const bool figure_word = any_word_in(words, kFigureWords);
  const bool show = any_word_in(words, kShowVerbs);
  // Three ways to ask: a word of enlarging ("make it bigger"), a show verb with a figure word
  // ("show all graphs"), or a singular figure word with an ordinal ("second plot").
  const bool request = enlarge || (show && (figure_word || any_word_in(words, kPluralFigureWords))) ||
                       (figure_word && ordinal_word(words, kAnyPosition));
  if (!request || any_word_in(words, kNotFigures)) return not_recognised();
  if (!first_word_read(words, context)) return command_word_not_read();
  const FigureReference reference = match_figure_reference(words, context);
  // The error must be taken out first, because std::get on the next line throws if the variant
  // holds a PhraseError.
  if (const auto* error = std::get_if<PhraseError>(&reference)) return *error;
  std::optional<std::size_t> n = std::get<std::optional<std::size_t>>(reference);
  // Away from a capability, "show figure 3" gets an error since it plainly means a figure, while
  // "make it bigger" is declined and can still reach readers such as recognise_resize.
  if (context.view != "capability") {
    if (figure_word || n) return phrase_error("there is no figure on screen (open a capability first)");
    return not_recognised();
  }
  // Here a word of enlarging is enough for the error, unlike in the test of the view above, where
  // a figure word or number is needed.
  if (context.figure_titles.empty()) {
    if (figure_word || enlarge) return phrase_error("there is no figure on screen now (the answer has none)");
    return not_recognised();
  }
  // "make it bigger" has three words, below kShortEnlarge, so it means the figure on view. A
  // longer clause without a figure word gets no number from this rule.
  const bool short_enlarge = enlarge && (is_pronoun(lower_forms(words)) || words.size() < kShortEnlarge);
  // A figure found by match_figure_reference keeps its number; the figure on view only fills the
  // gap.
  if (!n && (figure_word || short_enlarge)) n = figure_on_view(context);
  if (!n) {
    // With no single figure meant, a clause that still mentions figures opens the Figures tab.
    if (mentions_figures(words)) return recognised({Tab{TabName::Figures}});
    return not_recognised();
  }
  // Merely showing a figure selects it when figures are shown one at a time. Otherwise "show
  // figure 3" goes on to enlarge figure 3, just as "enlarge figure 3" does.
  if (!enlarge && context.one_at_a_time) return recognised({Figure{ItemSelector::number(*n)}});
  // Records the result in the working context, so a later clause read with the same context can
  // use it: "zoom out" then finds a figure to leave.
  context.enlarged_figure = *n;
  return recognised({Enlarge{ItemSelector::number(*n)}});
}

}  // namespace telmor
