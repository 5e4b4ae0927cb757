#include "figures/declared.h"

namespace velk {

const FigureInputSpec* declared_for(const FigureContext& context, std::string_view name) {
  for (const FigureInputSpec& spec : context.declared_inputs) {
    if (spec.symbol == name) return &spec;
  }
  return nullptr;
}

CoercedInput coerce_declared(const FigureInputSpec& spec, const InputValue& value) {
  InputSpec made;
  made.symbol = spec.symbol;
  made.type = spec.type;
  made.choices = spec.choices;
  return coerce_input(made, value);
}

}  // namespace velk
