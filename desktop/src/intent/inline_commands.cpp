// Sections: whole-clause phrases, home and navigation, theme, version and copy, close and back.
// The screenshot command has its own file.
#include "intent/inline_commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "intent/help.h"
#include "intent/word_lists.h"

namespace telmor {
namespace {

constexpr std::string_view kHelpPhrases[] = {
    "help",           "commands",        "what can i do",     "show commands",      "list commands",
    "what can i say", "what can you do", "how do i use this", "how does this work", "what do you understand"};

// "close the window" and "close the app" quit the program; quit_command stands before
// navigation_command and close_command in the chain, so neither of those gets to read them.
constexpr std::string_view kQuitPhrases[] = {
    "quit",         "exit",          "quit telmor",     "quit the app",     "exit the app",     "close telmor",
    "close the app", "close the window", "quit the program", "exit the program", "close the program"};

constexpr std::string_view kHomeWords[] = {"home", "main", "start", "beginning"};
// Every word of a home clause must be in this list, so each entry of kHomeWords has to stand here
// as well; a home word missing here could never be accepted.
constexpr std::string_view kHomeCommandWords[] = {
    "go",   "me",   "to",   "us",   "the",  "all",   "way",   "get",   "back",   "take",     "home",     "page",
    "main", "show", "open", "head", "jump", "start", "bring", "screen", "return", "navigate", "beginning"};

constexpr std::string_view kNavigationNouns[] = {"nav", "menu", "pane", "side", "panel", "drawer", "sidebar",
                                                 "navigation"};
constexpr std::string_view kShowWords[] = {"show", "open", "bring", "reveal", "expand", "unhide", "display"};
constexpr std::string_view kHideWords[] = {"hide", "close", "remove", "dismiss", "collapse", "minimize"};
// Looked at only when the show and hide words don't settle the choice.
constexpr std::string_view kNavigationToggles[] = {"flip", "toggle", "switch"};

constexpr std::string_view kDarkWords[] = {"dark", "night", "black", "darker"};
constexpr std::string_view kLightWords[] = {"day", "light", "white", "bright", "lighter", "brighter"};
constexpr std::string_view kThemeNouns[] = {"mode",   "theme",  "modes",   "color",      "themes",    "colors",
                                            "colour", "scheme", "colours", "background", "appearance"};
constexpr std::string_view kThemeVerbs[] = {"go",   "use",    "set",    "put",    "turn",   "make",
                                            "flip", "switch", "change", "toggle", "enable", "activate"};
constexpr std::string_view kNegations[] = {"off", "exit", "leave", "disable", "deactivate"};

constexpr std::string_view kAboutPhrases[] = {
    "about",         "about box",      "show about",         "open about",         "about the app",
    "about this app", "show the about box", "open the about box", "show about this app"};

constexpr std::string_view kVersionAskers[] = {"which", "what", "show", "tell"};

constexpr std::string_view kBackPhrases[] = {"back", "go back"};
// Holds "back" and "go back" too, but close_command leaves both to back_command.
constexpr std::string_view kClosePhrases[] = {
    "esc",          "done",           "back",             "close",            "escape",
    "dismiss",      "go back",        "close it",         "close this",       "close that",
    "dismiss it",   "never mind",     "normal size",      "close about",      "back to normal",
    "shrink it back", "make it normal", "close the plot",  "exit fullscreen",  "close the popup",
    "close the image", "close the graph", "close the figure", "exit full screen", "close the picture",
    "leave full screen", "close the about box", "close the enlarged figure"};
// Kept apart from kClosePhrases because these name the banner, which is then closed even while a
// figure is enlarged.
constexpr std::string_view kBannerClosePhrases[] = {
    "hide the banner",  "close the banner",   "hide the reading",   "close the reading",
    "close the message", "close the question", "dismiss the banner", "dismiss the message"};

// Shared by close_command and back_command, so that both treat an enlarged figure or the About box
// as the first thing to leave.
bool closes_something(const ScreenContext& context) { return context.enlarged_figure || context.about_open; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Whole-clause phrases

RecogniserOutcome help_command(Words words) {
  if (!clause_is_one_of(words, kHelpPhrases)) return not_recognised();
  // The empty list means no action on the page; the outcome carries only the text to show.
  return recognised({}, std::string(help_text()));
}

RecogniserOutcome quit_command(Words words) {
  return clause_is_one_of(words, kQuitPhrases) ? recognised_one(Quit{}) : not_recognised();
}

RecogniserOutcome about_command(Words words) {
  return clause_is_one_of(words, kAboutPhrases) ? recognised_one(About{}) : not_recognised();
}

// ---------------------------------------------------------------------------------------------
// Home and navigation

RecogniserOutcome home_command(Words words) {
  // "start" alone would pass the test below, being in both home lists, so it is declined here and
  // left to later readers.
  if (words.size() == 1 && words[0].lower == "start") return not_recognised();
  // "take me back to the start" passes, as each word is allowed and "start" is a home word. One
  // other word, as in "show the main result", makes the clause something else. An empty clause
  // passes all_of but fails for want of a home word.
  const bool allowed = std::all_of(words.begin(), words.end(),
                                   [](const PhraseWord& word) { return in_list(kHomeCommandWords, word.lower); });
  return allowed && any_word_in(words, kHomeWords) ? recognised_one(Home{}) : not_recognised();
}

RecogniserOutcome navigation_command(Words words) {
  // A clause that also says "theme" or "figure" is declined, so "switch the panel theme" goes on
  // to theme_command, the next link.
  if (!any_word_in(words, kNavigationNouns) || has_word(words, "theme") || has_word(words, "figure")) {
    return not_recognised();
  }
  const bool hide = any_word_in(words, kHideWords);
  const bool show = any_word_in(words, kShowWords);
  // Show and hide words cancel each other: "show or hide the menu" is declined, while "toggle the
  // menu" reaches the last test.
  if (hide && !show) return recognised_one(Nav{NavChoice::Hide});
  if (show && !hide) return recognised_one(Nav{NavChoice::Show});
  if (any_word_in(words, kNavigationToggles)) return recognised_one(Nav{NavChoice::Toggle});
  return not_recognised();
}

// ---------------------------------------------------------------------------------------------
// Theme

RecogniserOutcome theme_command(Words words) {
  const bool dark = any_word_in(words, kDarkWords);
  const bool light = any_word_in(words, kLightWords);
  const bool noun = any_word_in(words, kThemeNouns);
  const bool verb = any_word_in(words, kThemeVerbs);
  // Naming both themes, as in "from dark to light", leaves the wanted one unclear, and the clause
  // is declined.
  if (dark && light) return not_recognised();
  if (dark || light) {
    // "light" and "dark" are also plain words of science. Without a theme noun or verb only one or
    // two words are accepted, so "dark please" sets the theme and "what is light" is left for
    // other readers.
    if (!noun && !verb && words.size() > 2) return not_recognised();
    // "leave dark mode" is the light one.
    const bool wants_dark = dark != any_word_in(words, kNegations);
    return recognised_one(Theme{wants_dark ? ThemeChoice::Dark : ThemeChoice::Light});
  }
  const bool other = has_word(words, "opposite") || has_word(words, "other");
  // With no shade named, a theme noun needs a verb or "other" to toggle: "change the theme" does
  // so. "change the graph colour" is about a figure and is declined.
  if (noun && (verb || other) && !has_word(words, "graph") && !has_word(words, "figure")) {
    return recognised_one(Theme{ThemeChoice::Toggle});
  }
  return not_recognised();
}

// ---------------------------------------------------------------------------------------------
// Version and copy

RecogniserOutcome version_command(Words words, const ScreenContext& context) {
  // "version" needs an asking word beside it, as in "what version is this", or must be the whole
  // clause. A longer clause that merely mentions a version is declined.
  const bool asked = has_word(words, "version") && any_word_in(words, kVersionAskers);
  if (!asked && clause_text(words) != "version") return not_recognised();
  return recognised({}, fmt::format("This is TELMOR {}.", context.app_version));
}

RecogniserOutcome copy_command(Words words, const ScreenContext& context) {
  // The word "copy" anywhere in the clause is enough. Outside a capability that gives an error
  // rather than a decline, so no later reader sees the clause.
  if (!has_word(words, "copy")) return not_recognised();
  if (context.view != "capability") return phrase_error("there is no answer to copy (open a capability first)");
  return recognised_one(CopyAnswer{});
}

// ---------------------------------------------------------------------------------------------
// Close and back

RecogniserOutcome close_command(Words words, const ScreenContext& context) {
  // Tested before the general phrases, so that naming the banner never closes an enlarged figure
  // or the About box instead.
  if (clause_is_one_of(words, kBannerClosePhrases)) {
    if (!context.reading_shown) return phrase_error("no question's banner is on screen");
    return recognised_one(CloseReading{});
  }
  // "back" and "go back" are in both lists. Declining them here lets back_command, the next link,
  // also move up a page when nothing is open.
  if (!clause_is_one_of(words, kClosePhrases) || clause_is_one_of(words, kBackPhrases)) return not_recognised();
  // What lies open is closed before the banner: with a figure enlarged and a reading shown,
  // "close" leaves the figure and keeps the reading.
  if (closes_something(context)) return recognised_one(Close{});
  if (context.reading_shown) return recognised_one(CloseReading{});
  return phrase_error("nothing to close: no figure is enlarged and the About box is not open");
}

// Up one page: from a capability to the model's page. This program's home is the model page.
RecogniserOutcome back_command(Words words, const ScreenContext& context) {
  if (!clause_is_one_of(words, kBackPhrases)) return not_recognised();
  // An enlarged figure or the About box is left first, and the page stays as it is.
  if (closes_something(context)) return recognised_one(Close{});
  // model_id is optional, and testing it here is what makes the dereference valid. The nullopt
  // leaves the second field of Open unset, so the request names the model alone.
  if (context.view == "capability" && context.model_id) return recognised_one(Open{*context.model_id, std::nullopt});
  return phrase_error("This is the home page already.");
}

}  // namespace telmor
