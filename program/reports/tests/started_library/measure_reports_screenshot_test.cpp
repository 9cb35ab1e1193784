// The previews of the static page, the coupled page, the footprint comparison and the
// assessment sheet as a clinician sees them (run under xvfb-run).
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <fstream>

#include "footprint/tfm_dora_comp.h"
#include "records/tfm_examen.h"
#include "reports/print_or_preview.h"
#include "reports/tests/started_library/report_fixture.h"
#include "reports/tfm_preview.h"
#include "shell/posture_services.h"
#include "shell/unit_labels.h"

namespace vard99::testing {
namespace {

// Renders the printed pages through the preview window and stores a picture of each. A test fills
// the database and the measurement slots with sample data, arms a zero-delay timer through
// SavePreviewOf, then starts the print, which opens the preview because the settings written in
// SetUp ask for one. The timer's callback finds that window, grabs it and closes it so that the
// print call can return. Arming must therefore come before printing.
class ReportPreviews : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns from that function only, so it has to
    // be tested here before the set-up goes on.
    if (IsSkipped() || HasFatalFailure()) return;
    config_.Units = UnitLabelsFor(1, 0);
    // The stream is a temporary, closed at the end of this statement, so the settings are complete
    // on disk before a test starts the reports.
    std::ofstream(config_.ProgramSettings())
        << "[Options]\nPreview=1\nPrintDate=1\n"
           "[Couleurs]\nShape0=16777215\nShape21=0\nShape22=0\nShape23=0\n"
           "Shape24=255\nShape25=65280\nShape26=16711680\nShape36=0\n";
    add("Clefs", {{"Nom", "Cabinet de podologie du Parc"},
                  {"Adresse", "12 rue des Tilleuls\r\n69003 Lyon"},
                  {"Tel", "04 78 00 00 00"},
                  {"Mail", "contact@podo-parc.fr"}});
  }
  void TearDown() override {
    // The services are set through a free function and would outlast this test, so the ones the
    // coupled page installs are dropped here.
    SetPostureServices({});
    ReportTest::TearDown();
  }
  // The preview that the print shows, saved once its page is drawn.
  void SavePreviewOf(const char* file) {
    // The callback runs once an event loop turns, which happens inside the print call that
    // follows. It keeps the pointer to the file name, not a copy, so callers must pass text that
    // outlives the timer, such as a literal.
    QTimer::singleShot(0, &previewWatch_, [file] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<TfmPreview*>(w);
        if (!preview || !preview->isVisible()) continue;
        preview->resize(1000, 1100);
        // Resizing and painting arrive as events, so several rounds are run before the grab. The
        // fixed count keeps the wait bounded.
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        QDir().mkpath(SCREENSHOT_FOLDER);
        // EXPECT rather than ASSERT: a failed save must still reach the close below, or the
        // preview would stay open.
        EXPECT_TRUE(preview->grab().save((QString(SCREENSHOT_FOLDER) + "/") + file));
        preview->close();
      }
    });
  }

  QObject previewWatch_;  // a picture not yet taken ends with the test
};

TEST_P(ReportPreviews, TheStaticPage) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartReports();
  // Reads the table again so that it holds the practice row SetUp inserted.
  ASSERT_OK(data().tClefs.refresh());
  Load(1, kStatic, 'S', {{"POIDS", "68"}, {"TAILLE", "171"}});
  LayOut(400);
  analyse_->AfficheResultats();
  SavePreviewOf("report_static_preview.png");
  EXPECT_TRUE(reports().PrintCurrentMeasure());
}

TEST_P(ReportPreviews, TheCoupledPage) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartReports();
  ASSERT_OK(data().tClefs.refresh());
  Load(1, kStatic, 'S', {{"POIDS", "68"}});
  TMesureSlot& s = model_->Slot(1);
  // The slot was loaded as a static measurement and is turned into a coupled one by hand, so the
  // page shows the fixed figures below and needs no recording.
  s.Kind = MeasureKind::Coupled;
  s.DurationMs = 51200;
  s.Frequency = 40;
  s.ProtocolCode = "ROMBERG";
  s.StimulationLabel = "Yeux fermés";
  const float values[] = {412.5f, 96.3f, 8.1f};
  for (int i = 0; i < 3; ++i) s.PostureStats.Value[i] = values[i];
  s.PostureStats.Value[11] = -2.4f;
  s.PostureStats.Value[12] = 11.8f;
  s.PostureStats.Value[26] = 3.2f;
  // The norm look-up comes with the posture views; here the surface is outside its norm.
  SetPostureServices({nullptr, [](int, int parameter, double) { return parameter != 0; },
                      [](int, int parameter) {
                        // Parameter 0 alone gets a norm text, and the callback before this one
                        // returns false for that same parameter, so the picture shows one marked
                        // figure among unmarked ones.
                        return parameter == 0 ? QStringLiteral("60 (20..90)") : QString();
                      },
                      nullptr, nullptr, nullptr});
  SavePreviewOf("report_coupled_preview.png");
  EXPECT_TRUE(reports().PrintCurrentMeasure());
}

TEST_P(ReportPreviews, TheFootprintComparisonOfFourMeasurements) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartReports();
  ASSERT_OK(data().tClefs.refresh());
  const char* weights[] = {"68", "68,5", "69", "70"};
  // Slot n takes weights[n - 1]: slot 2 gets "68,5", written with a decimal comma.
  for (int n = 1; n <= 4; ++n) Load(n, kStatic, 'S', {{"POIDS", weights[n - 1]}});
  model_->SplitRatio = 0.5f;  // where the single view puts its split line at first
  // The window is not shown here; it supplies the captions that the report is prepared from, set
  // on Label1 to Label4 below.
  TfmDoraComp window(config_, &data());
  for (int n = 1; n <= 4; ++n)
    window.findChild<QLabel*>(QStringLiteral("Label%1").arg(n))
        ->setText(QStringLiteral("MARTIN Paul - 14/03/2026 - 09:3%1 - S").arg(n));
  platform::report::Report* r = reports().PrepareDoraCompReport(window, 4);
  ASSERT_NE(r, nullptr);
  // Armed after the null check, so no timer is pending if the report could not be prepared.
  SavePreviewOf("report_dora_comp_preview.png");
  PrintOrPreview(config_, *r);
}

TEST_P(ReportPreviews, TheAssessmentSheet) {
  if (GetParam() != platform::db::Engine::Sqlite) GTEST_SKIP() << "one picture is enough";
  StartReports();
  ASSERT_OK(data().tClefs.refresh());
  const int64_t patient = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Paul"}});
  // The key returned for the patient links the examination to it, and the examination's key links
  // the assessment below, so the rows must be inserted in this order.
  const int64_t exam = add("Examen", {{"FK_PAT", patient},
                                      {"DATE_EXA", QDate(2026, 3, 14)},
                                      {"INTITULE", "Bilan podologique annuel"},
                                      {"CLASSE", 1},
                                      {"POIDS", "68"},
                                      {"TAILLE", "171"},
                                      {"POINTURE", "42"},
                                      {"PRESCDT", QDate(2026, 3, 2)},
                                      {"NOTE", "Douleur talon droit depuis deux mois."}});
  add("Bilan", {{"FK_EXA", exam},
                {"INTERRO", "Marche 5 km par jour. Pas d'antécédent de fracture."},
                {"PIED_G", "Creux"},
                {"PIED_D", "Creux"},
                {"ARP_G", "Valgus"},
                {"ARP_D", "Valgus"},
                {"GENOU_G", "Normal"},
                {"GENOU_D", "Varum"},
                {"ORTHESES", "Semelles 2024"},
                {"POINTURE", 42},
                {"FORMULES_META", 0},
                {"USURE_AE_G", true},
                {"USURE_PE_D", true},
                {"CHAUSS_VILLE", true},
                {"CHAUSS_SPORT", true},
                {"DETAIL", "Chaussures de course usées."}});
  // PrepareExamenReport receives no keys, so the current rows have to be the right ones. Each
  // table is read again to include the new row, then placed on it by its key, parent before child.
  ASSERT_OK(data().tPat.refresh());
  ASSERT_TRUE(data().tPat.locate("PK_PAT", platform::db::Value(patient)));
  ASSERT_OK(data().tExa.refresh());
  ASSERT_TRUE(data().tExa.locate("PK_EXA", platform::db::Value(exam)));
  ASSERT_OK(data().tBilan.refresh());
  // The application takes ownership of the window under this name, before the sheet is prepared.
  app_->AdoptWindow("TfmExamen", std::make_unique<TfmExamen>(config_, data()));
  platform::report::Report* r = print_->PrepareExamenReport(data());
  ASSERT_NE(r, nullptr);
  SavePreviewOf("report_examen_preview.png");
  PrintOrPreview(config_, *r);
}

// TEST_P bodies run only once instantiated; the engine arrives as the parameter, and the tests
// above skip all but SQLite.
INSTANTIATE_PROGRAM_DB_TEST(ReportPreviews);

}  // namespace
}  // namespace vard99::testing
