#include "ask/restated_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ask/values.h"
#include "velk/text.h"

namespace velk {

namespace {

// Printed data are rounded: a worked-out value agrees with its sources this closely.
constexpr double kRestatedTolerance = 0.01;

bool close(double a, double b) { return std::fabs(a - b) <= kRestatedTolerance * std::max(std::fabs(a), std::fabs(b)); }

bool slot_takes(const Dimension& d, std::span<const Dimension* const> dims) {
  return std::any_of(dims.begin(), dims.end(), [&](const Dimension* s) { return s != nullptr && same_dimension(*s, d); });
}

// Whether `c` is a * b or a / b, in value (`x`, `y`, `z` in SI units) and in unit.
bool combines_to(const StatedValue& a, const StatedValue& b, const StatedValue& c, std::optional<double> x,
                 std::optional<double> y, std::optional<double> z) {
  if (!x || !y || !z || *y == 0.0) return false;
  const std::optional<Dimension> product = dimension_add(a.dimension, b.dimension);
  const std::optional<Dimension> quotient = dimension_sub(a.dimension, b.dimension);
  return (product && same_dimension(*product, c.dimension) && close(*x * *y, *z)) ||
         (quotient && same_dimension(*quotient, c.dimension) && close(*x / *y, *z));
}

// Words that tell a value is worked out from what comes before: "so 1.5 kg", "giving 20 N".
constexpr std::array<std::string_view, 9> kWorkedOutWords = {"so", "thus", "hence", "therefore", "giving",
                                                            "gives", "ie", "making", "i.e"};

// A value the text marks as worked out, or a ratio named as one ("a mass ratio of 3.0").
bool marked_worked_out(const StatedValue& c) {
  const auto listed = [&](std::string_view word) {
    return std::find(kWorkedOutWords.begin(), kWorkedOutWords.end(), word) != kWorkedOutWords.end();
  };
  if (std::any_of(c.lead.begin(), c.lead.end(), listed)) return true;
  // A ratio is a pure number: the dimension is told before the words are read.
  return is_dimensionless(c.dimension) &&
         std::any_of(c.context.begin(), c.context.end(), [](const ContextWord& w) { return std::string_view(w.word) == "ratio"; });
}

struct Restatement {
  std::vector<std::size_t> dropped;  // positions of the values that count no more
  std::size_t a, b, c;               // c is worked out from a and b
};

std::optional<Restatement> find_restatement(const std::vector<StatedValue>& values, std::span<const Dimension* const> dims) {
  const std::size_t n = values.size();
  std::vector<std::optional<double>> si;
  for (const StatedValue& v : values) si.push_back(stated_si(v));
  for (std::size_t c = 0; c < n; ++c) {
    if (!marked_worked_out(values[c])) continue;
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        if (a == b || a == c || b == c || !combines_to(values[a], values[b], values[c], si[a], si[b], si[c])) continue;
        const bool takes_a = slot_takes(values[a].dimension, dims), takes_b = slot_takes(values[b].dimension, dims);
        const bool takes_c = slot_takes(values[c].dimension, dims);
        if (takes_a && takes_b && !takes_c) return Restatement{{c}, a, b, c};
        if (!takes_a && !takes_b && takes_c) return Restatement{{a, b}, a, b, c};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

const std::vector<StatedValue>& without_restatements(const std::vector<StatedValue>& values,
                                                     std::span<const Dimension* const> dims,
                                                     std::vector<std::string>& notes, std::vector<StatedValue>& kept) {
  // Only a value marked as worked out, and one that no slot takes, make a restatement matter.
  if (values.size() < 3 || std::none_of(values.begin(), values.end(), marked_worked_out)) return values;
  const bool left_over = std::any_of(values.begin(), values.end(), [&](const StatedValue& v) { return !slot_takes(v.dimension, dims); });
  if (!left_over) return values;
  const std::optional<Restatement> found = find_restatement(values, dims);
  if (!found) return values;
  notes.push_back(fmt::format("The stated {} follows from the stated {} and {}: it is counted once.", values[found->c].text,
                              values[found->a].text, values[found->b].text));
  kept.clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::find(found->dropped.begin(), found->dropped.end(), i) == found->dropped.end()) kept.push_back(values[i]);
  }
  return kept;
}

namespace {

// "burns 40 kg of fuel", "using up 40 kg of xenon", "loses 2 kg": a value its words tell is
// spent from a body.
constexpr std::array<std::string_view, 16> kSpentWords = {"fuel",    "propellant", "burn",     "burns",    "burned", "burnt",
                                                          "using",   "uses",       "used",     "consumes", "consumed", "ejects",
                                                          "ejected", "expels",     "expelled", "loses"};

bool told_spent(const StatedValue& v) {
  const auto spent = [](std::string_view w) { return std::find(kSpentWords.begin(), kSpentWords.end(), w) != kSpentWords.end(); };
  return std::any_of(v.lead.begin(), v.lead.end(), [&](const std::string& w) { return spent(w); }) ||
         std::any_of(v.context.begin(), v.context.end(), [&](const ContextWord& w) { return spent(w.word); });
}

std::size_t count_taking(const Dimension& d, std::span<const Dimension* const> dims) {
  return static_cast<std::size_t>(std::count_if(dims.begin(), dims.end(), [&](const Dimension* s) { return s != nullptr && same_dimension(*s, d); }));
}

}  // namespace

const std::vector<StatedValue>& without_spent_differences(const std::vector<StatedValue>& values, std::span<const Dimension* const> dims,
                                                          std::vector<std::string>& notes, std::vector<StatedValue>& kept) {
  for (std::size_t c = 0; c < values.size(); ++c) {
    // Two other values of its kind are rare: they are counted before the words are read.
    const Dimension& d = values[c].dimension;
    std::vector<std::size_t> peers;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k != c && same_dimension(values[k].dimension, d)) peers.push_back(k);
    }
    if (peers.size() != 2 || count_taking(d, dims) != 2 || !told_spent(values[c])) continue;
    const std::optional<double> x = stated_si(values[peers[0]]), y = stated_si(values[peers[1]]), z = stated_si(values[c]);
    if (!x || !y || !z || !close(std::fabs(*x - *y), *z)) continue;
    notes.push_back(fmt::format("The stated {} follows from the stated {} and {}: it is counted once.", values[c].text,
                                values[peers[0]].text, values[peers[1]].text));
    kept.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i != c) kept.push_back(values[i]);
    }
    return kept;
  }
  return values;
}

const std::vector<StatedValue>& without_unit_definitions(const std::vector<StatedValue>& values,
                                                         std::vector<std::string>& notes, std::vector<StatedValue>& kept) {
  const auto defines = [&](std::size_t i) {
    const StatedValue& one = values[i];
    const StatedValue& worth = values[i + 1];
    if (!starts_with(one.text, "1 ") || !same_dimension(one.dimension, worth.dimension) || is_dimensionless(one.dimension)) return false;
    const std::optional<double> x = stated_si(one), y = stated_si(worth);
    if (!x || !y || !close(*x, *y) || one.text.substr(2) == worth.text.substr(worth.text.find(' ') + 1)) return false;
    // "a 1 kg (1000 g) ball" restates its one value; a definition serves another value of its unit.
    return std::count_if(values.begin(), values.end(), [&](const StatedValue& v) { return same_dimension(v.dimension, one.dimension); }) > 2;
  };
  std::vector<std::size_t> pairs;
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    if (defines(i)) pairs.push_back(i++);
  }
  if (pairs.empty()) return values;
  kept.clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (std::find(pairs.begin(), pairs.end(), i) != pairs.end()) {
      notes.push_back(fmt::format("The stated {} = {} is read as the unit's worth.", values[i].text, values[i + 1].text));
      ++i;
      continue;
    }
    kept.push_back(values[i]);
  }
  return kept;
}

}  // namespace velk
