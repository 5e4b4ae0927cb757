// The document head every figure shares, its style sheet, escaping and the domain finaliser.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/num.h"
#include "velk/figkit.h"

namespace velk {
namespace {

// The desktop's dark theme rewrites colour texts of this sheet, so it is written exactly so.
constexpr std::string_view kStyleSheet =
    ".velkp-g{stroke:#8a879455;stroke-width:1}"
    ".velkp-f{fill:none;stroke:#8a8794}"
    ".velkp-t{fill:#85828f;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:14px}"
    ".velkp-l{fill:#7f7c8a;font-size:15px;font-weight:600}"
    ".velkp-c{fill:none;stroke:#e0306f;stroke-width:2.6;stroke-linejoin:round;stroke-linecap:round}"
    ".velkp-c2,.velkp-c3,.velkp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"
    ".velkp-c2{stroke:#18a874}"
    ".velkp-c3{stroke:#7a5cf0}"
    ".velkp-c4{stroke:#8a8794;stroke-width:1.8}"
    ".velkp-m{fill:#18a874;stroke:#8a8794;stroke-width:1}"
    ".velkp-mt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:15px;font-weight:600}"
    ".velkp-d{fill:#e0306f}"
    ".velkp-d2{fill:#18a874}"
    ".velkp-d3{fill:#7a5cf0}"
    ".velkp-d4{fill:#8a8794}"
    ".velkp-b{fill:#e0306f99}"
    ".velkp-b2{fill:#18a87499}"
    ".velkp-b3{fill:#7a5cf099}"
    ".velkp-b4{fill:#8a879473}"
    ".velkp-s{fill:#e0306f40}"
    ".velkp-s2{fill:#18a87440}"
    ".velkp-s3{fill:#7a5cf040}"
    ".velkp-s4{fill:#8a879440}"
    ".velkp-bt{fill:#7f7c8a;font-size:13px;font-weight:600}"
    ".velkp-lt{fill:#7f7c8a;font-size:13px}"
    ".velkp-k{fill:none;stroke:#8a8794;stroke-width:2;stroke-linejoin:round;stroke-linecap:round}"
    ".velkp-kd{fill:#8a8794}"
    ".velkp-ka{fill:#8a879424}"
    ".velkp-vt{fill:#18a874;font-family:ui-monospace,Menlo,Consolas,monospace;font-size:13px}"
    ".velkp-hp{fill:#e0306f}"
    ".velkp-hn{fill:#7a5cf0}"
    ".velkp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}";

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Only the first 8 inputs reach the summary, and the ones after them are left out without a mark.
constexpr std::size_t kSummaryInputs = 8;
// Counted in code points, with the three dots of a shortened value included.
constexpr std::size_t kSummaryValueChars = 28;

// XML 1.0 allows tab, line feed and carriage return among the C0 controls, nothing else.
bool forbidden_in_xml(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// UTF-8 marks each byte after the first of a character with the top bits 10, so counting the other
// bytes counts code points.
bool continuation_byte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// The value goes out as it stands, so it must already be fit for a double-quoted attribute.
void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

}  // namespace

// Works byte by byte: bytes from 0x80 up pass unchanged, so multi-byte UTF-8 characters stay
// whole. An apostrophe is kept too, so the result suits text content and double-quoted attributes,
// not single-quoted ones.
std::string svg_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (forbidden_in_xml(static_cast<unsigned char>(ch))) {
          out += kReplacement;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// The result has at most n code points, dots included, and a text of exactly n is kept whole. With
// n = 5, "abcdefg" has 7, so its first 2 are kept and it becomes "ab...".
std::string truncate_chars(std::string_view text, std::size_t n) {
  std::size_t count = 0;
  std::size_t keep_end = text.size();  // byte where the (n - 3)th code point ends
  const std::size_t keep = n >= 3 ? n - 3 : 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuation_byte(static_cast<unsigned char>(text[i]))) continue;
    // Reached only at the first byte of a code point, so the cut can't split a multi-byte
    // character.
    if (count == keep) keep_end = i;
    ++count;
  }
  if (count <= n) return std::string(text);
  // No room for three dots: the text becomes n dots, which for n = 0 is an empty text.
  if (n < 3) return std::string(n, '.');
  std::string out(text.substr(0, keep_end));
  out += "...";
  return out;
}

// The JSON value is looked at only after text, integer and float are ruled out. Whatever has no
// one-line text gives nullopt, and the caller picks the wording for it.
std::optional<std::string> input_value_text(const InputValue& value) {
  if (value.is_str()) return value.str();
  if (value.is_int()) return std::to_string(value.int_value());
  if (value.is_float()) return float_repr(value.float_value());
  if (value.json().is_bool()) return std::string(value.json().as_bool() ? "true" : "false");
  return std::nullopt;
}

// Starts with a space because it is appended straight to a caption, as in " Your inputs: n = 2, k
// = 3.". Without inputs it is empty and leaves the caption as it was.
std::string summarize_values(const NamedInputs& inputs) {
  if (inputs.empty()) return {};
  std::string out = " Your inputs: ";
  const std::size_t count = std::min(inputs.size(), kSummaryInputs);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    const std::optional<std::string> text = input_value_text(inputs[i].second);
    out += inputs[i].first;
    out += " = ";
    out += truncate_chars(text ? *text : std::string("(list)"), kSummaryValueChars);
  }
  out += '.';
  return out;
}

std::string_view figure_style_sheet() { return kStyleSheet; }

// Title and description are escaped here; id and body are not, so the body must be finished
// markup. The aria attributes point at the title and desc elements through the ids made from `id`,
// so both places have to change together.
std::string svg_document(std::string_view id, std::string_view title, std::string_view description,
                         std::string_view body, double height) {
  // Rounded to a whole number, so 340.5 gives "341". A height that is not finite is spelled out as
  // text, which has_non_finite_text then finds in the document.
  const std::string h = whole_text(height);
  const std::string ident(id);
  std::string out;
  out.reserve(kStyleSheet.size() + body.size() + title.size() + description.size() + 400);
  out += "<svg";
  append_attribute(out, "class", "velkp");
  append_attribute(out, "viewBox", "0 0 520 " + h);
  append_attribute(out, "role", "img");
  append_attribute(out, "aria-labelledby", ident + "-t");
  append_attribute(out, "aria-describedby", ident + "-d");
  append_attribute(out, "xmlns", "http://www.w3.org/2000/svg");
  append_attribute(out, "font-family", "system-ui, sans-serif");
  append_attribute(out, "font-size", "12");
  append_attribute(out, "width", "520");
  append_attribute(out, "height", h);
  out += "><style>";
  out += kStyleSheet;
  out += "</style><title id=\"" + ident + "-t\">";
  out += svg_escape(title);
  out += "</title><desc id=\"" + ident + "-d\">";
  out += svg_escape(description);
  out += "</desc>";
  // The body names its clip path by the placeholder CLIPID, which becomes an id derived from this
  // figure's own, so figures with different ids can share a page. Only the body is searched; a
  // title or description containing that word keeps it.
  std::string clipped(body);
  replace_all(clipped, "CLIPID", ident + "-k");
  out += clipped;
  out += "</svg>";
  return out;
}

// The same caption, with the result and the inputs added, serves as the figure's caption and as
// the description inside the SVG. For key "free_fall" and kind "plot" the slug is "free-fall-plot"
// and the SVG id "velkm-free-fall-plot".
Figure build_figure(const SolvedCapability& solved, std::string_view kind, std::string_view title,
                    std::string_view caption, std::string_view body, double height,
                    const std::optional<ShownValue>& shown) {
  std::string key = solved.key;
  for (char& ch : key) {
    if (ch == '_') ch = '-';
  }
  std::string c(caption);
  const AnswerRecord& answer = solved.answer;
  // The target comes first; the solved-for symbol is used only when there is no target.
  const std::optional<std::string>& symbol = answer.target ? answer.target : answer.solved_for;
  std::optional<double> value = answer.value;
  // A shown value takes the place of the answer's only if it belongs to the same symbol. For
  // another symbol the value is dropped, so the caption doesn't state a result that the figure
  // doesn't show.
  if (shown) value = symbol && shown->symbol == *symbol ? std::optional<double>(shown->value) : std::nullopt;
  if (value && std::isfinite(*value) && symbol) {
    const std::string v = format_sig(*value, 4);
    // A caption that already contains the number in this spelling is not given it again.
    if (c.find(v) == std::string::npos) {
      // A missing or empty unit, or the unit "1", means a bare number with nothing written after
      // it.
      const bool plain = !answer.unit || answer.unit->empty() || *answer.unit == "1";
      c += " In SI units: " + *symbol + " = " + v + (plain ? std::string() : " " + *answer.unit) + ".";
    }
  }
  // Added after the search for the number, so an input with the same digits doesn't keep the
  // result out of the caption.
  c += summarize_values(solved.inputs);
  const std::string slug = key + "-" + std::string(kind);
  Figure figure;
  figure.slug = slug;
  figure.kind = std::string(kind);
  figure.title = std::string(title);
  // Must come before the caption is moved out below, since it reads the same string. The SVG holds
  // the escaped text, while the caption field keeps it unescaped.
  figure.svg = svg_document("velkm-" + slug, title, c, body, height);
  figure.caption = std::move(c);
  return figure;
}

}  // namespace velk
