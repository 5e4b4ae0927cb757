// Expression trees of the model pack: read once from JSON, then evaluated over complex numbers.
//
//   Expr              an immutable tree of eight node forms; children are owned
//   expr_from_json    one-key JSON objects -> Expr, or the first failure in document order
//   eval_complex      the complex value of a tree for given symbol values (by name or by slot)
//   eval_bounded      the same value with an absolute bound on its rounding error
//   set_symbol_slots  each symbol's place in a relation's symbol list, for evaluation by slots
//   lambert_w         the real branches 0 and -1 of the Lambert W function
//
// Non-finite values are results, not failures: a failure means the tree has no value at all
// (a missing symbol, atan or LambertW of a complex value, LambertW out of its domain).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "velk/result.h"

namespace velk {

class Json;

enum class ExprFunction : std::uint8_t {
  Sin,
  Cos,
  Tan,
  Asin,
  Acos,
  Atan,
  Exp,
  Expm1,
  Log,  // natural logarithm
  Log1p,
  Abs,
  Sinh,
  Cosh,
  Tanh,
  LambertW,       // principal branch
  LambertWLower,  // branch -1
};

struct Expr {
  struct Number {
    double x;
  };
  // p / q as a quotient of doubles, not an exact rational.
  struct Rational {
    double p;
    double q;
  };
  struct Complex {
    double re;
    double im;
  };
  // A relation's trees carry each symbol's place in the relation's symbol list (its slot),
  // set when the pack is read; kNoSlot elsewhere.
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  struct Symbol {
    std::string name;
    std::uint32_t slot = kNoSlot;
  };
  struct Sum {
    std::vector<Expr> terms;
  };
  struct Product {
    std::vector<Expr> factors;
  };
  // Always two operands: base, then exponent.
  struct Power {
    std::vector<Expr> operands;
    const Expr& base() const { return operands[0]; }
    const Expr& exponent() const { return operands[1]; }
  };
  // Only the first argument is evaluated; a LambertW call keeps its branch node as the second.
  struct Call {
    ExprFunction function;
    std::vector<Expr> args;
  };

  std::variant<Number, Rational, Complex, Symbol, Sum, Product, Power, Call> node;
};

// Symbol name -> SI value. Lookup takes a string_view without building a string.
struct SymbolNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
// Symbol names are a few letters: FNV-1a, inline, is cheaper there than the library's hash.
struct ShortNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};
using SymbolValues = std::unordered_map<std::string, double, ShortNameHash, std::equal_to<>>;

// One symbol's place in an evaluation by slots; a slot that is not held has no value.
struct SymbolSlot {
  std::string_view name;
  double value;
  bool held;
};

// Names are mostly a letter or two: the first letter decides most comparisons, and a one-letter
// name needs no more.
inline bool same_symbol_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  if (a[0] != b[0]) return false;
  return a.size() == 1 || a.substr(1) == b.substr(1);
}

// Symbol values by slot: a symbol is read from the slot it carries when that slot has its name,
// else from the slot of that name, else from `others` (which may be absent).
class SlotValues {
 public:
  SlotValues(std::span<const SymbolSlot> slots, const SymbolValues* others) : slots_(slots), others_(others) {}

  const double* find(const Expr::Symbol& s) const { return find(s.name, s.slot); }
  // `slot` is where the name is looked for first.
  const double* find(std::string_view name, std::uint32_t slot = Expr::kNoSlot) const {
    if (slot < slots_.size() && same_symbol_name(slots_[slot].name, name)) return held_value(slots_[slot]);
    for (const SymbolSlot& s : slots_) {
      if (same_symbol_name(s.name, name)) return held_value(s);
    }
    return others_ ? find_other(name) : nullptr;
  }

 private:
  static const double* held_value(const SymbolSlot& slot) { return slot.held ? &slot.value : nullptr; }
  const double* find_other(std::string_view name) const {
    auto found = others_->find(name);
    return found == others_->end() ? nullptr : &found->second;
  }

  std::span<const SymbolSlot> slots_;
  const SymbolValues* others_;
};

// Where an evaluation reads symbol values: a name map or slots. It refers to the values it was
// made from, so it is made for one call and never kept.
class SymbolSource {
 public:
  SymbolSource(const SymbolValues& values) : map_(&values) {}
  SymbolSource(const SlotValues& slots) : slots_(&slots) {}

  const double* find(const Expr::Symbol& s) const {
    if (slots_) return slots_->find(s);
    auto found = map_->find(std::string_view(s.name));
    return found == map_->end() ? nullptr : &found->second;
  }

 private:
  const SymbolValues* map_ = nullptr;
  const SlotValues* slots_ = nullptr;
};

// A complex value; its size is hypot(re, im).
struct Complex {
  double re = 0;
  double im = 0;
  friend bool operator==(const Complex&, const Complex&) = default;
};

// hypot(x, 0) is |x| exactly: a real value needs no hypot call.
inline double size_of(Complex z) { return z.im == 0 ? std::fabs(z.re) : std::hypot(z.re, z.im); }

// A complex value and an absolute bound (>= 0, possibly infinite or NaN) on its rounding error.
struct BoundedComplex {
  double re = 0;
  double im = 0;
  double err = 0;
};

Result<Expr> expr_from_json(const Json& value);
Result<std::vector<Expr>> expr_list_from_json(const Json& value);

Result<Complex> eval_complex(const Expr& e, const SymbolValues& values);
Result<BoundedComplex> eval_bounded(const Expr& e, const SymbolValues& values);
Result<Complex> eval_complex(const Expr& e, SymbolSource values);
Result<BoundedComplex> eval_bounded(const Expr& e, SymbolSource values);
// eval_bounded of the common trees, read straight from slots: a number, a held symbol, or a
// product of real numbers and held symbols none of size 0 or NaN. The same operations in the same
// order, so the same bits; none for any other tree, which eval_bounded then takes.
std::optional<BoundedComplex> bounded_leaves(const Expr& e, const SlotValues& values);

// Sets each symbol's slot to its place in `names` (kNoSlot for a name not there).
void set_symbol_slots(Expr& e, std::span<const std::string_view> names);

// W(x) on the principal branch, or on branch -1 when `lower`.
Result<double> lambert_w(double x, bool lower);

// Tree builders, for code and tests that make trees without JSON.
Expr expr_number(double x);
Expr expr_rational(double p, double q);
Expr expr_complex(double re, double im);
Expr expr_symbol(std::string name);
Expr expr_sum(std::vector<Expr> terms);
Expr expr_product(std::vector<Expr> factors);
Expr expr_power(Expr base, Expr exponent);
Expr expr_call(ExprFunction function, Expr argument);

}  // namespace velk
