// Stated values of a question: the numbers it states with their units, the words around each
// one, how well those words fit a symbol or an input, and the one-to-one placement of values on
// slots that leaves no rival within a margin.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ask/counted_elements.h"
#include "ask/tokens.h"
#include "ask/values.h"
#include "ask/wording.h"
#include "velk/units.h"

namespace velk {

struct ReaderIndex;

// A normalised word near a stated value, weighted by how near it stands.
struct ContextWord {
  std::string word;
  float weight = 0.0f;
  friend bool operator==(const ContextWord&, const ContextWord&) = default;
};

struct StatedValue {
  std::string text;                  // "3 kg", "4 m/s"; the number alone without a unit
  std::vector<ContextWord> context;  // context_words of the value
  Dimension dimension;               // all zero without a unit
  std::string before;                // the lower-case word right before the number, if any
  std::string named;                 // the symbol of "g = 10", as written, if any
  bool compared = false;             // "3 kg heavier than", "2 m/s more than": a difference to another
  bool between = false;              // "between reservoirs at 500 K and 300 K": the first of a pair "between" names
  bool change = false;               // "falls by 2 A", "increases its speed by 5 m/s": a change, no state
  bool by_next = false;              // "5 cm × 8 cm", "0.5 m wide and 0.2 m deep": sides of one rectangle
  std::string link;                  // "to", "until": the word that opens it as the end of a range ("until boiling at 100 °C")
  bool side = false;                 // "10 cm on a side", "of side 10 cm", "10 cm square": a square's side
  std::string body;                  // of a collision: "first" or "second" where the words tell
  std::vector<std::string> measure;  // the normalised noun of "1000 J of work", if any
  std::vector<std::string> lead;     // the lower-case words right before it, in order ("time constant is")
  ElementCount counted;              // "two 5 kΩ resistors": the value is each of that many elements
};

// The value in SI units; none when its number or unit does not read.
std::optional<double> stated_si(const StatedValue& value);

struct StatedValues {
  std::vector<StatedValue> values;  // in question order
  std::size_t groups = 0;           // bracketed groups met (lists the formula reader cannot read)
};

// "4 mm in diameter", "of diameter 10 cm", "a 22 cm diameter ball": the length read as the radius
// it gives, half of it, with the word "radius" in place of "diameter". A wire's diameter stays.
std::vector<QuestionToken> with_radii(std::vector<QuestionToken> tokens);

// "heats water from 20 °C to boiling point", "cools water at 30 °C until it freezes": where the
// question states one other temperature, the end of the range that water's boiling or freezing
// names is written as its temperature ("to 100 °C", "until 0 °C").
std::vector<QuestionToken> with_water_phase_points(std::vector<QuestionToken> tokens);
// The words that end a range opened by "from": "to", "until", "till".
inline constexpr std::array<std::string_view, 3> kRangeEnds = {"to", "until", "till"};
bool ends_range(std::string_view word);

// "falls from 30 kg m/s to zero", "from 20 m/s to 5": the end of a range written without a unit
// has the unit of its start, whose tokens it is given.
std::vector<QuestionToken> with_range_end_units(std::vector<QuestionToken> tokens);

// The unit of the value at `i`: the one after it, or for a bare number that opens a range the
// unit of the range's end ("from 2 to 8 m/s"), whose tokens it does not cover.
std::optional<StatedUnit> value_unit(std::span<const QuestionToken> tokens, std::size_t i);

// A number that labels or counts marks, not a quantity: "(4 marks)", "worksheet #4", "Problem 2.",
// "Body 1:". Only a number without a unit.
bool is_label_number(std::span<const QuestionToken> tokens, std::size_t i);

// "from 15 °C to 80 °C", "until it boils at 100 °C", "up to a temperature of 80 °C": the position of
// the "to", "until" or "till" that opens the value at `number` as the end of a range, a few words
// before it in its clause, after any earlier number.
std::optional<std::size_t> range_link(std::span<const QuestionToken> tokens, std::size_t number);

// Numbers with their units; a number written right after "^" is an exponent and is skipped, and so
// is a label number.
StatedValues scan_stated_values(std::span<const QuestionToken> tokens);

// The words around the value at tokens[index .. index + extra]: up to 6 word tokens before it
// (nearest first) and 3 after it, stopping at ".?!;,", "and", a number or a bracketed group.
std::vector<ContextWord> context_words(std::span<const QuestionToken> tokens, std::size_t index, std::size_t extra);

// How well the context fits a word set; a repeated word counts once, at its first place. The
// index's word weights scale each word (rare words count fully, common ones half).
float context_score(std::span<const ContextWord> context, const WordSet& words, const ReaderIndex& index);

// One row per value, one column per slot; all rows of the same length.
using ScoreTable = std::vector<std::vector<float>>;

struct ValuePlacement {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column), in the order made
  std::vector<std::size_t> rows_left;                      // ascending
  std::vector<std::size_t> columns_left;                   // ascending
  friend bool operator==(const ValuePlacement&, const ValuePlacement&) = default;
};

// Pairs the best free cell when margin times the best rival of its row and of its column does
// not exceed it; otherwise blocks that row (or column).
ValuePlacement assign_values(const ScoreTable& table, float margin);

}  // namespace velk
