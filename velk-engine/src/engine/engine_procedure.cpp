// Solving a procedure:
//   1. inputs      each declared input read by its type: numbers into SI, choices (and, for a
//                  native procedure, every other type) through the coercer
//   2. needs       required inputs that were not given
//   3. guards      whole numbers, then the conditions
//   4. outputs     each output's expression, or the native hook
//   5. checks      the equations with the outputs filled in, then the answer
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "coerce/coerce.h"
#include "velk/decimal.h"
#include "velk/engine.h"
#include "engine/engine_inputs.h"
#include "engine/engine_procedure.h"
#include "expr/expr_analysis.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr std::string_view kChecksFailed =
    "I computed a value but it did not pass the checks, so I am not showing it.";

// Only a is lowered, so b must already be in lower case.
bool equals_ignoring_case(std::string_view a, std::string_view b) { return lower_ascii(a) == b; }

// A float as a plain text reader takes it: a decimal, or inf, infinity or nan with a sign.
std::optional<double> read_float(std::string_view text) {
  if (std::optional<double> x = parse_decimal(text)) return x;
  bool negative = false;
  // One sign at most is taken off: "-inf" gives minus infinity, but "--inf" matches no word and is
  // refused.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity")) return negative ? -kInf : kInf;
  if (equals_ignoring_case(text, "nan")) return kNaN;
  return std::nullopt;
}

// A number of a procedure input without a known kind: "6", "2.5e3", "3/4"; no units.
std::optional<double> plain_number(const InputValue& value) {
  if (value.is_int()) return static_cast<double>(value.int_value());
  if (value.is_float()) return value.float_value();
  if (value.is_json()) {
    // A JSON true counts as 1 and false as 0; null, lists and objects are not numbers.
    if (value.json().is_bool()) return value.json().as_bool() ? 1.0 : 0.0;
    return std::nullopt;
  }
  std::string text;
  bool letters = false;
  std::size_t pos = 0;
  const std::string& raw = value.str();
  // Blanks are dropped wherever they stand, so "3 / 4" becomes "3/4" and "1 000" becomes "1000".
  // Stepping by code point recognises blanks that take several bytes.
  while (pos < raw.size()) {
    const std::size_t start = pos;
    const char32_t c = next_code_point(raw, pos);
    if (is_unicode_space(c)) continue;
    // The letter e is let through because it may start an exponent, as in "2.5e3". Without a
    // slash, another letter refuses the text, which keeps out the words "inf" and "nan" that
    // read_float would take.
    if (c != 'e' && c != 'E' && is_alphabetic(c)) letters = true;
    text.append(raw, start, pos - start);
  }
  if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
    std::optional<double> p = read_float(std::string_view(text).substr(0, slash));
    std::optional<double> q = read_float(std::string_view(text).substr(slash + 1));
    // A zero denominator is refused here, before the division could yield infinity or NaN.
    if (!p || !q || *q == 0) return std::nullopt;
    return *p / *q;
  }
  if (letters) return std::nullopt;
  return read_float(text);
}

// The value of a JSON output read back as a float; NaN for anything but a number.
double json_float(const Json& value) { return value.is_number() ? value.as_double() : kNaN; }

// The condition is one expression compared with zero through op. x stays NaN when the evaluation
// fails or the result is truly complex, and then the condition does not hold. An imaginary part
// within the tolerance is taken as rounding: with a real part of 1000 the limit is 1e-9.
bool condition_holds(const ProcedureCondition& condition, const SymbolValues& values) {
  double x = kNaN;
  Result<Complex> r = eval_complex(condition.diff, values);
  if (r && std::fabs(r->im) <= 1e-12 * std::max(std::fabs(r->re), 1.0)) x = r->re;
  if (std::isnan(x)) return false;
  const std::string& op = condition.op;
  if (op == ">") return x > 0;
  if (op == "<") return x < 0;
  if (op == ">=") return x >= 0;
  if (op == "<=") return x <= 0;
  // Differences up to 1e-12 count as equal, so rounding noise alone cannot satisfy "!=".
  if (op == "!=") return std::fabs(x) > 1e-12;
  return false;  // "==" among them: an exact equality of floats is never relied on
}

// The largest relative mismatch of the equations with the outputs filled in.
double check_measure(const Procedure& procedure, const std::vector<NamedValue>& outputs, const SymbolValues& values) {
  // Works on a copy, so the outputs are seen by the equations here and the caller's values stay
  // the inputs alone.
  SymbolValues filled = values;
  for (const NamedValue& out : outputs) filled.insert_or_assign(out.name, json_float(out.value));
  double measure = 0;
  for (const ProcedureEquation& eq : procedure.equations) {
    Result<Complex> l = eval_complex(eq.lhs, filled);
    Result<Complex> r = eval_complex(eq.rhs, filled);
    // An equation that cannot be evaluated keeps infinity and so fails the check. For sides 10 and
    // 10.00000001 the ratio is 1e-8 / 20, about 5e-10, which is within the limit of check_outputs.
    // The floor of 1.0 turns this into an absolute difference when both sides are small, and
    // avoids dividing by zero.
    double ratio = kInf;
    if (l && r) {
      ratio = std::hypot(l->re - r->re, l->im - r->im) /
              std::max(std::hypot(l->re, l->im) + std::hypot(r->re, r->im), 1.0);
    }
    if (!std::isnan(ratio) && ratio > measure) measure = ratio;
  }
  return measure;
}

const InputSpec* input_spec(const Procedure& procedure, std::string_view symbol) {
  for (const InputSpec& spec : procedure.inputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

const OutputSpec* output_spec(const Procedure& procedure, std::string_view symbol) {
  for (const OutputSpec& spec : procedure.outputs) {
    if (spec.symbol == symbol) return &spec;
  }
  return nullptr;
}

// The state of one solve. It keeps references to the pack and the procedure, which must outlive
// it, and run adds to its members without clearing them, so each object serves one run. Steps that
// return an optional answer use it to stop: an answer ends the solve, none means go on.
class ProcedureSolve {
 public:
  ProcedureSolve(const Pack& pack, const Procedure& procedure) : pack_(pack), procedure_(procedure) {}
  AnswerRecord run(const NamedInputs& inputs);

 private:
  std::optional<AnswerRecord> read_input(const std::string& name, const InputValue& value);
  std::optional<AnswerRecord> missing_inputs() const;
  std::optional<AnswerRecord> guards() const;
  AnswerRecord outputs();
  AnswerRecord native();
  // The refusal carries si_, which is empty until run fills it after the inputs are read.
  AnswerRecord refuse(std::string reason) const { return input_error_answer(procedure_, si_, reason); }

  const Pack& pack_;
  const Procedure& procedure_;
  // Numeric inputs in SI, the only inputs the expressions, equations and conditions can see.
  SymbolValues values_;
  // Each accepted input of whatever type; it decides what is missing and is what the native hook
  // receives.
  TypedInputs typed_;
  // Inputs whose coerced form is text, kept for the known quantities of the answer.
  SymbolTexts texts_;
  // Numeric symbols in the order they were first read; each one has an entry in values_.
  std::vector<std::string> order_;
  std::vector<SiValue> si_;
};

std::optional<AnswerRecord> ProcedureSolve::read_input(const std::string& name, const InputValue& value) {
  const InputSpec* spec = input_spec(procedure_, name);
  if (!spec) {
    std::string takes;
    for (const InputSpec& s : procedure_.inputs) {
      if (!takes.empty()) takes += ", ";
      takes += fmt::format("{} ({})", s.symbol, s.meaning);
    }
    return answer_new("INVALID_INPUT",
                      fmt::format("'{}' is not an input of {}. It takes: {}.", name, procedure_.key, takes));
  }
  const std::string& type = spec->type;
  const bool number_type = type.empty() || type == "number";
  // Expressions work on numbers alone, so other types are coerced only for a native procedure,
  // except a choice, which is accepted in both cases. These inputs do not enter values_, order_ or
  // si_.
  if (type == "choice" || (!number_type && procedure_.native)) {
    CoercedInput coerced = coerce_input(*spec, value);
    if (!coerced.ok()) {
      if (const std::optional<std::string>& message = coerced.message()) {
        return answer_new("INVALID_INPUT", *message + ".");
      }
      return answer_new("INVALID_INPUT",
                        fmt::format("{}: expected a {}, got {}.", name, type, input_value_literal(value)));
    }
    // The text must be copied out before the next line moves coerced away.
    if (coerced.is_text()) texts_.insert_or_assign(spec->symbol, coerced.text_value());
    typed_.insert_or_assign(spec->symbol, std::move(coerced));
    return std::nullopt;
  }
  if (!number_type) {
    return answer_new("INVALID_INPUT", fmt::format("{}: a {} input is not supported by this build.", name, type));
  }

  double si = 0;
  // A kind of "number", or one the pack does not know, falls to plain_number, which takes no unit.
  const QuantityKind* kind = spec->kind == "number" ? nullptr : pack_.kind(spec->kind);
  if (kind) {
    std::variant<QuantityReading, AnswerRecord> reading = read_quantity(value, *kind, name);
    if (auto* refusal = std::get_if<AnswerRecord>(&reading)) return std::move(*refusal);
    si = std::get<QuantityReading>(reading).si;
  } else {
    std::optional<double> number = plain_number(value);
    if (!number) {
      return answer_new("INVALID_INPUT", fmt::format("{}={} is not a number.", name, input_value_literal(value)));
    }
    si = *number;
  }
  // The test must come before the insertion, which would make it false. A symbol read twice keeps
  // its first place in the order and takes its last value.
  if (!values_.contains(spec->symbol)) order_.push_back(spec->symbol);
  values_.insert_or_assign(spec->symbol, si);
  typed_.insert_or_assign(spec->symbol, CoercedInput::number(si));
  return std::nullopt;
}

// Gathers all the missing inputs, so the user is asked once. Presence is tested in typed_, because
// values_ lacks the choices. With m and v missing the sentence lists "m, v" and then their
// meanings, parted by semicolons.
std::optional<AnswerRecord> ProcedureSolve::missing_inputs() const {
  std::string symbols;
  std::string meanings;
  for (const InputSpec& spec : procedure_.inputs) {
    if (!spec.required || typed_.contains(spec.symbol)) continue;
    if (!symbols.empty()) {
      symbols += ", ";
      meanings += "; ";
    }
    symbols += spec.symbol;
    meanings += spec.meaning;
  }
  if (symbols.empty()) return std::nullopt;
  return answer_new("NEEDS_INPUT", fmt::format("{} needs {} ({}). Example: {}.", procedure_.key, symbols, meanings,
                                               procedure_.structured_example));
}

std::optional<AnswerRecord> ProcedureSolve::guards() const {
  for (const InputSpec& spec : procedure_.inputs) {
    if (spec.kind != "integer") continue;
    auto it = values_.find(spec.symbol);
    // An input that was not given is passed over: required ones were settled by missing_inputs, so
    // this one is optional.
    if (it == values_.end()) continue;
    const double x = it->second;
    // 2.5 truncates to 2 and is refused, while -3 equals its truncation and passes.
    if (std::isnan(x) || x != std::trunc(x)) return refuse(fmt::format("{} must be a whole number", spec.symbol));
  }
  for (const ProcedureCondition& condition : procedure_.conditions) {
    if (!condition_holds(condition, values_)) {
      return refuse(fmt::format("the condition {} does not hold for these inputs", condition.text));
    }
  }
  return std::nullopt;
}

// A failure with a message becomes a refusal the user can act on; one without, or a pack with no
// hook, is an internal error. The hook reports its own check measure, which is held to the same
// limit as the equations of an expression procedure.
AnswerRecord ProcedureSolve::native() {
  if (!pack_.native_hook) return internal_error_answer();
  NativeResult result = pack_.native_hook(procedure_.key, typed_);
  if (const auto* failure = std::get_if<NativeFailure>(&result)) {
    return failure->message ? refuse(*failure->message) : internal_error_answer();
  }
  const NativeOutputs& native = std::get<NativeOutputs>(result);
  return check_outputs(procedure_, native_outputs(native.outputs, procedure_, pack_), native.check, si_, order_,
                       values_, texts_, pack_);
}

AnswerRecord ProcedureSolve::outputs() {
  std::vector<NamedValue> outputs;
  outputs.reserve(procedure_.outputs.size());
  for (const OutputSpec& out : procedure_.outputs) {
    if (!out.expr) return internal_error_answer();
    Result<Complex> r = eval_complex(*out.expr, values_);
    if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return internal_error_answer();
    // The evaluation is complex, so a real result may carry a trace of an imaginary part. For a
    // real part of 2 the limit is 2e-12: 1e-13 is dropped as rounding, and anything above the
    // limit is refused.
    if (std::fabs(r->im) > 1e-12 * std::max(std::fabs(r->re), 1.0)) {
      return refuse(fmt::format("{} has no real value for these inputs", out.symbol));
    }
    // A zero or subnormal may be a true zero or a result too small for a double. The logarithm
    // tells them apart: a finite value below -307 is refused with its size, for example 1e-400,
    // and otherwise the output is kept.
    if (r->re == 0 || std::fpclassify(r->re) == FP_SUBNORMAL) {
      std::optional<double> log = log_magnitude(*out.expr, values_);
      if (log && std::isfinite(*log) && *log < -307) {
        return refuse(fmt::format(
            "with these inputs, {} comes out at about 1e{:.0f}, smaller than the smallest number this program can "
            "represent (about 1e-308): it is effectively zero",
            out.symbol, std::floor(*log)));
      }
    }
    // Negative zero compares equal to 0, so it is replaced by plain 0.0 and no "-0" reaches the
    // answer.
    outputs.push_back({out.symbol, Json(r->re == 0 ? 0.0 : r->re), unit_of_kind(pack_, out.kind)});
  }
  // Must run before the outputs are moved into check_outputs on the next line.
  const double measure = check_measure(procedure_, outputs, values_);
  return check_outputs(procedure_, std::move(outputs), measure, si_, order_, values_, texts_, pack_);
}

AnswerRecord ProcedureSolve::run(const NamedInputs& inputs) {
  for (const auto& [name, value] : inputs) {
    if (std::optional<AnswerRecord> refusal = read_input(name, value)) return std::move(*refusal);
  }
  if (std::optional<AnswerRecord> needs = missing_inputs()) return std::move(*needs);
  si_.reserve(order_.size());
  // Filled before the guards, so that their refusals show the SI values. The lookup needs no test,
  // because read_input stores a value for each symbol it puts in order_.
  for (const std::string& symbol : order_) si_.push_back({symbol, values_.find(symbol)->second});
  if (std::optional<AnswerRecord> refusal = guards()) return std::move(*refusal);
  return procedure_.native ? native() : outputs();
}

}  // namespace

AnswerRecord solve_procedure(const Pack& pack, std::string_view key, const NamedInputs& inputs) {
  const Procedure* procedure = pack.procedure(key);
  if (!procedure) return answer_new("INVALID_INPUT", fmt::format("unknown capability '{}'", key));
  return ProcedureSolve(pack, *procedure).run(inputs);
}

// The last step of both the expression and the native path. A measure above 1e-9, or a NaN one,
// which fails the comparison, gives INTERNAL_ERROR; the answer then still describes the procedure
// and the inputs, but shows no result.
AnswerRecord check_outputs(const Procedure& procedure, std::vector<NamedValue> outputs, double measure,
                           const std::vector<SiValue>& si, const std::vector<std::string>& order,
                           const SymbolValues& values, const SymbolTexts& texts, const Pack& pack) {
  const bool solved = measure <= 1e-9;
  AnswerRecord answer = answer_new(solved ? "SOLVED" : "INTERNAL_ERROR", std::string(solved ? "" : kChecksFailed));
  if (solved) {
    // The primary output is looked up before the outputs are moved into the answer below. If it is
    // absent, not a number or not finite, answer.value stays empty although the outcome is SOLVED.
    auto primary = std::find_if(outputs.begin(), outputs.end(),
                                [&](const NamedValue& out) { return out.name == procedure.primary; });
    if (primary != outputs.end() && primary->value.is_number()) {
      const double x = primary->value.as_double();
      if (std::isfinite(x)) answer.value = x;
    }
  }
  const OutputSpec* primary_spec = output_spec(procedure, procedure.primary);
  answer.unit = primary_spec ? unit_of_kind(pack, primary_spec->kind) : std::string();
  answer.solved_for = procedure.primary;
  answer.target = procedure.primary;
  answer.si = si;
  if (solved) answer.values = std::move(outputs);
  if (!procedure.outputs.empty()) answer.phrase = procedure.outputs.front().meaning;
  answer.assumptions = procedure.assumptions;
  answer.name = procedure.name;
  answer.equation = procedure.method;
  // Numeric inputs come first, in the order given; text inputs follow in the order declared, with
  // NaN in place of a number and no unit.
  for (const std::string& symbol : order) {
    const InputSpec* spec = input_spec(procedure, symbol);
    auto it = values.find(symbol);
    answer.known_quantities.push_back({symbol, spec ? unit_of_kind(pack, spec->kind) : std::string(),
                                       it != values.end() ? it->second : kNaN, std::string()});
  }
  for (const InputSpec& spec : procedure.inputs) {
    auto text = texts.find(spec.symbol);
    if (text != texts.end()) answer.known_quantities.push_back({spec.symbol, std::string(), kNaN, text->second});
  }
  return answer;
}

// Keeps the hook's order and values. A name the procedure does not declare is kept too, with an
// empty unit.
std::vector<NamedValue> native_outputs(const std::vector<std::pair<std::string, Json>>& outputs,
                                       const Procedure& procedure, const Pack& pack) {
  std::vector<NamedValue> out;
  out.reserve(outputs.size());
  for (const auto& [name, value] : outputs) {
    const OutputSpec* spec = output_spec(procedure, name);
    out.push_back({name, value, spec ? unit_of_kind(pack, spec->kind) : std::string()});
  }
  return out;
}

}  // namespace velk
