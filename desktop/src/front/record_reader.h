// Strict reading of JSON values into records: fields matched by exact name (or, for a record
// written as an array, by position), a field given twice refused, other members skipped, and
// every value checked for its type. Failures name the record and the JSON pointer of the value.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velk/json.h"
#include "velk/result.h"

namespace telmor::records {

// The JSON names every reader uses, so that a reader's file takes them all with the records.
using velk::Json;
using velk::JsonArray;
using velk::Result;

struct Field {
  std::string_view name;
  bool required = false;
};

// One slot per field, in field order; null for a field that is absent.
using FieldValues = std::vector<const velk::Json*>;

// An object's members, or an array's items in field order (an array longer than the field list
// is refused). A required field that is absent is a failure.
velk::Result<FieldValues> read_fields(const velk::Json& value, std::span<const Field> fields, std::string_view record,
                                      const std::string& path);

// "/caps/kinetic_energy" style pointers; "~" and "/" escaped as in RFC 6901.
std::string child_path(const std::string& path, std::string_view key);
std::string child_path(const std::string& path, std::size_t index);

velk::Failure type_failure(const velk::Json& value, std::string_view expected, const std::string& path);

// A string; an absent value takes the fallback (a failure when none is given).
velk::Result<std::string> read_text(const velk::Json* value, const std::string& path);
velk::Result<std::string> read_text_or_empty(const velk::Json* value, const std::string& path);
// Absent or null: none; otherwise a string.
velk::Result<std::optional<std::string>> read_optional_text(const velk::Json* value, const std::string& path);
// An array of exactly `count` strings.
velk::Result<std::vector<std::string>> read_text_tuple(const velk::Json& value, std::size_t count,
                                                       const std::string& path);
// Absent: an empty array; otherwise the value must be an array.
velk::Result<const velk::JsonArray*> read_array(const velk::Json* value, const std::string& path);

}  // namespace telmor::records
