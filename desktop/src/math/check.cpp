// The check of formula trees: a table of tags with their argument counts and kinds.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "math/formula.h"

namespace telmor {
namespace {

// What an argument must be.
enum class Arg : char {
  Text = 'T',         // a string
  Node = 'N',         // a node
  NodeOrNull = 'n',   // a node, or null (a missing limit)
  Row = 'R',          // an array of nodes
  Em = 'E',           // a finite number
  Rows = 'M',         // an array of arrays of nodes
};

// Stands for no upper limit, since no count can be greater.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

struct TagRule {
  std::string_view tag;
  std::size_t min_args;
  std::size_t max_args;
  std::string_view args;     // Arg letters; arguments past these are not examined
  bool bare_faults_on_args;  // with no argument, the first argument's fault rather than "unknown node"
};

// The letters are cast straight to Arg, so each must be one of its values. An optional argument is
// listed too: "q" takes one or two nodes, and check_formula stops at whichever ends first, the
// letters or the arguments.
constexpr std::array kRules{
    TagRule{"g", 1, kAny, "R", true},    TagRule{"i", 1, kAny, "T", true},
    TagRule{"k", 1, kAny, "T", true},    TagRule{"n", 1, kAny, "T", true},
    TagRule{"o", 1, kAny, "T", true},    TagRule{"p", 1, kAny, "T", true},
    TagRule{"r", 1, kAny, "T", true},    TagRule{"t", 1, kAny, "T", true},
    TagRule{"s", 1, kAny, "E", true},    TagRule{"f", 2, kAny, "NN", false},
    TagRule{"q", 1, kAny, "NN", false},  TagRule{"^", 2, 2, "NN", false},
    TagRule{"_", 2, 2, "NN", false},     TagRule{"^_", 3, 3, "NNN", false},
    TagRule{"L", 3, 3, "Tnn", false},    TagRule{"a", 2, 2, "TN", false},
    TagRule{"d", 3, 3, "TTN", false},    TagRule{"m", 3, kAny, "MTT", false},
};

const TagRule* rule_for(std::string_view tag) {
  for (const TagRule& rule : kRules) {
    if (rule.tag == tag) return &rule;
  }
  return nullptr;
}

// The size is tested before front(), which an empty array does not have.
bool is_node(const Formula& value) {
  return value.is_array() && value.size() > 0 && value.as_array().front().is_string();
}

// The caller has already made sure that items is an array. The first fault ends the walk.
std::optional<std::string> check_row(const Formula& items) {
  for (const Formula& item : items.as_array()) {
    if (auto fault = check_formula(item)) return fault;
  }
  return std::nullopt;
}

// Only a fault in the argument's own kind carries this tag. A fault inside a nested node comes
// back unchanged and names the inner tag: an "f" whose numerator is ["i", 3] reports "i: text".
std::optional<std::string> check_argument(std::string_view tag, Arg kind, const Formula& value) {
  const std::string name(tag);
  switch (kind) {
    case Arg::Text:
      if (!value.is_string()) return name + ": text";
      return std::nullopt;
    case Arg::Node:
      return check_formula(value);
    case Arg::NodeOrNull:
      if (value.is_null()) return std::nullopt;
      return check_formula(value);
    case Arg::Row:
      if (!value.is_array()) return name + ": row";
      return check_row(value);
    case Arg::Em:
      // The type is tested first, so as_double is asked only of a number.
      if (!value.is_number() || !std::isfinite(value.as_double())) return name + ": em";
      return std::nullopt;
    case Arg::Rows:
      if (!value.is_array()) return name + ": rows";
      for (const Formula& row : value.as_array()) {
        if (!row.is_array()) return name + ": row";
        if (auto fault = check_row(row)) return fault;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Gives an empty view for anything that is not a node. The result is a view and not a copy, so the
// node must outlive it.
std::string_view formula_tag(const Formula& node) {
  return is_node(node) ? std::string_view(node.as_array().front().as_string()) : std::string_view();
}

std::optional<std::string> check_formula(const Formula& node) {
  if (!is_node(node)) return "not a node: " + velk::write_json(node);
  const velk::JsonArray& items = node.as_array();
  const std::string& tag = items.front().as_string();
  const std::size_t count = items.size() - 1;
  const TagRule* rule = rule_for(tag);
  // This has to come before the count test, which would otherwise catch the same nodes, as their
  // min_args is 1. ["g"] gives "g: row" and ["s"] gives "s: em", while ["f"] goes on to "unknown
  // node f with 0 arguments".
  if (rule != nullptr && count == 0 && rule->bare_faults_on_args) {
    return tag + ": " + (rule->args == "R" ? "row" : rule->args == "E" ? "em" : "text");
  }
  if (rule == nullptr || count < rule->min_args || count > rule->max_args) {
    return "unknown node " + tag + " with " + std::to_string(count) + " arguments";
  }
  for (std::size_t i = 0; i < rule->args.size() && i < count; ++i) {
    // The tag sits at index 0, so argument i is item i + 1. Nested nodes come back into
    // check_formula from here, which is how the whole tree gets checked.
    if (auto fault = check_argument(tag, static_cast<Arg>(rule->args[i]), items[i + 1])) return fault;
  }
  return std::nullopt;
}

}  // namespace telmor
