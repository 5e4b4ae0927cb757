#include "ask/stated_signs.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ask/words.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {

namespace {

constexpr std::string_view kCoolingTag = "cooling";
constexpr std::array<std::string_view, 14> kDropVerbs = {"cooled", "cools",   "cool",     "cooling",  "drops",
                                                        "dropped", "falls",   "fell",     "fallen",   "decreases",
                                                        "decreased", "lowered", "reduced", "lowers"};
// An asked contraction is a size, not a signed change.
constexpr std::array<std::string_view, 6> kContractionWords = {"contract", "contracts", "contraction",
                                                               "shrink",   "shrinks",   "shrinkage"};

bool written_as_drop(const StatedValue& value) {
  if (value.before != "by" || value.lead.size() < 2 || starts_with(value.text, "-")) return false;
  return listed(kDropVerbs, value.lead[value.lead.size() - 2]);
}

// "By how much does it change?": a size asked.
bool asks_size(const std::vector<std::string>& words) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "how" && words[i + 1] == "much") return true;
  }
  return false;
}

// "(negative for a contraction)": an aside that states the sign, not a size asked.
bool asks_contraction(const std::vector<std::string>& asked) {
  for (std::size_t i = 0; i < asked.size(); ++i) {
    if (!listed(kContractionWords, asked[i])) continue;
    const bool convention = std::any_of(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(i),
                                        [](const std::string& w) { return w == "negative"; });
    if (!convention) return true;
  }
  return false;
}

}  // namespace

std::optional<std::size_t> stated_drop(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values,
                                       const std::vector<std::string>& asked_words, const std::vector<std::string>& words) {
  if (std::find(relation.excludes.begin(), relation.excludes.end(), kCoolingTag) == relation.excludes.end()) return std::nullopt;
  const QuantityKind* difference = pack.kind("temperature_difference");
  if (difference == nullptr || asks_contraction(asked_words) || asks_size(words)) return std::nullopt;
  const bool signed_change = std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
    return s.kind == difference->name && s.sign == "any";
  });
  if (!signed_change) return std::nullopt;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!same_dimension(values[i].dimension, difference->dim)) continue;
    if (found || !written_as_drop(values[i])) return std::nullopt;
    found = i;
  }
  return found;
}

const std::vector<StatedValue>& with_drop(const std::vector<StatedValue>& values, std::optional<std::size_t> drop,
                                          std::vector<StatedValue>& out) {
  if (!drop) return values;
  out = values;
  out[*drop].text.insert(0, "-");
  return out;
}

bool reversal_signed(const Pack& pack, const Relation& relation, const std::vector<StatedValue>& values) {
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    const StatedValue& from = values[i];
    const StatedValue& to = values[i + 1];
    if (from.before != "from" || to.before != "to" || !same_dimension(from.dimension, to.dimension)) continue;
    if (starts_with(from.text, "-") || !starts_with(to.text, "-")) continue;
    const auto state = [&](std::string_view role) {
      return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const SymbolSpec& s) {
        const QuantityKind* kind = pack.kind(s.kind);
        return s.role == role && s.sign == "any" && kind != nullptr && same_dimension(kind->dim, from.dimension);
      });
    };
    const std::size_t of_dimension = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [&](const StatedValue& v) {
      return same_dimension(v.dimension, from.dimension);
    }));
    if (of_dimension == 2 && state("initial") && state("final")) return true;
  }
  return false;
}

}  // namespace velk
