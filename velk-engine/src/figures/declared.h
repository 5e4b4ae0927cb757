// Declared inputs as the figure families look them up and read them.
#pragma once

#include <string_view>

#include "coerce/coerce.h"
#include "velk/figures.h"

namespace velk {

// The first declared input of that symbol; none when the capability declares no such input.
const FigureInputSpec* declared_for(const FigureContext& context, std::string_view name);
// The input coerced to its declared type (vector, matrix, edges ...).
CoercedInput coerce_declared(const FigureInputSpec& spec, const InputValue& value);

// Every number of the rows is finite (an input may write inf or nan).
bool all_finite(const CoercedMatrix& rows);
bool all_finite(const std::vector<double>& numbers);

}  // namespace velk
