// Number and list texts: decimal reading, Python's float() and the list and matrix splitters.
#include <cstring>

#include "coerce/coerce.h"
#include "fuzz_target.h"
#include "velk/num.h"
#include "velk/decimal.h"

CORVEL_FUZZ_TARGET(numbers) {
  (void)velk::read_decimal_prefix(data);
  (void)velk::parse_decimal(data);
  (void)velk::looks_like_integer(data);
  (void)velk::split_list_text(data);
  (void)velk::split_matrix_text(data);
  (void)velk::py_repr_str(data);
  if (const std::optional<double> x = velk::parse_py_float(data)) {
    (void)velk::float_repr(*x);
    (void)velk::format_sig(*x, 6);
  }
  // Any eight bytes as a double, NaN payloads and subnormals included.
  if (data.size() >= sizeof(double)) {
    double x;
    std::memcpy(&x, data.data(), sizeof x);
    const std::string repr = velk::float_repr(x);
    (void)velk::format_sig(x, static_cast<unsigned>(data[sizeof(double) - 1]) % 20);
    (void)velk::parse_py_float(repr);
  }
}
