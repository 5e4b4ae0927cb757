/*
 * Makes and walks the Python-like values. Each factory emplaces its payload by variant index, and
 * kind() casts that index to PyKind, so the variant's alternatives, the enum and the numbers used
 * here must keep the same order. Texts, sequences and matches sit behind shared pointers, which is
 * why copying a value only adds a holder.
 */
#include "py.h"

#include "velk/text.h"

namespace velk {

PyValue PyValue::boolean(bool b) {
  PyValue value;
  value.payload_.emplace<1>(b);
  return value;
}

PyValue PyValue::integer(std::int64_t n) {
  PyValue value;
  value.payload_.emplace<2>(n);
  return value;
}

PyValue PyValue::floating(double x) {
  PyValue value;
  value.payload_.emplace<3>(x);
  return value;
}

PyValue PyValue::str(std::string text) { return str(std::make_shared<const std::string>(std::move(text))); }

PyValue PyValue::str(std::shared_ptr<const std::string> text) {
  PyValue value;
  value.payload_.emplace<4>(std::move(text));
  return value;
}

PyValue PyValue::list(Items items) {
  PyValue value;
  // The payload is not const, unlike a tuple's, because list_items() writes through it.
  value.payload_.emplace<5>(std::make_shared<Items>(std::move(items)));
  return value;
}

PyValue PyValue::tuple(Items items) {
  PyValue value;
  value.payload_.emplace<6>(std::make_shared<const Items>(std::move(items)));
  return value;
}

PyValue PyValue::match(std::shared_ptr<const PyMatch> match) {
  PyValue value;
  value.payload_.emplace<7>(std::move(match));
  return value;
}

const PyValue::Items& PyValue::items() const {
  if (kind() == PyKind::List) return *std::get<5>(payload_);
  // Any kind other than List or Tuple makes std::get throw std::bad_variant_access.
  return *std::get<6>(payload_);
}

long PyValue::holders() const {
  return std::visit(
      [](const auto& payload) -> long {
        using T = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<T, std::monostate> || std::is_arithmetic_v<T>) {
          return 1;
        } else {
          return payload.use_count();
        }
      },
      payload_);
}

PyValue py_value_clone(const PyValue& value) { return value; }

std::optional<PyValue> next_char_value(std::string_view text, std::size_t& cursor) {
  if (cursor >= text.size()) return std::nullopt;
  return PyValue::str(utf8_of(next_code_point(text, cursor)));
}

PyResult<PyValue::Items> py_iterate(const PyValue& value) {
  switch (value.kind()) {
    case PyKind::Str: {
      const std::string& text = value.as_str();
      PyValue::Items out;
      // The byte count is an upper bound on the items, as a code point takes at least one byte:
      // "é" reserves two places and fills one.
      out.reserve(text.size());
      std::size_t cursor = 0;
      while (std::optional<PyValue> item = next_char_value(text, cursor)) out.push_back(std::move(*item));
      return out;
    }
    case PyKind::List:
    case PyKind::Tuple: {
      PyValue::Items out;
      out.reserve(value.items().size());
      // The copied items protect a caller's loop from later changes to the source List, but a
      // nested List still shares its contents.
      for (const PyValue& item : value.items()) out.push_back(py_value_clone(item));
      return out;
    }
    default:
      return PyError{kPyTypeError, "object is not iterable"};
  }
}

}  // namespace velk
