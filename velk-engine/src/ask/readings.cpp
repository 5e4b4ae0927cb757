// Readings and the services around them.
//
//   replies         solve_reading, alternatives_list, capability_name_kind, remove_answer
//   query words     content_words, question_words
//   ranking         keep_formula_readings, rivals, top_candidate_keys
//   asked phrases   value_phrase_words, question_verb, asked_phrase_words, output candidates
#include "ask/readings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "velk/ask.h"
#include "ask/angle_range.h"
#include "ask/asked_output.h"
#include "ask/index.h"
#include "ask/match.h"
#include "ask/relativistic_speeds.h"
#include "ask/size_roots.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/wording.h"
#include "ask/words.h"
#include "velk/engine.h"
#include "velk/num.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// Skipped before the first head word of a value phrase.
constexpr std::array<std::string_view, 29> kPhraseFillers = {
    "a",     "is",    "an",     "be",     "are",      "was",      "the",       "its",         "new",          "were",
    "this",  "that",  "will",   "much",   "many",     "their",    "these",     "would",       "value",        "exact",
    "total", "values", "needed", "required", "expected", "resulting", "numerical", "approximate", "corresponding"};

// Nouns that ask for the size of the quantity their "of"-phrase names.
constexpr std::array<std::string_view, 3> kMeasureNouns = {"magnitude", "strength", "size"};

constexpr std::array<std::string_view, 5> kOfPhraseStarters = {"of", "in", "for", "about", "around"};
constexpr std::array<std::string_view, 12> kOfPhraseFillers = {"a",   "an",   "of",   "the",   "its",   "his",
                                                              "for", "this", "each", "these", "their", "her"};
// Verbs that end the asked words once they have begun ("What current produces a field ...",
// "What power arrives at the panel?", "Where is the image formed?"). After a pronoun the verb
// belongs to the quantity's own phrase ("the heat it gives out"). A past tense ends them as its
// present does ("What force acted on it?"); a meter's verb ends them ("What does the ammeter read?").
constexpr std::array<std::string_view, 39> kPhraseVerbs = {
    "gives",  "give",   "produces", "produce",  "makes",   "make",    "arrives", "arrive",  "acts",
    "act",    "causes", "cause",    "creates",  "create",  "provides", "provide", "keeps",  "keep",
    "balances", "holds", "hold",    "formed",   "located", "weigh",   "weighs",  "drives",  "acted",
    "gave",   "caused", "kept",     "held",     "arrived", "weighed", "read",    "reads",   "show",
    "shows",  "indicate", "indicates"};

bool ends_head_as_verb(std::string_view word, const std::vector<std::string>& head) {
  return listed(kPhraseVerbs, word) && !is_subject_pronoun(head.back());
}

constexpr std::size_t kHeadWordLimit = 8;
constexpr std::size_t kOfWordLimit = 6;

std::string incomplete_message(std::string_view name, const Reading& reading) {
  std::vector<std::string> reasons;
  if (!reading.needs.empty()) reasons.push_back("it needs: " + join(reading.needs, ", "));
  if (reading.unread > 0) reasons.push_back(fmt::format("{} stated value(s) could not be placed", reading.unread));
  if (!reading.unused.empty()) reasons.push_back(fmt::format("it takes no {}", join(reading.unused, ", ")));
  reasons.insert(reasons.end(), reading.doubts.begin(), reading.doubts.end());
  return fmt::format(
      "This looks like {}, but the question could not be read completely ({}). Check the inputs and solve it from "
      "the form.",
      name, join(reasons, "; "));
}

bool contains(std::span<const std::string> sorted, std::string_view word) {
  return std::binary_search(sorted.begin(), sorted.end(), word, std::less<>());
}

bool is_word(const QuestionToken& t) { return t.kind == TokenKind::Word; }

// One letter that lower-casing changes.
bool is_capital_letter(std::string_view text) {
  if (text.empty()) return false;
  std::size_t pos = 0;
  const char32_t c = next_code_point(text, pos);
  return pos == text.size() && is_alphabetic(c) && lower_unicode(text) != text;
}

// "Where is the image formed?" asks for the image's position.
bool opens_where_question(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i >= tokens.size() || std::string_view(tokens[i].lower) != "where") return false;
  if (i == 0) return true;
  const QuestionToken& mark = tokens[i - 1];
  return mark.kind == TokenKind::Symbol && mark.text.size() == 1 && std::string_view(".?!;").find(mark.text.front()) != std::string_view::npos;
}

std::vector<std::string> where_phrase_words(std::span<const QuestionToken> tokens, TokenRange range) {
  std::vector<std::string> head = value_phrase_words(tokens, range.start + 1, range.end).head;
  if (!head.empty()) head.emplace_back("position");
  return head;
}

// "What does a 12 kg rock weigh on the Moon?" asks for its weight.
bool weighs_question(std::span<const QuestionToken> tokens, TokenRange range, const std::vector<std::string>& head) {
  constexpr std::array<std::string_view, 5> kAuxiliaries = {"does", "do", "did", "would", "will"};
  if (head.empty() || !listed(kAuxiliaries, head.front())) return false;
  for (std::size_t i = range.start + 1; i < range.end && i < tokens.size(); ++i) {
    if (is_word(tokens[i]) && (tokens[i].lower == "weigh")) return true;
  }
  return false;
}

std::vector<std::string> head_words_of(std::string_view text) {
  std::vector<QuestionToken> tokens = tokenize_question(text);
  return value_phrase_words(tokens, 0, tokens.size()).head;
}

std::vector<std::string> signature_keys(const ReaderIndex& index, const Procedure& procedure) {
  std::vector<std::string> keys;
  auto add = [&](const std::vector<InputPhrase>& phrases) {
    auto it = index.procedure_signatures.find(phrases);
    if (it != index.procedure_signatures.end()) keys.insert(keys.end(), it->second.begin(), it->second.end());
  };
  add(procedure_input_phrases(procedure.inputs, true));
  std::vector<InputPhrase> all = procedure_input_phrases(procedure.inputs, false);
  all.push_back(InputPhrase{"*", "all"});
  add(all);
  return keys;
}

// The asked output of a procedure comes first, and is the answer's value.
void lead_with(AnswerRecord& answer, std::string_view symbol) {
  const auto asked = std::find_if(answer.values.begin(), answer.values.end(), [&](const NamedValue& v) { return v.name == symbol; });
  if (asked == answer.values.end()) return;
  std::rotate(answer.values.begin(), asked, asked + 1);
  const NamedValue& first = answer.values.front();
  if (!first.value.is_number()) return;
  answer.value = first.value.as_double();
  answer.unit = first.unit;
}

}  // namespace

namespace {

// Quantities that cannot leave a range, in their kind's SI unit: an efficiency above 1 gives out
// more than it takes in (a coefficient of performance, of the same kind, may), nothing outruns
// light (at the 3e8 m/s that textbooks round it to), no temperature is below absolute zero, and
// no medium speeds light up. An incline rises at most straight up, and a latitude or an angle from
// the bottom of a hoop reaches at most a right angle.
// An empty role holds for every role of the kind.
struct KindBound {
  std::string_view kind;
  std::string_view role;
  double least;
  double most;
};
constexpr double kNoBound = std::numeric_limits<double>::infinity();
constexpr double kRightAngle = std::numbers::pi / 2.0;
constexpr std::array<KindBound, 8> kKindBounds = {
    KindBound{"efficiency", "plain", 0.0, 1.0},      KindBound{"efficiency", "carnot", 0.0, 1.0},
    KindBound{"speed", "", -3.0e8, 3.0e8},           KindBound{"temperature", "", 0.0, kNoBound},
    KindBound{"refractive_index", "", 1.0, kNoBound}, KindBound{"angle", "incline", 0.0, kRightAngle},
    KindBound{"angle", "latitude", 0.0, kRightAngle}, KindBound{"angle", "equilibrium", 0.0, kRightAngle}};
constexpr double kBoundSlack = 1e-12;

std::optional<KindBound> bound_of(const Relation& relation, std::string_view symbol) {
  for (const SymbolSpec& s : relation.symbols) {
    if (s.name != symbol) continue;
    for (const KindBound& b : kKindBounds) {
      if (s.kind == b.kind && (b.role.empty() || s.role == b.role)) return b;
    }
  }
  return std::nullopt;
}

std::string bound_text(double x) { return fmt::format("{:.6g}", x); }

// An angle reads in degrees, as questions state it: "120°".
std::string bound_text(const KindBound& bound, double x) {
  if (bound.kind == "angle") return fmt::format("{:.6g}°", x * 180.0 / std::numbers::pi);
  return bound_text(x);
}

std::string_view bound_name(const KindBound& bound, const Relation& relation, std::string_view symbol) {
  const SymbolSpec* spec = bound.kind == "angle" ? relation.symbol(symbol) : nullptr;
  return spec != nullptr && !spec->desc.empty() ? std::string_view(spec->desc) : bound.kind;
}

// "takes in 500 J and does 700 J of work": a solved or stated value outside its kind's range.
std::optional<std::string> impossible_value(const Pack& pack, std::string_view key, const AnswerRecord& answer) {
  const Relation* relation = find_by_key(pack.relations, key);
  if (relation == nullptr || answer.outcome != "SOLVED") return std::nullopt;
  auto outside = [&](std::string_view symbol, double value, bool stated) -> std::optional<std::string> {
    const std::optional<KindBound> bound = bound_of(*relation, symbol);
    if (!bound) return std::nullopt;
    const double slack = kBoundSlack * std::max(std::fabs(bound->least), std::fabs(bound->most) == kNoBound ? 1.0 : std::fabs(bound->most));
    if (stated && bound->kind == "angle" && (value > bound->most + slack || value < bound->least - slack)) {
      return fmt::format("The stated {} {} = {} is impossible: it must lie between {} and {}.", bound_name(*bound, *relation, symbol), symbol,
                         bound_text(*bound, value), bound_text(*bound, bound->least), bound_text(*bound, bound->most));
    }
    if (value > bound->most + slack) {
      return fmt::format("The stated values cannot hold together: they make the {} {} {}, above its bound of {}.",
                         bound_name(*bound, *relation, symbol), symbol, bound_text(*bound, value), bound_text(*bound, bound->most));
    }
    if (value < bound->least - slack) {
      return fmt::format("The stated values cannot hold together: they make the {} {} {}, below its bound of {}.",
                         bound_name(*bound, *relation, symbol), symbol, bound_text(*bound, value), bound_text(*bound, bound->least));
    }
    return std::nullopt;
  };
  if (answer.solved_for && answer.value) {
    if (std::optional<std::string> why = outside(*answer.solved_for, *answer.value, false)) return why;
  }
  for (const KnownQuantity& known : answer.known_quantities) {
    if (std::optional<std::string> why = outside(known.symbol, known.si, true)) return why;
  }
  return std::nullopt;
}

// "forms a virtual image" of a lens whose stated values put the image in front of it: the word
// and the values disagree on the answer's sign.
// The word whose sign the answer denies, and that sign.
struct DeniedSign {
  std::string word;
  std::string_view sign;
};

std::optional<DeniedSign> denied_sign(const Reading& reading, const AnswerRecord& answer) {
  if (answer.outcome != "SOLVED" || !answer.value) return std::nullopt;
  if (reading.negative_answer && *answer.value > 0.0) return DeniedSign{*reading.negative_answer, "negative"};
  if (reading.positive_answer && *answer.value < 0.0) return DeniedSign{*reading.positive_answer, "positive"};
  return std::nullopt;
}

// "thrown straight up at 20 m/s ... after 10 s": a body thrown up from where it stands comes back
// to that level; the stated values that put it far below it ask about a fall the question never
// states.
std::optional<std::string> below_launch(const Pack& pack, const Reading& reading, const AnswerRecord& answer) {
  const Relation* relation = find_by_key(pack.relations, reading.key);
  if (!reading.above_launch || relation == nullptr || answer.outcome != "SOLVED") return std::nullopt;
  std::optional<double> x, v0, v, a, t;
  for (const SiValue& known : answer.si) {
    const SymbolSpec* s = relation->symbol(known.symbol);
    if (s == nullptr) continue;
    if (s->kind == "length") x = known.value;
    if (s->kind == "speed") (s->role == "initial" ? v0 : v) = known.value;
    if (s->kind == "acceleration") a = known.value;
    if (s->kind == "time") t = known.value;
  }
  if (!x && v0 && a && t) x = *v0 * *t + *a * *t * *t / 2.0;
  const double slack = 1e-9 * std::max(1.0, v0 ? std::fabs(*v0) : 1.0);
  const bool below = x ? *x < -slack : (v && v0 && *v < -*v0 - slack);
  if (!below) return std::nullopt;
  return std::string("The stated values cannot hold together: they put the body thrown up below the level it was thrown from, "
                     "which the question does not say it falls to.");
}

std::string target_desc(const Pack& pack, const Reading& reading) {
  const Relation* relation = find_by_key(pack.relations, reading.key);
  const SymbolSpec* symbol = relation != nullptr && reading.target ? relation->symbol(*reading.target) : nullptr;
  return symbol != nullptr ? symbol->desc : std::string("answer");
}

}  // namespace

bool Reading::complete_in_setting() const {
  if (setting.empty() || !needs.empty() || unread > 0 || !unused.empty()) return false;
  return std::all_of(doubts.begin(), doubts.end(),
                     [&](const std::string& d) { return std::find(setting.begin(), setting.end(), d) != setting.end(); });
}

Json solve_reading(const Pack& pack, const Reading& reading, std::string_view label, const JsonArray& alternatives) {
  const CapabilityNameKind capability = capability_name_kind(pack, reading.key);
  const bool relation = capability.kind == "formula";
  Json inputs = Json::object();
  for (const NamedInput& input : reading.inputs) inputs.set(input.first, input_value_json(input.second));
  const Json target = reading.target ? Json(*reading.target) : Json();

  // The names of a reply and of its request all differ: each member is appended without a search.
  Json request = Json::object(3);
  request.add("key", reading.key);
  request.add("inputs", inputs);
  request.add("target", relation ? target : Json());

  Json reply = Json::object(11);
  reply.add("capability", reading.key);
  reply.add("name", capability.name);
  reply.add("kind", capability.kind);
  reply.add("inputs", std::move(inputs));
  reply.add("target", target);
  reply.add("request", std::move(request));
  reply.add("reading", std::string(label));
  if (!alternatives.empty()) reply.add("alternatives", Json(alternatives));
  if (!reading.complete()) {
    JsonArray needs(reading.needs.begin(), reading.needs.end());
    reply.add("outcome", "NEEDS_INPUT");
    reply.add("needs", Json(std::move(needs)));
    reply.add("message", incomplete_message(capability.name, reading));
    return reply;
  }
  AnswerRecord answer = solve(pack, reading.key, reading.inputs, relation ? reading.target : std::nullopt);
  if (!relation && reading.target) lead_with(answer, *reading.target);
  std::vector<std::string> notes = reading.notes;
  if (answer.outcome == "AMBIGUOUS" && relation && reading.angle_range && reading.target) {
    if (std::optional<AnswerRecord> one =
            answer_in_angle_range(pack, *find_by_key(pack.relations, reading.key), reading.inputs, *reading.target, *reading.angle_range)) {
      answer = std::move(*one);
      notes.push_back(fmt::format("Of the two angles the formula allows, the {} one is asked.", *reading.angle_range));
    }
  }
  const Relation* formula = relation ? find_by_key(pack.relations, reading.key) : nullptr;
  if (answer.outcome == "AMBIGUOUS" && formula != nullptr && reading.target &&
      (reading.asks_how_much || asks_extension(*formula, *reading.target))) {
    if (std::optional<AnswerRecord> one = answer_of_size(pack, *formula, reading.inputs, *reading.target)) {
      answer = std::move(*one);
      notes.push_back("Of the value and its negative that the formula allows, the size is asked.");
    }
  }
  if (label == "reader") {
    std::optional<std::string> why = impossible_value(pack, reading.key, answer);
    if (!why) why = below_launch(pack, reading, answer);
    if (!why && formula != nullptr) {
      if (std::optional<std::string> fast = relativistic_speed(*formula, answer)) {
        reply.add("outcome", "OUT_OF_SCOPE");
        reply.add("message", std::move(*fast));
        return reply;
      }
    }
    const std::optional<DeniedSign> denied = denied_sign(reading, answer);
    if (!why && denied && reading.sign_states_fact) {
      why = fmt::format("The stated values cannot hold together: the wording '{}' makes the {} {}, but they make it {}.", denied->word,
                        target_desc(pack, reading), denied->sign, bound_text(*answer.value));
    }
    if (why) {
      reply.add("outcome", "INVALID_INPUT");
      reply.add("message", std::move(*why));
      return reply;
    }
    if (denied) {
      // "What is its deceleration?" of a rate that comes out negative: which sign is asked is unread.
      Reading unread = reading;
      unread.negative_answer.reset();
      unread.positive_answer.reset();
      unread.doubts.push_back(fmt::format("the wording '{}' asks for a {} {}, which the stated values do not give", denied->word,
                                          denied->sign, target_desc(pack, reading)));
      return solve_reading(pack, unread, label, alternatives);
    }
  }
  if (answer.outcome == "SOLVED" && reading.asks_size && answer.value && *answer.value < 0.0) {
    notes.push_back(fmt::format("The size asked is that of {} = {} {}.", answer.target.value_or(""), float_repr(*answer.value),
                                answer.unit.value_or("")));
    answer.value = -*answer.value;
  }
  reply.add("outcome", answer.outcome);
  std::string message = answer.outcome == "SOLVED" ? std::string(capability.name) + "." : answer.message;
  if (answer.outcome == "SOLVED") {
    for (const std::string& note : notes) message += " " + note;
  }
  reply.add("message", std::move(message));
  reply.add("answer", answer_json(answer));
  return reply;
}

namespace {

// Whether the JSON forms of two values are equal, without building them for the common kinds.
// Json(double) writes every non-finite number as null and a finite one by its shortest repr,
// which tells apart any two doubles but 0 and -0 only by the sign. No float's repr is an int's.
bool same_input_value(const InputValue& a, const InputValue& b) {
  if (a.is_int() && b.is_int()) return a.int_value() == b.int_value();
  if (a.is_float() && b.is_float()) {
    const double x = a.float_value();
    const double y = b.float_value();
    if (!std::isfinite(x) || !std::isfinite(y)) return !std::isfinite(x) && !std::isfinite(y);
    return x == y && std::signbit(x) == std::signbit(y);
  }
  if (a.is_str() && b.is_str()) return a.str() == b.str();
  return json_values_equal(input_value_json(a), input_value_json(b));
}

}  // namespace

bool same_inputs(const NamedInputs& a, const NamedInputs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != b[i].first || !same_input_value(a[i].second, b[i].second)) return false;
  }
  return true;
}

Json json_text_value(std::string_view text) { return Json(text); }

JsonArray alternatives_list(const Pack& pack, std::span<const std::string> keys) {
  JsonArray out;
  out.reserve(keys.size());
  for (const std::string& key : keys) {
    Json item = Json::object();
    item.set("capability", key);
    item.set("name", capability_name_kind(pack, key).name);
    out.push_back(std::move(item));
  }
  return out;
}

CapabilityNameKind capability_name_kind(const Pack& pack, std::string_view key) {
  if (const Relation* r = find_by_key(pack.relations, key)) return {r->name, "formula"};
  if (const Procedure* p = find_by_key(pack.procedures, key)) return {p->name, "procedure"};
  return {};
}

std::vector<QueryWord> content_words(std::span<const QuestionToken> core, std::size_t limit) {
  std::vector<QueryWord> out;
  for (const QuestionToken& token : core) {
    if (out.size() >= limit) break;
    if (!is_word(token)) continue;
    // Most words have no apostrophe, and are read as they are.
    std::string spelled;
    std::string_view lower = token.lower;
    if (lower.find('\'') != std::string_view::npos) lower = spelled = without_apostrophes(lower);
    std::string word = normalize_word(lower);
    if (is_stop_word(word)) continue;
    // The words kept so far are few: each is its own first expansion.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const QueryWord& q) { return q.front().word == word; });
    if (seen) continue;
    out.push_back(QueryWord{Expansion{std::move(word), 1.0f}});
  }
  return out;
}

std::vector<std::string> question_words(std::span<const QuestionToken> tokens) {
  std::vector<std::string> out;
  out.reserve(tokens.size());  // one word a token mostly
  for (const QuestionToken& token : tokens) {
    if (!is_word(token)) continue;
    std::string_view rest = token.lower;
    while (true) {
      const std::size_t dash = rest.find('-');
      std::string_view piece = rest.substr(0, dash);
      // Most words have no apostrophe, and are copied as they are.
      if (piece.find('\'') != std::string_view::npos) {
        out.push_back(without_apostrophes(piece));
      } else if (!piece.empty()) {
        out.emplace_back(piece);
      }
      if (dash == std::string_view::npos) break;
      rest.remove_prefix(dash + 1);
    }
  }
  return out;
}

void keep_formula_readings(std::vector<Reading>& readings, const std::vector<Relation>& relations) {
  std::erase_if(readings, [&](const Reading& r) { return find_by_key(relations, r.key) == nullptr; });
}

std::optional<std::vector<std::string>> asked_output_words(const Pack& pack, const Reading& reading) {
  const Procedure* procedure = find_by_key(pack.procedures, reading.key);
  if (procedure == nullptr || !reading.target) return std::nullopt;
  auto output = std::find_if(procedure->outputs.begin(), procedure->outputs.end(),
                             [&](const OutputSpec& o) { return o.symbol == *reading.target; });
  if (output == procedure->outputs.end()) return std::nullopt;
  std::vector<std::string> words = head_words_of(output->meaning);
  if (words.empty()) return std::nullopt;
  for (std::string& w : words) w = normalize_word(w);
  return words;
}

bool reading_rivals(const Pack& pack, const Reading& r, const Reading& best) {
  if (r.score * 1.2f >= best.score) return true;
  if (!(r.score * 2.0f >= best.score)) return false;
  if (r.target && best.target && *r.target == *best.target) return true;
  std::optional<std::vector<std::string>> a = asked_output_words(pack, r);
  std::optional<std::vector<std::string>> b = asked_output_words(pack, best);
  return a && b && *a == *b;
}

const Reading* next_rival_reading(std::span<const Reading* const> complete, std::size_t& cursor, const Reading& best,
                                  const Pack& pack) {
  while (cursor < complete.size()) {
    const Reading* r = complete[cursor++];
    if (reading_rivals(pack, *r, best)) return r;
  }
  return nullptr;
}

std::vector<std::string> top_candidate_keys(std::span<const CapabilityScore> candidates, std::size_t n,
                                            const ReaderIndex& index) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < candidates.size() && i < n; ++i) {
    if (candidates[i].position < index.entries.size()) keys.push_back(index.entries[candidates[i].position].key);
  }
  return keys;
}

std::optional<Json> remove_answer(Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  JsonObject& members = reply.as_object();
  const auto it = std::find_if(members.begin(), members.end(), [](const JsonMember& m) { return m.key == "answer"; });
  if (it == members.end()) return std::nullopt;
  Json removed = std::move(it->value);
  if (it + 1 != members.end()) *it = std::move(members.back());
  members.pop_back();
  return removed;
}

bool top_reading_rivals(const Pack& pack, const Reading& best, const ReaderIndex& index, const Reading& top) {
  const Procedure* procedure = find_by_key(pack.procedures, best.key);
  if (procedure == nullptr) return false;
  const std::vector<std::string> keys = signature_keys(index, *procedure);
  if (std::find(keys.begin(), keys.end(), top.key) == keys.end()) return false;
  std::optional<std::vector<std::string>> t = asked_output_words(pack, top);
  std::optional<std::vector<std::string>> b = asked_output_words(pack, best);
  return t && b && *t == *b;
}

// "the maximum (Carnot) efficiency": a bracket of a few words only is an aside within the phrase.
// The position of its closing bracket, if the bracket opening at `at` is one.
std::optional<std::size_t> aside_end(std::span<const QuestionToken> tokens, std::size_t at, std::size_t to) {
  constexpr std::size_t kAsideWordLimit = 3;
  if (tokens[at].kind != TokenKind::Symbol || tokens[at].text != "(") return std::nullopt;
  for (std::size_t k = at + 1; k < to && k <= at + kAsideWordLimit + 1; ++k) {
    if (tokens[k].kind == TokenKind::Symbol && tokens[k].text == ")") {
      if (k == at + 1) return std::nullopt;
      return k;
    }
    if (!is_word(tokens[k])) return std::nullopt;
  }
  return std::nullopt;
}

namespace {

ValuePhrase read_value_phrase(std::span<const QuestionToken> tokens, std::size_t from, std::size_t to) {
  to = std::min(to, tokens.size());
  ValuePhrase phrase;
  std::size_t i = from;
  for (; i < to; ++i) {
    const QuestionToken& t = tokens[i];
    if (!is_word(t)) {
      // "Find: kinetic energy" lists what is asked after a colon.
      const bool opening_colon = i == from && t.text == ":";
      if (phrase.head.empty() && (t.kind == TokenKind::Number || t.text == "'" || t.text == "%" || opening_colon)) continue;
      if (const std::optional<std::size_t> close = aside_end(tokens, i, to)) {
        i = *close;
        continue;
      }
      break;
    }
    std::string word = without_apostrophes(t.lower);
    if (phrase.head.empty()) {
      // "the magnitude of the torque" asks the torque.
      if (listed(kMeasureNouns, word) && i + 1 < to && is_word(tokens[i + 1]) && tokens[i + 1].lower == "of") {
        ++i;
        continue;
      }
      if (!listed(kPhraseFillers, word)) phrase.head.push_back(std::move(word));
      continue;
    }
    // "the number of moles" names one quantity.
    const bool number_of = word == "of" && phrase.head.size() == 1 && phrase.head.front() == "number";
    if (is_phrase_connective(word) && !number_of) break;
    // "its potential energy relative to the floor": a reference, not a word of the quantity.
    if (word == "relative" && i + 1 < to && is_word(tokens[i + 1]) && tokens[i + 1].lower == "to") break;
    if (ends_head_as_verb(word, phrase.head)) break;
    phrase.head.push_back(std::move(word));
    if (phrase.head.size() == kHeadWordLimit) {
      ++i;  // the next token can still open the "of"-phrase
      break;
    }
  }
  if (phrase.head.empty() || i >= to || !is_word(tokens[i])) return phrase;
  if (!listed(kOfPhraseStarters, tokens[i].lower)) return phrase;
  phrase.of_opener = tokens[i].lower;
  for (++i; i < to && phrase.of_words.size() < kOfWordLimit; ++i) {
    if (!is_word(tokens[i])) break;
    std::string word = without_apostrophes(tokens[i].lower);
    if (listed(kOfPhraseFillers, word)) continue;
    if (is_phrase_connective(word)) break;
    phrase.of_words.push_back(std::move(word));
  }
  return phrase;
}

}  // namespace

// "How much heat does it give to ...": a verb after its subject or an auxiliary is the clause's
// own verb, not a question's opening.
// Words after which "which" still asks: "in which", "and which".
constexpr std::array<std::string_view, 12> kBeforeAskingWhich = {"in", "at", "of", "by", "to", "for", "from", "with", "on",
                                                                 "and", "or", "but"};

// "At what angular speed must the ring rotate to give ... an acceleration of 9.8 m/s^2?": a verb of
// purpose after "to" asks nothing where a question word opens its sentence.
constexpr std::array<std::string_view, 3> kOpeningQuestionWords = {"what", "which", "how"};

bool asked_earlier_in_sentence(std::span<const QuestionToken> tokens, std::size_t at) {
  for (std::size_t k = at; k-- > 0;) {
    if (tokens[k].kind == TokenKind::Symbol && tokens[k].text.size() == 1 && std::string_view(".?!;").find(tokens[k].text[0]) != std::string_view::npos) {
      return false;
    }
    if (is_word(tokens[k]) && listed(kOpeningQuestionWords, tokens[k].lower)) return true;
  }
  return false;
}

// "... along the handle, which makes 35° with the floor. Work done by her?": a "which" after a comma
// whose sentence ends in a full stop, with more text after it, is about the noun before.
bool relative_which(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || tokens[i].lower != "which" || tokens[i - 1].text != ",") return false;
  for (std::size_t k = i + 1; k < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Symbol) continue;
    if (tokens[k].text == "?") return false;
    if (tokens[k].text == "." || tokens[k].text == "!" || tokens[k].text == ";") return k + 1 < tokens.size();
  }
  return false;
}

bool follows_subject(std::span<const QuestionToken> tokens, std::size_t i) {
  if (relative_which(tokens, i)) return true;
  if (i == 0 || !is_word(tokens[i - 1])) return false;
  if (is_subject_pronoun(tokens[i - 1].lower) || is_auxiliary_verb(tokens[i - 1].lower)) return true;
  if (tokens[i - 1].lower == "to" && asked_earlier_in_sentence(tokens, i - 1)) return true;
  // "the resistance of a lamp which draws 0.5 A": after a noun, "which" opens a clause about it.
  if (tokens[i].lower == "which" && !listed(kBeforeAskingWhich, tokens[i - 1].lower)) return true;
  // "the mode in which they move", "the speed at which it lands": a preposition's "which" with a
  // subject of its own opens a clause about the noun before it.
  if (tokens[i].lower == "which" && i + 1 < tokens.size() && is_word(tokens[i + 1]) && is_subject_pronoun(tokens[i + 1].lower)) {
    return true;
  }
  // "What specific heat capacity do these data give?": the auxiliary a few words before opens the
  // subject of the clause's own verb.
  constexpr std::size_t kSubjectWordLimit = 3;
  for (std::size_t k = i - 1, words = 0; k-- > 0 && words < kSubjectWordLimit; ++words) {
    if (!is_word(tokens[k])) return false;
    if (is_auxiliary_verb(tokens[k].lower)) return true;
  }
  return false;
}

bool is_mark(const QuestionToken& t, std::string_view marks) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && marks.find(t.text.front()) != std::string_view::npos;
}

constexpr std::string_view kSentenceMarks = ".?!;";
constexpr std::string_view kClauseMarks = ".?!;:,(";

// "b = 6 kg/s - damped angular frequency?": a dash with a space on each side parts two clauses.
bool is_spaced_dash(std::span<const QuestionToken> tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Symbol && tokens[i].text == "-" && tokens[i].after_space && i + 1 < tokens.size() &&
         tokens[i + 1].after_space;
}

// "u = 0, a = 2 m/s^2, t = 3 s -> v?": an arrow ("->", "=>", "\u2192") parts the data from what is asked.
bool is_arrow(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Symbol) return false;
  if (tokens[i].text == "\u2192") return true;
  return tokens[i].text == ">" && !tokens[i].after_space && i > 0 && (tokens[i - 1].text == "-" || tokens[i - 1].text == "=");
}

// The first token of the clause that holds token `at`: after the last clause mark before it.
std::size_t clause_start(std::span<const QuestionToken> tokens, std::size_t at) {
  for (std::size_t i = at; i-- > 0;) {
    if (is_mark(tokens[i], kClauseMarks) || tokens[i].text == "\u2014" || is_spaced_dash(tokens, i) || is_arrow(tokens, i)) return i + 1;
  }
  return 0;
}

// "Its speed is what?", "the charge on the capacitor is what", "the current through it = ?": the
// asked quantity stands before the question word or the "=", which ends the clause.
std::optional<std::size_t> asked_before(std::span<const QuestionToken> tokens, std::size_t at) {
  const bool closes = at + 1 >= tokens.size() || is_mark(tokens[at + 1], kSentenceMarks);
  if (!closes || at == 0) return std::nullopt;
  const QuestionToken& before = tokens[at - 1];
  const bool copula = (is_word(before) && (before.lower == "is" || before.lower == "was" || before.lower == "are")) ||
                      before.text == "=";
  if (!copula) return std::nullopt;
  const std::size_t start = clause_start(tokens, at);
  if (start + 1 >= at || !is_word(tokens[start])) return std::nullopt;
  return start;
}

// "... vacuum in between. capacitance?": with no question word, the last clause before a closing "?".
// "..., then its momentum will be", "Its speed is": a closing clause that stops at its verb asks
// for what it names.
constexpr std::array<std::string_view, 3> kOpenCopulas = {"is", "be", "equals"};

// "Moment of inertia of a hollow ball of mass 450 g, about an axis through the centre?", "Rest
// energy of an electron, m = 9.1e-31 kg?": a closing clause that opens with a preposition, or
// gives a symbol its value, names no quantity; the clause before it in its sentence does. So does
// one that states a condition: "..., same direction as motion?", "..., ignoring friction?".
constexpr std::array<std::string_view, 12> kAsideOpeners = {"about", "around", "through", "along",     "with",     "at",
                                                            "in",    "same",   "ignoring", "neglecting", "assuming", "taking"};
constexpr std::size_t kClauseStepLimit = 3;

std::size_t naming_clause_start(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
  for (std::size_t step = 0; step < kClauseStepLimit && start > 1; ++step) {
    const bool aside = is_word(tokens[start]) && listed(kAsideOpeners, tokens[start].lower);
    const bool stating = start + 2 < end && tokens[start + 1].text == "=" &&
                         std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(start + 2), tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                     [](const QuestionToken& t) { return t.kind == TokenKind::Number; });
    const QuestionToken& mark = tokens[start - 1];
    if (!(aside || stating) || !(mark.text == "," || mark.text == ":")) return start;
    end = start - 1;
    start = clause_start(tokens, end);
  }
  return start;
}

// "acceleration (sign: + if m1 goes down)?": a bracket right before the closing "?" is an aside,
// whatever marks it holds; the clause before it asks. The position of its "(", else `at`.
std::size_t before_closing_aside(std::span<const QuestionToken> tokens, std::size_t at) {
  if (at == 0 || tokens[at - 1].kind != TokenKind::Symbol || tokens[at - 1].text != ")") return at;
  for (std::size_t k = at - 1; k-- > 0;) {
    if (tokens[k].kind != TokenKind::Symbol) continue;
    if (tokens[k].text == ")") return at;
    if (tokens[k].text == "(") return k > 0 && is_word(tokens[k - 1]) ? k : at;
  }
  return at;
}

// "slow mode angular frequency? (g=9.8)": a bracket after the closing "?" adds data, it asks
// nothing. Where the question ends before such a bracket, else the token count.
// "speed of glider 2 after? take glider 1 direction as positive": an instruction after the closing
// "?" states a convention or a value; it asks nothing.
constexpr std::array<std::string_view, 6> kInstructionOpeners = {"take", "taking", "assume", "use", "let", "treat"};

std::size_t end_before_trailing_instruction(std::span<const QuestionToken> tokens) {
  std::size_t mark = tokens.size();
  while (mark > 0 && !is_mark(tokens[mark - 1], "?")) --mark;
  if (mark == 0 || mark >= tokens.size() || !is_word(tokens[mark]) || !listed(kInstructionOpeners, tokens[mark].lower)) {
    return tokens.size();
  }
  return mark;
}

std::size_t end_before_trailing_bracket(std::span<const QuestionToken> tokens) {
  if (const std::size_t instructed = end_before_trailing_instruction(tokens); instructed < tokens.size()) return instructed;
  std::size_t end = tokens.size();
  while (end > 0 && is_mark(tokens[end - 1], ".")) --end;
  if (end == 0 || tokens[end - 1].kind != TokenKind::Symbol || tokens[end - 1].text != ")") return tokens.size();
  for (std::size_t k = end - 1; k-- > 0;) {
    if (tokens[k].kind != TokenKind::Symbol) continue;
    if (tokens[k].text == ")") return tokens.size();
    if (tokens[k].text == "(") return k > 0 && is_mark(tokens[k - 1], "?") ? k : tokens.size();
  }
  return tokens.size();
}

// "v0 = 3 m/s, a = 2 m/s^2, x = 10 m, final speed": with no "?" at all, a last clause of a few
// words, no number among them, after data, names what is asked.
constexpr std::size_t kUnmarkedFragmentWords = 3;

std::optional<std::size_t> unmarked_fragment(std::span<const QuestionToken> tokens, std::size_t end) {
  if (std::any_of(tokens.begin(), tokens.end(), [](const QuestionToken& t) { return is_mark(t, "?"); })) return std::nullopt;
  const std::size_t start = clause_start(tokens, end);
  if (start == 0 || end - start > kUnmarkedFragmentWords || !is_mark(tokens[start - 1], ",.;:")) return std::nullopt;
  const bool words = std::all_of(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                 [](const QuestionToken& t) { return is_word(t); });
  const bool after_data = std::any_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                      [](const QuestionToken& t) { return t.kind == TokenKind::Number; });
  if (!words || !after_data) return std::nullopt;
  return start;
}

// "m = 0.8 kg a = 12 m/s^2 F = ?": where values stand without commas, the one word before the
// closing "=" at `at` asks when a value ends right before it.
std::optional<std::size_t> symbol_after_value(std::span<const QuestionToken> tokens, std::size_t at) {
  if (at < 3 || at >= tokens.size() || tokens[at].text != "=" || !is_word(tokens[at - 1])) return std::nullopt;
  const std::size_t symbol = at - 1;
  for (std::size_t n = symbol; n-- > 0 && symbol - n <= kUnitTokenLimit + 1;) {
    if (tokens[n].kind != TokenKind::Number) continue;
    if (n > 0 && (tokens[n - 1].text == "^" || tokens[n - 1].text == "-")) continue;  // a unit's power
    // The word is no unit of the value: "1 kHz = ?" asks the clause. Before "=", a word set apart
    // from a longer unit names, where the unit would take it as a factor ("12 m/s^2 F = ?").
    const std::optional<StatedUnit> unit = unit_words(tokens, n);
    const std::size_t end = n + 1 + (unit ? unit->token_count : 0);
    if (end == symbol || (end == symbol + 1 && unit->token_count >= 2 && tokens[symbol].after_space)) return symbol;
    return std::nullopt;
  }
  return std::nullopt;
}

constexpr std::size_t kParticipleStem = 3;

bool states_a_doing(std::span<const QuestionToken> tokens, std::size_t start, std::size_t at) {
  if (start == 0 || start >= at || !is_word(tokens[start]) || !is_mark(tokens[start - 1], ",")) return false;
  const std::string& word = tokens[start].lower;
  if (word.size() < kParticipleStem + 3 || !ends_with(word, "ing")) return false;
  return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(at),
                     [](const QuestionToken& t) { return t.kind == TokenKind::Number; });
}

std::optional<std::size_t> closing_fragment(std::span<const QuestionToken> tokens) {
  std::size_t end = end_before_trailing_bracket(tokens);
  while (end > 0 && !is_word(tokens[end - 1]) && !is_mark(tokens[end - 1], "?")) --end;
  if (end > 0 && is_word(tokens[end - 1]) && !listed(kOpenCopulas, tokens[end - 1].lower)) {
    if (std::optional<std::size_t> start = unmarked_fragment(tokens, end)) return start;
  }
  if (end > 1 && is_word(tokens[end - 1]) && listed(kOpenCopulas, tokens[end - 1].lower)) {
    const std::size_t start = clause_start(tokens, end - 1);
    if (start == 0 || start + 1 >= end - 1 || !is_word(tokens[start])) return std::nullopt;
    return start;
  }
  if (end == 0 || !is_mark(tokens[end - 1], "?")) return std::nullopt;
  std::size_t at = before_closing_aside(tokens, end - 1);
  while (at > 0 && !is_word(tokens[at - 1]) && tokens[at - 1].kind != TokenKind::Number) --at;  // "I = ?"
  std::size_t start = clause_start(tokens, at);
  // "The gauge pressure ... (density 13600 kg/m³) is?", "the precession rate (with sign)?": the
  // bracket is an aside of the clause, also where it closes the question.
  if (start > 0 && tokens[start - 1].text == "(") {
    const std::size_t last = std::min(at + 1, end);
    const auto close = std::find_if(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(last),
                                    [](const QuestionToken& t) { return t.text == ")"; });
    if (close != tokens.begin() + static_cast<std::ptrdiff_t>(last)) start = clause_start(tokens, start - 1);
  }
  // "angular momentum of a skater, I = 1.8 kg m^2, spinning at 12 rad/s?": a closing clause that a
  // participle opens and a value fills is data, and the question is the text's opening phrase.
  if (states_a_doing(tokens, start, at)) return std::nullopt;
  start = naming_clause_start(tokens, start, at);
  if (const std::optional<std::size_t> symbol = symbol_after_value(tokens, at)) start = std::max(start, *symbol);
  // "... in series? and in parallel?": a closing question that opens with "and" or "or" goes on
  // from the one before it; its own words ask.
  if (start + 1 < at && is_word(tokens[start]) && (tokens[start].lower == "and" || tokens[start].lower == "or") &&
      is_word(tokens[start + 1])) {
    ++start;
  }
  if (start == 0 || start >= at || !is_word(tokens[start])) return std::nullopt;
  return start;
}

// "How large is the friction force?", "How strong is the field?": the size of the quantity named
// after the verb is asked.
constexpr std::array<std::string_view, 4> kSizeWords = {"large", "big", "great", "strong"};
constexpr std::array<std::string_view, 4> kCopulas = {"is", "are", "was", "were"};

std::size_t asked_phrase_start(std::span<const QuestionToken> tokens, TokenRange range) {
  const std::size_t at = range.start;
  const bool sized = at + 3 < range.end && at + 3 < tokens.size() && tokens[at].lower == "how" && is_word(tokens[at + 1]) &&
                     listed(kSizeWords, tokens[at + 1].lower) && is_word(tokens[at + 2]) && listed(kCopulas, tokens[at + 2].lower) &&
                     is_word(tokens[at + 3]) && !is_subject_pronoun(tokens[at + 3].lower);
  return sized ? at + 3 : at + 1;
}

namespace {

// "Work out the current": the "out" of "work out" asks as "find" does, at the start of its clause.
// "..., work out = ?" names the work put out.
bool works_out(std::span<const QuestionToken> tokens, std::size_t i) {
  // Asked of every word: compared as views, by length first, and the word itself before its neighbours.
  if (i == 0 || i >= tokens.size() || std::string_view(tokens[i].lower) != "out") return false;
  const bool named = i + 1 < tokens.size() && (std::string_view(tokens[i + 1].text) == "=" || std::string_view(tokens[i + 1].text) == "?");
  return is_word(tokens[i - 1]) && std::string_view(tokens[i - 1].lower) == "work" && clause_start(tokens, i - 1) == i - 1 && !named;
}

}  // namespace

bool asks_at(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && is_word(tokens[i]) && (is_question_verb(tokens[i].lower) || works_out(tokens, i));
}

namespace {

thread_local QuestionVerbMemo* current_verb_memo = nullptr;

// "What acceleration is needed (give the sign)?": a bracket right before the closing "?" instructs;
// its verb asks nothing. Where such a bracket opens, else the token count.
std::size_t closing_instruction_start(std::span<const QuestionToken> tokens) {
  std::size_t end = tokens.size();
  while (end > 0 && is_mark(tokens[end - 1], ".")) --end;
  if (end == 0 || !is_mark(tokens[end - 1], "?")) return tokens.size();
  const std::size_t open = before_closing_aside(tokens, end - 1);
  return open < end - 1 ? open : tokens.size();
}

// "Find the current needed ... to give a field of 0.2 mT": a question verb after "to" says what the
// asked quantity does, where a question verb before it asks.
bool purpose_verb(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || !is_word(tokens[i - 1]) || tokens[i - 1].lower != "to") return false;
  for (std::size_t k = 0; k + 1 < i; ++k) {
    if (is_word(tokens[k]) && is_question_verb(tokens[k].lower) && !follows_subject(tokens, k)) return true;
  }
  return false;
}

TokenRange find_question_verb(std::span<const QuestionToken> tokens) {
  TokenRange range{0, tokens.size()};
  bool found = false;
  const std::size_t instruction = closing_instruction_start(tokens);
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (!is_word(tokens[i]) || (i > instruction && i + 1 < tokens.size())) continue;
    if ((is_question_verb(tokens[i].lower) && !follows_subject(tokens, i) && !purpose_verb(tokens, i)) || opens_where_question(tokens, i) ||
        works_out(tokens, i)) {
      range.start = i;
      found = true;
      break;
    }
  }
  std::optional<std::size_t> before;
  if (found) before = asked_before(tokens, range.start);
  if (!found) before = closing_fragment(tokens);
  if (before) range.start = *before;
  for (std::size_t i = range.start + 1; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (is_mark(t, kSentenceMarks) || (before && (t.text == "=" || (is_word(t) && is_question_verb(t.lower))))) {
      range.end = i;
      break;
    }
  }
  return range;
}

}  // namespace

QuestionVerbMemo::QuestionVerbMemo(std::span<const QuestionToken> tokens) : tokens_(tokens), outer_(current_verb_memo) {
  current_verb_memo = this;
}

QuestionVerbMemo::~QuestionVerbMemo() { current_verb_memo = outer_; }

TokenRange question_verb(std::span<const QuestionToken> tokens) {
  QuestionVerbMemo* memo = current_verb_memo;
  if (memo == nullptr || tokens.data() != memo->tokens_.data() || tokens.size() != memo->tokens_.size()) {
    return find_question_verb(tokens);
  }
  if (!memo->verb_) memo->verb_ = find_question_verb(tokens);
  return *memo->verb_;
}

ValuePhrase value_phrase_words(std::span<const QuestionToken> tokens, std::size_t from, std::size_t to) {
  QuestionVerbMemo* memo = current_verb_memo;
  if (memo == nullptr || tokens.data() != memo->tokens_.data() || tokens.size() != memo->tokens_.size()) {
    return read_value_phrase(tokens, from, to);
  }
  for (const QuestionVerbMemo::PhraseAt& known : memo->phrases_) {
    if (known.from == from && known.to == to) return known.phrase;
  }
  return memo->phrases_.emplace_back(QuestionVerbMemo::PhraseAt{from, to, read_value_phrase(tokens, from, to)}).phrase;
}

bool asks_for_size(std::span<const QuestionToken> tokens) {
  if (tokens.empty()) return false;
  const TokenRange range = question_verb(tokens);
  const std::size_t end = std::min(range.end, tokens.size());
  if (asked_phrase_start(tokens, range) == range.start + 3) return true;  // "How large is ..."
  for (std::size_t i = range.start; i + 1 < end; ++i) {
    if (!is_word(tokens[i])) return false;
    const std::string& word = tokens[i].lower;
    if (listed(kMeasureNouns, word) && word != "strength") return tokens[i + 1].lower == "of";
    if (i > range.start && !listed(kPhraseFillers, word)) return false;
  }
  return false;
}

std::vector<std::string> asked_phrase_words(std::span<const QuestionToken> tokens) {
  if (tokens.empty()) return {};
  const TokenRange range = question_verb(tokens);
  const QuestionToken& at = tokens[range.start];
  if (opens_where_question(tokens, range.start)) return where_phrase_words(tokens, range);
  if (asks_at(tokens, range.start)) {
    std::vector<std::string> head = value_phrase_words(tokens, asked_phrase_start(tokens, range), range.end).head;
    if (at.lower == "what" && weighs_question(tokens, range, head)) return {"weight"};
    // "How much does she weigh there?" asks the same.
    if (at.lower == "how" && range.start + 1 < tokens.size() && tokens[range.start + 1].lower == "much") {
      const bool much = !head.empty() && head.front() == "much";
      if (weighs_question(tokens, range, much ? std::vector<std::string>(head.begin() + 1, head.end()) : head)) return {"weight"};
    }
    return head;
  }
  if (is_word(at) && (range.start > 0 || !listed(decision_openings, at.lower))) {
    return value_phrase_words(tokens, range.start, range.end).head;
  }
  return {};
}

std::vector<std::string> asked_phrase_with_of_words(std::span<const QuestionToken> tokens) {
  if (tokens.empty()) return {};
  const TokenRange range = question_verb(tokens);
  const QuestionToken& at = tokens[range.start];
  ValuePhrase phrase;
  if (asks_at(tokens, range.start)) {
    phrase = value_phrase_words(tokens, asked_phrase_start(tokens, range), range.end);
  } else if (is_word(at) && (range.start > 0 || !listed(decision_openings, at.lower))) {
    phrase = value_phrase_words(tokens, range.start, range.end);
  }
  std::vector<std::string> words = std::move(phrase.head);
  if (words.empty() || phrase.of_words.empty()) return words;
  words.push_back(std::move(phrase.of_opener));
  words.insert(words.end(), std::make_move_iterator(phrase.of_words.begin()), std::make_move_iterator(phrase.of_words.end()));
  return words;
}

std::vector<std::string> without_of_fillers(std::span<const std::string> words) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The opener itself stays: "coefficient of performance".
    const bool opener = i > 0 && listed(kOfPhraseStarters, words[i]) && !listed(kOfPhraseStarters, words[i - 1]);
    if (opener || !listed(kOfPhraseFillers, words[i])) out.push_back(words[i]);
  }
  return out;
}

std::vector<const OutputSpec*> outputs_named_by_word(std::span<const OutputSpec> outputs, std::string_view word) {
  std::vector<const OutputSpec*> out;
  for (const OutputSpec& o : outputs) {
    const std::vector<std::string> head = head_words_of(o.meaning);
    bool named = !head.empty() && normalize_word(head.back()) == word;
    const std::string symbol = lower_unicode(o.symbol);
    std::string_view rest = symbol;
    while (!named) {
      const std::size_t cut = rest.find('_');
      std::string_view piece = rest.substr(0, cut);
      named = !piece.empty() && normalize_word(piece) == word;
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    if (named) out.push_back(&o);
  }
  return out;
}

std::vector<OutputCandidate> score_output_candidates(std::span<const OutputSpec* const> candidates,
                                                     std::span<const std::vector<std::string>> word_sets,
                                                     std::string_view word, const Procedure& procedure,
                                                     std::span<const std::string> asked_set,
                                                     std::span<const std::string> asked) {
  std::vector<OutputCandidate> out;
  for (const OutputSpec* o : candidates) {
    const auto position = static_cast<std::size_t>(o - procedure.outputs.data());
    if (position >= word_sets.size()) continue;
    const std::vector<std::string>& set = word_sets[position];
    if (!contains(set, word)) continue;
    OutputCandidate c;
    c.symbol = o->symbol;
    c.hits = static_cast<std::size_t>(std::count_if(asked.begin(), asked.end(), [&](const std::string& w) { return contains(set, w); }));
    std::set<std::string> rest;
    for (std::string& w : text_words(o->meaning)) {
      if (!contains(asked_set, w) && !is_data_set_noun(w)) rest.insert(std::move(w));
    }
    // A one-letter capital in a meaning ("resistor R") is a label that the question must name.
    for (const QuestionToken& t : tokenize_question(o->meaning)) {
      if (is_word(t) && is_capital_letter(t.text)) rest.insert("label " + t.text);
    }
    c.remainder = rest.size();
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace velk
