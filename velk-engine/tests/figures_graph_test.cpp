/*
 * Tests the figures for genotypes, for networks, and for points or vectors in the plane. Genotype
 * figures solve the question again with changed inputs, so their tests limit the solves with a
 * budget and count them in the shared solve_log. Networks and planes are drawn from the given
 * inputs and the answer's named values, through contexts built by hand. The last test sends whole
 * requests through figures_for to see that each reaches the right kind of figure. Captions and
 * coordinates are compared exactly, so wording and layout are fixed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figures_test_pack.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/solve_request.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using testing::budget_of;
using testing::context_for;
using testing::solve_log;
using testing::texts;

TEST(FiguresGenotype, GeneBarsAndTheCross) {
  const FigureContext context = context_for("cross", texts({{"mother", "Aa"}, {"father", "aa"}}));
  FigureBudget budget = budget_of("cross", 400);
  // Cleared right before the call, so that the count covers genotype_figure and nothing earlier.
  solve_log() = {};
  const std::vector<MaybeDrawing> drawings = genotype_figure(budget, context);
  ASSERT_EQ(drawings.size(), 2u);
  // Three genotypes less the given one leave 2, and 3 x 3 cells less the given one leave 8.
  EXPECT_EQ(solve_log().count, 10u);  // two bars and eight cells; the given ones come from the answer
  const FigureDrawing& bars = *drawings[0];
  EXPECT_EQ(bars.title, "The dominant count for each genotype of each gene of father");
  EXPECT_EQ(bars.caption,
            "Each bar: the dominant count with one gene of father changed to the genotype under it, every other gene and "
            "input as you entered them. Highlighted: your father = aa, which gives dominant = 1.");
  for (const char* label : {">AA</text>", ">Aa</text>", ">aa</text>"}) EXPECT_NE(bars.body.find(label), std::string::npos);
  const FigureDrawing& table = *drawings[1];
  EXPECT_EQ(table.title, "The dominant count for every genotype of the first gene of mother and father");
  EXPECT_EQ(table.caption,
            "Each cell: the dominant count with the first gene of mother (row) and of father (column) as labelled, every "
            "other gene and input as you entered them (your mother = Aa, father = aa; dominant = 1).");
  for (const char* label : {">mother AA<", ">mother aa<", ">..her Aa<"}) {
    EXPECT_NE(table.body.find(label), std::string::npos) << label << "\n" << table.body;
  }
}

// Each input must consist of letter pairs, one per gene, with the same genes in both: Aa with Bb,
// the odd length of AaB, the mixed pair AB and a digit are refused. Two genes give 2 * 3 = 6 bars.
// A budget of 7 pays for 2 bar solves and leaves 5, too few for the cross.
TEST(FiguresGenotype, WhichInputsAreGenotypes) {
  const struct {
    const char* mother;
    const char* father;
    std::uint64_t budget;
    std::size_t drawings;
    std::size_t bars;
  } rows[] = {
      {"AaBb", "aabb", 400, 2, 6},
      {"  AaBb ", "aabb", 400, 2, 6},
      {"Aa", "aa", 7, 1, 3},  // the cross needs 8 more
      {"Aa", "Bb", 400, 0, 0},
      {"AaB", "aab", 400, 0, 0},
      {"AB", "ab", 400, 0, 0},
      {"Aa1b", "aabb", 400, 0, 0},
  };
  for (const auto& row : rows) {
    const FigureContext context = context_for("cross", texts({{"mother", row.mother}, {"father", row.father}}));
    FigureBudget budget = budget_of("cross", row.budget);
    const std::vector<MaybeDrawing> drawings = genotype_figure(budget, context);
    ASSERT_EQ(drawings.size(), row.drawings) << row.mother;
    if (drawings.empty()) continue;
    std::size_t bars = 0;
    // The search string leaves the class name open, so bars whose class has a longer name, such as
    // velkp-b2, count too.
    for (std::size_t at = drawings[0]->body.find("<rect class=\"velkp-b"); at != std::string::npos;
         at = drawings[0]->body.find("<rect class=\"velkp-b", at + 1)) {
      ++bars;
    }
    EXPECT_EQ(bars, row.bars) << row.mother;
  }
}

FigureContext graph_context(const std::string& edges, const std::string& coordinates = "") {
  FigureContext context;
  context.declared_inputs = {{"g", "the network", "edges", {}, {}, "", {}}, {"xy", "the places", "matrix", {}, {}, "", {}},
                             {"from", "the start", "text", {}, {}, "", {}}};
  context.given_inputs = texts({{"g", edges}});
  if (!coordinates.empty()) context.given_inputs.emplace_back("xy", InputValue{coordinates});
  return context;
}

// A chain of n edges touches n + 1 nodes: chain(2) is n0-n1, n1-n2.
std::string chain(std::size_t edges) {
  std::string text;
  for (std::size_t i = 0; i < edges; ++i) text += (i ? ", n" : "n") + std::to_string(i) + "-n" + std::to_string(i + 1);
  return text;
}

TEST(FiguresNetwork, LimitsOfEdgesAndNodes) {
  EXPECT_TRUE(network_figure(graph_context(chain(31))));   // 32 nodes
  EXPECT_FALSE(network_figure(graph_context(chain(32))));  // 33 nodes
  std::string many;  // 61 edges among 3 nodes
  // Two edges repeat, so the edge limit is passed while the node count stays far below its own
  // limit. A repeated edge counts each time.
  for (int i = 0; i < 61; ++i) many += (i ? ", " : "") + std::string(i % 2 ? "P-Q" : "Q-R");
  EXPECT_FALSE(network_figure(graph_context(many)));
  many.resize(many.size() - 5);  // 60 edges
  EXPECT_TRUE(network_figure(graph_context(many)));
}

// The nodes are the same three in both rounds, so the edge count alone decides whether the weight
// labels (velkp-vt) are drawn.
TEST(FiguresNetwork, WeightsOnAtMostThirtyEdges) {
  for (const std::size_t edges : {30u, 31u}) {
    std::string text;
    for (std::size_t i = 0; i < edges; ++i) text += (i ? ", " : "") + std::string(i % 2 ? "P-Q " : "Q-R ") + std::to_string(i + 1);
    const MaybeDrawing drawing = network_figure(graph_context(text));
    ASSERT_TRUE(drawing) << edges;
    EXPECT_EQ(drawing->body.find("velkp-vt") != std::string::npos, edges == 30) << edges;
    EXPECT_NE(drawing->caption.find(" (weights written on them)"), std::string::npos) << edges;
  }
}

TEST(FiguresNetwork, ThreeNodesOnACircleAndAtCoordinates) {
  // One node is at the top and the others follow a third of a turn apart. The numbers fit an
  // ellipse around (300, 165) with radii of about 136 across and 109 up: 165 - 109 = 56, and 165 +
  // 109 / 2 = 219.5.
  const MaybeDrawing circle = network_figure(graph_context("P-Q 4, Q-R 2, R-P 1.5"));
  ASSERT_TRUE(circle);
  for (const char* node : {R"(cx="300.0" cy="56.0" r="13")", R"(cx="418.0" cy="219.5" r="13")", R"(cx="182.0" cy="219.5" r="13")"}) {
    EXPECT_NE(circle->body.find(node), std::string::npos) << node;
  }
  EXPECT_EQ(circle->title, "The network of g (3 nodes, 3 edges)");
  EXPECT_EQ(circle->caption, "The 3 edges as given (weights written on them), drawn with the nodes on a circle.");
  EXPECT_NE(circle->body.find(">1.5</text>"), std::string::npos);

  // Both axes share a scale of about 50.4 per unit: 4 across span 400.9 - 199.1 = 201.8, and 3 up
  // span 236.6 - 85.4 = 151.2. SVG y grows downwards, so the higher place has the smaller cy.
  const MaybeDrawing placed = network_figure(graph_context("0-1, 1-2", "0 0; 4 0; 0 3"));
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->caption, "The 2 edges as given, drawn at the given coordinates.");
  const MaybeDrawing endless = network_figure(graph_context("0-1, 1-2", "0 0; inf 0; 0 3"));
  ASSERT_TRUE(endless);
  EXPECT_NE(endless->caption.find("with the nodes on a circle"), std::string::npos);  // no place at infinity
  // One scale: y from -0.82 to 3.82, x from about -2.044 to 6.044.
  for (const char* node : {R"(cx="199.1" cy="236.6" r="13")", R"(cx="400.9" cy="236.6" r="13")", R"(cx="199.1" cy="85.4" r="13")"}) {
    EXPECT_NE(placed->body.find(node), std::string::npos) << node << "\n" << placed->body;
  }
}

// The value of best_node fills R, and the text in from rings P and R, so R is both. The five
// values of dist match the five nodes P to T, which lets each stand under its node. Without an
// input graph the answer's list of pairs is drawn instead: a number such as 3 may name a node, but
// a single entry that is not a pair rejects the whole list.
TEST(FiguresNetwork, FilledRingedAndValuedNodes) {
  FigureContext context = graph_context("P-Q, Q-R, R-S, S-T");
  context.given_inputs.emplace_back("from", InputValue{std::string("P; R")});
  context.named_values = {{"best_node", "", "", Json("R")}, {"dist", "", "the distances", *parse_json("[0, 2.5, 4, 7.25, 9]")}};
  const MaybeDrawing drawing = network_figure(context);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->caption,
            "The 4 edges as given, drawn with the nodes on a circle. Filled: nodes named by the answer (R). Ringed: nodes "
            "named in the inputs (P, R). Under each node: its dist.");
  EXPECT_NE(drawing->body.find(">7.25</text>"), std::string::npos);
  EXPECT_NE(drawing->body.find(R"(r="18.0"/>)"), std::string::npos);

  FigureContext answer_only;
  answer_only.named_values = {{"tree_edges", "", "", *parse_json(R"([["a", "b"], ["b", 3]])")}};
  const MaybeDrawing tree = network_figure(answer_only);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->title, "The computed tree_edges as a graph");
  answer_only.named_values = {{"tree_edges", "", "", *parse_json(R"([["a", "b"], ["b"]])")}};
  EXPECT_FALSE(network_figure(answer_only));
}

FigureContext vector_context(std::vector<AnswerEntry> values) {
  FigureContext context;
  context.declared_inputs = {{"p", "the push", "vector", {}, {}, "N", {}}};
  context.given_inputs = texts({{"p", "2, 2"}});
  context.named_values = std::move(values);
  return context;
}

// Vectors share a plot when their units agree: with answers in m, the input p in N is left out. A
// zero vector has no direction to draw and is named in the caption instead. When u in m has just p
// in N beside it, there is no figure.
TEST(FiguresPlane, VectorsFromTheOrigin) {
  const MaybeDrawing drawing = plane_figure(vector_context({{"u", "m", "", *parse_json("[3, 4]")}, {"v", "m", "", *parse_json("[1, 0]")}}));
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The vectors in the plane");
  EXPECT_EQ(drawing->caption, "Each vector drawn from the origin: u = (3, 4), v = (1, 0) (answers drawn bold).");
  EXPECT_NE(drawing->body.find(R"(<line class="velkp-c" )"), std::string::npos);
  EXPECT_NE(drawing->body.find(R"(<circle class="velkp-d2" )"), std::string::npos);
  EXPECT_EQ(drawing->body.find("velkp-c4"), std::string::npos);  // the input vector has another unit

  const MaybeDrawing zero = plane_figure(vector_context({{"u", "N", "", *parse_json("[3, 4]")}, {"o", "N", "", *parse_json("[0, 0]")}}));
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->caption, "Each vector drawn from the origin: p = (2, 2), u = (3, 4) (answers drawn bold). Zero (not drawn): o.");
  EXPECT_FALSE(plane_figure(vector_context({{"u", "m", "", *parse_json("[3, 4]")}})));
}

// With w = (0, 2) and b = -4 the line is 2y - 4 = 0, so y = 2, above the four points, whose second
// column is 0 or 1.
TEST(FiguresPlane, PointsWithASeparatingLine) {
  FigureContext context;
  context.declared_inputs = {{"X", "the samples", "matrix", {}, {}, "", {}}, {"w", "the weights", "vector", {}, {}, "", {}},
                             {"b", "the bias", "number", {}, {}, "", {}}};
  context.given_inputs = texts({{"X", "0 0; 1 1; 2 0; 3 1"}, {"w", "0, 2"}, {"b", "-4"}});
  context.named_values = {{"labels", "", "", *parse_json(R"(["a", "b", "a", "b"])")}};
  const MaybeDrawing drawing = plane_figure(context);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->title, "The points of X in the plane");
  EXPECT_EQ(drawing->caption, "The 4 rows of X as points (first column across, second up), coloured by labels. Line: where w.x + b = 0.");
  EXPECT_NE(drawing->body.find(R"(stroke-dasharray="6 4")"), std::string::npos);
  EXPECT_NE(drawing->body.find(">labels b</text>"), std::string::npos);
  // Copied before the edges input is added below, so infinity is the reason for this refusal.
  FigureContext endless = context;
  endless.given_inputs[0].second = InputValue{std::string("0 0; 1 1; inf 0")};
  EXPECT_FALSE(plane_figure(endless));  // no point set, and no vector from the answer
  // A given edges input is enough to turn the plane figure down, though the points are unchanged.
  context.declared_inputs.push_back({"g", "", "edges", {}, {}, "", {}});
  context.given_inputs.emplace_back("g", InputValue{std::string("a-b")});
  EXPECT_FALSE(plane_figure(context));
}

// Clears the stored solve first, so each request is solved anew. Output that does not parse gives
// an empty list, which then fails the caller's search for a kind.
std::vector<std::string> kinds_of(const char* request) {
  reference_solve_cache().reset();
  const Result<Json> figures = parse_json(figures_for(testing::test_model(), request));
  std::vector<std::string> kinds;
  if (!figures) return kinds;
  for (const Json& figure : figures->as_array()) kinds.push_back(figure["kind"].as_string());
  return kinds;
}

TEST(FiguresGraph, TheChooserDrawsNetworksPlanesTruthTablesAndGenotypes) {
  const struct {
    const char* request;
    const char* kind;
  } rows[] = {
      {R"({"key":"route","inputs":{"g":"P-Q 4, Q-R 2, R-S 1","from":"Q"}})", "graph"},
      {R"({"key":"push","inputs":{"p":"3, 4"}})", "points"},
      {R"({"key":"parity","inputs":{"bits":"a=1, b=0"}})", "truth"},
      {R"({"key":"cross","inputs":{"mother":"Aa","father":"aa"}})", "punnett"},
  };
  for (const auto& row : rows) {
    const std::vector<std::string> kinds = kinds_of(row.request);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), row.kind), kinds.end()) << row.request;
  }
}

}}  // namespace
}  // namespace velk
