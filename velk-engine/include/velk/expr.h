// Expression trees of the model pack: read once from JSON, then evaluated over complex numbers.
//
//   Expr              an immutable tree of eight node forms; children are owned
//   expr_from_json    one-key JSON objects -> Expr, or the first failure in document order
//   eval_complex      the complex value of a tree for given symbol values
//   eval_bounded      the same value with an absolute bound on its rounding error
//   lambert_w         the real branches 0 and -1 of the Lambert W function
//
// Non-finite values are results, not failures: a failure means the tree has no value at all
// (a missing symbol, atan or LambertW of a complex value, LambertW out of its domain).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  struct Symbol {
    std::string name;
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

// A complex value; its size is hypot(re, im).
struct Complex {
  double re = 0;
  double im = 0;
  friend bool operator==(const Complex&, const Complex&) = default;
};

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
