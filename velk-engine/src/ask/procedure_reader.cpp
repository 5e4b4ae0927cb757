// The procedure reader: one reading of a question against one procedure. Stated values go onto
// the typed inputs, then the asked output is found and its wording checked.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "ask/asked_parts.h"
#include "ask/gravity_multiples.h"
#include "ask/index.h"
#include "ask/output_checks.h"
#include "ask/phrase_list.h"
#include "ask/question_values.h"
#include "ask/values.h"
#include "ask/readings.h"
#include "ask/sign_conventions.h"
#include "ask/sign_words.h"
#include "ask/typed_values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/num.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// An optional input left empty although the question names it by a rare word of its meaning:
// the value written for it was not understood.
std::optional<std::string> mentioned_word(const InputSpec& input, const WordSet& question, const ReaderIndex& index,
                                          float threshold) {
  for (const std::string& word : text_words(input.meaning)) {
    if (is_dataset_noun(word)) continue;
    if (question.contains(word) && index.word_id(word) && index.word_weight(word) >= threshold) return word;
  }
  return std::nullopt;
}

// "A cyclist starts from rest": an implied value of the pack's terms goes to the one open input
// of its kind whose meaning starts with the implied role ("initial velocity").
void place_implied_values(ProcedureReadState& state, const Pack& pack, const Procedure& procedure, const ReaderIndex& index) {
  const Json* implied = pack.terms.is_object() ? pack.terms.find("implied") : nullptr;
  if (implied == nullptr || !implied->is_array()) return;
  const std::vector<std::string> words = question_words(state.tokens);
  const JsonArray& items = implied->as_array();
  // The index has read the items' phrases once: those that occur are found in one pass.
  const PhraseList& phrases = index.phrases->implied;
  const bool read_once = phrases.size() == items.size();
  const std::vector<std::uint32_t> occurring = read_once ? phrases.occurring(words) : std::vector<std::uint32_t>();
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Json& item = items[k];
    const Json* phrase = item.is_object() ? item.find("phrase") : nullptr;
    const Json* kind = item.find("kind");
    const Json* role = item.find("role");
    const Json* value = item.find("value");
    const Json* unit = item.find("unit");
    if (phrase == nullptr || kind == nullptr || role == nullptr || value == nullptr || unit == nullptr) continue;
    if (!phrase->is_string() || !kind->is_string() || !role->is_string() || !value->is_number() || !unit->is_string()) continue;
    const bool occurs = read_once ? std::binary_search(occurring.begin(), occurring.end(), static_cast<std::uint32_t>(k))
                                  : phrase_occurs(phrase->as_string(), words);
    if (!occurs) continue;
    const InputSpec* open = nullptr;
    std::size_t count = 0;
    for (const InputSpec& input : procedure.inputs) {
      if (input.kind != kind->as_string() || !starts_with(input.meaning, role->as_string() + " ")) continue;
      ++count;
      open = &input;
    }
    if (count != 1 || state.placed.contains(open->symbol)) continue;
    state.placed.insert_or_assign(open->symbol, InputValue{float_repr(value->as_double()) + " " + unit->as_string()});
  }
}

// "accelerates at 2.5 m/s^2 for 4.0 s ... how far she travels during the 4.0 s": a value stated
// again, where the procedure takes only one value of its kind, is the one value.
void skip_unplaceable_values(ProcedureReadState& state, const Pack& pack, const Procedure& procedure) {
  const std::span<const QuestionToken> t = state.tokens;
  struct Seen {
    std::string text;
    Dimension dimension;
  };
  std::vector<Seen> seen;
  const bool every_input_dimensioned = std::all_of(procedure.inputs.begin(), procedure.inputs.end(), [&](const InputSpec& input) {
    const QuantityKind* kind = pack.kind(input.kind);
    return kind != nullptr && !is_dimensionless(kind->dim);
  });
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != TokenKind::Number || (i > 0 && t[i - 1].text == "^")) continue;
    // "worksheet #4", "Question 3": a number that labels or counts, where every input has a unit.
    if (every_input_dimensioned && is_label_number(t, i)) {
      state.used[i] = true;
      continue;
    }
    const std::optional<StatedUnit> unit = unit_words(t, i);
    if (!unit || is_dimensionless(unit->unit.dimension)) continue;
    const std::string text = t[i].text + " " + unit->text;
    const bool again = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
      return s.text == text && same_dimension(s.dimension, unit->unit.dimension);
    });
    const auto takers = std::count_if(procedure.inputs.begin(), procedure.inputs.end(), [&](const InputSpec& input) {
      const QuantityKind* kind = pack.kind(input.kind);
      return kind != nullptr && same_dimension(kind->dim, unit->unit.dimension);
    });
    if (again && takers == 1) {
      for (std::size_t k = 0; k <= unit->token_count && i + k < t.size(); ++k) state.used[i + k] = true;
    }
    seen.push_back({text, unit->unit.dimension});
    i += unit->token_count;
  }
}

// The situation tags that the question's phrases set.
WordSet situation_tags(const Pack& pack, const ReaderIndex& index, std::span<const std::string> words) {
  WordSet tags;
  const JsonArray& context = term_list(pack.terms, "context");
  for (const std::uint32_t i : index.phrases->context.occurring(words)) tags.insert(member_text(context[i], "tag"));
  return tags;
}

// "g = 9.8 m/s^2" written in the question: the position of its number, which the assignments
// pass has counted as a value of another capability.
std::optional<std::size_t> stated_gravity(std::span<const QuestionToken> t, const Pack& pack) {
  const QuantityKind* acceleration = pack.kind("acceleration");
  if (acceleration == nullptr) return std::nullopt;
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || t[i].text != "g" || t[i + 1].text != "=" || t[i + 2].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(t, i + 2);
    if (unit && same_dimension(unit->unit.dimension, acceleration->dim)) return i + 2;
  }
  return std::nullopt;
}

// "A ball is thrown straight up at 20 m/s ... taking g = 9.8 m/s^2": a body thrown up or falling
// freely accelerates at g, which the stated velocity's direction signs: against a throw upwards,
// along a fall from rest, or as the question says which way is positive. Only where no
// acceleration is stated, on Earth.
void place_gravity_of_vertical_motion(ProcedureReadState& state, const Pack& pack, const ReaderIndex& index,
                                      const Procedure& procedure, std::vector<std::string>& notes) {
  const InputSpec* open = nullptr;
  for (const InputSpec& input : procedure.inputs) {
    if (input.kind != "acceleration") continue;
    if (open != nullptr) return;
    open = &input;
  }
  if (open == nullptr || state.placed.contains(open->symbol)) return;
  const std::vector<std::string> words = question_words(state.tokens);
  const WordSet tags = situation_tags(pack, index, words);
  if (tags.contains("non_earth") || tags.contains("accelerated")) return;
  const std::optional<bool> negative_gravity = vertical_gravity_negative(tags, words);
  // Downward positive makes the throw's stated speed negative too, which no value here says.
  if (!negative_gravity || (tags.contains("thrown_up") && !*negative_gravity)) return;
  const bool negative = *negative_gravity;
  const SymbolDefault* gravity = standard_gravity(pack);
  std::string value = gravity ? float_repr(gravity->value) + " " + gravity->unit : std::string();
  if (const std::optional<std::size_t> at = stated_gravity(state.tokens, pack)) {
    const std::optional<StatedUnit> unit = unit_words(state.tokens, *at);
    value = state.tokens[*at].text + " " + unit->text;
    if (state.unread > 0) --state.unread;
    if (gravity) {
      notes.push_back(fmt::format("It uses the stated g = {} in place of the model's {} {}.", value,
                                  float_repr(gravity->value), gravity->unit));
    }
  }
  if (value.empty()) return;
  state.placed.insert_or_assign(open->symbol, InputValue{(negative ? "-" : "") + value});
}

// "Taking its direction of motion as negative": of the signs of directions, only up or down of a
// throw or a fall is read, by the gravity placed above.
std::optional<std::string> unread_direction(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> tokens) {
  const std::vector<std::string> words = question_words(tokens);
  const std::optional<DirectionConvention> convention = direction_convention(words);
  if (!convention) return std::nullopt;
  const WordSet tags = situation_tags(pack, index, words);
  if (convention->vertical && (tags.contains("thrown_up") || tags.contains("free_fall"))) return std::nullopt;
  return fmt::format("the wording '{}' sets a sign this reader does not read", convention->phrase);
}

// "(a) her final velocity and (b) how far she travels": every asked part names one of the
// outputs, so the words of the asked clause ask nothing else, and a value beside them ("its
// displacement 2.0 s after the throw") is no result.
bool about_asked_words(std::string_view doubt) {
  constexpr std::array<std::string_view, 8> kAskedWordDoubts = {
      "the question does not name a result", "the result is the '",    "the question asks about '",
      "the question does not say which",      "the asked '",            "the question asks about a result of '",
      "the words before ",                    "the asked quantity is written as the symbol '"};
  return std::any_of(kAskedWordDoubts.begin(), kAskedWordDoubts.end(), [&](std::string_view d) { return starts_with(doubt, d); });
}

// A placed velocity and acceleration of opposite signs: the body may stop and come back.
bool may_turn_back(const NamedInputs& inputs, const Procedure& procedure) {
  std::vector<bool> negative;
  for (const InputSpec& input : procedure.inputs) {
    if (input.kind != "speed" && input.kind != "acceleration") continue;
    const auto placed = std::find_if(inputs.begin(), inputs.end(), [&](const NamedInput& named) { return named.first == input.symbol; });
    if (placed == inputs.end() || !placed->second.is_str()) return true;
    const std::string& text = placed->second.str();
    if (starts_with(text, "0 ") || starts_with(text, "0.0 ")) continue;
    negative.push_back(starts_with(text, "-"));
  }
  return std::adjacent_find(negative.begin(), negative.end(), std::not_equal_to<>()) != negative.end();
}

}  // namespace

Reading read_procedure(const Pack& pack, const ReaderIndex& index, const Procedure& procedure,
                       std::span<const QuestionToken> tokens) {
  ProcedureReadState state(tokens);
  skip_unplaceable_values(state, pack, procedure);
  place_stated_values(state, pack, procedure, index);
  place_implied_values(state, pack, procedure, index);

  Reading reading;
  reading.key = procedure.key;
  place_gravity_of_vertical_motion(state, pack, index, procedure, reading.notes);
  if (std::optional<std::string> doubt = unread_direction(pack, index, tokens)) state.doubts.push_back(std::move(*doubt));
  const WordSet question = normalized_question_words(tokens);
  const float threshold = significance_threshold(index);
  for (const InputSpec& input : procedure.inputs) {
    if (auto placed = state.placed.find(input.symbol); placed != state.placed.end()) {
      reading.inputs.emplace_back(input.symbol, std::move(placed->second));
    } else if (input.required) {
      reading.needs.push_back(input.symbol);
    } else if (input.type != "choice") {
      if (std::optional<std::string> word = mentioned_word(input, question, index, threshold)) {
        state.doubts.push_back(
            fmt::format("the question mentions '{}' of the optional input {}, which is not read", *word, input.symbol));
      }
    }
  }
  read_asked_output(state, pack, procedure, index);
  const AskedParts parts = asked_outputs(pack, procedure, tokens);
  reading.asked_outputs = parts.outputs;
  if (!reading.asked_outputs.empty()) {
    std::erase_if(state.doubts, about_asked_words);
    state.target = reading.asked_outputs.front();
    if (parts.path_length && may_turn_back(reading.inputs, procedure)) {
      state.doubts.emplace_back("the distance travelled is not the displacement of a motion that turns back");
    }
  } else if (part_letter_count(tokens) >= 2) {
    // "(a) its final velocity and (b) the force on it": a part this procedure does not give.
    state.doubts.emplace_back("the question asks in several parts");
  }

  reading.doubts = std::move(state.doubts);
  reading.target = std::move(state.target);
  reading.unread = state.unread;
  reading.bonus = state.bonus;
  return reading;
}

}  // namespace velk
