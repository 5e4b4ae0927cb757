// What the question reader's tests on the real model share: the model's pack, the same pack
// without its documented forms, the texts of a reply's JSON values, and the check of an answer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "velk/ask.h"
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

// A question and what it must be answered with.
struct AnsweredCase {
  const char* question;
  const char* capability;
  const char* target;
  double value;  // in SI units
};

// The question is solved by the case's capability for its target, within `relative_tolerance` of
// its value.
inline void expect_answered(const AnsweredCase& c, double relative_tolerance) {
  SCOPED_TRACE(c.question);
  const velk::Json reply = velk::ask(model(), c.question);
  ASSERT_EQ(text(reply["outcome"]), "SOLVED") << text(reply["message"]);
  EXPECT_EQ(text(reply["capability"]), c.capability);
  EXPECT_EQ(text(reply["target"]), c.target);
  const double value = reply["answer"]["value"].number_or_none().value_or(NAN);
  EXPECT_NEAR(value, c.value, relative_tolerance * std::fabs(c.value));
}

// A question with the outcome it must get and, where set, its capability, target, value and a part
// of its message.
struct RepliedCase {
  const char* question;
  const char* outcome;
  const char* capability;  // null: not checked
  const char* target;      // null: not checked
  double value;            // SOLVED: the answer's value
  const char* message;     // a part of the message; null: not checked
};

inline void expect_replied(const RepliedCase& c) {
  SCOPED_TRACE(c.question);
  const velk::Json reply = velk::ask(model(), c.question);
  const std::string message = text(reply["message"]);
  EXPECT_EQ(text(reply["outcome"]), c.outcome) << message;
  if (c.capability) {
    EXPECT_EQ(text(reply["capability"]), c.capability);
  }
  if (c.target) {
    EXPECT_EQ(text(reply["target"]), c.target);
  }
  if (std::string_view(c.outcome) == "SOLVED") {
    const double got = reply["answer"]["value"].number_or_none().value_or(NAN);
    EXPECT_NEAR(got, c.value, 1e-9 * std::fabs(c.value));
  }
  if (c.message) {
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace corvel
