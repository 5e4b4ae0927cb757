// A graph from an edges input or from an answer's edge lists: the nodes on a circle or at the
// coordinates a matrix input gives, weights on the edges, the nodes the answer names filled,
// the nodes other inputs name ringed, and one answer number under each node.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ask/words.h"
#include "figures/declared.h"
#include "velk/num.h"
#include "velk/figkit.h"
#include "velk/figure_families.h"
#include "velk/figures.h"
#include "velk/text.h"

namespace velk {
namespace {

constexpr std::size_t kMaxEdges = 60;
constexpr std::size_t kMaxNodes = 32;
constexpr std::size_t kMaxWeightLabels = 30;
constexpr std::size_t kMaxListItems = 64;
// Up to this many nodes are drawn with the large radius, more with the small one.
constexpr std::size_t kLargeNodeCount = 16;
constexpr double kLargeRadius = 13.0;
constexpr double kSmallRadius = 9.0;
constexpr double kRingGap = 5.0;
constexpr double kCircleX = 300.0;
constexpr double kCircleY = 165.0;
// The two radii differ, so the "circle" of nodes is an ellipse, 1.25 times as wide as it is high.
constexpr double kCircleRx = 136.25;
constexpr double kCircleRy = 109.0;
constexpr std::size_t kNodeLabelChars = 4;
constexpr unsigned kWeightDigits = 4;
constexpr unsigned kValueDigits = 3;
// Looked for as substrings of an entry's name, and only for answers that are a single value; lists
// of nodes are filled whatever their name.
constexpr const char* kFillWords[] = {"best", "most", "node", "nearest", "farthest"};

struct Edge {
  std::string from;
  std::string to;
  std::optional<double> weight;
};

// The source is the name of the input or answer entry that supplied the edges. The title quotes
// it, and input_rings uses it to pass over the input that is the graph itself.
struct Graph {
  std::vector<Edge> edges;
  std::string source;
  bool from_input = false;
};

// The values share their index with the node list, so they are either empty or exactly as long as
// it.
struct Marks {
  std::vector<std::string> filled;
  std::vector<std::string> ringed;
  std::string value_name;
  std::vector<std::string> values;  // one per node, or none
};

bool contains(const std::vector<std::string>& items, std::string_view item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Keeps the order of first appearance, which the node order and the caption lists depend on. The
// linear search is cheap at the sizes allowed here.
void add_once(std::vector<std::string>& items, const std::string& item) {
  if (!contains(items, item)) items.push_back(item);
}

// Takes the first declared "edges" input that coerces to edges. An input of that type that fails
// to coerce is passed over and the search goes on.
std::optional<Graph> input_edges(const FigureContext& context) {
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "edges") continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!coerced.is_edges()) continue;
    // An empty edge list ends the search at once, and network_figure then turns to the answer's
    // edge lists.
    if (coerced.edges_value().empty()) return std::nullopt;
    Graph graph{{}, name, true};
    for (const CoercedEdge& edge : coerced.edges_value()) graph.edges.push_back({edge.u, edge.v, edge.weight});
    return graph;
  }
  return std::nullopt;
}

// Strings are used bare and other values in their JSON form, so the number 3 and the string "3"
// name the same node.
std::string node_text(const Json& value) { return value.is_string() ? value.as_string() : write_json(value); }

// Edge lists of the answer; none at all when an item is no pair.
std::optional<Graph> answer_edges(const FigureContext& context) {
  Graph graph;
  for (const AnswerEntry& entry : context.named_values) {
    if (entry.name.find("edge") == std::string::npos || !entry.value.is_array()) continue;
    const JsonArray& items = entry.value.as_array();
    // The cap holds for each list, but several lists add up in one graph. Two lists of 40 give 80
    // edges, which network_figure then refuses.
    for (std::size_t i = 0; i < items.size() && i < kMaxEdges; ++i) {
      // One malformed item discards the edges already collected from other entries too, so no
      // partial graph is drawn.
      if (!items[i].is_array() || items[i].size() < 2) return std::nullopt;
      graph.edges.push_back({node_text(items[i][0]), node_text(items[i][1]), std::nullopt});
    }
    graph.source = entry.name;
  }
  // The result holds a graph even when no entry matched; the caller has to test for empty edges.
  return graph;
}

// The order of this list is the shared index for positions, marks.values and draw, so it must not
// be rearranged between those calls. The edges A-B and B-C give A, B, C.
std::vector<std::string> node_list(const std::vector<Edge>& edges) {
  std::vector<std::string> nodes;
  for (const Edge& edge : edges) {
    add_once(nodes, edge.from);
    add_once(nodes, edge.to);
  }
  return nodes;
}

// "+12" or "12" within 64 bits.
std::optional<std::uint64_t> row_index(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The test comes before the multiplication so that n never wraps. With n = 1844674407370955161
    // a further digit 5 still fits, giving the 64-bit maximum, while a 6 is refused.
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

// Treats each node name as a zero-based row number in a two-column matrix input, so node "2" sits
// at the third row. A matrix counts only if each node finds a row in it; when several do, the last
// one is used.
std::optional<std::vector<PlanePoint>> coordinates(const FigureContext& context, const std::vector<std::string>& nodes) {
  std::optional<std::vector<PlanePoint>> chosen;
  for (const auto& [name, value] : context.given_inputs) {
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec || spec->type != "matrix") continue;
    const CoercedInput coerced = coerce_declared(*spec, value);
    if (!coerced.is_matrix() || coerced.matrix_value().empty() || coerced.matrix_value().front().size() != 2 ||
        !all_finite(coerced.matrix_value())) {
      continue;
    }
    const CoercedMatrix& rows = coerced.matrix_value();
    std::vector<PlanePoint> points;
    for (const std::string& node : nodes) {
      const std::optional<std::uint64_t> k = row_index(node);
      // Leaving the loop early makes the point list shorter than the node list, and the size
      // comparison below then rejects this matrix.
      if (!k || *k >= rows.size()) break;
      points.push_back({rows[*k][0], rows[*k][1]});
    }
    if (points.size() == nodes.size()) chosen = std::move(points);
  }
  return chosen;
}

// Returns one canvas position per node in node order. The flag reports which layout was used, so
// that the caption can say so.
std::vector<PlanePoint> positions(const FigureContext& context, const std::vector<std::string>& nodes, bool& at_coordinates) {
  std::vector<PlanePoint> placed;
  if (const std::optional<std::vector<PlanePoint>> data = coordinates(context, nodes)) {
    at_coordinates = true;
    // Both axes come from the same points at one scale, so distances between nodes keep their
    // proportions.
    const auto [x, y] = equal_scale_axes(*data);
    for (const PlanePoint& p : *data) placed.push_back({x.position(p.x), y.position(p.y)});
    return placed;
  }
  at_coordinates = false;
  const double n = static_cast<double>(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The quarter turn puts the first node at the top, and since y grows downwards the rest follow
    // clockwise. Four nodes land at (300, 56), (436.25, 165), (300, 274) and (163.75, 165).
    const double a = 2 * std::numbers::pi * static_cast<double>(i) / n - std::numbers::pi / 2;
    placed.push_back({kCircleX + kCircleRx * std::cos(a), kCircleY + kCircleRy * std::sin(a)});
  }
  return placed;
}

// A string's text, or the digits of a JSON integer within 64 bits.
std::optional<std::string> item_text(const Json& value) {
  if (value.is_string()) return value.as_string();
  if (!value.is_number()) return std::nullopt;
  const std::string& text = value.number_text();
  const std::size_t digits_from = !text.empty() && text.front() == '-' ? 1 : 0;
  // The size test catches both empty text and a lone minus sign. Forms such as 1.0 or 1e3 fail the
  // digit test, so a number can name a node only when written as an integer.
  if (text.size() == digits_from || !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits_from), text.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> n = value.as_int64();
  if (!n) return std::nullopt;
  return std::to_string(*n);
}

// Sorts each answer entry into one of three uses: numbers to write under the nodes, a list of
// nodes to fill, or a single node to fill. Entries that fit none of these leave no mark.
void answer_marks(const FigureContext& context, const std::vector<std::string>& nodes, Marks& marks) {
  for (const AnswerEntry& entry : context.named_values) {
    if (entry.value.is_array()) {
      const JsonArray& items = entry.value.as_array();
      if (items.empty() || items.size() > kMaxListItems) continue;
      std::vector<std::optional<std::string>> texts;
      for (const Json& item : items) texts.push_back(item_text(item));
      const bool all_nodes = std::all_of(texts.begin(), texts.end(), [&](const auto& t) { return t && contains(nodes, *t); });
      const bool numbers = std::all_of(items.begin(), items.end(), [](const Json& item) { return finite_number(item).has_value(); });
      // A list as long as the node list is read as one number per node, unless all its items are
      // node names. For nodes 0, 1, 2 the list [0.5, 0.3, 0.2] is written under them, whereas [2,
      // 0, 1] may be an ordering and marks nothing. Only the first such list is kept.
      if (items.size() == nodes.size() && numbers && marks.values.empty() && !all_nodes) {
        marks.value_name = entry.name;
        for (const Json& item : items) marks.values.push_back(format_sig(*finite_number(item), kValueDigits));
      } else if (all_nodes && items.size() < nodes.size()) {
        for (const auto& text : texts) add_once(marks.filled, *text);
      }
      continue;
    }
    const std::optional<std::string> text = item_text(entry.value);
    if (!text || !contains(nodes, *text)) continue;
    // A lone number such as a count of 3 can match a node name by chance, so the entry's name must
    // also contain one of the fill words.
    const bool named = std::any_of(std::begin(kFillWords), std::end(kFillWords),
                                   [&](const char* word) { return entry.name.find(word) != std::string::npos; });
    if (named) marks.filled.push_back(*text);
  }
}

std::vector<std::string> name_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The loop runs one step past the end so that the end of the text closes the last piece. "a,
  // b;c" gives a, b and c, and the empty piece between the comma and the space is dropped.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
    const std::string_view piece = trim_unicode(text.substr(start, i - start));
    if (!piece.empty()) pieces.emplace_back(piece);
    start = i + 1;
  }
  return pieces;
}

// Rings the nodes that other inputs name, such as a start node. Matching is by text, so an input
// has to spell a node just as the edges do.
void input_rings(const FigureContext& context, const Graph& graph, const std::vector<std::string>& nodes, Marks& marks) {
  for (const auto& [name, value] : context.given_inputs) {
    if (name == graph.source) continue;
    const FigureInputSpec* spec = declared_for(context, name);
    if (!spec) continue;
    const std::string text = input_value_text(value).value_or("");
    std::vector<std::string> candidates;
    if (spec->type == "text" || spec->type == "integer" || spec->type == "vector") {
      candidates = name_pieces(text);
    } else if (spec->type == "number") {
      // A number is compared as one piece and not split at separators.
      candidates = {std::string(trim_unicode(text))};
    } else {
      continue;
    }
    // An input that lists as many pieces as there are nodes, or more, singles nothing out, so it
    // adds no rings.
    if (candidates.empty() || candidates.size() >= nodes.size()) continue;
    // All pieces must be nodes. A text that merely contains a node name among other words rings
    // nothing.
    if (!std::all_of(candidates.begin(), candidates.end(), [&](const std::string& c) { return contains(nodes, c); })) continue;
    for (const std::string& candidate : candidates) add_once(marks.ringed, candidate);
  }
}

// SVG paints in document order, so the edges are written first and the node circles cover the line
// ends.
std::string draw(const std::vector<Edge>& edges, const std::vector<std::string>& nodes,
                 const std::vector<PlanePoint>& at, const Marks& marks, std::string_view headline) {
  // The search always succeeds, because node_list built the nodes from these same edges. Passing
  // edges from elsewhere would make the index run past the end.
  const auto index = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), name) - nodes.begin());
  };
  std::string body;
  svg_headline(body, headline);
  for (const Edge& edge : edges) {
    const PlanePoint& a = at[index(edge.from)];
    const PlanePoint& b = at[index(edge.to)];
    body += "<line class=\"velkp-k\" x1=\"" + fixed_text(a.x) + "\" y1=\"" + fixed_text(a.y) + "\" x2=\"" +
            fixed_text(b.x) + "\" y2=\"" + fixed_text(b.y) + "\"/>";
    // With more than 30 edges the weights are left out to keep the drawing readable. A label sits
    // just off the midpoint of its edge.
    if (edge.weight && edges.size() <= kMaxWeightLabels) {
      body += "<text class=\"velkp-vt\" x=\"" + fixed_text((a.x + b.x) / 2 + 4) + "\" y=\"" +
              fixed_text((a.y + b.y) / 2 - 4) + "\" text-anchor=\"middle\">" +
              svg_escape(format_sig(*edge.weight, kWeightDigits)) + "</text>";
    }
  }
  const double r = nodes.size() <= kLargeNodeCount ? kLargeRadius : kSmallRadius;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string x = fixed_text(at[i].x);
    const std::string y = fixed_text(at[i].y);
    // The ring goes under the dot and is 5 wider, with a radius of 18 around large dots and 14
    // around small ones. A node can be both ringed and filled.
    if (contains(marks.ringed, nodes[i])) {
      body += "<circle class=\"velkp-k\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + fixed_text(r + kRingGap) + "\"/>";
    }
    body += "<circle class=\"" + std::string(contains(marks.filled, nodes[i]) ? "velkp-d" : "velkp-d4") + "\" cx=\"" + x +
            "\" cy=\"" + y + "\" r=\"" + whole_text(r) + "\"/><text class=\"velkp-bt\" x=\"" + x + "\" y=\"" +
            fixed_text(at[i].y + 4.5) + "\" text-anchor=\"middle\">" +
            svg_escape(truncate_chars(nodes[i], kNodeLabelChars)) + "</text>";
    // Indexing by node is valid because answer_marks stores values only when their number equals
    // the number of nodes.
    if (!marks.values.empty()) {
      body += "<text class=\"velkp-vt\" x=\"" + x + "\" y=\"" + fixed_text(at[i].y + r + 15) +
              "\" text-anchor=\"middle\">" + svg_escape(marks.values[i]) + "</text>";
    }
  }
  return body;
}

}  // namespace

// Edges settle the nodes, the nodes settle positions and marks, and draw combines them by shared
// index. The size limits are tested before any layout, and nullopt means that there is no graph to
// show.
MaybeDrawing network_figure(const FigureContext& context) {
  std::optional<Graph> graph = input_edges(context);
  // The answer's edge lists are read only when no input supplies a graph, so the two sources are
  // never mixed.
  if (!graph) graph = answer_edges(context);
  if (!graph || graph->edges.empty() || graph->edges.size() > kMaxEdges) return std::nullopt;
  const std::vector<std::string> nodes = node_list(graph->edges);
  if (nodes.size() > kMaxNodes) return std::nullopt;
  bool at_coordinates = false;
  const std::vector<PlanePoint> at = positions(context, nodes, at_coordinates);
  Marks marks;
  answer_marks(context, nodes, marks);
  input_rings(context, *graph, nodes, marks);
  const bool weighted = std::any_of(graph->edges.begin(), graph->edges.end(), [](const Edge& e) { return e.weight.has_value(); });
  const std::string count = std::to_string(graph->edges.size());
  FigureDrawing drawing;
  drawing.body = draw(graph->edges, nodes, at, marks, context.answer_note);
  drawing.title = graph->from_input ? "The network of " + graph->source + " (" + std::to_string(nodes.size()) + " nodes, " +
                                          count + " edges)"
                                    : "The computed " + graph->source + " as a graph";
  drawing.caption = "The " + count + " edges as given" + (weighted ? " (weights written on them)" : "") + ", drawn " +
                    (at_coordinates ? "at the given coordinates" : "with the nodes on a circle") + ".";
  if (!marks.filled.empty()) drawing.caption += " Filled: nodes named by the answer (" + join(marks.filled, ", ") + ").";
  if (!marks.ringed.empty()) drawing.caption += " Ringed: nodes named in the inputs (" + join(marks.ringed, ", ") + ").";
  if (!marks.values.empty()) drawing.caption += " Under each node: its " + marks.value_name + ".";
  return drawing;
}

}  // namespace velk
