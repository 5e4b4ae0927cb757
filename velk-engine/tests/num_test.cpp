/*
 * Checks that the formatting of numbers and strings agrees with Python character by character. Two
 * tests replay fixture files: a row gives a double as hexadecimal bits, from_hex_bits rebuilds it
 * exactly, and the output of float_repr or format_sig is compared with the text Python gave,
 * through a MismatchLog that counts the differences. The remaining tests hold picked boundary
 * cases in tables, where a failure names the case directly.
 */
#include "velk/num.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "velk/json.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

const std::string kDataDir = std::string(CORVEL_SOURCE_DIR) + "/velk-engine/tests/data/";

// An empty field between two tabs is kept, but one after a final tab is lost, as getline finds
// nothing more to read. The callers therefore check the field count.
std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

// Takes bare hexadecimal digits with no 0x prefix: 3ff0000000000000 gives 1.0. Passing bits
// instead of decimal text keeps the value exact, down to the sign of zero. Text that does not
// parse leaves the bits at 0.
double from_hex_bits(const std::string& hex) {
  std::uint64_t bits = 0;
  std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
  return std::bit_cast<double>(bits);
}

// Counts mismatches and reports the first few, so that one bad rule does not flood the log.
struct MismatchLog {
  int count = 0;
  void check(const std::string& what, const std::string& got, const std::string& expected) {
    if (got == expected) return;
    // Counting goes on past the 20 reported, so the final check on count still covers the whole
    // file.
    if (++count <= 20) ADD_FAILURE() << what << ": got " << got << ", Python gives " << expected;
  }
};

// Rows made by tests/data/make_float_cases.py: bits, repr, then %g for each precision of the header.
TEST(NumPythonFixture, ReprAndGMatchPython) {
  std::ifstream in(kDataDir + "float_cases.txt");
  ASSERT_TRUE(in) << "missing fixture float_cases.txt";
  std::vector<unsigned> precisions;
  MismatchLog log;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    // The header also starts with #, so it must be recognised before comment lines are skipped. It
    // has to stand ahead of the data rows, because its precisions fix how many fields they have.
    if (line.rfind("# n:", 0) == 0) {
      std::stringstream header(line.substr(4));
      for (unsigned n; header >> n;) precisions.push_back(n);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = split_tabs(line);
    // Bits and repr come first, then one field per precision: three precisions would make rows of
    // 5 fields.
    ASSERT_EQ(fields.size(), precisions.size() + 2) << line;
    const double x = from_hex_bits(fields[0]);
    log.check("float_repr(" + fields[0] + ")", float_repr(x), fields[1]);
    for (std::size_t i = 0; i < precisions.size(); ++i) {
      log.check("format_sig(" + fields[0] + ", " + std::to_string(precisions[i]) + ")",
                format_sig(x, precisions[i]), fields[i + 2]);
    }
    ++rows;
  }
  // An empty or cut-off fixture would produce no mismatches, so the number of rows is checked as
  // well.
  EXPECT_GT(rows, 10000);
  EXPECT_EQ(log.count, 0);
}

TEST(NumPythonFixture, LongPrecisionsMatchPython) {
  std::ifstream in(kDataDir + "float_cases_long.txt");
  ASSERT_TRUE(in) << "missing fixture float_cases_long.txt";
  MismatchLog log;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Rows here carry their own precision: bits, n, expected text.
    const std::vector<std::string> fields = split_tabs(line);
    ASSERT_EQ(fields.size(), 3u) << line;
    const unsigned n = static_cast<unsigned>(std::stoul(fields[1]));
    log.check("format_sig(" + fields[0] + ", " + fields[1] + ")", format_sig(from_hex_bits(fields[0]), n), fields[2]);
    ++rows;
  }
  EXPECT_GT(rows, 100);
  EXPECT_EQ(log.count, 0);
}

// Fixed notation holds from 0.0001 up to but not including 1e16. 9999999999999998.0 is the last
// double below 1e16, as doubles are 2 apart there, and 0.00001 is already written as 1e-05. NaN
// loses its sign, while zero and infinity keep theirs.
TEST(NumFloatRepr, SwitchesFormAtPythonsBoundaries) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1e-05"},
      {123456789.0, "123456789.0"},
      {123.45, "123.45"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-2.5e-7, "-2.5e-07"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::nan(""), "nan"},
      {-std::nan(""), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_repr(c.x), c.text) << c.text;
}

// Rounding works on the exact binary value, and a true tie goes to the even digit: 2.5 gives 2 and
// 3.5 gives 4. The form follows from the exponent k after rounding, with fixed notation when -4 <=
// k < n. So 99.99 to 2 digits rounds to 1.0e+02, and since k = 2 is not below 2 the text is 1e+02.
// Precision 0 acts as 1, and trailing zeros after the point are dropped.
TEST(NumFormatSig, RoundsLikePercentG) {
  const struct {
    double x;
    unsigned n;
    const char* text;
  } cases[] = {
      {1234.5678, 4, "1235"},
      {12345, 4, "1.234e+04"},  // exact tie to the even digit; k = 4 is not below n
      {0.0001234, 3, "0.000123"},
      {0.00001234, 3, "1.23e-05"},
      {-0.0, 4, "-0"},
      {0.0, 1, "0"},
      {2.5, 1, "2"},
      {3.5, 1, "4"},
      {1e100, 6, "1e+100"},
      {9.9999, 2, "10"},  // rounding carries into a new leading digit
      {99.99, 2, "1e+02"},
      {0.5, 3, "0.5"},
      {100, 3, "100"},
      {123456, 6, "123456"},  // whole numbers keep their digits up to the precision
      {-123456, 6, "-123456"},
      {1234567, 6, "1.23457e+06"},
      {-7, 1, "-7"},
      {10, 1, "1e+01"},
      {7, 0, "7"},
      {0.0, 0, "0"},
      {9007199254740992.0, 17, "9007199254740992"},
      {12.5, 6, "12.5"},
      {0.1, 60, "0.1000000000000000055511151231257827021181583404541015625"},
      {-std::numeric_limits<double>::infinity(), 3, "-inf"},
      {-std::nan(""), 3, "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_sig(c.x, c.n), c.text) << c.x << " to " << c.n;
}

TEST(NumZeroDigits, FillsWithZeros) {
  EXPECT_EQ(zero_digits(0), "");
  EXPECT_EQ(zero_digits(3), "000");
}

// Single quotes are the default. Double quotes are used when the text has a single quote and no
// double quote; with both present, the single quote is escaped instead.
TEST(NumPyReprStr, QuotesAndEscapesLikePython) {
  const struct {
    // Needs std::string because one case contains a NUL byte, which would end a C string.
    std::string text;
    const char* literal;
  } cases[] = {
      {"", "''"},
      {"kg", "'kg'"},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's \"x\"", "'it\\'s \"x\"'"},
      {"a\tb\nc\rd", "'a\\tb\\nc\\rd'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\x1b[0m", "'\\x1b[0m'"},
      {std::string("nul\0", 4), "'nul\\x00'"},
      {"del\x7f", "'del\\x7f'"},
      {"caf\u00e9 \u03b8", "'caf\u00e9 \u03b8'"},
  };
  for (const auto& c : cases) EXPECT_EQ(py_repr_str(c.text), c.literal) << c.literal;
}

// Integer text within int64 stays an integer, so -0 becomes 0; beyond that range it is written as
// a float, as 9223372036854775808 shows. A number too large for a double is written as nan.
TEST(NumPyReprValue, WritesPythonLiterals) {
  const struct {
    const char* json;
    const char* literal;
  } cases[] = {
      {R"([1, 2.50, "a", null, true])", "[1, 2.5, 'a', None, True]"},
      {R"({"b": 1, "a": [false, {}], "c": []})", "{'b': 1, 'a': [False, {}], 'c': []}"},
      {"3", "3"},
      {"-0", "0"},
      {"3.0", "3.0"},
      {"1e2", "100.0"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9.223372036854776e+18"},
      {"18446744073709551615", "1.8446744073709552e+19"},
      {"1e400", "nan"},
      {"-1e400", "nan"},
      {R"("it's")", "\"it's\""},
      {R"({"k\"ey": "v"})", "{'k\"ey': 'v'}"},
  };
  for (const auto& c : cases) {
    Result<Json> value = parse_json(c.json);
    ASSERT_TRUE(value) << c.json << ": " << value.error();
    EXPECT_EQ(py_repr_value(*value), c.literal) << c.json;
  }
}

}}  // namespace
}  // namespace velk
