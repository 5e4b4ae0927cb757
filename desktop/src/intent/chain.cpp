#include "intent/chain.h"

#include <type_traits>

namespace telmor {
namespace {

// A link whose reader is not in this program yet: every clause goes on to the next one.
RecogniserOutcome declines(const ClauseRequest&) { return not_recognised(); }

constexpr ChainLink kChain[] = {
    // Inline commands.
    {"help", declines},
    {"quit", declines},
    {"home", declines},
    {"navigation", declines},
    {"theme", declines},
    {"about", declines},
    {"version", declines},
    {"screenshot", declines},
    {"copy", declines},
    {"close", declines},
    {"back", declines},
    // Recognisers.
    {"compute_reset", declines},
    {"tab", declines},
    {"screen_question", declines},
    {"alternative_choice", declines},
    {"relative_change", declines},
    {"set", declines},
    {"figure_command", declines},
    {"scroll", declines},
    {"resize", declines},
    {"wait", declines},
    {"solve_for", declines},
    {"search", declines},
    {"open", declines},
};

}  // namespace

std::span<const ChainLink> clause_chain() { return kChain; }

RecogniserOutcome read_clause(const ClauseRequest& clause) {
  for (const ChainLink& link : clause_chain()) {
    RecogniserOutcome outcome = link.read(clause);
    if (!std::holds_alternative<NotRecognised>(outcome)) return outcome;
  }
  return not_recognised();
}

}  // namespace telmor
