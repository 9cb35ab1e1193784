// The posture comparison, the norm and protocol editors and the acquisition parameters
// as a clinician sees them (run under xvfb-run).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include "measurements/t_mesures.h"
#include "posture/tfm_def_normes.h"
#include "posture/tfm_gestion_types.h"
#include "posture/tfm_param_cou.h"
#include "posture/tfm_post_comp.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

// Fills a fresh library with norms, stimulations and protocols, then saves one picture for each of
// four posture windows. SetUp writes the rows and puts the three tables on their first row, so the
// editors open on known data. The comparison test needs no recording: it writes invented results
// straight into the slots of its own model. Each test ends in Save, which shows the window, grabs
// it and hides it again.
class PostureListsPicture : public StartedLibraryTest {
 protected:
  void SetUp() override {
    StartedLibraryTest::SetUp();
    // A skip or failure in the base SetUp only returns from that call, so it is checked again here
    // before the library is started.
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
    StartLibrary();
    config_.Units = UnitLabelsFor(0, 0);
    // The key of this norm is kept because the ROMBERG protocol below refers to it in FK_NORM_1;
    // the norm therefore has to be added first.
    const int64_t adult = add("Norme", {{"NOM", "N85-A-YO"},
                                        {"SURF_Min", 50.0},
                                        {"SURF_Max", 250.0},
                                        {"SURF_Moy", 150.0},
                                        {"LONG_Min", 100.0},
                                        {"LONG_Max", 400.0},
                                        {"LONG_Moy", 250.0},
                                        {"LFS_Min", 0.8},
                                        {"LFS_Max", 1.6},
                                        {"LFS_Moy", 1.2},
                                        {"VarVit_Min", 1.0},
                                        {"VarVit_Max", 6.5},
                                        {"VarVit_Moy", 3.2}});
    add("Norme",
        {{"NOM", "N85-A-YF"}, {"SURF_Min", 80.0}, {"SURF_Max", 400.0}, {"SURF_Moy", 210.0}});
    add("Stimulation", {{"Nom1", "Mousse"},
                        {"Nom2", "Cales"},
                        {"Nom3", "Occlusion"},
                        {"Nom4", "Lunettes"},
                        {"Nom5", "Tête tournée"},
                        {"Nom6", "Bouchons"}});
    add("Type", {{"CODE", "ROMBERG"},
                 {"DUREE", "51.2"},
                 {"FREQ", int64_t{40}},
                 {"NB_MESURES", int64_t{2}},
                 {"MES_1", "0000000"},
                 {"MES_2", "1010000"},
                 {"FK_NORM_1", adult},
                 {"PRESSIONS", true}});
    add("Type", {{"CODE", "STANDARD"},
                 {"DUREE", "25.6"},
                 {"FREQ", int64_t{40}},
                 {"NB_MESURES", int64_t{1}},
                 {"MES_1", "0000000"}});
    TF_Data& d = data();
    // The rows were added after the library started, so each table is read again and placed on its
    // first row. A failure here is fatal in SetUp, and googletest then does not run the test body.
    for (platform::db::Table* t : {&d.tNorme, &d.tType, &d.tStimu}) {
      ASSERT_OK(t->refresh());
      ASSERT_OK(t->first());
    }
  }
  static void Save(QWidget& window, const char* name) {
    window.show();
    // Grabbing waits until the window is exposed, and the rounds of event processing after it let
    // pending layout and paint events run first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window.grab().save((QString(SCREENSHOT_FOLDER) + "/") + name + ".png"));
    window.hide();
  }
};

TEST_P(PostureListsPicture, FourPostureMeasurementsCompared) {
  TMesures model(&box_, data(), config_);
  const char* patients[] = {
      "MARTIN Léa - 14/03/2026 - 09:30:05", "MARTIN Léa - 14/03/2026 - 09:32:40",
      "MARTIN Léa - 02/06/2026 - 10:05:12", "MARTIN Léa - 02/06/2026 - 10:07:55"};
  // Paths of a standing patient, eyes open then closed, before and after the soles.
  const float values[4][6] = {{412.6f, 187.3f, 13.8f, 4.1f, 5.3f, 6.2f},
                              {655.2f, 301.9f, 21.5f, 6.8f, 8.1f, 9.4f},
                              {371.0f, 142.7f, 12.2f, 3.7f, 4.6f, 5.1f},
                              {548.3f, 240.5f, 18.0f, 5.9f, 7.2f, 8.0f}};
  for (int n = 1; n <= 4; ++n) {
    TMesureSlot& s = model.Slot(n);
    s.AcqKey = n;
    s.Kind = MeasureKind::Posture;
    const float* v = values[n - 1];
    // Each pair is an index in the result block and its value; indexes not listed keep what the
    // slot had. Three are derived so that the columns differ: slot 1 gets 4.1 * 1.3 = 5.33 at 9,
    // -2.4 + 1 = -1.4 at 11 and 11.8 - 1 = 10.8 at 12, while slot 4 gets 1.6 at 11 and 7.8 at 12.
    const std::pair<int, float> block[] = {{0, v[0]},        {1, v[1]},       {2, v[2]},
                                           {3, v[3]},        {5, v[4]},       {7, v[5]},
                                           {9, v[3] * 1.3f}, {11, -2.4f + n}, {12, 11.8f - n}};
    for (const auto& [at, value] : block) s.PostureStats.Value[at] = value;
  }
  // Slots count from 1 and the captions from 0, hence the minus one. The lambda holds the array by
  // reference, so the array must outlive the window; it is declared earlier in the same scope and
  // does.
  TfmPostComp window(config_, model,
                     [&patients](int slot) { return QString::fromUtf8(patients[slot - 1]); });
  window.Fill();
  Save(window, "tfm_post_comp");
}

TEST_P(PostureListsPicture, TheProtocolEditorWithTwoMeasurements) {
  TfmGestionTypes window(config_, data());
  Save(window, "tfm_gestion_types");
}

TEST_P(PostureListsPicture, TheNormEditor) {
  TfmDefNormes window(config_, data());
  Save(window, "tfm_def_normes");
}

TEST_P(PostureListsPicture, TheAcquisitionParameters) {
  TfmParamCou window(config_, data());
  Save(window, "tfm_param_cou");
}

INSTANTIATE_PROGRAM_DB_TEST(PostureListsPicture);

}  // namespace
}  // namespace vard99::testing
