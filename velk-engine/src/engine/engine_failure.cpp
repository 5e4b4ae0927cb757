// The user's sentence for a failed evaluation: what the quantity is, what went wrong, and
// what to check.
#include <cmath>

#include <fmt/format.h>

#include "engine/engine_inputs.h"
#include "engine/engine_target.h"
#include "velk/num.h"

namespace velk {
namespace {

// Closes the sentences in which the inputs contradict each other, as opposed to one input being
// wrong by itself.
constexpr std::string_view kCannotAllHold = "These inputs cannot all hold at once: check each value and its unit.";

// Completes "must be ...", so an unlisted sign still needs a word that fits the sentence.
std::string_view rule_phrase(std::string_view sign) {
  if (sign == "positive") return "greater than zero";
  if (sign == "nonnegative") return "zero or more";
  return "valid";
}

// The decimal exponent of a size, as the sentences show it: "-320", "400".
std::string exponent_text(double log10) { return fmt::format("{:.0f}", std::floor(log10)); }

// The unit is repeated after each value: 2 and 3 with unit "m" give "2 m, 3 m".
std::string joined_values(std::span<const double> values, std::string_view unit) {
  std::string out;
  for (double v : values) {
    if (!out.empty()) out += ", ";
    out += value_text(v, unit);
  }
  return out;
}

}  // namespace

// The result is empty when the failed symbol is not among symbols, or when a kind of failure that
// quotes values comes without them. A caller must be ready for an empty text and supply its own.
std::string explain_failure(std::span<const SymbolSpec> symbols, const Pack& pack, const EvaluationFailure& failure,
                            const SymbolTexts& given) {
  const SymbolSpec* spec = nullptr;
  for (const SymbolSpec& s : symbols) {
    if (s.name == failure.symbol) {
      spec = &s;
      break;
    }
  }
  if (!spec) return {};
  const std::string words = symbol_words(*spec);
  const std::string& name = spec->name;
  std::string unit;
  // A unit of "1" marks a pure number and is left out, so that a sentence does not read "0.5 1".
  if (const QuantityKind* kind = pack.kind(spec->kind); kind && kind->unit != "1") unit = kind->unit;
  const std::string suffix = unit.empty() ? std::string() : " " + unit;
  const std::string_view rule = rule_phrase(spec->sign);

  switch (failure.kind) {
    case FailureKind::GivenSign: {
      auto text = given.find(name);
      // The text the user typed is preferred, since they can recognise it; the stored value,
      // rounded, stands in when there is none.
      const std::string shown = text != given.end() ? text->second : value_text(failure.value, unit);
      return fmt::format("{} ({}) must be {}, but it was given as {}. Check this input.", words, name, rule, shown);
    }
    case FailureKind::TargetSign:
      if (failure.values.empty()) return {};
      return fmt::format("with these inputs, {} ({}) would come out as {}, which is impossible: it must be {}. {}",
                         words, name, value_text(failure.values.front(), unit), rule, kCannotAllHold);
    case FailureKind::NoRealValue:
      return fmt::format(
          "with these inputs, no real value of {} ({}) satisfies the formula (it would need, for example, the "
          "square root or logarithm of a negative number, or a division by zero). {}",
          words, name, kCannotAllHold);
    case FailureKind::Ambiguous:
      if (failure.values.empty()) return {};
      return fmt::format(
          "these inputs allow {} values of {} ({}): {}. The formula alone cannot choose between them; use a "
          "capability or a condition that tells them apart.",
          failure.values.size(), words, name, joined_values(failure.values, unit));
    case FailureKind::OutOfRange:
      // The number itself does not fit a double, so only its logarithm is known, and the sign of
      // that tells too small from too large. The exponent is rounded down: a log10 of -320.4 is
      // about 4e-321 and is shown as 1e-321.
      if (failure.log10 < 0) {
        return fmt::format(
            "with these inputs, {} ({}) comes out at about 1e{}{}, smaller than the smallest number this program "
            "can represent (about 1e-308): it is effectively zero.",
            words, name, exponent_text(failure.log10), suffix);
      }
      return fmt::format(
          "with these inputs, {} ({}) comes out at about 1e{}{}, larger than the largest number this program can "
          "represent (about 1e308).",
          words, name, exponent_text(failure.log10), suffix);
    case FailureKind::Unreliable:
      return fmt::format(
          "with these inputs {} ({}) cannot be computed reliably: nearly equal quantities cancel in the formula and "
          "no digit of the result survives in double precision. Check each value and its unit.",
          words, name);
    case FailureKind::ImpossibleSign:
      // The logarithm describes only the size, so the minus comes from failure.sign: a log10 of
      // 2.3 with a negative sign is shown as -1e2.
      return fmt::format(
          "with these inputs, {} ({}) would come out at about {}1e{}{}, which is impossible: it must be {}. {}", words,
          name, failure.sign < 0 ? "-" : "", exponent_text(failure.log10), suffix, rule, kCannotAllHold);
  }
  return {};
}

// Six digits, where value_text keeps four, tell close values apart: 1.2341 and 1.2342 would both
// read 1.234 with four.
std::vector<std::string> admissible_values(std::span<const double> values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (double v : values) out.push_back(format_sig(v, 6));
  return out;
}

// Rounded for reading only, so the text must not be parsed back into a calculation. An empty unit
// adds no trailing blank.
std::string value_text(double value, std::string_view unit) {
  std::string out = format_sig(value, 4);
  if (!unit.empty()) {
    out += ' ';
    out += unit;
  }
  return out;
}

}  // namespace velk
