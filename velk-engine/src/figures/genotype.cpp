// Genetics figures over genotype texts such as AaBb: the answer for every genotype of every
// gene of the last genotype input (bars), and for every pairing of the first gene's genotypes
// of the first two inputs (a 3 x 3 cross).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "figures/declared.h"
#include "velk/num.h"
#include "velk/charts.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

// Re-solves the answer with genotype texts altered one gene at a time and draws the results as
// bars and as a 3 x 3 table. genotype_figure parses the given text inputs into two-letter genes,
// goes on only when at least two inputs carry the same gene letters in the same order, and charts
// the first target. Both drawings use the same budget, bars first, and either may be left out
// without stopping the other. The combination the user entered is not solved again: its value
// comes from the context's named values.
constexpr std::size_t kMinChars = 2;
constexpr std::size_t kMaxChars = 16;
constexpr std::size_t kMinBars = 2;
// Nine cells less the entered pair, whose value is already known.
constexpr std::uint64_t kTableSolves = 8;
// Counts the entered pair too, so three successful re-solves beside a known reference are enough.
constexpr std::size_t kGenotypeMinCells = 4;
constexpr std::size_t kBarTitleChars = 50;
constexpr std::size_t kTableTitleChars = 40;

// One input that parsed as a genotype. The text is kept trimmed, so joining the genes gives it
// back exactly.
struct GenotypeInput {
  std::string name;
  std::string text;
  std::vector<std::string> genes;  // two alleles each, as written
};

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Splits the text into consecutive pairs: AaBb gives Aa and Bb. An odd length, a non-letter or a
// pair of two different letters, such as AB, rejects the whole text, so callers never see a
// partial parse or an empty gene list.
std::optional<std::vector<std::string>> genes_of(std::string_view text) {
  if (text.size() < kMinChars || text.size() > kMaxChars || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::string> genes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // The letter tests are needed beside the comparison: without them a text such as 11 would
    // count as a gene, its two characters being equal.
    const bool pair = letter(text[i]) && letter(text[i + 1]) && lower_ascii_char(text[i]) == lower_ascii_char(text[i + 1]);
    if (!pair) return std::nullopt;
    genes.emplace_back(text.substr(i, 2));
  }
  return genes;
}

// Keeps the order of the given inputs, which genotype_figure relies on when it takes the first two
// for the table and the last for the bars. Inputs not declared as text, or whose text is no
// genotype, are passed over.
std::vector<GenotypeInput> genotype_inputs(const FigureContext& context) {
  std::vector<GenotypeInput> found;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "text") continue;
    const std::optional<std::string> text = input_value_text(value);
    if (!text) continue;
    const std::string trimmed(trim_unicode(*text));
    if (std::optional<std::vector<std::string>> genes = genes_of(trimmed)) found.push_back({name, trimmed, std::move(*genes)});
  }
  return found;
}

// One lower-case letter per gene: AaBb and aabb both give ab, while BbAa gives ba. Reading the
// first allele is enough because genes_of accepts only pairs of the same letter.
std::string gene_letters(const std::vector<std::string>& genes) {
  std::string letters;
  for (const std::string& gene : genes) letters += lower_ascii_char(gene[0]);
  return letters;
}

// UU, the heterozygote, LL: Aa gives AA, Aa, aa; bb gives BB, Bb, bb.
std::array<std::string, 3> gene_genotypes(const std::string& gene) {
  const char u = upper_ascii_char(gene[0]);
  const char l = lower_ascii_char(gene[0]);
  // A heterozygote keeps its written order, so aA stays aA. The callers find the entered genotype
  // by comparing strings, and a reordered one would match none of the three.
  const std::string mixed = gene[0] != gene[1] ? gene : std::string{u, l};
  return {std::string{u, u}, mixed, std::string{l, l}};
}

// Rebuilds the full text with gene k replaced: Aa and Bb with k = 1 and bb give Aabb.
std::string genotype_text_with(const std::vector<std::string>& genes, std::size_t k, const std::string& genotype) {
  std::string text;
  for (std::size_t i = 0; i < genes.size(); ++i) text += i == k ? genotype : genes[i];
  return text;
}

// Empty both when the changed inputs have no answer and when that answer lacks the charted entry;
// the callers treat the two alike.
std::optional<double> solved_entry(FigureBudget& budget, const NamedInputs& inputs, const EntryKey& charted) {
  const std::optional<AnswerRecord> answer = resolve_with(budget, inputs);
  if (!answer) return std::nullopt;
  return lookup_entry_value(answer_symbol_values(budget, *answer), charted);
}

std::string reference_text(const std::optional<double>& v) { return v ? format_sig(*v, kFigureDigits) : std::string(); }

// What both drawings share about the charted entry. The reference is its value for the inputs as
// entered and may be empty; the short label is used in titles and captions, the full one on the
// bars' value axis.
struct Charted {
  EntryKey key;
  std::optional<double> reference;
  std::string label;
  std::string short_label;
};

MaybeDrawing gene_bars(FigureBudget& budget, const FigureContext& context, const GenotypeInput& g, const Charted& charted) {
  // Each gene has three genotypes and one of them is the entered one, leaving two re-solves per
  // gene: AaBb needs 4. Testing this first avoids spending budget on a figure that could not be
  // completed.
  if (figure_budget(budget) < 2 * g.genes.size()) return std::nullopt;
  std::vector<std::string> categories;
  std::vector<std::optional<double>> values;
  std::vector<std::size_t> highlighted;
  for (std::size_t k = 0; k < g.genes.size(); ++k) {
    for (const std::string& genotype : gene_genotypes(g.genes[k])) {
      categories.push_back(genotype);
      if (genotype == g.genes[k]) {
        // Taken before the push, so the size is the index of the bar about to be added. One bar
        // per gene is highlighted.
        highlighted.push_back(values.size());
        values.push_back(charted.reference);
        continue;
      }
      // Each change starts from the inputs as entered, so changes to different genes never add up.
      values.push_back(solved_entry(budget, inputs_with(context.given_inputs, g.name, genotype_text_with(g.genes, k, genotype)),
                                    charted.key));
    }
  }
  // The reference bars count here as well. Bars without a value stay in the list, which keeps
  // values in step with the categories.
  if (std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }) < 2) return std::nullopt;
  FigureDrawing drawing;
  drawing.body = bar_chart(categories, {BarGroup{"", values}}, highlighted, "Genotype of one gene of " + g.name,
                           charted.label, context.answer_note);
  drawing.title = truncate_chars(capitalize_first(charted.short_label), kBarTitleChars) + " for each genotype of each gene of " +
                  g.name;
  drawing.caption = "Each bar: " + uncapitalize_first(charted.short_label) + " with one gene of " + g.name +
                    " changed to the genotype under it, every other gene and input as you entered them. Highlighted: your " +
                    g.name + " = " + g.text + ", which gives " + entry_name(charted.key) + " = " +
                    reference_text(charted.reference) + ".";
  return drawing;
}

// Varies only the first gene of each parent; the remaining genes stay as entered.
MaybeDrawing cross_table(FigureBudget& budget, const FigureContext& context, const GenotypeInput& p1,
                         const GenotypeInput& p2, const Charted& charted) {
  if (figure_budget(budget) < kTableSolves) return std::nullopt;
  const std::array<std::string, 3> rows = gene_genotypes(p1.genes[0]);
  const std::array<std::string, 3> columns = gene_genotypes(p2.genes[0]);
  // Cells start as NaN, and those that get no value keep it.
  std::vector<std::vector<double>> cells(3, std::vector<double>(3, NAN));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      std::optional<double> v;
      // True for exactly one cell, since gene_genotypes includes the entered gene as written on
      // both sides.
      if (rows[i] == p1.genes[0] && columns[j] == p2.genes[0]) {
        v = charted.reference;
      } else {
        // The second replacement is applied on top of the first, so the re-solve sees both changes
        // at once.
        const NamedInputs first = inputs_with(context.given_inputs, p1.name, genotype_text_with(p1.genes, 0, rows[i]));
        v = solved_entry(budget, inputs_with(first, p2.name, genotype_text_with(p2.genes, 0, columns[j])), charted.key);
      }
      if (v) {
        cells[i][j] = *v;
        ++finite;
      }
    }
  }
  if (finite < kGenotypeMinCells) return std::nullopt;
  std::vector<std::string> row_labels;
  std::vector<std::string> column_labels;
  for (std::size_t i = 0; i < 3; ++i) {
    row_labels.push_back(p1.name + " " + rows[i]);
    column_labels.push_back(p2.name + " " + columns[i]);
  }
  FigureDrawing drawing;
  drawing.body = matrix_cells_chart(cells, row_labels, column_labels, context.answer_note);
  drawing.title = truncate_chars(capitalize_first(charted.short_label), kTableTitleChars) +
                  " for every genotype of the first gene of " + p1.name + " and " + p2.name;
  drawing.caption = "Each cell: " + uncapitalize_first(charted.short_label) + " with the first gene of " + p1.name +
                    " (row) and of " + p2.name + " (column) as labelled, every other gene and input as you entered them (your " +
                    p1.name + " = " + p1.text + ", " + p2.name + " = " + p2.text + "; " + entry_name(charted.key) + " = " +
                    reference_text(charted.reference) + ").";
  return drawing;
}

}  // namespace

std::vector<MaybeDrawing> genotype_figure(FigureBudget& budget, const FigureContext& context) {
  if (context.targets.empty()) return {};
  const std::vector<GenotypeInput> inputs = genotype_inputs(context);
  if (inputs.size() < 2) return {};
  const std::string letters = gene_letters(inputs.front().genes);
  // The letters must agree in order as well as in kind, because the table pairs the genes by
  // position.
  if (std::any_of(inputs.begin(), inputs.end(), [&](const GenotypeInput& g) { return gene_letters(g.genes) != letters; })) {
    return {};
  }
  Charted charted;
  charted.key = context.targets.front();
  charted.reference = lookup_entry_value(context.named_values, charted.key);
  charted.label = entry_label(context.named_values, charted.key);
  charted.short_label = split_unit_suffix(charted.label);
  std::vector<MaybeDrawing> drawings;
  // With two inputs the bars vary the second one; with three they vary the third, which the table
  // leaves unchanged.
  if (MaybeDrawing bars = gene_bars(budget, context, inputs.back(), charted)) drawings.push_back(std::move(bars));
  if (MaybeDrawing table = cross_table(budget, context, inputs[0], inputs[1], charted)) drawings.push_back(std::move(table));
  return drawings;
}

}  // namespace velk
