// A range of images of an acquisition made into a new one: which images it keeps,
// where blank images go, and the ranges it refuses.
#include "acquisition/intermediate_sequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/tests/foot_fixture.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

constexpr int kSide = 8;

class IntermediateSequence : public FootTest {
 protected:
  // Image k tells its number by sensor 0 (k + 1); sensor 1 holds the full scale in
  // every image, so that the normalisation changes nothing.
  static void Numbered(TAcqui& a, uint8_t type, int images) {
    Shape(a, kSide, kSide, type, images);
    for (int k = 0; k < images; ++k) {
      Set(a, k, 0, 0, static_cast<uint8_t>(k + 1));
      Set(a, k, 1, 0, 255);
    }
    a.Frequence = 30;
    a.Poids = 64;
  }
  // The image numbers of the new acquisition's recorded images (-1 blank).
  static std::vector<int> Numbers(const TAcqui& a) {
    std::vector<int> numbers;
    for (int k = 0; k < a.NbImages; ++k) numbers.push_back(int{a.Image(k)[0]} - 1);
    return numbers;
  }
};

TEST_F(IntermediateSequence, TwoFeetKeepTheirOwnRangesBesideBlankImages) {
  TAcqui source;
  Numbered(source, 1, 20);
  TAcqui seq;
  ASSERT_EQ(BuildIntermediateSeq(source, {2, 5, 3, 6}, seq), 10);
  EXPECT_EQ(Numbers(seq), (std::vector<int>{2, 3, 4, 5, -1, -1, 13, 14, 15, 16}));
  EXPECT_EQ(seq.NbImages, 10);
  EXPECT_EQ(seq.TypeAcq, TAcqType::TwoFeet);
  EXPECT_EQ(seq.Frequence, 30);
  EXPECT_EQ(seq.Poids, 64);
  EXPECT_EQ(seq.Plate.NbCapX, kSide);
  ASSERT_EQ(seq.Images.size(), 12u * kSide * kSide) << "room for both maximum images";
  EXPECT_EQ(seq.Image(10)[0], 6) << "the left maximum image";
  EXPECT_EQ(seq.Image(11)[0], 17) << "the right maximum image";
}

TEST_F(IntermediateSequence, OneSeriesKeepsTheLeftRangeAndTheRightOneOnlyWidensIt) {
  TAcqui source;
  Numbered(source, 2, 8);
  TAcqui seq;
  ASSERT_EQ(BuildIntermediateSeq(source, {2, 4, 1, 3}, seq), 4);
  EXPECT_EQ(Numbers(seq), (std::vector<int>{-1, 2, 3, 4}));
  EXPECT_EQ(seq.Images.size(), 5u * kSide * kSide) << "room for the maximum image";
  TAcqui whole;
  EXPECT_EQ(BuildIntermediateSeq(source, {0, 7, 0, 0}, whole), 8) << "up to the last image";
}

TEST_F(IntermediateSequence, RangesOutsideTheStepsOrKeepingNothingAreRefused) {
  const struct {
    const char* name;
    uint8_t type;
    TSeqRange range;
  } cases[] = {
      {"a negative first left image", 1, {-1, 5, 3, 6}},
      {"a negative first right image", 1, {2, 5, -3, 6}},
      {"a negative last image", 1, {0, -1, 0, -1}},
      {"the right range reaching the left maximum image", 1, {2, 5, 3, 10}},
      {"the left range reaching into the right step", 1, {2, 10, 3, 6}},
      {"ranges that end before they start", 1, {5, 3, 6, 4}},
      {"a series: the last image past the images", 2, {0, 20, 0, 0}},
      {"a series: the right range past half the images", 2, {0, 5, 0, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAcqui source;
    Numbered(source, c.type, 20);
    TAcqui seq;
    EXPECT_EQ(BuildIntermediateSeq(source, c.range, seq), -1);
    EXPECT_EQ(seq.NbImages, 0);
    EXPECT_TRUE(seq.Images.empty());
  }
  TAcqui empty;
  TAcqui seq;
  EXPECT_EQ(BuildIntermediateSeq(empty, {0, 0, 0, 0}, seq), -1) << "no images held";
}

}  // namespace
}  // namespace vardbox
