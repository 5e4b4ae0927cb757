// Number texts of figure markup: fixed decimals for coordinates, whole numbers for sizes, and
// the test that finds a non-finite number in a finished document.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "byte_scan.h"
#include "velk/figkit.h"
#include "velk/text.h"

namespace velk {
namespace {

// The chooser's filter looks for these exact spellings.
const char* non_finite_spelling(double x) {
  if (std::isnan(x)) return "NaN";
  return x > 0 ? "inf" : "-inf";
}

bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

bool same_ascii_case_blind(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower_ascii_char(text[at + i]) != word[i]) return false;
  }
  return true;
}

// "nan" or "inf" standing as a token of its own: not inside a word ("infinite", "Conan").
// A path command letter before it ("Minf", "LNaN") still counts as a token start.
bool token_at(std::string_view svg, std::size_t at, std::size_t length) {
  const bool after_word = at > 0 && ascii_lower(svg[at - 1]);
  const bool before_word = at + length < svg.size() && is_ascii_letter(svg[at + length]);
  return !after_word && !before_word;
}

// Only an n or an i, of either case, can start either word: setting the case bit folds exactly
// those two pairs onto 'n' and 'i'. The next such byte from `from`.
bool may_start_word(unsigned char c) { return (c | 0x20) == 'n' || (c | 0x20) == 'i'; }

std::size_t next_word_start(std::string_view svg, std::size_t from) {
  const auto marks = [](std::uint64_t word) {
    const std::uint64_t folded = word | (0x20 * kEveryByte);
    return bytes_equal(folded, 'n') | bytes_equal(folded, 'i');
  };
  return find_marked_byte(svg, from, marks, may_start_word);
}

}  // namespace

std::string fixed_text(double x, int decimals) {
  if (!std::isfinite(x)) return non_finite_spelling(x);
  char buffer[400];  // 309 integer digits of the largest double, a sign and the decimals
  if (decimals < 0) decimals = 0;
  if (decimals > 17) decimals = 17;
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return std::string(buffer, written.ptr);
}

std::string whole_text(double x) {
  if (!std::isfinite(x)) return non_finite_spelling(x);
  const double rounded = std::round(x);  // halves away from zero
  if (rounded == 0) return "0";
  return fixed_text(rounded, 0);
}

long long saturating_llround(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kTop = 9223372036854775807.0;  // rounds to 2^63
  if (x >= kTop) return std::numeric_limits<long long>::max();
  if (x <= -kTop) return std::numeric_limits<long long>::min();
  return std::llround(x);
}

bool has_non_finite_text(std::string_view svg) {
  if (svg.find("NaN") != std::string_view::npos) return true;
  if (svg.find("inf\"") != std::string_view::npos) return true;
  if (svg.find("=\"inf") != std::string_view::npos) return true;
  for (std::size_t at = next_word_start(svg, 0); at + 3 <= svg.size(); at = next_word_start(svg, at + 1)) {
    if ((same_ascii_case_blind(svg, at, "nan") || same_ascii_case_blind(svg, at, "inf")) && token_at(svg, at, 3)) {
      return true;
    }
  }
  return false;
}

}  // namespace velk
