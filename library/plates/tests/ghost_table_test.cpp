// The ghost table: its text, the neighbours of each ghost sensor, and its loading
// from the settings.
#include "plates/ghost_table.h"

#include <gtest/gtest.h>

#include "settings/library_settings.h"
#include "plates/plate_device.h"
#include "plates/plate_unit_state.h"
#include "settings/tests/library_home.h"
#include "plates/tests/plate_test_devices.h"

namespace vardbox {
namespace {

// Sensors are numbered line by line, so the one below is 48 further: sensor 53 lies under sensor
// 5, and 2303 is the last of the 48 lines.
constexpr int kColumns = 48;
constexpr int kSensors = 48 * 48;

TEST(GhostList, ASensorGetsTheNeighboursOnItsPlate) {
  const struct {
    const char* text;
    // The fields are the sensor, then its right, left, upper and lower neighbours, with -1 for
    // none.
    TGhostRecord record;  // of the last index of the text
  } cases[] = {
      {"5", {5, 6, 4, -1, 53}},
      {"2303", {2303, -1, 2302, 2255, -1}},  // last line and column: no right, no lower
      {"47", {47, -1, 46, -1, 95}},          // the end of a line has no right neighbour
      {"48", {48, 49, -1, -1, 96}},          // the start of a line has no left; 0 is not above it
      {"49", {49, 50, 48, 1, 97}},
      {"0", {0, 1, -1, -1, 48}},
  };
  for (const auto& c : cases) {
    const auto list = BuildGhostList(c.text, kColumns, kSensors);
    ASSERT_EQ(list.size(), 1u) << c.text;
    EXPECT_EQ(list.back(), c.record) << c.text;
  }
}

// A neighbour is given out once, in the order of the text, and a ghost is never given as a
// neighbour, even to a ghost listed before it.
TEST(GhostList, ASensorAlreadyUsedIsNoOnesNeighbourAgain) {
  const auto list = BuildGhostList("100,101,148", kColumns, kSensors);
  ASSERT_EQ(list.size(), 3u);
  // 101 and 148 are ghosts themselves; 99 and 52 go to the first record.
  EXPECT_EQ(list[0], (TGhostRecord{100, -1, 99, 52, -1}));
  EXPECT_EQ(list[1], (TGhostRecord{101, 102, -1, 53, 149}));
  // 149 would be on the right but already serves 101 as its lower neighbour, and 100 above is a
  // ghost.
  EXPECT_EQ(list[2], (TGhostRecord{148, -1, 147, -1, 196}));
}

TEST(GhostList, SkipsPiecesThatAreNotNumbersButTheLast) {
  // Only 7 and 12 count: "x", the empty piece and "9 " with its trailing blank are passed over.
  EXPECT_EQ(BuildGhostList("x,7,,9 ,12", kColumns, kSensors).size(), 2u);
  EXPECT_THROW(BuildGhostList("7,12x", kColumns, kSensors), GhostTableError);
  // An empty piece is skipped in the middle but fails at the end, so a trailing comma is an error.
  EXPECT_THROW(BuildGhostList("7,", kColumns, kSensors), GhostTableError);
}

// Any value above zero counts as loaded, whatever its size, and an image without load gives an
// empty text.
TEST(GhostTableText, ListsTheLoadedSensorsInIncreasingOrder) {
  std::vector<uint8_t> image(2304);
  image[2049] = 3;
  image[17] = 1;
  image[530] = 200;
  EXPECT_EQ(GhostTableText(image), "17,530,2049");
  EXPECT_EQ(GhostTableText(std::vector<uint8_t>(16)), "");
}

class GhostTableLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Ghost switches are globals, so they are reset to keep one test's settings out of the
    // next.
    ResetPlateUnitState();
    ASSERT_TRUE(plate_.LoadById(9, *plates_));
  }
  testing::LibraryHome home_;
  testing::PlatesTable plates_;
  TPlate plate_;
};

// The cases share one plate, so the zeros after the first case also show that each loading drops
// the list built before. Loading returns 1 even when there is nothing to build, and an empty
// GhostTable is no error here.
TEST_F(GhostTableLoading, BuildsTheListOnlyWhenFilteredWithGhostsAndATable) {
  const struct {
    const char* settings;
    std::size_t records;
  } cases[] = {
      {"[VESKA]\nFiltered=1\nfGhost=1\nGhostTable=5,600\n", 2},
      {"[veska]\nFiltered=1\nfGhost=0\nGhostTable=5,600\n", 0},
      {"[VESKA]\nFiltered=0\nfGhost=1\nGhostTable=5,600\n", 0},
      {"[VESKA]\nFiltered=1\nfGhost=1\nGhostTable=\n", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    home_.write("Vardbox.ini", c.settings);
    EXPECT_EQ(plate_.LoadGhostTable(), 1);
    EXPECT_EQ(plate_.GhostList().size(), c.records);
  }
}

TEST_F(GhostTableLoading, ReadsTheSwitchesOnlyWhenFiltered) {
  home_.write("Vardbox.ini", "[VESKA]\nFiltered=1\nfColonne=1\nfColonneZpd=1\nfDiagonale=1\n");
  plate_.LoadGhostTable();
  EXPECT_TRUE(GhostFiltered && GhostColumn && GhostColumnZpd && GhostDiagonal);
  EXPECT_FALSE(GhostEnabled);

  // fGhost=1 has no effect without Filtered, and GhostFiltered, left true by the first loading,
  // has to fall back to false.
  home_.write("Vardbox.ini", "[VESKA]\nFiltered=0\nfGhost=1\n");
  plate_.LoadGhostTable();
  EXPECT_FALSE(GhostFiltered);
  EXPECT_FALSE(GhostEnabled);
}

TEST_F(GhostTableLoading, ALastPieceThatIsNoNumberFailsTheLoading) {
  home_.write("Vardbox.ini", "[VESKA]\nFiltered=1\nfGhost=1\nGhostTable=5,six\n");
  // The error leaves LoadGhostTable as an exception, not as a return code, so callers have to
  // catch it.
  EXPECT_THROW(plate_.LoadGhostTable(), GhostTableError);
}

}  // namespace
}  // namespace vardbox
