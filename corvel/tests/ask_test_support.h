// What the question reader's tests on the real model share: the model's pack, the same pack
// without its documented forms, and the texts of a reply's JSON values.
#pragma once

#include <string>
#include <vector>

#include "velk/json.h"
#include "corvel/lib.h"
#include "velk/pack.h"

namespace corvel {

inline const velk::Pack& pack() { return model().pack; }

// The model without its documented forms, so that every question goes to the reader.
inline const velk::Pack& formless_pack() {
  static const velk::Pack copy = [] {
    velk::Pack p = pack();
    p.forms.clear();
    return p;
  }();
  return copy;
}

inline std::string text(const velk::Json& value) {
  return value.is_string() ? value.as_string() : value.is_null() ? "null" : "?";
}

inline std::vector<std::string> texts(const velk::Json& list) {
  std::vector<std::string> out;
  if (list.is_array()) {
    for (const velk::Json& item : list.as_array()) out.push_back(text(item));
  }
  return out;
}

}  // namespace corvel
