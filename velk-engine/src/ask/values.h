// Stated values: the unit written after a number, lists of numbers written in brackets, and the
// comparisons that decide whether a read value is a documented one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens.h"
#include "velk/json.h"
#include "velk/units.h"

namespace velk {

struct StatedUnit {
  std::string text;             // the unit tokens' texts joined without blanks: "m/s^2", "°C"
  std::size_t token_count = 0;  // 1 to 9 tokens after the number; 0 for a unit written before it, "Mass (kg): 5"
  Unit unit;
};

// Limits that bound the work spent on a list from a user's text.
inline constexpr std::size_t kUnitTokenLimit = 9;
inline constexpr std::size_t kListElementLimit = 2000;
inline constexpr int kListReaderMaxDepth = 3;  // bracket depth 0 to 3 for parse_number_list
inline constexpr int kListLevels = 3;          // array levels of an accepted value

// The unit after the Number at `position`: unit words ("5 minutes", "3 metres per second"), or
// else the longest run of tokens that parses as a unit, where a blank may stand before a unit
// of a product ("2 N m", "4186 J/(kg K)").
std::optional<StatedUnit> unit_words(std::span<const QuestionToken> tokens, std::size_t position);

// While one lives on a thread, unit_words of exactly these tokens reads each position once: the
// reader asks it of the same numbers from several of its steps. The tokens must stay unchanged.
class UnitWordsMemo {
 public:
  explicit UnitWordsMemo(std::span<const QuestionToken> tokens);
  ~UnitWordsMemo();
  UnitWordsMemo(const UnitWordsMemo&) = delete;
  UnitWordsMemo& operator=(const UnitWordsMemo&) = delete;

  // The remembered reading at that position, read now if it is the first ask; null for other tokens.
  const std::optional<StatedUnit>* find(std::span<const QuestionToken> tokens, std::size_t position);
  static UnitWordsMemo* current();

 private:
  std::span<const QuestionToken> tokens_;
  std::vector<std::optional<std::optional<StatedUnit>>> read_;  // by position; empty until read
  UnitWordsMemo* outer_;
};

// A text read as a list of numbers (JSON first, then the lenient reader); "(1, 2)" reads as [1, 2].
std::optional<Json> place_value(std::string_view text);

// The lenient list reader: "[" elements "]" from `position`, which it moves forward. Accepts a
// trailing comma. None on any error, on more than kListElementLimit elements or too deep nesting.
std::optional<Json> parse_number_list(std::span<const char32_t> chars, std::size_t& position, int depth);

// A number, or an array of accepted values at most kListLevels - 1 levels below `depth` 0.
bool is_number_list(const Json& value, int depth);

// Relative agreement of two finite numbers: |a - b| <= tolerance * max(|a|, |b|, 1e-300).
bool numbers_close(double a, double b, double tolerance = 1e-9);

// Two JSON numbers that agree by numbers_close, or two arrays that agree element by element.
bool values_close(const Json& a, const Json& b);

bool same_dimension(const Dimension& a, const Dimension& b);
bool is_dimensionless(const Dimension& d);

}  // namespace velk
