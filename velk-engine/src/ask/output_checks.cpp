// Asked-output checks of a procedure reading.
//
//   words          operation words, the significance threshold, entry fields, word pieces
//   target         the asked output, and the modifier of its meaning the question must say
//   foreign words  symbol-like and rare words of the asked clause that this procedure lacks
//   siblings       the word that tells this procedure from one with the same kinds of inputs
//   asked phrase   the bonus, and the asked and result words checked against the vocabulary
#include "ask/output_checks.h"

#include <unicode/uchar.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ask/asked_output.h"
#include "ask/asked_symbol.h"
#include "ask/index.h"
#include "ask/readings.h"
#include "ask/typed_values.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

// An operation word in the asked clause that the capability's fields lack raises a doubt in
// foreign_clause_word however common it is. "total" and "combined" also stand in kEquivalentWords,
// which lets check_foreign_words forgive them.
const std::array<std::string_view, 30> operation_words = {
    "divided", "divide",  "ratio",    "times",    "plus",       "minus",    "multiplied", "multiply",
    "product", "squared", "square",   "root",     "twice",      "double",   "triple",     "half",
    "adding",  "add",     "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion", "total",  "combined"};

namespace {

bool is_operation_word(std::string_view word) {
  return listed(operation_words, word);
}

// Fillers count neither for nor against a procedure in the target, asked-word and result-word
// checks. foreign_clause_word skips stop words alone, so a dataset noun can still be foreign
// there.
bool is_filler(std::string_view word) { return is_reader_stop_word(word) || is_dataset_noun(word); }

void add_words(WordSet& set, std::string_view text) {
  for (std::string& w : text_words(text)) set.insert(std::move(w));
}

std::size_t common_count(const WordSet& a, const WordSet& b) {
  return static_cast<std::size_t>(std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

// The pointer is into procedure.outputs and holds only while that vector is unchanged; null means
// that no output has the symbol.
const OutputSpec* output_of(const Procedure& procedure, std::string_view symbol) {
  for (const OutputSpec& o : procedure.outputs) {
    if (o.symbol == symbol) return &o;
  }
  return nullptr;
}

bool is_capital(char32_t c) { return u_isupper(static_cast<UChar32>(c)) != 0; }

// At least two characters, every one a capital letter or a digit: "KE", "V2".
bool acronym_like(std::string_view raw) {
  // Counting code points rather than bytes keeps a lone Greek capital, two bytes in UTF-8, from
  // passing as two characters.
  const std::vector<char32_t> chars = code_points(raw);
  return chars.size() >= 2 && std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_capital(c) || is_ascii_digit(c); });
}

// acronym_like accepts digits alone, so "12" passes it; the capital asked for here turns "12" away
// and keeps "V2".
bool symbol_like(std::string_view raw) {
  const std::vector<char32_t> chars = code_points(raw);
  return acronym_like(raw) && std::any_of(chars.begin(), chars.end(), is_capital);
}

// ---- target ----

// The asked clause speaks of a later moment: "after 3 s", "10 ms later".
bool said_after(std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && (tokens[i].lower == "after" || tokens[i].lower == "later")) return true;
  }
  return false;
}

// "Find the equivalent resistance in each case."
bool asks_each_case(std::span<const QuestionToken> tokens, TokenRange clause) {
  for (std::size_t i = clause.start; i + 1 < clause.end && i + 1 < tokens.size(); ++i) {
    const std::string& w = tokens[i].lower;
    const std::string& next = tokens[i + 1].lower;
    if ((w == "each" && next == "case") || (w == "both" && (next == "case" || next == "cases"))) return true;
  }
  return false;
}

// "... in parallel? and in series?": a question mark followed by "and" goes on asking.
TokenRange with_follow_ups(std::span<const QuestionToken> tokens, TokenRange clause) {
  // The clause's end is the index of its "?", not one past it. Each pass moves it to the next "?"
  // or to the end of the tokens, so the loop always advances, and several follow-ups in a row are
  // all taken in.
  while (clause.end + 1 < tokens.size() && tokens[clause.end].text == "?" &&
         tokens[clause.end + 1].kind == TokenKind::Word && tokens[clause.end + 1].lower == "and") {
    std::size_t end = clause.end + 1;
    while (end < tokens.size() && tokens[end].text != "?") ++end;
    clause.end = end;
  }
  return clause;
}

// Every output asked together: "the total resistance ... in series, and their combined resistance
// in parallel" names each one by a word only it has, and "in each case" asks for all. The one
// named first leads, else the primary one.
std::optional<std::string> all_outputs_asked(const Procedure& procedure, std::span<const QuestionToken> tokens) {
  // A single output cannot be asked together with another, so check_target goes on to its own
  // doubt.
  if (procedure.outputs.size() < 2) return std::nullopt;
  const TokenRange clause = with_follow_ups(tokens, question_verb(tokens));
  std::vector<WordSet> sets;
  for (const OutputSpec& o : procedure.outputs) sets.push_back(output_word_set(o));
  std::optional<std::size_t> first_named;
  std::size_t first_position = tokens.size();
  for (std::size_t o = 0; o < sets.size(); ++o) {
    std::optional<std::size_t> at;
    // The search for this output stops at its first own word, whose position later decides which
    // output leads.
    for (std::size_t i = clause.start; i < clause.end && i < tokens.size() && !at; ++i) {
      if (tokens[i].kind != TokenKind::Word) continue;
      const std::string w = normalize_word(without_apostrophes(tokens[i].lower));
      if (is_filler(w) || !sets[o].contains(w)) continue;
      // Sets are told apart by address, so two outputs with equal word sets have no own word. For
      // "series equivalent resistance" and "parallel equivalent resistance", "resistance" is
      // shared and only "series" and "parallel" name one.
      const bool own = std::none_of(sets.begin(), sets.end(), [&](const WordSet& other) { return &other != &sets[o] && other.contains(w); });
      if (own) at = i;
    }
    if (!at) {
      // One output left unnamed is enough to give up the joint reading, unless the clause asks for
      // each case.
      if (!asks_each_case(tokens, clause)) return std::nullopt;
      continue;
    }
    if (*at < first_position) {
      first_position = *at;
      first_named = o;
    }
  }
  if (first_named) return procedure.outputs[*first_named].symbol;
  // Reached when "each case" or "both cases" is asked and no output has a word of its own in the
  // clause.
  return procedure.primary;
}

constexpr std::array<std::string_view, 6> kEquivalentWords = {"total", "combined", "effective", "net", "overall", "resultant"};

bool gives_equivalent(const Procedure& procedure) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(), [](const OutputSpec& o) {
    return o.meaning.find("equivalent") != std::string::npos;
  });
}

// "Find v and s.": the asked clause names outputs by their symbols alone, as the procedure writes
// them, joined by "and" or commas. Their symbols in the order written; none when another word asks.
std::vector<std::string> outputs_written_as_symbols(const Procedure& procedure, std::span<const QuestionToken> tokens) {
  // "s = ?", "s?"
  if (const std::optional<std::string> asked = asked_symbol(tokens); asked && output_of(procedure, *asked) != nullptr) {
    return {*asked};
  }
  const TokenRange clause = question_verb(tokens);
  // The loop below starts one past the clause's start, which is right only if the asking verb
  // stands there.
  if (!asks_at(tokens, clause.start)) return {};
  std::vector<std::string> symbols;
  for (std::size_t i = clause.start + 1; i < clause.end && i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (t.kind == TokenKind::Symbol && t.text == ",") continue;
    if (t.kind != TokenKind::Word) return {};
    if (t.lower == "and" || t.lower == "the") continue;
    // The symbol is compared as typed, since "V" and "v" may be different outputs. "Find v and s"
    // gives v, s; with any other word, number or mark in the clause the whole list is dropped, and
    // the ordinary reading by meaning takes over.
    if (output_of(procedure, t.text) == nullptr) return {};
    symbols.push_back(t.text);
  }
  return symbols;
}

// A meaning such as "series equivalent resistance" asks the question to say "series".
void check_target(ProcedureReadState& state, const Procedure& procedure, const WordSet& question) {
  // An output asked by its own symbol is named whole.
  if (const std::vector<std::string> written = outputs_written_as_symbols(procedure, state.tokens); !written.empty()) {
    state.target = written.front();
    return;
  }
  state.target = find_asked_output(procedure, state.tokens);
  if (!state.target) {
    // Each output is named by its own words, so no modifier of one is left unsaid.
    state.target = all_outputs_asked(procedure, state.tokens);
    if (state.target) return;
  }
  if (!state.target) {
    state.doubts.emplace_back("the question does not name a result this capability gives");
    return;
  }
  const OutputSpec* output = output_of(procedure, *state.target);
  if (output == nullptr) return;
  const std::vector<QuestionToken> meaning = tokenize_question(output->meaning);
  // The last word of the head is taken as the quantity itself and those before it as modifiers:
  // "series equivalent resistance" leaves "series" and "equivalent" to be said. A head of one word
  // has nothing to check.
  const std::vector<std::string> head = value_phrase_words(meaning, 0, meaning.size()).head;
  if (head.size() < 2) return;
  std::vector<std::string> modifiers;
  for (std::size_t i = 0; i + 1 < head.size(); ++i) {
    // Hyphenated modifiers are cut so that each part is looked for separately among the question's
    // words.
    for (std::string& piece : split_normalized(head[i], '-')) modifiers.push_back(std::move(piece));
  }
  // "its velocity after 3 s" says the final one.
  if (said_after(state.tokens)) std::erase(modifiers, "final");
  // "the total resistance", "the combined resistance": the equivalent one.
  if (std::any_of(kEquivalentWords.begin(), kEquivalentWords.end(), [&](std::string_view w) { return question.contains(std::string(w)); })) {
    std::erase(modifiers, "equivalent");
  }
  // Only the first unsaid modifier is reported. For "the total resistance in series", "equivalent"
  // has been erased and "series" is said, so no doubt arises.
  if (std::optional<std::string> unsaid = next_distinctive_word(modifiers, question)) {
    state.doubts.push_back(fmt::format("the result is the '{}' one, which the question does not say", *unsaid));
  }
}

// ---- foreign words ----

std::optional<std::string> foreign_symbol(std::span<const QuestionToken> tokens, const CapabilityEntry& entry,
                                          const ReaderIndex& index) {
  // This scan covers the whole question, not just the asked clause as foreign_clause_word does.
  for (const QuestionToken& t : tokens) {
    if (t.kind != TokenKind::Word || !symbol_like(t.text)) continue;
    const std::string word = normalize_word(t.lower);
    // A word the index does not know is passed over, so a label used only in the question raises
    // no doubt; one that other capabilities use and this one lacks does.
    if (index.word_id(word) && !word_in_entry_fields(entry, word)) return word;
  }
  return std::nullopt;
}

// The tokens that spell the units of stated values ("2.2 kohm"): part of a value, not words the
// question asks about.
std::vector<bool> unit_tokens(std::span<const QuestionToken> tokens) {
  std::vector<bool> unit(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    if (std::optional<StatedUnit> stated = unit_words(tokens, i)) {
      // Offsets count from the number: for "2.2 kohm" with one unit token, k is 1 and the token
      // after 2.2 is marked. The number itself stays unmarked.
      for (std::size_t k = 1; k <= stated->token_count && i + k < tokens.size(); ++k) unit[i + k] = true;
    }
  }
  return unit;
}

std::optional<std::string> foreign_clause_word(std::span<const QuestionToken> tokens, const CapabilityEntry& entry,
                                               const ReaderIndex& index, float threshold) {
  const TokenRange clause = question_verb(tokens);
  const std::vector<bool> unit = unit_tokens(tokens);
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (unit[i]) continue;
    if (t.kind == TokenKind::Symbol) {
      // The test for empty text is needed because find returns 0 for an empty string, which would
      // count as a match. A minus sign is not in the list, so it raises nothing.
      if (!t.text.empty() && std::string_view("/+*|").find(t.text) != std::string_view::npos) return t.text;
      continue;
    }
    if (t.kind != TokenKind::Word) continue;
    const bool acronym = acronym_like(t.text);
    for (const std::string& piece : split_normalized(without_apostrophes(t.lower), '-')) {
      if (is_reader_stop_word(piece) || code_point_count(piece) < 2) continue;
      // This comes before the tests below, so an acronym, an operation or a rare word that the
      // capability mentions in some field is never foreign to it.
      if (word_in_entry_fields(entry, piece)) continue;
      if (acronym || is_operation_word(piece)) return piece;
      // Other words must be known to the index and weigh at least the threshold. Common words and
      // words unknown to the index therefore pass without a doubt.
      if (index.word_id(piece) && index.word_weight(piece) >= threshold) return piece;
    }
  }
  return std::nullopt;
}

void check_foreign_words(ProcedureReadState& state, const Procedure& procedure, const ReaderIndex& index) {
  // A procedure with no entry in the index has no fields to compare with, so it gets no doubt
  // here.
  const auto entry = std::find_if(index.entries.begin(), index.entries.end(),
                                  [&](const CapabilityEntry& e) { return e.key == procedure.key; });
  if (entry == index.entries.end()) return;
  std::optional<std::string> word = foreign_symbol(state.tokens, *entry, index);
  if (!word) word = foreign_clause_word(state.tokens, *entry, index, significance_threshold(index));
  // Without this, "the total resistance" would raise a doubt against a procedure whose output
  // meaning says "equivalent", since "total" is an operation word.
  if (word && gives_equivalent(procedure) && listed(kEquivalentWords, *word)) word.reset();
  if (word) {
    state.doubts.push_back(fmt::format("the question asks about '{}', which this capability does not mention", *word));
  }
}

// ---- siblings ----

void check_siblings(ProcedureReadState& state, const Pack& pack, const Procedure& procedure, const ReaderIndex& index,
                    const WordSet& question) {
  // Procedures found by the same inputs cannot be told apart by the values given, so the name has
  // to decide. One key or none leaves no rival.
  const std::vector<std::string> siblings = procedure_phrase_lookup(index, procedure.inputs);
  if (siblings.size() <= 1) return;
  WordSet plain;   // words without "-", normalised
  WordSet hyphen;  // hyphenated words as written
  for (const QuestionToken& t : state.tokens) {
    if (t.kind != TokenKind::Word) continue;
    std::string w = without_apostrophes(t.lower);
    // The two sets are kept apart because a distinctive word cut from a hyphenated one is looked
    // up both alone and as the whole it came from.
    if (t.lower.find('-') == std::string::npos) {
      plain.insert(normalize_word(w));
    } else {
      hyphen.insert(std::move(w));
    }
  }
  const std::vector<WordPair> mine = distinctive_words(procedure.name);
  for (const std::string& key : siblings) {
    if (key == procedure.key) continue;
    const Procedure* other = pack.procedure(key);
    if (other == nullptr) continue;
    WordSet theirs;
    for (WordPair& pair : distinctive_words(other->name)) theirs.insert(std::move(pair.word));
    std::vector<const WordPair*> telling;
    for (const WordPair& pair : mine) {
      // The pointers are into mine, which must not change while they are in use. If mine holds
      // "series" and "resistance" and theirs "parallel" and "resistance", only "series" is
      // telling.
      if (!theirs.contains(pair.word)) telling.push_back(&pair);
    }
    // With no word of its own against this sibling, the procedure cannot be blamed for the
    // question's silence.
    if (telling.empty()) continue;
    sort_word_pairs(telling);
    // One telling word said is enough for this sibling. A pair with a whole counts if its part
    // stands alone in the question or the hyphenated word is written out.
    const bool said = std::any_of(telling.begin(), telling.end(), [&](const WordPair* pair) {
      if (pair->whole) return plain.contains(pair->word) || hyphen.contains(*pair->whole);
      return question.contains(pair->word);
    });
    if (!said) {
      state.doubts.push_back(fmt::format("the question does not say '{}', which tells this capability from {}",
                                         telling.front()->word, other->name));
      // The first sibling not ruled out ends the check, so at most one doubt comes from here.
      return;
    }
  }
}

// ---- asked phrase ----

WordSet asked_vocabulary(const Procedure& procedure, const OutputSpec* output) {
  // The words the asked quantity may use without doubt. With no output known, only the name, topic
  // and keywords count, so check_asked_words is stricter.
  WordSet v;
  add_words(v, procedure.name);
  add_words(v, procedure.topic);
  for (const std::string& keyword : procedure.keywords) add_words(v, keyword);
  if (output != nullptr) {
    add_words(v, output->meaning);
    // "the effective resistance" asks the equivalent one.
    if (v.contains("equivalent")) {
      for (std::string_view w : kEquivalentWords) v.insert(std::string(w));
    }
    const std::string symbol = lower_unicode(output->symbol);
    // A symbol such as "v_max" adds "v" and "max" as well as the whole, so the question may use
    // either part. It is lowered first to match the question's lower-case words.
    for (std::string& piece : split_normalized(symbol, '_')) {
      if (!piece.empty()) v.insert(std::move(piece));
    }
    v.insert(normalize_word(symbol));
  }
  return v;
}

// Wider than asked_vocabulary in taking the meanings of all outputs and inputs, because the words
// checked against it may name a given thing rather than the result.
WordSet result_vocabulary(const Procedure& procedure) {
  WordSet w;
  add_words(w, procedure.name);
  for (const OutputSpec& o : procedure.outputs) {
    add_words(w, o.meaning);
    w.insert(normalize_word(lower_unicode(o.symbol)));
  }
  for (const InputSpec& input : procedure.inputs) add_words(w, input.meaning);
  for (const std::string& keyword : procedure.keywords) add_words(w, keyword);
  return w;
}

void check_bonus(ProcedureReadState& state, const Procedure& procedure, const OutputSpec* output, const WordSet& asked) {
  if (!state.target) return;
  std::size_t common = 0;
  if (output != nullptr) {
    WordSet words;
    add_words(words, output->meaning);
    words.insert(normalize_word(lower_unicode(output->symbol)));
    common = common_count(asked, words);
  }
  // Each shared word adds 1 and the primary output 1.5: two shared words give 3.5 for the primary
  // output and 2 for another.
  state.bonus = static_cast<float>(common) + (*state.target == procedure.primary ? 1.5f : 0.0f);
  for (const InputSpec& input : procedure.inputs) {
    // The comparison is strict, so a tie goes to the output. When the output shares no word, a
    // single word shared with an input is enough for the doubt.
    if (common_count(input_words(input), asked) > common) {
      state.doubts.push_back(fmt::format("the asked quantity is the input {}", input.symbol));
      return;
    }
  }
}

bool pieces_known(std::string_view word, const WordSet& vocabulary) {
  for (const std::string& piece : split_normalized(word, '-')) {
    // Pieces under three characters pass unchecked, so a short or empty part of a hyphenated word
    // never makes the whole unknown.
    if (code_point_count(piece) < 3 || is_filler(piece) || vocabulary.contains(piece)) continue;
    return false;
  }
  return true;
}

// Reports only the first word that fails.
void check_asked_words(ProcedureReadState& state, std::span<const std::string> head, const WordSet& vocabulary) {
  for (const std::string& h : head) {
    const std::string w = normalize_word(h);
    if (is_filler(w)) continue;
    // This comes before the vocabulary test, so a short word raises the doubt even if the
    // vocabulary has it. read_asked_output has already removed the symbols recognised as outputs.
    if (code_point_count(w) < 3) {
      state.doubts.push_back(fmt::format("the asked quantity is written as the symbol '{}'", w));
      return;
    }
    if (vocabulary.contains(w)) continue;
    // A hyphenated word missing as a whole still passes if its parts are known. The cut is made on
    // the word as given, before normalisation.
    if (h.find('-') != std::string::npos && pieces_known(h, vocabulary)) continue;
    state.doubts.push_back(fmt::format("the asked '{}' is not a word of this capability", w));
    return;
  }
}

void check_result_words(ProcedureReadState& state, std::span<const std::string> tail, const Procedure& procedure) {
  // When every case is asked, the words after "of" are not held against the procedure.
  if (tail.empty() || asks_each_case(state.tokens, question_verb(state.tokens))) return;
  const WordSet vocabulary = result_vocabulary(procedure);
  for (const std::string& word : tail) {
    for (const std::string& piece : split_normalized(word, '-')) {
      if (piece.empty() || is_filler(piece) || vocabulary.contains(piece)) continue;
      state.doubts.push_back(
          fmt::format("the question asks about a result of '{}', which this capability does not name", piece));
      return;
    }
  }
}

}  // namespace

float significance_threshold(const ReaderIndex& index) {
  // The same single-precision steps as the index's own weights, so that a word found in exactly
  // 15 capabilities weighs exactly the threshold.
  const float ratio = static_cast<float>(index.entries.size()) / 15.0f;
  // With 150 entries the ratio is 10 and the threshold is the natural log of 11, about 2.40.
  // Adding 1 keeps the logarithm at zero or above, even for an empty index.
  return static_cast<float>(std::log(static_cast<double>(ratio + 1.0f)));
}

bool word_in_entry_fields(const CapabilityEntry& entry, std::string_view word) {
  return std::any_of(entry.fields.begin(), entry.fields.end(), [&](const WeightedField& f) { return f.contains(word); });
}

// Nothing is filtered here: there is one result for each piece, in order, and callers that cannot
// use an empty one skip it themselves.
std::vector<std::string> split_normalized(std::string_view text, char separator) {
  std::vector<std::string> out;
  for (const std::string_view piece : text_pieces(text, separator)) out.push_back(normalize_word(piece));
  return out;
}

// The order of the words decides which one is returned. They must be normalised in the same way as
// the excluded set, or a word already said would be returned as missing.
std::optional<std::string> next_distinctive_word(std::span<const std::string> words, const WordSet& excluded) {
  for (const std::string& w : words) {
    if (code_point_count(w) > 2 && !is_filler(w) && !excluded.contains(w)) return w;
  }
  return std::nullopt;
}

// Fills in state.target and state.bonus and appends to state.doubts. No doubt stops the later
// checks, so one reading may gather several.
void read_asked_output(ProcedureReadState& state, const Pack& pack, const Procedure& procedure,
                       const ReaderIndex& index) {
  const WordSet question = normalized_question_words(state.tokens);
  // This must run before the bonus and vocabulary steps below, which read the target it sets.
  check_target(state, procedure, question);
  check_foreign_words(state, procedure, index);
  check_siblings(state, pack, procedure, index, question);

  const std::span<const QuestionToken> tokens = state.tokens;
  const TokenRange clause = question_verb(tokens);
  const bool verb = asks_at(tokens, clause.start);
  ValuePhrase phrase;
  // Without a decision verb the phrase stays empty and the doubt below follows. Where the clause
  // opens with the asking verb, that word is skipped so that it is not taken as part of the
  // quantity.
  if (!decision_verb(tokens).empty()) phrase = value_phrase_words(tokens, clause.start + (verb ? 1 : 0), clause.end);
  if (phrase.head.empty()) state.doubts.emplace_back("the question does not say which quantity it asks for");

  WordSet asked;
  for (const std::string& w : phrase.head) insert_significant_word(asked, w);
  // Words after "of" count towards the bonus together with the head, but are checked separately,
  // against the wider result vocabulary.
  for (const std::string& w : phrase.of_words) insert_significant_word(asked, w);

  const OutputSpec* output = state.target ? output_of(procedure, *state.target) : nullptr;
  check_bonus(state, procedure, output, asked);
  std::vector<std::string> head = phrase.head;
  // Otherwise "Find v and s" would draw the doubt about a quantity written as a symbol, though
  // both are outputs. The symbols are lowered here to match the head's words.
  for (const std::string& symbol : outputs_written_as_symbols(procedure, tokens)) std::erase(head, lower_unicode(symbol));
  check_asked_words(state, head, asked_vocabulary(procedure, output));
  check_result_words(state, phrase.of_words, procedure);
}

}  // namespace velk
