// Unit texts: the parser, and the quantity writer that takes a unit text.
#include <cmath>

#include "fuzz_target.h"
#include "velk/units.h"

CORVEL_FUZZ_TARGET(units) {
  const velk::Result<velk::Unit> unit = velk::parse_unit(data);
  if (unit) {
    // What the parser accepts is usable: a finite, non-zero scale.
    if (!std::isfinite(unit->scale) || unit->scale == 0) __builtin_trap();
  }
  (void)velk::unit_symbol(data);
  (void)velk::format_quantity(1500.0, data);
  (void)velk::parse_rational(data);
}
