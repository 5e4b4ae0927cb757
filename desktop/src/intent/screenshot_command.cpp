// "take a screenshot of the answer as answer.png": the file, the part of the window, and the
// check that the part is on screen or can be brought into view. A phrase names a bare file in
// the output folder, never a path.
#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "intent/inline_commands.h"
#include "intent/references.h"
#include "intent/word_lists.h"
#include "velk/text.h"

namespace telmor {
namespace {

constexpr std::string_view kScreenshotWords[] = {"capture", "snapshot", "screenshot", "screengrab", "screenshots"};
constexpr std::string_view kPictureWords[] = {"png", "shot", "photo", "image", "picture"};
constexpr std::string_view kPictureVerbs[] = {"get", "take", "save", "grab", "make"};
constexpr std::string_view kRegionAfter[] = {"capture", "snapshot", "screenshot", "screengrab"};
constexpr std::string_view kNoRegionAfter[] = {"called", "named", "to", "of", "as"};
constexpr std::string_view kRegionStops[] = {"called", "named", "as", "to"};
constexpr std::string_view kWholeWindow[] = {"app", "all", "whole", "window", "screen", "everything"};

struct RegionRow {
  std::initializer_list<std::string_view> names;
  std::string_view region;
};

const RegionRow kRegionRows[] = {
    {{"enlarged", "zoomed", "big"}, "enlarged"},
    {{"figures", "graphs", "plots", "charts", "diagrams"}, "figures"},
    {{"answer", "result", "results", "output", "outputs"}, "answer"},
    {{"inputs", "form", "values"}, "inputs"},
    {{"explanation", "meaning", "formula"}, "explanation"},
    {{"navigation", "sidebar", "menu"}, "navigation"},
    {{"search"}, "search_box"},
    {{"question", "banner"}, "reading"},
};

bool is_screenshot_command(Words words) {
  if (any_word_in(words, kScreenshotWords)) return true;
  return any_word_in(words, kPictureWords) && any_word_in(words, kPictureVerbs);
}

std::optional<std::size_t> file_word(Words words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& lower = words[i].lower;
    if (velk::code_point_count(lower) >= 4 && velk::ends_with(lower, ".png")) return i;
  }
  return std::nullopt;
}

// A folder, a parent, a drive or a home folder would put the picture outside the output folder.
bool is_bare_file_name(std::string_view name) {
  const bool folder = name.find_first_of("/\\:") != std::string_view::npos;
  return !folder && name.find("..") == std::string_view::npos && !name.starts_with('~');
}

// The words that name the part of the window, without the file name.
std::vector<PhraseWord> region_words(Words words, std::optional<std::size_t> file) {
  std::size_t begin = words.size();
  if (const std::optional<std::size_t> of = first_word(words, "of")) {
    begin = *of + 1;
  } else {
    const auto verb = std::find_if(words.begin(), words.end(),
                                   [](const PhraseWord& word) { return in_list(kRegionAfter, word.lower); });
    if (verb != words.end() && verb + 1 != words.end() && !in_list(kNoRegionAfter, (verb + 1)->lower)) {
      begin = static_cast<std::size_t>(verb - words.begin()) + 1;
    }
  }
  std::vector<PhraseWord> region;
  for (std::size_t i = begin; i < words.size() && !in_list(kRegionStops, words[i].lower); ++i) {
    if (i != file) region.push_back(words[i]);
  }
  return region;
}

std::optional<std::string_view> named_region(Words words) {
  const std::vector<std::string> lowers = lower_forms(words);
  for (const RegionRow& row : kRegionRows) {
    for (std::string_view name : row.names) {
      if (same_word(lowers, name)) return row.region;
    }
  }
  return std::nullopt;
}

// "figure:2" as "figure 2" in a sentence and "figure-2" in a file name.
std::string region_text(std::string region, char separator) {
  std::replace_if(region.begin(), region.end(), [](char c) { return c == '_' || c == ':'; }, separator);
  return region;
}

// The part of the window as a sentence names it, with its verb.
struct RegionNoun {
  std::string_view region;
  std::string_view noun;
};
constexpr RegionNoun kRegionNouns[] = {
    {"enlarged", "the enlarged figure is"}, {"enlarged_figure", "the enlarged figure is"},
    {"figures", "the figures are"},         {"inputs", "the inputs are"},
    {"search_box", "the search box is"},    {"reading", "the question's banner is"},
};

std::string region_noun(const std::string& region) {
  for (const RegionNoun& row : kRegionNouns) {
    if (row.region == region) return std::string(row.noun);
  }
  if (region.starts_with("figure:")) return region_text(region, ' ') + " is";
  return "the " + region_text(region, ' ') + " is";
}

// A part of the open page that the screenshot scrolls to, or shows by its tab, before the
// picture is taken: a figure, the figures, the inputs, the explanation there is.
bool can_bring_into_view(std::string_view region, const ScreenContext& context) {
  if (context.view != "capability") return false;
  if (region.starts_with("figure:") || region == "figures") return !context.figure_titles.empty();
  if (region == "inputs") return !context.inputs.empty();
  if (region == "explanation") return context.explanation.has_value();
  return false;
}

std::string default_file(const std::optional<std::string>& region) {
  if (!region) return "screenshot.png";
  return "screenshot-" + region_text(*region, '-') + ".png";
}

// The region, none for the whole window, or the sentence why the words name no part of it.
std::variant<std::optional<std::string>, PhraseError> region_of(Words words, ScreenContext& context) {
  if (words.empty() || any_word_in(words, kWholeWindow)) return std::optional<std::string>();
  const FigureReference figure = match_figure_reference(words, context);
  if (const auto* error = std::get_if<PhraseError>(&figure)) return *error;
  if (const std::optional<std::size_t> number = std::get<std::optional<std::size_t>>(figure)) {
    if (context.enlarged_figure == *number) return std::optional<std::string>("enlarged_figure");
    return std::optional<std::string>(fmt::format("figure:{}", *number));
  }
  if (const std::optional<std::string_view> region = named_region(words)) return std::optional<std::string>(*region);
  return PhraseError{fmt::format("no part of the window is called \"{}\"; a picture can show the window, the answer, "
                                 "the inputs, the figures, one figure or the explanation",
                                 phrase_text(words))};
}

}  // namespace

RecogniserOutcome screenshot_command(Words words, ScreenContext& context) {
  if (!is_screenshot_command(words)) return not_recognised();
  const std::optional<std::size_t> file = file_word(words);
  if (file && !is_bare_file_name(words[*file].raw)) {
    return phrase_error(fmt::format("\"{}\" is no bare file name: a picture from a phrase is saved by its bare name "
                                    "in the output folder",
                                    words[*file].raw));
  }
  const std::vector<PhraseWord> named = region_words(words, file);
  auto region = region_of(named, context);
  if (auto* error = std::get_if<PhraseError>(&region)) return std::move(*error);
  std::optional<std::string> part = std::get<std::optional<std::string>>(std::move(region));
  if (part && !context.regions_stale && !context.region_names.empty() && !can_bring_into_view(*part, context) &&
      std::find(context.region_names.begin(), context.region_names.end(), *part) == context.region_names.end()) {
    return phrase_error(fmt::format("{} not on screen now", region_noun(*part)));
  }
  std::string name = file ? words[*file].raw : default_file(part);
  return recognised({Screenshot{std::move(name), std::move(part)}});
}

}  // namespace telmor
