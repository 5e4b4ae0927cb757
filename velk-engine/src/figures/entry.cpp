// The figures entry: the request read, the thread's reference solve picked up, the chooser
// run, and the figures written as compact JSON; push_figure files one generic drawing.
#include <cmath>
#include <string>

#include "velk/figkit.h"
#include "velk/figures.h"
#include "velk/solve_request.h"

namespace velk {
namespace {

constexpr double kGenericHeight = 340.0;

// Accepts an object of names and values or an array of name and value pairs, keeping the order
// given. Any other JSON yields no inputs, and members beyond the limit are ignored.
NamedInputs request_inputs(const Json& inputs) {
  NamedInputs named;
  if (inputs.is_object()) {
    for (const JsonMember& member : inputs.as_object()) {
      if (named.size() == kMaxRequestInputs) break;
      named.emplace_back(member.key, input_value_from_json(member.value));
    }
  } else if (inputs.is_array()) {
    for (const Json& pair : inputs.as_array()) {
      if (named.size() == kMaxRequestInputs) break;
      // A pair whose name is not a string keeps its place under an empty name.
      std::string name = pair.is_array() && pair[0].is_string() ? pair[0].as_string() : std::string();
      named.emplace_back(std::move(name), input_value_from_json(pair[1]));
    }
  }
  return named;
}

// Decimal digits only (JSON has no "+"), within 64 bits unsigned.
std::optional<std::uint64_t> request_budget(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Works on the number as written, not on a double, so large values stay exact. The digit loop
  // turns away "-1", "5.0" and "1e3" alike.
  std::string_view text = value.number_text();
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the sum cannot wrap. With 1844674407370955161 read so far, a
    // next digit of 5 reaches the 64-bit maximum and is accepted; a 6 is refused.
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::optional<double> request_ms(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double ms = value.as_double();
  // The negated comparison turns away NaN together with zero and negative values.
  if (!(ms > 0) || !std::isfinite(ms)) return std::nullopt;
  return ms;
}

}  // namespace

// Never fails as a whole: a budget or time limit that is missing or malformed is simply left
// unset, and the clock is on unless the request turns it off.
FigureRequest read_figure_request(const Json& request) {
  FigureRequest read;
  read.key = request["key"].string_or();
  read.inputs = request_inputs(request["inputs"]);
  if (request["target"].is_string()) read.target = request["target"].as_string();
  read.budget = request_budget(request["budget"]);
  read.ms = request_ms(request["ms"]);
  read.clock = request["clock"].bool_or(true);
  return read;
}

namespace {

// The kept solve is used just when its key equals the one computed from this request; otherwise
// the chooser gets no reference and no answer of another request can leak in.
std::optional<CachedReference> cached_reference(const Json& request) {
  const std::optional<ReferenceSolve>& cache = reference_solve_cache();
  if (!cache) return std::nullopt;
  if (cache->key != figure_request_key(request)) return std::nullopt;
  return CachedReference{cache->answer, cache->steps};
}

}  // namespace

// Numbers a figure by its place in the list, so with key "abc" the second one gets the slug
// "abc-live-2" and the document id "velkr-abc-2". A missing drawing, a full list or a drawing with
// non-finite text adds nothing, and the next accepted figure takes the unused number.
void push_figure(std::string_view caption_tail, std::string_view slug_key, std::vector<Figure>& generic,
                 std::string_view kind, const std::optional<FigureDrawing>& drawing) {
  if (!drawing || generic.size() >= kMaxGenericFigures) return;
  // The tail is joined once, and the same text goes into the document and the figure's caption, so
  // the two agree.
  const std::string caption = drawing->caption + std::string(caption_tail);
  const std::string n = std::to_string(generic.size() + 1);
  const std::string key(slug_key);
  Figure figure;
  figure.slug = key + "-live-" + n;
  figure.kind = std::string(kind);
  figure.title = drawing->title;
  figure.svg = svg_document("velkr-" + key + "-" + n, drawing->title, caption, drawing->body, kGenericHeight);
  figure.caption = caption;
  // A drawing that shows a non-finite number is dropped like the hook's.
  if (has_non_finite_text(figure.svg)) return;
  generic.push_back(std::move(figure));
}

// Written in place: a document is tens of kilobytes, too many to copy through temporaries.
std::string figures_json(const std::vector<Figure>& figures) {
  std::size_t room = 2;
  for (const Figure& f : figures) {
    // An estimate, not a limit: an eighth of the document's size allows for escaped quotes, and 64
    // covers the member names and punctuation. Too low a guess just costs a reallocation.
    room += f.slug.size() + f.kind.size() + f.title.size() + f.svg.size() + f.svg.size() / 8 + f.caption.size() + 64;
  }
  std::string out;
  out.reserve(room);
  out += '[';
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    if (i > 0) out += ',';
    out += "{\"slug\":";
    append_json_quote(out, f.slug);
    out += ",\"kind\":";
    append_json_quote(out, f.kind);
    out += ",\"title\":";
    append_json_quote(out, f.title);
    out += ",\"svg\":";
    append_json_quote(out, f.svg);
    out += ",\"caption\":";
    append_json_quote(out, f.caption);
    out += '}';
  }
  out += ']';
  return out;
}

// Reads the request, looks for a matching kept solve, runs the chooser and writes the result. Text
// that does not parse gives an empty array, the same as a request for which no figure was chosen,
// so a caller cannot tell the two apart.
std::string figures_for(const Model& model, std::string_view request_text) {
  const Result<Json> request = parse_json(request_text);
  if (!request) return "[]";
  const FigureRequest read = read_figure_request(*request);
  std::optional<CachedReference> reference = cached_reference(*request);
  const std::vector<Figure> figures = choose_figures(model, read.key, read.inputs, read.target, read.budget, read.ms,
                                                     std::move(reference), read.clock);
  return figures_json(figures);
}

}  // namespace velk
