// The asked symbol as people type it, and the relation's symbol a written name stands for.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ask/asked_symbol.h"
#include "ask/tokens.h"
#include "velk/pack.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// Only the key and the symbol names are filled in, so the lookups below can rest on nothing but
// the spelling of a name: no kind, role or description helps. The names mix "wd", "Qh" and "Ir"
// with the single letters m, k and b, whose case has to count: "QH" finds Qh, but "M" does not
// find m.
Relation damped() {
  Relation r;
  r.key = "damped";
  for (const char* name : {"wd", "m", "k", "b", "Qh", "Ir"}) {
    SymbolSpec s;
    s.name = name;
    r.symbols.push_back(s);
  }
  return r;
}

TEST(SymbolNamed, EachWrittenNameFindsItsSymbol) {
  const struct {
    const char* written;
    const char* symbol;  // null: none
  } cases[] = {
      {"wd", "wd"},    {"ω_d", "wd"}, {"omega_d", "wd"}, {"ωd", "wd"}, {"Q_h", "Qh"}, {"qh", "Qh"},
      {"QH", "Qh"},    {"I", "Ir"},   {"M", nullptr},    {"K", nullptr}, {"omega", "wd"}, {"x", nullptr},
  };
  const Relation r = damped();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const SymbolSpec* found = symbol_named(r, c.written);
    if (c.symbol == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.symbol);
    }
  }
}

TEST(AskedSymbol, ReadsTheFormsPeopleType) {
  // Of the names expected below, just m, W and tau are in this set. Others, such as Qc, F and k,
  // have to be recognised from the way the question is worded.
  const std::set<std::string, std::less<>> known = {"eff", "tau", "W", "m"};
  const struct {
    const char* question;
    const char* asked;  // null: none
  } cases[] = {
      {"Qh = 2 kJ, W = 1 kJ. Qc = ?", "Qc"},
      {"p = 6 kg m/s, v = 3 m/s. m?", "m"},
      {"Qh = 2 kJ, eff = 0.2. W?", "W"},
      {"m = 1 kg, k = 9 N/m, b = 1 kg/s. omega_d = ?", "omega_d"},
      {"tau for R = 1 kΩ and C = 1 µF?", "tau"},
      {"V_C at t = 2 s?", "V_C"},
      {"A disc of 2 kg. I about its axis = ?", "I"},
      {"find B 2 cm from the wire", "B"},
      {"Given: m = 2 kg, v = 3 m/s. Find: p.", "p"},
      {"Find F: m = 2 kg, a = 3 m/s².", "F"},
      {"What is v if d = 9 m and t = 3 s?", "v"},
      {"Find the value of k when F = 2 N and x = 0.1 m.", "k"},
      {"What is a ball's speed?", nullptr},
      {"Find a 2 kg mass's weight.", nullptr},
      {"What is the mass?", nullptr},
      {"The mass is 2 kg. Is it heavy?", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    const std::optional<std::string> asked = asked_symbol(tokenize_question(c.question), known);
    if (c.asked == nullptr) {
      // The streamed operand is evaluated only when the expectation fails, which is when a symbol
      // was found, so an empty optional is not dereferenced.
      EXPECT_FALSE(asked.has_value()) << *asked;
    } else {
      // A miss is compared as "(none)", so it fails with readable text instead of reading an empty
      // optional.
      EXPECT_EQ(asked.value_or("(none)"), c.asked);
    }
  }
}

}}  // namespace
}  // namespace velk
