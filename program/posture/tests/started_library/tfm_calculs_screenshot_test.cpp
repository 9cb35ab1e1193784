// The parameter table as a clinician sees it, on two coupled recordings of the simulated
// plates, the first with a norm (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QTest>

#include "posture/tests/started_library/calculs_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

// Saves two pictures of the parameter table, on Sqlite only. The first shows two coupled
// recordings, with a norm and hand-set values on slot 1; the second shows a pressure plate
// recording after the norm table has been emptied. In both, the recordings, norms and values are
// put in place before FormShow, which fills the table from them.
class CalculsPicture : public CalculsTest {};

TEST_P(CalculsPicture, TwoCoupledRecordings) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  config_.Units = UnitLabelsFor(1, 0);
  StartCalculs();
  for (int slot : {1, 2})
    LoadCoupled(slot, {{"NOM", slot == 1 ? "MARTIN" : "DURAND"}, {"POINTURE", "39"}, {"TAILLE", "168"}});
  // A failed assertion inside a loading helper returns from that helper alone, so the test has to
  // stop itself here.
  ASSERT_FALSE(HasFailure());
  // The norm row is tied to slot 1 through its key, so slot 2 has none. A norm with this kind of
  // name fills the norm cells only when the values refer to a matching base; with another base
  // they stay empty.
  model_->Slot(1).NormKey = static_cast<int>(add("Norme", {{"NOM", "N85-A-YF"},
                                                            {"SURF_Min", 50.0},
                                                            {"SURF_Max", 250.0},
                                                            {"SURF_Moy", 150.0},
                                                            {"LONG_Min", 100.0},
                                                            {"LONG_Max", 400.0},
                                                            {"LONG_Moy", 250.0},
                                                            {"LFS_Min", 0.8},
                                                            {"LFS_Max", 1.6},
                                                            {"LFS_Moy", 1.2}}));
  // A one-second recording of the simulated posture plate stands still: the values of a
  // real patient's path make the picture readable.
  const std::pair<int, float> stats[] = {{0, 412.6f}, {1, 187.3f}, {2, 13.8f},  {11, -2.4f},
                                         {12, 11.8f}, {18, 6.1f},  {19, 19.2f}, {20, -9.7f},
                                         {21, 3.3f},  {22, 3.1f},  {23, 4.2f},  {24, 0.92f},
                                         {25, 2.2f},  {26, 3.2f},  {29, 0.21f}, {30, 0.35f},
                                         {31, 231.4f}, {32, 302.5f}, {33, 12.4f}, {34, 3.8f},
                                         {35, 1.6f}};
  // Replaces just the listed indexes after loading, and the others keep what the recording gave.
  // Index 0 is the path length, 1 the surface and 29 the slope in radians, which the table shows
  // in degrees: 0.21 becomes about 12.03.
  for (const auto& [index, value] : stats) model_->Slot(1).PostureStats.Value[index] = value;
  const float spectrum[] = {61.5f, 48.2f, 37.4f, 29.9f, 12.3f, 9.6f};
  for (int i = 0; i < 6; ++i) model_->Slot(1).PostureSpectrum.Value[i] = spectrum[i];
  // Chooses the slot that FormShow opens on, here the one with the norm and the set values.
  model_->CurrentSlot = 1;
  calculs_->FormShow();
  calculs_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(calculs_));
  // Lets queued layout and paint events run before the window is grabbed.
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(calculs_->grab().save(QString(SCREENSHOT_FOLDER) + "/tfm_calculs.png"));
  calculs_->hide();
}

// A posture recording of the pressure plate on a database without norms.
TEST_P(CalculsPicture, APostureRecordingWithoutNorms) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  config_.Units = UnitLabelsFor(1, 0);
  StartCalculs();
  // With no norm left at all, the table writes a message across the norm columns instead of
  // leaving the cells empty, so the rows must be gone before FormShow.
  ASSERT_OK(db().execute("DELETE FROM \"Norme\""));
  // For this kind of recording the fifth row is titled L/S instead of LFS, and the rows that only
  // the posture plate can fill stay empty.
  Load(1, kSequence, 'P');
  ASSERT_FALSE(HasFailure());
  calculs_->FormShow();
  calculs_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(calculs_));
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QDir().mkpath(SCREENSHOT_FOLDER);
  EXPECT_TRUE(calculs_->grab().save(QString(SCREENSHOT_FOLDER) + "/tfm_calculs_posture.png"));
  calculs_->hide();
}

INSTANTIATE_PROGRAM_DB_TEST(CalculsPicture);

}  // namespace
}  // namespace vard99::testing
