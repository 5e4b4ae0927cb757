#include "ask/energy_rate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ask/readings.h"
#include "ask/words.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

// How many tokens after the asked energy's name "per second" may still belong to it: "heat is
// generated in the coil per second".
constexpr std::size_t kReach = 7;
constexpr std::array<std::string_view, 3> kEachWords = {"per", "each", "every"};

bool is_word(std::span<const QuestionToken> tokens, std::size_t i, std::string_view lower) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == lower;
}

bool each_second_at(std::span<const QuestionToken> tokens, std::size_t i) {
  const bool each = i < tokens.size() && tokens[i].kind == TokenKind::Word &&
                    std::find(kEachWords.begin(), kEachWords.end(), tokens[i].lower) != kEachWords.end();
  return each && is_word(tokens, i + 1, "second");
}

// Where the label's last word stands in the question, or the tokens' end.
std::size_t label_end(std::span<const QuestionToken> tokens, const AskedLabel& label) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is_word(tokens, i, label.phrase_words.back())) return i;
  }
  return tokens.size();
}

// "absorbs 8.0 × 10^4 J each second. How much work does it do per second?": with energies stated
// per second as well, the asked energy is compared with them in the same terms.
bool states_an_energy(const FormulaQuestion& q) {
  static const Dimension energy = parse_unit("J").value().dimension;
  return std::any_of(q.values.begin(), q.values.end(), [](const StatedValue& v) { return v.dimension == energy; });
}

// Whether the asked energy is asked per second: "per second" a few tokens after its name, or in
// the asking clause ("How much heat does it reject per second?").
bool asked_each_second(std::span<const QuestionToken> tokens, const AskedLabel& label) {
  const std::size_t end = label_end(tokens, label);
  for (std::size_t i = end + 1; i < tokens.size() && i <= end + kReach; ++i) {
    if (each_second_at(tokens, i)) return true;
  }
  const TokenRange clause = question_verb(tokens);
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (each_second_at(tokens, i)) return true;
  }
  return false;
}

constexpr std::string_view kPerSecondUnit = "/s";

// "70 kJ/s": the energy of the value written as an energy unit per second, or none.
std::optional<std::string> energy_of_each_second(const StatedValue& value) {
  static const Dimension energy = parse_unit("J").value().dimension;
  if (!ends_with(value.text, kPerSecondUnit)) return std::nullopt;
  const std::string text = value.text.substr(0, value.text.size() - kPerSecondUnit.size());
  const std::size_t blank = text.rfind(' ');
  if (blank == std::string::npos) return std::nullopt;
  const Result<Unit> unit = parse_unit(text.substr(blank + 1));
  if (!unit || unit->dimension != energy) return std::nullopt;
  return text;
}

}  // namespace

void read_energies_per_second(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->kind != "energy" || q.label->phrase_words.empty() || !states_an_energy(q)) return;
  if (!asked_each_second(tokens, *q.label)) return;
  static const Dimension energy = parse_unit("J").value().dimension;
  bool read = false;
  for (StatedValue& value : q.values) {
    if (std::optional<std::string> each = energy_of_each_second(value)) {
      value.text = std::move(*each);
      value.dimension = energy;
      read = true;
    }
  }
  if (read) q.notes.emplace_back("The energies are those of each second, and so is the answer.");
}

void read_energy_per_second(std::span<const QuestionToken> tokens, FormulaQuestion& q) {
  if (!q.label || q.label->kind != "energy" || q.label->phrase_words.empty() || states_an_energy(q)) return;
  const std::size_t end = label_end(tokens, *q.label);
  bool each_second = false;
  for (std::size_t i = end + 1; i < tokens.size() && i <= end + kReach && !each_second; ++i) each_second = each_second_at(tokens, i);
  if (!each_second) return;
  for (const std::string& word : q.label->phrase_words) q.asked_set.erase(normalize_word(word));
  q.asked_set.erase(normalize_word("second"));
  q.asked_set.insert("power");
  // The words stay the asked ones, so that a verb after them ("produced") is still read as a clause.
  q.label->kind = "power";
  q.label->role = "plain";
}

}  // namespace velk
