// The asked parts of a question.
//
//   region    from the first word that asks to the end of the asking sentences
//   parts     the region cut at "and", commas, part letters and sentence marks
//   outputs   each part's output: by the label it names, else by a word of one output's meaning
#include "ask/asked_parts.h"

#include <algorithm>
#include <array>
#include <optional>

#include "ask/readings.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace asked_parts_detail {

bool is_word(const QuestionToken& t) { return t.kind == TokenKind::Word; }

bool is_symbol(const QuestionToken& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

bool ends_sentence(const QuestionToken& t) {
  return is_symbol(t, ".") || is_symbol(t, "?") || is_symbol(t, "!") || is_symbol(t, ";");
}

constexpr std::array<std::string_view, 8> kPartLetters = {"a", "b", "c", "d", "i", "ii", "iii", "iv"};

// "(b)": a part letter in brackets.
bool part_letter_at(std::span<const QuestionToken> tokens, std::size_t i) {
  return i > 0 && i + 1 < tokens.size() && is_symbol(tokens[i - 1], "(") && is_symbol(tokens[i + 1], ")") &&
         is_word(tokens[i]) && listed(kPartLetters, tokens[i].lower);
}

// Words that join the parts of what is asked.
constexpr std::array<std::string_view, 4> kPartJoiners = {"and", "also", "then", "plus"};

// A sentence after the first asking one goes on asking when it opens with a joiner, a part letter
// or a question word ("... in parallel? And in series?").
bool continues_asking(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i >= tokens.size()) return false;
  if (is_symbol(tokens[i], "(")) return part_letter_at(tokens, i + 1);
  if (is_word(tokens[i]) && (listed(kPartJoiners, tokens[i].lower) || asks_at(tokens, i))) return true;
  // "Series resistance? Parallel resistance?": a question of words alone.
  for (std::size_t j = i; j < tokens.size(); ++j) {
    if (tokens[j].kind == TokenKind::Number) return false;
    if (ends_sentence(tokens[j])) return is_symbol(tokens[j], "?");
  }
  return false;
}

std::optional<std::size_t> first_asking_word(std::span<const QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is_word(tokens[i]) && tokens[i].lower != "which" && asks_at(tokens, i)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> first_worded_question(std::span<const QuestionToken> tokens) {
  for (std::size_t start = 0; start < tokens.size();) {
    std::size_t end = start;
    while (end < tokens.size() && !ends_sentence(tokens[end])) ++end;
    const bool words_only = std::none_of(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                         tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                         [](const QuestionToken& t) { return t.kind == TokenKind::Number; });
    if (end > start && end < tokens.size() && is_symbol(tokens[end], "?") && words_only) return start;
    start = end + 1;
  }
  return std::nullopt;
}

using Part = std::vector<std::string>;  // the lower-case words of one asked part

std::vector<Part> asked_part_words(std::span<const QuestionToken> tokens) {
  std::vector<Part> parts;
  // "final speed and distance covered?", "Series resistance? Parallel resistance?": without a word
  // that asks, the first question of words alone asks, else the closing fragment.
  std::optional<std::size_t> start = first_asking_word(tokens);
  if (!start) start = first_worded_question(tokens);
  if (!start) start = question_verb(tokens).start;
  Part part;
  auto close = [&] {
    if (!part.empty()) parts.push_back(std::move(part));
    part.clear();
  };
  for (std::size_t i = *start; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (ends_sentence(t)) {
      close();
      if (!continues_asking(tokens, i + 1)) break;
      continue;
    }
    if (is_symbol(t, ",") || is_symbol(t, "(") || is_symbol(t, ")") || part_letter_at(tokens, i)) {
      close();
      continue;
    }
    if (t.kind == TokenKind::Number) {
      // "during the 4.0 s", "of 6 ohm": a unit's words name no asked quantity.
      if (const std::optional<StatedUnit> unit = unit_words(tokens, i)) i += unit->token_count;
      continue;
    }
    if (!is_word(t)) continue;
    // "Find v and s": the verb that asks is no word of what it asks ("how" is: "how far").
    if (i == *start && t.lower != "how" && asks_at(tokens, i)) continue;
    if (listed(kPartJoiners, t.lower)) {
      close();
      continue;
    }
    part.push_back(without_apostrophes(t.lower));
  }
  close();
  return parts;
}

// The longest label phrase among the part's words; none when two of that length disagree.
constexpr std::size_t kLabelWordLimit = 6;

std::optional<PhraseLabel> longest_label(const Pack& pack, const Part& part) {
  // Every run of the part's words is a piece of its words joined once: `starts` holds where
  // each word begins, and where one after the last would.
  const std::string text = join(part, " ");
  std::vector<std::size_t> starts(part.size() + 1, 0);
  for (std::size_t k = 0; k < part.size(); ++k) starts[k + 1] = starts[k] + part[k].size() + 1;
  for (std::size_t n = std::min(kLabelWordLimit, part.size()); n > 0; --n) {
    std::optional<PhraseLabel> found;
    bool conflict = false;
    for (std::size_t from = 0; from + n <= part.size(); ++from) {
      const std::string_view phrase = std::string_view(text).substr(starts[from], starts[from + n] - 1 - starts[from]);
      const auto label = pack.labels.find(phrase);
      if (label == pack.labels.end()) continue;
      if (found && (found->kind != label->second.kind || found->role != label->second.role)) conflict = true;
      found = label->second;
    }
    if (conflict) return std::nullopt;
    if (found) return found;
  }
  return std::nullopt;
}

bool meaning_has(const OutputSpec& output, std::string_view word) {
  const std::vector<std::string> words = text_words(output.meaning);
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Among the candidates, the one output whose meaning has a word of the part that no other
// candidate's has ("parallel", "displacement").
const OutputSpec* named_by_own_word(const Part& part, std::span<const OutputSpec* const> candidates) {
  const OutputSpec* named = nullptr;
  for (const OutputSpec* output : candidates) {
    const bool own = std::any_of(part.begin(), part.end(), [&](const std::string& raw) {
      const std::string word = normalize_word(raw);
      if (is_stop_word(word) || !meaning_has(*output, word)) return false;
      return std::none_of(candidates.begin(), candidates.end(),
                          [&](const OutputSpec* other) { return other != output && meaning_has(*other, word); });
    });
    if (!own) continue;
    if (named != nullptr && named != output) return nullptr;
    named = output;
  }
  return named;
}

// "5 ohm and 20 ohm resistors": the words of the procedure's own name ask nothing.
bool has_content_word(const Procedure& procedure, const Part& part) {
  const std::vector<std::string> own = text_words(procedure.name);
  return std::any_of(part.begin(), part.end(), [&](const std::string& w) {
    const std::string word = normalize_word(w);
    return !is_stop_word(w) && !is_question_verb(w) && w != "out" && w != "work" &&
           std::find(own.begin(), own.end(), word) == own.end();
  });
}

enum class PartReading { Empty, Named, Foreign };

constexpr std::array<std::string_view, 10> kPathWords = {"distance", "far",    "travelled", "traveled", "travels",
                                                         "covered",  "covers", "cover",     "gone",     "goes"};

// A label of the output's kind names it unless it names a role its meaning does not say
// ("initial velocity" is no final velocity; "final velocity" is).
PartReading output_of_part(const Procedure& procedure, const Part& part, const std::optional<PhraseLabel>& label,
                           const OutputSpec*& out, bool& path_length) {
  std::vector<const OutputSpec*> candidates;
  for (const OutputSpec& o : procedure.outputs) candidates.push_back(&o);
  // "Find v and s.": a part that is an output's symbol.
  for (const OutputSpec* o : candidates) {
    if (part.size() == 1 && part.front() == lower_unicode(o->symbol)) {
      out = o;
      return PartReading::Named;
    }
  }
  const bool labelled = label.has_value();
  if (label) {
    // "the distance travelled", "how far it goes" is the displacement's size, where the motion
    // does not turn back.
    const bool distance = label->role == "distance";
    std::erase_if(candidates, [&](const OutputSpec* o) {
      return o->kind != label->kind ||
             (label->role != "plain" && !distance && !meaning_has(*o, normalize_word(label->role)));
    });
    const bool path_words = std::any_of(part.begin(), part.end(), [](const std::string& w) { return listed(kPathWords, w); });
    path_length = path_length || distance || (label->kind == "length" && path_words);
    if (candidates.empty()) return PartReading::Foreign;
    if (candidates.size() == 1) {
      out = candidates.front();
      return PartReading::Named;
    }
  }
  out = named_by_own_word(part, candidates);
  if (out != nullptr) return PartReading::Named;
  // "the equivalent resistance (a) in series and (b) in parallel": a head that names several
  // outputs alike, which the parts after it tell apart.
  if (labelled && candidates.size() >= 2) return PartReading::Empty;
  return has_content_word(procedure, part) ? PartReading::Foreign : PartReading::Empty;
}

}  // namespace asked_parts_detail

QuestionParts question_parts(const Pack& pack, std::span<const QuestionToken> tokens) {
  QuestionParts question;
  question.parts = asked_parts_detail::asked_part_words(tokens);
  // A single part names no two outputs, whatever its label.
  if (question.parts.size() < 2) return question;
  question.labels.reserve(question.parts.size());
  for (const std::vector<std::string>& part : question.parts) {
    question.labels.push_back(asked_parts_detail::longest_label(pack, part));
  }
  return question;
}

// The helpers' names are kept apart from those of the reader's other files, which a unity build
// compiles with this one.
AskedParts asked_outputs(const Procedure& procedure, const QuestionParts& question) {
  using asked_parts_detail::PartReading;
  // Each part names one output at most, and fewer than two are no answer.
  if (question.parts.size() < 2) return {};
  AskedParts asked;
  std::vector<std::string>& outputs = asked.outputs;
  for (std::size_t i = 0; i < question.parts.size(); ++i) {
    const OutputSpec* output = nullptr;
    switch (asked_parts_detail::output_of_part(procedure, question.parts[i], question.labels[i], output, asked.path_length)) {
      case PartReading::Empty:
        continue;
      case PartReading::Foreign:
        return {};
      case PartReading::Named:
        if (std::find(outputs.begin(), outputs.end(), output->symbol) == outputs.end()) outputs.push_back(output->symbol);
        continue;
    }
  }
  if (outputs.size() < 2) return {};
  return asked;
}

AskedParts asked_outputs(const Pack& pack, const Procedure& procedure, std::span<const QuestionToken> tokens) {
  return asked_outputs(procedure, question_parts(pack, tokens));
}

std::size_t part_letter_count(std::span<const QuestionToken> tokens) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) count += asked_parts_detail::part_letter_at(tokens, i) ? 1 : 0;
  return count;
}

}  // namespace velk
