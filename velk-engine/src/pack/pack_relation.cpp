// One formula relation of the pack: its symbols (in the order of "order"), solved forms and
// residual terms. Every expression becomes an Expr here, so solving never reads JSON nodes.
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "velk/fault.h"
#include "velk/pack.h"
#include "expr/expr_analysis.h"
#include "pack/pack_read.h"

namespace velk {
namespace {

Result<std::optional<SymbolDefault>> read_default(const Json& spec, const std::string& key) {
  const Json& value = spec["default"];
  if (!value.is_object()) return std::optional<SymbolDefault>();
  SymbolDefault result;
  const Json& number = value["value"];
  if (number.is_number()) {
    // A number beyond the double range has no value; the pack means nothing by it.
    const double x = number.as_double();
    result.value = std::isfinite(x) ? x : 0.0;
  } else if (number.is_string()) {
    VELK_TRY_ASSIGN(result.value, pack_float_text(number.as_string()));
  } else {
    return fail(key + ": bad default");
  }
  result.unit = pack_string(value, "unit");
  if (const Json& assumption = value["assumption"]; assumption.is_string()) result.assumption = assumption.as_string();
  result.unless = pack_string_list(value, "unless");
  return std::optional<SymbolDefault>(std::move(result));
}

Result<SymbolSpec> read_symbol(const std::string& name, const Json& spec, const std::string& key) {
  SymbolSpec symbol;
  VELK_TRY_ASSIGN(symbol.default_value, read_default(spec, key));
  if (std::string role = pack_string(spec, "role"); !role.empty()) symbol.role = std::move(role);
  if (std::string sign = pack_string(spec, "sign"); !sign.empty()) symbol.sign = std::move(sign);
  symbol.name = name;
  symbol.kind = pack_string(spec, "kind");
  symbol.desc = pack_string(spec, "desc");
  return symbol;
}

Result<std::vector<SymbolSpec>> read_symbols(const Json& relation, const std::string& key) {
  const Json& symbols = relation["symbols"];
  if (!symbols.is_object()) return fail("no symbols");
  std::vector<SymbolSpec> list;
  for (const std::string& name : pack_string_list(relation, "order")) {
    const Json* spec = symbols.find(name);
    // "order" and "symbols" are written together; a name without data is a broken document.
    if (!spec) throw ProgramFault("no entry found for key");
    VELK_TRY(symbol, read_symbol(name, *spec, key));
    list.push_back(std::move(symbol));
  }
  return list;
}

Result<SolvedForm> read_solved_form(const Json& value) {
  SolvedForm solved{expr_number(0), std::nullopt, {}, {}, {}};
  if (const Json& alt = value["alt"]; alt.is_object()) {
    VELK_TRY_ASSIGN(solved.alt, expr_from_json(alt));
  }
  if (const Json& variants = value["variants"]; variants.is_array()) {
    VELK_TRY_ASSIGN(solved.variants, expr_list_from_json(variants));
  }
  VELK_TRY_ASSIGN(solved.form, expr_from_json(value["form"]));
  VELK_TRY_ASSIGN(solved.terms, pack_expr_list(value["terms"]));
  VELK_TRY_ASSIGN(solved.bounded_terms, pack_expr_list(value["bounded_terms"]));
  return solved;
}

using FormMap = decltype(Relation::forms);

Result<FormMap> read_forms(const Json& relation) {
  const Json& forms = relation["forms"];
  if (!forms.is_object()) return fail("no forms");
  FormMap map;
  for (const JsonMember& member : forms.as_object()) {
    if (!member.value.is_array()) return fail("bad forms");
    std::vector<SolvedForm> list;
    list.reserve(member.value.size());
    for (const Json& element : member.value.as_array()) {
      VELK_TRY(solved, read_solved_form(element));
      list.push_back(std::move(solved));
    }
    map.insert_or_assign(member.key, std::move(list));
  }
  return map;
}

void set_slots(std::vector<Expr>& trees, std::span<const std::string_view> names) {
  for (Expr& tree : trees) set_symbol_slots(tree, names);
}

// The trees the solver evaluates read their symbols by their place in the symbol list (a
// form's terms are not evaluated, and keep reading by name).
void set_relation_slots(Relation& relation) {
  std::vector<std::string_view> names;
  names.reserve(relation.symbols.size());
  for (const SymbolSpec& symbol : relation.symbols) names.push_back(symbol.name);
  for (auto& [target, forms] : relation.forms) {
    for (SolvedForm& form : forms) {
      set_symbol_slots(form.form, names);
      if (form.alt) set_symbol_slots(*form.alt, names);
      set_slots(form.variants, names);
    }
  }
  set_slots(relation.residual_terms, names);
  set_slots(relation.residual_bounded, names);
}

// What the solver may take from one evaluation for another: the facts are the trees', so they are
// found once here.
void set_evaluation_facts(Relation& relation) {
  for (auto& [target, forms] : relation.forms) {
    for (SolvedForm& form : forms) form.bounded_is_plain = bounded_value_is_plain(form.form);
  }
  bool plain = same_trees(relation.residual_bounded, relation.residual_terms);
  for (const Expr& term : relation.residual_terms) plain = plain && bounded_value_is_plain(term);
  relation.bounded_terms_are_residual = plain;
}

}  // namespace

Result<Relation> read_relation(const Json& value) {
  Relation relation;
  // The key names the relation in a bad default's message before the key itself is read.
  VELK_TRY_ASSIGN(relation.symbols, read_symbols(value, pack_string(value, "key")));
  VELK_TRY(forms, read_forms(value));
  relation.forms = std::move(forms);

  relation.key = pack_string(value, "key");
  relation.name = pack_string(value, "name");
  relation.equation = pack_string(value, "equation");
  relation.lhs = pack_string(value, "lhs");
  relation.assumptions = pack_string_list(value, "assumptions");
  relation.requires_tags = pack_string_list(value, "requires");
  relation.excludes = pack_string_list(value, "excludes");
  relation.dimensions_consistent = value["dimensions_consistent"].bool_or(false);
  VELK_TRY_ASSIGN(relation.residual_terms, pack_expr_list(value["residual_terms"]));
  VELK_TRY_ASSIGN(relation.residual_bounded, pack_expr_list(value["residual_bounded"]));
  relation.family = pack_string(value, "family");
  relation.examples = pack_string_list(value, "examples");
  set_relation_slots(relation);
  set_evaluation_facts(relation);
  return relation;
}

}  // namespace velk
