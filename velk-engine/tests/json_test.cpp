/*
 * Pins down the JSON reader and writer by exact text: what parses, what an error says and where,
 * and how a value looks when written again. Valid input generally goes through parse_ok, which
 * turns a parse error into a test failure; the cases about errors call parse_json themselves and
 * compare the message. The tests share no state. Several depend on a number keeping its source
 * text, because both writing and equality use that text.
 */
#include "velk/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

// A failed parse is recorded without ending the test, and the caller gets a default-constructed
// Json, so later checks in the same test still run.
Json parse_ok(std::string_view text) {
  Result<Json> value = parse_json(text);
  EXPECT_TRUE(value.ok()) << text << ": " << (value.ok() ? "" : value.error());
  return value.ok() ? value.value() : Json();
}

TEST(Json, RoundTripsCompactTextExactly) {
  // Member order, number texts and escapes survive a read and a compact write unchanged.
  const char* texts[] = {
      R"({"zeta":1,"alpha":2.50,"mid":{"b":1e16,"a":100.0},"neg":-0,"big":123456789012345678901})",
      R"([1e400,-0.0,1E+2,0.10,18446744073709551616,[],{},[[]],null,true,false])",
      R"({"s":"tab\tquote\"back\\slash\u0001 é θ ₀"})",
      R"("")",
  };
  for (const char* text : texts) EXPECT_EQ(write_json(parse_ok(text)), text);
}

TEST(Json, ReadsEscapesAndSurrogatePairs) {
  // The pair d83d, de00 joins to one code point: 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600. An
  // escaped slash reads as a plain slash.
  EXPECT_EQ(parse_ok(R"("\u00e9\u03b8\ud83d\ude00\/\b\f\n\r")").as_string(), "é\u03b8\U0001F600/\b\f\n\r");
}

// Long texts are written eight bytes at a time: a byte that needs an escape must be found at
// any place in a word, and a byte beyond ASCII never needs one.
TEST(Json, WritingEscapesEachSpecialByteWhereverItStands) {
  // Runs of 0 to 19 bytes put the special byte at each of the eight offsets in a word, and also
  // behind one or two full words.
  for (std::size_t n = 0; n < 20; ++n) {
    const std::string run(n, 'a');
    EXPECT_EQ(json_quote(run + "\"b" + run), "\"" + run + "\\\"b" + run + "\"") << n;
    EXPECT_EQ(json_quote(run + "\\b"), "\"" + run + "\\\\b\"") << n;
    EXPECT_EQ(json_quote(run + "\x1f\nb"), "\"" + run + "\\u001f\\nb\"") << n;
    // 0x7f is ASCII but needs no escape in JSON, so it goes out raw like the bytes of the accented
    // letter.
    EXPECT_EQ(json_quote(run + "\u00e9\x7f" + run), "\"" + run + "\u00e9\x7f" + run + "\"") << n;
    std::string appended = "x";
    // Appending must leave the x in place and add both quotes itself.
    append_json_quote(appended, run + "\t");
    EXPECT_EQ(appended, "x\"" + run + "\\t\"") << n;
  }
}

TEST(Json, NumbersKeepTheirTextAndReadAsDoubles) {
  struct Case {
    const char* text;
    double value;
    bool is_int;
  };
  // An integer reading needs integer text within int64: 9223372036854775807 has one,
  // 9223372036854775808 does not. Range is judged on the whole number, so 0.0001e400, which is
  // 1e396, still reads as infinity, while 123e-500 becomes zero.
  const Case cases[] = {
      {"2.50", 2.5, false},          {"-0", -0.0, true},
      {"1e400", HUGE_VAL, false},    {"-1e400", -HUGE_VAL, false},
      {"1e-400", 0.0, false},        {"0.0001e400", HUGE_VAL, false},
      {"123e-500", 0.0, false},        {"9223372036854775807", 9223372036854775807.0, true},
      {"9223372036854775808", 9223372036854775808.0, false},
      {"5e-324", 5e-324, false},     {"0.1", 0.1, false},
  };
  for (const Case& c : cases) {
    const Json number = parse_ok(c.text);
    ASSERT_TRUE(number.is_number()) << c.text;
    EXPECT_EQ(number.number_text(), c.text);
    EXPECT_EQ(number.as_double(), c.value) << c.text;
    EXPECT_EQ(number.as_int64().has_value(), c.is_int) << c.text;
  }
  // Equality cannot tell -0.0 from 0.0, so the sign is checked separately.
  EXPECT_TRUE(std::signbit(parse_ok("-0.0").as_double()));
}

TEST(Json, FaultsNameLineAndColumn) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Columns start at 1 and count characters, not bytes: in the invalid UTF-8 case the quote is
  // column 1, the two-byte letter column 2 and the bad byte column 3. Input that ends too soon is
  // reported one past its last character, so tru gives column 4.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 1"},
      {"[1,\n 2,\n oops]", "expected value at line 3 column 2"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"01", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 3"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"\"\\ud800\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"é\xff\"", "invalid UTF-8 in string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"tru", "EOF while parsing a value at line 1 column 4"},
      {"nul!", "expected ident at line 1 column 4"},
  };
  for (const Case& c : cases) {
    Result<Json> value = parse_json(c.text);
    ASSERT_FALSE(value.ok()) << c.text;
    EXPECT_EQ(value.error(), c.message) << c.text;
  }
}

TEST(Json, RefusesNestingBeyondTheLimit) {
  const std::string deep = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  EXPECT_TRUE(parse_json(deep).ok());
  const std::string deeper = std::string(kJsonMaxDepth + 1, '[') + std::string(kJsonMaxDepth + 1, ']');
  Result<Json> value = parse_json(deeper);
  ASSERT_FALSE(value.ok());
  // The column is tied to the limit: with 512 levels allowed, the 513th bracket is the first one
  // too many. A change to kJsonMaxDepth needs a new number here.
  EXPECT_EQ(value.error(), "recursion limit exceeded at line 1 column 513");
  // Far deeper input must also come back as an error instead of using up the call stack.
  EXPECT_FALSE(parse_json(std::string(100000, '[')).ok());
}

TEST(Json, PrettyWritingIndentsByTwo) {
  const Json value = parse_ok(R"({"a":[1,{"b":null}],"c":{},"d":[]})");
  // Empty containers stay on one line as {} and [], while filled ones put each item on its own
  // line.
  EXPECT_EQ(write_json_pretty(value),
            "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n  \"c\": {},\n  \"d\": []\n}");
}

TEST(Json, PointerLookup) {
  // In a pointer ~1 stands for a slash and ~0 for a tilde. The empty pointer yields the value
  // itself, by address, while a single slash looks up the member whose key is empty.
  const Json value = parse_ok(R"({"a":[10,{"b/c":1,"d~e":2}],"":3})");
  EXPECT_EQ(value.at_pointer(""), &value);
  EXPECT_EQ(value.at_pointer("/a/0")->number_text(), "10");
  EXPECT_EQ(value.at_pointer("/a/1/b~1c")->number_text(), "1");
  EXPECT_EQ(value.at_pointer("/a/1/d~0e")->number_text(), "2");
  EXPECT_EQ(value.at_pointer("/")->number_text(), "3");
  // These give a null pointer for different reasons: no leading slash, an index past the end, an
  // index with a leading zero, the dash, an absent key, a step into a number, and an unknown ~
  // escape.
  for (const char* missing : {"a", "/a/2", "/a/01", "/a/-", "/x", "/a/0/y", "/a/1/~2"}) {
    EXPECT_EQ(value.at_pointer(missing), nullptr) << missing;
  }
}

TEST(Json, EditingKeepsMemberOrder) {
  Json object;
  object.set("z", 1);
  object.set("a", "text");
  // Setting a key that exists replaces its value where it stands, so z stays ahead of a.
  object.set("z", 2.5);
  object.set("list", Json::array());
  // find gives a pointer into the object, so the null lands in the stored list.
  object.find("list")->push_back(nullptr);
  EXPECT_EQ(write_json(object), R"({"z":2.5,"a":"text","list":[null]})");
  EXPECT_TRUE(object.erase("z"));
  EXPECT_FALSE(object.erase("z"));
  EXPECT_EQ(write_json(object), R"({"a":"text","list":[null]})");
  // Reading an absent key or an index past the end yields null rather than an error.
  EXPECT_TRUE(object["missing"].is_null());
  EXPECT_TRUE(object["list"][5].is_null());
}

TEST(Json, AddedMembersFollowInOrderAndSetStillReplaces) {
  Json object;
  object.add("b", 1);
  object.add("a", "text");
  EXPECT_EQ(write_json(object), R"({"b":1,"a":"text"})");
  object.set("b", 2);
  EXPECT_EQ(write_json(object), R"({"b":2,"a":"text"})");
  // The argument adds no members: the new object still writes as {}.
  Json roomy = Json::object(4);
  EXPECT_TRUE(roomy.is_object());
  EXPECT_EQ(write_json(roomy), "{}");
}

TEST(Json, DoublesAreWrittenAsPythonReprAndNonFiniteAsNull) {
  // The exponent form starts at 1e16. Below that a whole double keeps its .0, while Json(-7),
  // built from an int, has none.
  EXPECT_EQ(write_json(Json(1e15)), "1000000000000000.0");
  EXPECT_EQ(write_json(Json(1e16)), "1e+16");
  EXPECT_EQ(write_json(Json(std::nan(""))), "null");
  EXPECT_EQ(write_json(Json(-HUGE_VAL)), "null");
  EXPECT_EQ(write_json(Json(-7)), "-7");
}

// Whitespace does not matter, but number text and member order do: 1.0 differs from 1 although
// both read as the same double.
TEST(Json, EqualityComparesStructureAndNumberText) {
  EXPECT_EQ(parse_ok(R"({"a":[1,2]})"), parse_ok(R"( { "a" : [ 1 , 2 ] } )"));
  EXPECT_FALSE(parse_ok("1.0") == parse_ok("1"));
  EXPECT_FALSE(parse_ok(R"({"a":1,"b":2})") == parse_ok(R"({"b":2,"a":1})"));
}

}}  // namespace
}  // namespace velk
