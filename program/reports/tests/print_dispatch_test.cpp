// The report a print of the loaded measurements chooses.
#include "reports/print_dispatch.h"

#include <gtest/gtest.h>

namespace vard99 {
namespace {

// Slots from a kind letter per slot ('-' empty), e.g. "SS--".
PrintSlots Loaded(const char* kinds, int current = 0, int view = 5) {
  PrintSlots loaded;
  // Reads four characters, so `kinds` needs a letter or '-' for every slot. A '-' leaves the slot
  // as constructed; a letter in slot 2 gives it the numbers 102 and 202.
  for (int i = 0; i < 4; ++i) {
    if (kinds[i] == '-') continue;
    loaded.loaded[size_t(i)] = {100 + i, 200 + i, KindFromStored(std::string(1, kinds[i]))};
  }
  loaded.current = current;
  loaded.view = view;
  return loaded;
}

// The sum depends on which slots are filled, not just on how many: two measurements give 4 in
// slots 0 and 1, but 8 in slots 0 and 2.
TEST(PrintDispatch, OccupancySumCountsTheSlotsThatHoldAMeasurement) {
  EXPECT_EQ(OccupancySum(Loaded("----")), 0);
  EXPECT_EQ(OccupancySum(Loaded("SS--")), 4);
  EXPECT_EQ(OccupancySum(Loaded("S-S-")), 8);
  EXPECT_EQ(OccupancySum(Loaded("SSSS")), 23);
}

// An empty name means that there is no report. A dynamic measurement gets one when the first two
// slots both hold dynamics, but not when it stands alone.
TEST(PrintDispatch, CurrentMeasureReportByKind) {
  const struct {
    const char* kinds;
    int current;
    const char* report;
  } cases[] = {
      {"S---", 0, "ppStatic"},   {"DD--", 0, "ppDyn1"},    {"D---", 0, ""},
      {"-D--", 1, ""},           {"P---", 0, "ppPosturo"}, {"C---", 0, "ppCouplage"},
      {"T---", 0, "ppDRDetail"}, {"W---", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CurrentMeasureReport(Loaded(c.kinds, c.current)), c.report) << c.kinds;
}

// With four dynamics, view 5 gives ppDyn2 and view 8 gives pp4imgs, unless a note is asked for,
// which brings back ppDyn2. For two postures the note changes nothing.
TEST(PrintDispatch, MeasureImagesReportByKindSlotsViewAndNote) {
  const struct {
    const char* kinds;
    int view;
    bool askNote;
    const char* report;
  } cases[] = {
      {"SS--", 8, false, "pp2imgs"}, {"SSS-", 8, false, "pp4imgs"},
      {"SS-S", 5, false, "pp4imgs"}, {"ST--", 8, false, "ppDRCompare"},
      {"TS-S", 8, false, "pp4imgs"}, {"DD--", 8, false, "ppDyn2"},
      {"DDDD", 5, false, "ppDyn2"},  {"DDDD", 8, false, "pp4imgs"},
      {"DDDD", 8, true, "ppDyn2"},   {"PP--", 8, true, "pp2imgs"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MeasureImagesReport(Loaded(c.kinds, 0, c.view), c.askNote), c.report)
        << c.kinds << " view " << c.view << " note " << c.askNote;
}

}  // namespace
}  // namespace vard99
