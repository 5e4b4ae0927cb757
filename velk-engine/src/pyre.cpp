// Python's re on PCRE2.
//
//   translation   Python pattern text -> PCRE2 text ($, \Z, {..}, [] and [^]...)
//   compiling     two compiled forms per pattern, JIT, the per-thread cache
//   matching      successive matches with Python's empty-match rule, split, fullmatch, groups
#include "pyre.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "velk/text.h"

namespace velk {

struct PyRegex {
  pcre2_code* code = nullptr;
  explicit PyRegex(pcre2_code* c) : code(c) {}
  PyRegex(const PyRegex&) = delete;
  PyRegex& operator=(const PyRegex&) = delete;
  ~PyRegex() { pcre2_code_free(code); }
};

namespace {

PyError engine_error(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  std::string text = length < 0 ? "error " + std::to_string(code) : reinterpret_cast<const char*>(buffer);
  return PyError{kPyPatternError, "re.error: " + text};
}

// ---- translation ----------------------------------------------------------------------------

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// "m", "m,", "m,n" or ",n" with runs of ASCII digits. Stops at the first character that rules the
// text out, so scanning many "{" stays linear.
bool is_repetition(std::string_view body) {
  std::size_t commas = 0;
  std::size_t digits_before = 0;
  std::size_t digits_after = 0;
  for (char c : body) {
    if (c == ',') {
      if (++commas > 1) return false;
    } else if (is_ascii_digit(c)) {
      ++(commas == 0 ? digits_before : digits_after);
    } else {
      return false;
    }
  }
  return digits_before > 0 || (commas == 1 && digits_after > 0);
}

// Rewrites the Python constructs that PCRE2 reads differently. Code points are copied byte for
// byte, so malformed UTF-8 reaches the engine, which refuses it.
PyResult<std::string> translate_pattern(std::string_view pattern, bool multiline) {
  std::vector<std::string_view> points;
  for (std::size_t pos = 0; pos < pattern.size();) {
    const std::size_t start = pos;
    next_code_point(pattern, pos);
    points.push_back(pattern.substr(start, pos - start));
  }
  const std::size_t n = points.size();
  // next_close[i]: index of the first "}" at or after i (n when none).
  std::vector<std::size_t> next_close(n + 1, n);
  for (std::size_t i = n; i-- > 0;) next_close[i] = points[i] == "}" ? i : next_close[i + 1];

  std::string out;
  out.reserve(pattern.size() + 16);
  bool in_class = false;
  for (std::size_t i = 0; i < n;) {
    const std::string_view c = points[i];
    if (c == "\\") {
      if (i + 1 == n) return PyError{kPyPatternError, "re.error: bad escape (end of pattern)"};
      if (!in_class && points[i + 1] == "Z") {
        out += "\\z";
      } else {
        out += c;
        out += points[i + 1];
      }
      i += 2;
    } else if (in_class) {
      if (c == "[") {
        out += "\\[";  // PCRE2 would read "[:" as a POSIX class
      } else {
        out += c;
        in_class = c != "]";
      }
      ++i;
    } else if (c == "$") {
      // Python's $ also matches before a final newline; PCRE2's \z is the very end.
      out += multiline ? "$" : "(?:\\z|(?=\\n\\z))";
      ++i;
    } else if (c == "[") {
      out += '[';
      in_class = true;
      ++i;
      if (i < n && points[i] == "^") out += points[i++];
      if (i < n && points[i] == "]") {
        out += "\\]";  // a leading "]" is a member
        ++i;
      }
    } else if (c == "{") {
      const std::size_t close = next_close[i + 1];
      const std::string_view body =
          close == n ? std::string_view{} : pattern.substr(points[i + 1].data() - pattern.data(), points[close].data() - points[i + 1].data());
      if (close != n && is_repetition(body)) {
        out += '{';
        if (body.front() == ',') out += '0';  // PCRE2 10.42 reads "{,n}" as literal text
        out += body;
        out += '}';
        i = close + 1;
      } else {
        out += "\\{";
        ++i;
      }
    } else if (c == "}") {
      out += "\\}";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string flag_prefix(std::uint32_t flags) {
  std::string letters;
  if (flags & kPyReIgnoreCase) letters += 'i';
  if (flags & kPyReMultiline) letters += 'm';
  if (flags & kPyReDotAll) letters += 's';
  if (flags & kPyReVerbose) letters += 'x';
  return letters.empty() ? letters : "(?" + letters + ")";
}

// ---- compiling ------------------------------------------------------------------------------

struct CompileContext {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  CompileContext() {
    // Python's "." and "^"/"$" know only "\n" as a line end.
    if (context) pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  }
  ~CompileContext() { pcre2_compile_context_free(context); }
};

PyResult<std::shared_ptr<const PyRegex>> compile_regex(const std::string& text) {
  thread_local CompileContext context;
  // ALT_CIRCUMFLEX: with (?m), "^" also matches after a final newline, as in Python.
  const std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), options, &error,
                                   &offset, context.context);
  if (!code) return engine_error(error);
  auto regex = std::make_shared<const PyRegex>(code);
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs instead
  return std::shared_ptr<const PyRegex>(std::move(regex));
}

struct CacheKeyView {
  std::string_view pattern;
  std::uint32_t flags;
};

struct CacheKey {
  std::string pattern;
  std::uint32_t flags;
  operator CacheKeyView() const { return {pattern, flags}; }
};

struct CacheHash {
  using is_transparent = void;
  std::size_t operator()(CacheKeyView key) const {
    return std::hash<std::string_view>{}(key.pattern) ^ (static_cast<std::size_t>(key.flags) * 0x9E3779B97F4A7C15ull);
  }
};

struct CacheEqual {
  using is_transparent = void;
  bool operator()(CacheKeyView a, CacheKeyView b) const { return a.flags == b.flags && a.pattern == b.pattern; }
};

// Least recently used first out: the program's own few patterns stay hot, while a stream of
// distinct patterns from outside cannot grow the cache without bound. The index's keys view
// the key strings held in the list's nodes, which never move.
class PatternCache {
 public:
  std::shared_ptr<const PyPattern> find(CacheKeyView key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
  }

  void insert(std::string_view pattern, std::uint32_t flags, std::shared_ptr<const PyPattern> compiled) {
    if (const auto found = index_.find(CacheKeyView{pattern, flags}); found != index_.end()) {
      found->second->second = std::move(compiled);
      order_.splice(order_.begin(), order_, found->second);
      return;
    }
    order_.emplace_front(CacheKey{std::string(pattern), flags}, std::move(compiled));
    index_.emplace(CacheKeyView(order_.front().first), order_.begin());
    if (order_.size() > kPyPatternCacheCapacity) {
      index_.erase(CacheKeyView(order_.back().first));
      order_.pop_back();
    }
  }

  std::size_t size() const { return order_.size(); }

 private:
  using Entry = std::pair<CacheKey, std::shared_ptr<const PyPattern>>;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<CacheKeyView, std::list<Entry>::iterator, CacheHash, CacheEqual> index_;
};

PatternCache& pattern_cache() {
  thread_local PatternCache cache;
  return cache;
}

// ---- matching -------------------------------------------------------------------------------

// One match data per thread, grown to the largest pattern seen.
pcre2_match_data* thread_match_data(std::size_t pairs) {
  struct Holder {
    pcre2_match_data* data = nullptr;
    std::size_t pairs = 0;
    ~Holder() { pcre2_match_data_free(data); }
  };
  thread_local Holder holder;
  if (holder.pairs < pairs) {
    pcre2_match_data_free(holder.data);
    holder.data = pcre2_match_data_create(static_cast<std::uint32_t>(pairs), nullptr);
    holder.pairs = holder.data ? pairs : 0;
  }
  return holder.data;
}

// Spans of groups 0..groups from the last match; rc is the engine's count of set pairs.
std::vector<PySpan> read_spans(pcre2_match_data* data, int rc, std::size_t groups) {
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const std::size_t set = rc > 0 ? static_cast<std::size_t>(rc) : groups + 1;
  std::vector<PySpan> spans(groups + 1);
  for (std::size_t i = 0; i < set && i <= groups; ++i) {
    if (ovector[2 * i] == PCRE2_UNSET) continue;
    spans[i] = PySpan{true, ovector[2 * i], ovector[2 * i + 1]};
  }
  return spans;
}

// Python's search loop: after an empty match the next one may not be empty at the same place.
struct CaptureCursor {
  const PyPattern* pattern = nullptr;
  std::string_view subject;
  std::size_t offset = 0;
  bool must_advance = false;
  bool checked = false;  // the subject's UTF-8 was validated by the first call
  bool done = false;
  std::optional<PyError> error;
};

std::optional<std::vector<PySpan>> next_capture_match(CaptureCursor& cursor) {
  if (cursor.done) return std::nullopt;
  cursor.done = true;  // until this step succeeds
  pcre2_match_data* data = thread_match_data(cursor.pattern->groups + 1);
  if (!data) {
    cursor.error = engine_error(PCRE2_ERROR_NOMEMORY);
    return std::nullopt;
  }
  std::uint32_t options = 0;
  if (cursor.checked) options |= PCRE2_NO_UTF_CHECK;
  if (cursor.must_advance) options |= PCRE2_NOTEMPTY_ATSTART;
  const int rc = pcre2_match(cursor.pattern->search->code, reinterpret_cast<PCRE2_SPTR>(cursor.subject.data()),
                             cursor.subject.size(), cursor.offset, options, data, nullptr);
  cursor.checked = true;
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) {
    cursor.error = engine_error(rc);
    return std::nullopt;
  }
  std::vector<PySpan> spans = read_spans(data, rc, cursor.pattern->groups);
  const PySpan whole = spans[0];
  if (whole.start > whole.end || whole.start < cursor.offset) {
    cursor.error = PyError{kPyPatternError, "re.error: match before the search position"};
    return std::nullopt;
  }
  cursor.must_advance = whole.start == whole.end;
  cursor.offset = whole.end;
  cursor.done = false;
  return spans;
}

}  // namespace

PyResult<std::shared_ptr<const PyPattern>> compile_py_pattern(std::string_view pattern, std::uint32_t flags) {
  if (std::shared_ptr<const PyPattern> found = pattern_cache().find(CacheKeyView{pattern, flags})) return found;

  constexpr std::uint32_t supported = kPyReIgnoreCase | kPyReMultiline | kPyReDotAll | kPyReVerbose;
  if (flags & ~supported) return PyError{kPyFlagsError, "re flags " + std::to_string(flags)};

  PyResult<std::string> translated = translate_pattern(pattern, flags & kPyReMultiline);
  if (!translated) return translated.error();
  const std::string prefix = flag_prefix(flags);
  PyResult<std::shared_ptr<const PyRegex>> search = compile_regex(prefix + *translated);
  if (!search) return search.error();
  PyResult<std::shared_ptr<const PyRegex>> fullmatch = compile_regex(prefix + "\\A(?:" + *translated + ")\\z");
  if (!fullmatch) return fullmatch.error();

  std::uint32_t captures = 0;
  pcre2_pattern_info((*search)->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  auto compiled = std::make_shared<const PyPattern>(PyPattern{std::move(*search), std::move(*fullmatch), captures});
  pattern_cache().insert(pattern, flags, compiled);
  return std::shared_ptr<const PyPattern>(std::move(compiled));
}

std::size_t py_pattern_cache_size() { return pattern_cache().size(); }

PyResult<PyValue> py_re_split(const PyPattern& pattern, std::string_view subject) {
  PyValue::Items pieces;
  CaptureCursor cursor;
  cursor.pattern = &pattern;
  cursor.subject = subject;
  std::size_t last = 0;
  while (std::optional<std::vector<PySpan>> spans = next_capture_match(cursor)) {
    pieces.push_back(PyValue::str(std::string(subject.substr(last, (*spans)[0].start - last))));
    for (std::size_t g = 1; g < spans->size(); ++g) {
      const PySpan& span = (*spans)[g];
      pieces.push_back(span.matched ? PyValue::str(std::string(subject.substr(span.start, span.end - span.start)))
                                    : PyValue());
    }
    last = (*spans)[0].end;
  }
  if (cursor.error) return *cursor.error;
  pieces.push_back(PyValue::str(std::string(subject.substr(last))));
  return PyValue::list(std::move(pieces));
}

PyResult<PyValue> py_re_fullmatch(const PyPattern& pattern, const PyValue& subject) {
  if (!subject.is_str()) return PyError{kPyTypeError, "a str is required"};
  const std::string& text = subject.as_str();
  pcre2_match_data* data = thread_match_data(pattern.groups + 1);
  if (!data) return engine_error(PCRE2_ERROR_NOMEMORY);
  const int rc =
      pcre2_match(pattern.fullmatch->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return PyValue();
  if (rc < 0) return engine_error(rc);
  auto match = std::make_shared<PyMatch>();
  match->spans = read_spans(data, rc, pattern.groups);
  match->subject = subject.str_payload();
  return PyValue::match(std::move(match));
}

PyValue py_re_groups(const PyMatch& match) {
  PyValue::Items groups;
  const std::string& subject = *match.subject;
  for (std::size_t g = 1; g < match.spans.size(); ++g) {
    const PySpan& span = match.spans[g];
    groups.push_back(span.matched ? PyValue::str(subject.substr(span.start, span.end - span.start)) : PyValue());
  }
  return PyValue::tuple(std::move(groups));
}

}  // namespace velk
