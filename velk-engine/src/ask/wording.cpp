// Shared word tests.
//
//   tables              stop words, phrase connectives, data-set nouns; nonempty_pieces
//   procedure siblings  procedure_phrase_lookup
//   distinctive words   distinctive_words, is_distinctive_word, insert_significant_word, sort_word_pairs
//   asked output        match_phrase, wording_window, dataset_words
#include "ask/wording.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

#include "ask/asked_output.h"
#include "ask/index.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

// The stop words and data-set nouns are the tables the first readers already use.
const std::array<std::string_view, 110>& reader_stop_words = stop_words;
// This binds a reference, so there is no second copy to keep in step. The size is part of the
// type: a noun added to data_set_nouns needs the 26 changed here and in the header.
const std::array<std::string_view, 26>& dataset_nouns = data_set_nouns;

// The size must match the list. A word too many does not compile, and a word too few leaves an
// empty entry at the end that an empty word would match.
const std::array<std::string_view, 59> phrase_connectives = {
    "given", "with",   "when",  "if",    "where",  "using", "that",   "which",  "whose", "assuming", "for",
    "from",  "of",     "in",    "at",    "to",     "by",    "on",     "after",  "before", "under",   "between",
    "while", "as",     "than",  "and",   "or",     "is",    "are",    "was",    "were",  "be",       "will",
    "does",  "do",     "would", "should", "can",   "could", "must",   "has",    "have",  "had",      "about",
    "around", "over",  "across", "among", "within", "per",  "versus", "vs",     "into",  "onto",     "through",
    "until", "till", "did", "during"};

bool is_reader_stop_word(std::string_view word) { return is_stop_word(word); }

bool is_phrase_connective(std::string_view word) {
  return listed(phrase_connectives, word);
}

bool is_dataset_noun(std::string_view word) { return is_data_set_noun(word); }

namespace {

bool is_word(const QuestionToken& t) { return t.kind == TokenKind::Word; }

// One character, an upper-case letter of any script.
bool is_capital_letter(std::string_view text) {
  if (text.empty()) return false;
  std::size_t pos = 0;
  const char32_t c = next_code_point(text, pos);
  // One code point must use up the whole text: "R" passes, while "Rs" stops at position 1 of 2 and
  // fails. A letter of several bytes still counts as one.
  return pos == text.size() && u_isupper(static_cast<UChar32>(c));
}

std::vector<std::string> meaning_head(std::string_view meaning) {
  const std::vector<QuestionToken> tokens = tokenize_question(meaning);
  return value_phrase_words(tokens, 0, tokens.size()).head;
}

}  // namespace

std::vector<std::string> procedure_phrase_lookup(const ReaderIndex& index, std::span<const InputSpec> inputs) {
  std::vector<InputPhrase> all = procedure_input_phrases(inputs, false);
  // The extra entry keeps the signature of all the inputs apart from the one of the required
  // inputs, even where every input is required. A key is found here only if the index was built
  // with the same entry.
  all.push_back(InputPhrase{"*", "all"});
  const std::vector<InputPhrase> required = procedure_input_phrases(inputs, true);

  std::vector<std::string> keys;
  // as_const gives both pointers the same const type, which the array needs to deduce its element
  // type.
  for (const std::vector<InputPhrase>* signature : std::array{&std::as_const(all), &required}) {
    const auto found = index.procedure_signatures.find(*signature);
    if (found == index.procedure_signatures.end()) continue;
    for (const std::string& key : found->second) {
      // A procedure may be entered under both signatures. The search keeps its first place, so
      // matches on all the inputs stay ahead.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

std::vector<WordPair> distinctive_words(std::string_view text) {
  std::vector<WordPair> out;
  for (const QuestionToken& token : tokenize_question(text)) {
    if (!is_word(token)) continue;
    const std::string w = without_apostrophes(token.lower);
    if (w.find('-') != std::string::npos) {
      // Each piece is judged alone and remembers the whole word. Of "x-rays", "x" is too short,
      // and "rays" is tested as "ray".
      for (std::string_view piece : nonempty_pieces(w, '-')) {
        std::string n = normalize_word(piece);
        if (is_distinctive_word(n)) out.push_back(WordPair{std::move(n), w});
      }
      continue;
    }
    std::string n = normalize_word(w);
    // The spelling before normalisation is tested too: "does" normalises to "doe", which is no
    // stop word and would otherwise pass.
    if (is_distinctive_word(n) && !is_stop_word(w)) out.push_back(WordPair{std::move(n), std::nullopt});
  }
  return out;
}

bool is_distinctive_word(std::string_view word) {
  // Characters are counted, not bytes: "ωt" takes three bytes but is two characters, so it is
  // rejected.
  return code_point_count(word) >= 3 && !is_stop_word(word) && !is_data_set_noun(word);
}

// Unlike is_distinctive_word, this sets no minimum length, so a symbol such as "r" is not dropped
// for being short.
void insert_significant_word(WordSet& set, std::string_view word) {
  std::string n = normalize_word(word);
  if (!is_stop_word(n) && !is_data_set_noun(n)) set.insert(std::move(n));
}

void sort_word_pairs(std::vector<const WordPair*>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(), [](const WordPair* a, const WordPair* b) {
    if (a->word != b->word) return a->word < b->word;
    if (a->whole.has_value() != b->whole.has_value()) return !a->whole.has_value();
    // Here both have a whole word or neither has. Two without one compare as equal, and the stable
    // sort keeps their order.
    return a->whole.has_value() && *a->whole < *b->whole;
  });
}

std::vector<std::string> match_phrase(std::span<const std::string> words) {
  std::vector<std::string> out;
  auto offer = [&](std::string word) {
    if (!is_stop_word(word) && !is_data_set_noun(word)) out.push_back(std::move(word));
  };
  for (const std::string& w : words) {
    // The hyphenated word is offered itself before its pieces, so "x-rays" offers "x-ray", "x" and
    // "ray". Repeats are kept.
    offer(normalize_word(w));
    if (w.find('-') == std::string::npos) continue;
    for (std::string_view piece : nonempty_pieces(w, '-')) offer(normalize_word(piece));
  }
  return out;
}

// The word must come already normalised, since it is compared with normalised forms as it stands.
std::vector<std::size_t> wording_window(std::span<const OutputSpec> outputs, std::string_view word) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::vector<std::string> head = meaning_head(outputs[i].meaning);
    bool named = !head.empty() && normalize_word(head.back()) == word;
    if (!named) {
      // The pieces are views into this string, so it needs a name to outlive the loop. A symbol
      // "ω_max" answers to "omega" and to "max".
      const std::string symbol = lower_unicode(outputs[i].symbol);
      for (std::string_view piece : nonempty_pieces(symbol, '_')) {
        if (normalize_word(piece) == word) named = true;
      }
    }
    if (named) out.push_back(i);
  }
  return out;
}

std::vector<DatasetWordsItem> dataset_words(std::span<const std::size_t> candidates, std::span<const OutputEntry> entries,
                                            std::string_view chosen, const Procedure& procedure,
                                            const WordSet& excluded, std::span<const std::string> question_words) {
  std::vector<DatasetWordsItem> out;
  for (const std::size_t f : candidates) {
    // One index serves both lists, so entries must run parallel to the procedure's outputs. An
    // index past either end is skipped.
    if (f >= entries.size() || f >= procedure.outputs.size()) continue;
    const OutputEntry& entry = entries[f];
    if (entry.words.empty() || !entry.words.contains(chosen)) continue;
    const std::string& meaning = procedure.outputs[f].meaning;
    WordSet rest;
    // text_words gives a hyphenated word and its pieces, so one such word can add several entries
    // to the rest.
    for (std::string& w : text_words(meaning)) {
      if (!excluded.contains(w) && !is_data_set_noun(w)) rest.insert(std::move(w));
    }
    // A one-letter capital in a meaning ("resistor R") is a label that the question must name.
    for (const QuestionToken& t : tokenize_question(meaning)) {
      // The label is added without asking the excluded words. A capital "A" needs this: in lower
      // case it is a stop word, which text_words drops. The prefix keeps the label distinct from
      // the plain word.
      if (is_word(t) && is_capital_letter(t.text)) rest.insert("label " + t.text);
    }
    // A word repeated in the question counts each time, whereas the rest counts distinct words
    // only.
    const auto hits = std::count_if(question_words.begin(), question_words.end(),
                                    [&](const std::string& w) { return entry.words.contains(w); });
    out.push_back(DatasetWordsItem{static_cast<std::size_t>(hits), rest.size(), entry.symbol});
  }
  return out;
}

}  // namespace velk
