// The procedure reader: one reading of a question against one procedure. Stated values go onto
// the typed inputs, then the asked output is found and its wording checked.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "ask/index.h"
#include "ask/output_checks.h"
#include "ask/readings.h"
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

}  // namespace

Reading read_procedure(const Pack& pack, const ReaderIndex& index, const Procedure& procedure,
                       std::span<const QuestionToken> tokens) {
  ProcedureReadState state(tokens);
  place_stated_values(state, pack, procedure, index);
  place_implied_values(state, pack, procedure, index);

  Reading reading;
  reading.key = procedure.key;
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

  reading.doubts = std::move(state.doubts);
  reading.target = std::move(state.target);
  reading.unread = state.unread;
  reading.bonus = state.bonus;
  return reading;
}

}  // namespace velk
