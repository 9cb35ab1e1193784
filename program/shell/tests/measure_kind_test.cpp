// The kind of a measurement from and to the letter kept in Mesure.TYPE.
#include "shell/measure_kind.h"

#include <gtest/gtest.h>

namespace vard99 {
namespace {

// Each row is checked in both directions, so a letter changed on one side only fails here. A new
// kind needs a row here and a place in the list of the next test.
TEST(MeasureKind, EachKindIsStoredAsItsLetterAndReadBack) {
  const struct {
    MeasureKind kind;
    const char* letter;
  } cases[] = {{MeasureKind::Static, "S"},  {MeasureKind::Dynamic, "D"},
               {MeasureKind::Posture, "P"}, {MeasureKind::Coupled, "C"},
               {MeasureKind::Walkway, "T"}, {MeasureKind::Imported, "W"}};
  for (const auto& c : cases) {
    EXPECT_EQ(StoredKind(c.kind), c.letter);
    EXPECT_EQ(KindFromStored(c.letter), c.kind) << c.letter;
  }
}

TEST(MeasureKind, OnlyTheFirstLetterCountsAndNoLetterIsNoKind) {
  EXPECT_EQ(KindFromStored("C "), MeasureKind::Coupled) << "a padded field";
  EXPECT_EQ(KindFromStored(""), MeasureKind::None);
  EXPECT_EQ(StoredKind(MeasureKind::None), "");
  // The unknown value still carries its letter, which is how StoredKind can give X back. It must
  // differ from None too, so that an unknown letter is told apart from an empty field.
  const MeasureKind unknown = KindFromStored("X");
  for (MeasureKind kind : {MeasureKind::None, MeasureKind::Static, MeasureKind::Dynamic,
                           MeasureKind::Posture, MeasureKind::Coupled, MeasureKind::Walkway,
                           MeasureKind::Imported})
    EXPECT_NE(unknown, kind) << "a letter of no kind is none of them";
  EXPECT_EQ(StoredKind(unknown), "X") << "and is written back as it was read";
}

}  // namespace
}  // namespace vard99
