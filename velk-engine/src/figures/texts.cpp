// Figure texts: short value texts, labels of named values, first-letter case, unit suffixes,
// and the changed input lists that re-solves are made from.
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kShortTextChars = 48;
constexpr std::size_t kListTextMax = 400;
constexpr std::size_t kListTextShown = 4;
constexpr std::size_t kTextLabelChars = 48;

std::string unit_suffix(std::string_view unit) {
  // A unit of "1" is treated like no unit, so no stray 1 follows the number.
  if (unit.empty() || unit == "1") return {};
  return " " + std::string(unit);
}

std::string upper_code_point(char32_t c) {
  // Goes through an ICU string because one letter can become several in upper case, as ß becomes
  // SS. The root locale keeps the result independent of the machine's language settings.
  icu::UnicodeString one(static_cast<UChar32>(c));
  one.toUpper(icu::Locale::getRoot());
  std::string out;
  one.toUTF8String(out);
  return out;
}

// Whole numbers for text and integer samples, saturating instead of overflowing.
std::string rounded_integer_text(double x) {
  // NaN has no nearest whole number, so it is settled before rounding.
  if (std::isnan(x)) return "0";
  return std::to_string(saturating_llround(x));
}

// Uses float_repr rather than the four-digit display format, because inputs_at_sample sends this
// text back into a solve.
std::string vector_text(const std::vector<double>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += ", ";
    out += float_repr(numbers[i]);
  }
  return out;
}

// Reads the numbers row by row: four numbers with two columns come out as "a b; c d". A column
// count of 0 is taken as 1, which also keeps the remainder below defined.
std::string matrix_text(const std::vector<double>& numbers, std::uint64_t columns) {
  const std::size_t width = static_cast<std::size_t>(std::max<std::uint64_t>(columns, 1));
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += (i % width == 0) ? "; " : " ";
    out += float_repr(numbers[i]);
  }
  return out;
}

}  // namespace

std::optional<std::string> short_value_text(const Json& value) {
  if (value.is_bool()) return std::string(value.as_bool() ? "yes" : "no");
  if (value.is_string()) {
    // Length is counted in code points, not bytes, so accented text gets the same room. Empty or
    // longer strings give no text instead of a shortened one.
    const std::size_t n = code_point_count(value.as_string());
    if (n >= 1 && n <= kShortTextChars) return value.as_string();
  }
  return std::nullopt;
}

// Tries a finite number, a complex number, a list of finite numbers, then a yes/no or short
// string. A value that fits none of these, such as a list with one non-numeric entry, gives
// nullopt.
std::optional<std::string> values_text(const AnswerEntry& entry) {
  const std::string u = unit_suffix(entry.unit);
  if (const std::optional<double> v = finite_number(entry.value)) return entry.name + " = " + format_sig(*v, 4) + u;
  if (entry.value.is_object()) {
    if (const std::optional<PlanePoint> z = complex_from_json(entry.value)) return entry.name + " = " + complex_text(z->x, z->y);
  }
  // A list above kListTextMax gets no text at all; a shorter one shows its first four entries and
  // then dots.
  if (entry.value.is_array() && entry.value.size() >= 1 && entry.value.size() <= kListTextMax) {
    if (const std::optional<std::vector<double>> numbers = finite_numbers(entry.value.as_array())) {
      std::string out = entry.name + " = [";
      for (std::size_t i = 0; i < numbers->size() && i < kListTextShown; ++i) {
        if (i > 0) out += ", ";
        out += format_sig((*numbers)[i], 4);
      }
      if (numbers->size() > kListTextShown) out += ", ...";
      return out + "]" + u;
    }
  }
  if (const std::optional<std::string> t = short_value_text(entry.value)) return entry.name + " = " + *t;
  return std::nullopt;
}

// Builds labels such as "Position, entry 3 (m)" for index 2. Only the base text is shortened, so
// entry number and unit survive. A name that is not among the entries is used as its own label,
// without a unit.
std::string entry_label(const std::vector<AnswerEntry>& entries, const EntryKey& key) {
  const std::string suffix = key.index ? ", entry " + std::to_string(*key.index + 1) : std::string();
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const AnswerEntry& e) { return e.name == key.name; });
  const bool exists = found != entries.end();
  const std::string& base = exists && !found->meaning.empty() ? found->meaning : key.name;
  const std::string unit = exists && !found->unit.empty() && found->unit != "1" ? " (" + found->unit + ")" : "";
  return truncate_chars(capitalize_first(base), kTextLabelChars) + suffix + unit;
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  std::size_t pos = 0;
  const char32_t first = next_code_point(text, pos);
  return upper_code_point(first) + std::string(text.substr(pos));
}

// Lowers the first letter only if the first word is one capital followed by at least one letter,
// all of them lower case. "Mean value" becomes "mean value", while "DNA length", "X-ray" and "A"
// stay as they are, since abbreviations and symbols would change meaning.
std::string uncapitalize_first(std::string_view text) {
  std::size_t pos = 0;
  std::size_t count = 0;
  bool fits = true;
  std::size_t first_end = 0;
  while (pos < text.size()) {
    const char32_t c = next_code_point(text, pos);
    if (is_unicode_space(c)) break;
    const bool upper = u_isupper(static_cast<UChar32>(c));
    const bool lower = u_islower(static_cast<UChar32>(c));
    if (count == 0) {
      // Remembers the byte where the first character ends, since it may take several bytes; the
      // unchanged rest is copied from there.
      first_end = pos;
      fits = upper;
    } else if (!lower) {
      fits = false;
    }
    ++count;
  }
  if (count < 2 || !fits) return std::string(text);
  std::size_t at = 0;
  const char32_t first = next_code_point(text, at);
  return lower_unicode(utf8_of(first)) + std::string(text.substr(first_end));
}

std::string split_unit_suffix(std::string_view text) {
  if (!text.ends_with(")")) return std::string(text);
  // Searches from the end so that only the last bracket goes: "Rate (a) (m)" becomes "Rate (a)".
  const std::size_t at = text.rfind(" (");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at));
}

std::vector<std::string> format_pairs(const std::vector<std::string>& labels,
                                      const std::vector<std::optional<double>>& values) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The labels set the length of the result; a label without a matching value reads "no answer",
    // and surplus values are ignored.
    const std::optional<double> v = i < values.size() ? values[i] : std::nullopt;
    out.push_back(labels[i] + ": " + (v ? format_sig(*v, 4) : std::string("no answer")));
  }
  return out;
}

std::string bar_chart_of_values(const std::vector<std::string>& labels, const std::vector<std::optional<double>>& series,
                                std::optional<std::size_t> highlight, std::string_view x_title,
                                std::string_view y_title, std::string_view headline) {
  std::vector<std::size_t> highlighted;
  if (highlight) highlighted.push_back(*highlight);
  return bar_chart(labels, {BarGroup{"", series}}, highlighted, x_title, y_title, headline);
}

// Works on a copy, so the caller's inputs stay as entered. A name that is not in the list changes
// nothing; it is not added.
NamedInputs inputs_with(const NamedInputs& inputs, std::string_view name, std::string_view text) {
  NamedInputs out = inputs;
  for (NamedInput& input : out) {
    if (input.first == name) input.second = InputValue{std::string(text)};
  }
  return out;
}

// Writes the sample in the form the input was given in: a number inside a longer text, one entry
// of a vector or matrix, a whole number, or a number with its unit. The result replaces the whole
// text of that input, and the other inputs are kept.
NamedInputs inputs_at_sample(const NamedInputs& inputs, const VariedInput& varied, double x) {
  std::string s;
  if (varied.source_text) {
    const SourceText& source = *varied.source_text;
    // Both offsets are held inside the text, start first, so that end can be clamped to a valid
    // interval and substr cannot throw.
    const std::size_t start = std::min(source.start, source.text.size());
    const std::size_t end = std::clamp(source.end, start, source.text.size());
    s = source.text.substr(0, start) + rounded_integer_text(x) + source.text.substr(end);
  } else if (varied.kind == 1) {
    if (varied.entry_index >= varied.all_entries.size()) return inputs;  // no such entry: nothing changes
    // The other entries are written out again unchanged, because the input is replaced as a whole
    // and not entry by entry.
    std::vector<double> numbers = varied.all_entries;
    numbers[varied.entry_index] = x;
    s = varied.columns ? matrix_text(numbers, *varied.columns) : vector_text(numbers);
  } else if (varied.integer) {
    s = rounded_integer_text(x);
  } else {
    // The unit from the original input is put back, so the sample is written in the same unit as
    // the value it replaces.
    s = float_repr(x) + (varied.written_unit.empty() ? std::string() : " " + varied.written_unit);
  }
  return inputs_with(inputs, varied.name, s);
}

std::string entry_name(const EntryKey& key) {
  // Entry keys count from zero and the displayed name counts from one.
  if (!key.index) return key.name;
  return key.name + "[" + std::to_string(*key.index + 1) + "]";
}

}  // namespace velk
