// Evaluating a relation's target from its solved forms, and the measures and texts around it.
//
//   evaluate_target     solved forms -> one checked value with its uncertainty, or why not
//   SlotBuffer          the known values of one evaluation, by slot
//   check_residual      how well a full set of values satisfies the relation
//   log10_parts         decimal logarithm through the binary exponent (exact for subnormals)
//   explain_failure     the user's sentence for a failed evaluation (possibly empty)
//   admissible_values   candidate values as 6-digit texts
//   value_text          a value with 4 digits and its unit
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/inline_buffer.h"
#include "velk/expr.h"
#include "velk/pack.h"

namespace velk {

// Symbol -> the text the caller gave for its value ("3 kg", "default: standard gravity ...").
using SymbolTexts = std::unordered_map<std::string, std::string, SymbolNameHash, std::equal_to<>>;

// Why a target has no single value. The numbers are those of the kinds.
enum class FailureKind : int {
  GivenSign = 0,       // a given value breaks its own symbol's sign rule
  TargetSign = 1,      // every value found breaks the target's sign rule
  NoRealValue = 2,     // no real value at all
  Ambiguous = 3,       // two or more admissible values
  OutOfRange = 4,      // the size lies beyond what a double can hold (either way)
  Unreliable = 5,      // cancellation or an undecidable sign
  ImpossibleSign = 6,  // beyond the double range, and of the wrong sign
};

struct EvaluationFailure {
  EvaluationFailure() = default;
  EvaluationFailure(FailureKind k, std::string name) : kind(k), symbol(std::move(name)) {}

  FailureKind kind = FailureKind::NoRealValue;
  std::string symbol;          // the given symbol of GivenSign, the target otherwise
  double value = 0;            // GivenSign: the offending value
  std::vector<double> values;  // TargetSign, Ambiguous
  double log10 = 0;            // OutOfRange, ImpossibleSign: decimal logarithm of the size
  double sign = 0;             // ImpossibleSign: +1 or -1
};

struct ResidualCheck {
  double residual;  // relative residual r
  double bound;     // relative rounding bound e
};

struct Evaluation {
  double value = 0;
  double uncertainty = 0;  // absolute; may be infinite
  std::optional<ResidualCheck> check;  // the residual check at exactly this value, when it was made
};

using EvaluationResult = std::variant<Evaluation, EvaluationFailure>;

// A solved value whose relative uncertainty is above this is not reported as solved.
constexpr double kReportedUncertainty = 1e-5;

// What the caller reads of a value's uncertainty: all of it, or only whether it is above
// kReportedUncertainty (an uncertainty below that limit may then be given larger than found).
enum class UncertaintyUse { Value, AboveReportedLimit };

// Slots for one evaluation, on the stack for up to 16 symbols.
using SlotBuffer = InlineBuffer<SymbolSlot, 16>;

EvaluationResult evaluate_target(const Relation& relation, std::string_view target, const SymbolValues& known);
// The same with the known values in slots: `known[target]` is the target's slot (not held), and
// names without a slot are read from `others` when it is given.
EvaluationResult evaluate_target(const Relation& relation, std::span<const SymbolSlot> known, std::size_t target,
                                 const SymbolValues* others, UncertaintyUse use);

// `values` must hold the target too. None when a term cannot be evaluated.
std::optional<ResidualCheck> check_residual(const Relation& relation, const SymbolValues& values);
std::optional<ResidualCheck> check_residual(const Relation& relation, SymbolSource values);
// r <= 1e-9 or r <= 4e; a NaN r fails.
bool residual_passes(const ResidualCheck& check);

double log10_parts(double x);

std::string explain_failure(std::span<const SymbolSpec> symbols, const Pack& pack, const EvaluationFailure& failure,
                            const SymbolTexts& given);

std::vector<std::string> admissible_values(std::span<const double> values);
std::string value_text(double value, std::string_view unit);

}  // namespace velk
