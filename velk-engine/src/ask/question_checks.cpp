// Whole-question checks: values named as another quantity, and questions that ask for several.
//
//   labels         the longest label phrase at a token, looked up by its words
//   misnamed       a value whose name is of another dimension ("a mass of 4 m/s")
//   other asked    quantities asked besides the asked one ("... and displacement")
#include "ask/question_checks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>

#include "ask/index.h"
#include "ask/phrase_list.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kLabelWordLimit = 5;
constexpr std::size_t kSkippedWordLimit = 3;

// How a value's name is joined to it: "mass = 4 kg", "a mass of 4 kg", "a ball with mass 4 kg".
// ("of mass 4 kg" is not among them: "its centre of mass 0.4 m from the pivot".)
constexpr std::array<std::string_view, 2> kAssignMarks = {"=", ":"};
constexpr std::array<std::string_view, 2> kArticles = {"a", "an"};
constexpr std::array<std::string_view, 3> kNamingWords = {"with", "has", "having"};

// Words between a name and the value it states: "mass of 2 kg", "speed is 3 m/s", "m = 2 kg".
bool is_name_connector(const QuestionToken& t) { return t.lower == "of" || t.lower == "is" || listed(kAssignMarks, t.text); }

bool ends_clause(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && !t.text.empty() && std::string_view(".?!;").find(t.text) != std::string_view::npos;
}

// The run of word tokens [start, end) as a label key: lower-case words joined by blanks.
std::string run_phrase(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end) {
  std::string phrase;
  for (std::size_t i = start; i < end; ++i) {
    if (i > start) phrase += ' ';
    phrase += tokens[i].lower;
  }
  return phrase;
}

std::size_t word_run_end(std::span<const QuestionToken> tokens, std::size_t start, std::size_t limit) {
  std::size_t end = start;
  while (end < tokens.size() && end - start < limit && tokens[end].kind == TokenKind::Word) ++end;
  return end;
}

// The longest label ending right before `end` (exclusive), at most kLabelWordLimit words.
std::optional<LabelAt> label_ending_at(const Pack& pack, std::span<const QuestionToken> tokens, std::size_t end) {
  // The words right before `end`: each shorter run is a tail of the longest, joined once.
  std::size_t words = 0;
  if (end <= tokens.size()) {
    while (words < std::min(end, kLabelWordLimit) && tokens[end - 1 - words].kind == TokenKind::Word) ++words;
  }
  const std::string longest = run_phrase(tokens, end - words, end);
  std::size_t at = 0;
  for (std::size_t start = end - words; start < end; ++start) {
    const std::string_view phrase = std::string_view(longest).substr(at);
    if (const auto found = pack.labels.find(phrase); found != pack.labels.end()) {
      return LabelAt{std::string(phrase), &found->second, start, end};
    }
    at += tokens[start].lower.size() + 1;
  }
  return std::nullopt;
}

// A plain label ("mass", "velocity") or one that says its kind ("point charge") names the
// quantity itself; "amplitude" or "weight" are also said of other kinds.
bool names_its_kind(std::string_view phrase, const PhraseLabel& label) {
  if (label.role == "plain") return true;
  for (const std::string_view piece : nonempty_pieces(label.kind, '_')) {
    if (phrase.find(piece) != std::string_view::npos) return true;
  }
  return false;
}

std::string kind_text(std::string kind) {
  std::replace(kind.begin(), kind.end(), '_', ' ');
  return kind;
}

// A label of the asked kind, or of a plain role of it, asks for the same quantity.
bool same_quantity(const PhraseLabel& label, std::string_view kind, std::string_view role) {
  if (label.kind != kind) return false;
  return label.role == role || label.role == "plain" || role == "plain";
}

// The label starting at `start`, or after up to kSkippedWordLimit stop words ("and the", "is its").
std::optional<LabelAt> label_after_stop_words(const Pack& pack, std::span<const QuestionToken> tokens, std::size_t start) {
  for (std::size_t skipped = 0; start < tokens.size() && skipped <= kSkippedWordLimit; ++start, ++skipped) {
    if (std::optional<LabelAt> found = label_starting_at(pack, tokens, start)) return found;
    if (tokens[start].kind != TokenKind::Word || !is_stop_word(tokens[start].lower)) break;
  }
  return std::nullopt;
}

// A name followed by its value ("and speed 3 m/s", "and a mass of 2 kg") states, it does not ask.
bool names_a_stated_value(std::span<const QuestionToken> tokens, std::size_t end) {
  while (end < tokens.size() && is_name_connector(tokens[end])) ++end;
  return end < tokens.size() && tokens[end].kind == TokenKind::Number;
}

bool opens_clause(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0) return true;
  const QuestionToken& before = tokens[i - 1];
  return before.lower == "and" || (before.kind == TokenKind::Symbol && (ends_clause(before) || before.text == ","));
}

}  // namespace

std::optional<LabelAt> label_starting_at(const Pack& pack, std::span<const QuestionToken> tokens, std::size_t start) {
  const std::size_t end = word_run_end(tokens, start, kLabelWordLimit);
  // Each shorter run is a head of the longest, joined once.
  const std::string longest = run_phrase(tokens, start, end);
  std::size_t length = longest.size();
  for (std::size_t stop = end; stop > start; --stop) {
    const std::string_view phrase = std::string_view(longest).substr(0, length);
    if (const auto found = pack.labels.find(phrase); found != pack.labels.end()) {
      return LabelAt{std::string(phrase), &found->second, start, stop};
    }
    length -= tokens[stop - 1].lower.size() + (stop - 1 > start ? 1 : 0);
  }
  return std::nullopt;
}

namespace {

// "Latent heat of fusion of ice = 3.34e5 J/kg": the word before "=" is the owner of the label
// before its "of", and that label names the value where its kind fits the unit.
bool owner_label_fits(const Pack& pack, std::span<const QuestionToken> tokens, const LabelAt& owner, const Dimension& unit) {
  if (owner.start < 2 || tokens[owner.start - 1].lower != "of") return false;
  const std::optional<LabelAt> named = label_ending_at(pack, tokens, owner.start - 1);
  if (!named) return false;
  const QuantityKind* kind = pack.kind(named->label->kind);
  return kind != nullptr && !is_dimensionless(kind->dim) && same_dimension(kind->dim, unit);
}

// "a 2 W resistor: the greatest current it can carry?": a power, voltage or current before a
// resistor is its rating, not its resistance, where the question asks what the rating allows.
// Without such words ("a 2 W resistor: what current flows?") the rating is no working value.
constexpr std::array<std::string_view, 3> kRatingKinds = {"power", "voltage", "current"};
constexpr std::array<std::string_view, 12> kRatingLimitWords = {"max",    "maximum", "greatest",  "highest",   "largest",  "most",
                                                                "safely", "rating",  "exceeding", "exceed", "overheating", "rated"};

bool asks_within_rating(std::span<const QuestionToken> tokens) {
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const QuestionToken& t) { return t.kind == TokenKind::Word && listed(kRatingLimitWords, t.lower); });
}

bool rates_component(const Pack& pack, std::span<const QuestionToken> tokens, std::string_view named_kind, const Dimension& unit) {
  if (named_kind != "resistance" || !asks_within_rating(tokens)) return false;
  return std::any_of(kRatingKinds.begin(), kRatingKinds.end(), [&](std::string_view rating) {
    const QuantityKind* kind = pack.kind(std::string(rating));
    return kind != nullptr && same_dimension(kind->dim, unit);
  });
}

}  // namespace

std::optional<std::string> misnamed_value_doubt(const Pack& pack, std::span<const QuestionToken> tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number || tokens[i - 1].text == "^") continue;
    const std::optional<StatedUnit> unit = unit_words(tokens, i);
    if (!unit) continue;
    // "the mass of 0.5 m^3 of water" measures a substance, it does not name the value.
    const std::size_t after = i + 1 + unit->token_count;
    if (after < tokens.size() && tokens[after].lower == "of") continue;
    // "a 10 uF inductor": the one word right after the unit names the value's quantity ("turns"
    // after a value is a verb).
    if (after < tokens.size() && tokens[after].kind == TokenKind::Word && !ends_with(tokens[after].lower, "s")) {
      const auto found = pack.labels.find(tokens[after].lower);
      if (found != pack.labels.end() && found->second.role == "plain" && !rates_component(pack, tokens, found->second.kind, unit->unit.dimension)) {
        const QuantityKind* kind = pack.kind(found->second.kind);
        if (kind != nullptr && !is_dimensionless(kind->dim) && !same_dimension(kind->dim, unit->unit.dimension)) {
          return fmt::format("the wording states a {} of {} {}, but {} is not a unit of {}", tokens[after].lower,
                             tokens[i].text, unit->text, unit->text, kind_text(found->second.kind));
        }
      }
    }
    const QuestionToken& before = tokens[i - 1];
    const bool assigned = listed(kAssignMarks, before.text);
    const std::size_t end = assigned || before.lower == "of" ? i - 1 : i;
    const std::optional<LabelAt> name = label_ending_at(pack, tokens, end);
    if (!name) continue;
    if (assigned && owner_label_fits(pack, tokens, *name, unit->unit.dimension)) continue;
    // "the potential 0.2 m from" places a quantity and "the mass of 250 mL" measures one: only
    // "= 4 kg", "a mass of 4 kg" and "with mass 4 kg" name the value.
    const std::string_view opener = name->start > 0 ? std::string_view(tokens[name->start - 1].lower) : std::string_view();
    const bool named = assigned || (end < i ? listed(kArticles, opener) : listed(kNamingWords, opener));
    if (!named || !names_its_kind(name->phrase, *name->label)) continue;
    const QuantityKind* kind = pack.kind(name->label->kind);
    if (kind == nullptr || is_dimensionless(kind->dim) || same_dimension(kind->dim, unit->unit.dimension)) continue;
    return fmt::format("the wording states a {} of {} {}, but {} is not a unit of {}", name->phrase, tokens[i].text,
                       unit->text, unit->text, kind_text(name->label->kind));
  }
  return std::nullopt;
}

// "How strong is the torque?": the subject after the verb names the quantity asked, and the
// "how" phrase asks only its size.
namespace {
constexpr std::array<std::string_view, 4> kAskingCopulas = {"is", "are", "was", "were"};

bool asks_how_much_of_subject(std::span<const QuestionToken> tokens, const LabelAt& found) {
  if (!starts_with(found.phrase, "how ") || found.end >= tokens.size() || tokens[found.end].kind != TokenKind::Word) return false;
  const std::string& verb = tokens[found.end].lower;
  return listed(kAskingCopulas, verb) || is_auxiliary_verb(verb);
}
}  // namespace

bool unstated_phrase_occurs(std::span<const QuestionToken> tokens, std::span<const std::string> words) {
  for (std::size_t start = 0; start + words.size() <= tokens.size(); ++start) {
    std::size_t n = 0;
    while (n < words.size() && tokens[start + n].kind == TokenKind::Word && tokens[start + n].lower == words[n]) ++n;
    if (n == words.size() && !names_a_stated_value(tokens, start + n)) return true;
  }
  return false;
}

std::vector<std::string> other_asked_phrases(const Pack& pack, std::span<const QuestionToken> tokens,
                                             std::string_view asked_kind, std::string_view asked_role) {
  std::vector<std::string> out;
  auto consider = [&](const std::optional<LabelAt>& found) {
    if (!found || same_quantity(*found->label, asked_kind, asked_role) || names_a_stated_value(tokens, found->end)) return;
    if (asks_how_much_of_subject(tokens, *found)) return;
    if (std::find(out.begin(), out.end(), found->phrase) == out.end()) out.push_back(found->phrase);
  };
  // Each asking clause runs from a question word that opens a clause to its first number or end.
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Word || !is_question_verb(tokens[p].lower) || tokens[p].lower == "which" ||
        !opens_clause(tokens, p)) {
      continue;
    }
    consider(label_after_stop_words(pack, tokens, tokens[p].lower == "how" ? p : p + 1));
    for (std::size_t i = p + 1; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::Number || ends_clause(tokens[i])) break;
      if (tokens[i].lower == "and") consider(label_after_stop_words(pack, tokens, i + 1));
    }
  }
  return out;
}

std::optional<std::string> slowing_phrase(const Pack& pack, std::span<const std::string> words) {
  const Json* list = pack.terms.is_object() ? pack.terms.find("sign") : nullptr;
  if (list == nullptr || !list->is_array()) return std::nullopt;
  // The pack's index has read the items' words once.
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  const std::vector<std::vector<std::string>>& read = index->phrases->sign;
  const JsonArray& items = list->as_array();
  const bool read_once = read.size() == items.size();
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Json& item = items[k];
    if (!item.is_string()) continue;
    const std::vector<std::string> read_now = read_once ? std::vector<std::string>() : phrase_words(item.as_string());
    const std::vector<std::string>& phrase = read_once ? read[k] : read_now;
    if (words_occur(phrase, words)) return item.as_string();
    if (phrase.size() != 1 || code_point_count(phrase.front()) < kPrefixPhraseLength) continue;
    if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return starts_with(w, phrase.front()); })) {
      return item.as_string();
    }
  }
  return std::nullopt;
}

std::optional<std::string> slowing_verb(std::span<const std::string> words) {
  constexpr std::array<std::string_view, 6> kSlowingVerbs = {"slows", "slowing", "slowed", "brakes", "braking", "braked"};
  const auto found = std::find_if(words.begin(), words.end(),
                                  [&](const std::string& w) { return listed(kSlowingVerbs, w) || starts_with(w, "retard"); });
  if (found == words.end()) return std::nullopt;
  return *found;
}

std::string other_asked_doubt(std::span<const std::string> phrases) {
  return fmt::format("the question also asks for '{}', which this reading does not give", fmt::join(phrases, "' and '"));
}

}  // namespace velk
