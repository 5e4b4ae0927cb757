/*
 * Checks how PyValue follows Python's object rules: which kinds can be iterated, what copies
 * share, and how UTF-8 text is stepped through one code point at a time. py_iterate returns either
 * the items or an error, so the tests assert which one they hold before reading it.
 */
#include "py.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pyre.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

std::vector<std::string> texts_of(const PyValue::Items& items) {
  std::vector<std::string> out;
  for (const PyValue& item : items) out.push_back(item.as_str());
  return out;
}

TEST(PyIterate, StrYieldsOneStrPerCodePoint) {
  auto items = py_iterate(PyValue::str("a\u00e9\u20ac\U0001F600"));  // 1, 2, 3 and 4 bytes
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*items)[i].as_str().size(), i + 1);
  EXPECT_EQ(texts_of(*items), (std::vector<std::string>{"a", "\u00e9", "\u20ac", "\U0001F600"}));
}

TEST(PyIterate, EmptyValuesYieldNothing) {
  for (const PyValue& value : {PyValue::str(""), PyValue::list({}), PyValue::tuple({})}) {
    auto items = py_iterate(value);
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->empty());
  }
}

TEST(PyIterate, OtherKindsAreNotIterable) {
  const PyValue values[] = {PyValue(), PyValue::boolean(true), PyValue::integer(3), PyValue::floating(2.5),
                            PyValue::match(std::make_shared<PyMatch>())};
  for (const PyValue& value : values) {
    auto items = py_iterate(value);
    ASSERT_FALSE(items);
    EXPECT_EQ(items.error().kind, kPyTypeError);
    EXPECT_EQ(items.error().message, "object is not iterable");
  }
}

TEST(PyValueSharing, ListCopiesShareItemsButIterationIsASnapshot) {
  const PyValue list = PyValue::list({PyValue::str("a"), PyValue()});
  const PyValue copy = py_value_clone(list);
  // The clone shares the list's payload, so both handles count as holders. The count is read
  // before other calls can add to it.
  EXPECT_EQ(list.holders(), 2);
  auto snapshot = py_iterate(list);
  ASSERT_TRUE(snapshot);

  // The handle is const, but the items it points to are shared and can still change.
  copy.list_items().push_back(PyValue::str("b"));
  EXPECT_EQ(list.items().size(), 3u);  // visible through the original
  EXPECT_EQ(snapshot->size(), 2u);     // not in the earlier snapshot
  EXPECT_TRUE((*snapshot)[1].is_none());

  // A Str's text is shared by its copies and by the items taken from a Tuple.
  const PyValue text = PyValue::str("shared");
  const PyValue tuple = PyValue::tuple({text});
  auto items = py_iterate(tuple);
  ASSERT_TRUE(items);
  // Comparing addresses proves that the text is the same object, which equal contents would not.
  EXPECT_EQ((*items)[0].str_payload().get(), text.str_payload().get());
}

TEST(NextCharValue, StepsThroughTextAndEnds) {
  const std::string text = "x\u00df";
  std::size_t cursor = 0;
  auto first = next_char_value(text, cursor);
  // Each call moves the cursor past the character it returns: "x" takes one byte and "ß" two, so
  // it goes from 0 to 1 to 3.
  auto second = next_char_value(text, cursor);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->as_str(), "x");
  EXPECT_EQ(second->as_str(), "\u00df");
  EXPECT_EQ(cursor, text.size());
  EXPECT_FALSE(next_char_value(text, cursor));
  // A stray byte still gives a valid one-character Str.
  std::size_t bad = 0;
  EXPECT_EQ(next_char_value("\xff", bad)->as_str(), "\uFFFD");
}

}}  // namespace
}  // namespace velk
