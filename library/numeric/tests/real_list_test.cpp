/*
 * Checks a list of real numbers read back by index: adding returns the new value's index, and
 * reading at or past the count throws std::out_of_range with a fixed message.
 */
#include "numeric/real_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vardbox {
namespace {

// Returns the message of the range error, or an empty text when the read succeeds; any other
// exception passes through and fails the test.
std::string ErrorOfGet(const TRealList& list, uint16_t index) {
  try {
    list.Get(index);
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "";
}

TEST(RealListTest, ReadingAnEmptyListRaisesTheRangeError) {
  TRealList list;
  EXPECT_EQ(ErrorOfGet(list, 0), "RealList : Index out of bounds");
}

TEST(RealListTest, ValuesComeBackByTheIndexAddReturned) {
  TRealList list;
  EXPECT_EQ(list.Add(1.5), 0);
  EXPECT_EQ(list.Add(-2.25), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0), 1.5);
  EXPECT_EQ(list.Get(1), -2.25);  // Count - 1 is the last readable index
  EXPECT_EQ(ErrorOfGet(list, 2), "RealList : Index out of bounds");
}

TEST(RealListTest, ClearEmptiesTheList) {
  TRealList list;
  list.Add(3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(ErrorOfGet(list, 0), "RealList : Index out of bounds");
}

}  // namespace
}  // namespace vardbox
