// The landmark measurement on the started library: the footprint pictures made and
// registered under the current measurement, the landmarks placed by clicks, the results
// listed and kept per foot, and each opening from the main window a clean one; both
// engines.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "footprint/tfm_vevov.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "posture/tests/started_library/graph_page_fixture.h"
#include "posture/tests/started_library/modal_window_probe.h"

namespace vard99::testing {
namespace {

// The application owns the landmark window once it is adopted; the fixture keeps a plain pointer
// to it, so that a test can open the same window several times.
class LandmarkWindow : public GraphPageTest {
 protected:
  // Opens the window without a modal loop, by handing it the measures and then running its start
  // step directly. Only the first call creates it; a later call repeats both steps on the same
  // object, which is how the tests reopen it.
  TfmVevov& Open() {
    if (vevov_ == nullptr) {
      auto w = std::make_unique<TfmVevov>(config_, &data());
      // The pointer is taken before the move, which leaves the unique_ptr empty.
      vevov_ = w.get();
      app_->AdoptWindow("TfmVevov", std::move(w));
    }
    vevov_->setMeasures(&model());
    vevov_->tmStartTimer();
    return *vevov_;
  }
  // A landmark is placed by the release alone, so no press is sent. sendEvent delivers at once,
  // and the point is already counted when this returns.
  static void Click(TfmVevov& w, QPoint at) {
    QWidget* box = w.control<QWidget>("pBox");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), box->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(box, &release);
  }
  // Index 0 is the foot's title and the distances start at index 2, so eight lines hold six
  // distances.
  static QStringList Lines(TfmVevov& w) {
    return w.control<QPlainTextEdit>("resMemo")->toPlainText().split('\n');
  }
  // The keys of the rows the data module's cursors stand on.
  std::string KeysText() {
    // Patient, exam and measure keys joined by underscores, such as 3_5_8. The cursors are read at
    // the time of the call, so the text changes when they move.
    return std::to_string(data().tPat.value("PK_PAT").asInt()) + "_" +
           std::to_string(data().tExa.value("PK_EXA").asInt()) + "_" +
           std::to_string(data().tMes.value("PK_MES").asInt());
  }
  TfmVevov* vevov_ = nullptr;
};

TEST_P(LandmarkWindow, ThePicturesAreNamedAndRegisteredUnderTheCurrentMeasurementNotSlotOnes) {
  // Loading the second measure leaves the data module's cursors on its rows, while slot 1 still
  // holds the first measure's keys.
  LoadTwoMeasures(10, 20);
  model().CurrentSlot = 3;
  const TMesureSlot& first = model().Slot(1);
  const std::string slotOne = std::to_string(first.PatientKey) + "_" + std::to_string(first.ExamKey) +
                              "_" + std::to_string(first.MeasureKey);
  const std::string current = KeysText();
  // With equal keys the exists and not-exists checks below would contradict each other.
  ASSERT_NE(slotOne, current);
  TfmVevov& w = Open();
  for (const char* side : {"L_", "R_"}) {
    EXPECT_TRUE(std::filesystem::exists(config_.AttachedFolder / (side + current + ".bmp"))) << side;
    EXPECT_FALSE(std::filesystem::exists(config_.AttachedFolder / (side + slotOne + ".bmp"))) << side;
  }
  // The rows are compared as an ordered list, so the query sorts by name to put L_ before R_.
  const auto rows = texts("SELECT \"NOM\" FROM \"Docs\" WHERE \"TYPE\" = ? AND \"FK_MES\" = ? ORDER BY \"NOM\"",
                          {int64_t{99}, data().tMes.value("PK_MES").asInt64()});
  EXPECT_EQ(rows, (std::vector<std::string>{"L_" + current + ".bmp", "R_" + current + ".bmp"}));
  EXPECT_TRUE(data().tDocs.filter().empty()) << "the table's filter put back";
  EXPECT_EQ(w.PointCount(), 0);
  EXPECT_TRUE(w.Blinking());
  EXPECT_EQ(Lines(w).front(), "Résultats Pied Gauche");
}

TEST_P(LandmarkWindow, EightLandmarksListSixDistancesAndAFirstOnePairReadsTwentyUnits) {
  LoadOneMeasure();
  TfmVevov& w = Open();
  // P1 (100,100) and P3 (100,400) are 300 pixels apart and read 20.0, which makes 15 pixels a
  // unit.
  const QPoint points[] = {{100, 100}, {300, 500}, {100, 400}, {400, 450},
                           {101, 200}, {150, 260}, {140, 280}, {104, 300}};
  for (const QPoint& p : points) Click(w, p);
  EXPECT_EQ(w.PointCount(), 8);
  const QStringList lines = Lines(w);
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[2], "Longueur P1-P3: 20.0 " + config_.Units.Height);
  EXPECT_TRUE(lines[7].startsWith("Longueur P8-P5:"));
  EXPECT_EQ(w.control<QLabel>("lPoint")->text(), "8/17");
  // The expected points agree with midpoints cut to whole numbers: M between P5 (101,200) and P8
  // (104,300) is (102,250), H between M and P8 is (103,275), and E between M and H is (102,262).
  const ReferencePoints r = References(w.Points());
  EXPECT_EQ(r.M, (LandmarkPoint{102, 250}));
  EXPECT_EQ(r.H, (LandmarkPoint{103, 275}));
  EXPECT_EQ(r.E, (LandmarkPoint{102, 262}));
}

TEST_P(LandmarkWindow, SeventeenLandmarksSavedOnYesAreShownWithTheLastDistanceWhenOpenedAgain) {
  LoadOneMeasure();
  TfmVevov& w = Open();
  // The answer is queued before the clicks because the save question comes up while they are being
  // handled.
  responder_.answer(platform::Answer::Yes);
  Landmarks placed{};
  for (int n = 1; n <= 17; ++n) {
    // Each landmark gets its own coordinates, from (110,30) to (270,510), so a shifted index or
    // swapped axis would show in the file.
    placed[static_cast<size_t>(n - 1)] = {100 + 10 * n, 30 * n};
    Click(w, QPoint(100 + 10 * n, 30 * n));
  }
  EXPECT_TRUE(responder_.allAnswersUsed()) << "the save question";
  EXPECT_FALSE(w.Blinking());
  EXPECT_EQ(w.PointCount(), 0);
  EXPECT_TRUE(Lines(w).back().startsWith("Longueur P15-(E):")) << Lines(w).back().toStdString();
  const platform::IniFile file(w.ResultsFile());
  EXPECT_EQ(w.ResultsFile().filename().string(), KeysText() + ".ini");
  for (int i = 0; i < 17; ++i) {
    // The file counts landmarks from 0 and the window from 1. A missing entry reads as -1, which
    // none of the placed coordinates equals.
    EXPECT_EQ(file.readInteger("Result left", "x" + std::to_string(i), -1), placed[static_cast<size_t>(i)].x);
    EXPECT_EQ(file.readInteger("Result left", "y" + std::to_string(i), -1), placed[static_cast<size_t>(i)].y);
  }
  EXPECT_FALSE(file.sectionExists("Result right"));
  // This is the same window object as w, so its 17 points have to come back after the count had
  // gone to 0.
  TfmVevov& again = Open();
  EXPECT_EQ(again.PointCount(), 17);
  EXPECT_FALSE(again.Blinking());
  EXPECT_TRUE(Lines(again).back().startsWith("Longueur P16-(H):"));
  EXPECT_EQ(again.Points(), placed);
}

TEST_P(LandmarkWindow, ASkippedLandmarkStaysAtTheOriginAndIsMeasuredFromThere) {
  LoadOneMeasure();
  TfmVevov& w = Open();
  Click(w, QPoint(300, 400));
  Click(w, QPoint(10, 10));
  // The skip takes the third place, so the click at (50,50) becomes P4.
  w.control<QPushButton>("btSkip")->click();
  Click(w, QPoint(50, 50));
  EXPECT_EQ(w.PointCount(), 4);
  EXPECT_EQ(P(w.Points(), 3), (LandmarkPoint{0, 0}));
  // From (300,400) to the origin is 500 pixels, and 500 / 15 gives 33.3.
  EXPECT_EQ(Lines(w)[2], "Longueur P1-P3: 33.3 " + config_.Units.Height);
}

TEST_P(LandmarkWindow, AFileWithBothFeetShowsTheLeftFirstAndTheRightOnItsButton) {
  LoadOneMeasure();
  std::filesystem::create_directories(platform::homeFolder() / "data" / "vevov");
  // The name is built from the current keys, because that is the file the window looks for on
  // opening.
  platform::IniFile file(platform::homeFolder() / "data" / "vevov" / (KeysText() + ".ini"));
  // The feet get different values, so a mix-up shows: P2 is entry 1, (101,20) on the left and
  // (399,25) on the right.
  for (int i = 0; i < 17; ++i) {
    ASSERT_TRUE(file.writeInteger("Result left", "x" + std::to_string(i), 100 + i));
    ASSERT_TRUE(file.writeInteger("Result left", "y" + std::to_string(i), 20 * i));
    ASSERT_TRUE(file.writeInteger("Result right", "x" + std::to_string(i), 400 - i));
    ASSERT_TRUE(file.writeInteger("Result right", "y" + std::to_string(i), 25 * i));
  }
  // Called only to take away earlier messages, so the check at the end covers what happens from
  // here on.
  messages();
  TfmVevov& w = Open();
  EXPECT_EQ(w.Foot(), 1);
  EXPECT_EQ(P(w.Points(), 2), (LandmarkPoint{101, 20}));
  EXPECT_EQ(Lines(w).front(), "Résultats Pied Gauche");
  w.control<QPushButton>("btRightfoot")->click();
  EXPECT_EQ(w.Foot(), 2);
  EXPECT_EQ(P(w.Points(), 2), (LandmarkPoint{399, 25}));
  EXPECT_EQ(Lines(w).front(), "Résultats Pied Droit");
  EXPECT_EQ(w.PointCount(), 17);
  EXPECT_TRUE(messages().empty()) << "no capture under way: no question";
}

TEST_P(LandmarkWindow, EachOpeningFromTheMainWindowStartsClean) {
  LoadOneMeasure();
  // The test adopts its own window instead of calling Open(), because here the main window's
  // button has to do the opening.
  auto owned = std::make_unique<TfmVevov>(config_, &data());
  TfmVevov* w = owned.get();
  app_->AdoptWindow("TfmVevov", std::move(owned));
  // The start comes from the event loop here, so this waits in steps of 20 ms, at most 100 times
  // or about two seconds; qWait keeps events running meanwhile.
  const auto started = [w] {
    for (int i = 0; i < 100 && !w->Blinking(); ++i) QTest::qWait(20);
    return w->Blinking();
  };
  {
    // The inner block ends the first probe before the second one is set up for the next opening.
    ModalProbe<TfmVevov> probe([&](TfmVevov& v) {
      ASSERT_TRUE(started());
      for (int n = 1; n <= 3; ++n) Click(v, QPoint(50 * n, 60 * n));
      EXPECT_EQ(v.PointCount(), 3);
    });
    main().B_VevovClick();
    ASSERT_TRUE(probe.seen());
  }
  ModalProbe<TfmVevov> probe([&](TfmVevov& v) {
    ASSERT_TRUE(started());
    // The three points of the first opening must be gone, although the window object is the same.
    EXPECT_EQ(v.PointCount(), 0);
    EXPECT_EQ(v.Points(), Landmarks{});
  });
  main().B_VevovClick();
  EXPECT_TRUE(probe.seen());
  EXPECT_FALSE(std::filesystem::exists(w->ResultsFile())) << "closed without saving";
}

INSTANTIATE_PROGRAM_DB_TEST(LandmarkWindow);

}  // namespace
}  // namespace vard99::testing
