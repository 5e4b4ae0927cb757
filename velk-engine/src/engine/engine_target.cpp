// evaluate_target: every solved form of the target gives at most one candidate. A form whose
// plain value is not finite is repaired from its alt or variants, or reported by its size; a
// finite one takes the most accurate equivalent expression, is refined by Newton steps on the
// residual, and must pass the target's sign rule and the residual check. Forms that agree to
// 1e-6 count once.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/engine_target.h"
#include "expr/expr_analysis.h"

namespace velk {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Sizes above 1e307 or below 1e-307 are beyond what the answer can show.
constexpr double kLogLimit = 307;

bool breaks_sign(std::string_view sign, double x) {
  if (!(x <= 0)) return false;  // no rule refuses a positive value
  if (sign == "positive") return x <= 0;
  if (sign == "nonnegative") return x < 0;
  return false;  // NaN passes every rule, and so does "any"
}

bool is_finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

std::optional<Complex> finite_value(const Expr& e, SymbolSource values) {
  Result<Complex> r = eval_complex(e, values);
  if (!r || !is_finite(*r)) return std::nullopt;
  return *r;
}

// The residual terms at one value: their sum, error bounds and sizes.
struct TermSums {
  double residual = 0;
  double bound = 0;
  double sizes = 0;
};

struct Refined {
  double value;
  double uncertainty;
  std::optional<TermSums> at_value;  // the terms at `value`, when refining evaluated them there
};

ResidualCheck check_from_sums(Complex sum, double sizes, double bounded_sizes, double bounds) {
  double scale = sizes;
  if (bounded_sizes > scale) scale = bounded_sizes;
  if (!(scale > 0)) return ResidualCheck{0, 0};
  return ResidualCheck{size_of(sum) / scale, bounds / scale};
}

// The sizes of the bounded terms at `values`; none unless every one is finite.
std::optional<double> bounded_term_sizes(const Relation& relation, SymbolSource values) {
  double sizes = 0;
  for (const Expr& term : relation.residual_bounded) {
    std::optional<Complex> value = finite_value(term, values);
    if (!value) return std::nullopt;
    sizes += size_of(*value);
  }
  return sizes;
}

// The check from the residual terms' sums (every term finite) and the sizes of the bounded terms
// at `values`, which `same_terms` says are those sums' own sizes.
std::optional<ResidualCheck> finish_check(const Relation& relation, SymbolSource values, Complex sum,
                                          double sizes, double bounds, bool same_terms) {
  std::optional<double> bounded_sizes = same_terms ? sizes : bounded_term_sizes(relation, values);
  if (!bounded_sizes) return std::nullopt;
  return check_from_sums(sum, sizes, *bounded_sizes, bounds);
}

const std::vector<SolvedForm>* target_forms(const Relation& relation, std::string_view target) {
  auto found = relation.forms.find(target);
  return found == relation.forms.end() ? nullptr : &found->second;
}

class TargetEvaluator {
 public:
  TargetEvaluator(const Relation& relation, std::span<const SymbolSlot> known, std::size_t target,
                  const SymbolValues* others, UncertaintyUse use)
      : relation_(relation),
        target_(known[target].name),
        known_(known, others),
        slots_(known),
        work_(slots_.values(), others),
        use_(use),
        forms_(target_forms(relation, target_)),
        accepted_(forms_ ? forms_->size() : 0) {
    const SymbolSpec* spec = target_spec(relation, target);
    sign_ = spec ? std::string_view(spec->sign) : std::string_view("any");
    slots_[target].held = true;
    slots_[target].value = 0.0;
    slot_ = &slots_[target].value;
  }

  EvaluationResult run();

 private:
  // The target's slot is usually its symbol's own index, which spares a search by name.
  const SymbolSpec* target_spec(const Relation& relation, std::size_t target) const {
    if (target < relation.symbols.size() && relation.symbols[target].name == target_) return &relation.symbols[target];
    return relation.symbol(target_);
  }
  void consider(const SolvedForm& form);
  void non_finite(const SolvedForm& form);
  const Expr* reliable_expression(const SolvedForm& form) const;
  std::optional<Complex> form_value(const SolvedForm& form, const std::optional<BoundedComplex>& bounded) const;
  std::optional<BoundedComplex> bounded_value(const Expr& e) const;
  std::optional<TermSums> residual(double trial);
  Refined refine(double start, const std::optional<BoundedComplex>& bounded);
  bool slope_unneeded(double start, const std::optional<BoundedComplex>& bounded) const;
  EvaluationFailure failure(FailureKind kind) const { return EvaluationFailure{kind, std::string(target_)}; }

  const Relation& relation_;
  std::string_view target_;
  SlotValues known_;
  std::string_view sign_;
  // The known values plus the target, whose slot the residual evaluations overwrite.
  SlotBuffer slots_;
  SlotValues work_;
  double* slot_ = nullptr;
  UncertaintyUse use_;

  const std::vector<SolvedForm>* forms_;  // the target's solved forms, if it has any
  InlineList<Evaluation, 4> accepted_;   // at most one per form
  std::vector<double> sign_rejected_;
  std::optional<double> out_of_range_;                      // log10 of the size
  std::optional<std::pair<double, double>> impossible_;     // sign, log10
  bool unreliable_ = false;
};

// The form's plain value. Where its bounded value is the same, `bounded` holds it (evaluated by
// the caller), so that the form is evaluated once for both.
std::optional<Complex> TargetEvaluator::form_value(const SolvedForm& form,
                                                   const std::optional<BoundedComplex>& bounded) const {
  if (form.bounded_is_plain) {
    if (!bounded) return std::nullopt;
    return Complex{bounded->re, bounded->im};
  }
  Result<Complex> plain = eval_complex(form.form, known_);
  if (!plain) return std::nullopt;
  return *plain;
}

std::optional<BoundedComplex> TargetEvaluator::bounded_value(const Expr& e) const {
  std::optional<BoundedComplex> value = bounded_leaves(e, known_);
  if (!value) {
    Result<BoundedComplex> r = eval_bounded(e, known_);
    if (r) value = *r;
  }
  return value;
}

// The residual terms with the target at `trial`; none unless every term is finite and real.
// The sizes are those check_residual adds: hypot(re, 0) is |re|.
std::optional<TermSums> TargetEvaluator::residual(double trial) {
  *slot_ = trial;
  TermSums total;
  for (const Expr& term : relation_.residual_terms) {
    std::optional<BoundedComplex> r = bounded_leaves(term, work_);
    if (!r) {
      Result<BoundedComplex> general = eval_bounded(term, work_);
      if (!general) return std::nullopt;
      r = *general;
    }
    if (!std::isfinite(r->re) || r->im != 0) return std::nullopt;
    total.residual += r->re;
    total.bound += r->err;
    total.sizes += std::fabs(r->re);
  }
  return total;
}

// A residual of exactly 0 keeps the start value whatever the slope; the slope then only gives
// an uncertainty, which the caller need not know once the rounding bound is below its limit.
bool TargetEvaluator::slope_unneeded(double start, const std::optional<BoundedComplex>& bounded) const {
  return use_ == UncertaintyUse::AboveReportedLimit && bounded && bounded->err / std::fabs(start) <= kReportedUncertainty;
}

// At most six Newton steps, each taken only while it is small and lowers the residual. The
// result is filled in where it lies (see InlineList::append).
Refined TargetEvaluator::refine(double start, const std::optional<BoundedComplex>& bounded) {
  Refined out{start, kInfinity, start == 0 ? std::nullopt : residual(start)};
  if (!out.at_value || (out.at_value->residual == 0 && slope_unneeded(start, bounded))) return out;
  TermSums sums = *out.at_value;
  double u = start;
  double r = sums.residual;
  double b = sums.bound;
  double d = kNotANumber;
  for (int step = 0; step < 6; ++step) {
    const double h = std::max(std::fabs(u), 1e-300) * 1e-7;
    std::optional<TermSums> up = residual(u + h);
    std::optional<TermSums> down = residual(u - h);
    if (!up || !down) {
      out.at_value.reset();
      return out;
    }
    d = (up->residual - down->residual) / (2 * h);
    if (r == 0 || 2 * b >= std::fabs(r) || d == 0 || !std::isfinite(d)) break;
    const double next = u - r / d;
    if (!std::isfinite(next) || std::fabs(next - u) > 0.001 * std::max(std::fabs(u), 1e-300)) break;
    std::optional<TermSums> there = residual(next);
    if (!there) {
      out.at_value.reset();
      return out;
    }
    if (!(std::fabs(there->residual) < std::fabs(r))) break;
    u = next;
    r = there->residual;
    b = there->bound;
    sums = *there;
  }
  out.value = u;
  out.uncertainty = std::isfinite(d) && d != 0 ? (b + std::fabs(r)) / std::fabs(d) : kInfinity;
  out.at_value = sums;
  return out;
}

const Expr* TargetEvaluator::reliable_expression(const SolvedForm& form) const {
  if (magnitude_reliable(form.form, known_)) return &form.form;
  for (const Expr& variant : form.variants) {
    if (magnitude_reliable(variant, known_)) return &variant;
  }
  return nullptr;
}

// No finite value at all: the size of a reliable expression may still say what happened.
void TargetEvaluator::non_finite(const SolvedForm& form) {
  const Expr* found = reliable_expression(form);
  if (!found) {
    if (expr_contains(form.form, ExprFunction::Log1p)) unreliable_ = true;
    return;
  }
  std::optional<double> log = log_magnitude(*found, known_);
  if (!log || !(*log > kLogLimit)) return;
  std::optional<double> sign = expr_sign(*found, known_);
  if (!sign) {
    unreliable_ = true;
  } else if (breaks_sign(sign_, *sign)) {
    impossible_ = std::pair{*sign, *log};
  } else {
    out_of_range_ = *log;
  }
}

void TargetEvaluator::consider(const SolvedForm& form) {
  const std::optional<BoundedComplex> form_bounded =
      form.bounded_is_plain ? bounded_value(form.form) : std::optional<BoundedComplex>();
  std::optional<Complex> first = form_value(form, form_bounded);
  if (!first) return;
  const Expr* chosen = &form.form;
  Complex candidate = *first;
  if (!is_finite(candidate)) {
    std::optional<Complex> repaired;
    if (form.alt) {
      repaired = finite_value(*form.alt, known_);
      if (repaired) chosen = &*form.alt;
    }
    for (auto it = form.variants.begin(); !repaired && it != form.variants.end(); ++it) {
      repaired = finite_value(*it, known_);
      if (repaired) chosen = &*it;
    }
    if (!repaired) return non_finite(form);
    candidate = *repaired;
  }

  // The most accurate equivalent expression, by relative rounding bound.
  for (const Expr& variant : form.variants) {
    Result<BoundedComplex> other = eval_bounded(variant, known_);
    Result<BoundedComplex> current = eval_bounded(*chosen, known_);
    if (!other || !current) continue;
    const double size = size_of(candidate);
    const double current_rel = size == 0 ? kInfinity : current->err / size;
    const Complex value{other->re, other->im};
    const double other_size = size_of(value);
    if (!is_finite(value) || !(other_size > 0)) continue;
    if (other->err / other_size < current_rel) {
      chosen = &variant;
      candidate = value;
    }
  }

  // Only a variant can stand in for an unreliable expression, so without one there is nothing to ask.
  if (!form.variants.empty() && !magnitude_reliable(*chosen, known_)) {
    for (const Expr& variant : form.variants) {
      if (!magnitude_reliable(variant, known_)) continue;
      if (std::optional<Complex> value = finite_value(variant, known_)) {
        chosen = &variant;
        candidate = *value;
        break;
      }
    }
  }

  if (candidate.im == 0 && candidate.re != 0 && std::fpclassify(candidate.re) == FP_SUBNORMAL) {
    out_of_range_ = log10_parts(std::fabs(candidate.re));
    return;
  }

  const bool zero = candidate.re == 0 && candidate.im == 0;
  const bool positive = sign_ == "positive";
  // A log1p that lost every digit gives an exact 0 that says nothing about the true size.
  if (zero && !magnitude_reliable(*chosen, known_) && expr_contains(*chosen, ExprFunction::Log1p)) {
    const Expr* found = reliable_expression(form);
    if (!found) {
      unreliable_ = true;
      return;
    }
    if (positive) {
      std::optional<double> log = log_magnitude(*found, known_);
      if (log && *log < -kLogLimit) {
        out_of_range_ = *log;
      } else {
        unreliable_ = true;
      }
      return;
    }
  }
  if (zero && positive) {
    std::optional<double> log = log_magnitude(*chosen, known_);
    if (log && *log < -kLogLimit) {
      out_of_range_ = *log;
      return;
    }
  }

  if (std::fabs(candidate.im) > 1e-9 * std::max(std::fabs(candidate.re), 1.0)) return;

  double m = candidate.re == 0 ? 0.0 : candidate.re;
  std::optional<BoundedComplex> chosen_bounded;
  const std::optional<BoundedComplex>& bounded =
      chosen == &form.form && form_bounded ? form_bounded : (chosen_bounded = bounded_value(*chosen));
  // A value lost in its own rounding is 0.
  const Refined refined = bounded && m != 0 && bounded->err >= std::fabs(m) ? Refined{0.0, kInfinity, std::nullopt}
                                                                          : refine(m, bounded);
  m = refined.value;

  if (breaks_sign(sign_, m)) {
    sign_rejected_.push_back(m);
    return;
  }
  *slot_ = m;
  // Refining has usually evaluated the residual terms at m already.
  std::optional<ResidualCheck> check =
      refined.at_value ? finish_check(relation_, work_, Complex{refined.at_value->residual, 0},
                                      refined.at_value->sizes, refined.at_value->bound,
                                      relation_.bounded_terms_are_residual)
                       : check_residual(relation_, work_);
  if (!check || !residual_passes(*check)) return;
  for (const Evaluation& earlier : accepted_) {
    if (std::fabs(m - earlier.value) <= 1e-6 * std::max(std::fabs(earlier.value), 1.0)) return;
  }
  const double bound = bounded ? bounded->err : kInfinity;
  Evaluation& accepted = accepted_.append();
  accepted.value = m;
  accepted.uncertainty = std::fmin(bound, refined.uncertainty);
  accepted.check.emplace(*check);
}

// A copy of an accepted value made member by member (see InlineList::append).
EvaluationResult result_of(const Evaluation& accepted) {
  EvaluationResult result{std::in_place_type<Evaluation>};
  Evaluation& copy = std::get<Evaluation>(result);
  copy.value = accepted.value;
  copy.uncertainty = accepted.uncertainty;
  if (accepted.check) copy.check.emplace(*accepted.check);
  return result;
}

EvaluationResult TargetEvaluator::run() {
  for (std::size_t i = 0; i < relation_.symbols.size(); ++i) {
    const SymbolSpec& spec = relation_.symbols[i];
    const double* given = known_.find(spec.name, static_cast<std::uint32_t>(i));
    if (given && breaks_sign(spec.sign, *given)) {
      EvaluationFailure f{FailureKind::GivenSign, spec.name};
      f.value = *given;
      return f;
    }
  }
  if (!forms_ || forms_->empty()) return failure(FailureKind::NoRealValue);
  for (const SolvedForm& form : *forms_) consider(form);

  if (accepted_.size() == 0) {
    EvaluationFailure f = failure(FailureKind::NoRealValue);
    if (out_of_range_) {
      f.kind = FailureKind::OutOfRange;
      f.log10 = *out_of_range_;
    } else if (impossible_) {
      f.kind = FailureKind::ImpossibleSign;
      f.sign = impossible_->first;
      f.log10 = impossible_->second;
    } else if (unreliable_) {
      f.kind = FailureKind::Unreliable;
    } else if (!sign_rejected_.empty()) {
      f.kind = FailureKind::TargetSign;
      f.values = sign_rejected_;
    }
    return f;
  }
  if (accepted_.size() == 1) {
    const Evaluation& only = *accepted_.begin();
    if (std::isfinite(only.uncertainty) && only.uncertainty >= std::fabs(only.value)) {
      if (sign_ == "positive") {
        EvaluationFailure f = failure(FailureKind::TargetSign);
        f.values = {0.0};
        return f;
      }
      return Evaluation{0.0, only.uncertainty, std::nullopt};
    }
    return result_of(only);
  }
  EvaluationFailure f = failure(FailureKind::Ambiguous);
  for (const Evaluation& e : accepted_) f.values.push_back(e.value);
  return f;
}

}  // namespace

// The map's values in the relation's symbol slots, and a last slot for a target that is not a symbol.
EvaluationResult evaluate_target(const Relation& relation, std::string_view target, const SymbolValues& known) {
  const std::size_t n = relation.symbols.size();
  std::size_t target_slot = n;
  for (std::size_t i = 0; i < n && target_slot == n; ++i) {
    if (relation.symbols[i].name == target) target_slot = i;
  }
  SlotBuffer slots(target_slot == n ? n + 1 : n);
  for (std::size_t i = 0; i < slots.values().size(); ++i) {
    const std::string_view name = i < n ? std::string_view(relation.symbols[i].name) : target;
    auto found = known.find(name);
    slots[i] = SymbolSlot{name, found == known.end() ? 0.0 : found->second, found != known.end()};
  }
  return evaluate_target(relation, slots.values(), target_slot, &known, UncertaintyUse::Value);
}

EvaluationResult evaluate_target(const Relation& relation, std::span<const SymbolSlot> known, std::size_t target,
                                 const SymbolValues* others, UncertaintyUse use) {
  return TargetEvaluator(relation, known, target, others, use).run();
}

std::optional<ResidualCheck> check_residual(const Relation& relation, const SymbolValues& values) {
  return check_residual(relation, SymbolSource(values));
}

std::optional<ResidualCheck> check_residual(const Relation& relation, SymbolSource values) {
  Complex sum;
  double sizes = 0;
  double bounds = 0;
  for (const Expr& term : relation.residual_terms) {
    Result<BoundedComplex> r = eval_bounded(term, values);
    if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return std::nullopt;
    sum.re += r->re;
    sum.im += r->im;
    sizes += size_of({r->re, r->im});
    bounds += r->err;
  }
  return finish_check(relation, values, sum, sizes, bounds, relation.bounded_terms_are_residual);
}

bool residual_passes(const ResidualCheck& check) {
  return check.residual <= 1e-9 || check.residual <= 4 * check.bound;
}

double log10_parts(double x) {
  if (x == 0) return -kInfinity;
  if (x < 0) return kNotANumber;
  if (!std::isfinite(x)) return x;
  int k = 0;
  double m = std::frexp(x, &k);  // m in [0.5, 1); exact for subnormals too
  if (x >= 1) {
    m *= 2;
    k -= 1;
  }
  // log10(2) split in two parts, so that k * log10(2) keeps its last digits.
  return k * 0.30102999566361177 + (std::log(m) * 0.4342944819032518 + k * 3.694239077158931e-13);
}

}  // namespace velk
