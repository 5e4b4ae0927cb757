// Sections: word-list utilities, inputs, figures, answer values and outputs.
#include "intent/references.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "intent/figure_axes.h"
#include "intent/screen_prediction.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Left out of the queries made by content_words and match_figure_reference, so these words can
// neither find a meaning or title nor rule one out. The entries are lower case and are compared
// with lower forms.
constexpr std::string_view kStopWords[] = {
    "the",    "a",     "an",      "of",     "for",    "to",  "my",   "this",  "that",   "its",
    "it's",   "please", "value",  "me",     "on",     "in",  "at",   "is",    "be",     "and",
    "now",    "input", "field",   "box",    "number", "parameter", "setting", "so", "with", "by",
    "some",   "just",  "again",   "there",  "here",   "your", "one"};

// Used only by drop_filler_words. The overlap with kStopWords is needed, because that function
// does not look at the other list.
constexpr std::string_view kFillerWords[] = {"?",     "to",    "be",     "on",      "at",       "now",   "out",
                                             "set",   "here",  "come",   "used",    "equal",    "shown", "right",
                                             "given", "typed", "equals", "screen",  "entered",  "currently"};

// One of these in the words lets an ordinal count as a figure number, as in "second diagram".
constexpr std::string_view kFigureNouns[] = {"figure", "figures", "graph",   "plot",   "chart",
                                             "diagram", "picture", "image",  "drawing"};
// Only after one of these is a plain number read as a figure number, as in "figure 2".
constexpr std::string_view kNumberedFigureNouns[] = {"plot", "graph", "chart", "figure"};

// Words of the request itself, which would make a title match fail if they stayed in the query,
// since each stem of a query must be in the title.
constexpr std::string_view kFigureCommandWords[] = {
    "figure", "figures", "graph",  "plot",      "chart",    "diagram", "picture", "image",   "drawing", "show",
    "me",     "bigger",  "larger", "enlarge",   "zoom",     "into",    "full",    "screen",  "fullscreen",
    "make",   "view",    "open",   "see",       "blow",     "up",      "expand",  "maximize", "magnify", "take",
    "screenshot", "big", "large",  "please",    "let",      "look",    "closer",  "close",   "at",      "the",
    "a",      "of",      "on",     "in",        "larger",   "enlarged", "display", "versus", "vs"};

// The words that join the axes of a graph in a phrase; no title is matched by them.
constexpr std::string_view kAxisWords[] = {"against", "over"};

bool has_alphanumeric(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (velk::is_alphanumeric(velk::next_code_point(text, pos))) return true;
  }
  return false;
}

bool contains(std::span<const std::string> stems, std::string_view stem) {
  return std::find(stems.begin(), stems.end(), stem) != stems.end();
}

// An empty query is held by any text, so match_input_reference, match_figure_reference and
// values_matching_words return before this test when their query is empty. Order and repeats in
// the query make no difference.
bool holds_all(std::span<const std::string> stems, std::span<const std::string> query) {
  return std::all_of(query.begin(), query.end(), [&](const std::string& stem) { return contains(stems, stem); });
}

// Here order and count do matter, unlike in holds_all.
bool same_stems(std::span<const std::string> a, std::span<const std::string> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A one-character symbol is named only as typed; a longer one in any case, and one written with
// "_" also without it ("do" names d_o, since a phrase is typed faster without the underscore).
bool names_symbol(const PhraseWord& word, std::string_view symbol) {
  // Characters are counted, not bytes, so a Greek letter is a one-character symbol too. Comparing
  // the raw form keeps "T" and "t" apart, which may be two inputs of one page.
  if (velk::code_point_count(symbol) == 1) return word.raw == symbol;
  const std::string lower = velk::lower_unicode(symbol);
  if (word.lower == lower) return true;
  std::string joined = lower;
  joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
  // The first test asks that an underscore was really removed; the second keeps a symbol such as
  // "x_" from being named by a lone "x", which could mean another input.
  return joined.size() != lower.size() && joined.size() > 1 && word.lower == joined;
}

// Each symbol is listed with its meaning, because the symbol is what the user has to type next to
// settle the matter.
PhraseError ambiguous_inputs(Words words, std::span<const ScreenInput* const> candidates) {
  std::string listed;
  for (const ScreenInput* input : candidates) {
    if (!listed.empty()) listed += ", ";
    listed += fmt::format("{} ({})", input->symbol, input->meaning);
  }
  return PhraseError{fmt::format("\"{}\" fits more than one input: {}; name it by its symbol", phrase_text(words), listed)};
}

PhraseError figure_out_of_range(std::size_t count, std::uint64_t named) {
  return PhraseError{fmt::format("there are {} figures, not {}", count, named)};
}

FigureReference numbered_figure(std::uint64_t k, std::size_t count) {
  // Figures count from 1, so 0 is out of range like a number above the count. The range is tested
  // before the cast, so a huge number can't be cut down to a valid one.
  if (k >= 1 && k <= count) return std::optional<std::size_t>(static_cast<std::size_t>(k));
  return figure_out_of_range(count, k);
}

// A figure that the words fit, with the number of stems it was matched in.
struct FigureCandidate {
  // Counts from 1, so the title is at number - 1.
  std::size_t number;
  std::size_t stems;
};

// The one candidate matched in strictly the fewest stems; else the sentence that names every
// candidate (and only those).
FigureReference closest_figure(std::span<const FigureCandidate> candidates, const ScreenContext& context) {
  // Fewest stems means the least said beyond the query. With candidates of 5, 3 and 4 stems the
  // second wins; with 3, 3 and 5 there is a tie, and the sentence lists all three titles.
  if (candidates.empty()) return std::optional<std::size_t>();
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  std::size_t holders = 0;
  std::size_t best = 0;
  for (const FigureCandidate& candidate : candidates) {
    // A new minimum also restarts the count of holders, so ties at an earlier, higher number are
    // forgotten.
    if (candidate.stems < fewest) {
      fewest = candidate.stems;
      holders = 1;
      best = candidate.number;
    } else if (candidate.stems == fewest) {
      ++holders;
    }
  }
  if (holders == 1) return std::optional<std::size_t>(best);
  std::string titles;
  for (const FigureCandidate& candidate : candidates) {
    if (!titles.empty()) titles += "; ";
    titles += context.figure_titles[candidate.number - 1];
  }
  return PhraseError{fmt::format("{} figures fit: {}", candidates.size(), titles)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Word-list utilities

bool is_stop_word(std::string_view lower) { return in_list(kStopWords, lower); }

bool is_figure_command_word(std::string_view lower) { return in_list(kFigureCommandWords, lower); }

std::vector<std::string> content_words(std::span<const std::string> words) {
  std::vector<std::string> kept;
  for (const std::string& word : words) {
    if (!is_stop_word(word) && has_alphanumeric(word)) kept.push_back(word);
  }
  return kept;
}

// Splits "half-life" into the stems of "half" and "life", as text_stems does for a title or
// meaning, so that both sides of a match have the same parts. A word without a hyphen gives one
// stem, and two hyphens in a row give an empty part between them.
std::vector<std::string> hyphen_part_stems(std::string_view word) {
  std::vector<std::string> stems;
  for (std::size_t start = 0;;) {
    const std::size_t dash = word.find('-', start);
    stems.push_back(word_stem(word.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start)));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  return stems;
}

std::vector<std::string> query_stems(std::span<const std::string> words) {
  std::vector<std::string> stems;
  for (const std::string& word : words) {
    for (std::string& stem : hyphen_part_stems(word)) {
      // An empty stem would have to be found in the meaning like any other and could make the
      // match fail.
      if (!stem.empty()) stems.push_back(std::move(stem));
    }
  }
  return stems;
}

// Cuts the text into runs of alphanumeric characters and stems each run: "mass (kg)" gives the
// stems of "mass" and "kg". Stop words are not removed here, so a meaning can hold stems that
// words_query leaves out of a query.
std::vector<std::string> text_stems(std::string_view text) {
  std::vector<std::string> stems;
  std::size_t run = std::string_view::npos;
  // The loop also visits the position past the last character, where a run that reaches the end of
  // the text is closed.
  for (std::size_t pos = 0; pos <= text.size();) {
    std::size_t next = pos;
    const bool inside = pos < text.size() && velk::is_alphanumeric(velk::next_code_point(text, next));
    if (inside && run == std::string_view::npos) run = pos;
    if (!inside && run != std::string_view::npos) {
      stems.push_back(word_stem(text.substr(run, pos - run)));
      run = std::string_view::npos;
    }
    // At the end next equals pos, so without this break the loop would never finish.
    if (pos == text.size()) break;
    pos = next;
  }
  return stems;
}

std::vector<std::string> lower_forms(Words words) {
  std::vector<std::string> lowers;
  for (const PhraseWord& word : words) lowers.push_back(word.lower);
  return lowers;
}

std::vector<std::string> words_query(Words words) { return query_stems(content_words(lower_forms(words))); }

// Joins the raw forms, so a message quotes the phrase in the case it was typed.
std::string phrase_text(Words words) {
  std::string text;
  for (const PhraseWord& word : words) {
    if (!text.empty()) text += ' ';
    text += word.raw;
  }
  return text;
}

std::vector<PhraseWord> drop_filler_words(Words words) {
  std::vector<PhraseWord> kept;
  for (const PhraseWord& word : words) {
    if (!in_list(kFillerWords, word.lower)) kept.push_back(word);
  }
  return kept;
}

// One pronoun among other words is enough, so "that graph" counts too. The words must already be
// in lower case.
bool is_pronoun(std::span<const std::string> words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return word == "this" || word == "that" || word == "it"; });
}

// Only plurals count; a single "graph" goes to match_figure_reference instead of standing for all
// of them.
bool mentions_figures(Words words) {
  return std::any_of(words.begin(), words.end(), [](const PhraseWord& word) {
    return word.lower == "plots" || word.lower == "graphs" || word.lower == "figures";
  });
}

// ---------------------------------------------------------------------------------------------
// Inputs

InputReference match_input_reference(std::span<const ScreenInput> inputs, Words words) {
  // The cast picks the pointer alternative of the variant, where null means that no input is
  // named.
  if (inputs.empty() || words.empty()) return static_cast<const ScreenInput*>(nullptr);
  const std::vector<std::string> query = words_query(words);
  // Symbols are tried before meanings, in the order of the words. The first word that names a
  // symbol settles the result, for or against, and neither later words nor meanings are tried
  // after it.
  for (const PhraseWord& word : words) {
    for (const ScreenInput& input : inputs) {
      if (!names_symbol(word, input.symbol)) continue;
      const std::string symbol_stem = word_stem(input.symbol);
      const std::string naming_stem = word_stem(word.lower);
      const std::vector<std::string> meaning = text_stems(input.meaning);
      // The other words must not contradict the symbol. For an input m with the meaning "mass",
      // "mass m" agrees while "radius m" names nothing. The stem of the typed word is accepted as
      // well, since "do" for d_o differs from the stem of the symbol. content_words drops "input"
      // and "value" only as whole words, so they can still arrive as parts of a hyphenated one.
      const bool agree = std::all_of(query.begin(), query.end(), [&](const std::string& stem) {
        return stem == symbol_stem || stem == naming_stem || contains(meaning, stem) || stem == "input" ||
               stem == "value";
      });
      return agree ? &input : nullptr;
    }
  }
  // With stop words alone there is nothing to match, and each input with a meaning would fit.
  if (query.empty()) return static_cast<const ScreenInput*>(nullptr);
  std::vector<const ScreenInput*> candidates;
  std::vector<const ScreenInput*> exact;
  for (const ScreenInput& input : inputs) {
    const std::vector<std::string> meaning = text_stems(input.meaning);
    if (meaning.empty() || !holds_all(meaning, query)) continue;
    candidates.push_back(&input);
    // An exact fit decides between several inputs: for "mass", an input meaning "mass" wins over
    // one meaning "mass flow", though both hold the stem.
    if (same_stems(meaning, query)) exact.push_back(&input);
  }
  // One candidate needs no exact fit. Several with no exact fit, or with more than one, are
  // reported rather than guessed at.
  if (candidates.empty()) return static_cast<const ScreenInput*>(nullptr);
  if (candidates.size() == 1) return candidates.front();
  if (exact.size() == 1) return exact.front();
  return ambiguous_inputs(words, candidates);
}

// ---------------------------------------------------------------------------------------------
// Figures

FigureReference match_figure_reference(Words words, ScreenContext& context) {
  // An earlier clause may have emptied the answer through predict_action, so the titles are
  // refreshed before they are counted on the next line.
  if (context.answer_stale) open_model_page(context);
  const std::size_t count = context.figure_titles.size();
  const bool noun = std::any_of(words.begin(), words.end(),
                                [](const PhraseWord& word) { return in_list(kFigureNouns, word.lower); });
  if (noun) {
    // A number that was clearly given ends the search even when it is out of range; the titles are
    // not tried after it.
    if (const std::optional<std::uint64_t> k = ordinal_word(words, count)) return numbered_figure(*k, count);
    const auto numbered = std::find_if(words.begin(), words.end(), [](const PhraseWord& word) {
      return in_list(kNumberedFigureNouns, word.lower);
    });
    // The noun may be the last word, as in "show graph", so the next word is read only if there is
    // one.
    if (numbered != words.end() && numbered + 1 != words.end()) {
      if (const std::optional<std::uint64_t> k = plain_number((numbered + 1)->lower)) return numbered_figure(*k, count);
    }
  }
  const std::optional<AxisRequest> axes = axis_request(words);
  if (axes) {
    std::vector<FigureCandidate> fitting;
    for (const AxisFit& fit : figures_fitting_axes(*axes, context)) fitting.push_back({fit.number, fit.stems});
    // Axes that fit no figure are not yet an error, because the same words may still match a title
    // below.
    if (!fitting.empty()) return closest_figure(fitting, context);
  }
  std::vector<std::string> query;
  for (const PhraseWord& word : words) {
    if (in_list(kFigureCommandWords, word.lower) || in_list(kAxisWords, word.lower) || is_stop_word(word.lower)) {
      continue;
    }
    if (std::string stem = word_stem(word.lower); !stem.empty()) query.push_back(std::move(stem));
  }
  // "show the graph" leaves no word for the query, so no figure is named.
  if (query.empty()) return std::optional<std::size_t>();
  std::vector<FigureCandidate> candidates;
  for (std::size_t i = 0; i < count; ++i) {
    const std::vector<std::string> stems = text_stems(context.figure_titles[i]);
    // Each figure whose title holds the whole query is a candidate, and the length of its title in
    // stems decides later how close it is.
    if (!stems.empty() && holds_all(stems, query)) candidates.push_back({i + 1, stems.size()});
  }
  // Axes that no figure has, said of the figures on screen, name none of them.
  if (candidates.empty() && axes && count > 0) {
    return PhraseError{fmt::format("no figure plots {} against {}; the figures are: {}", axes->said_vertical,
                                   axes->said_horizontal, velk::joined(context.figure_titles, "; "))};
  }
  return closest_figure(candidates, context);
}

// ---------------------------------------------------------------------------------------------
// Answer values and outputs

const ScreenAnswerValue* find_value_by_symbol(std::span<const ScreenAnswerValue> values, Words words) {
  // The order of the values decides, not that of the words, when two symbols occur in the phrase.
  // Case is ignored even for one-character symbols, unlike in names_symbol.
  for (const ScreenAnswerValue& value : values) {
    const std::string symbol = velk::lower_unicode(value.symbol);
    for (const PhraseWord& word : words) {
      if (word.lower == symbol) return &value;
    }
  }
  return nullptr;
}

// The pointers go into the caller's values and are valid only as long as those are.
std::vector<const ScreenAnswerValue*> values_matching_words(std::span<const ScreenAnswerValue> values,
                                                            std::span<const std::string> query) {
  std::vector<const ScreenAnswerValue*> found;
  // Without this return an empty query would select all the values.
  if (query.empty()) return found;
  for (const ScreenAnswerValue& value : values) {
    if (holds_all(text_stems(value.meaning), query)) found.push_back(&value);
  }
  return found;
}

// Takes pointers, so that it can narrow the result of values_matching_words. The stems must agree
// in number and order: "speed final" is not the exact meaning of "final speed".
std::vector<const ScreenAnswerValue*> values_with_exact_meaning(std::span<const ScreenAnswerValue* const> values,
                                                                std::span<const std::string> query) {
  std::vector<const ScreenAnswerValue*> found;
  for (const ScreenAnswerValue* value : values) {
    if (same_stems(text_stems(value->meaning), query)) found.push_back(value);
  }
  return found;
}

std::vector<std::string> describe_values(std::span<const ScreenAnswerValue* const> values) {
  std::vector<std::string> texts;
  for (const ScreenAnswerValue* value : values) texts.push_back(fmt::format("{} ({})", value->meaning, value->symbol));
  return texts;
}

// Meaning and symbol are both tested on one output before the next is looked at, so an earlier
// output named by its symbol wins over a later one that fits by meaning.
const Output* find_output_by_words(std::span<const Output> outputs, std::span<const std::string> query, Words words) {
  for (const Output& output : outputs) {
    if (holds_all(text_stems(output.meaning), query)) return &output;
    const std::string symbol = velk::lower_unicode(output.symbol);
    for (const PhraseWord& word : words) {
      if (word.lower == symbol) return &output;
    }
  }
  return nullptr;
}

}  // namespace telmor
