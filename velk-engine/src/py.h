// Python-like values for the input coercer and its pattern layer.
//
//   PyValue      None, Bool, Int, Float, Str, List, Tuple or Match; texts, sequences and
//                matches are shared payloads, so copying a value never copies them
//   PyError      a Python exception: a kind number and, for some kinds, a message
//   PyResult<T>  a value or a PyError
//   py_iterate   the items a Python loop over a value yields
//
// Shared payloads use std::shared_ptr. The values never cross threads, so the atomic count
// is more than needed, but it keeps the ownership rules those of the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "velk/result.h"

namespace velk {

struct PyMatch;  // a match record of the pattern layer (pyre.h)

enum class PyKind { None, Bool, Int, Float, Str, List, Tuple, Match };

class PyValue {
 public:
  using Items = std::vector<PyValue>;

  PyValue() = default;  // None

  static PyValue boolean(bool b);
  static PyValue integer(std::int64_t n);
  static PyValue floating(double x);
  static PyValue str(std::string text);
  static PyValue str(std::shared_ptr<const std::string> text);
  static PyValue list(Items items);
  static PyValue tuple(Items items);
  static PyValue match(std::shared_ptr<const PyMatch> match);

  PyKind kind() const { return static_cast<PyKind>(payload_.index()); }
  bool is_none() const { return kind() == PyKind::None; }
  bool is_str() const { return kind() == PyKind::Str; }

  // Accessors of the matching kind; calling one on another kind is a program error.
  bool as_bool() const { return std::get<1>(payload_); }
  std::int64_t as_int() const { return std::get<2>(payload_); }
  double as_float() const { return std::get<3>(payload_); }
  const std::string& as_str() const { return *std::get<4>(payload_); }
  const std::shared_ptr<const std::string>& str_payload() const { return std::get<4>(payload_); }
  // The items of a List or a Tuple.
  const Items& items() const;
  // A List's items for writing: every copy of the List sees the change.
  Items& list_items() const { return *std::get<5>(payload_); }
  const PyMatch& as_match() const { return *std::get<7>(payload_); }

  // How many values hold this payload (1 for the unshared kinds).
  long holders() const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::shared_ptr<const std::string>,
               std::shared_ptr<Items>, std::shared_ptr<const Items>, std::shared_ptr<const PyMatch>>
      payload_;
};

// Kinds 0, 3, 4, 6 and 7 carry a message; 1, 2 and 5 none.
struct PyError {
  int kind = 0;
  std::string message;
};

inline constexpr int kPyTypeError = 3;     // "object is not iterable", "a str is required"
inline constexpr int kPyFlagsError = 6;    // "re flags {}"
inline constexpr int kPyPatternError = 7;  // "re.error: {}"

template <class T>
using PyResult = Result<T, PyError>;

// A copy that shares the payload (one more holder), never a copy of the text or sequence.
PyValue py_value_clone(const PyValue& value);

// Str: one Str per code point; List and Tuple: a snapshot of the items; anything else:
// kind 3 "object is not iterable".
PyResult<PyValue::Items> py_iterate(const PyValue& value);

// The code point at text[cursor] as a new one-character Str, the cursor moved past it;
// nothing at the end of the text. A malformed byte gives U+FFFD, so a Str stays valid UTF-8.
std::optional<PyValue> next_char_value(std::string_view text, std::size_t& cursor);

}  // namespace velk
