// The settings window with measurements loaded: a new resolution loads the dynamic
// measurement of slot 1 again, and the USB threshold shown is the library's.
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "measurements/t_mesures.h"
#include "shell/tests/started_library/library_call_log.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "settings/tfm_options.h"

namespace vard99::testing {
namespace {

using OptionsWithMeasures = StartedLibraryTest;

TEST_P(OptionsWithMeasures, ANewResolutionReloadsTheDynamicSlot) {
  StartLibrary();
  const int32_t dynamic = Record(kDynamic);
  ASSERT_GT(dynamic, 0);
  const int32_t still = Record(kStatic);
  ASSERT_GT(still, 0);
  const MeasureRows steps = AddMeasure('D', dynamic);
  const MeasureRows standing = AddMeasure('S', still);
  TMesures measures(&box_, data(), config_);
  Select(steps);
  ASSERT_EQ(measures.LoadSlot(1, dynamic), kSlotLoaded);
  Select(standing);
  ASSERT_EQ(measures.LoadSlot(3, still), kSlotLoaded);
  std::ofstream(config_.ProgramSettings()) << "[Options]\nNormal=1\nQuadSq=0\n";

  TfmOptions window(config_, data());
  window.setMeasures(&measures);
  window.show();
  ClearLibraryCalls();
  window.findChild<QRadioButton*>("QuadSq")->click();
  EXPECT_EQ(LoadCalls(), std::vector<int32_t>{dynamic});  // the static slot stays as it is
  EXPECT_EQ(measures.Slot(1).AcqKey, dynamic);
  EXPECT_EQ(measures.Slot(1).MeasureKey, steps.measure);
  EXPECT_EQ(measures.Slot(2).Foot, 2);  // the right foot came back with it
  EXPECT_EQ(data().tMes.field("PK_MES").asInt64(), standing.measure);  // cursor put back

  // With a measurement loaded the threshold shown is the one the library uses.
  VDSetConfiguration(40, 17);
  window.hide();
  window.show();
  EXPECT_EQ(window.findChild<QSpinBox*>("USBFilter")->value(), 17);
}

INSTANTIATE_PROGRAM_DB_TEST(OptionsWithMeasures);

}  // namespace
}  // namespace vard99::testing
