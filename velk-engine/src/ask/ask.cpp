// The question entry.
//
//   checks on the text     length, token count, no token
//   documented-form road   the documented questions the core matches, and how their labels agree
//   reader road            ranked capabilities read into readings, ranked, then one decision
//   debug listing          VELK_ASK_DEBUG=1: the first readings on standard error
#include "velk/ask.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "ask/answer_instructions.h"
#include "ask/asked_output.h"
#include "ask/asked_parts.h"
#include "ask/bracketed_conversions.h"
#include "ask/bracketed_units.h"
#include "ask/choose.h"
#include "ask/closest_capabilities.h"
#include "ask/component_codes.h"
#include "ask/counts_per_second.h"
#include "ask/expansion_ranges.h"
#include "ask/gravity_multiples.h"
#include "ask/hemispheres.h"
#include "ask/index.h"
#include "ask/match.h"
#include "ask/number_words.h"
#include "ask/peak_to_peak.h"
#include "ask/printed_answers.h"
#include "ask/problem_numbers.h"
#include "ask/question_values.h"
#include "ask/readings.h"
#include "ask/referred_questions.h"
#include "ask/repeat_counts.h"
#include "ask/restated_asks.h"
#include "ask/scanned_numbers.h"
#include "ask/score.h"
#include "ask/story_numbers.h"
#include "ask/story_sizes.h"
#include "ask/tokens.h"
#include "ask/uncertainties.h"
#include "ask/values.h"
#include "ask/wanted_requests.h"
#include "ask/waveforms.h"
#include "ask/words.h"
#include "ask/worked_formulas.h"
#include "velk/model.h"
#include "velk/resolve.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::string_view kNotAnswered =
    "This documented question is not answered by the package: see the capability's guide for what it computes.";

bool is_solved_outcome(std::string_view outcome) { return outcome == "SOLVED"; }

std::string match_label(const FormEntry& entry) { return entry.key.empty() ? "!" + entry.outcome : entry.key; }

Json with_form_reading(Json reply) {
  reply.set("reading", "form");
  return reply;
}

Reading form_reading(const Pack& pack, const FormMatch& match, std::span<const QuestionToken> tokens) {
  Reading reading;
  reading.key = match.entry->key;
  reading.inputs = build_inputs(match.inputs);
  reading.target = match.entry->target;
  if (const Procedure* procedure = find_by_key(pack.procedures, reading.key)) {
    reading.target = find_asked_output(*procedure, tokens);
  }
  return reading;
}

Json solve_form(const Pack& pack, const FormMatch& match, std::span<const QuestionToken> tokens) {
  return solve_reading(pack, form_reading(pack, match, tokens), "form", {});
}

bool same_reading_of(const FormMatch& a, const FormMatch& b) {
  return a.entry->target == b.entry->target && same_inputs(a.inputs, b.inputs);
}

bool verbatim(const FormMatch& match, std::span<const QuestionToken> core) {
  const std::vector<QuestionToken>& tokens = match.entry->tokens;
  if (tokens.size() != core.size()) return false;
  for (std::size_t i = 0; i < core.size(); ++i) {
    if (tokens[i].text != core[i].text) return false;
  }
  return true;
}

// Keyless documented questions that refuse, beside keyed ones: the keyed reading answers only
// when its solve ends in that same refusal.
std::optional<Json> keyless_and_keyed(const Pack& pack, const std::vector<FormMatch>& matches,
                                      std::span<const QuestionToken> tokens) {
  std::vector<const FormMatch*> keyless;
  std::vector<FormMatch> keyed;
  for (const FormMatch& m : matches) {
    if (m.entry->key.empty()) {
      keyless.push_back(&m);
    } else {
      keyed.push_back(m);
    }
  }
  if (keyless.empty() || keyed.empty()) return std::nullopt;
  const std::string& outcome = keyless.front()->entry->outcome;
  if (outcome.empty() || is_solved_outcome(outcome)) return std::nullopt;
  for (const FormMatch* m : keyless) {
    if (m->entry->outcome != outcome) return std::nullopt;
  }
  if (!forms_agree(keyed)) return std::nullopt;
  Json reply = solve_form(pack, keyed.front(), tokens);
  const Json& got = reply["outcome"];
  if (got.is_string() && got.as_string() == outcome) return reply;
  return std::nullopt;
}

// With several labels, a question typed exactly as documented questions that all agree.
std::optional<Json> verbatim_reply(const Pack& pack, const std::vector<FormMatch>& matches,
                                   std::span<const QuestionToken> core, std::span<const QuestionToken> tokens) {
  std::vector<const FormMatch*> exact;
  for (const FormMatch& m : matches) {
    if (verbatim(m, core)) exact.push_back(&m);
  }
  if (exact.empty()) return std::nullopt;
  const FormMatch& first = *exact.front();
  for (const FormMatch* m : exact) {
    if (m->entry->key != first.entry->key || m->entry->outcome != first.entry->outcome || !same_reading_of(*m, first)) {
      return std::nullopt;
    }
  }
  if (!first.entry->key.empty()) return solve_form(pack, first, tokens);
  const std::string& outcome = first.entry->outcome;
  if (outcome.empty() || is_solved_outcome(outcome)) return std::nullopt;
  return with_form_reading(reply_with_outcome(outcome, kNotAnswered));
}

Json form_road(const Pack& pack, const std::vector<FormMatch>& matches, std::span<const QuestionToken> core,
               std::span<const QuestionToken> tokens) {
  std::set<std::string> labels;
  for (const FormMatch& m : matches) labels.insert(match_label(*m.entry));

  if (std::optional<Json> reply = keyless_and_keyed(pack, matches, tokens)) return std::move(*reply);
  if (labels.size() >= 2) {
    if (std::optional<Json> reply = verbatim_reply(pack, matches, core, tokens)) return std::move(*reply);
  }
  const FormMatch& first = matches.front();
  const bool agree = std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) { return same_reading_of(m, first); });
  if (labels.size() == 1 && agree) {
    if (!first.entry->key.empty()) return solve_form(pack, first, tokens);
    const std::string& outcome = first.entry->outcome;
    return with_form_reading(reply_with_outcome(outcome.empty() ? "UNRECOGNIZED_FORMAT" : outcome, kNotAnswered));
  }
  std::vector<std::string> keys;
  for (const std::string& label : labels) {
    if (!starts_with(label, "!")) keys.push_back(label);
  }
  Json reply = reply_with_outcome("AMBIGUOUS",
                                  "This question matches documented questions of different capabilities, or reads its "
                                  "values differently: choose one.");
  reply.set("alternatives", Json(alternatives_list(pack, keys)));
  return with_form_reading(std::move(reply));
}

bool debug_enabled() {
  const char* value = std::getenv("VELK_ASK_DEBUG");
  return value != nullptr && std::string_view(value) == "1";
}

std::string debug_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string debug_list(const std::vector<std::string>& items) {
  std::vector<std::string> quoted;
  quoted.reserve(items.size());
  for (const std::string& item : items) quoted.push_back(debug_quoted(item));
  return "[" + join(quoted, ", ") + "]";
}

void write_debug_listing(const std::vector<Reading>& readings) {
  for (std::size_t i = 0; i < readings.size() && i < kDebugLineLimit; ++i) {
    const std::string line = reading_debug_line(readings[i]) + "\n";
    std::fputs(line.c_str(), stderr);
  }
}

// The kind of a relation reading's target.
std::optional<std::string> asked_kind(const Pack& pack, const Reading& r) {
  const Relation* relation = find_by_key(pack.relations, r.key);
  if (relation == nullptr || !r.target) return std::nullopt;
  for (const SymbolSpec& s : relation->symbols) {
    if (s.name == *r.target) return s.kind;
  }
  return std::nullopt;
}

// A reading that places none of the stated values and names none of the capability's results
// is no reading.
// The inputs of a reading besides the zero states its wording implies ("to a stop", "from rest"):
// a complete reading that brings in more values than the question states is no better reading.
std::size_t nonzero_inputs(const Reading& r) {
  return static_cast<std::size_t>(std::count_if(r.inputs.begin(), r.inputs.end(), [](const NamedInput& input) {
    return !(input.second.is_str() && starts_with(input.second.str(), "0.0 "));
  }));
}

// The inputs of a reading that the question states, without any value its wording implies
// ("falls freely": g as well as no starting speed).
std::size_t stated_inputs(const Reading& r) {
  const std::size_t nonzero = nonzero_inputs(r);
  return nonzero - std::min(nonzero, r.implied_nonzero);
}

bool reads_nothing(const Reading& r) { return r.inputs.empty() && !r.target; }

// The reply of a question that no capability reads, with the closest listed.
bool lists_closest(const Json& reply) {
  const Json* capability = reply.find("capability");
  const Json* alternatives = reply.find("alternatives");
  return capability != nullptr && capability->is_null() && alternatives != nullptr;
}

// The reply to such a reading reads no capability: it says why, with the wording left unread, and
// lists the capabilities closest to the question's words.
Json not_read_reply(const Reading& reading, const JsonArray& alternatives) {
  std::vector<std::string> unread;
  if (reading.unread > 0) unread.push_back(fmt::format("{} stated value(s) could not be placed", reading.unread));
  for (const std::string& doubt : reading.doubts) {
    if (starts_with(doubt, "the wording '")) unread.push_back(doubt);
  }
  std::vector<std::string> names;
  for (const Json& alternative : alternatives) {
    if (const Json* name = alternative.find("name"); name != nullptr && name->is_string()) names.push_back(name->as_string());
  }
  Json reply = reply_with_outcome(
      "NEEDS_INPUT",
      fmt::format("This question was not read: none of its stated values fits a capability its words name, and it names "
                  "none of their results{}. The closest capabilities are: {}.",
                  unread.empty() ? std::string() : " (" + join(unread, "; ") + ")", join(names, ", ")));
  reply.set("alternatives", Json(alternatives));
  return reply;
}

// "Ignore air resistance.": the idealisation the model makes anyway is named with the answer.
void add_idealisation_notes(std::vector<Reading>& readings, std::span<const std::string> phrases) {
  for (const std::string& phrase : phrases) {
    for (Reading& r : readings) r.notes.push_back(fmt::format("'{}' is what the model assumes anyway.", phrase));
  }
}

// "(a) her final velocity and (b) how far she travels": a relation answers one part at most. A
// procedure that reads every part completely is the reading; else no relation answers alone.
void read_parts(const Pack& pack, std::vector<Reading>& readings) {
  auto in_parts = [&](const Reading& r) { return !r.asked_outputs.empty() && find_by_key(pack.procedures, r.key) != nullptr; };
  if (std::none_of(readings.begin(), readings.end(), in_parts)) return;
  if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return in_parts(r) && r.complete(); })) {
    std::erase_if(readings, [&](const Reading& r) { return !(in_parts(r) && r.complete()); });
    return;
  }
  for (Reading& r : readings) {
    if (find_by_key(pack.relations, r.key) != nullptr) r.doubts.emplace_back("the question asks in several parts");
  }
}

// "A ball rolls down a ramp ... find (a) its speed and (b) the distance it has rolled": a procedure
// whose outputs are every asked part is read, however its words rank.
void add_procedures_asked_in_parts(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> tokens,
                                   std::span<const CapabilityScore> candidates, std::span<const std::string> wording_doubts,
                                   std::vector<Reading>& readings) {
  const QuestionParts parts = question_parts(pack, tokens);
  for (const Procedure& procedure : pack.procedures) {
    if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == procedure.key; })) continue;
    if (asked_outputs(procedure, parts).outputs.empty()) continue;
    Reading reading = read_procedure(pack, index, procedure, tokens);
    float score = 0.0f;
    for (const CapabilityScore& c : candidates) {
      if (c.position < index.entries.size() && index.entries[c.position].key == procedure.key) score = c.score;
    }
    reading.score = score + reading.bonus;
    for (const std::string& doubt : wording_doubts) {
      if (starts_with(doubt, "the wording")) reading.doubts.push_back(doubt);
    }
    readings.push_back(std::move(reading));
  }
}

Json reader_road(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> core,
                 std::span<const QuestionToken> tokens) {
  UnitWordsMemo units(tokens);
  QuestionVerbMemo verb(tokens);
  const std::vector<QueryWord> words = content_words(core, kQueryWordLimit);
  const std::vector<CapabilityScore> candidates = score_capabilities(index, words);
  std::vector<std::string> idealisations;
  std::vector<std::string> plain_words = question_words(tokens);
  if (opens_idealisation(plain_words)) plain_words = without_idealisations(plain_words, &idealisations);
  // Without a negation no reading gains a doubt below, so the readings that cannot rival a complete
  // one need not be read.
  const bool doubts_fixed = !negation_doubt(plain_words).has_value();
  const bool debug = debug_enabled();
  // "I0 = 2 A. Irms?": the symbols a question writes may read it where none of its words match.
  FormulaReadings formulas;
  if (!pack.relations.empty()) {
    formulas = read_formula_candidates(pack, index, tokens, candidates,
                                       doubts_fixed && !debug ? CandidateReach::rivals_of_complete : CandidateReach::all);
  }
  if (candidates.empty() && formulas.readings.empty()) {
    return reply_with_outcome("UNRECOGNIZED_FORMAT",
                              "No capability of this model matches these words. Search the capabilities or use one of "
                              "the documented examples.");
  }
  const float top = candidates.empty() ? 0.0f : candidates.front().score;
  std::vector<Reading> readings = std::move(formulas.readings);
  // A complete formula reading that stays complete leaves out every procedure reading below.
  const bool formula_stays_complete =
      doubts_fixed && std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); });

  for (std::size_t i = 0; i < candidates.size() && i < kProcedureCandidateLimit; ++i) {
    const CapabilityScore& candidate = candidates[i];
    if (candidate.score < kProcedureCandidateShare * top) break;
    if (candidate.position >= index.entries.size()) continue;
    const std::string& key = index.entries[candidate.position].key;
    const Procedure* procedure = find_by_key(pack.procedures, key);
    if (procedure == nullptr) continue;
    if (formula_stays_complete && find_by_key(pack.relations, key) == nullptr) continue;
    Reading reading = read_procedure(pack, index, *procedure, tokens);
    reading.score = candidate.score + reading.bonus;
    for (const std::string& doubt : formulas.doubts) {
      if (!starts_with(doubt, "the wording")) continue;
      reading.doubts.push_back(doubt);
      if (std::find(formulas.setting.begin(), formulas.setting.end(), doubt) != formulas.setting.end()) reading.setting.push_back(doubt);
    }
    readings.push_back(std::move(reading));
  }
  add_procedures_asked_in_parts(pack, index, tokens, candidates, formulas.doubts, readings);
  read_parts(pack, readings);
  if (readings.size() >= 2) sort_readings(readings);

  if (!doubts_fixed) add_negation_doubt(pack, readings, plain_words);
  add_idealisation_notes(readings, idealisations);
  if (!pack.relations.empty()) {
    const bool formula_complete = std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
      return r.complete() && find_by_key(pack.relations, r.key) != nullptr;
    });
    if (formula_complete) keep_formula_readings(readings, pack.relations);
  }
  if (debug) write_debug_listing(readings);
  Json reply = choose_reading(pack, index, readings, candidates, formulas.doubts);
  // An unread question lists the capabilities closest to its physics words.
  if (lists_closest(reply)) reply = choose_reading(pack, index, readings, closest_capabilities(index, core), formulas.doubts);
  return reply;
}

// The solved value of a reply, with its unit; none unless solved.
std::optional<std::pair<double, std::string>> solved_value(const Json& reply) {
  const Json* outcome = reply.find("outcome");
  const Json* answer = reply.find("answer");
  if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED" || answer == nullptr) return std::nullopt;
  const Json* value = answer->find("value");
  const Json* unit = answer->find("unit");
  if (value == nullptr || !value->is_number() || unit == nullptr || !unit->is_string()) return std::nullopt;
  return std::pair{value->as_double(), unit->as_string()};
}

constexpr double kSameValueTolerance = 1e-9;

bool same_value(const std::pair<double, std::string>& a, const std::pair<double, std::string>& b) {
  return a.second == b.second && std::fabs(a.first - b.first) <= kSameValueTolerance * std::max(std::fabs(a.first), std::fabs(b.first));
}

void append_message(Json& reply, std::string_view note) {
  const Json* message = reply.find("message");
  std::string text = message != nullptr && message->is_string() ? message->as_string() : std::string();
  reply.set("message", text.empty() ? std::string(note) : text + " " + std::string(note));
}

// "W = m g" and "F = m a with a = g" read one question to one value: the best is answered,
// naming the relation used and those that agree with it.
std::optional<Json> agreeing_rivals_reply(const Pack& pack, const Reading& best, std::span<const Reading* const> rivals) {
  Json reply = solve_reading(pack, best, "reader", {});
  const std::optional<std::pair<double, std::string>> value = solved_value(reply);
  if (!value) return std::nullopt;
  std::vector<std::string> names;
  for (const Reading* r : rivals) {
    const std::optional<std::pair<double, std::string>> other = solved_value(solve_reading(pack, *r, "reader", {}));
    if (!other || !same_value(*value, *other)) return std::nullopt;
    names.emplace_back(capability_name_kind(pack, r->key).name);
  }
  append_message(reply, fmt::format("Read as {}; {} gives the same value.", capability_name_kind(pack, best.key).name,
                                    join(names, ", ")));
  return reply;
}

// A reading that only lacks inputs the question never states, or situations it never names,
// loses to a complete one that places every stated value.
bool only_needs_more(const Reading& r) {
  const bool situations_only = std::all_of(r.doubts.begin(), r.doubts.end(), [](const std::string& d) {
    return starts_with(d, "the situation '") && ends_with(d, "' is not stated");
  });
  return r.unread == 0 && situations_only && (!r.needs.empty() || !r.doubts.empty());
}


bool places_value(const Reading& r, const std::string& text) {
  return std::any_of(r.inputs.begin(), r.inputs.end(),
                     [&](const NamedInput& input) { return input.second.is_str() && input.second.str() == text; });
}

// A value one reading leaves aside may be the clue to another relation: a rival reading that
// takes it, complete or not, keeps the question refused.
// A rival that gives no asked quantity, or whose situation the question does not state (a hoop of
// a ramp's length), is no clue.
bool situation_unstated(const Reading& r) {
  return std::any_of(r.doubts.begin(), r.doubts.end(), [](const std::string& d) {
    return starts_with(d, "the situation '") && ends_with(d, "' is not stated");
  });
}

bool aside_taken_by_rival(const Reading& r, const std::vector<Reading>& readings) {
  return std::any_of(readings.begin(), readings.end(), [&](const Reading& o) {
    if (o.key == r.key || !o.target || (situation_unstated(o) && !situation_unstated(r))) return false;
    return std::any_of(r.unfit.begin(), r.unfit.end(), [&](const std::string& text) { return places_value(o, text); });
  });
}

// "A 2 kg rock falls from rest for 3 s": with no complete reading, the readings that are complete
// but for stated values they leave aside, one per capability, with those values named. Of those,
// the ones that place the most stated values.
std::vector<Reading> readings_with_unused(const Pack& pack, const std::vector<Reading>& readings) {
  std::size_t most = 0;
  for (const Reading& r : readings) {
    if (r.complete_with_unused()) most = std::max(most, stated_inputs(r));
  }
  std::vector<Reading> out;
  for (const Reading& r : readings) {
    if (!r.complete_with_unused()) continue;
    if (aside_taken_by_rival(r, readings)) return {};
    if (stated_inputs(r) < most) continue;
    if (std::any_of(out.begin(), out.end(), [&](const Reading& o) { return o.key == r.key; })) continue;
    Reading aside = r;
    aside.notes.push_back(fmt::format("The stated {} {} not used: {} takes no such value.", join(aside.unused, ", "),
                                      aside.unused.size() == 1 ? "is" : "are", capability_name_kind(pack, aside.key).name));
    aside.unused.clear();
    out.push_back(std::move(aside));
  }
  return out;
}

// The one such reading answers, or the first of several that give one value.
std::optional<Json> reply_with_unused(const Pack& pack, const std::vector<Reading>& readings) {
  const std::vector<Reading> aside = readings_with_unused(pack, readings);
  if (aside.empty()) return std::nullopt;
  if (aside.size() == 1) return solve_reading(pack, aside.front(), "reader", {});
  std::vector<const Reading*> rivals;
  for (std::size_t i = 1; i < aside.size(); ++i) rivals.push_back(&aside[i]);
  return agreeing_rivals_reply(pack, aside.front(), rivals);
}

// The phrase a "the wording '...'" doubt quotes.
std::string_view quoted_wording(std::string_view doubt) {
  const std::size_t open = doubt.find('\'');
  const std::size_t close = open == std::string_view::npos ? open : doubt.find('\'', open + 1);
  return close == std::string_view::npos ? doubt : doubt.substr(open + 1, close - open - 1);
}

// "A hydraulic lift raises a 1500 kg car ...": a reading whose only doubts are words that name the
// setting is complete without them. They are named with the answer.
std::vector<Reading> read_in_setting(const Pack& pack, const std::vector<Reading>& readings, bool& any) {
  std::vector<Reading> out = readings;
  any = false;
  for (Reading& r : out) {
    if (!r.complete_in_setting()) continue;
    std::vector<std::string> words;
    for (const std::string& d : r.setting) {
      const std::string word = fmt::format("'{}'", quoted_wording(d));
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    r.doubts.clear();
    r.notes.push_back(fmt::format("The wording {} is read as context: it changes nothing {} computes.", join(words, ", "),
                                  capability_name_kind(pack, r.key).name));
    any = true;
  }
  return out;
}

void overwrite_ambiguous(Json& reply, std::string message) {
  reply.set("outcome", json_text_value("AMBIGUOUS"));
  remove_answer(reply);
  reply.set("message", std::move(message));
}

// The question's tokens with the forms people print rewritten, each rewrite after those it reads.
std::vector<QuestionToken> rewritten_tokens(const Pack& pack, std::vector<QuestionToken> tokens) {
  using Rewrite = std::vector<QuestionToken> (*)(std::vector<QuestionToken>);
  static constexpr Rewrite kBeforeMultiples[] = {with_scanned_numbers,
                                                 with_number_words,
                                                 without_problem_numbers,
                                                 without_printed_answers,
                                                 without_uncertainties,
                                                 with_bracketed_units_after_values,
                                                 without_repeat_counts,
                                                 with_component_codes,
                                                 without_answer_instructions,
                                                 with_wanted_requests,
                                                 with_counts_per_second,
                                                 with_restated_asks,
                                                 without_worked_formulas,
                                                 without_hemisphere_letters,
                                                 without_bracketed_conversions,
                                                 without_story_numbers};
  static constexpr Rewrite kAfterMultiples[] = {with_waveform_peaks, with_peaks_from_peak_to_peak, with_range_end_units,
                                                with_radii,          with_water_phase_points,      with_expansion_ranges,
                                                with_referred_questions};
  for (Rewrite rewrite : kBeforeMultiples) tokens = rewrite(std::move(tokens));
  tokens = with_gravity_multiples(std::move(tokens), pack);
  for (Rewrite rewrite : kAfterMultiples) tokens = rewrite(std::move(tokens));
  return tokens;
}

bool is_solved(const Json& reply) {
  const Json* outcome = reply.find("outcome");
  return outcome != nullptr && outcome->is_string() && is_solved_outcome(outcome->as_string());
}

}  // namespace

Json reply_with_outcome(std::string_view outcome, std::string_view message) {
  Json reply = Json::object();
  reply.set("outcome", outcome);
  reply.set("capability", Json());
  reply.set("inputs", Json::object());
  reply.set("target", Json());
  reply.set("message", message);
  return reply;
}

void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.key < b.key;
  });
}

// Whether the reading asks a symbol that the model otherwise supplies (c, g, G).
bool asks_constant(const Pack& pack, const Reading& r) {
  const Relation* relation = find_by_key(pack.relations, r.key);
  if (relation == nullptr || !r.target) return false;
  return std::any_of(relation->symbols.begin(), relation->symbols.end(),
                     [&](const SymbolSpec& s) { return s.name == *r.target && s.default_value.has_value(); });
}

// "a bullet of 8 g has 3.2 kJ of KE. speed?": a body's speed, not the speed of light that
// E = m c^2 would give from the same values; a constant is asked only where nothing else is.
void drop_constants_asked_beside_bodies(const Pack& pack, std::vector<const Reading*>& complete) {
  const bool body_asked = std::any_of(complete.begin(), complete.end(), [&](const Reading* r) { return !asks_constant(pack, *r); });
  if (body_asked) std::erase_if(complete, [&](const Reading* r) { return asks_constant(pack, *r); });
}

Json choose_reading(const Pack& pack, const ReaderIndex& index, const std::vector<Reading>& readings,
                    std::span<const CapabilityScore> candidates, std::span<const std::string> wording_doubts) {
  if (readings.empty()) {
    std::string suffix;
    if (!wording_doubts.empty()) {
      suffix = " (";
      for (std::size_t i = 0; i < wording_doubts.size(); ++i) suffix += (i > 0 ? "; " : "") + wording_doubts[i];
      suffix += ")";
    }
    Json reply = reply_with_outcome(
        "OUT_OF_SCOPE",
        fmt::format("No capability of this model reads this question{}. Search the capabilities, or use a documented "
                    "example.",
                    suffix));
    reply.set("alternatives", Json(alternatives_list(pack, top_candidate_keys(candidates, kAlternativeLimit, index))));
    return reply;
  }
  const Reading& first = readings.front();
  std::vector<const Reading*> complete;
  for (const Reading& r : readings) {
    if (r.complete()) complete.push_back(&r);
  }
  drop_constants_asked_beside_bodies(pack, complete);
  if (complete.empty()) {
    if (std::optional<Json> aside = reply_with_unused(pack, readings)) return std::move(*aside);
    // Read without the words of the setting, a reading answers only as a complete one would.
    bool in_setting = false;
    const std::vector<Reading> relaxed = read_in_setting(pack, readings, in_setting);
    if (in_setting) {
      Json reply = choose_reading(pack, index, relaxed, candidates, wording_doubts);
      const Json* outcome = reply.find("outcome");
      if (outcome != nullptr && outcome->is_string() && outcome->as_string() == "SOLVED") return reply;
    }
    std::vector<std::string> keys;
    for (std::size_t i = 1; i < readings.size() && keys.size() < kAlternativeLimit; ++i) {
      if (readings[i].key != first.key) keys.push_back(readings[i].key);
    }
    if (reads_nothing(first)) {
      keys.insert(keys.begin(), first.key);
      if (keys.size() > kAlternativeLimit) keys.pop_back();
      if (keys.size() == 1 || !candidates.empty()) keys = top_candidate_keys(candidates, kAlternativeLimit, index);
      return not_read_reply(first, alternatives_list(pack, keys));
    }
    return solve_reading(pack, first, "reader", alternatives_list(pack, keys));
  }
  const Reading& best = *complete.front();
  std::vector<const Reading*> rivals;
  std::size_t cursor = 1;
  while (const Reading* r = next_rival_reading(complete, cursor, best, pack)) rivals.push_back(r);
  if (!rivals.empty()) {
    if (std::optional<Json> agreed = agreeing_rivals_reply(pack, best, rivals)) return std::move(*agreed);
    const std::vector<std::string> keys = reading_keys(collect_optional_then_list(&best, rivals));
    Json reply = solve_reading(pack, best, "reader", alternatives_list(pack, std::span(keys).subspan(1)));
    std::string named;
    for (std::size_t i = 0; i < keys.size(); ++i) named += (i > 0 ? ", " : "") + keys[i];
    overwrite_ambiguous(reply, fmt::format("This question can be read by several capabilities ({}): choose one.", named));
    return reply;
  }
  if (best.key == first.key) return solve_reading(pack, best, "reader", {});
  // A reading with every input placed that only lacks its own situation ("a pendulum") loses to a
  // complete one that takes no more of the stated values, whatever the wording implies besides.
  const bool lacks_only_situation = first.needs.empty() && only_needs_more(first);
  const std::size_t best_inputs = lacks_only_situation ? stated_inputs(best) : nonzero_inputs(best);
  const bool same_quantity = asked_kind(pack, best) && asked_kind(pack, best) == asked_kind(pack, first) &&
                             best_inputs <= first.inputs.size();
  if ((best.score * 1.5f > first.score || (same_quantity && only_needs_more(first))) &&
      !top_reading_rivals(pack, best, index, first)) {
    return solve_reading(pack, best, "reader", {});
  }
  const std::array<std::string, 1> alternative = {best.key};
  Json reply = solve_reading(pack, first, "reader", alternatives_list(pack, alternative));
  overwrite_ambiguous(reply, fmt::format("This could be {} or {}: choose one.", capability_name_kind(pack, first.key).name,
                                         capability_name_kind(pack, best.key).name));
  return reply;
}

std::string reading_debug_line(const Reading& reading) {
  std::string key = reading.key;
  for (std::size_t n = code_point_count(key); n < 40; ++n) key += ' ';
  return fmt::format("{} score {:>7.3f} complete {} needs {} unread {} doubt {} target {}", key,
                     static_cast<double>(reading.score), reading.complete() ? "true" : "false", debug_list(reading.needs),
                     reading.unread, debug_list(reading.doubts),
                     reading.target ? "Some(" + debug_quoted(*reading.target) + ")" : std::string("None"));
}

namespace {

// The reply of the documented forms that the question's core matches; none where it matches none.
std::optional<Json> documented_reply(const Pack& pack, std::span<const QuestionToken> all) {
  const TokenRange range = question_core(all);
  const std::span<const QuestionToken> core = all.subspan(range.start, range.end - range.start);
  const std::shared_ptr<const DocumentedForms> forms = documented_forms(pack);
  std::vector<FormMatch> matches;
  const CoreWords words = core_words(core);
  for (const FormEntry& entry : forms->of_length(pack, core.size())) {
    if (!may_match(entry, words)) continue;
    if (std::optional<NamedInputs> read = match_documented_form(entry, core)) {
      matches.push_back(FormMatch{&entry, std::move(*read)});
      if (matches.size() == kFormMatchLimit) break;
    }
  }
  if (matches.empty()) return std::nullopt;
  return form_road(pack, matches, core, all);
}

// The reply to a question's tokens: a documented form's, else the reader's.
Json read_question(const Pack& pack, const std::vector<QuestionToken>& tokens) {
  if (std::optional<Json> documented = documented_reply(pack, tokens)) return std::move(*documented);
  const TokenRange range = question_core(tokens);
  const std::span<const QuestionToken> all(tokens);
  return reader_road(pack, *reader_index(pack), all.subspan(range.start, range.end - range.start), all);
}

// Whether the capability that reads the question without the sizes names a thing they are of.
bool sizes_own_thing(const ReaderIndex& index, const StorySizes& sized, const Json& reply) {
  const Json* key = reply.find("capability");
  if (key == nullptr || !key->is_string()) return true;
  const auto entry = std::find_if(index.entries.begin(), index.entries.end(),
                                  [&](const CapabilityEntry& e) { return e.key == key->as_string(); });
  return entry == index.entries.end() || names_a_sized_thing(sized, *entry);
}

// The reply to the question, read again without the sizes of its setting where it reads only so.
Json read_with_story_sizes(const Pack& pack, std::string_view question) {
  // A text holds no more characters than bytes, so only a long one is counted.
  if (question.size() > kAskCharLimit && code_point_count(question) > kAskCharLimit) {
    return reply_with_outcome("INVALID_INPUT", fmt::format("The question is longer than {} characters.", kAskCharLimit));
  }
  std::vector<QuestionToken> typed = tokenize_question(question);
  // A documented form is matched as typed; the rewrites of printed forms serve the reader.
  if (!typed.empty() && typed.size() < kQuestionTokenLimit) {
    if (std::optional<Json> documented = documented_reply(pack, typed)) return std::move(*documented);
  }
  const std::vector<QuestionToken> tokens = rewritten_tokens(pack, std::move(typed));
  if (tokens.size() >= kQuestionTokenLimit) return reply_with_outcome("INVALID_INPUT", "The question is too long to read.");
  if (tokens.empty()) return reply_with_outcome("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples.");

  Json reply = read_question(pack, tokens);
  if (is_solved(reply)) return reply;
  // "a 2 m long shelf": a question that reads only without the sizes of its setting names them.
  const StorySizes sized = without_story_sizes(tokens);
  if (sized.sizes.empty() || sized.tokens.empty()) return reply;
  Json without_sizes = read_question(pack, sized.tokens);
  if (!is_solved(without_sizes) || sizes_own_thing(*reader_index(pack), sized, without_sizes)) return reply;
  const Json* message = without_sizes.find("message");
  const std::string text = message != nullptr && message->is_string() ? message->as_string() : std::string();
  without_sizes.set("message", fmt::format("{} The stated {} {} not used: {} the size of a thing in the setting.", text,
                                           join(sized.sizes, ", "), sized.sizes.size() == 1 ? "is" : "are",
                                           sized.sizes.size() == 1 ? "it is" : "each is"));
  return without_sizes;
}

}  // namespace

Json ask(const Pack& pack, std::string_view question) {
  Json reply = read_with_story_sizes(pack, question);
  // "12.0 ± 0.3 m/s": the answer says that the uncertainties are not worked with.
  if (is_solved(reply)) {
    if (std::optional<std::string> note = uncertainty_note(question)) append_message(reply, *note);
  }
  return reply;
}

Json ask(const Model& model, std::string_view question) { return ask(model.pack, question); }

}  // namespace velk
