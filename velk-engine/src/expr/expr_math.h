// Complex functions of the evaluators (internal to the expr module).
//
// Each has a real fast path that gives exactly the platform's real function, so that a formula
// over real values never picks up a rounding difference or a NaN imaginary part from the
// complex formula. The branches are the principal ones.
#pragma once

#include <cmath>

#include "velk/expr.h"

namespace velk::expr_math {

inline constexpr double kEpsilon = 0x1p-52;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kE = 2.718281828459045;

inline Complex complex_mul(Complex x, Complex y) {
  // Exactly-real factors multiply as reals: an infinite factor then gives no NaN imaginary part.
  if (x.im == 0 && y.im == 0) return {x.re * y.re, x.im};
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}

// Scaled by the larger part of the divisor, so a real divisor gives exactly the real quotient.
inline Complex complex_div(Complex x, Complex y) {
  double ar = std::fabs(y.re);
  double ai = std::fabs(y.im);
  if (ar >= ai) {
    if (ar == 0) return {x.re / ar, x.im / ar};
    double ratio = y.im / y.re;
    double denom = y.re + y.im * ratio;
    return {(x.re + x.im * ratio) / denom, (x.im - x.re * ratio) / denom};
  }
  if (ai >= ar) {
    double ratio = y.re / y.im;
    double denom = y.re * ratio + y.im;
    return {(x.re * ratio + x.im) / denom, (x.im * ratio - x.re) / denom};
  }
  return {NAN, NAN};
}

inline Complex complex_exp(Complex z) {
  if (z.im == 0) return {std::exp(z.re), 0};
  double m = std::exp(z.re);
  return {m * std::cos(z.im), m * std::sin(z.im)};
}

// Argument in (-pi, pi]; the sign of a zero imaginary part picks pi or -pi.
inline Complex complex_log(Complex z) {
  if (z.re > 0 && z.im == 0) return {std::log(z.re), 0};
  return {std::log(size_of(z)), std::atan2(z.im, z.re)};
}

inline Complex complex_sin(Complex z) {
  if (z.im == 0) return {std::sin(z.re), 0};
  return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

inline Complex complex_cos(Complex z) {
  if (z.im == 0) return {std::cos(z.re), 0};
  return {std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im))};
}

inline Complex complex_pow(Complex z, Complex w) {
  double a = z.re, b = z.im, c = w.re, d = w.im;
  if (b == 0 && d == 0) {
    if (a > 0 || c == std::trunc(c)) return {std::pow(a, c), 0};
    if (a == 0) return {c > 0 ? 0.0 : HUGE_VAL, 0};
  } else if (b == 0 && a == 0) {
    return {c > 0 ? 0.0 : NAN, 0};
  }
  Complex l = complex_log(z);
  if (d == 0 && l.im == 0) return {std::exp(c * l.re), 0};
  double m = std::exp(c * l.re - d * l.im);
  double t = l.re * d + c * l.im;
  if (t == 0) return {m, 0};
  return {m * std::cos(t), m * std::sin(t)};
}

// log(s + iz) with s = sqrt(1 - z^2), shared by asin and acos.
inline Complex asin_log(Complex z) {
  Complex one_minus_square =
      z.im != 0 ? Complex{1 - (z.re * z.re - z.im * z.im), -2 * z.re * z.im} : Complex{1 - z.re * z.re, 0};
  Complex s = complex_pow(one_minus_square, {0.5, 0});
  return complex_log({s.re - z.im, s.im + z.re});
}

inline Complex complex_asin(Complex z) {
  if (z.im == 0 && std::fabs(z.re) <= 1) return {std::asin(z.re), 0};
  Complex l = asin_log(z);
  return {l.im, -l.re};
}

inline Complex complex_acos(Complex z) {
  if (z.im == 0 && std::fabs(z.re) <= 1) return {std::acos(z.re), 0};
  Complex l = asin_log(z);
  return {kPi / 2 - l.im, l.re};
}

}  // namespace velk::expr_math
