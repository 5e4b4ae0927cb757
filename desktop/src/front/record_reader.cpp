/*
 * Matches parsed JSON against a list of expected fields and turns the matches into C++ values, or
 * into a failure that says what was wrong and where. read_fields yields one pointer per field, in
 * the order of the field list, with a null pointer for an absent one. The other readers take such
 * pointers and each decides what absence means. The pointers refer into the JSON passed in, which
 * must outlive them. Callers extend the path with child_path as they descend, so that messages
 * name the exact place.
 */
#include "front/record_reader.h"

#include <fmt/format.h>

namespace telmor::records {
namespace {

std::string_view kind_name(const velk::Json& value) {
  switch (value.kind()) {
    case velk::JsonKind::Null: return "null";
    case velk::JsonKind::Bool: return "boolean";
    case velk::JsonKind::Number: return "number";
    case velk::JsonKind::String: return "string";
    case velk::JsonKind::Array: return "array";
    case velk::JsonKind::Object: return "object";
  }
  return "value";
}

std::string place(const std::string& path) { return path.empty() ? "the document" : path; }

}  // namespace

// Escapes the key as JSON Pointer does, so a slash inside a key is not read as another level: key
// a/b under /x gives /x/a~1b.
std::string child_path(const std::string& path, std::string_view key) {
  std::string out = path + "/";
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string child_path(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// A number where text belongs at /title gives "invalid type: number, expected a string at /title".
velk::Failure type_failure(const velk::Json& value, std::string_view expected, const std::string& path) {
  return velk::fail(fmt::format("invalid type: {}, expected {} at {}", kind_name(value), expected, place(path)));
}

velk::Result<FieldValues> read_fields(const velk::Json& value, std::span<const Field> fields, std::string_view record,
                                      const std::string& path) {
  FieldValues found(fields.size(), nullptr);
  if (value.is_object()) {
    // A key that matches no field is skipped without an error, so only known fields are checked
    // for duplicates.
    for (const velk::JsonMember& member : value.as_object()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name != member.key) continue;
        if (found[i] != nullptr) {
          return velk::fail(fmt::format("duplicate field `{}` in struct {} at {}", member.key, record, place(path)));
        }
        found[i] = &member.value;
        break;
      }
    }
  } else if (value.is_array()) {
    const velk::JsonArray& items = value.as_array();
    // An array fills the fields by position. A shorter one is accepted here and leaves the last
    // slots null: two items for three fields fail below only if the third is required.
    if (items.size() > fields.size()) {
      return velk::fail(fmt::format("invalid length {}, expected struct {} with {} elements at {}", items.size(),
                                    record, fields.size(), place(path)));
    }
    for (std::size_t i = 0; i < items.size(); ++i) found[i] = &items[i];
  } else {
    return type_failure(value, fmt::format("struct {}", record), path);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A key present with a JSON null has a slot and passes this check; the reader of its value
    // decides whether null is allowed.
    if (fields[i].required && found[i] == nullptr) {
      return velk::fail(fmt::format("missing field `{}` in struct {} at {}", fields[i].name, record, place(path)));
    }
  }
  return found;
}

velk::Result<std::string> read_text(const velk::Json* value, const std::string& path) {
  if (value == nullptr || !value->is_string()) {
    return type_failure(value == nullptr ? velk::Json() : *value, "a string", path);
  }
  return value->as_string();
}

velk::Result<std::string> read_text_or_empty(const velk::Json* value, const std::string& path) {
  // Only an absent field becomes empty text; an explicit null is still a type failure.
  if (value == nullptr) return std::string();
  return read_text(value, path);
}

velk::Result<std::optional<std::string>> read_optional_text(const velk::Json* value, const std::string& path) {
  // Here absence and an explicit null mean the same, but any other value that is not text still
  // fails.
  if (value == nullptr || value->is_null()) return std::optional<std::string>();
  VELK_TRY(text, read_text(value, path));
  return std::optional<std::string>(std::move(text));
}

velk::Result<std::vector<std::string>> read_text_tuple(const velk::Json& value, std::size_t count,
                                                       const std::string& path) {
  if (!value.is_array()) return type_failure(value, fmt::format("a tuple of {} strings", count), path);
  const velk::JsonArray& items = value.as_array();
  if (items.size() != count) {
    return velk::fail(fmt::format("invalid length {}, expected a tuple of {} strings at {}", items.size(), count,
                                  place(path)));
  }
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The index goes into the path, so a failure names the element and not just the tuple.
    VELK_TRY(text, read_text(&items[i], child_path(path, i)));
    texts.push_back(std::move(text));
  }
  return texts;
}

velk::Result<const velk::JsonArray*> read_array(const velk::Json* value, const std::string& path) {
  // Static, so the pointer returned for an absent field stays valid after the call. An explicit
  // null is not treated as empty and fails below.
  static const velk::JsonArray kEmpty;
  if (value == nullptr) return &kEmpty;
  if (!value->is_array()) return type_failure(*value, "a sequence", path);
  return &value->as_array();
}

}  // namespace telmor::records
