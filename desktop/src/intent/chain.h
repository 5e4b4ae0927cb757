// The fixed order in which a clause is offered to the inline commands and the recognisers; the
// first that does not decline gives the clause's outcome.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "intent/outcome.h"
#include "intent/screen_context.h"
#include "intent/words.h"

namespace telmor {

struct ClauseRequest {
  Words words;
  // The prediction's working copy; a figure reference may refresh its titles.
  ScreenContext& context;
  // The symbol-like words of the clauses after this one, as typed.
  std::span<const std::string> later_symbols;
};

using ClauseReader = RecogniserOutcome (*)(const ClauseRequest& clause);

struct ChainLink {
  std::string_view name;
  ClauseReader read;
};

// Inline commands first, in their order, then the recognisers.
std::span<const ChainLink> clause_chain();

RecogniserOutcome read_clause(const ClauseRequest& clause);

}  // namespace telmor
