/*
 * Settles the signs of a question's values from its wording, by putting a minus in front of a
 * value's text or by recording how the answer is to be read. read_sign_words, read_sign_tags and
 * read_upward_throw work on the same three parallel lists: slots[c] is the symbol, stated[c] the
 * value as the question gave it (null if it gave none) and placed[c] the text to be used. A text
 * that already begins with "-" never gets a second one, so a value that one step has negated is
 * left alone by the others. read_sign_words creates the SignWording record, while the other two
 * add to the one they are handed. The remaining functions only answer questions about the wording
 * and change nothing.
 */
#include "ask/sign_words.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "ask/phrase_list.h"
#include "ask/verbs.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace {

// Where a phrase begins among the question's words; a long one-word phrase ("diverg") also
// begins the words it is the start of.
std::optional<std::size_t> phrase_position(std::span<const std::string> phrase, std::span<const std::string> words) {
  // An empty run would compare equal at position 0 and count as found.
  if (phrase.empty()) return std::nullopt;
  const bool prefix = phrase.size() == 1 && code_point_count(phrase.front()) >= kPrefixPhraseLength;
  // Adding to i, and not subtracting from words.size(), keeps the unsigned bound right when the
  // phrase is longer than the question.
  for (std::size_t i = 0; i + phrase.size() <= words.size(); ++i) {
    if (prefix ? starts_with(words[i], phrase.front()) : std::equal(phrase.begin(), phrase.end(), words.begin() + i)) return i;
  }
  return std::nullopt;
}

// "(virtual images negative)", "diverging lenses are taken as negative": the words state the
// model's own convention, which the values as written follow.
constexpr std::array<std::string_view, 4> kSignNames = {"negative", "positive", "negatively", "positively"};
// Counted from the word after the phrase: with after = 3, words 3 to 6 are looked at.
constexpr std::size_t kConventionReach = 4;

bool states_convention(std::span<const std::string> words, std::size_t after) {
  for (std::size_t i = after; i < words.size() && i < after + kConventionReach; ++i) {
    if (std::find(kSignNames.begin(), kSignNames.end(), words[i]) != kSignNames.end()) return true;
  }
  return false;
}

std::string tag_words(std::string tag) {
  std::replace(tag.begin(), tag.end(), '_', ' ');
  return tag;
}

// The text is also a key: read_sign_words rebuilds it and looks for an equal string among the
// doubts, so a change of wording here must be made wherever these doubts are raised.
std::string unread_doubt(std::string_view phrase) { return fmt::format("the wording '{}' is not read by this reader", phrase); }

constexpr std::array<std::string_view, 3> kGravityWords = {"g", "gravity", "gravitational"};
constexpr std::array<std::string_view, 3> kDownwards = {"down", "downward", "downwards"};

// `named` is lowered before the comparison, but the context words are compared as they stand and
// match only in lower case.
bool names_gravity(const StatedValue& value) {
  if (std::find(kGravityWords.begin(), kGravityWords.end(), lower_ascii(value.named)) != kGravityWords.end()) return true;
  return std::any_of(value.context.begin(), value.context.end(), [](const ContextWord& w) {
    return std::find(kGravityWords.begin(), kGravityWords.end(), w.word) != kGravityWords.end();
  });
}

// "taking downward as positive", "down is positive".
bool downward_positive(std::span<const std::string> words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (std::find(kDownwards.begin(), kDownwards.end(), words[i]) == kDownwards.end()) continue;
    // Skips one link word: in "taking downward as positive" the direction is word 1 and the sign
    // is read at word 3, in "down positive" right after the direction.
    const std::size_t sign = i + 2 < words.size() && (words[i + 1] == "as" || words[i + 1] == "is") ? i + 2 : i + 1;
    if (sign < words.size() && words[sign] == "positive") return true;
  }
  return false;
}

template <std::size_t N>
bool any_phrase(const std::array<std::string_view, N>& phrases, std::span<const std::string> words) {
  return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) { return phrase_occurs(p, words); });
}

}  // namespace

// True when upward counts as positive. A body thrown up defaults to true and turns false only
// where down is stated as positive; free fall alone defaults to false and turns true only where up
// is. None when neither tag is present or when the words state both directions.
std::optional<bool> vertical_gravity_negative(const WordSet& tags, std::span<const std::string> words) {
  const bool thrown_up = tags.contains("thrown_up");
  if (!thrown_up && !tags.contains("free_fall")) return std::nullopt;
  const bool up = any_phrase(kUpPositive, words), down = any_phrase(kDownPositive, words);
  if (up && down) return std::nullopt;
  return thrown_up ? !down : up;
}

void read_upward_throw(const WordSet& tags, std::span<const std::string> words, std::span<const SymbolSpec* const> slots,
                       std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                       SignWording& out) {
  if (!tags.contains("thrown_up")) return;
  for (std::size_t c = 0; c < slots.size(); ++c) {
    const SymbolSpec& slot = *slots[c];
    // Only a filled acceleration slot that may take either sign is considered; one with the role
    // "gravity" is left out.
    if (slot.kind != "acceleration" || slot.sign != "any" || slot.role == "gravity" || !placed[c]) continue;
    if (downward_positive(words)) {
      out.doubts.emplace_back("the wording 'downward as positive' leaves the signs of the stated speeds unread");
      continue;
    }
    // Unstated, or stated as a size and signed already against the throw.
    const bool signed_here = stated[c] == nullptr || !starts_with(stated[c]->text, "-");
    // The minus is already there and was not written in the question, so only the direction and
    // the note are recorded. A value stated with its own minus fails this test and is skipped by
    // the next one.
    if (signed_here && starts_with(*placed[c], "-")) {
      out.upward_positive = true;
      out.notes.push_back(fmt::format("Upward is taken as positive: the gravity that slows the body thrown up is {} = {}.", slot.name,
                                      *placed[c]));
      continue;
    }
    // What remains is a value stated without a minus. It is negated only if the question ties it
    // to gravity, since a thrown body may have another acceleration; an unstated one is left as it
    // is.
    if (stated[c] == nullptr || starts_with(*placed[c], "-") || !names_gravity(*stated[c])) continue;
    out.upward_positive = true;
    // "9.8" becomes "-9.8". This has to come before the note, which prints the changed text.
    placed[c]->insert(0, "-");
    out.notes.push_back(fmt::format("Upward is taken as positive: the gravity that slows the body thrown up is {} = {}.", slot.name,
                                    *placed[c]));
  }
}

// The first entry for the tag decides. It is returned only if the relation has a symbol of the
// entry's kind that may take either sign and the target is not itself of that kind; otherwise the
// result is null.
const Json* sign_tag(const Json& terms, std::string_view tag, const Relation& relation, const SymbolSpec& target) {
  for (const Json& item : term_list(terms, "sign_tags")) {
    if (member_text(item, "tag") != tag) continue;
    const std::string kind = member_text(item, "kind");
    if (target.kind == kind) return nullptr;
    const bool signed_symbol = std::any_of(relation.symbols.begin(), relation.symbols.end(),
                                           [&](const SymbolSpec& s) { return s.kind == kind && s.sign == "any"; });
    return signed_symbol ? &item : nullptr;
  }
  return nullptr;
}

void read_sign_tags(const Json& terms, const WordSet& tags, const Relation& relation, std::span<const std::string> words,
                    std::span<const std::string> asked_words,
                    std::span<const SymbolSpec* const> slots, std::span<const StatedValue* const> stated,
                    std::vector<std::optional<std::string>>& placed, SignWording& out) {
  // A tag acts only if the relation excludes it and the question carries it.
  for (const std::string& tag : relation.excludes) {
    if (!tags.contains(tag)) continue;
    const Json* item = nullptr;
    for (const Json& entry : term_list(terms, "sign_tags")) {
      if (member_text(entry, "tag") == tag) item = &entry;
    }
    if (item == nullptr) continue;
    const Json* sizes = item->find("sizes");
    // When the question asks for one of the words listed under "sizes", the values of this tag
    // keep their text without a minus.
    const bool size_asked = sizes != nullptr && sizes->is_array() && std::any_of(sizes->as_array().begin(), sizes->as_array().end(), [&](const Json& w) {
      return std::find(asked_words.begin(), asked_words.end(), text_of(w)) != asked_words.end();
    });
    const std::string kind = member_text(*item, "kind");
    for (std::size_t c = 0; c < slots.size(); ++c) {
      // Needs a stated value, as an unstated one was not given as a size by the question. The test
      // for "-" also covers two tags of the same kind: the first turns "5" into "-5" and the
      // second skips it.
      if (slots[c]->kind != kind || slots[c]->sign != "any" || !placed[c] || stated[c] == nullptr || starts_with(*placed[c], "-")) continue;
      if (size_asked) continue;
      // "By how much does its length change?": the size or the signed change, which the words leave open.
      const std::array<std::string, 2> how_much = {"how", "much"};
      if (words_occur(how_much, words)) {
        out.doubts.push_back(fmt::format("the asked 'how much' leaves the sign of the {} unread", slots[c]->desc));
        continue;
      }
      placed[c]->insert(0, "-");
      out.notes.push_back(fmt::format("The {} makes the stated {} negative: {} = {}.", tag_words(tag), slots[c]->desc, slots[c]->name,
                                      *placed[c]));
    }
  }
}

SignWording read_sign_words(const Json& terms, const Relation& relation, std::span<const std::string> words,
                            std::span<const std::string> doubts, std::span<const SymbolSpec* const> slots,
                            std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                            const SymbolSpec& target) {
  SignWording out;
  // Works only on doubts raised earlier: without one there is no wording to settle. Those it
  // settles are listed in out.read, and a doubt passed over by a `continue` without that stays
  // open.
  if (doubts.empty()) return out;
  std::vector<std::string> negated;
  for (const Json& item : term_list(terms, "own_wording")) {
    const std::string symbol = member_text(item, "signed");
    if (symbol.empty() || member_text(item, "family") != relation.family) continue;
    const std::string phrase = member_text(item, "phrase");
    const std::string doubt = unread_doubt(phrase);
    if (std::find(doubts.begin(), doubts.end(), doubt) == doubts.end()) continue;
    const std::vector<std::string> phrase_run = phrase_words(phrase);
    const std::optional<std::size_t> at = phrase_position(phrase_run, words);
    if (!at) continue;
    // A one-word phrase may have matched as a prefix, so the note quotes the question's full word:
    // "diverging" for "diverg".
    const std::string& word = phrase_run.size() == 1 ? words[*at] : phrase;
    const SymbolSpec* signed_symbol = relation.symbol(symbol);
    if (signed_symbol == nullptr) continue;
    // A relation of sizes ("f = R/2" of a mirror) takes the size whatever the word says.
    const bool sizes_only = signed_symbol->sign != "any";
    // In both cases the value is right as written, so the doubt is settled without touching the
    // sign.
    if (sizes_only || states_convention(words, *at + phrase_run.size())) {
      out.read.push_back(doubt);
      continue;
    }
    // Compared by address, as in the search through `slots` below: the target and the slots must
    // point into this relation's own symbols, and an equal copy would not be found.
    if (signed_symbol == &target) {
      out.read.push_back(doubt);
      // The target has no value to negate, so the word is kept for the answer; a later phrase on
      // the target replaces it.
      out.negative_answer = word;
      continue;
    }
    const auto slot = std::find(slots.begin(), slots.end(), signed_symbol);
    if (slot == slots.end()) continue;
    const std::size_t c = static_cast<std::size_t>(slot - slots.begin());
    if (!placed[c]) continue;
    // The value carries its minus already, so the wording agrees with it and nothing is changed.
    if (starts_with(*placed[c], "-")) {
      out.read.push_back(doubt);
      continue;
    }
    if (stated[c] == nullptr) continue;
    out.read.push_back(doubt);
    if (std::find(negated.begin(), negated.end(), symbol) != negated.end()) continue;
    placed[c]->insert(0, "-");
    negated.push_back(symbol);
    out.notes.push_back(fmt::format("The wording '{}' makes the {} negative: {} = {}.", word, signed_symbol->desc, symbol, *placed[c]));
  }
  return out;
}

}  // namespace velk
