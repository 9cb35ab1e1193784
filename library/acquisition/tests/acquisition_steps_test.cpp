// The step store: saving steps, the six operations and the merge of two steps into a
// two-feet acquisition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/tests/acquisition_fixture.h"

namespace vardbox {
namespace {

using namespace vardbox::testing;

class StepStore : public OnEngines {
 protected:
  // A step of `images` 48 x 48 images on the given foot; image i is filled with
  // first + i.
  // `held` images in the step's data (by default its image count).
  int32_t SaveStep(uint16_t images, uint8_t foot, uint8_t first, uint16_t held = 0,
                   uint16_t dim = 2304) {
    TAcqui a;
    a.NbImages = images;
    a.DimImage = dim;
    a.Foot = foot;
    for (uint16_t i = 0; i < (held != 0 ? held : images); ++i)
      a.Images.insert(a.Images.end(), dim, first + i);
    const int32_t key = a.SaveTmpStep(db().StepStore());
    EXPECT_GT(key, 0);
    return key;
  }
  int Pied(int32_t key) {
    Table& steps = db().StepStore();
    EXPECT_TRUE(steps.findKey({Value(key)}));
    return steps.field("Pied").asInt();
  }
  int32_t Op(TAcqui& a, int32_t op, int32_t key, int32_t key2 = 0) {
    return a.TmpStepOp(op, key, key2, db().StepStore(), *db().data);
  }
};

TEST_P(StepStore, TheFootOperationsTurnOnlyTheirOwnFoot) {
  const struct {
    int32_t op;
    uint8_t before, after;
  } cases[] = {{1, 1, 2}, {1, 2, 2}, {2, 2, 1}, {2, 1, 1}, {1, 0, 0}};
  for (const auto& c : cases) {
    const int32_t key = SaveStep(2, c.before, 10);
    TAcqui a;
    EXPECT_EQ(Op(a, c.op, key), 1);
    EXPECT_EQ(Pied(key), c.after) << "operation " << c.op << " on foot " << int{c.before};
  }
}

TEST_P(StepStore, ReadAndDeleteAStep) {
  const int32_t key = SaveStep(3, 2, 20);
  TAcqui a;
  a.DimImage = 2304;
  EXPECT_EQ(Op(a, 3, key), 1);
  EXPECT_EQ(a.NbImages, 3);
  EXPECT_EQ(a.Foot, 2);
  ASSERT_EQ(a.Images.size(), 3u * 2304);
  EXPECT_EQ(a.Images[2 * 2304], 22);

  EXPECT_EQ(Op(a, 0, key), 1);
  EXPECT_EQ(Op(a, 3, key), -1) << "deleted";
}

TEST_P(StepStore, RefusesMissingStepsUnknownOperationsAndAClosedStore) {
  const int32_t key = SaveStep(2, 1, 1);
  TAcqui a;
  EXPECT_EQ(Op(a, 3, key + 50), -1);
  EXPECT_EQ(Op(a, 6, key), -1);
  EXPECT_EQ(Op(a, -1, key), -1);
  db().StepStore().close();
  EXPECT_EQ(Op(a, 3, key), -1);
}

TEST_P(StepStore, AMergeMakesOneTwoFeetRecordFromTwoSteps) {
  PosturePlatePresent = true;
  // The left step holds the whole image count; the right step comes in with one more image.
  const int32_t left = SaveStep(4, 1, 10);
  const int32_t right = SaveStep(3, 2, 50);
  TAcqui a;
  ASSERT_TRUE(a.Plate.LoadById(9, *db().plates));
  a.TypeAcq = TAcqType::TwoFeet;
  a.DimImage = 2304;
  a.Frequence = 100;
  const int32_t key = Op(a, 4, left, right);
  ASSERT_GT(key, 0);
  EXPECT_EQ(a.IdAcq, key);
  EXPECT_TRUE(a.Loaded);
  EXPECT_EQ(a.NbImages, 4);
  ASSERT_EQ(a.Images.size(), 6u * 2304) << "room for both maximum images";
  // 10, 11 | 50, 51 rescaled with 51 as the largest; the right step's third image is cut.
  EXPECT_EQ(a.Images[0], 50);
  EXPECT_EQ(a.Images[2304], 55);
  EXPECT_EQ(a.Images[2 * 2304], 250);
  EXPECT_EQ(a.Images[3 * 2304], 255);
  // The coupled-acquisition log counts one more dynamic recording and gets no line.
  EXPECT_EQ(home_.read("_kelmo.log").substr(0, 15), "1\r\n0\r\n1\r\n0\r\n0\r\n");

  EXPECT_EQ(db().Stored("Data", key, "NbImages").asInt(), 4);
  EXPECT_EQ(db().Stored("Data", key, "TypeAcq").asInt(), 1);
  EXPECT_EQ(db().Stored("Data", key, "Data").asBytes(), a.Images);
}

TEST_P(StepStore, AMergeCutsTheStepsAfterTheirLastLoadedImage) {
  // Two images a foot: the left step's second image and the right step's second
  // image are empty, so one image a foot remains.
  auto step = [&](uint8_t foot, uint8_t value) {
    TAcqui s;
    s.NbImages = 4;
    s.DimImage = 2304;
    s.Foot = foot;
    s.Images.assign(4 * 2304, 0);
    std::fill(s.Images.begin(), s.Images.begin() + 2304, value);
    return s.SaveTmpStep(db().StepStore());
  };
  const int32_t left = step(1, 40);
  const int32_t right = step(2, 80);
  TAcqui a;
  ASSERT_TRUE(a.Plate.LoadById(9, *db().plates));
  a.TypeAcq = TAcqType::TwoFeet;
  a.DimImage = 2304;
  ASSERT_GT(Op(a, 4, left, right), 0);
  EXPECT_EQ(a.NbImages, 2);
  ASSERT_EQ(a.Images.size(), 4u * 2304);
  EXPECT_EQ(a.Images[5], 128) << "40 rescaled with 80 as the largest";
  EXPECT_EQ(a.Images[2304 + 5], 255) << "the right step follows at once";
}

TEST_P(StepStore, AMergeWithoutItsSecondStepSaysSoAndStoresNothing) {
  const int32_t left = SaveStep(4, 1, 10);
  TAcqui a;
  a.DimImage = 2304;
  const int before = db().data->recordCount();
  EXPECT_EQ(Op(a, 4, left, left + 77), -1);
  ASSERT_EQ(home_.responder.asked().size(), 1u);
  EXPECT_EQ(home_.responder.asked()[0].text,
            "Unable to find 2nd record#10#13 Enregistrement 2 introuvable");
  ASSERT_TRUE(db().data->refresh());
  EXPECT_EQ(db().data->recordCount(), before);
}

TEST_P(StepStore, AWalkwayStepBecomesARecordOfItsOwn) {
  // Five images and the maximum image.
  const int32_t key = SaveStep(5, 1, 30, 6);
  TAcqui a;
  ASSERT_TRUE(a.Plate.LoadById(9, *db().plates));
  a.DimImage = 2304;
  const int32_t stored = Op(a, 5, key);
  ASSERT_GT(stored, 0);
  EXPECT_TRUE(a.Loaded);
  EXPECT_EQ(a.TypeAcq, TAcqType::Walkway);
  EXPECT_EQ(a.NbImages, 5);
  EXPECT_EQ(db().Stored("Data", stored, "TypeAcq").asInt(), 5);
  EXPECT_EQ(db().Stored("Data", stored, "Data").asBytes(), a.Images);
}

TEST_P(StepStore, AStepThatDoesNotFitTheAcquisitionsPlateIsNotStored) {
  const struct {
    const char* name;
    uint16_t images, held, dim;
  } cases[] = {
      {"without its maximum image", 5, 5, 2304},
      {"with one image too many", 5, 7, 2304},
      {"of a plate of another size", 5, 6, 1600},
      {"of no image", 0, 1, 2304},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t key = SaveStep(c.images, 1, 30, c.held, c.dim);
    TAcqui a;
    ASSERT_TRUE(a.Plate.LoadById(9, *db().plates));
    a.DimImage = 2304;
    a.NbImages = 8;
    const int before = db().data->recordCount();
    EXPECT_EQ(Op(a, 5, key), -1);
    EXPECT_EQ(a.TypeAcq, TAcqType::Static);
    EXPECT_EQ(a.NbImages, 8);
    EXPECT_FALSE(a.Loaded);
    ASSERT_TRUE(db().data->refresh());
    EXPECT_EQ(db().data->recordCount(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StepStore, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineCaseName);

}  // namespace
}  // namespace vardbox
