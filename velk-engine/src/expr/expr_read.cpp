// expr_from_json: the pack's one-key JSON nodes -> Expr. Members are tried in a fixed order;
// the first failure in document order is the failure of the whole tree.
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "velk/expr.h"
#include "velk/json.h"

namespace velk {
namespace {

struct FunctionName {
  std::string_view name;
  ExprFunction function;
};

constexpr std::array<FunctionName, 15> kFunctions{{
    {"sin", ExprFunction::Sin},
    {"cos", ExprFunction::Cos},
    {"tan", ExprFunction::Tan},
    {"asin", ExprFunction::Asin},
    {"acos", ExprFunction::Acos},
    {"atan", ExprFunction::Atan},
    {"exp", ExprFunction::Exp},
    {"expm1", ExprFunction::Expm1},
    {"log", ExprFunction::Log},
    {"log1p", ExprFunction::Log1p},
    {"Abs", ExprFunction::Abs},
    {"sinh", ExprFunction::Sinh},
    {"cosh", ExprFunction::Cosh},
    {"tanh", ExprFunction::Tanh},
    {"LambertW", ExprFunction::LambertW},
}};

std::optional<ExprFunction> function_named(std::string_view name) {
  for (const FunctionName& f : kFunctions) {
    if (f.name == name) return f.function;
  }
  return std::nullopt;
}

// Shortest round-trip digits, never in exponent form, no ".0" on whole numbers: "2", "0.5", "-1.5".
std::string plain_decimal(double x) {
  char buffer[512];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// An element of a "q" or "c" pair: the fallback when missing, not a number or not finite.
double pair_element(const Json& pair, std::size_t index, double fallback) {
  const Json& element = pair[index];
  if (!element.is_number()) return fallback;
  double x = element.as_double();
  return std::isfinite(x) ? x : fallback;
}

Result<Expr> read_call(const Json& f, const Json& a) {
  std::string name = f.is_string() ? f.as_string() : std::string();
  std::optional<ExprFunction> function = function_named(name);
  if (!function) return fail("unsupported function " + name);
  if (*function == ExprFunction::LambertW) {
    if (!a.is_array() || a.size() < 1 || a.size() > 2) return fail("bad LambertW arguments");
    if (a.size() == 2) {
      const Json& branch = a[1]["n"];
      if (!branch.is_number()) return fail("bad LambertW branch");
      double k = branch.as_double();
      if (k == -1) {
        function = ExprFunction::LambertWLower;
      } else if (k != 0) {
        return fail("unsupported LambertW branch " + plain_decimal(k));
      }
    }
  }
  VELK_TRY(args, expr_list_from_json(a));
  // The evaluators read the first argument; a call without one has no meaning.
  if (args.empty()) return fail("bad " + name + " arguments");
  return Expr{Expr::Call{*function, std::move(args)}};
}

Result<Expr> read_power(const Json& operands) {
  VELK_TRY(items, expr_list_from_json(operands));
  if (items.size() < 2) return fail("bad power");
  // Only the last two count: a longer list is read as its last base and exponent.
  Expr exponent = std::move(items.back());
  Expr base = std::move(items[items.size() - 2]);
  return expr_power(std::move(base), std::move(exponent));
}

Result<Expr> read_number(const Json& n) {
  if (!n.is_number()) return fail("bad number");
  double x = n.as_double();
  if (!std::isfinite(x)) return fail("bad number");
  return expr_number(x);
}

Result<Expr> read_constant(const std::string& name) {
  if (name == "e") return expr_number(2.718281828459045);
  if (name == "pi") return expr_number(3.141592653589793);
  return fail("unknown constant " + name);
}

Result<Expr> read_rational(const Json& q) { return expr_rational(pair_element(q, 0, 0), pair_element(q, 1, 1)); }

Result<Expr> read_complex(const Json& c) {
  if (!c.is_array()) return fail("bad complex");
  return expr_complex(pair_element(c, 0, 0), pair_element(c, 1, 0));
}

Result<Expr> read_symbol(const Json& s) {
  if (!s.is_string()) return fail("bad symbol");
  return expr_symbol(s.as_string());
}

Result<Expr> read_sum(const Json& terms) {
  VELK_TRY(list, expr_list_from_json(terms));
  return expr_sum(std::move(list));
}

Result<Expr> read_product(const Json& factors) {
  VELK_TRY(list, expr_list_from_json(factors));
  return expr_product(std::move(list));
}

Failure unknown_node() { return fail("unknown expression node"); }

// A node of one member, as the common node is: its name alone decides, as the ordered search of
// expr_from_json would. "k" and "q" count only with a text and a list; "f" needs "a" beside it.
Result<Expr> one_member_node(const JsonMember& member) {
  const std::string& key = member.key;
  const Json& value = member.value;
  if (key.size() != 1) return unknown_node();
  switch (key[0]) {
    case 'n': return read_number(value);
    case 'k': return value.is_string() ? read_constant(value.as_string()) : Result<Expr>(unknown_node());
    case 'q': return value.is_array() ? read_rational(value) : Result<Expr>(unknown_node());
    case 'c': return read_complex(value);
    case 's': return read_symbol(value);
    case '+': return read_sum(value);
    case '*': return read_product(value);
    case '^': return read_power(value);
    default: return unknown_node();
  }
}

}  // namespace

Result<Expr> expr_from_json(const Json& value) {
  if (!value.is_object()) return fail("an expression node must be an object");
  if (value.size() == 1) return one_member_node(value.as_object().front());
  if (const Json* n = value.find("n")) return read_number(*n);
  if (const Json* k = value.find("k"); k && k->is_string()) return read_constant(k->as_string());
  if (const Json* q = value.find("q"); q && q->is_array()) return read_rational(*q);
  if (const Json* c = value.find("c")) return read_complex(*c);
  if (const Json* s = value.find("s")) return read_symbol(*s);
  if (const Json* terms = value.find("+")) return read_sum(*terms);
  if (const Json* factors = value.find("*")) return read_product(*factors);
  if (const Json* operands = value.find("^")) return read_power(*operands);
  const Json* f = value.find("f");
  const Json* a = value.find("a");
  if (f && a) return read_call(*f, *a);
  return unknown_node();
}

Result<std::vector<Expr>> expr_list_from_json(const Json& value) {
  if (!value.is_array()) return fail("bad list");
  std::vector<Expr> items;
  items.reserve(value.size());
  for (const Json& element : value.as_array()) {
    VELK_TRY(item, expr_from_json(element));
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace velk
