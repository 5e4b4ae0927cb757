/*
 * Compares the regex layer with Python's re module: splitting, full matching, flags, error texts
 * and the cache of compiled patterns. A pattern is compiled first with compile_py_pattern and the
 * result then goes to py_re_split or py_re_fullmatch; either step can return an error in place of
 * a value. The two helpers below run both steps and turn the result into plain vectors that a
 * table row can state. The cache belongs to a thread, so the cache tests start threads of their
 * own where they need an empty or separate one.
 */
#include "pyre.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

using Piece = std::optional<std::string>;  // a Str, or None
using Pieces = std::vector<Piece>;

// Serves both the list from a split and the tuple of groups. None stays apart from "", because a
// group that took no part in the match differs from one that matched nothing.
Pieces pieces_of(const PyValue& value) {
  Pieces out;
  for (const PyValue& item : value.items()) {
    if (item.is_none()) {
      out.push_back(std::nullopt);
    } else {
      out.push_back(item.as_str());
    }
  }
  return out;
}

PyResult<Pieces> split(std::string_view pattern, std::string_view text) {
  auto compiled = compile_py_pattern(pattern, 0);
  // An error from either step is passed on unchanged, so the caller sees its kind and message.
  if (!compiled) return compiled.error();
  auto list = py_re_split(**compiled, text);
  if (!list) return list.error();
  EXPECT_EQ(list->kind(), PyKind::List);
  return pieces_of(*list);
}

// None when the whole text does not match, else the groups.
PyResult<std::optional<Pieces>> fullmatch(std::string_view pattern, std::string_view text) {
  auto compiled = compile_py_pattern(pattern, 0);
  if (!compiled) return compiled.error();
  auto match = py_re_fullmatch(**compiled, PyValue::str(std::string(text)));
  if (!match) return match.error();
  // There are three results to tell apart: an error, a run that found no match (an empty
  // optional), and a match, whose groups may be an empty list.
  if (match->is_none()) return std::optional<Pieces>();
  EXPECT_EQ(match->kind(), PyKind::Match);
  return std::optional<Pieces>(pieces_of(py_re_groups(match->as_match())));
}

// Rows checked against Python 3.11's re.split.
TEST(PyReSplit, AgreesWithPython) {
  const Piece none;
  struct Row {
    const char* pattern;
    const char* text;
    Pieces expected;
  };
  // "x*" over "axbc" shows how empty matches cut. It matches empty at 0, "x" from 1 to 2, then
  // empty at 2, 3 and 4, which leaves "", "a", "", "b", "c" and the tail "". Captured groups are
  // placed between the pieces, with None for a group that was not used.
  const Row rows[] = {
      {R"([;,]\s*)", "a,b;c", {"a", "b", "c"}},
      {R"([;,]\s*)", "", {""}},
      {R"(([;,])\s*)", "a,b;c", {"a", ",", "b", ";", "c"}},
      {R"((x)|,)", "a,bxc", {"a", none, "b", "x", "c"}},
      {R"((a)(b)?)", "xaybz", {"x", "a", none, "ybz"}},
      // Empty matches split too, but never twice at one place.
      {"x*", "axbc", {"", "a", "", "b", "c", ""}},
      {"x*", "a", {"", "a", ""}},
      {"x*", "ax", {"", "a", "", ""}},
      {"x*", "", {"", ""}},
      {"", "abc", {"", "a", "b", "c", ""}},
      {"a|", "bab", {"", "b", "", "b", ""}},
      {R"(\b)", "a b", {"", "a", " ", "b", ""}},
      {R"(\s+)", "  a  b ", {"", "a", "b", ""}},
      {"(?:)", "é€😀", {"", "é", "€", "😀", ""}},
      {"(?<=,)", "a,b,c", {"a,", "b,", "c"}},
      // $ matches before a final newline; \Z only at the very end.
      {"$", "ab\n", {"ab", "\n", ""}},
      {R"(\Z)", "ab\n", {"ab\n", ""}},
      {"[]a]", "x]yaz", {"x", "y", "z"}},
      {"[^]a]", "]a]xa", {"]a]", "a"}},
      {"[[]", "a[b", {"a", "b"}},
      {"x{2}", "axxxb", {"a", "xb"}},
      {"x{,2}", "axxxb", {"", "a", "", "", "b", ""}},
      {"x{}", "ax{}b", {"a", "b"}},
      {"x{a}", "x{a}y", {"", "y"}},
      {"x{1 2}", "x{1 2}y", {"", "y"}},
      {"}", "a}b", {"a", "b"}},
      {"a{", "ba{c", {"b", "c"}},
      {R"(\d)", "a1b٣c", {"a", "b", "c"}},
      {"-|–", "P–Q-R", {"P", "Q", "R"}},
  };
  for (const Row& row : rows) {
    auto got = split(row.pattern, row.text);
    ASSERT_TRUE(got) << row.pattern << ": " << got.error().message;
    EXPECT_EQ(*got, row.expected) << "split " << row.pattern << " over '" << row.text << "'";
  }
}

// Rows checked against Python 3.11's re.fullmatch (groups, or no match).
TEST(PyReFullmatch, AgreesWithPython) {
  const Piece none;
  // An empty optional stands for no match, while Pieces{} is a match of a pattern without groups.
  const std::optional<Pieces> no_match;
  // Two words joined by a hyphen or an en dash, then an optional number. The words exclude both
  // dashes, so the first cannot swallow the separator. "P–Q −4.5e1" gives P, Q and −4.5e1, where
  // the sign may also be the true minus character.
  const char* dash = R"(\s*([^\s\-–]+)\s*[-–]\s*([^\s\-–]+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
  // The same shape with blanks as the separator, so " P Q 4 " gives P, Q and 4.
  const char* blank = R"(\s*(\S+)\s+(\S+)(?:\s+([-+−]?[\d.]+(?:[eE][-+]?\d+)?))?\s*)";
  struct Row {
    const char* pattern;
    const char* text;
    std::optional<Pieces> expected;
  };
  // A repeated group keeps its last round: in "(a*)*b" over "aab" the group first takes "aa", then
  // matches once more with nothing, and so ends as "".
  const Row rows[] = {
      {"a$", "a", Pieces{}},
      {"a$", "a\n", no_match},  // the final newline is not part of a full match
      {"a$", "a\nb", no_match},
      {R"(a\Z)", "a", Pieces{}},
      {R"(a\Z)", "a\n", no_match},
      {"x{2,}", "xxxx", Pieces{}},
      {"x{2,3}", "xxxx", no_match},
      {"x{,3}", "", Pieces{}},
      {"x{,3}", "xxx", Pieces{}},
      {"x{,3}", "xxxx", no_match},
      {"x{}", "x{}", Pieces{}},
      {"x{,}", "x{,}", Pieces{}},  // literal here; Python 3.11 reads it as x*
      {"x{a}", "x{a}", Pieces{}},
      {"x{1 2}", "x{1 2}", Pieces{}},
      {"x{", "x{", Pieces{}},
      {"}", "}", Pieces{}},
      {"[]a]+", "]a]", Pieces{}},
      {"[^]a]+", "bc", Pieces{}},
      {"[^]a]+", "b]", no_match},
      {R"([\[])", "[", Pieces{}},
      {R"(\$)", "$", Pieces{}},
      {"(a)|(b)", "b", Pieces{none, "b"}},
      {"(a*)*b", "aab", Pieces{""}},
      {".", "\n", no_match},
      {R"(\w+)", "héllo", Pieces{}},
      {"(?i)k", "K", Pieces{}},
      {blank, " P Q 4 ", Pieces{"P", "Q", "4"}},
      {dash, "P–Q −4.5e1", Pieces{"P", "Q", "−4.5e1"}},
      {dash, "P-Q", Pieces{"P", "Q", none}},
      {dash, "P Q 4", no_match},
  };
  for (const Row& row : rows) {
    auto got = fullmatch(row.pattern, row.text);
    ASSERT_TRUE(got) << row.pattern << ": " << got.error().message;
    EXPECT_EQ(*got, row.expected) << "fullmatch " << row.pattern << " over '" << row.text << "'";
  }
}

TEST(PyRePattern, RefusesBadPatternsAndFlags) {
  struct Row {
    const char* pattern;
    std::uint32_t flags;
    int kind;
    const char* message;
  };
  // The flags error prints the whole value passed in, so 2 | 1 is reported as 3. The row with a
  // null message checks only the kind and the prefix.
  const Row rows[] = {
      {"ab\\", 0, kPyPatternError, "re.error: bad escape (end of pattern)"},
      {"a", 4, kPyFlagsError, "re flags 4"},
      {"a", 32, kPyFlagsError, "re flags 32"},
      {"a", 2 | 1, kPyFlagsError, "re flags 3"},
      {"(a", 0, kPyPatternError, "re.error: missing closing parenthesis"},
      {"[a", 0, kPyPatternError, "re.error: missing terminating ] for character class"},
      {"x{3,2}", 0, kPyPatternError, "re.error: numbers out of order in {} quantifier"},
      {"\xff", 0, kPyPatternError, nullptr},  // malformed UTF-8 in the pattern
  };
  for (const Row& row : rows) {
    auto got = compile_py_pattern(row.pattern, row.flags);
    ASSERT_FALSE(got) << row.pattern;
    EXPECT_EQ(got.error().kind, row.kind) << row.pattern;
    if (row.message) {
      EXPECT_EQ(got.error().message, row.message);
    }
    EXPECT_TRUE(got.error().message.starts_with(row.kind == kPyFlagsError ? "re flags " : "re.error: "));
  }
}

TEST(PyRePattern, FlagsChangeTheMatch) {
  struct Row {
    std::uint32_t flags;
    const char* pattern;
    const char* text;
    bool matches;
  };
  // The first two flags are paired with the same pattern without the flag, to show that the flag
  // makes the difference. In the multiline row $ has to match before a newline inside the text. In
  // verbose mode the blanks and the comment drop out of the pattern, which leaves "ab".
  const Row rows[] = {
      {kPyReIgnoreCase, "abc", "ABC", true},  {0, "abc", "ABC", false},
      {kPyReDotAll, "a.b", "a\nb", true},     {0, "a.b", "a\nb", false},
      {kPyReMultiline, "a$\nb", "a\nb", true}, {kPyReVerbose, "a b # comment\n", "ab", true},
  };
  for (const Row& row : rows) {
    auto pattern = compile_py_pattern(row.pattern, row.flags);
    ASSERT_TRUE(pattern) << pattern.error().message;
    auto match = py_re_fullmatch(**pattern, PyValue::str(row.text));
    ASSERT_TRUE(match);
    EXPECT_EQ(!match->is_none(), row.matches) << row.pattern << " flags " << row.flags;
  }
}

TEST(PyRePattern, CacheHitsReturnTheSamePatternPerThread) {
  auto first = compile_py_pattern("[;,]\\s*", 0);
  auto second = compile_py_pattern("[;,]\\s*", 0);
  auto other_flags = compile_py_pattern("[;,]\\s*", kPyReIgnoreCase);
  ASSERT_TRUE(first && second && other_flags);
  // Equal addresses mean that the second call compiled nothing. The flags are part of the lookup,
  // so the same text with another flag gives a different object.
  EXPECT_EQ(first->get(), second->get());
  EXPECT_NE(first->get(), other_flags->get());
  EXPECT_EQ((*first)->groups, 0u);

  const PyPattern* elsewhere = nullptr;
  // The pointer is only compared as an address. The first pattern is still held here, so a
  // separate one cannot have the same address.
  std::thread([&] { elsewhere = compile_py_pattern("[;,]\\s*", 0)->get(); }).join();
  EXPECT_NE(elsewhere, first->get());  // another thread compiles its own

  // A failure is not cached: the next call tries again and fails the same way.
  EXPECT_FALSE(compile_py_pattern("(", 0));
  EXPECT_FALSE(compile_py_pattern("(", 0));
}

// Distinct patterns from outside cannot grow the cache for ever; the ones in use stay compiled.
TEST(PyRePattern, CacheKeepsTheRecentlyUsedWithinItsBound) {
  // A new thread starts with its own empty cache, so patterns compiled by other tests do not
  // affect the counts.
  std::thread([] {
    auto hot = compile_py_pattern("[;,]\\s*", 0);
    auto cold = compile_py_pattern("(\\d+)-(\\d+)", 0);
    ASSERT_TRUE(hot && cold);
    // Four times the capacity in distinct patterns forces older entries out. The hot pattern is
    // asked for in each round and so stays recent, while the cold one is not touched again.
    for (std::size_t i = 0; i < 4 * kPyPatternCacheCapacity; ++i) {
      ASSERT_TRUE(compile_py_pattern("x" + std::to_string(i), 0));
      // Checked after each new pattern, so the bound has to hold during the loop and not just at
      // its end.
      ASSERT_LE(py_pattern_cache_size(), kPyPatternCacheCapacity);
      ASSERT_EQ(compile_py_pattern("[;,]\\s*", 0)->get(), hot->get()) << "after " << i;
    }
    EXPECT_EQ(py_pattern_cache_size(), kPyPatternCacheCapacity);
    // The pattern not used since is compiled anew (the old one is still held, so its address
    // cannot come back); the last few distinct ones are still there.
    EXPECT_NE(compile_py_pattern("(\\d+)-(\\d+)", 0)->get(), cold->get());
    auto recent = compile_py_pattern("x" + std::to_string(4 * kPyPatternCacheCapacity - 1), 0);
    EXPECT_EQ(compile_py_pattern("x" + std::to_string(4 * kPyPatternCacheCapacity - 1), 0)->get(), recent->get());
  }).join();
}

TEST(PyReMatch, GroupsAndSharedSubject) {
  auto pattern = compile_py_pattern(R"((\w)-(\w)(?: (\d))?)", 0);
  ASSERT_TRUE(pattern);
  // Only capturing groups count: the (?: ) around the optional digit adds none.
  EXPECT_EQ((*pattern)->groups, 3u);
  const PyValue subject = PyValue::str("p-q");
  auto match = py_re_fullmatch(**pattern, subject);
  ASSERT_TRUE(match && match->kind() == PyKind::Match);
  const PyMatch& record = match->as_match();
  // The match refers to the subject's own text payload instead of a copy, and the spans are
  // positions in it.
  EXPECT_EQ(record.subject.get(), subject.str_payload().get());
  // Span 0 is the whole match and the three groups follow, which makes four. Group 3 was skipped,
  // so its span is unmatched and py_re_groups gives None for it.
  ASSERT_EQ(record.spans.size(), 4u);
  EXPECT_TRUE(record.spans[0].matched);
  EXPECT_EQ(record.spans[0].end, 3u);
  EXPECT_FALSE(record.spans[3].matched);
  const PyValue groups = py_re_groups(record);
  EXPECT_EQ(groups.kind(), PyKind::Tuple);
  EXPECT_EQ(pieces_of(groups), (Pieces{"p", "q", std::nullopt}));

  auto plain = compile_py_pattern("ab", 0);
  ASSERT_TRUE(plain);
  auto whole = py_re_fullmatch(**plain, PyValue::str("ab"));
  ASSERT_TRUE(whole);
  EXPECT_TRUE(py_re_groups(whole->as_match()).items().empty());

  auto not_str = py_re_fullmatch(**plain, PyValue::integer(3));
  ASSERT_FALSE(not_str);
  EXPECT_EQ(not_str.error().kind, kPyTypeError);
  EXPECT_EQ(not_str.error().message, "a str is required");
}

TEST(PyReMatch, EngineFailuresAreErrors) {
  auto pattern = compile_py_pattern(",", 0);
  ASSERT_TRUE(pattern);
  // The first comma comes before the malformed byte, yet the call returns an error and no partial
  // list.
  auto bad_split = py_re_split(**pattern, "a,\xff,b");
  ASSERT_FALSE(bad_split);
  EXPECT_EQ(bad_split.error().kind, kPyPatternError);
  EXPECT_TRUE(bad_split.error().message.starts_with("re.error: UTF-8 error")) << bad_split.error().message;

  auto bad_full = py_re_fullmatch(**pattern, PyValue::str("\xc3"));
  ASSERT_FALSE(bad_full);
  EXPECT_EQ(bad_full.error().kind, kPyPatternError);

  // Catastrophic backtracking runs into the engine's match limit instead of hanging.
  auto explosive = compile_py_pattern("(a*)*b", 0);
  ASSERT_TRUE(explosive);
  auto limited = py_re_fullmatch(**explosive, PyValue::str(std::string(40, 'a')));
  // Both ends are accepted, since where the limit strikes is up to the engine. The text has no
  // "b", so a match would be wrong in either case.
  if (limited) {
    EXPECT_TRUE(limited->is_none());
  } else {
    EXPECT_EQ(limited.error().kind, kPyPatternError);
  }
}

TEST(PyReSplit, LongSubjectStaysLinear) {
  auto pattern = compile_py_pattern(R"([;,]\s*)", 0);
  ASSERT_TRUE(pattern);
  std::string text;
  // Each round adds five bytes, as "é" takes two, for 100000 bytes in all. A split that went back
  // over the text for each piece would make this test visibly slow.
  for (int i = 0; i < 20000; ++i) text += "é1, ";
  auto pieces = py_re_split(**pattern, text);
  ASSERT_TRUE(pieces);
  // There are 20000 separators and so 20001 pieces. The text ends in a separator whose blank is
  // taken by \s*, which leaves the last piece empty.
  EXPECT_EQ(pieces->items().size(), 20001u);
  EXPECT_EQ(pieces->items()[19999].as_str(), "é1");
  EXPECT_EQ(pieces->items()[20000].as_str(), "");
}

}}  // namespace
}  // namespace velk
