// How far each letter of a text input moved along the alphabet in a text answer of the same
// letter count (a cipher, a rotation): one bar per letter.
#include <string>

#include "figures/declared.h"
#include "velk/charts.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Compares the letters of a text input with those of a text answer, position by position, and
// draws the alphabet shift of each as a bar. letter_shift_figure searches the inputs in order and,
// for each, the named values in order; the first pair with equal letter counts and some real
// change is handed to draw. No re-solve is needed, so the budget goes unused.
constexpr std::size_t kMinLetters = 2;
constexpr std::size_t kMaxLetters = 400;
constexpr std::size_t kMaxBars = 40;
constexpr int kAlphabet = 26;

// Spaces, digits and punctuation are dropped, so "Hi, Bob" becomes HiBob and positions count
// letters only.
std::string letters_of(std::string_view text) {
  std::string letters;
  for (const char c : text) {
    if (is_ascii_letter(c)) letters += c;
  }
  return letters;
}

// Indexes b by the length of a, so both must be equally long; the caller tests the sizes first.
bool differ_ignoring_case(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_ascii_char(a[i]) != upper_ascii_char(b[i])) return true;
  }
  return false;
}

FigureDrawing draw(const FigureContext& context, const std::string& input, const std::string& output,
                   const std::string& in, const std::string& out) {
  std::vector<std::string> labels;
  std::vector<std::optional<double>> shifts;
  for (std::size_t i = 0; i < in.size() && i < kMaxBars; ++i) {
    int shift = upper_ascii_char(out[i]) - upper_ascii_char(in[i]);
    // Brings the shift into 0 to 25: X to A is 65 - 88 = -23, which becomes 3. A step back, D to
    // C, therefore shows as 25.
    if (shift < 0) shift += kAlphabet;
    labels.push_back(std::string{in[i], out[i]});
    shifts.push_back(static_cast<double>(shift));
  }
  FigureDrawing drawing;
  drawing.body = bar_chart(labels, {BarGroup{"", shifts}}, {}, "Letter (in, out)", "Shift in the alphabet",
                           context.answer_note);
  drawing.title = "How far each letter of " + input + " moves";
  // The caption spells out the number 40, so it has to change together with kMaxBars.
  drawing.caption = "For each letter of " + input + " and the same position of " + output +
                    ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                    (in.size() > kMaxBars ? " (first 40 letters)" : "") + ".";
  return drawing;
}

}  // namespace

MaybeDrawing letter_shift_figure(FigureBudget&, const FigureContext& context) {
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "text") continue;
    const std::optional<std::string> text = input_value_text(value);
    if (!text) return std::nullopt;
    const std::string in = letters_of(*text);
    if (context.named_values.empty()) continue;
    for (const AnswerEntry& entry : context.named_values) {
      if (!entry.value.is_string()) continue;
      const std::string out = letters_of(entry.value.as_string());
      // The order matters: the size comparison stops the chain before differ_ignoring_case could
      // read past a shorter answer. An answer that merely repeats the input or changes its case is
      // skipped.
      if (in.size() < kMinLetters || in.size() > kMaxLetters || out.size() != in.size() || !differ_ignoring_case(in, out)) {
        continue;
      }
      return draw(context, name, entry.name, in, out);
    }
  }
  return std::nullopt;
}

}  // namespace velk
