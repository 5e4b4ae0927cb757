// The sign convention of masses over a pulley.
#include "ask/pulley_signs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "ask/readings.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/pack.h"

namespace velk {
namespace {

// Turns a question's sign wording for two bodies over a pulley into a body and a way, then
// compares it with the model's own sign. The scan finds the opening mark, steps over link words,
// reads the body, steps over nouns and motion verbs, and expects a way word last. What it fills in
// is then matched against the placed masses to decide whether the sign flips. A separate lookup
// finds the body named in the asking clause.
constexpr std::size_t kPulleyReach = 10;
constexpr std::array<std::string_view, 12> kPulleyLinks = {"when", "if", "means", "meaning", "for", "is", "as", "where", "with", "the", "taken", "that"};
constexpr std::array<std::string_view, 7> kPulleyBodyNouns = {"mass", "one", "block", "body", "weight", "side", "kg"};
constexpr std::array<std::string_view, 10> kPulleyDownWords = {"down", "downward", "downwards", "descends", "descending", "falls",
                                                        "falling", "drops", "dropping", "sinks"};
constexpr std::array<std::string_view, 8> kPulleyUpWords = {"up", "upward", "upwards", "rises", "rising", "ascends", "ascending", "climbs"};
// These verbs give no way by themselves, so they are skipped until a word such as "down" settles
// it, while "descends" settles it alone.
constexpr std::array<std::string_view, 6> kPulleyMotionVerbs = {"goes", "moves", "going", "moving", "travels", "accelerates"};

bool is_pulley_mark(const QuestionToken& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

bool opens_pulley_convention(const QuestionToken& t) { return (t.kind == TokenKind::Word && t.lower == "positive") || is_pulley_mark(t, "+"); }

// The body at `k`, and the position after it.
std::optional<std::size_t> read_pulley_body(std::span<const QuestionToken> tokens, std::size_t k, PulleyConvention& out) {
  const QuestionToken& t = tokens[k];
  if (t.kind == TokenKind::Number) {
    const std::optional<StatedUnit> unit = unit_words(tokens, k);
    // A number that is no mass cannot name a body, so the convention stays unread.
    if (!unit || unit->unit.dimension.exponents[kMass].num != 1) return std::nullopt;
    out.body = t.text + " " + unit->text;
    // Scaled by its unit so that it compares with the masses from stated_si.
    out.mass = t.value * unit->unit.scale;
    return k + 1 + unit->token_count;
  }
  if (t.kind != TokenKind::Word) return std::nullopt;
  if (t.lower == "m1" || t.lower == "first") out.body = "first";
  if (t.lower == "m2" || t.lower == "second") out.body = "second";
  // Superlatives fold into the comparatives, so reverses_pulley has only four names to compare.
  if (t.lower == "heavier" || t.lower == "heaviest") out.body = "heavier";
  if (t.lower == "lighter" || t.lower == "lightest") out.body = "lighter";
  if (out.body.empty()) return std::nullopt;
  return k + 1;
}

constexpr std::array<std::string_view, 6> kPulleyBodyWords = {"m1", "m2", "heavier", "lighter", "heaviest", "lightest"};

}  // namespace

// Returns the word as written in lower case: "heaviest" stays "heaviest" and "m1" does not become
// "first", unlike the body of a convention.
std::optional<std::string> asked_pulley_body(std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  for (std::size_t k = clause.start; k < std::min(clause.end, tokens.size()); ++k) {
    if (tokens[k].kind == TokenKind::Word && listed(kPulleyBodyWords, tokens[k].lower)) return tokens[k].lower;
  }
  return std::nullopt;
}

std::optional<PulleyConvention> pulley_convention(std::span<const QuestionToken> tokens) {
  for (std::size_t open = 0; open < tokens.size(); ++open) {
    if (!opens_pulley_convention(tokens[open])) continue;
    PulleyConvention out;
    // The window counts the opening token itself, so at most nine tokens after it are looked at.
    const std::size_t end = std::min(tokens.size(), open + kPulleyReach);
    for (std::size_t k = open; k < end; ++k) out.phrase += (k > open ? " " : "") + tokens[k].text;
    std::size_t k = open + 1;
    while (k < end && (listed(kPulleyLinks, tokens[k].lower) || is_pulley_mark(tokens[k], ":"))) ++k;
    std::optional<std::size_t> after = k < end ? read_pulley_body(tokens, k, out) : std::nullopt;
    // The first opening token decides: an unreadable body returns the phrase with read still
    // false, and no later "positive" or "+" is tried.
    if (!after) return out;
    k = *after;
    while (k < end && (listed(kPulleyBodyNouns, tokens[k].lower) || listed(kPulleyMotionVerbs, tokens[k].lower))) ++k;
    // Here the body may be filled in while down is only its default, so read must be checked
    // before down is used.
    if (k >= end || tokens[k].kind != TokenKind::Word) return out;
    if (listed(kPulleyDownWords, tokens[k].lower)) {
      out.down = true;
      out.read = true;
    } else if (listed(kPulleyUpWords, tokens[k].lower)) {
      out.down = false;
      out.read = true;
    }
    return out;
  }
  return std::nullopt;
}

// Slots and stated values run in parallel, index by index. With "positive when m2 goes down",
// names_first is false and down is true, so they differ and the result is true; "m2 goes up" gives
// false.
std::optional<bool> reverses_pulley(const PulleyConvention& convention, std::span<const SymbolSpec* const> slots,
                                    std::span<const StatedValue* const> stated) {
  const StatedValue* first = nullptr;
  const StatedValue* second = nullptr;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind != "mass") continue;
    if (slots[c]->role == "first") first = stated[c];
    if (slots[c]->role == "second") second = stated[c];
  }
  if (first == nullptr || second == nullptr) return std::nullopt;
  const std::optional<double> m1 = stated_si(*first), m2 = stated_si(*second);
  if (!m1 || !m2) return std::nullopt;
  std::optional<bool> names_first;
  if (convention.body == "first" || convention.body == "second") names_first = convention.body == "first";
  // With masses 2 and 5, "heavier" gives false == true, hence the second body. Equal masses leave
  // the name unresolved.
  if ((convention.body == "heavier" || convention.body == "lighter") && *m1 != *m2) names_first = (*m1 > *m2) == (convention.body == "heavier");
  if (convention.mass > 0.0) {
    const auto same = [&](double m) { return std::fabs(m - convention.mass) <= 1e-9 * convention.mass; };
    // A stated mass that matches both bodies, or neither, singles out none.
    if (same(*m1) != same(*m2)) names_first = same(*m1);
  }
  if (!names_first) return std::nullopt;
  // The relation's positive is the first mass going down, the second going up.
  return *names_first != convention.down;
}

}  // namespace velk
