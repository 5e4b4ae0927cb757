// Expression trees as a pack writes them in JSON, read and evaluated both ways.
#include "fuzz_target.h"
#include "velk/expr.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(expressions) {
  const velk::Result<velk::Json> json = velk::parse_json(data);
  if (!json) return;
  static const velk::SymbolValues values = {
      {"x", 1.5}, {"y", -2.0}, {"z", 0.0}, {"t", 1e-300}, {"m", 1e300}, {"g", 9.80665},
  };
  if (const velk::Result<velk::Expr> expr = velk::expr_from_json(*json)) {
    (void)velk::eval_complex(*expr, values);
    (void)velk::eval_bounded(*expr, values);
  }
  if (const velk::Result<std::vector<velk::Expr>> list = velk::expr_list_from_json(*json)) {
    for (const velk::Expr& e : *list) (void)velk::eval_bounded(e, values);
  }
}
