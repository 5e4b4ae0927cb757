// The formula reader.
//
//   question-wide     unread wording, situation tags, stated values, the asked words and label
//   per relation      target, situations, slots, the value table and its placement, implied
//                     values, needs and doubts
//   entry             read_formula_candidates
#include "ask/formula_reader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "velk/ask.h"
#include "ask/accelerated_fits.h"
#include "ask/angle_range.h"
#include "ask/asked_qualifiers.h"
#include "ask/asked_sign.h"
#include "ask/asked_limits.h"
#include "ask/asked_symbol.h"
#include "ask/body_materials.h"
#include "ask/choose.h"
#include "ask/asked_moment.h"
#include "ask/capacitor_states.h"
#include "ask/collision_bodies.h"
#include "ask/collision_fits.h"
#include "ask/counted_bodies.h"
#include "ask/counted_elements.h"
#include "ask/energy_rate.h"
#include "ask/engine_energies.h"
#include "ask/index.h"
#include "ask/kinds_reading.h"
#include "ask/left_over_checks.h"
#include "ask/lens_sides.h"
#include "ask/medium_scores.h"
#include "ask/meter_readings.h"
#include "ask/oscillation_sizes.h"
#include "ask/restated_values.h"
#include "ask/size_roots.h"
#include "ask/stated_constants.h"
#include "ask/opposing_forces.h"
#include "ask/phrase_list.h"
#include "ask/question_checks.h"
#include "ask/sign_words.h"
#include "ask/rating_asides.h"
#include "ask/spare_values.h"
#include "ask/stated_signs.h"
#include "ask/symbol_kind.h"
#include "ask/start_places.h"
#include "ask/stated_weights.h"
#include "ask/symbol_fits.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/vertical_rise.h"
#include "ask/words.h"
#include "velk/decimal.h"
#include "velk/num.h"
#include "velk/pack.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

// ---- question-wide

constexpr std::string_view kContradiction = "contradicts a stated value";
bool listed_text(std::span<const std::string> texts, const std::string& text);

constexpr std::string_view kSituationWording = "the wording sets which state a stated quantity belongs to";

// The "refine" phrases that occur, and the long one-word ones ("decelerat") that begin a word.
std::vector<std::uint32_t> refining_phrases(const ReaderPhrases& phrases, std::span<const std::string> words) {
  std::vector<std::uint32_t> found = phrases.refine.occurring(words);
  for (const std::uint32_t i : phrases.refine_prefixes) {
    const std::string& prefix = phrases.refine.words(i).front();
    if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return starts_with(w, prefix); })) {
      found.push_back(i);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

void add_unread_wording(const Json& terms, const ReaderPhrases& phrases, FormulaQuestion& q) {
  auto doubt = [&](const Json& item) {
    q.doubts.push_back(fmt::format("the wording '{}' is not read by this reader", text_of(item)));
  };
  // Most questions state no idealisation, and their words are read as they are.
  const bool idealised = opens_idealisation(q.words);
  const std::vector<std::string> plain = idealised ? without_idealisations(q.words) : std::vector<std::string>();
  const std::span<const std::string> words = idealised ? std::span<const std::string>(plain) : std::span<const std::string>(q.words);
  const JsonArray& unsupported = term_list(terms, "unsupported");
  for (const std::uint32_t i : phrases.unsupported.occurring(words)) doubt(unsupported[i]);
  const JsonArray& refine = term_list(terms, "refine");
  for (const std::uint32_t i : refining_phrases(phrases, q.words)) doubt(refine[i]);
  // A word of the setting is unread like the others, but a reading complete without it answers.
  const JsonArray& setting = term_list(terms, "setting");
  for (const std::uint32_t i : phrases.setting.occurring(words)) {
    doubt(setting[i]);
    q.setting.push_back(q.doubts.back());
  }
}

// "flies through a vertical component of the field of 5e-5 T": a qualifier that the asked words
// do not hold names a stated value.
void read_qualifiers(const Json& terms, const ReaderPhrases& phrases, FormulaQuestion& q) {
  const JsonArray& qualifier = term_list(terms, "qualifier");
  for (const std::uint32_t i : phrases.qualifier.occurring(q.words)) {
    std::string doubt = fmt::format("the wording '{}' is not read by this reader", text_of(qualifier[i]));
    if (!words_occur(phrases.qualifier.words(i), q.asked_with_of)) q.qualifying.push_back(doubt);
    q.doubts.push_back(std::move(doubt));
  }
}

// Words of a body thrown up coming down at another level than it left, or back to it.
constexpr std::array<std::string_view, 12> kLandingWords = {"lands", "land", "landing", "hits", "strikes", "returns",
                                                           "caught", "below", "sea", "bottom", "base", "cliff"};

// A relation that takes an angle resolves the quantities it takes itself.
bool takes_angle(const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return s.kind == "angle"; });
}

// Slowing words that no phrase of the sign list reads ("slows down from 20 m/s at a rate of
// 2 m/s^2"): a stated acceleration's sign stays unknown.
constexpr std::array<std::string_view, 6> kSlowingWords = {"slows", "slowing", "slowed", "brakes", "braking", "braked"};

bool slowing_word(const std::string& w) { return listed(kSlowingWords, w) || starts_with(w, "retard") || starts_with(w, "decelerat"); }

// The doubts of the refine phrases that tell of slowing, with the words read once per pack.
std::vector<std::string> slowing_refinements(const Json& terms, const ReaderPhrases& phrases) {
  std::vector<std::string> out;
  const JsonArray& refine = term_list(terms, "refine");
  // The pack's phrases hold the items' words, read once.
  const bool read_once = phrases.refine.size() == refine.size();
  for (std::size_t i = 0; i < refine.size(); ++i) {
    const std::vector<std::string> read_now = read_once ? std::vector<std::string>() : phrase_words(text_of(refine[i]));
    const std::vector<std::string>& words = read_once ? phrases.refine.words(i) : read_now;
    if (std::any_of(words.begin(), words.end(), slowing_word)) {
      out.push_back(fmt::format("the wording '{}' is not read by this reader", text_of(refine[i])));
    }
  }
  return out;
}

// "brakes with a deceleration of 2 m/s^2": once the rate is known to slow the body, the slowing
// wording that would leave its sign unknown is read.
void drop_slowing_refinements(const Json& terms, const ReaderPhrases& phrases, FormulaQuestion& q) {
  for (const std::string& doubt : slowing_refinements(terms, phrases)) std::erase(q.doubts, doubt);
}

// "decelerates from 20 m/s to rest in 5 s": with no rate stated, the slowing wording signs no
// stated value. Its doubts are kept for the relations whose asked quantity it may sign.
void note_slowing_without_rate(const Json& terms, const ReaderPhrases& phrases, FormulaQuestion& q) {
  if (std::none_of(q.words.begin(), q.words.end(), slowing_word)) return;
  for (const std::string& doubt : slowing_refinements(terms, phrases)) {
    if (listed_text(q.doubts, doubt)) q.slowing_unstated.push_back(doubt);
  }
}

// "decelerates at 0.5 m/s^2": the one stated acceleration is negative. With none or several
// stated, which value slows the body is not clear and the wording stays unread.
void read_slowing(const Pack& pack, const ReaderPhrases& phrases, FormulaQuestion& q) {
  const std::optional<std::string> said = slowing_phrase(pack, q.words);
  std::vector<StatedValue*> stated;
  // "slows with an angular deceleration of 4 rad/s^2": a rate of spin where no linear one is stated.
  for (const char* kind_name : {"acceleration", "angular_acceleration"}) {
    const QuantityKind* kind = kind_named(pack, kind_name);
    if (kind == nullptr || !stated.empty()) continue;
    for (StatedValue& v : q.values) {
      if (same_dimension(v.dimension, kind->dim)) stated.push_back(&v);
    }
  }
  if (stated.empty()) note_slowing_without_rate(pack.terms, phrases, q);
  // "slows with angular acceleration -120 rad/s^2": the one rate, written negative, slows the body
  // as the words say.
  if (stated.size() == 1 && starts_with(stated.front()->text, "-") && (said || slowing_verb(q.words))) {
    drop_slowing_refinements(pack.terms, phrases, q);
    return;
  }
  if (!said) {
    const bool unsigned_rate = std::any_of(stated.begin(), stated.end(), [](const StatedValue* v) { return !starts_with(v->text, "-"); });
    if (!unsigned_rate) return;
    const std::optional<std::string> slowing = slowing_verb(q.words);
    if (!slowing) return;
    // "slows uniformly to rest at 5 rad/s^2", "brakes hard, 6 m/s^2": the one rate stated slows the body.
    if (stated.size() == 1) {
      stated.front()->text.insert(0, "-");
      drop_slowing_refinements(pack.terms, phrases, q);
      return;
    }
    q.doubts.push_back(fmt::format("the wording '{}' is not read by this reader", *slowing));
    return;
  }
  if (stated.size() == 1 && !starts_with(stated.front()->text, "-")) {
    stated.front()->text.insert(0, "-");
    drop_slowing_refinements(pack.terms, phrases, q);
    return;
  }
  q.doubts.push_back(fmt::format("the wording '{}' is not read by this reader", *said));
  if (stated.empty()) q.slowing_unstated.push_back(q.doubts.back());
}

// "What is the size of the car's deceleration?": where the size of the rate itself is asked and
// no rate is stated, the slowing words only say its sign, which the size leaves out.
void read_slowing_of_size(const Pack& pack, const ReaderPhrases& phrases, FormulaQuestion& q) {
  if (!q.asks_size || !q.label || (q.label->kind != "acceleration" && q.label->kind != "angular_acceleration")) return;
  const QuantityKind* kind = pack.kind(q.label->kind);
  if (kind == nullptr) return;
  const bool stated = std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return same_dimension(v.dimension, kind->dim); });
  if (stated) return;
  for (const std::string_view word : kSlowingWords) std::erase(q.doubts, fmt::format("the wording '{}' is not read by this reader", word));
  if (const std::optional<std::string> said = slowing_phrase(pack, q.words)) {
    std::erase(q.doubts, fmt::format("the wording '{}' is not read by this reader", *said));
  }
  drop_slowing_refinements(pack.terms, phrases, q);
}

// "the total work done": a label read past a filler word ("work done") is the longer label of the
// same kind that holds it and is asked in the same words ("total work done", the net work).
constexpr std::array<std::string_view, 2> kSkippedLabelWords = {"total", "resulting"};

bool widens_asked_label(const Pack& pack, const std::string& phrase, const std::string& asked, const FormulaQuestion& q) {
  const auto found = pack.labels.find(phrase);
  if (found == pack.labels.end() || found->second.kind != q.label->kind || !q.label->symbol.empty()) return false;
  if (phrase.size() <= asked.size() || !phrase.ends_with(" " + asked) || q.asked_body) return false;
  return listed(kSkippedLabelWords, std::string_view(phrase).substr(0, phrase.size() - asked.size() - 1));
}

void widen_asked_label(const Pack& pack, std::span<const QuestionToken> tokens, std::vector<std::string>& others, FormulaQuestion& q) {
  const std::string asked = fmt::format("{}", fmt::join(q.label->phrase_words, " "));
  auto widen = [&](const std::string& phrase) {
    q.label->role = pack.labels.find(phrase)->second.role;
    q.label->phrase_words = phrase_words(phrase);
  };
  for (auto it = others.begin(); it != others.end(); ++it) {
    if (!widens_asked_label(pack, *it, asked, q)) continue;
    widen(*it);
    others.erase(it);
    return;
  }
  // "What is the total pressure ...?" read as a plain "pressure": the longer label of its kind.
  if (q.label->role != "plain") return;
  for (const std::string_view skipped : kSkippedLabelWords) {
    const std::string phrase = fmt::format("{} {}", skipped, asked);
    if (!widens_asked_label(pack, phrase, asked, q) || !unstated_phrase_occurs(tokens, phrase_words(phrase))) continue;
    widen(phrase);
    return;
  }
}

// "decelerates uniformly from 20 m/s to rest over 100 m. How long ...": with no rate stated and
// none asked, the slowing wording only tells what the stated speeds already do.
void read_slowing_without_rate(const Pack& pack, FormulaQuestion& q) {
  const std::optional<std::string> said = slowing_phrase(pack, q.words);
  if (!said) return;
  const QuantityKind* acceleration = kind_named(pack, "acceleration");
  const QuantityKind* angular = kind_named(pack, "angular_acceleration");
  if (acceleration == nullptr || angular == nullptr) return;
  const bool rate_stated = std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) {
    return same_dimension(v.dimension, acceleration->dim) || same_dimension(v.dimension, angular->dim);
  });
  const bool rate_asked = (q.label && (q.label->kind == "acceleration" || q.label->kind == "angular_acceleration")) ||
                          std::any_of(q.asked_words.begin(), q.asked_words.end(), [](const std::string& w) {
                            return starts_with(w, "acceler") || starts_with(w, "decelerat") || starts_with(w, "retard") ||
                                   w == "rate";
                          });
  if (rate_stated || rate_asked) return;
  std::erase(q.doubts, fmt::format("the wording '{}' is not read by this reader", *said));
}

// "(a) her final velocity and (b) how far she travels": a question in parts asks more than one
// relation gives.
constexpr std::array<std::string_view, 8> kPartLetters = {"a", "b", "c", "d", "i", "ii", "iii", "iv"};

std::size_t part_markers(std::span<const QuestionToken> tokens) {
  std::size_t parts = 0;
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    const bool bracketed = tokens[i - 1].kind == TokenKind::Symbol && tokens[i - 1].text == "(" &&
                           tokens[i + 1].kind == TokenKind::Symbol && tokens[i + 1].text == ")";
    if (bracketed && tokens[i].kind == TokenKind::Word && listed(kPartLetters, tokens[i].lower)) ++parts;
  }
  return parts;
}

constexpr std::string_view kSeveralParts = "the question asks in several parts";

void add_kind_tags(const Pack& pack, const Json& terms, FormulaQuestion& q) {
  const Json* kind_tags = terms.is_object() ? terms.find("kind_tags") : nullptr;
  if (kind_tags == nullptr || !kind_tags->is_object()) return;
  for (const JsonMember& member : kind_tags->as_object()) {
    const QuantityKind* kind = pack.kind(member.key);
    if (kind == nullptr || is_dimensionless(kind->dim)) continue;
    const bool stated = std::any_of(q.values.begin(), q.values.end(),
                                    [&](const StatedValue& v) { return same_dimension(v.dimension, kind->dim); });
    if (stated) q.context_tags.insert(text_of(member.value));
  }
}

bool is_possessive(std::string_view word) { return ends_with(word, "'s") || ends_with(word, "s'"); }

bool is_word_token(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word;
}

// "How long must a wire be ...?", "how long should I make the pendulum", "How long does the string
// have to be?": a size, not a time. "How long does it take ...?" stays a time, and so does "How
// long is one swing?".
constexpr std::array<std::string_view, 7> kSizingModals = {"must", "should", "would", "will", "do", "does", "did"};
constexpr std::array<std::string_view, 4> kSizingVerbs = {"be", "make", "made", "cut"};

// "How long a runway does it use?": a thing of a length, unless it is a stretch of time.
constexpr std::array<std::string_view, 2> kArticles = {"a", "an"};
constexpr std::array<std::string_view, 24> kTimeNouns = {
    "time",   "while",  "period", "delay", "interval", "wait",   "pause",       "trip",  "journey", "flight", "year",  "day",
    "month",  "week",   "hour",   "minute", "second",  "orbit",  "revolution",  "cycle", "swing",   "turn",   "beat",  "oscillation"};

bool asks_length(std::span<const QuestionToken> tokens, TokenRange clause) {
  const std::size_t at = clause.start;
  if (!is_word_token(tokens, at + 1) || tokens[at + 1].lower != "long" || !is_word_token(tokens, at + 2)) return false;
  if (listed(kArticles, tokens[at + 2].lower)) return is_word_token(tokens, at + 3) && !listed(kTimeNouns, tokens[at + 3].lower);
  if (!listed(kSizingModals, tokens[at + 2].lower)) return false;
  for (std::size_t i = at + 3; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    if (listed(kSizingVerbs, tokens[i].lower)) return true;
    if (tokens[i].lower == "to") return is_word_token(tokens, i + 1) && listed(kSizingVerbs, tokens[i + 1].lower);
  }
  return false;
}

// "By how much is the spring stretched?", "How much was it compressed?": the size of a spring's
// or a body's deformation, its extension. A noun after "much" asks that quantity instead ("how
// much energy is stored when it is compressed").
constexpr std::array<std::string_view, 10> kDeformedWords = {"stretched", "stretch", "stretches", "compressed", "compress",
                                                             "compresses", "extended", "extend",  "extends",   "squashed"};

bool asks_deformation(std::span<const QuestionToken> tokens, TokenRange clause) {
  const std::size_t at = clause.start;
  if (!is_word_token(tokens, at + 1) || tokens[at + 1].lower != "much" || !is_word_token(tokens, at + 2)) return false;
  const std::string& next = tokens[at + 2].lower;
  if (next != "is" && next != "was" && next != "has" && next != "does" && next != "did" && next != "will" && !is_auxiliary_verb(next)) return false;
  for (std::size_t i = at + 2; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && listed(kDeformedWords, tokens[i].lower)) return true;
  }
  return false;
}

bool opens_place(std::string_view word) { return word == "from" || word == "above" || word == "below" || word == "behind"; }

// "How far is the object from the lens?": the words after "is the" say what is measured.
// "How far from the lens is the image formed?": a place the distance is measured from may come
// first.
constexpr std::size_t kHowReferenceWords = 4;

WordSet how_subject(std::span<const QuestionToken> tokens, TokenRange clause) {
  WordSet subject;
  const auto copula = [&](std::size_t k) {
    if (!is_word_token(tokens, k)) return false;
    const std::string& verb = tokens[k].lower;
    return verb == "is" || verb == "are" || verb == "was" || verb == "were";
  };
  std::size_t at = clause.start + 2;
  if (is_word_token(tokens, at) && opens_place(tokens[at].lower)) {
    for (std::size_t k = at + 1; k < clause.end && k <= at + kHowReferenceWords; ++k) {
      if (copula(k)) {
        at = k;
        break;
      }
    }
  }
  if (!copula(at)) return subject;
  for (const std::string& word : value_phrase_words(tokens, at + 1, clause.end).head) {
    if (!is_stop_word(word)) subject.insert(normalize_word(word));
  }
  return subject;
}

// "How much heat does it give to the cold reservoir?": the words after the clause's own verb,
// which tell apart the quantities of the asked kind as an "of"-phrase would.
constexpr std::size_t kVerbTailWordLimit = 6;

std::vector<std::string> how_verb_tail(std::span<const QuestionToken> tokens, TokenRange clause) {
  std::vector<std::string> tail;
  const std::size_t end = std::min(clause.end, tokens.size());
  // Only "how much heat": "how long does it take the current ... with a time constant" names
  // another quantity after the verb.
  if (!is_word_token(tokens, clause.start + 1) || tokens[clause.start + 1].lower != "much") return tail;
  for (std::size_t i = clause.start + 1; i + 2 < end; ++i) {
    if (!is_word_token(tokens, i) || !is_auxiliary_verb(tokens[i].lower)) continue;
    if (!is_word_token(tokens, i + 1) || !is_subject_pronoun(tokens[i + 1].lower) || !is_word_token(tokens, i + 2)) return tail;
    for (std::size_t j = i + 3; j < end && tail.size() < kVerbTailWordLimit; ++j) {
      if (tokens[j].kind != TokenKind::Word) break;
      if (!is_stop_word(tokens[j].lower)) tail.push_back(normalize_word(tokens[j].lower));
    }
    return tail;
  }
  return tail;
}

constexpr std::array<std::string_view, 12> kTurningWords = {"spin",   "spins",   "spinning", "rotate", "rotates", "rotating",
                                                           "turn",   "turns",   "turning",  "revolve", "revolves", "revolving"};
constexpr std::array<std::string_view, 9> kSpeedingWords = {"accelerate", "accelerates", "accelerating", "decelerate", "decelerates",
                                                            "decelerating", "accelerated", "decelerated", "speeds"};
// "how fast", "how quickly", "how rapidly": a rate, of what the clause's verb says.
constexpr std::array<std::string_view, 3> kRateWords = {"fast", "quickly", "rapidly"};

// "How fast is the hoop spinning?", "How quickly does the wheel turn?": the clause's last word
// turns ("How fast is the edge moving when it spins ...?" asks for a speed); "How quickly does the
// cart accelerate?" asks for the acceleration. The kind asked in place of a speed, if any.
std::optional<std::string_view> how_fast_kind(std::span<const QuestionToken> tokens, TokenRange clause) {
  if (!is_word_token(tokens, clause.start + 1) || !listed(kRateWords, tokens[clause.start + 1].lower)) return std::nullopt;
  std::size_t last = std::min(clause.end, tokens.size()) - 1;
  // "How quickly does it speed up?"
  if (last > clause.start + 2 && is_word_token(tokens, last) && tokens[last].lower == "up") --last;
  if (last <= clause.start + 1 || !is_word_token(tokens, last)) return std::nullopt;
  if (listed(kTurningWords, tokens[last].lower)) return "angular_frequency";
  const bool speeds_up = tokens[last].lower == "speed" || tokens[last].lower == "speeds";
  if (listed(kSpeedingWords, tokens[last].lower) || (speeds_up && last + 1 < tokens.size() && tokens[last + 1].lower == "up")) {
    return "acceleration";
  }
  return std::nullopt;
}

// "How much heat warms 2 kg of water ...?", "How many coulombs pass?": after "how much" or "how
// many" and the quantity's name, a word followed by the verb's object (a number, a determiner, a
// preposition) or by the question's end is the clause's verb ("How much work input is needed?"
// names the quantity on). After "what", only a verb of the third person that a preposition
// follows: "What wavelength corresponds to ...?", "What current flows through ...?".
constexpr std::array<std::string_view, 19> kObjectOpeners = {"the",  "a",    "an",   "its", "their", "his",  "her",
                                                             "through", "across", "in", "into", "from", "to", "by",
                                                             "on",   "at",   "for",  "out", "off"};
constexpr std::size_t kFirstPreposition = 7;  // the object openers from "through" on

bool asked_words_end_in_verb(std::span<const QuestionToken> tokens, TokenRange clause, std::span<const std::string> asked) {
  const std::size_t at = clause.start;
  if (!is_word_token(tokens, at) || !is_word_token(tokens, at + 1)) return false;
  const bool how_much = tokens[at].lower == "how" && (tokens[at + 1].lower == "much" || tokens[at + 1].lower == "many");
  const bool what = tokens[at].lower == "what" || tokens[at].lower == "which";
  if (!(how_much && asked.size() >= 3) && !(what && asked.size() >= 2)) return false;
  const std::size_t end = std::min(clause.end, tokens.size());
  for (std::size_t k = at + 2; k < end; ++k) {
    if (!is_word_token(tokens, k) || without_apostrophes(tokens[k].lower) != asked.back()) continue;
    const bool last = k + 1 >= end;
    const QuestionToken* next = last ? nullptr : &tokens[k + 1];
    if (what) {
      const auto prepositions = std::span(kObjectOpeners).subspan(kFirstPreposition);
      return next != nullptr && ends_with(tokens[k].lower, "s") && next->kind == TokenKind::Word &&
             std::find(prepositions.begin(), prepositions.end(), next->lower) != prepositions.end();
    }
    return last || next->kind == TokenKind::Number || (next->kind == TokenKind::Word && listed(kObjectOpeners, next->lower));
  }
  return false;
}

constexpr std::array<std::string_view, 6> kAcceleratingWords = {"accelerate", "accelerates", "accelerating",
                                                                 "decelerate", "decelerates", "decelerating"};

// "How fast do the masses accelerate?": the clause's last word speeds up, so it asks a rate of
// speeding up.
bool asks_how_fast_it_accelerates(std::span<const QuestionToken> tokens, TokenRange clause) {
  if (!is_word_token(tokens, clause.start + 1) || tokens[clause.start + 1].lower != "fast") return false;
  const std::size_t last = std::min(clause.end, tokens.size()) - 1;
  return last > clause.start + 1 && is_word_token(tokens, last) && listed(kAcceleratingWords, tokens[last].lower);
}

// "It takes 1.2e5 J to melt a block of lead. The latent heat of fusion of lead is ... What is the
// block's mass?": an owner the data named already is that body where every sentence of values
// either names it or shares a word with one that does ("lead"), so no value belongs to another
// body ("The Moon has a mass of ...").
struct DataSentence {
  WordSet words;  // normalised, stop words, short words and unit words left out
  bool has_value = false;
};

std::vector<DataSentence> data_sentences(std::span<const QuestionToken> tokens, std::size_t end) {
  constexpr std::size_t kShortWord = 3;
  std::vector<DataSentence> out(1);
  for (std::size_t i = 0; i < end && i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    const bool mark = t.kind == TokenKind::Symbol && (t.text == "." || t.text == "!" || t.text == ";" || t.text == "?");
    if (mark) {
      out.emplace_back();
      continue;
    }
    if (t.kind == TokenKind::Number) out.back().has_value = true;
    const bool unit = i > 0 && tokens[i - 1].kind == TokenKind::Number;
    if (t.kind != TokenKind::Word || unit || t.lower.size() < kShortWord || is_stop_word(t.lower)) continue;
    out.back().words.insert(normalize_word(without_apostrophes(t.lower)));
  }
  return out;
}

bool owner_named_before(std::span<const QuestionToken> tokens, std::size_t end, std::string_view owner) {
  const std::string noun = normalize_word(owner);
  const std::vector<DataSentence> sentences = data_sentences(tokens, end);
  WordSet owner_words;
  for (const DataSentence& s : sentences) {
    if (s.words.contains(noun)) owner_words.insert(s.words.begin(), s.words.end());
  }
  if (owner_words.empty()) return false;
  // "Dynamics cart. F = 4.8 N; a = 1.6 m/s^2.": a heading without values names what the data are of.
  if (!sentences.front().has_value && sentences.front().words.contains(noun)) return true;
  return std::all_of(sentences.begin(), sentences.end(), [&](const DataSentence& s) {
    return !s.has_value || std::any_of(s.words.begin(), s.words.end(), [&](const std::string& w) { return owner_words.contains(w); });
  });
}

void read_asked_words(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  const TokenRange clause = question_verb(tokens);
  q.asks_size = asks_for_size(tokens);
  q.asks_how_much = asks_how_much(tokens);
  q.asks_sign = asks_signed_answer(tokens);
  const bool how = clause.start < tokens.size() && tokens[clause.start].lower == "how";
  if (how && asks_length(tokens, clause)) {
    q.asks_length = true;
    q.asked_words.emplace_back("length");
  } else if (how && asks_deformation(tokens, clause)) {
    q.asked_words.emplace_back("extension");
  } else {
    if (how) q.asked_words.emplace_back("how");
    for (const std::string& word : decision_verb(tokens)) {
      for (const std::string_view piece : nonempty_pieces(word, '-')) q.asked_words.emplace_back(piece);
    }
  }
  q.asked_verb = asked_words_end_in_verb(tokens, clause, q.asked_words);
  if (how) {
    q.subject = how_subject(tokens, clause);
    q.of_words = how_verb_tail(tokens, clause);
    q.asks_speeding_up = asks_how_fast_it_accelerates(tokens, clause);
    q.how_fast_kind = how_fast_kind(tokens, clause);
  }
  const AskedMoment moment = asked_moment(tokens, clause);
  q.asks_later = moment == AskedMoment::end;
  q.asks_earlier = moment == AskedMoment::start;
  const bool verb = asks_at(tokens, clause.start);
  if (verb && !how) {
    for (const std::string& word : value_phrase_words(tokens, clause.start + 1, clause.end).of_words) {
      if (!is_stop_word(word)) q.of_words.push_back(normalize_word(word));
    }
  }
  if (!q.asked_words.empty() && q.asked_words.front() == "how") q.asked_with_of.emplace_back("how");
  for (const std::string& word : asked_phrase_with_of_words(tokens)) {
    for (const std::string_view piece : nonempty_pieces(word, '-')) q.asked_with_of.emplace_back(piece);
  }
  // "the lamp's resistance": the owner is not part of the asked quantity, where one sentence
  // states the situation (with more, the values may belong to another body).
  WordSet owners;
  std::size_t sentences = 0;
  for (std::size_t i = 0; i < clause.start && i < tokens.size(); ++i) {
    const std::string_view mark = tokens[i].text;
    sentences += tokens[i].kind == TokenKind::Symbol && (mark == "." || mark == "!" || mark == ";") ? 1 : 0;
  }
  // With more sentences, an owner the data named already, as below.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (t.kind != TokenKind::Word || !is_possessive(t.lower)) continue;
    const std::string owner = without_apostrophes(t.lower);
    if (sentences <= 1 || owner_named_before(tokens, clause.start, owner)) owners.insert(owner);
  }
  for (const std::string& word : q.asked_words) {
    if (!is_stop_word(word) && !owners.contains(word)) q.asked_set.insert(normalize_word(word));
  }
}

// A label names the asked quantity when it stands among the asked words, or, where those name no
// quantity, when it reaches into the asked phrase's "of"-phrase: "the change in length", "the
// component of the weight along the slope".
// `run` is the label's words without the fillers of an "of"-phrase.
bool label_occurs(std::span<const std::string> words, std::span<const std::string> run, const FormulaQuestion& q,
                  bool with_of) {
  if (!with_of) return words_occur(words, q.asked_words);
  const std::size_t opener = q.asked_words.size();
  if (q.asked_with_of.size() <= opener) return false;
  if (run.size() < 2) return false;
  // Only a label that starts in the head and reaches past the opener.
  for (std::size_t start = 0; start < opener && start + run.size() <= q.asked_with_of.size(); ++start) {
    if (start + run.size() > opener && std::equal(run.begin(), run.end(), q.asked_with_of.begin() + static_cast<std::ptrdiff_t>(start))) {
      return true;
    }
  }
  return false;
}

constexpr std::string_view kCollisionDirectionsDoubt = "the directions the bodies move in are not read";

// The bodies of a collision, where the words tell them apart: each value's body, and the asked
// body in place of the asked words ("the velocity of the 2 kg cart after the collision").
void read_collision_bodies(const Pack& pack, std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  std::optional<CollisionBodies> bodies = collision_bodies(pack, tokens, q.values);
  if (!bodies) return;
  if (bodies->directions_unread) {
    q.doubts.emplace_back(kCollisionDirectionsDoubt);
    return;
  }
  for (std::size_t v = 0; v < q.values.size(); ++v) q.values[v].body = bodies->bodies[v];
  for (std::size_t v = 0; v < bodies->reversed.size() && v < q.values.size(); ++v) {
    if (!bodies->reversed[v]) continue;
    const std::string size = q.values[v].text;
    q.values[v].text = "-" + size;
    q.notes.push_back(fmt::format("The stated {} is read as {}: the words send that body the negative way.", size, q.values[v].text));
  }
  for (auto it = bodies->naming.rbegin(); it != bodies->naming.rend(); ++it) {
    q.values.erase(q.values.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  if (!bodies->asked) return;
  q.asked_body = bodies->asked;
  q.asks_size = q.asks_size || bodies->asks_size;
  q.asked_words = {bodies->asked_word};
  q.asked_set = {normalize_word(bodies->asked_word)};
}

// "the struck ball afterwards", "v2 after the collision": the asked body named by its part, its
// ordinal or its number; a velocity symbol written for it asks for that body's final velocity.
void read_asked_body_by_words(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  q.asked_body = body_named_in_asked_clause(tokens);
  if (!q.asked_body || !q.label || q.label->symbol.empty()) return;
  for (const std::string& word : q.label->phrase_words) q.asked_set.erase(normalize_word(word));
  q.label = AskedLabel{"speed", *q.asked_body + "_final", {"velocity"}, {}, {}, {}};
}

// The longest label phrases among the asked words decide, and they must agree on kind and role.
// Whether any label was found, the two longest agreeing or not.
// Only the labels whose first word (or, with the "of"-phrase, whose run's first word) is among the
// asked words can occur; they are looked at in the order of their phrases.
std::vector<std::uint32_t> label_candidates(const ReaderPhrases& phrases, const FormulaQuestion& q, bool with_of) {
  if (!with_of) return phrases.label_words.may_occur(q.asked_words);
  const std::size_t opener = std::min(q.asked_words.size(), q.asked_with_of.size());
  return phrases.label_runs.may_occur(std::span<const std::string>(q.asked_with_of).first(opener));
}

bool read_asked_label(const ReaderPhrases& phrases, FormulaQuestion& q, bool with_of) {
  std::optional<AskedLabel> best;
  bool conflict = false;
  for (const std::uint32_t i : label_candidates(phrases, q, with_of)) {
    const PhraseLabel* label = phrases.labels[i];
    const std::vector<std::string>& words = phrases.label_words.words(i);
    const std::size_t best_n = best ? best->phrase_words.size() : 0;
    if (words.size() < best_n || !label_occurs(words, phrases.label_runs.words(i), q, with_of)) continue;
    if (words.size() > best_n) {
      best = AskedLabel{label->kind, label->role, words, {}, {}, {}};
      conflict = false;
    } else if (label->kind != best->kind || label->role != best->role) {
      conflict = true;
    }
  }
  if (best && !conflict) q.label = std::move(best);
  if (best && conflict) q.label_conflict = true;
  return best.has_value();
}

// "the greatest speed it reaches", "the largest speed it has": a superlative before the asked name
// asks the peak of the quantity, not the state that a longer label or a clause after it names,
// where the question is about a situation whose relations hold that peak (an oscillation).
constexpr std::array<std::string_view, 8> kPeakAdjectives = {"greatest", "largest", "biggest", "highest",
                                                             "maximum",  "max",     "peak",    "top"};

bool situation_holds_role(const Pack& pack, const FormulaQuestion& q, std::string_view kind, std::string_view role) {
  return std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& r) {
    const bool holds = std::any_of(r.symbols.begin(), r.symbols.end(), [&](const SymbolSpec& s) { return s.kind == kind && s.role == role; });
    return holds && std::all_of(r.requires_tags.begin(), r.requires_tags.end(), [&](const std::string& tag) { return q.context_tags.contains(tag); });
  });
}

void read_peak_label(const Pack& pack, FormulaQuestion& q) {
  if (!q.label || q.label->phrase_words.empty()) return;
  const std::vector<std::string>& asked = q.asked_words;
  const std::vector<std::string>& label = q.label->phrase_words;
  const auto run = std::search(asked.begin(), asked.end(), label.begin(), label.end());
  if (run == asked.begin() || run == asked.end() || !listed(kPeakAdjectives, *(run - 1))) return;
  for (const std::string_view adjective : kPeakAdjectives) {
    const auto found = pack.labels.find(fmt::format("{} {}", adjective, label.front()));
    if (found == pack.labels.end() || found->second.kind != q.label->kind || found->second.role == q.label->role) continue;
    if (!situation_holds_role(pack, q, found->second.kind, found->second.role)) return;
    q.label->role = found->second.role;
    q.label->phrase_words = {*(run - 1), label.front()};
    return;
  }
}

// "How much heat is expelled?", "How much heat does it reject?": a plain label whose verb stands
// apart from it, after "is" or after "does" and a subject, asks what the label with that verb
// names ("heat expelled", "heat it rejects").
constexpr std::array<std::string_view, 4> kPassiveCopulas = {"is", "are", "was", "were"};
constexpr std::array<std::string_view, 3> kDoWords = {"does", "do", "did"};

std::optional<std::pair<std::string, std::string>> label_found(const Pack& pack, const std::vector<std::string>& words) {
  const auto found = pack.labels.find(join(words, " "));
  if (found == pack.labels.end()) return std::nullopt;
  return std::pair{found->second.kind, found->second.role};
}

// The question names a relation that holds the role by a word of its name besides the label's
// ("engine" of "Energy balance of a heat engine"): "energy is stored" of a flywheel is no spring's.
bool role_named_by_relation(const Pack& pack, const FormulaQuestion& q, std::string_view role) {
  return std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& r) {
    const bool holds = std::any_of(r.symbols.begin(), r.symbols.end(), [&](const SymbolSpec& s) { return s.kind == q.label->kind && s.role == role; });
    if (!holds) return false;
    for (const std::string& word : text_words(lower_unicode(r.name))) {
      if (is_stop_word(word) || words_occur(std::span(&word, 1), q.label->phrase_words)) continue;
      if (std::find(q.words.begin(), q.words.end(), normalize_word(word)) != q.words.end()) return true;
    }
    return false;
  });
}

void read_verb_apart_label(const Pack& pack, std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->role != "plain" || q.label->phrase_words.empty()) return;
  const TokenRange clause = question_verb(tokens);
  const std::size_t end = std::min(clause.end, tokens.size());
  const std::string& last = q.label->phrase_words.back();
  for (std::size_t i = clause.start; i + 2 < end; ++i) {
    if (!is_word_token(tokens, i) || tokens[i].lower != last) continue;
    std::vector<std::vector<std::string>> tries;
    const std::string& next = tokens[i + 1].lower;
    std::vector<std::string> words = q.label->phrase_words;
    if (listed(kPassiveCopulas, next) && is_word_token(tokens, i + 2)) {
      words.push_back(tokens[i + 2].lower);
      tries.push_back(words);
    } else if (listed(kDoWords, next) && i + 3 < end && is_word_token(tokens, i + 2) && is_word_token(tokens, i + 3) &&
               is_subject_pronoun(tokens[i + 2].lower)) {
      words.push_back(tokens[i + 2].lower);
      words.push_back(tokens[i + 3].lower + "s");
      tries.push_back(words);
    }
    for (const std::vector<std::string>& t : tries) {
      const auto found = label_found(pack, t);
      if (!found || found->first != q.label->kind || found->second == q.label->role) continue;
      if (!role_named_by_relation(pack, q, found->second)) return;
      q.label->role = found->second;
      q.label->phrase_words = t;
      return;
    }
    return;
  }
}

// "the temperature of its cold reservoir": a plain label of the head that an "of"-phrase label of
// the same kind makes one of two states (the hot or the cold one, the initial or the final one).
constexpr std::array<std::string_view, 4> kStateRoles = {"hot", "cold", "initial", "final"};

// The question's asked words alone, which are all that read_asked_label reads, read with their
// "of"-phrase: not a copy of the whole question.
FormulaQuestion read_with_of_phrase(const ReaderPhrases& phrases, const FormulaQuestion& q) {
  FormulaQuestion with_of;
  with_of.asked_words = q.asked_words;
  with_of.asked_with_of = q.asked_with_of;
  read_asked_label(phrases, with_of, true);
  return with_of;
}

bool plain_label_refined(const ReaderPhrases& phrases, const FormulaQuestion& q) {
  if (!q.label || q.label->role != "plain" || q.asked_with_of[q.asked_words.size()] != "of") return false;
  const FormulaQuestion with_of = read_with_of_phrase(phrases, q);
  return with_of.label && with_of.label->kind == q.label->kind &&
         std::find(kStateRoles.begin(), kStateRoles.end(), with_of.label->role) != kStateRoles.end();
}

// "How many joules of work does it do?": a head that only names the unit of the asked kind gives
// way to the quantity its "of"-phrase names, where that is of the same kind.
bool names_unit_of(const Pack& pack, const AskedLabel& label) {
  if (label.phrase_words.size() != 1) return false;
  const QuantityKind* kind = pack.kind(label.kind);
  // Read as the unit after a number is.
  const std::vector<QuestionToken> tokens = tokenize_question("1 " + label.phrase_words.front());
  const std::optional<StatedUnit> unit = unit_words(tokens, 0);
  return kind != nullptr && unit && unit->token_count + 1 == tokens.size() && same_dimension(unit->unit.dimension, kind->dim);
}

void read_quantity_of_unit(const Pack& pack, const ReaderPhrases& phrases, FormulaQuestion& q) {
  const std::size_t opener = q.asked_words.size();
  if (!q.label || q.asked_with_of.size() <= opener + 1 || q.asked_with_of[opener] != "of" || !names_unit_of(pack, *q.label)) return;
  FormulaQuestion of_phrase;
  if (q.asked_words.front() == "how") of_phrase.asked_words.emplace_back("how");
  of_phrase.asked_words.insert(of_phrase.asked_words.end(), q.asked_with_of.begin() + static_cast<std::ptrdiff_t>(opener) + 1,
                               q.asked_with_of.end());
  read_asked_label(phrases, of_phrase, false);
  if (!of_phrase.label || of_phrase.label->kind != q.label->kind) return;
  // The "of"-phrase runs on to the clause's verb ("of charge pass through"): the asked words end
  // with the quantity's name.
  std::vector<std::string>& asked = of_phrase.asked_words;
  const std::vector<std::string>& name = of_phrase.label->phrase_words;
  const auto run = std::search(asked.begin(), asked.end(), name.begin(), name.end());
  if (run != asked.end()) asked.erase(run + static_cast<std::ptrdiff_t>(name.size()), asked.end());
  q.label = std::move(of_phrase.label);
  q.asked_set.clear();
  for (const std::string& word : asked) {
    if (!is_stop_word(word)) q.asked_set.insert(normalize_word(word));
  }
  q.asked_words = std::move(asked);
  q.asked_with_of = q.asked_words;
}

// "its coefficient of performance", "the moment of the force": a head label ("coefficient",
// "moment") that a longer label of another kind, reaching into the "of"-phrase, begins is only
// the first word of the asked quantity. A longer label of the same kind ("the speed of its rim")
// only narrows the head's meaning and leaves it as it is.
bool label_continued_by_of_phrase(const ReaderPhrases& phrases, const FormulaQuestion& q) {
  if (!q.label) return false;
  const FormulaQuestion with_of = read_with_of_phrase(phrases, q);
  if (!with_of.label) return false;
  const std::vector<std::string>& head = q.label->phrase_words;
  const std::vector<std::string>& longer = with_of.label->phrase_words;
  // "the period of precession": a longer label of another kind, or a head of a named role that
  // the longer label names another one of.
  const bool other = with_of.label->kind != q.label->kind ||
                     (q.label->role != "plain" && with_of.label->role != q.label->role && with_of.label->role != "plain");
  return other && longer.size() > head.size() && std::equal(head.begin(), head.end(), longer.begin());
}

// "By how much does the rail lengthen?": the words between the auxiliary and the asked verb say
// what changes, not which quantity is asked, unless they name a quantity themselves.
void drop_verb_subject(const Pack& pack, FormulaQuestion& q) {
  const std::vector<std::string>& asked = q.asked_words;
  if (!q.label || asked.size() < 4 || asked[0] != "how" || !is_auxiliary_verb(asked[1])) return;
  if (q.label->phrase_words.size() != 1 || q.label->phrase_words[0] != asked.back()) return;
  for (std::size_t i = 2; i + 1 < asked.size(); ++i) {
    if (!pack.labels.contains(asked[i])) q.asked_set.erase(normalize_word(asked[i]));
  }
}

// "How many seconds per oscillation?", "the time for each swing", "how long does one orbit take":
// a time asked of one cycle is the period. Only one cycle: "10 oscillations" take ten periods.
constexpr std::array<std::string_view, 8> kCycleNouns = {"oscillation", "cycle", "swing",    "revolution",
                                                         "rotation",    "turn",  "orbit",    "vibration"};
constexpr std::array<std::string_view, 6> kOneCycleWords = {"per", "each", "one", "every", "a", "single"};
constexpr std::array<std::string_view, 2> kWholeWords = {"complete", "full"};

// The words that ask for one cycle ("per oscillation", "one complete swing"), if the asked clause
// holds them.
std::optional<std::string> one_cycle_phrase(std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  for (std::size_t i = clause.start + 1; i < clause.end && i < tokens.size(); ++i) {
    if (!is_word_token(tokens, i) || !listed(kCycleNouns, tokens[i].lower)) continue;
    std::size_t k = i - 1;
    if (is_word_token(tokens, k) && listed(kWholeWords, tokens[k].lower) && k > clause.start) --k;
    if (!is_word_token(tokens, k) || !listed(kOneCycleWords, tokens[k].lower)) continue;
    std::string phrase;
    for (std::size_t j = k; j <= i; ++j) phrase += (j > k ? " " : "") + tokens[j].lower;
    return phrase;
  }
  return std::nullopt;
}

void read_one_cycle(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->kind != "time" || q.label->role != "plain") return;
  const std::optional<std::string> phrase = one_cycle_phrase(tokens);
  if (!phrase) return;
  q.label->role = "period";
  // The wording that refuses a count of cycles ("per oscillation" of "20 oscillations in 8 s")
  // is what the asked period reads.
  std::erase(q.doubts, fmt::format("the wording '{}' is not read by this reader", *phrase));
}

// "At what driving angular frequency is the amplitude greatest?", "At what frequency is the current
// a maximum?": the frequency of the peak response is the resonance of a driven system, whose
// label is the resonant one of the asked frequency's name. The peak word stands after the asked
// quantity's name ("the maximum frequency" asks no peak).
constexpr std::array<std::string_view, 9> kPeakWords = {"greatest", "largest", "biggest",   "highest",  "maximum",
                                                        "max",      "peak",    "maximised", "maximized"};

// "is the amplitude greatest", "gives the largest amplitude", "does the current peak".
constexpr std::array<std::string_view, 9> kPeakVerbs = {"is", "are", "be", "does", "do", "gives", "give", "produces", "makes"};

bool asks_peak(std::span<const QuestionToken> tokens, const FormulaQuestion& q) {
  const TokenRange clause = question_verb(tokens);
  bool after_copula = false;
  for (std::size_t i = clause.start + 1; i < clause.end && i < tokens.size(); ++i) {
    if (!is_word_token(tokens, i)) continue;
    const std::string& word = tokens[i].lower;
    if (listed(kPeakVerbs, word)) after_copula = true;
    const bool asked = std::find(q.asked_words.begin(), q.asked_words.end(), word) != q.asked_words.end();
    if (after_copula && !asked && listed(kPeakWords, word)) return true;
  }
  return false;
}

void read_resonance(const Pack& pack, std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || (q.label->kind != "angular_frequency" && q.label->kind != "frequency") || !asks_peak(tokens, q)) return;
  const std::string name = q.label->kind == "angular_frequency" ? "resonant angular frequency" : "resonant frequency";
  const auto found = pack.labels.find(name);
  if (found == pack.labels.end() || found->second.kind != q.label->kind) return;
  q.label->role = found->second.role;
  q.context_tags.insert("driven");
}

// "the tension providing the centripetal force": a quantity of the asked kind named as what
// provides the asked one is the same force, not a second quantity asked. The provider's phrase.
constexpr std::array<std::string_view, 3> kProvidingVerbs = {"providing", "supplying", "giving"};

std::optional<std::string> provider_phrase(const Pack& pack, const FormulaQuestion& q) {
  const std::vector<std::string>& asked = q.asked_words;
  const auto verb = std::find_first_of(asked.begin(), asked.end(), kProvidingVerbs.begin(), kProvidingVerbs.end());
  if (!q.label || verb == asked.begin() || verb == asked.end()) return std::nullopt;
  std::vector<std::string> provided(verb + 1, asked.end());
  if (!provided.empty() && provided.front() == "the") provided.erase(provided.begin());
  if (provided != q.label->phrase_words) return std::nullopt;
  const std::string provider = join(std::vector<std::string>(asked.begin(), verb), " ");
  const auto found = pack.labels.find(provider);
  if (found == pack.labels.end() || found->second.kind != q.label->kind) return std::nullopt;
  return provider;
}

// "the voltage developed across it", "the current flowing through", "the power it dissipates":
// a participle or a clause of its own after the asked quantity's name does not change what is asked.
// Nouns that end like a participle.
constexpr std::array<std::string_view, 6> kIngNouns = {"string", "spring", "during", "ceiling", "bearing", "evening"};

bool is_participle(std::string_view word) {
  constexpr std::size_t kStemLength = 3;
  if (listed(kIngNouns, word)) return false;
  return (ends_with(word, "ed") && word.size() > kStemLength + 2) || (ends_with(word, "ing") && word.size() >= kStemLength + 3);
}

constexpr std::array<std::string_view, 4> kEnergyChangeVerbs = {"increase", "decrease", "change", "rise"};
constexpr std::array<std::string_view, 8> kDeterminers = {"the", "a", "an", "its", "their", "this", "that", "each"};

// "How high above the board does she rise?": the level the asked quantity is measured from.
bool opens_reference(std::string_view word) { return word == "above" || word == "below"; }

// Situations raised only by the superlative of an asked limit are dropped.
void drop_limit_situations(const Pack& pack, const ReaderPhrases& phrases, FormulaQuestion& q) {
  const JsonArray& context = term_list(pack.terms, "context");
  WordSet kept;
  for (const std::uint32_t i : phrases.context.occurring(without_limit_words(q))) kept.insert(member_text(context[i], "tag"));
  for (const std::uint32_t i : phrases.context.occurring(q.words)) {
    const std::string tag = member_text(context[i], "tag");
    if (!kept.contains(tag)) q.context_tags.erase(tag);
  }
}

bool is_third_person_verb(std::string_view word) {
  constexpr std::size_t kShortest = 5;
  return word.size() >= kShortest && ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") && !ends_with(word, "is");
}

void drop_trailing_verb(FormulaQuestion& q, WordSet& left) {
  const std::vector<std::string>& asked = q.asked_words;
  const std::vector<std::string>& label = q.label->phrase_words;
  const auto run = std::search(asked.begin(), asked.end(), label.begin(), label.end());
  if (run == asked.end()) return;
  const auto after = run + static_cast<std::ptrdiff_t>(label.size());
  if (after == asked.end()) return;
  // "By how much does her potential energy increase?": the energy gained is the energy asked.
  const bool energy_changes = q.label->kind == "energy" && listed(kEnergyChangeVerbs, *after) && after + 1 == asked.end();
  // "the pressure the block exerts", "how long a satellite takes": a clause about the quantity.
  const bool clause = listed(kDeterminers, *after);
  // "What wavelength corresponds to ...?": a verb of the quantity ends the asked phrase.
  // "How much power reaches the panel?": a verb with its object after the name.
  const bool verb = (after + 1 == asked.end() && (q.asked_verb || is_third_person_verb(*after))) ||
                    (after + 1 != asked.end() && is_third_person_verb(*after) && listed(kDeterminers, *(after + 1)));
  // "find how fast light travels in oil": the subject and verb of a question asked within a request.
  constexpr std::ptrdiff_t kIndirectWordLimit = 4;
  const bool indirect = label.front() == "how" && asked.end() - after <= kIndirectWordLimit && is_third_person_verb(asked.back());
  if (!(is_participle(*after) || is_subject_pronoun(*after) || opens_reference(*after) || energy_changes || clause || verb || indirect)) {
    return;
  }
  for (auto it = after; it != asked.end(); ++it) left.erase(normalize_word(*it));
}

// "What is its rms value?": a phrase that names a role of whatever quantity the question is
// about; each relation's one symbol of that role is asked.
struct RolePhrase {
  std::array<std::string_view, 3> words;  // unused places empty
  std::string_view role;
};
constexpr std::array<RolePhrase, 7> kRolePhrases = {RolePhrase{{"rms", "value", ""}, "rms"},
                                                    RolePhrase{{"effective", "value", ""}, "rms"},
                                                    RolePhrase{{"root", "mean", "square"}, "rms"},
                                                    RolePhrase{{"effective", "", ""}, "rms"},
                                                    RolePhrase{{"rms", "", ""}, "rms"},
                                                    RolePhrase{{"peak", "value", ""}, "peak"},
                                                    RolePhrase{{"maximum", "value", ""}, "peak"}};

void read_role_label(FormulaQuestion& q) {
  for (const RolePhrase& phrase : kRolePhrases) {
    std::vector<std::string> words;
    for (std::string_view w : phrase.words) {
      if (!w.empty()) words.emplace_back(w);
    }
    if (!words_occur(words, q.asked_words)) continue;
    q.label = AskedLabel{"", std::string(phrase.role), std::move(words), {}, {}, {}};
    return;
  }
}

// Words that name a magnetic field's setting without the word "magnetic".
constexpr std::array<std::string_view, 4> kMagneticSettings = {"magnetic", "spectrometer", "cyclotron", "magnet"};
// Words after which a capital B is the field's symbol: "field strength B", "between v and B".
constexpr std::array<std::string_view, 6> kFieldSymbolLeads = {"field", "strength", "and", "between", "to", "of"};

bool writes_field_symbol(std::span<const QuestionToken> tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && tokens[i].text == "B" && tokens[i - 1].kind == TokenKind::Word &&
        std::find(kFieldSymbolLeads.begin(), kFieldSymbolLeads.end(), tokens[i - 1].lower) != kFieldSymbolLeads.end()) {
      return true;
    }
  }
  return false;
}

// A current is stated, and neither a charge nor the words of another field.
bool current_without_charge(const FormulaQuestion& q) {
  static const Dimension ampere = parse_unit("A").value().dimension;
  static const Dimension coulomb = parse_unit("C").value().dimension;
  static constexpr std::array<std::string_view, 5> kOtherFields{"electric", "gravitational", "gravity", "charge", "charged"};
  if (std::any_of(q.words.begin(), q.words.end(), [](const std::string& w) { return listed(kOtherFields, w); })) return false;
  const auto stated = [&](const Dimension& d) {
    return std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.dimension == d; });
  };
  return stated(ampere) && !stated(coulomb);
}

bool field_named_magnetic(std::span<const QuestionToken> tokens, const FormulaQuestion& q) {
  if (q.label->kind != "electric_field") return false;
  auto said = [&](std::string_view word) { return std::find(q.words.begin(), q.words.end(), word) != q.words.end(); };
  const std::vector<std::string>& label = q.label->phrase_words;
  const bool magnetic = std::any_of(kMagneticSettings.begin(), kMagneticSettings.end(), said) || writes_field_symbol(tokens);
  return std::find(label.begin(), label.end(), "electric") == label.end() && (magnetic || current_without_charge(q)) &&
         !said("electric");
}

// "What field does the cable produce at the compass?", "Find the field inside it": a field asked
// without its kind, of a question that states a current and no charge, is the magnetic field
// the current makes.
void read_field_of_current(FormulaQuestion& q) {
  if (q.label || std::find(q.asked_words.begin(), q.asked_words.end(), "field") == q.asked_words.end()) return;
  if (current_without_charge(q)) q.label = AskedLabel{"magnetic_field", "plain", {"field"}, {}, {}, {}};
}

void read_symbol_label(std::span<const QuestionToken> tokens, const ReaderIndex& index, FormulaQuestion& q) {
  std::optional<std::string> symbol = asked_symbol(tokens, index.symbol_names);
  if (!symbol) return;
  // "v1'": the prime is no word of the question.
  std::string word = lower_unicode(*symbol);
  if (word.size() > 1 && word.back() == '\'') word.pop_back();
  q.label = AskedLabel{"", "", {std::move(word)}, std::move(*symbol), {}, {}};
}

void read_leftover(FormulaQuestion& q) {
  WordSet left = q.asked_set;
  if (q.label) {
    for (const std::string& w : q.label->phrase_words) left.erase(normalize_word(w));
    drop_trailing_verb(q, left);
  }
  left.erase("how");
  q.leftover.assign(left.begin(), left.end());  // a std::set is already in byte order
}

// The dimension of the unit after the number at `i`, if any.
std::optional<Dimension> stated_dimension(std::span<const QuestionToken> tokens, std::size_t i) {
  const std::optional<StatedUnit> unit = value_unit(tokens, i);
  return unit ? std::optional<Dimension>(unit->unit.dimension) : std::nullopt;
}

bool after_word(std::span<const QuestionToken> tokens, std::size_t i, std::string_view word) {
  return i > 0 && tokens[i - 1].kind == TokenKind::Word && tokens[i - 1].lower == word;
}

// "heated from 20 °C to 80 °C": the tokens without the "from" and "to" before the only two values
// of one dimension; none without such a pair.
std::optional<std::vector<QuestionToken>> without_change_words(std::span<const QuestionToken> tokens) {
  std::vector<std::size_t> numbers;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Number && !(i > 0 && tokens[i - 1].text == "^")) numbers.push_back(i);
  }
  // Only a number after "from" or "at" opens a pair: without one, no unit need be read.
  const auto opens_pair = [&](std::size_t i) { return after_word(tokens, i, "from") || after_word(tokens, i, "at"); };
  if (std::none_of(numbers.begin(), numbers.end(), opens_pair)) return std::nullopt;
  std::vector<std::optional<Dimension>> dims;  // of each number, in the same order
  dims.reserve(numbers.size());
  for (const std::size_t i : numbers) dims.push_back(stated_dimension(tokens, i));
  std::vector<bool> dropped(tokens.size(), false);
  bool any = false;
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    const std::size_t i = numbers[n];
    const std::optional<Dimension>& d = dims[n];
    if (!d || !opens_pair(i)) continue;
    std::vector<std::size_t> peers;
    for (std::size_t m = 0; m < numbers.size(); ++m) {
      if (dims[m] == d) peers.push_back(numbers[m]);
    }
    const std::optional<std::size_t> link = peers.size() == 2 ? range_link(tokens, peers[1]) : std::nullopt;
    if (peers.size() != 2 || peers[0] != i || !link) continue;
    // "until boiling at 100 °C": the words from the link to the end's number go with it.
    dropped[i - 1] = any = true;
    for (std::size_t k = *link; k < peers[1]; ++k) dropped[k] = true;
  }
  if (!any) return std::nullopt;
  std::vector<QuestionToken> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!dropped[i]) out.push_back(tokens[i]);
  }
  return out;
}

// "decelerates from 20 m/s to rest in 5 s", no rate stated: the slowing wording changes no
// distance, time, speed or angle turned. An asked rate must come out negative, or positive where
// the question asks for the deceleration by that name; other asked quantities keep the doubt.
constexpr std::array<std::string_view, 5> kMotionKinds = {"length", "time", "speed", "angle", "angular_frequency"};

bool reads_slowing_without_rate(const FormulaQuestion& q, const SymbolSpec& target, Reading& reading) {
  if (q.slowing_unstated.empty()) return false;
  if (listed(kMotionKinds, target.kind)) return true;
  if (target.kind != "acceleration" && target.kind != "angular_acceleration") return false;
  const auto slowing = std::find_if(q.words.begin(), q.words.end(), [](const std::string& w) { return slowing_word(w); });
  if (slowing == q.words.end()) return false;
  const bool asked_as_slowing = q.label && std::any_of(q.label->phrase_words.begin(), q.label->phrase_words.end(),
                                                        [](const std::string& w) { return slowing_word(w); });
  // "deceleration (give it with sign)": the rate with its sign, negative.
  (asked_as_slowing && !q.asks_sign ? reading.positive_answer : reading.negative_answer) = *slowing;
  return true;
}

// ---- per relation

// A refine phrase the relation's own family reads as it stands ("each of area" of a capacitor's
// plates), unless a word of its "unless" list is in the question ("a lap" asked for its
// displacement). One that signs a symbol is read with the sign words.
bool own_wording_doubt(const Json& terms, const Relation& relation, std::span<const std::string> words, std::string_view doubt) {
  for (const Json& item : term_list(terms, "own_wording")) {
    if (member_text(item, "family") != relation.family || !member_text(item, "signed").empty()) continue;
    const Json* unless = item.find("unless");
    if (unless != nullptr && unless->is_array() && std::any_of(unless->as_array().begin(), unless->as_array().end(), [&](const Json& w) {
          return std::find(words.begin(), words.end(), text_of(w)) != words.end();
        })) {
      continue;
    }
    if (doubt == fmt::format("the wording '{}' is not read by this reader", member_text(item, "phrase"))) return true;
  }
  return false;
}

// "29.4 J of gravitational potential energy relative to the floor": the floor is the reference level
// of a height that the relation measures from one.
constexpr std::string_view kRelativeToDoubt = "the wording 'relative to' is not read by this reader";

// Levels below what they measure: a height above one is positive.
constexpr std::array<std::string_view, 15> kReferenceLevels = {"floor", "ground", "table",  "water",  "surface", "desk",
                                                               "beach", "sea",    "shore",  "valley", "base",    "bottom",
                                                               "street", "road",  "pavement"};

// The word after `i`, past a "the".
std::size_t past_the(std::span<const std::string> words, std::size_t i) { return i < words.size() && words[i] == "the" ? i + 1 : i; }

// "120 m above the turbines": the levels that heights are said to be measured from. A place of two
// words ("above the base camp") is named by either ("relative to the camp").
std::vector<std::string> levels_above(std::span<const std::string> words) {
  std::vector<std::string> levels;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    const std::size_t at = past_the(words, i + 1);
    if (words[i] != "above" || at >= words.size()) continue;
    levels.push_back(words[at]);
    if (at + 1 < words.size() && !is_stop_word(words[at + 1])) levels.push_back(words[at + 1]);
  }
  return levels;
}

bool measures_from_level(const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                     [](const SymbolSpec& s) { return s.desc.find("reference level") != std::string::npos; });
}

// Whether every "relative to" of the words names a frame that `is_frame` takes, and there is one.
template <typename IsFrame>
bool relative_to_names(std::span<const std::string> words, IsFrame is_frame) {
  bool named = false;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != "relative" || words[i + 1] != "to") continue;
    const std::size_t at = past_the(words, i + 2);
    if (at >= words.size() || !is_frame(words[at])) return false;
    named = true;
  }
  return named;
}

bool reference_level_named(const Relation& relation, std::span<const std::string> words) {
  if (!measures_from_level(relation)) return false;
  // A level named again is the reference of the height measured from it; one that differs from
  // it ("1.2 m above the table ... relative to the floor") is another level.
  const std::vector<std::string> above = levels_above(words);
  return relative_to_names(words, [&](const std::string& w) {
    return above.empty() ? listed(kReferenceLevels, w) : std::find(above.begin(), above.end(), w) != above.end();
  });
}

// "rolls at 5 m/s relative to the lane": the ground is the frame every relation measures in. Another
// frame ("relative to the water") is a relative motion the relations do not hold.
constexpr std::array<std::string_view, 9> kGroundFrames = {"ground", "road", "lane", "track", "floor",
                                                          "earth",  "pavement", "street", "earths"};

bool ground_frame_named(std::span<const std::string> words) {
  return relative_to_names(words, [](const std::string& w) { return listed(kGroundFrames, w); });
}

// "comes to rest relative to the hoop": of a relation set in a rotating frame, the turning body
// is the frame it measures in.
constexpr std::array<std::string_view, 4> kTurningFrames = {"hoop", "ring", "wire", "loop"};

bool turning_frame_named(const Relation& relation, std::span<const std::string> words) {
  if (relation.family != "rotating_frames") return false;
  return relative_to_names(words, [](const std::string& w) { return listed(kTurningFrames, w); });
}

// "(sign relative to the field direction)": of a relation of a field, the field's direction is the
// one its signed quantities are measured along.
bool field_direction_named(const Relation& relation, std::span<const std::string> words) {
  const bool of_field = std::any_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return s.kind == "electric_field"; });
  if (!of_field) return false;
  return relative_to_names(words, [](const std::string& w) { return w == "field"; });
}

// "relative to" names the level a height is measured from, the field a signed quantity is measured
// along, or for the other relations the ground (or the turning frame a rotating-frame relation is
// set in).
bool relative_to_read(const Relation& relation, std::span<const std::string> words) {
  if (field_direction_named(relation, words)) return true;
  if (measures_from_level(relation)) return reference_level_named(relation, words);
  // A bead at rest relative to the ground is not at rest on its spinning hoop.
  const bool on_hoop = std::find(relation.requires_tags.begin(), relation.requires_tags.end(), "hoop") != relation.requires_tags.end();
  if (on_hoop) return turning_frame_named(relation, words);
  return ground_frame_named(words) || turning_frame_named(relation, words);
}

std::size_t shared_words(const WordSet& a, const WordSet& b) {
  return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

const Dimension* kind_dimension(const Pack& pack, std::string_view kind);

struct TargetMatch {
  const SymbolSpec* symbol;
  std::size_t shared;
};

// "What is its acceleration?" for a = g sin(theta): of the symbols the asked words fit equally, the
// one symbol without a default (g has standard gravity) is asked; none when there are more.
const SymbolSpec* without_default_among_best(std::size_t best, std::span<const TargetMatch> matches) {
  const SymbolSpec* found = nullptr;
  for (const TargetMatch& m : matches) {
    if (m.shared != best || m.symbol->default_value) continue;
    if (found != nullptr) return nullptr;
    found = m.symbol;
  }
  return found;
}

// The one match that `wins` alone among the matches tied at the top, if any.
template <class Wins>
const SymbolSpec* sole_match(std::span<const TargetMatch> tied, Wins wins) {
  const SymbolSpec* found = nullptr;
  for (const TargetMatch& m : tied) {
    if (!wins(*m.symbol)) continue;
    if (found != nullptr) return nullptr;
    found = m.symbol;
  }
  return found;
}

// "the block's launch speed" for a speed of role plain described as "launch speed of the block":
// the one symbol of the label's kind whose description holds the label's words.
const SymbolSpec* described_by_label(const RelationFacts& facts, const AskedLabel& label) {
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : facts.relation->symbols) {
    if (s.kind != label.kind) continue;
    // A phrase of several words ("energy stored") says what it names, whatever the symbol's role.
    const bool role_fits = s.role == "plain" || label.phrase_words.size() >= 2;
    const std::vector<std::string>& desc = facts.of(s).desc_phrase;
    // "the stored energy" of the "energy stored in the capacitor": two words in either order.
    const bool swapped = label.phrase_words.size() == 2 &&
                         std::all_of(label.phrase_words.begin(), label.phrase_words.end(),
                                     [&](const std::string& w) { return std::find(desc.begin(), desc.end(), w) != desc.end(); });
    if (!role_fits || !(words_occur(label.phrase_words, desc) || swapped)) continue;
    if (found != nullptr) return nullptr;
    found = &s;
  }
  return found;
}

// Symbols that the asked words alone do not tell apart, told apart by the rest of the question:
// "its wavelength in the glass" (the words after the asked ones, against each symbol's words),
// "how long does it take" (an elapsed time, not a time constant), "the current 10 ms later"
// (not the initial one).
const SymbolSpec* tail_target(const Pack& pack, const RelationFacts& facts, std::span<const TargetMatch> matches,
                              const FormulaQuestion& q) {
  std::size_t n = 1;
  while (n < matches.size() && matches[n].shared == matches[0].shared) ++n;
  const std::span<const TargetMatch> tied = matches.subspan(0, n);
  if (!q.of_words.empty()) {
    std::vector<std::size_t> counts;
    for (const TargetMatch& m : tied) {
      const WordSet& words = facts.of(*m.symbol).slot_words;
      counts.push_back(static_cast<std::size_t>(
          std::count_if(q.of_words.begin(), q.of_words.end(), [&](const std::string& w) { return words.contains(w); })));
    }
    const std::size_t best = *std::max_element(counts.begin(), counts.end());
    if (best > 0 && std::count(counts.begin(), counts.end(), best) == 1) {
      return tied[static_cast<std::size_t>(std::find(counts.begin(), counts.end(), best) - counts.begin())].symbol;
    }
  }
  const bool how_long = q.asked_words.size() >= 2 && q.asked_words[0] == "how" && q.asked_words[1] == "long";
  if (how_long && q.label->kind == "time" && tied.size() == 2) {
    const bool constant = std::any_of(tied.begin(), tied.end(), [](const TargetMatch& m) { return m.symbol->role == "time_constant"; });
    if (constant) return sole_match(tied, [](const SymbolSpec& s) { return s.role == "plain"; });
  }
  // "falls from rest for 3 s. How fast is it moving?": the wording gives the initial speed and no
  // speed is stated, so the other one is asked.
  const bool kind_stated = std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) {
    const Dimension* d = kind_dimension(pack, q.label->kind);
    return d != nullptr && same_dimension(*d, v.dimension);
  });
  if (tied.size() == 2 && !kind_stated) {
    auto implied = [&](const SymbolSpec& s) {
      return std::find(q.implied_states.begin(), q.implied_states.end(), std::pair{s.kind, s.role}) != q.implied_states.end();
    };
    if (std::count_if(tied.begin(), tied.end(), [&](const TargetMatch& m) { return implied(*m.symbol); }) == 1) {
      return sole_match(tied, [&](const SymbolSpec& s) { return !implied(s); });
    }
  }
  if ((q.asks_later || q.asks_earlier) && tied.size() == 2) {
    const AskedMoment moment = q.asks_earlier ? AskedMoment::start : AskedMoment::end;
    const Dimension* d = kind_dimension(pack, q.label->kind);
    const bool motion = q.label->kind == "speed" || q.label->kind == "angular_frequency";
    const bool restated = motion && d != nullptr && std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) {
      return same_dimension(*d, v.dimension) && (stated_at(v, moment) || (q.asks_earlier && !stated_later(v)));
    });
    if (restated) return nullptr;
    const bool initial = std::any_of(tied.begin(), tied.end(), [](const TargetMatch& m) { return m.symbol->role == "initial"; });
    if (initial) return sole_match(tied, [&](const SymbolSpec& s) { return (s.role == "initial") == q.asks_earlier; });
  }
  return nullptr;
}

// "the period" of a relation whose one time is a precession period: the one symbol of the label's
// kind whose role narrows the label's ("precession_period" of "period"). Null when none or several.
const SymbolSpec* narrower_role(const Relation& relation, const AskedLabel& label) {
  if (label.kind != "time" || label.role != "period") return nullptr;
  const std::string suffix = "_" + label.role;
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : relation.symbols) {
    if (s.kind != label.kind) continue;
    if (found != nullptr || !s.role.ends_with(suffix)) return nullptr;
    found = &s;
  }
  return found;
}

// The asked symbol: the one symbol of the label's kind and role ("plain" matches every role),
// or of several the one whose description shares the most asked words.
const SymbolSpec* find_target(const Pack& pack, const RelationFacts& facts, const FormulaQuestion& q) {
  const Relation& relation = *facts.relation;
  const AskedLabel& label = *q.label;
  if (!label.symbol.empty()) return written_target(relation, q);
  std::vector<TargetMatch> matches;
  for (const SymbolSpec& s : relation.symbols) {
    const bool kind = s.kind == label.kind || label.kind.empty();
    if (kind && (label.role == "plain" || s.role == label.role)) matches.push_back({&s, 0});
  }
  if (label.kind.empty()) return matches.size() == 1 ? matches.front().symbol : nullptr;
  if (matches.empty()) {
    if (const SymbolSpec* travelled = distance_as_displacement(pack, relation, q)) return travelled;
    if (const SymbolSpec* narrower = narrower_role(relation, label)) return narrower;
    return described_by_label(facts, label);
  }
  if (matches.size() == 1) return matches.front().symbol;
  for (TargetMatch& m : matches) {
    const WordSet& desc = facts.of(*m.symbol).desc_words;
    m.shared = shared_words(desc, q.asked_set) + shared_words(desc, q.subject);
  }
  std::stable_sort(matches.begin(), matches.end(), [](const TargetMatch& a, const TargetMatch& b) { return a.shared > b.shared; });
  if (matches[0].shared == 0) {
    if (const SymbolSpec* told = tail_target(pack, facts, matches, q)) return told;
    // "How fast do the masses accelerate?" of a relation that also takes g: a rate its verb names
    // is the body's own, not the one the model supplies.
    return q.how_fast_kind ? without_default_among_best(0, matches) : nullptr;
  }
  if (matches[1].shared == matches[0].shared) {
    if (const SymbolSpec* told = tail_target(pack, facts, matches, q)) return told;
    return without_default_among_best(matches[0].shared, matches);
  }
  return matches.front().symbol;
}

std::string tag_text(std::string tag) {
  std::replace(tag.begin(), tag.end(), '_', ' ');
  return tag;
}

const Dimension* kind_dimension(const Pack& pack, std::string_view kind) {
  const QuantityKind* found = pack.kind(kind);
  return found != nullptr ? &found->dim : nullptr;
}

std::string implied_value(const Json& item) {
  const Json* value = item.is_object() ? item.find("value") : nullptr;
  const double x = value != nullptr && value->is_number() ? value->as_double() : std::numeric_limits<double>::quiet_NaN();
  return float_repr(x) + " " + member_text(item, "unit");
}

// "to a stop", "from rest": a state of no speed, as against "falls freely", which implies g.
bool implies_zero(const Json& item) {
  const Json* value = item.is_object() ? item.find("value") : nullptr;
  return value != nullptr && value->is_number() && value->as_double() == 0.0;
}

std::string implied_role(const Json& item) {
  const Json* role = item.is_object() ? item.find("role") : nullptr;
  return role != nullptr && role->is_string() ? role->as_string() : std::string("plain");
}

// An implied value may hold only for a signed symbol ("signed": true, an electron's charge -e) or
// only for a magnitude ("signed": false, the size e of that charge); without the member, or with
// one that is not a boolean, it holds for both.
bool implied_fits_sign(const Json& item, const SymbolSpec& slot) {
  const Json* member = item.is_object() ? item.find("signed") : nullptr;
  if (member == nullptr || !member->is_bool()) return true;
  return member->as_bool() == (slot.sign == "any");
}

// "A dropped ball starts at 5 m/s": a state the wording fixes at zero (at rest, stopped, along
// the motion) that a stated value of the same quantity denies. A value the model supplies (g, c)
// is only a default, which a stated one refines.
bool contradicts(const Json& item, const StatedValue& value) {
  const Json* implied = item.is_object() ? item.find("value") : nullptr;
  if (implied == nullptr || !implied->is_number() || implied->as_double() != 0.0) return false;
  const std::optional<double> x = stated_si(value);
  return x && *x != 0.0;
}

std::string contradiction_doubt(const Json& item, const SymbolSpec& slot, const StatedValue& value) {
  return fmt::format("the wording '{}' {}: it means the {} is {}, but {} is stated", member_text(item, "phrase"), kContradiction,
                     slot.desc, implied_value(item), value.text);
}

// "A plane lands at 70 m/s and must stop within 1.4 km": the landing speed that the words put at
// the end of a fall starts the run to the stop the wording implies.
constexpr std::array<std::string_view, 3> kTouchdownWords = {"lands", "landing", "touches"};

bool lands_then_stops(const StatedValue& value, std::string_view implied_role, bool zero) {
  const bool landed = value.before == "at" && value.lead.size() >= 2 &&
                      (listed(kTouchdownWords, value.lead[value.lead.size() - 2]) ||
                       (value.lead.size() >= 3 && value.lead[value.lead.size() - 2] == "down" &&
                        value.lead[value.lead.size() - 3] == "touches"));
  return landed && zero && implied_role == "final";
}

// The slot of the state before `final`'s, of its kind, with no value yet.
std::optional<std::size_t> open_initial_slot(std::span<const SymbolSpec* const> slots, std::span<const std::optional<std::string>> placed,
                                             const SymbolSpec& final) {
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind == final.kind && slots[c]->role == "initial" && !placed[c]) return c;
  }
  return std::nullopt;
}

// "initially at rest" holds "at rest": only the longer phrase is read. A longer phrase of another
// kind leaves it be: "until it stops" of a turning rate holds "stops" of a speed.
bool within_longer_phrase(const PhraseList& phrases, const JsonArray& implied, std::span<const std::uint32_t> occurring,
                          std::uint32_t i) {
  const std::vector<std::string>& words = phrases.words(i);
  const std::string kind = member_text(implied[i], "kind");
  return std::any_of(occurring.begin(), occurring.end(), [&](std::uint32_t j) {
    const std::vector<std::string>& longer = phrases.words(j);
    return longer.size() > words.size() && member_text(implied[j], "kind") == kind &&
           std::search(longer.begin(), longer.end(), words.begin(), words.end()) != longer.end();
  });
}

bool is_negating_word(std::string_view word) {
  return std::find(negating_words.begin(), negating_words.end(), word) != negating_words.end();
}

// "slides without friction": a phrase inside a longer one that negates it sets no situation of its own.
bool negated_within(const PhraseList& phrases, std::span<const std::uint32_t> occurring, std::uint32_t i) {
  const std::vector<std::string>& words = phrases.words(i);
  return std::any_of(occurring.begin(), occurring.end(), [&](std::uint32_t j) {
    const std::vector<std::string>& longer = phrases.words(j);
    return longer.size() > words.size() && is_negating_word(longer.front()) &&
           std::search(longer.begin(), longer.end(), words.begin(), words.end()) != longer.end();
  });
}

// "A block sitting perfectly still has 16 J of kinetic energy. What is its speed?": the wording
// fixes the asked state at zero, so the stated values cannot give it.
bool fixes_asked_state(const Json& item, const SymbolSpec& target) {
  const Json* implied = item.is_object() ? item.find("value") : nullptr;
  return implied != nullptr && implied->is_number() && implied->as_double() == 0.0 && target.role == "plain" &&
         implied_role(item) == "plain" && target.kind == member_text(item, "kind");
}

std::string asked_state_doubt(const Json& item, const SymbolSpec& target) {
  return fmt::format("the wording '{}' {}: it means the asked {} is {}", member_text(item, "phrase"), kContradiction,
                     target.desc, implied_value(item));
}

template <std::size_t N>
bool any_word_of(const std::array<std::string_view, N>& list, std::span<const std::string> words) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return listed(list, w); });
}

// "A 2 kg rock falls from rest for 3 s": a body's mass may be left aside, and named in the reply,
// by a relation none of whose quantities involves mass (a fall, a turn, a wave), which does not
// depend on it. A relation of forces, energies or fields may take it through a weight, and other
// quantities describe the situation itself.
constexpr std::size_t kUnusedValueLimit = 1;

bool involves_mass(const Dimension& d) { return d.exponents[kMass].num != 0; }

// Words of forces through which a stated mass may matter after all: "slides with friction".
constexpr std::array<std::string_view, 9> kMassForceWords = {"friction", "frictional", "drag",  "push", "pushed",
                                                             "pull",     "pulled",     "force", "tension"};

bool mass_set_aside(const Pack& pack, const StatedValue& value, const Relation& relation, const FormulaQuestion& q) {
  // A body's mass, or its moment of inertia where it only turns ("a 0.5 kg m^2 flywheel speeds up").
  const auto of_kind = [&](const char* name) {
    const QuantityKind* kind = kind_named(pack, name);
    return kind != nullptr && same_dimension(kind->dim, value.dimension);
  };
  if (!(of_kind("mass") || of_kind("moment_of_inertia"))) return false;
  return std::none_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
           const Dimension* d = symbol_dimension(pack, s);
           return d == nullptr || involves_mass(*d);
         }) &&
         !any_word_of(kMassForceWords, q.words);
}

bool fits_a_slot(const StatedValue& value, std::span<const Dimension* const> dims) {
  return std::any_of(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, value.dimension); });
}

// "a 0.25 H coil on a 60 Hz supply of 120 V": a value of a unit that no quantity of the relation
// has is data for another part of the problem, left aside and named. Whether a rival reading takes
// it for the asked quantity is weighed where the readings are chosen.
// Words by which a body's weight enters the asked force after all: "balances its weight".
constexpr std::array<std::string_view, 14> kWeightWords = {"weight",   "weighs", "balance", "balances", "balanced",
                                                          "support",  "supports", "hang",  "hangs",    "hanging",
                                                          "friction", "frictional", "float", "floats"};

// A period is asked through a frequency or an angular frequency as well.
bool same_or_rate(const Dimension& a, const Dimension& b) {
  const auto rate_free = [](Dimension d) {
    d.exponents[kAngle] = Rational{};
    return d;
  };
  const auto inverse = [](Dimension d) {
    for (Rational& e : d.exponents) e.num = -e.num;
    return d;
  };
  return same_dimension(a, b) || same_dimension(rate_free(a), rate_free(inverse(b)));
}

// How many stated values `other` would place as a complete reading with `value`: a quantity of
// the asked unit, one of the value's, and every other quantity taken by another stated value of
// its unit or given by its default. 0 when it would not be complete.
std::size_t rival_filled(const Pack& pack, const Relation& other, const Dimension& asked, const StatedValue& value,
                         std::span<const StatedValue> values) {
  bool asked_found = false, value_found = false;
  std::size_t placed = 1;
  std::vector<bool> used(values.size(), false);
  for (const SymbolSpec& s : other.symbols) {
    const Dimension* d = symbol_dimension(pack, s);
    if (d == nullptr) return 0;
    if (!asked_found && same_or_rate(*d, asked)) {
      asked_found = true;
      continue;
    }
    if (!value_found && same_dimension(*d, value.dimension)) {
      value_found = true;
      continue;
    }
    bool taken = false;
    for (std::size_t i = 0; i < values.size() && !taken; ++i) {
      if (used[i] || &values[i] == &value || values[i].text == value.text || !same_dimension(values[i].dimension, *d)) continue;
      used[i] = taken = true;
      ++placed;
    }
    if (!taken && !s.default_value) return 0;
  }
  return asked_found && value_found ? placed : 0;
}

// Whether `other` has a quantity of the asked unit and one of the value's: the value may then be
// the clue to it.
bool takes_with_asked(const Pack& pack, const Relation& other, const Dimension& asked, const Dimension& value) {
  const auto has = [&](const Relation& r, const Dimension& d) {
    return std::any_of(r.symbols.begin(), r.symbols.end(), [&](const SymbolSpec& s) {
      const Dimension* own = symbol_dimension(pack, s);
      return own != nullptr && same_or_rate(*own, d);
    });
  };
  return has(other, asked) && has(other, value);
}

constexpr std::array<std::string_view, 4> kStoryKinds = {"length", "time", "speed", "acceleration"};

// "a 6 m long chute at 40°": of a relation of an incline that takes no length, a length is the
// ramp's size or the way along it, which no force or rate along the incline depends on.
bool incline_length_set_aside(const Pack& pack, const Relation& relation, const StatedValue& value,
                              std::span<const Dimension* const> dims, const FormulaQuestion& q) {
  const Dimension* length = kind_dimension(pack, "length");
  const bool of_incline = std::find(relation.requires_tags.begin(), relation.requires_tags.end(), "inclined") != relation.requires_tags.end();
  return length != nullptr && same_dimension(*length, value.dimension) && of_incline && q.context_tags.contains("inclined") &&
         !fits_a_slot(value, dims);
}

// "speeds up from 36 km/h to 72 km/h in 8 s. How much net work was done on it?": the time a change
// takes, of a relation between its two states that takes no time and no power, which the
// question does not name.
constexpr std::array<std::string_view, 5> kPowerWords = {"power", "rate", "watts", "average", "quickly"};

bool change_time_set_aside(const Pack& pack, const Relation& relation, const StatedValue& value,
                           std::span<const Dimension* const> dims, const FormulaQuestion& q) {
  const Dimension* time = kind_dimension(pack, "time");
  const Dimension* speed = kind_dimension(pack, "speed");
  if (time == nullptr || speed == nullptr || !same_dimension(*time, value.dimension) || fits_a_slot(value, dims)) return false;
  const auto has = [&](std::string_view role) {
    return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) { return s.kind == "speed" && s.role == role; });
  };
  const auto speeds = std::count_if(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return same_dimension(*speed, v.dimension); });
  return has("initial") && has("final") && speeds == 2 && !any_word_of(kPowerWords, q.words);
}

bool unfit_set_aside(const Pack& pack, const Relation& relation, const StatedValue& value,
                     std::span<const Dimension* const> dims, const Dimension* asked, const FormulaQuestion& q) {
  if (asked == nullptr) return false;
  if (incline_length_set_aside(pack, relation, value, dims, q)) return true;
  if (change_time_set_aside(pack, relation, value, dims, q)) return true;
  // A value of the asked quantity's own unit is a state of it; an angle shapes the situation and
  // a temperature a stage of heating; a mass may weigh.
  const Dimension& d = value.dimension;
  const bool of_asked = same_dimension(*asked, d);
  const bool shapes = d.exponents[kAngle].num != 0 || d.exponents[kTemperature].num != 0;
  if (of_asked || shapes || is_dimensionless(d) || fits_a_slot(value, dims)) return false;
  const bool weighs = involves_mass(d) && d.exponents[kLength].num == 0 && d.exponents[kTime].num == 0 &&
                      any_word_of(kWeightWords, q.words);
  if (weighs) return false;
  // A length, time, speed or acceleration tells the motion, which any relation of the asked
  // quantity that takes it may be about, whatever the words name.
  const bool motion = std::any_of(kStoryKinds.begin(), kStoryKinds.end(), [&](std::string_view kind) {
    const QuantityKind* k = kind_named(pack, kind);
    return k != nullptr && same_dimension(k->dim, value.dimension);
  });
  return !(motion && std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& r) {
    return r.key != relation.key && takes_with_asked(pack, r, *asked, value.dimension);
  }));
}

// "a puck of 0.17 kg moving at 30 m/s, with friction coefficient 0.05. Its momentum?": a friction
// coefficient tells how the motion will change, which a relation of one moment's state (no time,
// length or rate of its own, no pure number) does not take.
bool friction_coefficient_set_aside(const Pack& pack, const StatedValue& value, const Relation& relation) {
  if (!is_dimensionless(value.dimension)) return false;
  // "(μ = 0.1)": the coefficient's own symbol names it too.
  const bool named = std::any_of(value.lead.begin(), value.lead.end(), [](const std::string& w) {
    return starts_with(w, "friction") || starts_with(w, "coeff");
  }) || std::any_of(value.context.begin(), value.context.end(), [](const ContextWord& c) { return c.word == "mu"; });
  if (!named) return false;
  return std::none_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
    const Dimension* d = kind_dimension(pack, s.kind);
    const bool of_motion = s.kind == "time" || s.kind == "length" || (s.kind == "acceleration" && !s.default_value);
    return d == nullptr || is_dimensionless(*d) || of_motion;
  });
}

// A value whose words tell what it is, set aside with no rival weighed for it: a body's mass, a
// load resting on a spring.
bool plainly_set_aside(const Pack& pack, const StatedValue& value, const Relation& relation, const SymbolSpec& target,
                       const FormulaQuestion& q) {
  return mass_set_aside(pack, value, relation, q) || spare_spring_load(pack, relation, target, value);
}

bool set_aside(const Pack& pack, const StatedValue& value, const Relation& relation, const SymbolSpec& target,
               const FormulaQuestion& q, std::span<const Dimension* const> dims, const Dimension* asked) {
  return plainly_set_aside(pack, value, relation, target, q) || unfit_set_aside(pack, relation, value, dims, asked, q) ||
         friction_coefficient_set_aside(pack, value, relation) || spare_body_length(pack, relation, target, value, q) ||
         (!fits_a_slot(value, dims) && spare_per_kelvin(target, asked, value, q)) ||
         (!fits_a_slot(value, dims) && spare_temperature(pack, target, asked, value, q)) ||
         (!fits_a_slot(value, dims) && weight_is_stated(pack, value, q.values, dims));
}

// "Take g = 9.8 m/s^2": a stated value of a symbol the model otherwise supplies.
std::string stated_constant_note(const SymbolSpec& slot, const StatedValue& value) {
  return fmt::format("It uses the stated {} = {} in place of the model's {} {}.", slot.name, value.text,
                     float_repr(slot.default_value->value), slot.default_value->unit);
}

// "250 J of work": a value written in joules is an energy, never a torque, though the two share
// their dimension.
bool joules_for_torque(const SymbolSpec& slot, const StatedValue& value) {
  if (slot.kind != "torque") return false;
  const std::size_t blank = value.text.find(' ');
  if (blank == std::string::npos) return false;
  const std::string_view unit = std::string_view(value.text).substr(blank + 1);
  return unit.ends_with("J") || unit.ends_with("eV") || unit.ends_with("Wh") || unit.ends_with("cal");
}

// Whether the stated values and the asked label fill the relation's symbols exactly, one each.
bool fills_exactly(const Pack& pack, const Relation& relation, const FormulaQuestion& q) {
  if (relation.symbols.size() != q.values.size() + 1) return false;
  std::vector<bool> taken(relation.symbols.size(), false);
  bool asked = false;
  for (std::size_t s = 0; s < relation.symbols.size(); ++s) {
    const SymbolSpec& symbol = relation.symbols[s];
    if (!asked && symbol.kind == q.label->kind && (q.label->role == "plain" || symbol.role == q.label->role)) {
      taken[s] = asked = true;
    }
  }
  if (!asked) return false;
  for (const StatedValue& value : q.values) {
    bool placed = false;
    for (std::size_t s = 0; s < relation.symbols.size() && !placed; ++s) {
      const Dimension* d = symbol_dimension(pack, relation.symbols[s]);
      if (taken[s] || d == nullptr || is_dimensionless(*d) || !same_dimension(*d, value.dimension)) continue;
      taken[s] = placed = true;
    }
    if (!placed) return false;
  }
  return true;
}

// "An object moves 100 m in 20 s. What is its speed?": in steady travel, a relation that the stated
// values and the asked quantity fill exactly is read although its words rank it low, when no
// candidate read completely. It counts as much as the best reading.
// Words that say a body travels a distance, and words of motions that are not steady travel
// along a line (a wave's period, a turn, a throw, a fall, a trip there and back).
constexpr std::array<std::string_view, 31> kTravelWords = {
    "move",  "moves",  "moved",  "travel", "travels", "travelled", "traveled", "cover",   "covers", "covered", "run",
    "runs",  "ran",    "go",     "goes",   "went",    "drive",     "drives",   "drove",   "walk",   "walks",   "walked",
    "rides", "rode",   "cycles", "cycled", "swims",   "swam",      "sprints",  "sprinted", "flies"};
constexpr std::array<std::string_view, 24> kOtherMotionWords = {
    "wave",   "waves",  "period", "revolution", "revolutions", "circle",  "circular", "round",
    "orbit",  "orbits", "radius", "thrown",     "throw",       "falls",   "fall",     "drop",
    "dropped", "rolls", "returns", "back",      "spins",       "rotates", "turns",    "oscillates"};


// Steady travel: a body said to travel, in none of the other motions, with nothing but distances,
// speeds and times stated and asked.
bool steady_travel(const Pack& pack, const FormulaQuestion& q) {
  if (!any_word_of(kTravelWords, q.words) || any_word_of(kOtherMotionWords, q.words) || speed_changes(q)) return false;
  const std::array<std::string_view, 3> kinds = {"length", "speed", "time"};
  if (std::find(kinds.begin(), kinds.end(), q.label->kind) == kinds.end()) return false;
  return std::all_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) {
    return std::any_of(kinds.begin(), kinds.end(), [&](std::string_view kind) {
      const QuantityKind* k = pack.kind(kind);
      return k != nullptr && same_dimension(k->dim, v.dimension);
    });
  });
}

}  // namespace

void add_low_ranked_readings(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& question,
                             std::span<const CapabilityScore> candidates, std::vector<Reading>& readings,
                             const std::function<bool(const Relation&)>& admits, const std::function<bool(Reading&)>& keeps) {
  float best = candidates.empty() ? 0.0f : candidates.front().score;
  for (const Reading& r : readings) best = std::max(best, r.score);
  std::vector<Reading> fits;
  for (const Relation& relation : pack.relations) {
    const bool read = std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == relation.key; });
    if (read || !admits(relation)) continue;
    std::optional<Reading> reading = read_formula(pack, index, relation, question);
    if (!reading || !keeps(*reading)) continue;
    reading->score = best;
    fits.push_back(std::move(*reading));
  }
  readings.insert(readings.end(), std::make_move_iterator(fits.begin()), std::make_move_iterator(fits.end()));
}

namespace {

void add_exact_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                    std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  if (q.values.empty() || std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) return;
  if (!steady_travel(pack, q)) return;
  // In steady travel the speed is the average speed.
  auto average_read = [](Reading& reading) {
    std::erase_if(reading.doubts, [](const std::string& d) { return starts_with(d, "the asked 'average' is not part of"); });
  };
  for (Reading& reading : readings) {
    const Relation* relation = find_by_key(pack.relations, reading.key);
    if (relation != nullptr && fills_exactly(pack, *relation, q)) average_read(reading);
  }
  add_low_ranked_readings(pack, index, q, candidates, readings, [&](const Relation& relation) { return fills_exactly(pack, relation, q); },
                          [&](Reading& reading) {
                            average_read(reading);
                            return reading.complete() || reading.complete_in_setting();
                          });
}

// "A 2 kW heater gives 336 kJ of heat. How long does it take?": a relation of an amount, its rate
// and the time (E = P t, Q = I t) that the stated values and the asked quantity fill exactly is
// read although its words rank it low, when no candidate read completely. Not of a motion, whose
// rate may change (a speed, an angle turned).
constexpr std::array<std::string_view, 6> kChangingRateKinds = {"length", "speed",             "acceleration",
                                                                "angle",  "angular_frequency", "angular_acceleration"};

bool rate_over_time(const Pack& pack, const Relation& relation) {
  if (relation.symbols.size() != 3) return false;
  if (std::any_of(relation.symbols.begin(), relation.symbols.end(), [](const SymbolSpec& s) { return listed(kChangingRateKinds, s.kind); })) {
    return false;
  }
  // A plain time, not a time constant.
  const auto time = std::find_if(relation.symbols.begin(), relation.symbols.end(),
                                 [](const SymbolSpec& s) { return s.kind == "time" && s.role == "plain"; });
  if (time == relation.symbols.end()) return false;
  const Dimension* per = symbol_dimension(pack, *time);
  std::vector<const Dimension*> others;
  for (const SymbolSpec& s : relation.symbols) {
    if (&s != &*time) others.push_back(symbol_dimension(pack, s));
  }
  if (per == nullptr || others.size() != 2 || others[0] == nullptr || others[1] == nullptr) return false;
  const auto amount_of = [&](const Dimension& amount, const Dimension& rate) {
    const std::optional<Dimension> over_time = dimension_add(rate, *per);
    return over_time && same_dimension(amount, *over_time);
  };
  return amount_of(*others[0], *others[1]) || amount_of(*others[1], *others[0]);
}

void add_rate_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q, std::span<const CapabilityScore> candidates,
                   std::vector<Reading>& readings) {
  if (q.values.size() != 2 || std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) return;
  add_low_ranked_readings(
      pack, index, q, candidates, readings,
      [&](const Relation& relation) { return rate_over_time(pack, relation) && fills_exactly(pack, relation, q); },
      [](Reading& reading) { return reading.complete(); });
}

// "A ball falls freely from a height of 20 m. How long ...": a situation whose wording implies a
// value (g) besides the stated ones. When no candidate read completely, a relation that takes
// the implied value and that the stated values and the asked quantity fill completely is read
// although its words rank it low. It counts as much as the best reading.
bool takes_implied_value(const Relation& relation, const Json& item) {
  const std::string kind = member_text(item, "kind");
  const std::string role = implied_role(item);
  return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                     [&](const SymbolSpec& s) { return s.kind == kind && s.role == role; });
}

}  // namespace

// The situation is one the model's own relations of it leave out: a relation whose situation the
// question states is excluded by its other words ("dropped into a jar of honey").
bool situation_left_out(const Pack& pack, const FormulaQuestion& q) {
  return std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& relation) {
    const auto stated = [&](const std::string& tag) { return q.context_tags.contains(tag); };
    return !relation.requires_tags.empty() && std::all_of(relation.requires_tags.begin(), relation.requires_tags.end(), stated) &&
           std::any_of(relation.excludes.begin(), relation.excludes.end(), stated);
  });
}

namespace {

// A reading still needs a value of the implied one's kind: the wording withholds it ("on the Moon").
bool implied_kind_withheld(const Pack& pack, const std::vector<Reading>& readings, const Json& item) {
  const std::string kind = member_text(item, "kind");
  return std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
    const Relation* relation = find_by_key(pack.relations, r.key);
    if (relation == nullptr) return false;
    return std::any_of(r.needs.begin(), r.needs.end(), [&](const std::string& name) {
      const SymbolSpec* s = relation->symbol(name);
      return s != nullptr && s->kind == kind;
    });
  });
}

void add_implied_fits(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                      std::span<const CapabilityScore> candidates, std::vector<Reading>& readings) {
  if (q.values.empty() || std::any_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) return;
  const JsonArray& implied = term_list(pack.terms, "implied");
  std::vector<const Json*> values;
  for (const std::uint32_t i : q.implied_phrases) {
    if (implies_zero(implied[i])) continue;
    if (implied_kind_withheld(pack, readings, implied[i])) return;
    values.push_back(&implied[i]);
  }
  if (values.empty() || situation_left_out(pack, q)) return;
  add_low_ranked_readings(
      pack, index, q, candidates, readings,
      [&](const Relation& relation) {
        return std::any_of(values.begin(), values.end(), [&](const Json* item) { return takes_implied_value(relation, *item); });
      },
      [](Reading& reading) { return (reading.complete() || reading.complete_in_setting()) && reading.implied_nonzero > 0; });
}

// Two stated values of one kind that their words tell apart: "from 10 m/s to 25 m/s" (initial and
// final), "between 500 K and 300 K" (the hotter is the hot reservoir). The score is added only
// where two slots of the relation take values of that kind.
constexpr float kOrderScore = 2.0f;
constexpr float kMeasureScore = 1.0f;
// A symbol written with its value outweighs the order of statement.
constexpr float kNamedScore = 2.0f * kOrderScore;

// "warmed from 20 °C to 80 °C": two values of one kind where the relation takes one difference
// of that kind are that one change, in the kind's unit. The values themselves when there is no
// such pair, else `changed` holding them with the change.
const std::vector<StatedValue>& with_changes(const Pack& pack, const std::vector<StatedValue>& values,
                                             std::span<const SymbolSpec* const> slots, std::vector<StatedValue>& changed) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // "from 20 °C to 80 °C"; "water at 25 °C ... to 100 °C", a state and the one it is brought to.
    if (values[i].before != "from" && values[i].before != "at") continue;
    std::vector<std::size_t> peers;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (same_dimension(values[k].dimension, values[i].dimension)) peers.push_back(k);
    }
    if (peers.size() != 2 || is_dimensionless(values[i].dimension)) continue;
    const std::size_t j = peers[0] == i ? peers[1] : peers[0];
    if (j < i || values[j].link.empty()) continue;
    const QuantityKind* change = nullptr;
    std::size_t fitting = 0;
    for (const SymbolSpec* s : slots) {
      const QuantityKind* kind = symbol_kind(pack, *s);
      if (kind == nullptr || !same_dimension(kind->dim, values[i].dimension)) continue;
      ++fitting;
      change = kind;
    }
    if (fitting != 1 || !change->difference) continue;
    const std::optional<double> x = stated_si(values[i]), y = stated_si(values[j]);
    if (!x || !y) continue;
    std::vector<StatedValue> out;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k == j) continue;
      out.push_back(values[k]);
      if (k != i) continue;
      out.back().text = float_repr(*y - *x) + " " + change->unit;
      out.back().context.insert(out.back().context.end(), values[j].context.begin(), values[j].context.end());
      out.back().before.clear();
    }
    changed = std::move(out);
    return changed;
  }
  return values;
}

// "a pipe of diameter 4.0 cm", "a wire 0.40 mm in diameter", "circular plates of radius 5 cm": a
// length named as a circle's radius (or a wire's diameter), where the relation takes one area and
// no symbol is a radius, is the area of that circle.
bool names_word(const StatedValue& value, std::string_view word) {
  return std::any_of(value.context.begin(), value.context.end(), [&](const ContextWord& c) { return c.word == word; });
}

// "a concave mirror of radius 30 cm", "a radius of curvature of 40 cm": a value whose own words
// before it name the radius of a curved surface, twice its focal length.
constexpr std::array<std::string_view, 2> kCurvatureWords = {"radius", "curvature"};
constexpr std::size_t kRadiusLeadWords = 3;

bool named_radius(const StatedValue& value) {
  const std::size_t n = value.lead.size();
  bool radius = false;
  for (std::size_t i = n > kRadiusLeadWords ? n - kRadiusLeadWords : 0; i < n; ++i) {
    if (value.lead[i] == "focal") return false;
    radius = radius || listed(kCurvatureWords, value.lead[i]);
  }
  return radius;
}

// The values themselves when none is such a length, else `sectioned` holding them with the area.
const std::vector<StatedValue>& with_sections(const Pack& pack, const RelationFacts& facts, const std::vector<StatedValue>& values,
                                              std::span<const SymbolSpec* const> slots, std::vector<std::string>& notes,
                                              std::vector<StatedValue>& sectioned) {
  const QuantityKind* length = kind_named(pack, "length");
  const QuantityKind* area = kind_named(pack, "area");
  if (length == nullptr || area == nullptr) return values;
  std::optional<std::size_t> section;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (same_dimension(values[i].dimension, area->dim)) return values;
    if (!same_dimension(values[i].dimension, length->dim) || !(names_word(values[i], "radius") || names_word(values[i], "diameter"))) continue;
    if (section) return values;
    section = i;
  }
  if (!section) return values;
  std::size_t areas = 0;
  for (const SymbolSpec* s : slots) {
    const QuantityKind* kind = symbol_kind(pack, *s);
    if (kind == nullptr) continue;
    if (same_dimension(kind->dim, area->dim)) ++areas;
    if (!same_dimension(kind->dim, length->dim)) continue;
    const WordSet& words = facts.of(*s).slot_words;
    if (words.contains("radius") || words.contains("diameter")) return values;
  }
  if (areas != 1) return values;
  const std::optional<double> x = stated_si(values[*section]);
  if (!x) return values;
  sectioned = values;
  StatedValue& v = sectioned[*section];
  const double radius = names_word(v, "diameter") ? *x / 2.0 : *x;
  notes.push_back(fmt::format("The area {} is that of a circle of radius {} m.", v.dimension == area->dim ? "" : "taken", float_repr(radius)));
  v.text = float_repr(std::numbers::pi * radius * radius) + " " + area->unit;
  v.dimension = area->dim;
  return sectioned;
}

// "plates 5 cm × 8 cm", "a base 0.5 m by 0.4 m", "square plates 10 cm on a side": the sides of a
// rectangle, or the side of a square, where the relation takes one area and the question states
// none, are that area. The values themselves when there are no such sides, else `planed`.
std::optional<std::size_t> square_side(std::span<const StatedValue> values, std::span<const std::string> words) {
  if (std::find(words.begin(), words.end(), "square") == words.end()) return std::nullopt;
  std::optional<std::size_t> side;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i].side) continue;
    if (side) return std::nullopt;
    side = i;
  }
  return side;
}

const std::vector<StatedValue>& with_plane_areas(const Pack& pack, const std::vector<StatedValue>& values,
                                                 std::span<const SymbolSpec* const> slots, std::span<const std::string> words,
                                                 std::vector<std::string>& notes, std::vector<StatedValue>& planed) {
  const QuantityKind* length = kind_named(pack, "length");
  const QuantityKind* area = kind_named(pack, "area");
  if (length == nullptr || area == nullptr) return values;
  const auto of_area = [&](const SymbolSpec* s) { return s->kind_record && same_dimension(s->kind_record->dim, area->dim); };
  if (std::count_if(slots.begin(), slots.end(), of_area) != 1) return values;
  if (std::any_of(values.begin(), values.end(), [&](const StatedValue& v) { return same_dimension(v.dimension, area->dim); })) return values;
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i + 1 < values.size() && !first; ++i) {
    if (values[i].by_next && same_dimension(values[i + 1].dimension, length->dim)) first = i;
  }
  const std::optional<std::size_t> side = first ? std::nullopt : square_side(values, words);
  if (!first && !side) return values;
  const std::size_t at = first ? *first : *side;
  const std::optional<double> a = stated_si(values[at]);
  const std::optional<double> b = first ? stated_si(values[at + 1]) : a;
  if (!a || !b) return values;
  planed = values;
  StatedValue& v = planed[at];
  v.text = float_repr(*a * *b) + " " + area->unit;
  v.dimension = area->dim;
  if (first) {
    notes.push_back(fmt::format("The area taken is that of a {} by {} rectangle.", values[at].text, values[at + 1].text));
    planed.erase(planed.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  } else {
    notes.push_back(fmt::format("The area taken is that of a square of side {}.", values[at].text));
  }
  return planed;
}

// "A cube of side 10 cm has mass 2.7 kg": the side of a cube, where the relation takes one volume
// and no length and the question states no volume, is that volume. The values themselves when
// there is no such side, else `cubed`.
const std::vector<StatedValue>& with_cube_volumes(const Pack& pack, const std::vector<StatedValue>& values,
                                                  std::span<const SymbolSpec* const> slots, std::span<const std::string> words,
                                                  std::vector<std::string>& notes, std::vector<StatedValue>& cubed) {
  // Only a value stated as a side can be one.
  if (std::none_of(values.begin(), values.end(), [](const StatedValue& v) { return v.side; })) return values;
  if (std::find(words.begin(), words.end(), "cube") == words.end()) return values;
  const QuantityKind* length = kind_named(pack, "length");
  const QuantityKind* volume = kind_named(pack, "volume");
  if (length == nullptr || volume == nullptr) return values;
  const auto of = [&](const QuantityKind* kind) {
    return [kind](const SymbolSpec* s) { return s->kind_record && same_dimension(s->kind_record->dim, kind->dim); };
  };
  if (std::count_if(slots.begin(), slots.end(), of(volume)) != 1 || std::any_of(slots.begin(), slots.end(), of(length))) return values;
  if (std::any_of(values.begin(), values.end(), [&](const StatedValue& v) { return same_dimension(v.dimension, volume->dim); })) return values;
  std::optional<std::size_t> side;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i].side || !same_dimension(values[i].dimension, length->dim)) continue;
    if (side) return values;
    side = i;
  }
  if (!side) return values;
  const std::optional<double> a = stated_si(values[*side]);
  if (!a) return values;
  cubed = values;
  cubed[*side].text = float_repr(*a * *a * *a) + " " + volume->unit;
  cubed[*side].dimension = volume->dim;
  notes.push_back(fmt::format("The volume taken is that of a cube of side {}.", values[*side].text));
  return cubed;
}

// A unit that counts turns: "rpm", "rev/s", "revolutions per minute".
bool counts_turns(const StatedValue& v) {
  const std::size_t unit = v.text.find(' ');
  if (unit == std::string::npos) return false;
  const std::string_view text = std::string_view(v.text).substr(unit + 1);
  return text.find("rev") != std::string_view::npos || text.find("rpm") != std::string_view::npos ||
         text.find("rps") != std::string_view::npos;
}

// The stated masses of an orbiting body ("a satellite of mass 500 kg", "a 200 kg satellite"), for a
// relation that takes no orbiter's mass: one whose situation excludes it, which the words name.
constexpr std::string_view kOrbiterMassTag = "orbiter_mass";
constexpr std::array<std::string_view, 9> kOrbiterWords = {"satellite", "spacecraft", "probe",   "rocket", "astronaut",
                                                           "station",   "shuttle",    "capsule", "module"};

bool listed_text(std::span<const std::string> texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> orbiter_masses(const Pack& pack, const Relation& relation, const FormulaQuestion& q) {
  std::vector<std::string> out;
  const QuantityKind* mass = kind_named(pack, "mass");
  const bool takes_none = std::find(relation.excludes.begin(), relation.excludes.end(), kOrbiterMassTag) != relation.excludes.end();
  if (mass == nullptr || !takes_none || !q.context_tags.contains(std::string(kOrbiterMassTag))) return out;
  for (const StatedValue& v : q.values) {
    if (!same_dimension(v.dimension, mass->dim)) continue;
    const bool orbiter = std::any_of(v.context.begin(), v.context.end(), [](const ContextWord& c) { return listed(kOrbiterWords, c.word); });
    if (orbiter) out.push_back(v.text);
  }
  return out;
}

// "A motor turns at 1200 rpm": a rate of turning, where the relation takes one frequency and
// nothing else, is that many turns each second.
const std::vector<StatedValue>& with_turn_rates(const Pack& pack, const std::vector<StatedValue>& values,
                                                std::span<const Dimension* const> dims, std::vector<std::string>& notes,
                                                std::vector<StatedValue>& turned) {
  const QuantityKind* angular = kind_named(pack, "angular_frequency");
  const QuantityKind* frequency = kind_named(pack, "frequency");
  if (angular == nullptr || frequency == nullptr) return values;
  auto slots_of = [&](const Dimension& dim) {
    return std::count_if(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, dim); });
  };
  // Only where the frequency is all the relation takes (a period, an angular speed): a wave's
  // frequency is no turning.
  if (dims.size() != 1 || slots_of(angular->dim) != 0 || slots_of(frequency->dim) != 1) return values;
  const auto turning = [&](const StatedValue& v) { return same_dimension(v.dimension, angular->dim) && counts_turns(v); };
  if (std::none_of(values.begin(), values.end(), turning)) return values;
  turned = values;
  for (StatedValue& v : turned) {
    if (!turning(v)) continue;
    const std::optional<double> omega = stated_si(v);
    if (!omega) continue;
    const double hz = *omega / (2.0 * std::numbers::pi);
    const std::string turns = float_repr(hz) + " " + frequency->unit;
    notes.push_back(fmt::format("The stated {} is {}.", v.text, turns));
    v.text = turns;
    v.dimension = frequency->dim;
  }
  return turned;
}

// "A solenoid 30 cm long is wound with 600 turns": a count of turns and one length, where the
// relation takes a number of turns per length and no length, are that density.
bool counts_windings(const StatedValue& v) {
  return is_dimensionless(v.dimension) && (names_word(v, "turn") || names_word(v, "winding") || names_word(v, "loop"));
}

// "radius 2 cm", "3 cm in diameter", "a 4 cm wide coil": across the coil, not along it.
bool coil_width(const StatedValue& v) {
  return names_word(v, "radius") || names_word(v, "diameter") || names_word(v, "wide") || names_word(v, "width");
}

bool names_coil(const StatedValue& v) { return names_word(v, "solenoid") || names_word(v, "coil"); }

const std::vector<StatedValue>& with_turn_densities(const Pack& pack, const std::vector<StatedValue>& values,
                                                    std::span<const Dimension* const> dims, std::vector<std::string>& notes,
                                                    std::vector<StatedValue>& wound) {
  if (std::none_of(values.begin(), values.end(), counts_windings)) return values;
  const QuantityKind* density = kind_named(pack, "turn_density");
  const QuantityKind* length = kind_named(pack, "length");
  if (density == nullptr || length == nullptr) return values;
  const auto slots_of = [&](const Dimension& dim) {
    return std::count_if(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, dim); });
  };
  const auto dimensionless_slots = std::count_if(dims.begin(), dims.end(), [](const Dimension* d) { return d != nullptr && is_dimensionless(*d); });
  if (slots_of(density->dim) != 1 || slots_of(length->dim) != 0 || dimensionless_slots != 0) return values;
  std::optional<std::size_t> count, span, width;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (same_dimension(values[i].dimension, density->dim)) return values;
    if (counts_windings(values[i])) {
      if (count) return values;
      count = i;
    } else if (same_dimension(values[i].dimension, length->dim)) {
      // "mean radius 10 cm" of a toroid is no length of the coil; "2000 turns over 0.50 m",
      // "wound along 40 cm", "a 30 cm solenoid" are. A coil's radius is left to be set aside.
      if (coil_width(values[i])) {
        if (width) return values;
        width = i;
        continue;
      }
      const std::vector<std::string>& lead = values[i].lead;
      const bool spans = !lead.empty() && (lead.back() == "over" || lead.back() == "along");
      if (!(names_word(values[i], "long") || names_word(values[i], "length") || spans || names_coil(values[i]))) {
        return values;
      }
      if (span) return values;
      span = i;
    }
  }
  if (!count || !span) return values;
  const std::optional<double> n = stated_si(values[*count]);
  const std::optional<double> l = stated_si(values[*span]);
  if (!n || !l || *n <= 0.0 || *l <= 0.0) return values;
  wound = values;
  StatedValue& v = wound[*count];
  const std::string per_length = float_repr(*n / *l) + " " + density->unit;
  notes.push_back(fmt::format("The turns per length are {} turns over {}: {}.", values[*count].text, values[*span].text, per_length));
  v.text = per_length;
  v.dimension = density->dim;
  // The coil's width: a relation of turns per length and no length takes none.
  if (width) {
    notes.push_back(fmt::format("The stated {} across the coil is not used: the field inside a long coil does not depend on it.",
                                values[*width].text));
    wound.erase(wound.begin() + static_cast<std::ptrdiff_t>(std::max(*span, *width)));
    wound.erase(wound.begin() + static_cast<std::ptrdiff_t>(std::min(*span, *width)));
  } else {
    wound.erase(wound.begin() + static_cast<std::ptrdiff_t>(*span));
  }
  return wound;
}

// "A power cable 2 km long carries 80 A ... 0.5 m from the cable": where the relation's one length
// is a distance from the conductor, the conductor's own length is not used.
constexpr double kLongConductorRatio = 10.0;

bool names_conductor(const StatedValue& v) {
  return names_word(v, "wire") || names_word(v, "cable") || names_word(v, "conductor") || names_word(v, "line");
}

const std::vector<StatedValue>& without_conductor_length(const Pack& pack, const std::vector<StatedValue>& values,
                                                         std::span<const SymbolSpec* const> slots, std::vector<std::string>& notes,
                                                         std::vector<StatedValue>& kept) {
  // The relation's slots rule most relations out before the pack's length is looked up.
  const auto of_length = [](const SymbolSpec* s) { return std::string_view(s->kind) == "length"; };
  const auto length_slots = std::count_if(slots.begin(), slots.end(), of_length);
  const bool distance = std::any_of(slots.begin(), slots.end(), [&](const SymbolSpec* s) { return of_length(s) && s->role == "distance"; });
  if (length_slots != 1 || !distance) return values;
  const QuantityKind* length = kind_named(pack, "length");
  if (length == nullptr) return values;
  const auto is_length = [&](const StatedValue& v) { return same_dimension(v.dimension, length->dim); };
  if (std::count_if(values.begin(), values.end(), is_length) != 2) return values;
  std::optional<std::size_t> own;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const StatedValue& v = values[i];
    if (!is_length(v) || !(names_word(v, "long") || names_word(v, "length")) || !names_conductor(v)) continue;
    if (own) return values;
    own = i;
  }
  if (!own) return values;
  // The other length must be the distance: not also the conductor's length, and far shorter, as
  // the field of a long conductor presumes.
  const std::optional<double> own_si = stated_si(values[*own]);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i == *own || !is_length(values[i])) continue;
    if (names_word(values[i], "long") || names_word(values[i], "length")) return values;
    const std::optional<double> distance_si = stated_si(values[i]);
    if (!own_si || !distance_si || *own_si < kLongConductorRatio * *distance_si) return values;
  }
  kept = values;
  notes.push_back(fmt::format("The stated {} is the conductor's own length and is not used: the field is taken far from its ends.",
                              values[*own].text));
  kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(*own));
  return kept;
}

// "A 6.0 V battery charges a capacitor fully, to 6.0 V", "a 2.0 kg (2000 g) ball": a value stated
// again, in its unit or another, where the relation has fewer symbols of its kind than the
// question states values of it, is the one value.
// The half step of the last digit a value is printed with, relative to its number: "24.17 Hz" is
// 24.17 to within 0.005. None for a text whose number does not read.
std::optional<double> printed_half_step(const StatedValue& v) {
  const std::string_view number = std::string_view(v.text).substr(0, v.text.find(' '));
  const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
  const std::optional<double> m = parse_decimal(mantissa);
  if (!m || *m == 0.0) return std::nullopt;
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return 0.5 * std::pow(10.0, -decimals) / std::fabs(*m);
}

// "runs at 1,450 rpm; its frequency is f = 24.17 Hz": a value printed rounded from another agrees
// with it to the last digit of the coarser print, and never beyond this share.
constexpr double kRoundedRestatementShare = 5e-4;

bool rounded_restatement(const StatedValue& a, const StatedValue& b) {
  const std::optional<double> x = stated_si(a), y = stated_si(b);
  const std::optional<double> sa = printed_half_step(a), sb = printed_half_step(b);
  if (!x || !y || !sa || !sb) return false;
  const double share = std::min(std::max(*sa, *sb), kRoundedRestatementShare);
  return std::fabs(*x - *y) <= share * std::max(std::fabs(*x), std::fabs(*y)) * (1.0 + 1e-9);
}

bool same_stated_value(const StatedValue& a, const StatedValue& b) {
  if (!same_dimension(a.dimension, b.dimension)) return false;
  if (a.text == b.text) return true;
  const std::optional<double> x = stated_si(a), y = stated_si(b);
  return (x && y && numbers_close(*x, *y, 1e-9)) || rounded_restatement(a, b);
}

bool stated_before(std::span<const StatedValue> values, std::size_t i) {
  return std::any_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i),
                     [&](const StatedValue& earlier) { return same_stated_value(earlier, values[i]); });
}

// `values[i]` restates an earlier value rounded, and repeats none exactly.
bool rounded_from(std::span<const StatedValue> values, std::size_t i) {
  for (std::size_t k = 0; k < i; ++k) {
    if (!same_dimension(values[k].dimension, values[i].dimension) || values[k].text == values[i].text) continue;
    const std::optional<double> x = stated_si(values[k]), y = stated_si(values[i]);
    if (x && y && numbers_close(*x, *y, 1e-9)) return false;
    if (rounded_restatement(values[k], values[i])) return true;
  }
  return false;
}

// `values[i]` is an earlier value written another way ("600 rpm, which is 10 Hz").
bool written_otherwise(std::span<const StatedValue> values, std::size_t i) {
  return std::none_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i),
                      [&](const StatedValue& earlier) { return earlier.text == values[i].text; });
}

const std::vector<StatedValue>& without_repeats(const std::vector<StatedValue>& values, std::span<const Dimension* const> dims,
                                                std::vector<std::string>& notes, std::vector<StatedValue>& unrepeated) {
  bool any = false;
  for (std::size_t i = 1; i < values.size() && !any; ++i) any = stated_before(values, i);
  if (!any) return values;
  unrepeated = values;
  for (std::size_t i = unrepeated.size(); i-- > 1;) {
    const StatedValue& v = unrepeated[i];
    if (!stated_before(unrepeated, i) || v.compared || is_dimensionless(v.dimension)) continue;
    const auto of_kind = [&](const StatedValue& other) { return same_dimension(other.dimension, v.dimension); };
    const std::size_t stated = static_cast<std::size_t>(std::count_if(unrepeated.begin(), unrepeated.end(), of_kind));
    const std::size_t taken = static_cast<std::size_t>(
        std::count_if(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, v.dimension); }));
    if (taken >= stated) continue;
    if (rounded_from(unrepeated, i)) {
      notes.push_back(fmt::format("The stated {} restates another stated value, rounded: it is counted once.", v.text));
    } else if (written_otherwise(unrepeated, i)) {
      notes.push_back(fmt::format("The stated {} restates another stated value: it is counted once.", v.text));
    }
    unrepeated.erase(unrepeated.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return unrepeated;
}

// "g = 10", "G = 6.67e-11": a number without a unit, written as the value of one of the relation's
// symbols, is in that symbol's SI unit. The values themselves when none is, else `united`.
const SymbolSpec* unit_giving_slot(const StatedValue& v, std::span<const SymbolSpec* const> slots) {
  if (v.named.empty() || !is_dimensionless(v.dimension) || v.text.find(' ') != std::string::npos) return nullptr;
  const auto slot = std::find_if(slots.begin(), slots.end(), [&](const SymbolSpec* s) { return s->name == v.named; });
  if (slot == slots.end() || !(*slot)->kind_record || is_dimensionless((*slot)->kind_record->dim)) return nullptr;
  return *slot;
}

const std::vector<StatedValue>& with_symbol_units(const std::vector<StatedValue>& values, std::span<const SymbolSpec* const> slots,
                                                  std::vector<StatedValue>& united) {
  if (std::none_of(values.begin(), values.end(), [&](const StatedValue& v) { return unit_giving_slot(v, slots) != nullptr; })) {
    return values;
  }
  united = values;
  for (StatedValue& v : united) {
    const SymbolSpec* slot = unit_giving_slot(v, slots);
    if (slot == nullptr) continue;
    v.text += " " + slot->kind_record->unit;
    v.dimension = slot->kind_record->dim;
  }
  return united;
}

// "empty at t = 0. V_C at t = 2 s?": a time of zero beside another stated time, where the relation
// takes one time, is the moment the clock starts, not a value of it.
const std::vector<StatedValue>& without_time_origin(const Pack& pack, const std::vector<StatedValue>& values,
                                                    std::span<const Dimension* const> dims, std::vector<StatedValue>& kept) {
  const QuantityKind* time = kind_named(pack, "time");
  if (time == nullptr) return values;
  const auto is_time = [&](const StatedValue& v) { return same_dimension(v.dimension, time->dim); };
  const auto is_origin = [&](const StatedValue& v) {
    const std::optional<double> x = stated_si(v);
    return is_time(v) && x && *x == 0.0;
  };
  const std::size_t times = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), is_time));
  const std::size_t origins = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), is_origin));
  const std::size_t taken = static_cast<std::size_t>(
      std::count_if(dims.begin(), dims.end(), [&](const Dimension* d) { return d != nullptr && same_dimension(*d, time->dim); }));
  if (origins != 1 || times != 2 || taken != 1) return values;
  kept = values;
  std::erase_if(kept, is_origin);
  return kept;
}

// The values without those an orbiting body's mass states, else `kept` holding the rest.
const std::vector<StatedValue>& without_orbiters(const std::vector<StatedValue>& values, std::span<const std::string> orbiters,
                                                 std::vector<StatedValue>& kept) {
  if (orbiters.empty()) return values;
  kept = values;
  std::erase_if(kept, [&](const StatedValue& v) { return listed_text(orbiters, v.text); });
  return kept;
}

std::string_view opposite_order_role(std::string_view role) {
  if (role == "initial") return "final";
  if (role == "final") return "initial";
  if (role == "hot") return "cold";
  if (role == "cold") return "hot";
  return {};
}

// "to melt 3 kg of ice at 0 °C", "to boil away water already at 100 °C": a temperature that states
// the melting or boiling point of water, which a relation of that change of phase assumes and
// does not take.
struct PhasePoint {
  std::string_view tag;
  double kelvin;
};
constexpr std::array<PhasePoint, 2> kWaterPhasePoints = {PhasePoint{"melting", 273.15}, PhasePoint{"boiling", 373.15}};
constexpr std::array<std::string_view, 3> kWaterWords = {"ice", "water", "steam"};

// The stated values themselves when the relation takes them all, else `kept` holding those it takes.
const std::vector<StatedValue>& without_phase_points(const Pack& pack, const Relation& relation, const FormulaQuestion& q,
                                                     std::vector<StatedValue>& kept) {
  const QuantityKind* temperature = kind_named(pack, "temperature");
  if (temperature == nullptr) return q.values;
  // Only a temperature stated "at" can be a phase point.
  if (std::none_of(q.values.begin(), q.values.end(),
                   [&](const StatedValue& v) { return v.before == "at" && same_dimension(v.dimension, temperature->dim); })) {
    return q.values;
  }
  if (!any_word_of(kWaterWords, q.words)) return q.values;
  for (const SymbolSpec& s : relation.symbols) {
    const Dimension* d = symbol_dimension(pack, s);
    if (d != nullptr && same_dimension(*d, temperature->dim)) return q.values;
  }
  std::vector<StatedValue> out;
  for (const StatedValue& v : q.values) {
    const std::optional<double> kelvin = same_dimension(v.dimension, temperature->dim) && v.before == "at" ? stated_si(v) : std::nullopt;
    const bool assumed = kelvin && std::any_of(kWaterPhasePoints.begin(), kWaterPhasePoints.end(), [&](const PhasePoint& p) {
      return std::fabs(*kelvin - p.kelvin) < 1e-9 &&
             std::find(relation.requires_tags.begin(), relation.requires_tags.end(), p.tag) != relation.requires_tags.end();
    });
    if (!assumed) out.push_back(v);
  }
  kept = std::move(out);
  return kept;
}

// "falls to 3.0 V", "reaches 6.0 V": the value a change ends at.
constexpr std::array<std::string_view, 16> kChangeVerbs = {
    "falls", "fallen", "drops", "dropped", "decays", "decayed", "decreases", "decreased",
    "rises", "risen",  "grows", "grown",   "increases", "increased", "reduced", "reaches"};

bool reached_by_change(const StatedValue& value) {
  static const std::vector<std::string> normalized = [] {
    std::vector<std::string> words;
    for (const std::string_view verb : kChangeVerbs) words.push_back(normalize_word(verb));
    return words;
  }();
  auto is_change = [](std::string_view word) {
    return std::any_of(normalized.begin(), normalized.end(), [&](const std::string& verb) { return verb == word; });
  };
  if (is_change(normalize_word(value.before))) return true;
  return value.before == "to" && !value.context.empty() && is_change(value.context.front().word);
}

// "the hot reservoir at 300 K", "a cold one at 400 K": the reservoir the nearest of the words
// before a value names, or nothing. Such words hold over the order of sizes, so that a hot
// reservoir stated colder than the cold one is read as stated and refused as impossible.
std::string_view reservoir_named(const StatedValue& value) {
  constexpr std::array<std::string_view, 2> hot = {"hot", "hotter"};
  constexpr std::array<std::string_view, 2> cold = {"cold", "colder"};
  for (auto w = value.lead.rbegin(); w != value.lead.rend(); ++w) {
    if (*w == "and" || *w == "between") break;
    if (listed(hot, *w)) return "hot";
    if (listed(cold, *w)) return "cold";
  }
  return {};
}

void add_order_scores(const Pack& pack, std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                      ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    const StatedValue& value = values[r];
    std::vector<std::size_t> peers;  // the values of the same dimension, this one included
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (same_dimension(values[k].dimension, value.dimension)) peers.push_back(k);
    }
    if (peers.size() != 2) continue;
    const StatedValue& other = values[peers[0] == r ? peers[1] : peers[0]];
    std::string role;
    // "from 10 m/s to 30 m/s", "at 10 m/s ... to 30 m/s": a state and the one it is brought to.
    const auto starts = [](const StatedValue& v) { return v.before == "from" || v.before == "at"; };
    if (starts(value) && value.link.empty() && !other.link.empty()) role = "initial";
    if (!value.link.empty() && starts(other) && other.link.empty()) role = "final";
    // "charged to 9.0 V ... falls to 3.0 V": the value the change reaches is the later one.
    if (role.empty() && reached_by_change(value) != reached_by_change(other)) role = reached_by_change(value) ? "final" : "initial";
    if (value.before == "between" || other.before == "between" || value.between || other.between) {
      const std::optional<double> x = stated_si(value), y = stated_si(other);
      if (x && y && *x != *y) role = *x > *y ? "hot" : "cold";
      const std::string_view named = reservoir_named(value), other_named = reservoir_named(other);
      if (!named.empty()) role = std::string(named);
      else if (!other_named.empty()) role = other_named == "hot" ? "cold" : "hot";
    }
    if (role.empty()) continue;
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      const Dimension* d = symbol_dimension(pack, *slots[c]);
      if (d != nullptr && same_dimension(*d, value.dimension)) fitting.push_back(c);
    }
    if (fitting.size() < 2) continue;
    // "from 9 V to 3 V" where the relation takes an initial value and one at a later time (no
    // final one): the order words place both, whatever the words around them.
    const bool initial_and_other = fitting.size() == 2 &&
                                   std::none_of(fitting.begin(), fitting.end(), [&](std::size_t c) { return slots[c]->role == "final"; }) &&
                                   std::any_of(fitting.begin(), fitting.end(), [&](std::size_t c) { return slots[c]->role == "initial"; });
    if (initial_and_other && (role == "initial" || role == "final")) {
      for (std::size_t c : fitting) {
        const bool initial = slots[c]->role == "initial";
        table[r][c] = initial == (role == "initial") ? table[r][c] + kOrderScore : 0.0f;
      }
      continue;
    }
    for (std::size_t c : fitting) {
      if (slots[c]->role == role) table[r][c] += kOrderScore;
      // "from 4 kg m/s to 6 kg m/s": the words say which is which, so the first is no final value.
      if (slots[c]->role == opposite_order_role(role)) table[r][c] = 0.0f;
    }
  }
}

// "the current falls by 2 A from 5 A": where a relation takes two states of the quantity (the
// current at first and later), a change is neither; a slot of the change itself ("expands by
// 2 mm") takes it. A relation with one slot of the kind may take it as the change it relates
// ("the voltage goes up by 10 V when the current rises by 2 A").
constexpr std::array<std::string_view, 2> kChangeRoles = {"expansion", "delta_v"};

void remove_changes_from_states(std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    if (!values[r].change) continue;
    const auto of_kind = [&](const SymbolSpec* s) { return s->kind_record && same_dimension(s->kind_record->dim, values[r].dimension); };
    if (std::count_if(slots.begin(), slots.end(), of_kind) < 2) continue;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (of_kind(slots[c]) && !listed(kChangeRoles, slots[c]->role)) table[r][c] = 0.0f;
    }
  }
}

// "its change in length is 1 mm", "an expansion of 2 cm³": words before a value that name it a change.
bool names_a_change(const StatedValue& value) {
  constexpr std::array<std::string_view, 7> kChangeNouns = {"change", "expansion", "increase", "decrease", "contraction", "extension", "rise"};
  return std::any_of(value.lead.begin(), value.lead.end(), [&](const std::string& w) { return listed(kChangeNouns, w); });
}

// "A 2 m rod expands by 1 mm", "1 L of mercury expands by 2.7 cm³": beside the one change of a
// kind, the one other value of that kind that no words name as the change is the state the
// relation's other slot of the kind takes.
void place_state_beside_change(std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    if (!values[r].change) continue;
    const Dimension& d = values[r].dimension;
    const auto of_kind = [&](const SymbolSpec* s) { return s->kind_record && same_dimension(s->kind_record->dim, d); };
    std::vector<std::size_t> kind_slots, peers;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (of_kind(slots[c])) kind_slots.push_back(c);
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (same_dimension(values[k].dimension, d)) peers.push_back(k);
    }
    if (kind_slots.size() != 2 || peers.size() != 2) continue;
    const std::size_t change_slot = listed(kChangeRoles, slots[kind_slots[0]]->role) ? kind_slots[0] : kind_slots[1];
    const std::size_t state_slot = change_slot == kind_slots[0] ? kind_slots[1] : kind_slots[0];
    const std::size_t other = peers[0] == r ? peers[1] : peers[0];
    if (!listed(kChangeRoles, slots[change_slot]->role) || listed(kChangeRoles, slots[state_slot]->role)) continue;
    if (values[other].change || values[other].before == "by" || names_a_change(values[other])) continue;
    table[other][change_slot] = 0.0f;
    table[other][state_slot] += kOrderScore;
    table[r][change_slot] += kOrderScore;
  }
}

// "masses of 3.0 kg and 2.0 kg", "a 10 µF capacitor at 50 V ... the voltage is 20 V after 0.2 s":
// two values of one kind that no words tell apart, where the relation takes a first and a second
// one (or an initial one and another), are those in the order stated.
// "Blocks of 10 kg and 6 kg": words that fit both slots of a first and a second body ("block" of
// the heavier and the lighter one) tell neither apart; where no value of that kind is told apart,
// they leave the order of mention to decide.
// "a 3 kg and a 5 kg block": the smaller stated first, so that the order of mention would make the
// first body the lighter one and sign the result against the heavier one's fall; not read by order.
bool lighter_first(std::span<const StatedValue> values, const Dimension& dimension) {
  std::vector<double> sizes;
  for (const StatedValue& v : values) {
    if (!same_dimension(v.dimension, dimension)) continue;
    const std::optional<double> x = stated_si(v);
    if (!x) return true;
    sizes.push_back(*x);
  }
  return sizes.size() == 2 && sizes[0] < sizes[1];
}

void drop_even_scores(std::span<const StatedValue> values, std::span<const Dimension* const> dims,
                      std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  auto fitting_slots = [&](std::size_t r) {
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < dims.size(); ++c) {
      if (dims[c] != nullptr && same_dimension(*dims[c], values[r].dimension)) fitting.push_back(c);
    }
    return fitting;
  };
  auto even = [&](std::size_t r, const std::vector<std::size_t>& fitting) {
    return std::all_of(fitting.begin(), fitting.end(), [&](std::size_t c) { return table[r][c] == table[r][fitting.front()]; });
  };
  for (std::size_t r = 0; r < values.size(); ++r) {
    const std::vector<std::size_t> fitting = fitting_slots(r);
    if (fitting.size() != 2) continue;
    const std::string& a = slots[fitting[0]]->role;
    const std::string& b = slots[fitting[1]]->role;
    if (!((a == "first" && b == "second") || (a == "second" && b == "first"))) continue;
    bool all_even = true;
    for (std::size_t k = 0; k < values.size() && all_even; ++k) {
      if (same_dimension(values[k].dimension, values[r].dimension)) all_even = even(k, fitting);
    }
    if (!all_even || lighter_first(values, values[r].dimension)) continue;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (!same_dimension(values[k].dimension, values[r].dimension)) continue;
      for (std::size_t c : fitting) table[k][c] = 0.0f;
    }
  }
}

// "charges from a 12 V supply. How long until it reaches 6.0 V?": in the relation's own situation,
// the one value that no word places but the change that ends at it is the state of what changes:
// it goes to the one slot of its kind that the other values leave free, where no word of any
// value names that slot and the slot has no default of its own.
void place_silent_leftover(std::span<const StatedValue> values, std::span<const Dimension* const> dims,
                           std::span<const SymbolSpec* const> slots, const ScoreTable& table, ValuePlacement& placement) {
  if (placement.rows_left.size() != 1) return;
  const std::size_t row = placement.rows_left.front();
  if (!reached_by_change(values[row])) return;
  if (std::any_of(table[row].begin(), table[row].end(), [](float cell) { return cell != 0.0f; })) return;
  std::optional<std::size_t> free;
  for (std::size_t c = 0; c < dims.size(); ++c) {
    if (dims[c] == nullptr || !same_dimension(*dims[c], values[row].dimension)) continue;
    const bool taken = std::any_of(placement.pairs.begin(), placement.pairs.end(), [&](const auto& pair) { return pair.second == c; });
    if (taken) continue;
    const bool named = std::any_of(table.begin(), table.end(), [&](const std::vector<float>& cells) { return cells[c] != 0.0f; });
    if (free || named || slots[c]->default_value) return;
    free = c;
  }
  if (!free) return;
  placement.pairs.emplace_back(row, *free);
  placement.rows_left.clear();
}

// "A 1200 kg rocket gains 2.0 km/s and has a final mass of 1160 kg": with its final mass named, a
// body's mass that no words name is its mass before the change.
void place_unnamed_initial_mass(std::span<const StatedValue> values, std::span<const Dimension* const> dims,
                                std::span<const SymbolSpec* const> slots, const ScoreTable& table, ValuePlacement& placement) {
  if (placement.rows_left.size() != 1) return;
  const std::size_t row = placement.rows_left.front();
  // "500 kg of fuel", "a payload of 100 kg" are parts of the body, not the body.
  const auto part = [](const std::string& w) { return w == "payload" || w == "cargo" || w == "load" || w == "fuel" || w == "propellant"; };
  if (!values[row].measure.empty() || std::any_of(values[row].lead.begin(), values[row].lead.end(), part)) return;
  if (std::any_of(table[row].begin(), table[row].end(), [](float cell) { return cell != 0.0f; })) return;
  const auto taken = [&](std::size_t c) {
    return std::any_of(placement.pairs.begin(), placement.pairs.end(), [&](const auto& pair) { return pair.second == c; });
  };
  std::optional<std::size_t> initial;
  bool final_taken = false;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind != "mass" || dims[c] == nullptr || !same_dimension(*dims[c], values[row].dimension)) continue;
    if (slots[c]->role == "initial" && !taken(c)) initial = c;
    if (slots[c]->role == "final" && taken(c)) final_taken = true;
  }
  if (!initial || !final_taken) return;
  placement.pairs.emplace_back(row, *initial);
  placement.rows_left.clear();
}

void add_stated_order_scores(const Pack& pack, std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                             ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    if (!values[r].body.empty() || is_dimensionless(values[r].dimension)) continue;
    std::vector<std::size_t> peers;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (same_dimension(values[k].dimension, values[r].dimension)) peers.push_back(k);
    }
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      const Dimension* d = symbol_dimension(pack, *slots[c]);
      if (d != nullptr && same_dimension(*d, values[r].dimension)) fitting.push_back(c);
    }
    if (peers.size() != 2 || fitting.size() != 2) continue;
    const bool earlier = peers[0] == r;
    const std::string& a = slots[fitting[0]]->role;
    const std::string& b = slots[fitting[1]]->role;
    std::optional<std::size_t> leading;
    if ((a == "first" && b == "second") || (a == "initial" && b != "final")) leading = fitting[0];
    if ((b == "first" && a == "second") || (b == "initial" && a != "final")) leading = fitting[1];
    if (!leading) continue;
    const std::size_t other = *leading == fitting[0] ? fitting[1] : fitting[0];
    table[r][earlier ? *leading : other] += kOrderScore;
  }
}

// "3 kJ of work to deliver 12 kJ of heat": the noun of a measure names its value as the word
// right after it would, where it tells the slots of the value's kind apart ("heat" does not,
// between the heat taken in and the heat given out).
void add_measure_scores(const ReaderIndex& index, std::span<const StatedValue> values, std::span<const Dimension* const> dims,
                        std::span<const WordSet* const> words, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < dims.size(); ++c) {
      if (dims[c] != nullptr && words[c] && same_dimension(*dims[c], values[r].dimension)) fitting.push_back(c);
    }
    for (const std::string& noun : values[r].measure) {
      const std::array<ContextWord, 1> measure = {ContextWord{noun, kMeasureScore}};
      std::vector<std::size_t> naming;
      for (std::size_t c : fitting) {
        if (words[c]->contains(noun)) naming.push_back(c);
      }
      if (naming.empty() || naming.size() == fitting.size()) continue;
      for (std::size_t c : naming) table[r][c] += context_score(measure, *words[c], index);
    }
  }
}

// A value of a collision's first or second body goes to that body's symbol (its mass, its
// velocity before) and to none of the other body's, where two slots take values of its kind.
void add_body_scores(const Pack& pack, std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                     ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    const std::string& body = values[r].body;
    if (body.empty()) continue;
    std::vector<std::size_t> fitting;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      const Dimension* d = symbol_dimension(pack, *slots[c]);
      if (d != nullptr && same_dimension(*d, values[r].dimension)) fitting.push_back(c);
    }
    if (fitting.size() < 2) continue;
    // The words have told the body, so the other body's symbols cannot take the value.
    const std::string other = body == "first" ? "second" : "first";
    for (std::size_t c : fitting) {
      if (slots[c]->role == body || slots[c]->role == body + "_initial") table[r][c] += kOrderScore;
      if (slots[c]->role == other || slots[c]->role == other + "_initial") table[r][c] = 0.0f;
    }
  }
}

// "v = 0, u = 20 m/s": a value written by a name the relation does not hold takes the one slot of
// its kind that no other value's name takes and that the model does not supply.
void add_unnamed_slot_score(const Pack& pack, const Relation& relation, std::span<const StatedValue> values, std::size_t r,
                            std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  std::optional<std::size_t> only;
  std::size_t open = 0;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    const Dimension* d = symbol_dimension(pack, *slots[c]);
    if (d == nullptr || !same_dimension(*d, values[r].dimension) || slots[c]->default_value) continue;
    const bool taken = std::any_of(values.begin(), values.end(), [&](const StatedValue& v) {
      return &v != &values[r] && named_symbol_of_value(relation, v) == slots[c];
    });
    if (taken) continue;
    ++open;
    only = c;
  }
  if (open == 1 && table[r][*only] < 1.0f) table[r][*only] += 1.0f;
}

// "the time constant is 2 ms", "a time constant of 10 ms": a label of a kind and a role written
// right before a value names it, and no other slot of its kind takes it.
constexpr std::array<std::string_view, 9> kLeadFillers = {"of", "is", "was", "are", "be", "equal", "to", "about", "approximately"};

std::optional<PhraseLabel> leading_label(const Pack& pack, std::span<const std::string> lead) {
  std::size_t end = lead.size();
  while (end > 0 && listed(kLeadFillers, lead[end - 1])) --end;
  // The words from each start are a tail of the words joined once.
  const std::string joined = join(lead.first(end), " ");
  std::size_t at = 0;
  for (std::size_t from = 0; from < end; ++from) {
    const auto found = pack.labels.find(std::string_view(joined).substr(at));
    if (found != pack.labels.end()) return found->second;
    at += lead[from].size() + 1;
  }
  return std::nullopt;
}

void add_leading_label_scores(const Pack& pack, std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                              ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    const std::optional<PhraseLabel> label = leading_label(pack, values[r].lead);
    if (!label || label->role == "plain") continue;
    std::optional<std::size_t> named;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (slots[c]->kind != label->kind || slots[c]->role != label->role) continue;
      if (named) return;
      named = c;
    }
    if (!named || table[r][*named] == 0.0f) continue;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (c != *named && slots[c]->kind == label->kind) table[r][c] = 0.0f;
    }
    table[r][*named] += kNamedScore;
  }
}

// "What is the current after 50 ms?", "0.3 A at 4 ms": a time written after "after" or "at" is the
// time elapsed, not a time constant or a period, where the relation takes more than one time.
void add_elapsed_time_scores(const Pack& pack, std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                             ScoreTable& table) {
  const QuantityKind* time = kind_named(pack, "time");
  if (time == nullptr) return;
  const auto times = std::count_if(slots.begin(), slots.end(), [](const SymbolSpec* s) { return s->kind == "time"; });
  if (times < 2) return;
  for (std::size_t r = 0; r < values.size(); ++r) {
    const bool elapsed = values[r].before == "after" || values[r].before == "at";
    if (!elapsed || !same_dimension(values[r].dimension, time->dim)) continue;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (slots[c]->kind == "time" && slots[c]->role == "plain") table[r][c] += kOrderScore;
    }
  }
}

// "m1 = 4 kg": a value written as one of the relation's symbols is that symbol's, where others
// could take it too.
void add_named_scores(const Pack& pack, const Relation& relation, std::span<const StatedValue> values,
                      std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    if (values[r].named.empty()) continue;
    // "k = 200 N/m ... k = 40 N/m": a name written for two values tells neither apart.
    const auto same_name = std::count_if(values.begin(), values.end(), [&](const StatedValue& v) {
      return v.named == values[r].named && same_dimension(v.dimension, values[r].dimension);
    });
    if (same_name > 1) continue;
    // "Q_h = 800 J", "τ = 10 µs", "qh = 5 kJ": the relation's symbol of that name.
    const SymbolSpec* named = named_symbol_of_value(relation, values[r]);
    for (std::size_t c = 0; c < slots.size(); ++c) {
      const Dimension* d = symbol_dimension(pack, *slots[c]);
      if (d != nullptr && same_dimension(*d, values[r].dimension) && slots[c] == named) {
        table[r][c] += kNamedScore;
      }
    }
    if (named == nullptr) add_unnamed_slot_score(pack, relation, values, r, slots, table);
  }
}

// "m = 5 kg, v = 4 m/s": a value written as a symbol of the pack that the relation does not hold is
// no value of a constant the relation supplies (c, g, G), which a stated one names.
void keep_constants_for_their_names(const Relation& relation, const FormulaQuestion& q, std::span<const StatedValue> values,
                                    std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    const std::string& name = values[r].named;
    if (name.empty() || !listed_text(q.written_names, name) || symbol_named(relation, name) != nullptr) continue;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (slots[c]->default_value) table[r][c] = 0.0f;
    }
  }
}

// "slides down a frictionless ramp with an acceleration of 2.0 m/s^2": a value its words do not
// name as the constant the model supplies (g, c) more than the body's own quantity of its unit is
// the body's.
void keep_constants_from_unnamed(std::span<const StatedValue> values, std::span<const SymbolSpec* const> slots,
                                 std::span<const Dimension* const> slot_dims, ScoreTable& table) {
  for (std::size_t r = 0; r < values.size(); ++r) {
    if (!values[r].named.empty()) continue;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (!slots[c]->default_value || slot_dims[c] == nullptr || !same_dimension(*slot_dims[c], values[r].dimension)) continue;
      for (std::size_t own = 0; own < slots.size(); ++own) {
        if (own == c || slots[own]->default_value || slots[own]->kind != slots[c]->kind || table[r][own] < table[r][c]) continue;
        // "a glider accelerates at 0.5 m/s^2": words that name neither leave it the body's too.
        table[r][own] = std::max(table[r][own], 1.0f);
        table[r][c] = 0.0f;
        break;
      }
    }
  }
}

// "A crane lifts a 200 kg load with an upward force of 2500 N. What is its acceleration?": a force
// that lifts the body is not its weight. Where a force is asked ("the upward force of the floor on
// a 500 N crate") the stated one is.
void keep_lifting_force_from_weight(const FormulaQuestion& q, std::span<const SymbolSpec* const> slots, ScoreTable& table) {
  if (!q.context_tags.contains("vertical_drive") || !q.label || q.label->kind == "force") return;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind != "force" || slots[c]->role != "weight") continue;
    for (std::vector<float>& row : table) row[c] = 0.0f;
  }
}

// "hits the ground at 20 m/s", "reaches 9 m/s": words that give a speed the body comes to.
constexpr std::array<std::string_view, 12> kReachingWords = {"hits",   "strikes", "lands",    "reaches", "reached", "reaching",
                                                            "attains", "attained", "gains",   "gained",  "impact",  "ground"};

bool comes_to(const StatedValue& value) {
  return value.before == "to" || !value.link.empty() ||
         std::find_first_of(value.lead.begin(), value.lead.end(), kReachingWords.begin(), kReachingWords.end()) != value.lead.end();
}

// The slots that the question's implied states fill ("from rest", "to a stop"), each the first
// free slot of the phrase's kind and role, are taken from the placement of stated values.
void withdraw_implied_slots(const Pack& pack, const ReaderIndex& index, const FormulaQuestion& q,
                            std::span<const SymbolSpec* const> slots, std::span<const StatedValue> values,
                            std::span<const Dimension* const> dims, ScoreTable& table) {
  const JsonArray& implied = term_list(pack.terms, "implied");
  const std::vector<std::uint32_t>& occurring = q.implied_phrases;
  std::vector<bool> withdrawn(slots.size(), false);
  for (const std::uint32_t i : occurring) {
    if (within_longer_phrase(index.phrases->implied, implied, occurring, i)) continue;
    const Json& item = implied[i];
    const std::string kind = member_text(item, "kind");
    const std::string role = implied_role(item);
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (withdrawn[c] || slots[c]->kind != kind || slots[c]->role != role || !implied_fits_sign(item, *slots[c])) continue;
      withdrawn[c] = true;
      for (std::vector<float>& row : table) row[c] = 0.0f;
      break;
    }
  }
  // A value that only one slot left can take is all but placed.
  for (std::size_t r = 0; r < values.size(); ++r) {
    std::optional<std::size_t> only;
    std::size_t fitting = 0;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (withdrawn[c] || dims[c] == nullptr || !same_dimension(*dims[c], values[r].dimension)) continue;
      ++fitting;
      only = c;
    }
    const bool freed = std::any_of(withdrawn.begin(), withdrawn.end(), [](bool w) { return w; });
    if (!freed || fitting != 1 || table[r][*only] >= 1.0f) continue;
    // "dropped ... at 5 m/s": where the wording fixes the start, a value that no word gives the
    // later state is no sign of it, unless it ends a change ("from rest to 100 km/h").
    bool start_fixed = false;
    for (std::size_t c = 0; c < slots.size(); ++c) {
      start_fixed = start_fixed || (withdrawn[c] && slots[c]->role == "initial" && slots[c]->kind == slots[*only]->kind);
    }
    const bool reached = comes_to(values[r]) || table[r][*only] > 0.0f;
    if (reached || !start_fixed) table[r][*only] += 1.0f;
  }
}

// "A submersible's gauge reads an absolute pressure of ...": the pressure named with its kind
// says which one is meant; the word "gauge" then names only the instrument.
void keep_named_pressure(FormulaQuestion& q) {
  auto named = [&](std::string_view which) {
    for (std::size_t i = 0; i + 1 < q.words.size(); ++i) {
      if (q.words[i] == which && q.words[i + 1] == "pressure") return true;
    }
    return false;
  };
  if (!named("absolute") || named("gauge")) return;
  q.context_tags.erase("gauge");
  if (q.change_context_tags) q.change_context_tags->erase("gauge");
}

// "a box pressed against the floor ... the coefficient of kinetic friction": friction named kinetic,
// with no static friction named, is the sliding kind, whatever the words of holding say.
void keep_named_kinetic_friction(FormulaQuestion& q) {
  const auto named = [&](std::string_view which) {
    for (std::size_t i = 0; i + 1 < q.words.size(); ++i) {
      if (q.words[i] == which && q.words[i + 1] == "friction") return true;
    }
    return false;
  };
  if (!named("kinetic") || std::find(q.words.begin(), q.words.end(), "static") != q.words.end()) return;
  q.context_tags.erase("static_friction");
  if (q.change_context_tags) q.change_context_tags->erase("static_friction");
}

// "... a 1 kohm resistor, voltage after 5 s?": the question's words with a "." before a closing
// clause that asks without a question word, where no situation phrase runs on from the data into
// it ("resistor voltage"). Else the question's words.
// The words of a question whose asking fragment follows its data, with a "." between them; none
// for another question, whose words are its question_words.
std::optional<std::vector<std::string>> fragment_parted_words(std::span<const QuestionToken> tokens) {
  const std::size_t asking = question_verb(tokens).start;
  if (asking == 0 || asking >= tokens.size() || asks_at(tokens, asking) || tokens[asking].lower == "how") return std::nullopt;
  std::vector<std::string> out = question_words(tokens.first(asking));
  out.emplace_back(".");
  std::vector<std::string> rest = question_words(tokens.subspan(asking));
  out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return out;
}

std::vector<std::string> words_before_fragment(std::span<const QuestionToken> tokens) {
  if (std::optional<std::vector<std::string>> parted = fragment_parted_words(tokens)) return std::move(*parted);
  return question_words(tokens);
}

// "Taking the direction of motion as negative, ...": a stated sign of a direction is read only
// for a vertical motion whose gravity takes it (a throw up, a fall with down positive or with g
// stated) and between colliding bodies, whose directions are read by their own words.
std::optional<std::string> unread_convention(const FormulaQuestion& q, const Relation& relation, const SymbolSpec& target,
                                             std::span<const SymbolSpec* const> slots, std::span<const StatedValue* const> stated,
                                             std::span<const std::optional<std::string>> placed) {
  if (!q.convention || relation.family == "collisions") return std::nullopt;
  const DirectionConvention& c = *q.convention;
  if (c.vertical && q.context_tags.contains("thrown_up")) return std::nullopt;
  const bool g_stated = std::any_of(stated.begin(), stated.end(), [](const StatedValue* v) { return v != nullptr && v->named == "g"; });
  if (c.vertical && q.context_tags.contains("free_fall") && (c.down_positive || g_stated)) return std::nullopt;
  bool signed_symbol = target.sign == "any";
  for (std::size_t k = 0; k < slots.size(); ++k) signed_symbol = signed_symbol || (placed[k] && slots[k]->sign == "any");
  if (!signed_symbol) return std::nullopt;
  return fmt::format("the wording '{}' sets a sign this reader does not read", c.phrase);
}

// "(positive when m2 goes down)": masses over a pulley are read in the order that makes the stated
// convention the relation's, where the first mass going down is positive. A convention that names
// no placed mass, or one of another relation, is unread.
std::optional<std::string> read_pulley_convention(const FormulaQuestion& q, const Relation& relation, const SymbolSpec& target,
                                                  std::span<const SymbolSpec* const> slots, std::vector<const StatedValue*>& stated,
                                                  std::vector<std::optional<std::string>>& placed, std::vector<std::string>& notes) {
  const bool of_pulley = std::find(relation.requires_tags.begin(), relation.requires_tags.end(), "pulley") != relation.requires_tags.end();
  if (!q.pulley) {
    // "the acceleration of m2": one body's, whose way the relation's sign does not give.
    if (!of_pulley || target.sign != "any" || !q.pulley_body) return std::nullopt;
    return fmt::format("the asked '{}' names a body whose way this reader does not read", *q.pulley_body);
  }
  const std::string unread = fmt::format("the wording '{}' sets a sign this reader does not read", q.pulley->phrase);
  if (!of_pulley) return target.sign == "any" ? std::optional<std::string>(unread) : std::nullopt;
  const std::optional<bool> reversed = q.pulley->read ? reverses_pulley(*q.pulley, slots, stated) : std::nullopt;
  if (!reversed) return unread;
  if (!*reversed) return std::nullopt;
  std::optional<std::size_t> first, second;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind == "mass" && slots[c]->role == "first") first = c;
    if (slots[c]->kind == "mass" && slots[c]->role == "second") second = c;
  }
  std::swap(placed[*first], placed[*second]);
  std::swap(stated[*first], stated[*second]);
  notes.push_back(fmt::format("The stated sign takes the {} going {} as positive: {} = {} and {} = {}.", q.pulley->body,
                              q.pulley->down ? "down" : "up", slots[*first]->name, *placed[*first], slots[*second]->name, *placed[*second]));
  return std::nullopt;
}

}  // namespace

FormulaQuestion read_formula_question(const Pack& pack, std::span<const QuestionToken> tokens) {
  FormulaQuestion q;
  q.words = question_words(tokens);
  const std::shared_ptr<const ReaderIndex> index = reader_index(pack);
  const ReaderPhrases& phrases = *index->phrases;
  add_unread_wording(pack.terms, phrases, q);
  const JsonArray& context = term_list(pack.terms, "context");
  const auto situation_tags = [&](std::span<const std::string> words) {
    WordSet tags;
    const std::vector<std::uint32_t> situations = phrases.context.occurring(words);
    for (const std::uint32_t i : situations) {
      if (!negated_within(phrases.context, situations, i)) tags.insert(member_text(context[i], "tag"));
    }
    return tags;
  };
  const std::optional<std::vector<std::string>> parted = fragment_parted_words(tokens);
  const std::span<const std::string> tag_words = parted ? std::span<const std::string>(*parted) : std::span<const std::string>(q.words);
  const std::optional<std::vector<std::string>> unmade = without_body_materials(tag_words);
  q.context_tags.merge(situation_tags(unmade ? std::span<const std::string>(*unmade) : tag_words));
  if (std::optional<std::vector<QuestionToken>> plain = without_change_words(tokens)) {
    q.change_context_tags = situation_tags(words_before_fragment(*plain));
  }
  keep_named_pressure(q);
  keep_named_kinetic_friction(q);
  StatedValues stated = scan_stated_values(tokens);
  for (std::size_t i = 0; i < stated.groups; ++i) q.doubts.emplace_back("a list of values");
  q.values = std::move(stated.values);
  read_slowing(pack, phrases, q);
  const JsonArray& implied = term_list(pack.terms, "implied");
  q.implied_phrases = phrases.implied.occurring(q.words);
  // "dropped on the Moon": the value a phrase implies is not implied in a situation it names as unless.
  std::erase_if(q.implied_phrases, [&](std::uint32_t i) {
    const Json* unless = implied[i].is_object() ? implied[i].find("unless") : nullptr;
    if (unless == nullptr || !unless->is_array()) return false;
    return std::any_of(unless->as_array().begin(), unless->as_array().end(),
                       [&](const Json& tag) { return q.context_tags.contains(text_of(tag)); });
  });
  for (const std::uint32_t i : q.implied_phrases) {
    q.implied_states.emplace_back(member_text(implied[i], "kind"), implied_role(implied[i]));
  }
  read_start_at_place(implied, comes_to, q);
  add_kind_tags(pack, pack.terms, q);
  read_implied_discharge(q);
  for (const Json& item : term_list(pack.terms, "role_default_tags")) {
    if (q.context_tags.contains(text_of(item))) q.doubts.emplace_back(kSituationWording);
  }
  if (std::optional<std::string> misnamed = misnamed_value_doubt(pack, tokens)) q.doubts.push_back(std::move(*misnamed));
  if (part_markers(tokens) >= 2) q.doubts.emplace_back(kSeveralParts);
  read_asked_words(tokens, q);
  read_qualifiers(pack.terms, phrases, q);
  q.heading = heading_words(tokens);
  if (q.context_tags.contains("collision")) {
    read_collision_bodies(pack, tokens, q);
    q.asks_after_collision = asked_after_collision(tokens);
    q.asks_before_collision = asked_before_collision(tokens);
  }
  const bool found = read_asked_label(phrases, q, false);
  if (q.asked_with_of.size() > q.asked_words.size() &&
      (!found || plain_label_refined(phrases, q) || label_continued_by_of_phrase(phrases, q))) {
    read_asked_label(phrases, q, true);
  }
  read_quantity_of_unit(pack, phrases, q);
  read_peak_label(pack, q);
  read_verb_apart_label(pack, tokens, q);
  read_field_of_current(q);
  read_meter_reading(q);
  read_final_charge(q);
  {
    const TokenRange clause = question_verb(tokens);
    const std::size_t end = std::min(clause.end, tokens.size());
    if (clause.start < end) read_reservoir_side_label(pack, tokens.subspan(clause.start, end - clause.start), q);
  }
  // Only where every word of the question is read, or names the setting.
  if (!q.label && std::all_of(q.doubts.begin(), q.doubts.end(), [&](const std::string& d) { return listed_text(q.setting, d); })) {
    read_role_label(q);
  }
  if (!q.label) read_symbol_label(tokens, *index, q);
  read_swing_size_label(tokens, q);
  if (q.context_tags.contains("collision") && !q.asked_body) read_asked_body_by_words(tokens, q);
  // "the final velocity of m1": a final speed named with its body is that body's.
  if (q.asked_body && q.label && q.label->kind == "speed" && (q.label->role == "plain" || q.label->role == "final")) {
    // The other body's final velocity is no longer described by the asked words.
    if (q.label->role == "final") q.label->phrase_words = {"velocity"};
    q.label->role = *q.asked_body + "_final";
  }
  // "the field strength" of a question about a magnetic field is that field's.
  if (q.label && field_named_magnetic(tokens, q)) q.label->kind = "magnetic_field";
  q.written_names = written_symbol_names(pack, q);
  if (q.label && !q.label->symbol.empty()) {
    q.label->symbol_kinds = symbol_kinds_of(pack, q.label->symbol);
    q.label->other_case_kinds = other_case_kinds_of(pack, q.label->symbol);
  }
  // How fast a body turns is its angular speed.
  if (q.asks_speeding_up && q.label && q.label->kind == "speed" && q.label->role == "plain") {
    q.label = AskedLabel{"acceleration", "plain", {"acceleration"}, {}, {}, {}};
    q.asked_set.erase("fast");
    q.asked_set.insert("acceleration");
  }
  if (q.how_fast_kind && q.label && q.label->kind == "speed" && q.label->role == "plain") q.label->kind = *q.how_fast_kind;
  q.asked_unit = asked_unit(tokens);
  // "How fast (rad/s) must it turn?": a speed asked in a unit of turning is a rate of turning.
  if (q.asked_unit && turning_rate(q.asked_unit->dimension) && q.label && q.label->kind == "speed" && q.label->role == "plain") {
    q.label->kind = "angular_frequency";
  }
  const bool energy_asked = q.label && q.label->kind == "energy";
  read_vertical_rise(q);
  read_energies_per_second(tokens, q);
  read_energy_per_second(tokens, q);
  if (!(energy_asked && q.label->kind == "power")) q.asked_per = asked_per(tokens, q.asked_unit);
  read_slowing_without_rate(pack, q);
  read_resonance_label(tokens, q);
  if (read_limit_label(tokens, q)) drop_limit_situations(pack, phrases, q);
  drop_verb_subject(pack, q);
  read_one_cycle(tokens, q);
  read_slowing_of_size(pack, phrases, q);
  read_resonance(pack, tokens, q);
  const std::optional<std::string> provider = provider_phrase(pack, q);
  if (provider) {
    for (const std::string& word : q.asked_words) {
      if (!words_occur(std::span(&word, 1), q.label->phrase_words)) q.asked_set.erase(normalize_word(word));
    }
  }
  read_leftover(q);
  drop_owner_words(*index, q);
  drop_incline_surface(q);
  drop_limit_words(tokens, q);
  if (q.label) {
    // A relation gives one quantity: a question that asks for more is not answered by it alone.
    std::vector<std::string> others = other_asked_phrases(pack, tokens, q.label->kind, q.label->role);
    if (q.asks_length) std::erase(others, "how long");
    if (q.asks_speeding_up) std::erase(others, "how fast");
    if (q.how_fast_kind) std::erase_if(others, [](const std::string& phrase) { return starts_with(phrase, "how "); });
    std::erase(others, fmt::format("{}", fmt::join(q.label->phrase_words, " ")));
    widen_asked_label(pack, tokens, others, q);
    if (provider) std::erase(others, *provider);
    // "the final velocity of the 1 kg cart": the asked body's velocity, named in words of its own.
    if (q.asked_body) {
      std::erase_if(others, [&](const std::string& phrase) {
        const auto found = pack.labels.find(phrase);
        return found != pack.labels.end() && found->second.kind == "speed" &&
               (found->second.role == "final" || found->second.role == "plain");
      });
    }
    if (!others.empty()) q.doubts.push_back(other_asked_doubt(others));
  }
  read_counted_elements(tokens, q);
  const bool elements = std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.counted.count > 1; });
  if (!elements) {
    if (std::optional<std::string> doubt = counted_bodies_doubt(tokens)) q.doubts.push_back(std::move(*doubt));
  }
  q.convention = direction_convention(q.words);
  // Elsewhere only a convention that names a body and its way ("positive when m1 goes down").
  q.pulley = pulley_convention(tokens);
  if (q.context_tags.contains("pulley")) {
    q.pulley_body = asked_pulley_body(tokens);
  } else if (q.pulley && !q.pulley->read) {
    q.pulley.reset();
  }
  return q;
}

namespace {

// "strikes an identical ball": the mass of one body is the other's.
void fill_identical_body(const FormulaQuestion& q, std::span<const SymbolSpec* const> slots,
                         std::vector<std::optional<std::string>>& placed) {
  std::optional<std::size_t> first, second;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind != "mass") continue;
    if (slots[c]->role == "first") first = c;
    if (slots[c]->role == "second") second = c;
  }
  if (!first || !second || placed[*first].has_value() == placed[*second].has_value()) return;
  if (std::find(q.words.begin(), q.words.end(), "identical") == q.words.end()) return;
  if (placed[*first]) {
    placed[*second] = placed[*first];
  } else {
    placed[*first] = placed[*second];
  }
}

// "thrown vertically upward at 25 m/s ... (Take g = 9.8 m/s^2)": a stated g on a relation's own
// acceleration is the body's acceleration under gravity, against a throw upwards and along a fall
// unless the question says which way is positive. Elsewhere it is g as stated ("F = m a with
// a = g").
void sign_stated_gravity(const FormulaQuestion& q, std::span<const SymbolSpec* const> slots,
                         std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed) {
  const auto stated_g = [&](std::size_t c) {
    return stated[c] != nullptr && stated[c]->named == "g" && slots[c]->kind == "acceleration" && slots[c]->role != "gravity";
  };
  bool any = false;
  for (std::size_t c = 0; c < slots.size() && !any; ++c) any = stated_g(c);
  if (!any) return;
  const std::optional<bool> negative = vertical_gravity_negative(q.context_tags, q.words);
  if (!negative || !*negative) return;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (!stated_g(c)) continue;
    if (placed[c] && !starts_with(*placed[c], "-")) placed[c]->insert(0, "-");
  }
}

}  // namespace

namespace {

// The facts of the index's table, or those read now for a pack that the table was not read from.
const RelationFacts& facts_of(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                              std::optional<RelationFacts>& read_now) {
  if (const RelationFacts* known = relation_table(pack, index).find(pack, relation)) return *known;
  read_now = relation_facts(pack, *index.phrases, relation);
  return *read_now;
}

}  // namespace

const SymbolSpec* asked_target(const Pack& pack, const ReaderIndex& index, const Relation& relation, const FormulaQuestion& q) {
  if (!q.label) return nullptr;
  std::optional<RelationFacts> read_now;
  return find_target(pack, facts_of(pack, index, relation, read_now), q);
}

namespace {

// Roles that are measures of one alternating quantity: a value is one of them, never both.
constexpr std::array<std::string_view, 2> kWaveMeasureRoles = {"peak", "rms"};

// "The voltage has a peak of 20 V. What is the peak voltage?": a value of the asked kind that the
// words before it name by the measure the question asks is the asked symbol's, not the other
// slot's it was placed in.
std::optional<std::string> asked_role_stated(const StatedValue& value, const SymbolSpec& slot, const SymbolSpec& target,
                                             std::span<const std::string> words, std::span<const std::string> asked_words) {
  const auto measure = [](const std::string& role) { return std::find(kWaveMeasureRoles.begin(), kWaveMeasureRoles.end(), role) != kWaveMeasureRoles.end(); };
  if (!measure(target.role) || !measure(slot.role) || target.role == slot.role || target.kind != slot.kind) return std::nullopt;
  // Before the value ("a peak of 20 V") or around it ("4 V peak").
  const auto named = [&](const std::string& role) {
    return std::find(value.lead.begin(), value.lead.end(), role) != value.lead.end() || names_word(value, role);
  };
  // The word must name the value outside the asked phrase too ("the peak voltage of a 120 V supply").
  const auto count = [&](std::span<const std::string> words) { return std::count(words.begin(), words.end(), target.role); };
  if (!named(target.role) || named(slot.role) || count(asked_words) == 0 || count(words) <= count(asked_words)) return std::nullopt;
  return fmt::format("the stated {} is named as the asked {}", value.text, target.desc);
}

}  // namespace

std::optional<Reading> read_formula(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                    const FormulaQuestion& q) {
  const SymbolSpec* target = asked_target(pack, index, relation, q);
  if (target == nullptr) return std::nullopt;
  // "What is the first cart's velocity after?": a velocity before the collision is asked only in
  // words of that moment.
  if ((q.asks_after_collision || !q.asks_before_collision) && target->kind == "speed" && target->role.ends_with("initial") &&
      std::find(relation.requires_tags.begin(), relation.requires_tags.end(), "collision") != relation.requires_tags.end()) {
    return std::nullopt;
  }
  return read_formula_for(pack, index, relation, q, *target);
}

std::optional<Reading> read_formula_for(const Pack& pack, const ReaderIndex& index, const Relation& relation,
                                        const FormulaQuestion& q, const SymbolSpec& asked) {
  std::optional<RelationFacts> read_now;
  const RelationFacts& facts = facts_of(pack, index, relation, read_now);
  const SymbolSpec* target = &asked;

  Reading reading;
  reading.key = relation.key;
  reading.target = target->name;
  reading.asks_size = q.asks_size;
  reading.asks_how_much = q.asks_how_much;
  if (target->kind == "angle") reading.angle_range = asked_angle_range(q.asked_words);
  for (const std::string& tag : relation.requires_tags) {
    if (q.context_tags.contains(tag) || situation_written(pack, facts, q, tag)) continue;
    reading.doubts.push_back(fmt::format("the situation '{}' is not stated", tag_text(tag)));
  }
  // "A satellite of mass 500 kg orbits ...": the orbiter's mass, which the relation does not take, is
  // left aside and named.
  const std::vector<std::string> orbiters = orbiter_masses(pack, relation, q);
  // "cools by 30 K" of a length's change: a situation excluded only for the sign it gives a stated
  // change is read with that sign.
  auto excluded = [&](const WordSet& tags) {
    return std::any_of(relation.excludes.begin(), relation.excludes.end(), [&](const std::string& tag) {
      return tags.contains(tag) && !(tag == kOrbiterMassTag && !orbiters.empty()) && sign_tag(pack.terms, tag, relation, *target) == nullptr &&
             !(tag == "rebound" && reversal_signed(pack, relation, q.values));
    });
  };
  if (!q.change_context_tags && excluded(q.context_tags)) return std::nullopt;
  // "goes from rest to 12 m/s in 6 s": a motion at constant velocity is not the one stated.
  if (assumes_constant_velocity(relation) && speed_changes(q)) return std::nullopt;

  std::vector<const SymbolSpec*> slots;
  for (const SymbolSpec& s : relation.symbols) {
    if (&s != target) slots.push_back(&s);
  }
  std::vector<const Dimension*> dims;
  for (const SymbolSpec* s : slots) dims.push_back(facts.of(*s).dimension);

  // Values by slots: only a slot of the value's dimension can take it, and a value that only one
  // slot can take is all but placed.
  // "oscillates with an amplitude of 5 cm": the swing's size, which an oscillator's period does
  // not take, is left aside with the orbiter's mass.
  std::vector<std::string> asides = orbiters;
  for (std::string& size : oscillation_sizes(pack, relation, q)) asides.push_back(std::move(size));
  std::vector<StatedValue> kept, united, unorbited, planed, cubed, changed, sectioned, wound, turned, unrepeated, unstarted;
  const std::vector<StatedValue>& stated_values = without_time_origin(
      pack,
      with_cube_volumes(pack,
                        with_plane_areas(pack,
                                         without_orbiters(with_symbol_units(without_phase_points(pack, relation, q, kept), slots, united),
                                                          asides, unorbited),
                                         slots, q.words, reading.notes, planed),
                        slots, q.words, reading.notes, cubed),
      dims, unstarted);
  reading.unused = asides;
  std::vector<StatedValue> underived, undefined, unspent, unlengthened;
  const std::vector<StatedValue>& values = without_spent_differences(without_restatements(without_repeats(without_unit_definitions(
      with_turn_rates(pack,
                      with_turn_densities(pack,
                                          without_conductor_length(pack,
                                                                   with_sections(pack, facts, with_changes(pack, stated_values, slots, changed),
                                                                                 slots, reading.notes, sectioned),
                                                                   slots, reading.notes, unlengthened),
                                          dims, reading.notes, wound),
                      dims, reading.notes, turned),
      reading.notes, undefined),
      dims, reading.notes, unrepeated), dims, reading.notes, underived), dims, reading.notes, unspent);
  if (q.change_context_tags && excluded(values.size() < stated_values.size() ? *q.change_context_tags : q.context_tags)) {
    return std::nullopt;
  }
  // A value that no slot's dimension fits is left unplaced whatever the scores: with more such
  // values than may be left aside, or one that cannot be, there is no reading to score.
  std::size_t unfit = 0;
  for (std::size_t v = 0; v < values.size(); ++v) {
    const StatedValue& value = values[v];
    if (fits_a_slot(value, dims)) continue;
    // The sides of one rectangle are one value.
    if (spare_rectangle_side(pack, relation, values, v)) {
      unfit += second_side(values, v) ? 0 : 1;
      if (unfit > kUnusedValueLimit) return std::nullopt;
      continue;
    }
    if (++unfit > kUnusedValueLimit || !set_aside(pack, value, relation, *target, q, dims, facts.of(*target).dimension)) return std::nullopt;
  }
  std::vector<const WordSet*> words(slots.size(), nullptr);
  auto score_values = [&](bool in_stated_order) {
    ScoreTable table(values.size(), std::vector<float>(slots.size(), 0.0f));
    for (std::size_t r = 0; r < values.size(); ++r) {
      const StatedValue& value = values[r];
      std::size_t fitting = 0;
      for (const Dimension* d : dims) fitting += d != nullptr && same_dimension(*d, value.dimension) ? 1 : 0;
      for (std::size_t c = 0; c < slots.size(); ++c) {
        if (dims[c] == nullptr || !same_dimension(*dims[c], value.dimension)) continue;
        if (!words[c]) words[c] = &facts.of(*slots[c]).slot_words;
        table[r][c] = context_score(value.context, *words[c], index) + (fitting == 1 ? 1.0f : 0.0f);
      }
    }
    if (in_stated_order) drop_even_scores(values, dims, slots, table);
    add_measure_scores(index, values, dims, words, table);
    add_order_scores(pack, values, slots, table);
    if (in_stated_order) add_stated_order_scores(pack, values, slots, table);
    add_body_scores(pack, values, slots, table);
    add_named_scores(pack, relation, values, slots, table);
    add_engine_verb_scores(relation, q, values, slots, table);
    add_medium_scores(values, slots, table);
    keep_constants_for_their_names(relation, q, values, slots, table);
    keep_constants_from_unnamed(values, slots, dims, table);
    keep_lifting_force_from_weight(q, slots, table);
    add_leading_label_scores(pack, values, slots, table);
    add_elapsed_time_scores(pack, values, slots, table);
    remove_changes_from_states(values, slots, table);
    place_state_beside_change(values, slots, table);
    return table;
  };
  ScoreTable table = score_values(false);
  ValuePlacement placement = assign_values(table, kFormulaPlacementMargin);
  if (!placement.rows_left.empty()) {
    // "goes from rest to 100 km/h": a state the wording gives takes no stated value.
    withdraw_implied_slots(pack, index, q, slots, values, dims, table);
    ValuePlacement without_implied = assign_values(table, kFormulaPlacementMargin);
    if (without_implied.rows_left.size() < placement.rows_left.size()) placement = std::move(without_implied);
  }
  const bool situation_stated = std::all_of(relation.requires_tags.begin(), relation.requires_tags.end(),
                                            [&](const std::string& tag) { return q.context_tags.contains(tag); });
  if (!placement.rows_left.empty() && situation_stated) {
    // Values that no words tell apart are read in the order they are stated, in the relation's
    // own situation.
    ScoreTable ordered = score_values(true);
    withdraw_implied_slots(pack, index, q, slots, values, dims, ordered);
    ValuePlacement by_order = assign_values(ordered, kFormulaPlacementMargin);
    if (by_order.rows_left.size() < placement.rows_left.size()) placement = std::move(by_order);
  }
  if (situation_stated) place_silent_leftover(values, dims, slots, table, placement);
  if (situation_stated) place_unnamed_initial_mass(values, dims, slots, table, placement);
  const auto sides_left = std::count_if(placement.rows_left.begin(), placement.rows_left.end(),
                                        [&](std::size_t row) { return second_side(values, row) && spare_rectangle_side(pack, relation, values, row); });
  if (placement.rows_left.size() - static_cast<std::size_t>(sides_left) > kUnusedValueLimit) return std::nullopt;
  for (const std::size_t row : placement.rows_left) {
    if (spare_rectangle_side(pack, relation, values, row)) {
      reading.unused.push_back(values[row].text);
      reading.unfit.push_back(values[row].text);
      continue;
    }
    if (!set_aside(pack, values[row], relation, *target, q, dims, facts.of(*target).dimension)) return std::nullopt;
    reading.unused.push_back(values[row].text);
    if (plainly_set_aside(pack, values[row], relation, *target, q)) continue;
    // A body's mass beside a single value more likely belongs to the story the relation leaves out.
    const Dimension& d = values[row].dimension;
    const bool a_mass = involves_mass(d) && d.exponents[kLength].num == 0 && d.exponents[kTime].num == 0;
    if (a_mass && placement.pairs.size() < 2) return std::nullopt;
    reading.unfit.push_back(values[row].text);
    std::vector<std::string> placed_texts;
    for (const auto& pair : placement.pairs) placed_texts.push_back(values[pair.first].text);
    if (std::optional<std::string> doubt = left_over_disagreement(pack, relation, values, values[row], placed_texts, q.context_tags)) {
      reading.doubts.push_back(std::move(*doubt));
    }
  }

  std::vector<std::optional<std::string>> placed(slots.size());
  std::vector<const StatedValue*> stated(slots.size(), nullptr);
  for (const auto& [row, column] : placement.pairs) {
    placed[column] = values[row].text;
    stated[column] = &values[row];
    if (std::optional<std::string> doubt = asked_role_stated(values[row], *slots[column], *target, q.words, q.asked_words)) reading.doubts.push_back(std::move(*doubt));
    if (slots[column]->role == "focal" && named_radius(values[row])) {
      reading.doubts.push_back(fmt::format("the stated {} is a radius of curvature, not the {}", values[row].text, slots[column]->desc));
    }
  }
  sign_stated_gravity(q, slots, stated, placed);
  const JsonArray& implied = term_list(pack.terms, "implied");
  const std::vector<std::uint32_t>& occurring = q.implied_phrases;
  for (const std::uint32_t i : occurring) {
    if (within_longer_phrase(index.phrases->implied, implied, occurring, i)) continue;
    const Json& item = implied[i];
    const std::string kind = member_text(item, "kind");
    const std::string role = implied_role(item);
    if (fixes_asked_state(item, *target) && !placement.pairs.empty()) {
      reading.doubts.push_back(asked_state_doubt(item, *target));
    }
    for (std::size_t c = 0; c < slots.size(); ++c) {
      if (slots[c]->kind != kind || slots[c]->role != role || !implied_fits_sign(item, *slots[c])) continue;
      if (placed[c]) {
        // "from rest to 10 m/s": the stated speed ends the change the wording starts, a state the
        // relation lacks; it reads the question no better than a contradiction would.
        if (stated[c] != nullptr && contradicts(item, *stated[c]) && comes_to(*stated[c]) && implies_zero(item) && role == "initial") {
          return std::nullopt;
        }
        if (stated[c] != nullptr && contradicts(item, *stated[c]) && lands_then_stops(*stated[c], role, implies_zero(item))) {
          if (std::optional<std::size_t> start = open_initial_slot(slots, placed, *slots[c])) {
            placed[*start] = std::move(placed[c]);
            stated[*start] = stated[c];
            stated[c] = nullptr;
            placed[c] = implied_value(item);
            continue;
          }
        }
        if (stated[c] != nullptr && contradicts(item, *stated[c])) reading.doubts.push_back(contradiction_doubt(item, *slots[c], *stated[c]));
        continue;
      }
      placed[c] = implied_value(item);
      if (!implies_zero(item)) ++reading.implied_nonzero;
      break;
    }
  }
  fill_identical_body(q, slots, placed);
  if (std::optional<std::string> doubt = unread_convention(q, relation, *target, slots, stated, placed)) reading.doubts.push_back(std::move(*doubt));
  if (std::optional<std::string> doubt = read_pulley_convention(q, relation, *target, slots, stated, placed, reading.notes)) {
    reading.doubts.push_back(std::move(*doubt));
  }
  SignWording signs = read_sign_words(pack.terms, relation, q.words, q.doubts, slots, stated, placed, *target);
  read_upward_throw(q.context_tags, q.words, slots, stated, placed, signs);
  read_sign_tags(pack.terms, q.context_tags, relation, q.words, q.asked_words, slots, stated, placed, signs);
  reading.above_launch = signs.upward_positive;
  // "thrown up from a cliff and lands in the sea 3 s later. How high is the cliff?": the length asked
  // is not the displacement above the launch point.
  if (signs.upward_positive && target->kind == "length") {
    const auto landing = std::find_first_of(q.words.begin(), q.words.end(), kLandingWords.begin(), kLandingWords.end());
    if (landing != q.words.end()) reading.doubts.push_back(fmt::format("the wording '{}' leaves the level of the landing unread", *landing));
  }
  // "What is its speed after 3 s?" of a throw upward: a size, which a fall back down makes negative.
  if (signs.upward_positive && target->kind == "speed" && (listed_text(q.asked_words, "speed") || listed_text(q.asked_words, "fast"))) {
    reading.positive_answer = listed_text(q.asked_words, "speed") ? "speed" : "fast";
  }
  reading.notes.insert(reading.notes.end(), signs.notes.begin(), signs.notes.end());
  reading.notes.insert(reading.notes.end(), q.notes.begin(), q.notes.end());
  reading.doubts.insert(reading.doubts.end(), signs.doubts.begin(), signs.doubts.end());
  if (signs.negative_answer) {
    reading.negative_answer = signs.negative_answer;
    reading.sign_states_fact = true;
  }

  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (placed[c]) continue;
    const std::optional<SymbolDefault>& fallback = slots[c]->default_value;
    const bool withheld = fallback && std::any_of(fallback->unless.begin(), fallback->unless.end(),
                                                  [&](const std::string& tag) { return q.context_tags.contains(tag); });
    if (!fallback || withheld) reading.needs.push_back(slots[c]->name);
  }
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (stated[c] != nullptr && joules_for_torque(*slots[c], *stated[c])) return std::nullopt;
  }
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (stated[c] == nullptr) continue;
    if (slots[c]->default_value && far_from_default(*slots[c]->default_value, *stated[c])) return std::nullopt;
    if (std::optional<std::string> doubt = misplaced_constant(pack, *slots[c], *stated[c], q.words)) {
      reading.doubts.push_back(std::move(*doubt));
    } else if (slots[c]->default_value) {
      reading.notes.push_back(stated_constant_note(*slots[c], *stated[c]));
    }
  }
  oppose_falling_momentum(*target, slots, stated, placed, reading.notes);
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (placed[c]) reading.inputs.emplace_back(slots[c]->name, InputValue{std::move(*placed[c])});
  }

  const bool slowing_read = reads_slowing_without_rate(q, *target, reading);
  // "a wire of diameter 0.50 mm": a diameter read as the circle's area is read wording.
  const bool diameter_read = !sectioned.empty() && std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return names_word(v, "diameter"); });
  for (const std::string& doubt : q.doubts) {
    if (diameter_read && starts_with(doubt, "the wording '") && doubt.find("diameter") != std::string::npos) continue;
    if (doubt == kRelativeToDoubt && relative_to_read(relation, q.words)) continue;
    if (doubt == kInFrontOfLensDoubt && object_in_front_read(slots, stated, q.values, q.words)) continue;
    if (listed_text(signs.read, doubt) || own_wording_doubt(pack.terms, relation, q.words, doubt)) continue;
    if (listed_text(q.qualifying, doubt) && !takes_angle(relation)) continue;
    if (listed_text(q.slowing_unstated, doubt) && slowing_read) continue;
    reading.doubts.push_back(doubt);
    if (listed_text(q.setting, doubt)) reading.setting.push_back(doubt);
  }
  if (q.asked_unit && facts.of(*target).dimension != nullptr && !unit_measures(q.asked_unit->dimension, *facts.of(*target).dimension)) {
    reading.doubts.push_back(fmt::format("the asked unit '{}' does not measure the {}", q.asked_unit->text, target->desc));
  }
  // "the energy per photon" of the photon's energy, "turns per metre": the relation's own terms.
  if (q.asked_per && !facts.name_words.contains(q.asked_per->noun) && !facts.of(*target).desc_words.contains(q.asked_per->noun)) {
    reading.doubts.push_back(fmt::format("the wording '{}' is not read by this reader", q.asked_per->phrase));
  }
  // "the uniform electric field" of a relation named for a uniform field.
  const WordSet& own = facts.of(*target).target_words;
  // "the period T": the target's own symbol written after its name.
  const std::string own_symbol = lower_ascii(target->name);
  for (const std::string& word : q.leftover) {
    // "the energy E" of Ecap: one letter that begins the target's name.
    const bool initial = word.size() == 1 && !own_symbol.empty() && own_symbol.front() == word.front();
    // "its average speed" of the relation named for the average of two velocities: the name's
    // average is no symbol's, so it does not name the target.
    const bool named = facts.name_words.contains(word) && word != "average";
    if (own.contains(word) || word == own_symbol || initial || symbol_named(relation, word) == target || named || is_dataset_noun(word) ||
        facts.assumption_words.contains(word) || qualifies_sole_target(relation, *target, word)) {
      continue;
    }
    reading.doubts.push_back(fmt::format("the asked '{}' is not part of {}", word, target->desc));
  }
  // A value left aside is only for a reading that the rest of the question fills.
  if (!reading.unused.empty() && !reading.complete_with_unused()) return std::nullopt;
  return reading;
}

namespace {

// "How much heat melts 3 kg of ice? The latent heat of vaporization is 2260 kJ/kg.": a reading that
// leaves a value aside is dropped where another relation would read the question completely
// with that value.
void drop_asides_rivals_take(const Pack& pack, const FormulaQuestion& q, std::vector<Reading>& readings) {
  const auto rivalled = [&](const Reading& reading) {
    if (reading.unfit.empty() || !reading.target) return false;
    const Relation* own = nullptr;
    for (const Relation& r : pack.relations) {
      if (r.key == reading.key) own = &r;
    }
    if (own == nullptr) return true;
    const auto asked = std::find_if(own->symbols.begin(), own->symbols.end(), [&](const SymbolSpec& s) { return s.name == *reading.target; });
    const Dimension* asked_dim = asked == own->symbols.end() ? nullptr : symbol_dimension(pack, *asked);
    if (asked_dim == nullptr) return true;
    // A rival that places fewer of the stated values is the weaker reading.
    const std::size_t own_placed = static_cast<std::size_t>(std::count_if(reading.inputs.begin(), reading.inputs.end(), [&](const NamedInput& in) {
      return in.second.is_str() && std::any_of(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.text == in.second.str(); });
    }));
    std::vector<const Dimension*> own_dims;
    for (const SymbolSpec& s : own->symbols) {
      if (s.name != *reading.target) own_dims.push_back(kind_dimension(pack, s.kind));
    }
    for (const std::string& text : reading.unfit) {
      const auto value = std::find_if(q.values.begin(), q.values.end(), [&](const StatedValue& v) { return v.text == text; });
      if (value == q.values.end()) return true;
      // A mass whose weight is a placed force is no clue to another relation, nor is the voltage of
      // a source, which is the whole circuit's.
      if (weight_is_stated(pack, *value, q.values, own_dims) || source_voltage(pack, *value)) continue;
      for (const Relation& other : pack.relations) {
        if (&other != own && rival_filled(pack, other, *asked_dim, *value, q.values) >= std::max<std::size_t>(own_placed, 1)) return true;
      }
    }
    return false;
  };
  readings.erase(std::remove_if(readings.begin(), readings.end(), rivalled), readings.end());
}

}  // namespace

FormulaReadings read_formula_candidates(const Pack& pack, const ReaderIndex& index, std::span<const QuestionToken> tokens,
                                        std::span<const CapabilityScore> candidates, CandidateReach reach) {
  FormulaQuestion q = read_formula_question(pack, tokens);
  FormulaReadings out;
  // A rating in brackets is left aside by a reading that the rest of the question fills.
  std::vector<std::string> asides;
  std::optional<FormulaQuestion> unrated;
  if (std::optional<std::vector<QuestionToken>> rest = without_rating_asides(tokens, asides)) {
    unrated = read_formula_question(pack, *rest);
    if (!unrated->label) unrated.reset();
  }
  auto read_relation = [&](const Relation& relation) {
    if (unrated) {
      std::optional<Reading> reading = read_formula(pack, index, relation, *unrated);
      if (reading && reading->complete()) {
        reading->unused.insert(reading->unused.end(), asides.begin(), asides.end());
        return reading;
      }
    }
    return read_formula(pack, index, relation, q);
  };
  if (q.label) {
    // The score of the first complete reading; candidates come best first.
    std::optional<float> complete_score;
    for (std::size_t i = 0; i < candidates.size() && i < kFormulaCandidateLimit; ++i) {
      if (complete_score && candidates[i].score * 2.0f < *complete_score) break;
      const Relation* relation = relation_table(pack, index).entry_relation(pack, index, candidates[i].position);
      if (relation == nullptr) continue;
      if (std::optional<Reading> reading = read_relation(*relation)) {
        reading->score = candidates[i].score;
        if (reach == CandidateReach::rivals_of_complete && !complete_score && reading->complete()) {
          complete_score = reading->score;
        }
        out.readings.push_back(std::move(*reading));
      }
    }
    add_symbol_fits(pack, index, q, q.written_names, candidates, out.readings);
    keep_readings_holding_symbols(pack, q, q.written_names, out.readings);
    add_exact_fits(pack, index, q, candidates, out.readings);
    add_rate_fits(pack, index, q, candidates, out.readings);
    add_implied_fits(pack, index, q, candidates, out.readings);
    add_accelerated_fits(pack, index, q, candidates, out.readings);
    add_collision_fits(pack, index, q, candidates, out.readings);
    add_kind_readings(pack, index, q, candidates, out.readings);
    keep_headed_readings(pack, index, q, out.readings);
    drop_asides_rivals_take(pack, q, out.readings);
  } else {
    add_kind_readings(pack, index, q, candidates, out.readings);
    q.doubts.emplace_back("the asked quantity is not named");
  }
  out.doubts = std::move(q.doubts);
  out.setting = std::move(q.setting);
  return out;
}

}  // namespace velk
