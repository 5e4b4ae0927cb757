// A capability's input fields: the symbols or typed inputs of the pack, the units of their
// kinds, and the worked example of the description, joined by the capability id.
#include <algorithm>
#include <utility>

#include "front/data.h"
#include "corvel/lib.h"
#include "velk/pack.h"

namespace telmor {
namespace {

std::string si_unit_of(const velk::Pack& pack, std::string_view kind) {
  const velk::QuantityKind* found = pack.kind(kind);
  return found == nullptr ? std::string() : found->unit;
}

// Value and unit from the worked example; without an entry, no value and the SI unit.
void fill_example(InputField& field, const CapData* cap) {
  field.unit = field.si_unit;
  if (cap != nullptr) {
    const auto entry = cap->example.find(field.symbol);
    if (entry != cap->example.end()) {
      field.value = entry->second.value;
      if (!entry->second.unit.empty()) field.unit = entry->second.unit;
    }
  }
  field.example_value = field.value;
  field.example_unit = field.unit;
}

InputField relation_field(const velk::Pack& pack, const velk::SymbolSpec& symbol, const CapData* cap) {
  InputField field;
  field.symbol = symbol.name;
  field.meaning = symbol.desc;
  if (field.meaning.empty()) {
    field.meaning = symbol.kind;
    std::replace(field.meaning.begin(), field.meaning.end(), '_', ' ');
  }
  field.si_unit = si_unit_of(pack, symbol.kind);
  field.type = "number";
  field.required = !symbol.default_value.has_value();
  fill_example(field, cap);
  return field;
}

InputField procedure_field(const velk::Pack& pack, const velk::InputSpec& input, const CapData* cap) {
  InputField field;
  field.symbol = input.symbol;
  field.meaning = input.meaning;
  field.si_unit = si_unit_of(pack, input.kind);
  field.type = input.type.empty() ? "number" : input.type;
  field.choices = input.choices;
  field.required = input.required;
  fill_example(field, cap);
  return field;
}

}  // namespace

std::optional<CapabilityInfo> capability_info(const velk::Pack& pack, const ModelDescription& description,
                                              std::string_view id) {
  const auto described = description.caps.find(id);
  const CapData* cap = described == description.caps.end() ? nullptr : &described->second;

  CapabilityInfo info;
  info.id = std::string(id);
  if (const velk::Relation* relation = pack.relation(id)) {
    for (const velk::SymbolSpec& symbol : relation->symbols) info.inputs.push_back(relation_field(pack, symbol, cap));
    // The description's target only when it names a symbol; the lhs otherwise.
    std::string target = relation->lhs;
    if (cap != nullptr && cap->target && relation->symbol(*cap->target) != nullptr) target = *cap->target;
    info.target = target;
    info.default_target = std::move(target);
    info.formula = true;
    return info;
  }
  if (const velk::Procedure* procedure = pack.procedure(id)) {
    for (const velk::InputSpec& input : procedure->inputs) info.inputs.push_back(procedure_field(pack, input, cap));
    info.formula = false;
    return info;
  }
  return std::nullopt;
}

std::optional<CapabilityInfo> capability_by_name(std::string_view id) {
  const velk::Model& model = corvel::model();
  return capability_info(model.pack, model_description(), id);
}

}  // namespace telmor
