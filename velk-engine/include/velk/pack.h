// The records of the model pack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velk/expr.h"
#include "velk/json.h"
#include "velk/result.h"
#include "velk/units.h"

namespace velk {

struct CoercedInput;

// A declared bound of a procedure input: `text` is what messages show ("1", "2.5"), `value`
// what is compared.
struct InputBound {
  std::string text;
  double value = 0.0;
};

// One declared input of a procedure.
struct InputSpec {
  std::string symbol;
  std::string kind;     // QuantityKind of a "number" input
  std::string meaning;  // "initial velocity"
  bool required = true;
  std::string type;     // number, integer, boolean, choice, text, vector, matrix, edges or lists
  std::vector<std::string> choices;
  std::optional<InputBound> min;
  std::optional<InputBound> max;
  std::optional<std::uint64_t> min_length;
  std::optional<std::uint64_t> max_length;
};

// One quantity kind: its SI unit text and dimension. A difference kind converts an offset unit
// (degree Celsius) without its offset.
struct QuantityKind {
  std::string name;
  std::string unit;
  Dimension dim;
  bool difference = false;
  // `unit` parsed, when the pack was read and the unit has the kind's dimension: a value given in
  // the kind's own unit needs no parse then. None for a kind made in code.
  std::optional<Unit> si_unit{};
};

struct SymbolDefault {
  double value = 0.0;  // in `unit`
  std::string unit;
  std::optional<std::string> assumption;
  std::vector<std::string> unless;  // situation tags under which the default does not apply
};

// One symbol of a relation.
struct SymbolSpec {
  std::string name;
  std::string kind;
  std::string role = "plain";
  std::string sign = "any";  // "positive", "nonnegative" or "any"
  std::string desc;
  std::optional<SymbolDefault> default_value;
  // The pack's record of `kind`, copied when the pack is read; none when the pack lacks the kind
  // and for a symbol made in code. The pack is read-only after loading, so the copy stays true.
  std::optional<QuantityKind> kind_record{};
};

// One explicit solution of a relation for one symbol.
struct SolvedForm {
  Expr form;
  std::optional<Expr> alt;
  std::vector<Expr> variants;
  std::vector<Expr> terms;
  std::vector<Expr> bounded_terms;
  // eval_bounded of `form` gives exactly its plain value (set when the pack is read).
  bool bounded_is_plain = false;
};

// A formula capability.
struct Relation {
  std::string key;
  std::string name;
  std::string equation;
  std::string lhs;
  std::vector<SymbolSpec> symbols;  // in the order of the document's "order"
  std::vector<std::string> assumptions;
  std::vector<std::string> requires_tags;  // the document's "requires"
  std::vector<std::string> excludes;
  std::vector<Expr> residual_terms;
  std::vector<Expr> residual_bounded;
  std::string family;
  std::vector<std::string> examples;
  // By target symbol; looked up on every solve, so by the short names' own hash.
  std::unordered_map<std::string, std::vector<SolvedForm>, ShortNameHash, std::equal_to<>> forms;
  bool dimensions_consistent = false;
  // residual_bounded holds the residual terms themselves, whose bounded values are their plain
  // values (set when the pack is read).
  bool bounded_terms_are_residual = false;

  const SymbolSpec* symbol(std::string_view name) const;
};

struct OutputSpec {
  std::string symbol;
  std::string kind;
  std::string meaning;
  std::optional<Expr> expr;
};

struct ProcedureCondition {
  std::string text;  // as shown: "r1 > 0"
  Expr diff;         // compared with zero
  std::string op;    // ">", "<", ">=", "<=", "!="
};

struct ProcedureEquation {
  Expr lhs;
  Expr rhs;
};

// A capability with typed inputs and several outputs.
struct Procedure {
  std::string key;
  std::string name;
  std::string method;
  std::string primary;
  std::vector<InputSpec> inputs;
  std::vector<OutputSpec> outputs;
  std::vector<ProcedureCondition> conditions;
  std::vector<ProcedureEquation> equations;
  std::vector<std::string> assumptions;
  std::string structured_example;
  std::string topic;
  std::vector<std::string> keywords;
  std::vector<std::string> templates;
  std::vector<std::string> questions;
  bool native = false;
};

struct PhraseLabel {
  std::string kind;
  std::string role;
};

// What a native procedure's hook gives: outputs with a check measure, a failure with a
// message, or an internal failure without one.
struct NativeOutputs {
  std::vector<std::pair<std::string, Json>> outputs;
  double check = 0.0;
};
struct NativeFailure {
  std::optional<std::string> message;
};
using NativeResult = std::variant<NativeOutputs, NativeFailure>;
// Input symbol -> its typed value.
using TypedInputs = std::unordered_map<std::string, CoercedInput>;
using NativeHook = std::function<NativeResult(std::string_view key, const TypedInputs& typed)>;

// Kind names are looked up for every input of every solve: by the short names' own hash.
using KindMap = std::unordered_map<std::string, QuantityKind, ShortNameHash, std::equal_to<>>;
using LabelMap = std::unordered_map<std::string, PhraseLabel, SymbolNameHash, std::equal_to<>>;

// A number no other pack of the process has held: a new one for every pack made, copied or
// assigned, and for a pack whose contents were moved away.
// A serial that is replaced or destroyed is retired: the caches of what was built for it hear of
// it (see on_pack_retired) and let it go.
class PackSerial {
 public:
  PackSerial() : value_(next()) {}
  PackSerial(const PackSerial&) : value_(next()) {}
  PackSerial(PackSerial&& other) noexcept : value_(next()) { other.renew(); }
  PackSerial& operator=(const PackSerial&) {
    renew();
    return *this;
  }
  PackSerial& operator=(PackSerial&& other) noexcept {
    renew();
    other.renew();
    return *this;
  }
  ~PackSerial() { retire(value_); }
  std::uint64_t value() const { return value_; }

 private:
  static std::uint64_t next() noexcept;
  static void retire(std::uint64_t serial) noexcept;
  void renew() noexcept {
    retire(value_);
    value_ = next();
  }
  std::uint64_t value_;
};

// Called with every retired serial, from the thread that retires it, for as long as the process
// runs; at most four listeners.
using PackRetired = void (*)(std::uint64_t serial) noexcept;
void on_pack_retired(PackRetired listener);

// The loaded model pack; read-only after loading and shared by every thread.
struct Pack {
  std::string model;
  std::string distribution;
  std::string version;
  std::vector<Relation> relations;
  std::vector<Procedure> procedures;
  std::vector<Json> forms;  // documented question forms, as in the document
  Json terms;               // the reader's terms; null when the document has none
  KindMap kinds;
  LabelMap labels;
  NativeHook native_hook;  // empty: no procedure of this model is native
  // Tells this pack from every other pack of the process, whatever its address.
  PackSerial serial;

  const Relation* relation(std::string_view key) const;
  const Procedure* procedure(std::string_view key) const;
  const QuantityKind* kind(std::string_view name) const;
};

// The document's text to a Pack, or the first failure. A relation's "order" naming a symbol
// that "symbols" lacks is a fault of the document and raises a ProgramFault.
Result<Pack> load_pack(std::string_view document);

}  // namespace velk
