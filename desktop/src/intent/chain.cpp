/*
 * Reads one clause by offering it to a constant table of readers, in order, until one of them
 * answers. Each entry pairs a name with a captureless lambda that passes its reader just the parts
 * of the request that reader takes. The readers overlap, so the order decides meaning: "go back"
 * would also pass the stepping test of recognise_figure_command, but back_command stands earlier
 * and answers it. The readers share one ScreenContext by reference, so a change made by one is
 * seen by those after it.
 */
#include "intent/chain.h"

#include "intent/inline_commands.h"
#include "intent/navigation.h"
#include "intent/screen_questions.h"
#include "intent/value_commands.h"
#include "intent/view_commands.h"

namespace telmor {
namespace {

// Each link hands a reader the part of the clause request it reads.
constexpr ChainLink kChain[] = {
    // Inline commands.
    {"help", [](const ClauseRequest& c) { return help_command(c.words); }},
    {"quit", [](const ClauseRequest& c) { return quit_command(c.words); }},
    {"home", [](const ClauseRequest& c) { return home_command(c.words); }},
    {"navigation", [](const ClauseRequest& c) { return navigation_command(c.words); }},
    {"theme", [](const ClauseRequest& c) { return theme_command(c.words); }},
    {"about", [](const ClauseRequest& c) { return about_command(c.words); }},
    {"version", [](const ClauseRequest& c) { return version_command(c.words, c.context); }},
    {"screenshot", [](const ClauseRequest& c) { return screenshot_command(c.words, c.context); }},
    {"copy", [](const ClauseRequest& c) { return copy_command(c.words, c.context); }},
    {"close", [](const ClauseRequest& c) { return close_command(c.words, c.context); }},
    {"back", [](const ClauseRequest& c) { return back_command(c.words, c.context); }},
    // Recognisers.
    {"compute_reset", [](const ClauseRequest& c) { return recognise_compute_reset(c.words, c.context.view); }},
    {"tab", [](const ClauseRequest& c) { return recognise_tab(c.words, c.context); }},
    {"screen_question", [](const ClauseRequest& c) { return recognise_screen_question(c.words, c.context); }},
    {"alternative_choice", [](const ClauseRequest& c) { return recognise_alternative_choice(c.words, c.context); }},
    {"relative_change", [](const ClauseRequest& c) { return recognise_relative_change(c.words, c.context); }},
    {"set", [](const ClauseRequest& c) { return recognise_set(c.words, c.context); }},
    {"figure_command", [](const ClauseRequest& c) { return recognise_figure_command(c.words, c.context); }},
    {"scroll", [](const ClauseRequest& c) { return recognise_scroll(c.words, c.context); }},
    {"resize", [](const ClauseRequest& c) { return recognise_resize(c.words); }},
    {"wait", [](const ClauseRequest& c) { return recognise_wait(c.words); }},
    {"solve_for", [](const ClauseRequest& c) { return recognise_solve_for(c.words, c.context); }},
    {"search", [](const ClauseRequest& c) { return recognise_search(c.words); }},
    {"open", [](const ClauseRequest& c) { return recognise_open(c.words, c.later_symbols); }},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run and the caller owns
// nothing.
std::span<const ChainLink> clause_chain() { return kChain; }

// Any outcome other than NotRecognised ends the walk, so a reader that knows the phrase but can't
// carry it out now answers with a phrase error and keeps later readers from taking the clause for
// something else.
RecogniserOutcome read_clause(const ClauseRequest& clause) {
  NotRecognised declined;
  for (const ChainLink& link : clause_chain()) {
    RecogniserOutcome outcome = link.read(clause);
    const auto* not_read = std::get_if<NotRecognised>(&outcome);
    if (not_read == nullptr) return outcome;
    // Once a reader has declined with this flag set, plain declines from later readers don't clear
    // it, and the caller still learns of it when the whole chain has declined.
    declined.command_word_unread = declined.command_word_unread || not_read->command_word_unread;
  }
  return declined;
}

}  // namespace telmor
