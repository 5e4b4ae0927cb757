// Documented-form matching.
//
//   token test      slots take any number of the same kind; unit tokens and symbol-like words
//                   match with their case, other words by their lower-case text
//   slot reading    each slot kind turns the question's token into its input's value
//   comparisons     check_values_agree, json_values_equal, tokens_differ, input_value_json
#include "ask/match.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ask/readings.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

// The tolerance is relative to the larger magnitude: at 1e-6, 100 and 100.00005 agree, while 0 and
// 1e-9 do not. A NaN or an infinity agrees with nothing, not even itself.
bool agree_within(double a, double b, double tolerance) {
  return std::isfinite(a) && std::isfinite(b) &&
         std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

// The array levels found by going down through first elements; [1, 2] is 1, [[1], [2]] is 2.
int nesting_depth(const Json& list) {
  int depth = 0;
  const Json* level = &list;
  while (level->is_array()) {
    ++depth;
    // An empty array has no first element to go down to, so it ends the walk and counts as one
    // level.
    if (level->as_array().empty()) break;
    level = &level->as_array().front();
  }
  return depth;
}

// An integer slot refuses 3.5 instead of rounding it. The bound lies below 2^53, so the cast
// cannot overflow and whole doubles up to it are exact.
std::optional<InputValue> whole_or_float(double x, bool integer) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!integer) return InputValue{x};
  if (x != std::trunc(x) || std::fabs(x) > kWholeNumberBound) return std::nullopt;
  return InputValue{static_cast<std::int64_t>(x)};
}

// Erases each occurrence and puts nothing in its place. The search resumes at the erased index, so
// "---" leaves "-" and "----" leaves nothing. `what` must not be empty, or the loop would find it
// at the same index forever.
std::string replace_all(std::string text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// `q` is the question's token and `e` the documented one at the same position; only the whole-list
// kinds look at `e`. An empty result makes the caller reject the whole form.
std::optional<InputValue> read_slot(const ValueSlot& slot, const QuestionToken& q, const QuestionToken& e) {
  switch (slot.kind) {
    case SlotKind::PlainNumber: return whole_or_float(q.value, slot.integer);
    case SlotKind::Percent: return InputValue{q.value / 100.0};
    case SlotKind::Quantity: {
      // A quantity stays text, so its digits are kept as the question wrote them: "4.0" with unit
      // "m" gives "4.0 m", and "-4.0 m" when negated.
      std::string_view number = q.text;
      std::string t;
      t.reserve(1 + number.size() + 1 + slot.unit.size());
      // Without dropping the plus, a negated "+4" would become "-+4".
      if (slot.negated) {
        while (!number.empty() && number.front() == '+') number.remove_prefix(1);
        t += '-';
      }
      t += number;
      // A negated "-4" reads "4".
      t = replace_all(std::move(t), "--");
      if (!slot.unit.empty()) {
        t += ' ';
        t += slot.unit;
      }
      return InputValue{std::move(t)};
    }
    case SlotKind::ScaledNumber: {
      // The number is converted by the slot's unit: with scale 0.001 and offset 0, 5 becomes
      // 0.005. The offset is added after scaling, and a unit that does not parse rejects the form.
      Result<Unit> unit = parse_unit(slot.unit);
      if (!unit) return std::nullopt;
      return InputValue{q.value * unit->scale + unit->offset};
    }
    case SlotKind::ListElement: {
      std::optional<Json> list = place_value(q.text);
      // `element` counts from zero: element 1 of [3, 4] reads 4. A shorter list is refused before
      // it is indexed.
      if (!list || !list->is_array() || slot.element >= list->size()) return std::nullopt;
      const Json& item = list->as_array()[slot.element];
      if (!item.is_number()) return std::nullopt;
      return whole_or_float(item.as_double(), slot.integer);
    }
    case SlotKind::ListValue:
    case SlotKind::ListText: {
      if (slot.kind == SlotKind::ListValue && e.kind != TokenKind::Group) return std::nullopt;
      std::optional<Json> asked = place_value(q.text);
      std::optional<Json> documented = place_value(e.text);
      // Depth has to agree but length need not: where [1, 2] is documented, [1, 2, 3] is accepted
      // and [[1], [2]] is not.
      if (!asked || !documented || nesting_depth(*asked) != nesting_depth(*documented)) return std::nullopt;
      if (slot.kind == SlotKind::ListValue) return input_value_from_json(*asked);
      // The list's inside is kept as written. One byte is cut from each end in place of the
      // brackets, and square ones are put back only if the slot asks for them.
      std::string_view inner = trim_unicode(q.text);
      inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string_view{};
      return InputValue{slot.bracketed ? "[" + std::string(inner) + "]" : std::string(inner)};
    }
  }
  return std::nullopt;
}

// List-element slots: the other elements must be the documented ones, and every element a number.
bool list_elements_match(const QuestionToken& q, const QuestionToken& e, const std::vector<const ValueSlot*>& slots) {
  std::optional<Json> asked = place_value(q.text);
  std::optional<Json> documented = place_value(e.text);
  if (!asked || !documented || !asked->is_array() || !documented->is_array()) return false;
  // Equal sizes also keep the index into the documented list in range below.
  if (asked->size() != documented->size()) return false;
  for (std::size_t i = 0; i < asked->size(); ++i) {
    const Json& item = asked->as_array()[i];
    if (!item.is_number()) return false;
    const bool slotted = std::any_of(slots.begin(), slots.end(), [&](const ValueSlot* s) {
      return s->kind == SlotKind::ListElement && s->element == i;
    });
    // With [3, 4] documented and a slot on element 0, [5, 4] passes and [5, 6] does not.
    if (!slotted && !values_close(item, documented->as_array()[i])) return false;
  }
  return true;
}

bool plain_tokens_match(const QuestionToken& q, const QuestionToken& e, bool unit_token) {
  // Which comparison holds matters only when the two disagree.
  const bool same_word = q.kind == e.kind && q.lower == e.lower;
  const bool same_text = q.text == e.text;
  // Ordinary words go by lower-case text, so "Mass" matches "mass". As soon as the position is a
  // unit or either token is symbol-like, the exact text decides, which keeps "mV" apart from "MV".
  const bool matched = same_word == same_text ? same_word
                       : (!unit_token && !is_symbol_like(q) && !is_symbol_like(e)) ? same_word
                                                                                   : same_text;
  if (matched) return true;
  // Two groups may still match with spaces and case ignored, as "(A, B)" and "(a,b)" do.
  // hash_fixed_words relies on this being limited to groups.
  return q.kind == TokenKind::Group && e.kind == TokenKind::Group && without_spaces(q.lower) == without_spaces(e.lower);
}

bool is_uppercase_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (is_alphabetic(c) && u_isUUppercase(static_cast<UChar32>(c))); }

// A text read as a list, bare ("1, 2") or bracketed.
std::optional<Json> text_as_list(const std::string& text) {
  if (std::optional<Json> list = place_value(text)) return list;
  return place_value("[" + text + "]");
}

// Both texts are tried as lists first, so "1, 2" agrees with "[1, 2]"; otherwise their tokens are
// compared. The size test is needed because tokens_differ looks only at the length both share.
bool texts_agree(const std::string& a, const std::string& b) {
  std::optional<Json> la = text_as_list(a);
  std::optional<Json> lb = text_as_list(b);
  if (la && lb) return check_values_agree(*la, *lb, false);
  std::vector<QuestionToken> ta = tokenize_question(a);
  std::vector<QuestionToken> tb = tokenize_question(b);
  return ta.size() == tb.size() && !tokens_differ(ta, tb);
}

// The positions below 64 that hold a slot, as bits; a position from 64 on may always hold one.
class SlotPositions {
 public:
  explicit SlotPositions(const FormEntry& entry) {
    for (const FormInput& input : entry.inputs) {
      const ValueSlot* slot = input.slot();
      // Shifting a 64-bit value by 64 or more is undefined, hence the limit.
      if (slot != nullptr && slot->position < 64) bits_ |= std::uint64_t{1} << slot->position;
    }
  }
  bool may_hold(std::size_t p) const { return p >= 64 || ((bits_ >> p) & 1) != 0; }

 private:
  std::uint64_t bits_ = 0;
};

// Equality of two texts, byte by byte: the tokens of a question are a few bytes long, shorter
// than a call to memcmp.
bool same_short_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

// Works in two passes: all tokens are compared first, and inputs are read only once the whole form
// fits. A failure in either pass rejects the form, so a partly filled list is never returned.
std::optional<NamedInputs> match_documented_form(const FormEntry& entry, std::span<const QuestionToken> tokens) {
  if (tokens.size() != entry.tokens.size()) return std::nullopt;
  const SlotPositions slotted(entry);
  std::vector<const ValueSlot*> here;
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    const QuestionToken& q = tokens[p];
    const QuestionToken& e = entry.tokens[p];
    // A form has few inputs: the slots of a position are gathered into one reused list.
    here.clear();
    // The bit test spares a scan of the inputs at positions known to hold no slot.
    if (slotted.may_hold(p)) {
      for (const FormInput& input : entry.inputs) {
        if (const ValueSlot* slot = input.slot(); slot != nullptr && slot->position == p) here.push_back(slot);
      }
    }
    if (!here.empty()) {
      // At a slot only the kind must agree, as the text is what varies: a documented "5" accepts
      // "12". Several inputs may share one position, such as two elements of one list.
      if (q.kind != e.kind) return std::nullopt;
      const bool elements = std::any_of(here.begin(), here.end(), [](const ValueSlot* s) { return s->kind == SlotKind::ListElement; });
      if (elements && !list_elements_match(q, e, here)) return std::nullopt;
      continue;
    }
    // An equal token matches whichever comparison plain_tokens_match would take.
    if (q.kind == e.kind && same_short_text(q.text, e.text)) continue;
    // The mask may be shorter than the token list; positions past its end are not units.
    const bool unit_token = p < entry.unit_mask.size() && entry.unit_mask[p];
    if (!plain_tokens_match(q, e, unit_token)) return std::nullopt;
  }
  NamedInputs read;
  read.reserve(entry.inputs.size());
  for (const FormInput& input : entry.inputs) {
    if (const Json* fixed = input.fixed()) {
      read.emplace_back(input.name, input_value_from_json(*fixed));
      continue;
    }
    // Relies on slot() being non-null whenever fixed() is null.
    const ValueSlot& slot = *input.slot();
    // The first pass never visits a slot position beyond the form's tokens, so it has to be caught
    // before both lists are indexed.
    if (slot.position >= tokens.size()) return std::nullopt;
    std::optional<InputValue> value = read_slot(slot, tokens[slot.position], entry.tokens[slot.position]);
    if (!value) return std::nullopt;
    read.emplace_back(input.name, std::move(*value));
  }
  return read;
}

// ---- quick rejection ----
//
// At a position without a slot, a form's word token matches only a token of the same lower-cased
// text (an equal text has an equal lower-cased one), so the hashes of those texts must agree.

namespace {

// FNV-1a over the text, then mixed so that the sums of many hashes spread.
std::uint64_t position_word_hash(std::size_t position, std::string_view lower) {
  // The position enters the starting value, so the same word hashes differently elsewhere and
  // swapping two words changes the sum.
  std::uint64_t h = 0xCBF29CE484222325ULL ^ position;
  for (const char c : lower) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

// The sum of the hashes at the positions that are not free.
std::uint64_t fixed_sum(const CoreWords& words, std::span<const std::size_t> free_positions) {
  std::uint64_t fixed = words.sum;
  // Unsigned arithmetic wraps, so taking out a hash that was added is exact even after overflow.
  // Each free position must be listed once and lie within `words.at`.
  for (std::size_t p : free_positions) fixed -= words.at[p];
  return fixed;
}

}  // namespace

CoreWords core_words(std::span<const QuestionToken> core) {
  CoreWords words;
  words.at.reserve(core.size());
  for (std::size_t p = 0; p < core.size(); ++p) {
    // The hashes are kept one by one as well as summed, so that one hashing of a question serves
    // every form, each taking out its own free positions.
    words.at.push_back(position_word_hash(p, core[p].lower));
    words.sum += words.at.back();
  }
  return words;
}

// Must run after the entry's tokens and inputs are set, and again if they change; a stale hash
// would make may_match reject forms that do match.
void hash_fixed_words(FormEntry& entry) {
  entry.free_positions.clear();
  for (std::size_t p = 0; p < entry.tokens.size(); ++p) {
    const bool slot = std::any_of(entry.inputs.begin(), entry.inputs.end(), [&](const FormInput& input) {
      return input.slot() != nullptr && input.slot()->position == p;
    });
    // Groups are free even without a slot, since two that differ only in spaces match although
    // their hashes differ.
    if (slot || entry.tokens[p].kind == TokenKind::Group) entry.free_positions.push_back(p);
  }
  entry.fixed_words = fixed_sum(core_words(entry.tokens), entry.free_positions);
}

bool may_match(const FormEntry& entry, const CoreWords& words) {
  // A differing length is left for match_documented_form to reject; passing it on here also keeps
  // the free positions within `words.at`. A true result is no proof of a match, as different words
  // could give equal sums.
  if (!entry.fixed_words || words.at.size() != entry.tokens.size()) return true;
  return fixed_sum(words, entry.free_positions) == *entry.fixed_words;
}

bool forms_agree(std::span<const FormMatch> matches) {
  if (matches.empty()) return true;
  const FormMatch& first = matches.front();
  for (const FormMatch& m : matches.subspan(1)) {
    // With two or more matches, each must have a non-null entry.
    if (m.entry->key != first.entry->key || m.entry->target != first.entry->target) return false;
    if (!same_inputs(m.inputs, first.inputs)) return false;
  }
  return true;
}

// The order of the cases matters: numbers and lists get the tolerance, texts are read as lists or
// tokens, and only what is left falls through to exact equality. With `relation` set, only the
// "si" members count, and a missing or non-numeric one means disagreement.
bool check_values_agree(const Json& form_value, const Json& check_value, bool relation) {
  if (relation) {
    const Json* a = form_value.find("si");
    const Json* b = check_value.find("si");
    if (a == nullptr || b == nullptr || !a->is_number() || !b->is_number()) return false;
    return agree_within(a->as_double(), b->as_double(), kCheckTolerance);
  }
  if (form_value.is_number()) {
    // A number never agrees with a text, so 5 and "5" differ.
    return check_value.is_number() && agree_within(form_value.as_double(), check_value.as_double(), kCheckTolerance);
  }
  if (form_value.is_string() && check_value.is_string()) return texts_agree(form_value.as_string(), check_value.as_string());
  // One side is a text and the other an array: "1, 2" agrees with [1, 2]. The recursive call may
  // swap form and check, which changes nothing because the comparison is symmetric.
  if (form_value.is_string() != check_value.is_string() && (form_value.is_array() || check_value.is_array())) {
    const Json& text = form_value.is_string() ? form_value : check_value;
    const Json& array = form_value.is_array() ? form_value : check_value;
    std::optional<Json> list = text_as_list(text.as_string());
    return list && check_values_agree(*list, array, false);
  }
  if (form_value.is_array() && check_value.is_array()) {
    if (form_value.size() != check_value.size()) return false;
    for (std::size_t i = 0; i < form_value.size(); ++i) {
      // Elements are compared by the same rules, nested lists included, so [1.0000001, 2] agrees
      // with [1, 2].
      if (!check_values_agree(form_value.as_array()[i], check_value.as_array()[i], false)) return false;
    }
    return true;
  }
  return json_values_equal(form_value, check_value);
}

Json input_value_json(const InputValue& value) {
  if (value.is_int()) return Json(static_cast<long long>(value.int_value()));
  if (value.is_float()) return Json(value.float_value());
  if (value.is_str()) return Json(value.str());
  return value.json();
}

bool json_values_equal(const Json& a, const Json& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JsonKind::Null: return true;
    case JsonKind::Bool: return a.as_bool() == b.as_bool();
    case JsonKind::Number: return a.number_text() == b.number_text();
    case JsonKind::String: return a.as_string() == b.as_string();
    case JsonKind::Array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!json_values_equal(a.as_array()[i], b.as_array()[i])) return false;
      }
      return true;
    case JsonKind::Object:
      // With equal sizes, finding each member of `a` in `b` is enough as long as keys do not
      // repeat.
      if (a.size() != b.size()) return false;
      for (const JsonMember& m : a.as_object()) {
        const Json* other = b.find(m.key);
        if (other == nullptr || !json_values_equal(m.value, *other)) return false;
      }
      return true;
  }
  return false;
}

// Only the length both lists share is examined, so callers must compare sizes themselves.
bool tokens_differ(std::span<const QuestionToken> a, std::span<const QuestionToken> b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
      // "5" and "5.0" are equal here as numbers; tokens that are not both numbers need the same
      // text, case included.
      if (!agree_within(a[i].value, b[i].value, 1e-9)) return true;
    } else if (a[i].text != b[i].text) {
      return true;
    }
  }
  return false;
}

bool is_symbol_like(const QuestionToken& token) {
  // Stop words are ruled out first, because the length test below would take the short ones for
  // symbols.
  if (token.kind != TokenKind::Word || is_stop_word(token.lower)) return false;
  std::vector<char32_t> chars = code_points(token.text);
  // Length is counted in code points, not bytes, so "µm" counts as two.
  if (chars.size() < 3) return true;
  // The first letter is skipped because a capital there may only begin a sentence: "Mass" is an
  // ordinary word, "kWh" a symbol.
  return std::any_of(chars.begin() + 1, chars.end(), is_uppercase_letter);
}

std::string without_spaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    // next_code_point moves `pos` past the character, so a space of several bytes is dropped whole
    // and other characters are copied unchanged.
    const char32_t c = next_code_point(text, pos);
    if (!is_unicode_space(c)) out.append(text.substr(start, pos - start));
  }
  return out;
}

}  // namespace velk
