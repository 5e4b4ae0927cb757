// Typed stated values.
//
//   inputs        type groups, kind dimensions, the input iterators and word sets
//   pass 1        explicit assignments: "r1 = 6 ohm", "t: 5 s"
//   pass 2        list values: parenthesised groups and runs of three or more numbers
//   lists         list values placed on list inputs, by the words before them or in order
//   pass 3        stated numbers placed on number inputs by the words around them
//   pass 4        choices said in the question
#include "ask/typed_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "ask/question_checks.h"
#include "ask/question_values.h"
#include "ask/readings.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "ask/index.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// Handed to assign_values with the table of lists; the table of stated numbers goes with
// kNumberMargin instead, so tuning one leaves the other pass as it is.
constexpr float kListMargin = 1.25f;
constexpr float kNumberMargin = 1.5f;
// Upper bound on the positions in one run. Tokens made by tokenize_question stop at 400, so with
// those a run ends well before this.
constexpr std::size_t kRunLimit = 2000;

// ---- inputs ----

bool is_number_like(const InputSpec& input) {
  // An input without a type counts as a number, so it takes part in pass 3 and refuses a bracketed
  // group in pass 1.
  return input.type.empty() || input.type == "number" || input.type == "integer";
}
bool is_list_type(const InputSpec& input) {
  return input.type == "vector" || input.type == "matrix" || input.type == "edges";
}
bool is_integer(const InputSpec& input) { return input.type == "integer"; }

// A kind the pack does not hold counts as dimensionless, like one whose exponents are all zero.
struct KindDimension {
  bool dimensioned = false;
  Dimension dimension;
};
// Both early cases return a dimension that means nothing, so callers test `dimensioned` before
// they compare `dimension`.
KindDimension kind_dimension(const Pack& pack, std::string_view kind) {
  const QuantityKind* found = pack.kind(kind);
  if (found == nullptr || is_dimensionless(found->dim)) return {};
  return {true, found->dim};
}

// `shape` is the nesting depth from list_shape: 1 for a flat list, 2 for a list of lists. A plain
// value (0) or deeper nesting (3 and up) fits no input.
bool fits_shape(const InputSpec& input, std::size_t shape) {
  if (input.type == "vector") return shape == 1;
  return (input.type == "matrix" || input.type == "edges") && shape == 2;
}

// The pointers lead into `inputs`, which must outlive the result. Declaration order is kept, and
// place_lists_in_order depends on it. Inputs that an earlier pass filled are left out, so each
// pass has to ask again after the one before it.
template <class Keep>
std::vector<const InputSpec*> open_inputs(std::span<const InputSpec> inputs, const ProcedureReadState& state, Keep keep) {
  std::vector<const InputSpec*> out;
  for (const InputSpec& input : inputs) {
    if (keep(input) && !state.placed.contains(input.symbol)) out.push_back(&input);
  }
  return out;
}

// The symbol is lower-cased, cut at "_" and each piece normalised, so "v_max" adds the words made
// from "v" and "max" to those of the meaning. Inputs and outputs share this function, which keeps
// their context scores comparable in read_numbers.
WordSet meaning_and_symbol_words(std::string_view meaning, std::string_view symbol) {
  WordSet words;
  for (std::string& w : text_words(meaning)) words.insert(std::move(w));
  const std::string lower = lower_unicode(symbol);
  for (std::string_view piece : nonempty_pieces(lower, '_')) words.insert(normalize_word(piece));
  return words;
}

// A doubt does not stop the reading: it is added to the list, and the passes go on and may still
// place the value it is about.
void add_doubt(ProcedureReadState& state, std::string text) { state.doubts.push_back(std::move(text)); }

// The length test comes first because front() must not be called on an empty string; it also rules
// out a token of several marks.
bool is_one_of(std::string_view text, std::string_view characters) {
  return text.size() == 1 && characters.find(text.front()) != std::string_view::npos;
}

// Saturates at the 64-bit limits; NaN gives 0.
std::int64_t saturated_integer(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kTop = 9223372036854775808.0;  // 2^63
  // The test is >= because 2^63 itself is one above the largest 64-bit integer, and casting a
  // double outside the range is undefined behaviour.
  if (value >= kTop) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kTop) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

bool is_whole(double value) { return value - std::trunc(value) == 0.0; }

// ---- pass 1: explicit assignments ----

// The model's symbols compare lower-cased ("K = 5" names K); the set is made on first need.
class KnownSymbols {
 public:
  explicit KnownSymbols(const ReaderIndex& index) : index_(index) {}
  // `lower` must already be lower-cased, as the `lower` field of a word token is; only the names
  // of the index are converted here.
  bool contains(std::string_view lower) {
    if (!lowered_) {
      lowered_.emplace();
      for (const std::string& name : index_.symbol_names) lowered_->insert(lower_unicode(name));
    }
    return lowered_->contains(lower);
  }

 private:
  // Held by reference, so the index must outlive this object; read_assignments keeps it as a local
  // for one call.
  const ReaderIndex& index_;
  std::optional<WordSet> lowered_;
};

// `v` is the position of the number. A dimensioned value comes back as text with its unit ("6
// ohm"), a pure one as a double. An empty result comes with a doubt and leaves the number
// unmarked, so pass 3 can still look at it.
std::optional<InputValue> assigned_number(ProcedureReadState& state, const Pack& pack, const InputSpec& input,
                                          std::size_t v) {
  const std::span<const QuestionToken> t = state.tokens;
  const KindDimension kind = kind_dimension(pack, input.kind);
  const std::optional<StatedUnit> unit = unit_words(t, v);
  if (kind.dimensioned) {
    if (unit && same_dimension(unit->unit.dimension, kind.dimension)) {
      // The unit's tokens are marked along with the number, so that a digit inside the unit is not
      // taken later for a stated number.
      for (std::size_t k = 1; k <= unit->token_count && v + k < t.size(); ++k) state.used[v + k] = true;
      return InputValue{t[v].text + " " + unit->text};
    }
    // "u = 0": nothing is nothing in any unit.
    const QuantityKind* record = pack.kind(input.kind);
    if (!unit && t[v].value == 0.0 && record != nullptr) return InputValue{t[v].text + " " + record->unit};
    add_doubt(state, fmt::format("{} needs a unit of its kind", input.symbol));
    return std::nullopt;
  }
  // A percent sign turns the number into a fraction: "e = 40 %" gives 0.4. The sign is marked here
  // because read_assignments marks just the name, the mark and the number.
  if (!unit || is_dimensionless(unit->unit.dimension)) {
    if (v + 1 < t.size() && t[v + 1].text == "%") {
      state.used[v + 1] = true;
      return InputValue{t[v].value / 100.0};
    }
    return InputValue{t[v].value};
  }
  add_doubt(state, fmt::format("{} is a pure number, but a unit is written after it", input.symbol));
  return std::nullopt;
}

// The kind of the token at `v` has to suit the type of the input. A mismatch, such as a number
// written for a list input, returns empty without a doubt, and the tokens stay free for the later
// passes.
std::optional<InputValue> assigned_value(ProcedureReadState& state, const Pack& pack, const InputSpec& input,
                                         std::size_t v) {
  const std::span<const QuestionToken> t = state.tokens;
  switch (t[v].kind) {
    case TokenKind::Number:
      if (!is_number_like(input)) return std::nullopt;
      return assigned_number(state, pack, input, v);
    case TokenKind::Group: {
      if (is_number_like(input)) return std::nullopt;
      std::optional<Json> list = place_value(t[v].text);
      if (!list) return std::nullopt;
      return InputValue{std::move(*list)};
    }
    case TokenKind::Word: {
      if (input.type != "choice" && input.type != "text") return std::nullopt;
      // The end of the text is tested first, so t[v + 1] is not read past the last token. "mode =
      // series, ..." is accepted, while "x = a + b" has "+" after the word and raises the doubt
      // instead of storing "a".
      const bool ends = v + 1 == t.size() || is_one_of(t[v + 1].text, ".,;!?") || t[v + 1].lower == "and";
      if (ends) return InputValue{t[v].text};
      add_doubt(state, fmt::format("{} is written as an expression this reader does not read", input.symbol));
      return std::nullopt;
    }
    case TokenKind::Symbol:
      return std::nullopt;
  }
  return std::nullopt;
}

// Looks at three tokens at a time: a word, "=" or ":", and a value. It runs before the other
// passes, so what is written outright takes its input and its tokens before the guesses from
// context begin.
void read_assignments(ProcedureReadState& state, const Pack& pack, const Procedure& procedure, const ReaderIndex& index) {
  const std::span<const QuestionToken> t = state.tokens;
  if (t.size() <= 2) return;
  KnownSymbols known(index);
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i].kind != TokenKind::Word || (t[i + 1].text != "=" && t[i + 1].text != ":")) continue;
    const auto input = std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                                    [&](const InputSpec& in) { return lower_unicode(in.symbol) == t[i].lower; });
    if (input == procedure.inputs.end()) {
      // A symbol of another capability: its value is read, but this procedure has no place for it.
      const bool value_token = t[i + 2].kind == TokenKind::Number || t[i + 2].kind == TokenKind::Group;
      if (value_token && known.contains(t[i].lower)) {
        // Marking the value keeps pass 3 from giving it to an input of this procedure by the words
        // around it; the count in `unread` records that it was left over.
        state.used[i + 2] = true;
        ++state.unread;
      }
      continue;
    }
    std::optional<InputValue> value = assigned_value(state, pack, *input, i + 2);
    if (!value) continue;
    // This has to be asked before the insert. In "r1 = 6 ohm, r1 = 8 ohm" the later value replaces
    // the earlier one, and the doubt tells that there were two.
    if (state.placed.contains(input->symbol)) add_doubt(state, fmt::format("{} is given twice", input->symbol));
    state.placed.insert_or_assign(input->symbol, std::move(*value));
    state.used[i] = state.used[i + 1] = state.used[i + 2] = true;
  }
}

// ---- pass 2: list values ----

bool is_paren_group(const QuestionToken& token) { return token.kind == TokenKind::Group && starts_with(token.text, "("); }

// The positions of a run of numbers from `p`: "1, 2, 3", "1, 2 and 3"; empty when shorter than 3.
std::vector<std::size_t> number_run(const ProcedureReadState& state, std::size_t p) {
  // The caller passes an unused number token as `p`. For "1, 2 and 3" the comma leads to 2, then
  // "and" leads to 3 and ends the run; ", and" is accepted as one separator. Numbers with units
  // form no run, because in "1 m, 2 m, 3 m" the token after 1 is neither a comma nor "and".
  const std::span<const QuestionToken> t = state.tokens;
  std::vector<std::size_t> run = {p};
  for (std::size_t q = p; run.size() < kRunLimit;) {
    std::size_t j = q + 1;
    const bool comma = j < t.size() && t[j].text == ",";
    if (comma) ++j;
    const bool last = j < t.size() && t[j].lower == "and";
    if (last) {
      ++j;
    } else if (!comma) {
      break;
    }
    // A number already taken by an assignment ends the run, so it is not read a second time as a
    // list item.
    if (j >= t.size() || t[j].kind != TokenKind::Number || state.used[j]) break;
    // "1, 2 and 3, 4": the number after "and" belongs to what follows it.
    if (last && j + 1 < t.size() && t[j + 1].text == ",") break;
    run.push_back(j);
    q = j;
    if (last) break;
  }
  // Two numbers are not enough for a list. "3 and 5" comes back empty, and read_lists leaves both
  // unmarked for pass 3 to place one by one.
  if (run.size() < 3) run.clear();
  return run;
}

// Fills `list_values` in text order, each list under the position of its first token. place_lists
// needs both: the position to find the words before a list, the order when those words do not
// decide.
void read_lists(ProcedureReadState& state, const Procedure& procedure) {
  const std::span<const QuestionToken> t = state.tokens;
  // Runs of bare numbers are gathered only for a procedure with a list input; otherwise "1, 2 and
  // 3" stays three single numbers for pass 3. Parenthesised groups are read either way.
  const bool list_input = std::any_of(procedure.inputs.begin(), procedure.inputs.end(), is_list_type);
  // Counted over the whole text, groups already used by an assignment included, so one free group
  // beside an assigned one still raises the doubt about pairs.
  const auto pairs = static_cast<std::size_t>(std::count_if(t.begin(), t.end(), is_paren_group));
  for (std::size_t p = 0; p < t.size(); ++p) {
    if (state.used[p]) continue;
    if (is_paren_group(t[p])) {
      if (pairs >= 2) add_doubt(state, "points written as pairs are read only by a documented form");
      if (std::optional<Json> list = place_value(t[p].text)) {
        state.list_values.emplace_back(p, std::move(*list));
      } else {
        add_doubt(state, "a list that is not a list of numbers");
      }
      // Marked even when the group could not be read, as the doubt already accounts for it.
      state.used[p] = true;
      continue;
    }
    if (!list_input || t[p].kind != TokenKind::Number) continue;
    const std::vector<std::size_t> run = number_run(state, p);
    if (run.empty()) continue;
    JsonArray items;
    items.reserve(run.size());
    for (std::size_t position : run) {
      state.used[position] = true;
      // A number that is infinite or NaN becomes a null item, which keeps the list's length and
      // the places of the other items.
      items.push_back(std::isfinite(t[position].value) ? Json(t[position].value) : Json());
    }
    state.list_values.emplace_back(p, Json(std::move(items)));
    p = run.back();
  }
}

// ---- lists placed ----

// One-to-one by the words before each list; true when every list was placed that way.
bool place_lists_by_context(ProcedureReadState& state, const std::vector<const InputSpec*>& inputs,
                            const ReaderIndex& index) {
  // `words` runs parallel to `inputs`, and both give the columns of the table; its rows are the
  // lists in text order. The pairs in the placement are indices into these two.
  std::vector<WordSet> words;
  for (const InputSpec* input : inputs) words.push_back(input_words(*input));
  ScoreTable table;
  bool any_score = false;
  for (const auto& [position, value] : state.list_values) {
    const std::vector<ContextWord> context = context_words(state.tokens, position, 0);
    const std::size_t shape = list_shape(value);
    std::vector<float> row;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      // A list of the wrong shape scores 0 whatever the words say, so "matrix" before a flat list
      // does not help it to a matrix input.
      row.push_back(fits_shape(*inputs[c], shape) ? context_score(context, words[c], index) : 0.0f);
      any_score = any_score || row.back() > 0.0f;
    }
    table.push_back(std::move(row));
  }
  const ValuePlacement placement = assign_values(table, kListMargin);
  // All or nothing: `placed` is written only when no list is left over. A false return therefore
  // leaves it untouched, and place_lists_in_order can start from the same open inputs.
  if (placement.rows_left.empty()) {
    for (const auto& [row, column] : placement.pairs) {
      state.placed.insert_or_assign(inputs[column]->symbol, InputValue{state.list_values[row].second});
    }
    return true;
  }
  // Without a single positive score the words gave no hint, and going by order needs no doubt;
  // with some score the hints were there but did not settle it.
  if (any_score) add_doubt(state, "which list is which is not clear from the words before them");
  return false;
}

// In order: each list takes the next input of its shape; a required input of another shape
// stops it.
void place_lists_in_order(ProcedureReadState& state, const std::vector<const InputSpec*>& inputs) {
  // `cursor` is the first input still on offer and never moves back. With inputs vector
  // (optional), matrix (required), vector: a flat list takes the first, a second flat list stops
  // at the matrix and counts as unread, and a list of lists then takes the matrix.
  std::size_t cursor = 0;
  for (const auto& [position, value] : state.list_values) {
    const std::size_t shape = list_shape(value);
    bool placed = false;
    for (std::size_t k = cursor; k < inputs.size(); ++k) {
      if (fits_shape(*inputs[k], shape)) {
        state.placed.insert_or_assign(inputs[k]->symbol, InputValue{value});
        cursor = k + 1;
        placed = true;
        break;
      }
      // The cursor stays on the required input, so a later list of the right shape can still take
      // it. Optional inputs before it are passed over for good.
      if (inputs[k]->required) {
        cursor = k;
        break;
      }
      if (k + 1 == inputs.size()) cursor = inputs.size();
    }
    if (!placed) ++state.unread;
  }
}

void place_lists(ProcedureReadState& state, const Procedure& procedure, const ReaderIndex& index) {
  if (state.list_values.empty()) return;
  const std::vector<const InputSpec*> inputs = next_list_input(procedure.inputs, state);
  // Scoring by context needs at least two lists and two inputs to tell apart. With fewer, or when
  // it returns false, the order of mention decides.
  if (state.list_values.size() >= 2 && inputs.size() >= 2 && place_lists_by_context(state, inputs, index)) return;
  place_lists_in_order(state, inputs);
}

// ---- pass 3: stated numbers ----

struct StatedNumber {
  // Index into the question's tokens; the number's text and value are looked up there and not
  // copied.
  std::size_t position = 0;
  bool percent = false;
  std::optional<StatedUnit> unit;
  std::vector<ContextWord> context;
};

// "connected first in series and then in parallel": the "first" after a value tells the order of
// events, not which input the value is, where the question goes on with "then".
bool sequence_adverb_follows(std::span<const QuestionToken> t, std::size_t from) {
  const bool then = std::any_of(t.begin(), t.end(), [](const QuestionToken& x) { return x.kind == TokenKind::Word && x.lower == "then"; });
  if (!then) return false;
  // Looks at no more than three words from `from` and stops at the first token that is not a word.
  // After "6 ohm" in "6 ohm connected first in series and then ...", "connected" is passed and
  // "first" is found second.
  for (std::size_t j = from, seen = 0; j < t.size() && seen < 3; ++j) {
    if (t[j].kind != TokenKind::Word) break;
    ++seen;
    if (t[j].lower == "first") return true;
  }
  return false;
}

// Collects the numbers no earlier pass has marked, in text order; this order makes the rows of the
// score table, which the placement by order of mention relies on.
std::vector<StatedNumber> stated_numbers(const ProcedureReadState& state) {
  const std::span<const QuestionToken> t = state.tokens;
  std::vector<StatedNumber> out;
  for (std::size_t s = 0; s < t.size(); ++s) {
    if (t[s].kind != TokenKind::Number || state.used[s]) continue;
    if (s > 0 && t[s - 1].text == "^") continue;  // the exponent of m/s^2
    StatedNumber n;
    n.position = s;
    n.percent = s + 1 < t.size() && t[s + 1].text == "%";
    n.unit = unit_words(t, s);
    // Tokens after the number that belong to the value: 1 for "%", else the length of the unit.
    // The words around the value are looked for beyond them.
    const std::size_t extra = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
    n.context = context_words(t, s, extra);
    // Left in, this "first" could match an input described as "first ..." and tie the value to it
    // by accident.
    if (sequence_adverb_follows(t, s + extra + 1)) std::erase_if(n.context, [](const ContextWord& c) { return c.word == "first"; });
    out.push_back(std::move(n));
  }
  return out;
}

bool without_dimension(const StatedNumber& n) { return !n.unit || is_dimensionless(n.unit->unit.dimension); }

// A dimensioned input wants a unit of its dimension, so a bare 0 does not fit here, although pass
// 1 accepts "u = 0". An integer input also refuses percentages: "50 %" would be stored as 0.5.
bool compatible(const StatedNumber& n, const InputSpec& input, const KindDimension& kind, double value) {
  if (kind.dimensioned) {
    if (!n.unit || !same_dimension(n.unit->unit.dimension, kind.dimension)) return false;
  } else if (!without_dimension(n)) {
    return false;
  }
  return !is_integer(input) || (is_whole(value) && !n.percent);
}

// A number that no word places may still go to the one required input left, when that input
// asks for nothing but a plain value ("the value") and the words around it name no result.
bool fits_leftover(const StatedNumber& n, const InputSpec& input, const Pack& pack, const Procedure& procedure,
                   const ReaderIndex& index, double value) {
  if (kind_dimension(pack, input.kind).dimensioned) return false;
  if (is_integer(input) && !is_whole(value)) return false;
  if (!without_dimension(n)) return false;
  for (const std::string& word : text_words(input.meaning)) {
    // One word of real content in the meaning is enough to refuse: the input then asks for
    // something particular that the question did not name. Words of a single character, such as
    // "x", are let through, and so is an empty meaning.
    if (!is_dataset_noun(word) && code_point_count(word) != 1) return false;
  }
  for (const OutputSpec& output : procedure.outputs) {
    WordSet words;
    for (std::string& w : text_words(output.meaning)) words.insert(std::move(w));
    // The words around the number point to a result, so it is probably not the missing input.
    if (context_score(n.context, words, index) > 0.0f) return false;
  }
  return true;
}

InputValue number_value(const StatedNumber& n, const InputSpec& input, const KindDimension& kind,
                        const QuestionToken& token) {
  if (kind.dimensioned) return InputValue{token.text + " " + (n.unit ? n.unit->text : std::string())};
  // "40 %" becomes 0.4, unless the input's meaning speaks of percent itself; then the number is
  // kept as written, 40.
  if (n.percent && lower_unicode(input.meaning).find("percent") == std::string::npos) {
    return InputValue{token.value / 100.0};
  }
  if (is_integer(input)) return InputValue{saturated_integer(token.value)};
  return InputValue{token.value};
}

// Inputs described as "first ..." and "second ..." of one kind take two values of that kind in
// the order of mention, when the words around the values score them alike.
void place_first_and_second(const std::vector<StatedNumber>& numbers, const std::vector<const InputSpec*>& inputs,
                            const std::vector<KindDimension>& kinds, const ScoreTable& table,
                            std::span<const QuestionToken> t, ValuePlacement& placement) {
  // Acts only when exactly two numbers are left. The one at rows_left[0] goes to the "first"
  // input, so the rows must be listed in text order.
  if (placement.rows_left.size() != 2 || placement.columns_left.size() < 2) return;
  std::optional<std::size_t> first, second;
  for (std::size_t c : placement.columns_left) {
    // inputs.size() is no valid column and serves as the mark for "more than one": a second "first
    // ..." input sets it, a third keeps it, and the test below then gives up.
    if (starts_with(inputs[c]->meaning, "first ")) first = first ? std::optional<std::size_t>(inputs.size()) : c;
    if (starts_with(inputs[c]->meaning, "second ")) second = second ? std::optional<std::size_t>(inputs.size()) : c;
  }
  if (!first || !second || *first == inputs.size() || *second == inputs.size()) return;
  if (inputs[*first]->kind != inputs[*second]->kind) return;
  const std::size_t a = placement.rows_left[0], b = placement.rows_left[1];
  for (std::size_t row : {a, b}) {
    for (std::size_t column : {*first, *second}) {
      // Each value must fit both inputs, or the swap would not be a real choice and the order of
      // mention would prove nothing.
      if (!compatible(numbers[row], *inputs[column], kinds[column], t[numbers[row].position].value)) return;
    }
    // Unequal scores mean that the words favour one input after all; the two numbers then stay
    // unplaced rather than go by order.
    if (table[row][*first] != table[row][*second]) return;
  }
  // Added at the end of `pairs`: read_numbers recognises these two by their index, which is not
  // below `by_words`.
  placement.pairs.emplace_back(a, *first);
  placement.pairs.emplace_back(b, *second);
  placement.rows_left.clear();
  std::erase(placement.columns_left, *first);
  std::erase(placement.columns_left, *second);
}

bool is_value_preposition(const QuestionToken& t) {
  constexpr std::array<std::string_view, 8> kPrepositions = {"after", "for", "in", "within", "during", "over", "through", "at"};
  return t.kind == TokenKind::Word && std::find(kPrepositions.begin(), kPrepositions.end(), t.lower) != kPrepositions.end();
}

// Words that give a direction apart from a value's sign ("2 m/s^2 to the left", "north at 20 m/s").
constexpr std::array<std::string_view, 24> kDirectionWords = {
    "left",      "right",      "leftward",  "rightward", "leftwards", "rightwards", "backward",  "backwards",
    "opposite",  "towards",    "toward",    "away",      "west",      "east",       "north",     "south",
    "westward",  "eastward",   "northward", "southward", "westwards", "eastwards",  "northwards", "southwards"};

// Looks at the whole question, not just the words near a value, and takes a word in whatever
// sense: "right" in "right angle" counts too.
bool gives_direction(std::span<const QuestionToken> t) {
  return std::any_of(t.begin(), t.end(), [](const QuestionToken& x) {
    return x.kind == TokenKind::Word && std::find(kDirectionWords.begin(), kDirectionWords.end(), x.lower) != kDirectionWords.end();
  });
}

// A value with a unit that only one input can take is all but placed ("moving at 5 m/s" for the
// one speed input), unless the question gives directions that the values' signs do not show.
void add_sole_fit(std::span<const QuestionToken> t, const StatedNumber& n, const std::vector<const InputSpec*>& inputs,
                  const std::vector<KindDimension>& kinds, double value, std::vector<float>& row) {
  if (gives_direction(t)) return;
  std::optional<std::size_t> only;
  for (std::size_t c = 0; c < inputs.size(); ++c) {
    if (!kinds[c].dimensioned || !compatible(n, *inputs[c], kinds[c], value)) continue;
    // A second input that fits ends the search with the row unchanged, since the unit alone no
    // longer decides.
    if (only) return;
    only = c;
  }
  // The bonus is added to the context score, not put in its place: a sole fit that scored 0.5
  // becomes 1.5. It also makes the row count as not silent in read_numbers.
  if (only) row[*only] += 1.0f;
}

// Scores each free number (row) against each open number input (column), lets assign_values pair
// them, then tries two fallbacks for what is left: the sole required input, and "first" with
// "second". The pairs are checked against the procedure's results before they are stored.
void read_numbers(ProcedureReadState& state, const Pack& pack, const Procedure& procedure, const ReaderIndex& index) {
  const std::span<const QuestionToken> t = state.tokens;
  const std::vector<StatedNumber> numbers = stated_numbers(state);
  if (numbers.empty()) return;
  const std::vector<const InputSpec*> inputs = next_number_input(procedure.inputs, state);
  std::vector<KindDimension> kinds;
  std::vector<WordSet> words;
  for (const InputSpec* input : inputs) {
    kinds.push_back(kind_dimension(pack, input->kind));
    words.push_back(input_words(*input));
  }
  ScoreTable table;
  for (const StatedNumber& n : numbers) {
    std::vector<float> row;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      const bool fits = compatible(n, *inputs[c], kinds[c], t[n.position].value);
      row.push_back(fits ? context_score(n.context, words[c], index) : 0.0f);
    }
    add_sole_fit(t, n, inputs, kinds, t[n.position].value, row);
    table.push_back(std::move(row));
  }
  ValuePlacement placement = assign_values(table, kNumberMargin);

  // The leftover rule asks for one number, one required input and a row of zeros; with a second
  // candidate on either side, or a word that scored, it would be a guess.
  if (placement.rows_left.size() == 1) {
    const std::size_t row = placement.rows_left.front();
    std::vector<std::size_t> required;
    for (std::size_t c : placement.columns_left) {
      if (inputs[c]->required) required.push_back(c);
    }
    const bool silent = std::all_of(table[row].begin(), table[row].end(), [](float cell) { return cell == 0.0f; });
    if (required.size() == 1 && silent &&
        fits_leftover(numbers[row], *inputs[required.front()], pack, procedure, index, t[numbers[row].position].value)) {
      placement.pairs.emplace_back(row, required.front());
      // Emptied so that the number is not counted as unread at the end.
      placement.rows_left.clear();
    }
  }

  // "decelerates at 3 m/s^2" makes the one stated acceleration negative (with several, the
  // wording is a doubt of the whole question).
  const QuantityKind* acceleration = pack.kind("acceleration");
  // Counts the accelerations among all free numbers, placed or not. A pack without the kind gives
  // a null pointer, and the count is then 0.
  const auto accelerations = std::count_if(numbers.begin(), numbers.end(), [&](const StatedNumber& n) {
    return acceleration != nullptr && n.unit && same_dimension(n.unit->unit.dimension, acceleration->dim);
  });
  const std::vector<std::string> said = question_words(t);
  const bool slowing = accelerations == 1 && (slowing_phrase(pack, said) || slowing_verb(said));

  // Must be taken before place_first_and_second appends its pairs; those at or beyond this index
  // skip the comparison with the results.
  const std::size_t by_words = placement.pairs.size();
  place_first_and_second(numbers, inputs, kinds, table, t, placement);

  std::vector<WordSet> output_words;
  for (const OutputSpec& output : procedure.outputs) output_words.push_back(output_word_set(output));
  for (std::size_t p = 0; p < placement.pairs.size(); ++p) {
    const auto [row, column] = placement.pairs[p];
    const StatedNumber& n = numbers[row];
    const InputSpec& input = *inputs[column];
    const float own = table[row][column];
    // A pair placed by order of mention is named by the words of its results as a pair. A value
    // right after a preposition ("for 6 s", "after 3 s", "at 2 m/s^2") is not named by them.
    const bool after_preposition = n.position > 0 && is_value_preposition(t[n.position - 1]);
    for (std::size_t o = 0; o < output_words.size() && p < by_words && !after_preposition; ++o) {
      // Strictly greater, so on a tie the input keeps the number without a doubt. The break limits
      // it to one doubt for each number, and the value is stored even so.
      if (context_score(n.context, output_words[o], index) > own) {
        add_doubt(state, fmt::format("the words before {} describe a result, not {}", t[n.position].text, input.symbol));
        break;
      }
    }
    InputValue value = number_value(n, input, kinds[column], t[n.position]);
    // Dimensioned values are held as text, so the sign goes in front of the text: "3 m/s^2"
    // becomes "-3 m/s^2". One that already starts with "-" is left alone, or it would get a double
    // sign.
    if (slowing && input.kind == "acceleration" && value.is_str() && !starts_with(value.str(), "-")) {
      std::get<0>(value.value).insert(0, "-");
    }
    state.placed.insert_or_assign(input.symbol, std::move(value));
  }
  state.unread += placement.rows_left.size();
}

// ---- pass 4: choices ----

bool phrase_in(std::string_view text, std::span<const std::string> words, bool normalised) {
  // `normalised` has to say how `words` were prepared: only the phrase is normalised here, so
  // passing true with raw words would compare unlike forms.
  std::vector<std::string> phrase = phrase_words(text);
  if (normalised) {
    for (std::string& w : phrase) w = normalize_word(w);
  }
  return words_occur(phrase, words);
}

void read_choices(ProcedureReadState& state, const Procedure& procedure) {
  const std::vector<const InputSpec*> inputs = next_choice_input(procedure.inputs, state);
  if (inputs.empty()) return;
  const std::vector<std::string> words = question_words(state.tokens);
  std::vector<std::string> normalised;
  for (const std::string& w : words) normalised.push_back(normalize_word(w));
  for (const InputSpec* input : inputs) {
    std::vector<std::string> said;
    // The choices are first looked for as written. Normalised forms are tried only when none was
    // found, so that two choices with the same normal form can still be told apart by their exact
    // wording.
    for (const std::string& choice : input->choices) {
      if (phrase_in(choice, words, false)) said.push_back(choice);
    }
    if (said.empty()) said = find_said_phrase(input->choices, normalised);
    // Exactly one choice is needed. Several raise a doubt and place nothing; none leaves the input
    // open without a doubt.
    if (said.size() == 1) {
      state.placed.insert_or_assign(input->symbol, InputValue{said.front()});
    } else if (said.size() > 1) {
      add_doubt(state, fmt::format("several values of {} are written", input->symbol));
    }
  }
}

}  // namespace

std::vector<const InputSpec*> next_list_input(std::span<const InputSpec> inputs, const ProcedureReadState& state) {
  return open_inputs(inputs, state, is_list_type);
}

std::vector<const InputSpec*> next_number_input(std::span<const InputSpec> inputs, const ProcedureReadState& state) {
  return open_inputs(inputs, state, is_number_like);
}

std::vector<const InputSpec*> next_choice_input(std::span<const InputSpec> inputs, const ProcedureReadState& state) {
  return open_inputs(inputs, state, [](const InputSpec& input) { return input.type == "choice"; });
}

WordSet input_words(const InputSpec& input) { return meaning_and_symbol_words(input.meaning, input.symbol); }

WordSet output_word_set(const OutputSpec& output) { return meaning_and_symbol_words(output.meaning, output.symbol); }

// Being a set, this loses word order and repeats. It serves for asking whether a word was said;
// phrases need the ordered words that find_said_phrase takes.
WordSet normalized_question_words(std::span<const QuestionToken> tokens) {
  WordSet words;
  for (const std::string& w : question_words(tokens)) words.insert(normalize_word(w));
  return words;
}

// `question_words` must be normalised already, as only the texts are converted here. The matches
// come back in the order of `texts`, in their original spelling.
std::vector<std::string> find_said_phrase(std::span<const std::string> texts, std::span<const std::string> question_words) {
  std::vector<std::string> out;
  for (const std::string& text : texts) {
    if (phrase_in(text, question_words, true)) out.push_back(text);
  }
  return out;
}

// Counts the nesting along first elements: 5 gives 0, [1, 2] gives 1, [[1, 2], [3, 4]] gives 2. An
// empty list counts as flat, and the test for it must come before front(). Later elements are not
// looked at.
std::size_t list_shape(const Json& value) {
  if (!value.is_array()) return 0;
  if (value.as_array().empty()) return 1;
  return 1 + list_shape(value.as_array().front());
}

// The order matters. Assignments mark their tokens first, lists then claim whole runs, and only
// the numbers left after that are placed singly; with numbers before lists, "1, 2, 3" would be
// spread over number inputs. `state.used` is indexed by token position, so it must be as long as
// `state.tokens` on entry.
void place_stated_values(ProcedureReadState& state, const Pack& pack, const Procedure& procedure,
                         const ReaderIndex& index) {
  read_assignments(state, pack, procedure, index);
  read_lists(state, procedure);
  place_lists(state, procedure, index);
  read_numbers(state, pack, procedure, index);
  read_choices(state, procedure);
}

}  // namespace velk
