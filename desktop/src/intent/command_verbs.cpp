/*
 * Keeps two verb lists: a broad one handed out whole, and a narrower one that decides whether a
 * phrase opens as a command. The decision looks no further than the first two words, so it holds
 * even when the rest of the phrase can't be read.
 */
#include "intent/command_verbs.h"

#include "intent/value_commands.h"

namespace telmor {
namespace {

constexpr std::string_view kCommandVerbs[] = {
    "set",      "put",       "make",     "change",   "assign",    "update",    "enter",    "type",
    "fill",     "switch",    "use",      "give",     "let",       "try",       "double",   "triple",
    "treble",   "quadruple", "halve",    "increase", "decrease",  "raise",     "lower",    "reduce",
    "boost",    "lift",      "bump",     "shrink",   "lessen",    "grow",      "cut",      "drop",
    "multiply", "divide",    "add",      "subtract", "take",      "enlarge",   "zoom",     "expand",
    "magnify",  "maximize",  "show",     "open",     "close",     "hide",      "search",   "find",
    "look",     "scroll",    "resize",   "wait",     "hold",      "pause",     "compute",  "calculate",
    "solve",    "reset",     "restore",  "revert",   "undo",      "copy",      "choose",   "pick",
    "select",   "go",        "return",   "quit",     "exit",      "display",   "view",     "launch",
    "load",     "navigate",  "jump",     "toggle",   "flip",      "turn",      "dismiss",  "capture",
    "explain",  "recompute", "recalculate", "evaluate", "refresh", "run",      "collapse", "reveal",
    "help",     "back",      "next",     "previous", "bring",     "pull",      "push",     "save",
};

// The verbs of a command on an input or on the view; a question never begins with them.
constexpr std::string_view kChangeVerbs[] = {
    "set",    "put",      "make",     "change",    "assign",   "update",  "enter",  "type",    "fill",
    "double", "triple",   "treble",   "quadruple", "halve",    "increase", "decrease", "raise", "lower",
    "reduce", "boost",    "multiply", "divide",    "subtract", "enlarge", "zoom",   "magnify", "scroll",
    "resize", "reset",
};

}  // namespace

WordList command_verbs() { return kCommandVerbs; }

// "double v" passes because its second word is no article. When the second word is an article, the
// phrase passes only if is_symbol_reference finds a symbol of the screen at that position.
bool begins_as_command(Words words, const ScreenContext& context) {
  // The test for an empty phrase must come first, because words[0] is read right after it.
  if (words.empty() || !in_list(kChangeVerbs, words[0].lower)) return false;
  // A lone verb such as "reset" counts as a command, and returning here keeps words[1] within
  // range.
  if (words.size() < 2) return true;
  return !is_article(words[1].lower) || is_symbol_reference(words, 1, context);
}

}  // namespace telmor
