// Python's number and literal texts.
//
//   digits of a double   the platform's exact scientific conversion, split into digits and exponent
//   float_repr           repr(float), from fmt's shortest conversion
//   format_sig           "%.{n}g" (append_sig: onto a text)
//   py_repr_str          repr(str)
//   py_repr_value        the Python literal of a JSON value
#include "velk/num.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/compile.h>

#include "velk/json.h"

namespace velk {
namespace {

// Room for "d.", 17 digits of a shortest conversion, "e-324" and slack.
constexpr std::size_t kShortBuffer = 64;

// The significand digits and the decimal exponent of the first digit: x = d1.d2d3... * 10^k.
struct Decimal {
  std::string_view digits;
  int exponent;
};

// Splits to_chars' scientific output ("d.ddde+XX" or "de+XX") held in text[0, length). The lead
// digit is moved over the point so that the digits are contiguous, without a copy.
Decimal split_scientific(char* text, std::size_t length) {
  const std::string_view view(text, length);
  const std::size_t e = view.find('e');
  int exponent = 0;
  const char* exp_begin = text + e + 1;
  if (*exp_begin == '+') ++exp_begin;
  std::from_chars(exp_begin, text + length, exponent);
  if (e > 1) {
    text[1] = text[0];
    return {std::string_view(text + 1, e - 1), exponent};
  }
  return {std::string_view(text, 1), exponent};
}

// "e", the sign always, and at least two digits: Python's exponent suffix (e-05, e+16, e+300).
void append_exponent(std::string& out, int k) {
  out += 'e';
  out += k < 0 ? '-' : '+';
  const unsigned magnitude = static_cast<unsigned>(k < 0 ? -k : k);
  if (magnitude < 10) out += '0';
  char buffer[8];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  out.append(buffer, written.ptr);
}

// Mantissa "d" or "d.ddd", then the exponent suffix.
void append_scientific(std::string& out, std::string_view digits, int k) {
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits.substr(1));
  }
  append_exponent(out, k);
}

std::string_view strip_trailing_zeros(std::string_view digits, std::size_t keep) {
  std::size_t end = digits.size();
  while (end > keep && digits[end - 1] == '0') --end;
  return digits.substr(0, end);
}

// NaN and the infinities are spelt as Python spells them; NaN has no sign.
const char* non_finite_text(double x) {
  if (std::isnan(x)) return "nan";
  return x > 0 ? "inf" : "-inf";
}

void append_hex_escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

std::string number_literal(const Json& value) {
  if (const std::optional<std::int64_t> whole = value.as_int64()) return std::to_string(*whole);
  const double x = value.as_double();
  // A text that overflows has no float literal of its own; Python's float() would refuse it too.
  if (!std::isfinite(x)) return "nan";
  return float_repr(x);
}

void append_value(std::string& out, const Json& value);

void append_items(std::string& out, const JsonArray& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_value(out, items[i]);
  }
  out += ']';
}

void append_members(std::string& out, const JsonObject& members) {
  out += '{';
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) out += ", ";
    out += py_repr_str(members[i].key);
    out += ": ";
    append_value(out, members[i].value);
  }
  out += '}';
}

void append_value(std::string& out, const Json& value) {
  switch (value.kind()) {
    case JsonKind::Null: out += "None"; return;
    case JsonKind::Bool: out += value.as_bool() ? "True" : "False"; return;
    case JsonKind::Number: out += number_literal(value); return;
    case JsonKind::String: out += py_repr_str(value.as_string()); return;
    case JsonKind::Array: append_items(out, value.as_array()); return;
    case JsonKind::Object: append_members(out, value.as_object()); return;
  }
}

std::size_t decimal_digits(std::uint64_t v) {
  std::size_t digits = 1;
  for (; v >= 10; v /= 10) ++digits;
  return digits;
}

// A zero, or a whole number of at most n digits below 2^53 (so exact), appended as it is written,
// with its sign; false for any other number. The digits go straight into `out`: bytes written one
// by one into a buffer and copied on at once would be read back before they could be forwarded.
bool append_whole(std::string& out, double x, unsigned n) {
  const double magnitude = std::fabs(x);
  if (!(magnitude < 9007199254740992.0)) return false;
  // Below 2^53 the conversion truncates exactly, so the way back says whether it was whole. The
  // signed conversions are single instructions.
  const auto whole = static_cast<std::int64_t>(magnitude);
  if (static_cast<double>(whole) != magnitude) return false;
  const std::size_t digits = decimal_digits(static_cast<std::uint64_t>(whole));
  if (magnitude != 0 && digits > n) return false;
  const std::size_t sign = std::signbit(x) ? 1 : 0;
  const std::size_t at = out.size();
  out.resize(at + sign + digits);
  char* text = out.data() + at;
  if (sign) *text++ = '-';
  std::to_chars(text, text + digits, static_cast<std::uint64_t>(whole));
  return true;
}

}  // namespace

std::string float_repr(double x) {
  if (!std::isfinite(x)) return non_finite_text(x);
  // A whole number below 2^53 has at most 16 digits, all in plain notation.
  if (std::string whole; append_whole(whole, x, 16)) {
    whole += ".0";
    return whole;
  }
  // fmt's shortest form is Python's, plain from 1e-4 to below 1e16, but for the ".0" that repr
  // gives a plain whole number.
  char buffer[kShortBuffer];
  char* end = fmt::format_to(buffer, FMT_COMPILE("{}"), x);
  if (std::none_of(buffer, end, [](char c) { return c == '.' || c == 'e'; })) {
    *end++ = '.';
    *end++ = '0';
  }
  return std::string(buffer, end);
}

std::string format_sig(double x, unsigned n) {
  std::string out;
  append_sig(out, x, n);
  return out;
}

void append_sig(std::string& out, double x, unsigned n) {
  if (!std::isfinite(x)) {
    out += non_finite_text(x);
    return;
  }
  if (n == 0) n = 1;  // outside the contract; read as %g reads a zero precision
  if (append_whole(out, x, n)) return;

  if (std::signbit(x)) out += '-';

  // "d." + n - 1 digits + "e-324"; precise conversions of up to 65,536 digits go to the heap.
  char small[kShortBuffer];
  std::string large;
  char* buffer = small;
  std::size_t size = sizeof small;
  if (n + 16 > size) {
    large.resize(n + 16);
    buffer = large.data();
    size = large.size();
  }
  const auto written = std::to_chars(buffer, buffer + size, std::fabs(x), std::chars_format::scientific,
                                     static_cast<int>(n - 1));
  const auto [digits, k] = split_scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

  // %g chooses scientific form when the rounded exponent is below -4 or not below the precision.
  if (k < -4 || k >= static_cast<long long>(n)) {
    out.reserve(out.size() + digits.size() + 8);
    append_scientific(out, strip_trailing_zeros(digits, 1), k);
  } else if (k < 0) {
    const std::string_view kept = strip_trailing_zeros(digits, 1);
    out += "0.";
    out.append(static_cast<std::size_t>(-k - 1), '0');
    out.append(kept);
  } else {
    const std::size_t whole = static_cast<std::size_t>(k) + 1;
    const std::string_view kept = strip_trailing_zeros(digits, whole);
    out.append(kept.substr(0, whole));
    if (kept.size() > whole) {
      out += '.';
      out.append(kept.substr(whole));
    }
  }
}

std::string zero_digits(unsigned n) { return std::string(n, '0'); }

std::string py_repr_str(std::string_view text) {
  const bool has_apostrophe = text.find('\'') != std::string_view::npos;
  const bool has_quote = text.find('"') != std::string_view::npos;
  const char quote = has_apostrophe && !has_quote ? '"' : '\'';

  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (ch == quote) {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      append_hex_escape(out, c);
    } else {
      out += ch;  // bytes of non-ASCII characters pass through unchanged
    }
  }
  out += quote;
  return out;
}

std::string py_repr_value(const Json& value) {
  std::string out;
  append_value(out, value);
  return out;
}

}  // namespace velk
