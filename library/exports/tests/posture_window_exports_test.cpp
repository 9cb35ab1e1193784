// VDPostComp, VDLive and VDElectroPosturo on a started library: stored timed sequences
// on both database engines, the windows steered by timers as a user would, the host
// window that receives their messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/current_acquisition.h"
#include "forms/electro_window.h"
#include "forms/live_window.h"
#include "forms/post_comp_window.h"
#include "forms/tests/modal_answers.h"
#include "plates/connected_plate.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/unit_table.h"
#include "settings/tests/library_home.h"
#include "maintenance/schema/test_database.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/tests/qt_test_app.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using platform::db::Engine;

constexpr const char* kAlias = "VARDPOSTCOMP";
constexpr uint32_t kWindowClosed = 32541;
constexpr uint32_t kPrint = 32529;
constexpr int kSide = 40;  // the simulated MELKA

// The top-level window of that object name, or null.
QWidget* Window(const char* name) {
  // Hidden windows are passed over, so one that is built but not yet shown, or already closed,
  // does not match.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == name && w->isVisible()) return w;
  }
  return nullptr;
}

// Runs `look` on the window `name` once it shows, then closes it. The wait ends with
// `scope`: a window that never showed leaves no look behind for a later test.
void WhenShown(const QObject& scope, const char* name, std::function<void(QWidget*)> look) {
  // Call this before the export that opens the window, since that export returns only once the
  // window is closed. The timer fires inside the window's event loop and arms itself again every
  // 10 ms until the window is found. With `scope` as its context object, Qt drops a pending timer
  // when `scope` is destroyed.
  QTimer::singleShot(10, &scope, [&scope, name, look = std::move(look)] {
    QWidget* w = Window(name);
    if (w == nullptr) return WhenShown(scope, name, look);
    look(w);
    w->close();
  });
}

// Each test runs on a library started through VDInit with a simulated plate, once per database
// engine. The host is a plain QObject whose message handler records what the windows send.
class PostureWindowExports : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    platform::testing::qtApp();
    std::string whyNot;
    database_ = schema::TestDatabase::create(GetParam(), true, &whyNot);
    // An engine that is not available skips the test. TearDown still runs then, which is why it
    // checks database_ before calling VDExit.
    if (!database_) GTEST_SKIP() << whyNot;
    ASSERT_TRUE(database_->writeAlias(kAlias, home_.folder()));
    home_.write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n");
    {
      // The fake clock lasts only for the start of the library. The windows opened later run on
      // real timers.
      const platform::FakeClock settle;
      ASSERT_EQ(VDInit(0, &host_, kAlias, 3), 1);
    }
    platform::setMessageHandler(&host_, [this](uint32_t msg, int64_t w, int64_t l) -> int64_t {
      messages_.push_back({msg, w, l});
      // The button is read while the host is still handling the print message, the only moment at
      // which it should be disabled.
      if (msg == kPrint) printEnabledMeanwhile_ = PrintButton()->isEnabled();
      return 0;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is removed before the fixture goes away.
    platform::setMessageHandler(&host_, {});
    Idle = true;
    if (database_) VDExit();
  }

  static QToolButton* PrintButton() {
    return Window("fmPostComp")->findChild<QToolButton*>("btnPrint");
  }

  // Stores a timed sequence of `count` images at 10 Hz whose footprint moves by
  // `step(k)` columns and lines at image k: its key.
  int32_t StoreSequence(int count, std::function<std::pair<int, int>(int)> step) {
    TAcqui a;
    EXPECT_TRUE(a.Plate.LoadById(CodeOf(TPlateModel::Melka), DataModule->TPla));
    a.TypeAcq = TAcqType::Sequence;
    a.NbImages = static_cast<uint16_t>(count);
    a.DimImage = a.Plate.SensorCount;
    a.Frequence = 10;
    a.Poids = 70;
    // Room for one image more than the sequence has, as BuildMaxImages is called on it below.
    a.Images.assign(std::size_t(count + 1) * a.DimImage, 0);
    for (int k = 0; k < count; ++k) {
      const auto [dx, dy] = step(k);
      // A footprint of 10 lines by 6 columns. Shifts of up to 3 either way keep it well inside the
      // 40 by 40 plate.
      for (int line = 14 + dy; line < 24 + dy; ++line) {
        for (int column = 12 + dx; column < 18 + dx; ++column) {
          a.Images[std::size_t(k) * a.DimImage + line * kSide + column] =
              static_cast<uint8_t>(100 + 10 * ((line + 2 * column + k) % 7));
        }
      }
    }
    a.BuildMaxImages();
    return a.AppendToDB(DataModule->TAcq);
  }
  // Round a small circle, so that the path has an envelope.
  static std::pair<int, int> Sway(int k) {
    // Rounded to whole sensors: image 0 is at (3, 0) and image 4 at (0, 3). A full turn takes
    // about 16 images.
    return {static_cast<int>(std::lround(3 * std::cos(k * 0.4))),
            static_cast<int>(std::lround(3 * std::sin(k * 0.4)))};
  }

  // The current acquisition's key and images, to compare before and after.
  std::pair<int32_t, TStream> Current() const { return {CurrentAcqui->IdAcq, CurrentAcqui->Images}; }

  struct Message {
    uint32_t msg;
    int64_t wParam;
    int64_t lParam;
  };
  std::vector<Message> MessagesToHost() {
    // Lets messages still in the queue reach the handler before the list is copied.
    QCoreApplication::processEvents();
    return messages_;
  }

  testing::LibraryHome home_;
  std::unique_ptr<schema::TestDatabase> database_;
  QObject host_;
  std::vector<Message> messages_;
  bool printEnabledMeanwhile_ = true;
};

TEST_P(PostureWindowExports, TwoIdenticalSequencesGiveOneHundredInEveryQuotient) {
  // Two records with the same content but different keys, so each column is computed from a record
  // of its own.
  const int32_t a = StoreSequence(30, &Sway);
  const int32_t b = StoreSequence(30, &Sway);
  std::map<std::string, std::string> texts;
  std::string title1, title2;
  // The texts are copied out because the window is closed as soon as the look returns. They are
  // complete by the time VDPostComp returns.
  WhenShown(host_, "fmPostComp", [&](QWidget* w) {
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
      texts[e->objectName().toStdString()] = e->text().toStdString();
    }
    title1 = w->findChild<QLabel*>("Label1")->text().toStdString();
    title2 = w->findChild<QLabel*>("Label2")->text().toStdString();
  });
  EXPECT_EQ(VDPostComp("Yeux fermés", "Yeux ouverts", a, b), 1);
  EXPECT_EQ(title1, "Yeux fermés");
  EXPECT_EQ(title2, "Yeux ouverts");
  for (const char* q : {"edRLength", "edREnvArea", "edRRectArea", "edRRMSArea", "edRLT", "edRLSE",
                        "edRSurf", "edRLS"}) {
    EXPECT_EQ(texts[q], "100.00") << q;
  }
  EXPECT_EQ(texts["edLong1"], texts["edLong2"]);
  EXPECT_NE(texts["edLong1"], "0.00") << "the footprint sways";
  EXPECT_NE(texts["edLengthTime1"], "#");
  EXPECT_NE(texts["edEnvArea1"], "0.00");
}

TEST_P(PostureWindowExports, TheSecondColumnDiffersFromTheFirstByItsSequence) {
  // Steps one column to and fro, so its path is short but not zero.
  const int32_t still = StoreSequence(30, [](int k) { return std::pair{k % 2, 0}; });
  const int32_t sway = StoreSequence(30, &Sway);
  std::string longStill, longSway, ratio;
  WhenShown(host_, "fmPostComp", [&](QWidget* w) {
    longStill = w->findChild<QLineEdit*>("edLong1")->text().toStdString();
    longSway = w->findChild<QLineEdit*>("edLong2")->text().toStdString();
    ratio = w->findChild<QLineEdit*>("edRLength")->text().toStdString();
  });
  EXPECT_EQ(VDPostComp("a", "b", still, sway), 1);
  // std::stod throws on an empty text, so a window that never showed must stop the test here.
  ASSERT_FALSE(longSway.empty());
  // The quotient is the first column over the second, times 100. The tolerance covers the rounding
  // of the displayed texts.
  EXPECT_NEAR(std::stod(ratio), std::stod(longStill) / std::stod(longSway) * 100, 0.5);
}

// The static record is tried in both positions, as either key alone must be enough to refuse. The
// key 9999 is far above those of the few records stored here.
TEST_P(PostureWindowExports, AStaticOrMissingKeyGivesMinusOneWithoutAWindow) {
  const int32_t sequence = StoreSequence(10, &Sway);
  TAcqui one;
  ASSERT_TRUE(one.Plate.LoadById(CodeOf(TPlateModel::Melka), DataModule->TPla));
  one.NbImages = 1;
  one.DimImage = one.Plate.SensorCount;
  one.Images.assign(one.DimImage, 0);
  const int32_t staticKey = one.AppendToDB(DataModule->TAcq);
  testing::ModalAnswers answers;
  EXPECT_EQ(VDPostComp("a", "b", staticKey, sequence), -1);
  EXPECT_EQ(VDPostComp("a", "b", sequence, staticKey), -1);
  EXPECT_EQ(VDPostComp("a", "b", sequence, 9999), -1);
  EXPECT_TRUE(answers.seen().empty()) << "no window shown";
}

TEST_P(PostureWindowExports, TheImperialSystemLabelsTheUnits) {
  VDSetMesureSystem(1);
  RebuildUnitTable();
  const int32_t a = StoreSequence(10, &Sway);
  std::vector<std::string> units;
  WhenShown(host_, "fmPostComp", [&](QWidget* w) {
    for (const char* name : {"lbUnitedLong", "lbUnitedEnvArea", "lbUnitedLengthTime", "lbUnitedLES"}) {
      units.push_back(w->findChild<QLabel*>(name)->text().toStdString());
    }
  });
  EXPECT_EQ(VDPostComp("a", "b", a, a), 1);
  EXPECT_EQ(units, (std::vector<std::string>{"in", "in²", "in/s", "1/in"}));
  // The unit system is global and TearDown does not reset it, so the test puts it back itself.
  VDSetMesureSystem(0);
  RebuildUnitTable();
}

TEST_P(PostureWindowExports, PrintAsksTheHostAndWaitsWithTheButtonDisabled) {
  const int32_t a = StoreSequence(10, &Sway);
  bool enabledAfter = false;
  WhenShown(host_, "fmPostComp", [&](QWidget*) {
    // click() returns only after its handlers have run, so the next line sees the button after the
    // host has answered.
    PrintButton()->click();
    enabledAfter = PrintButton()->isEnabled();
  });
  EXPECT_EQ(VDPostComp("a", "b", a, a), 1);
  const auto messages = MessagesToHost();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].msg, kPrint);
  EXPECT_EQ(messages[0].wParam, 8);
  EXPECT_EQ(messages[0].lParam, 0);
  EXPECT_FALSE(printEnabledMeanwhile_);
  EXPECT_TRUE(enabledAfter);
}

TEST_P(PostureWindowExports, TheCurrentAcquisitionAndTheThresholdStayAsTheyWere) {
  const int32_t a = StoreSequence(12, &Sway);
  const int32_t b = StoreSequence(12, &Sway);
  ASSERT_EQ(VDLoadData(a, nullptr), 12);
  // Reloading the record from the database would lose this byte, so the comparison also catches a
  // restore that merely reads the key again.
  CurrentAcqui->Images[5] = 77;  // an edit not saved
  const auto before = Current();
  SensorThreshold = 3;  // not the loaded plate's threshold
  WhenShown(host_, "fmPostComp", [](QWidget*) {});
  EXPECT_EQ(VDPostComp("a", "b", b, a), 1);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(SensorThreshold, 3);

  ConnectedPlate.Close();  // the live window's reads come back empty
  WhenShown(host_, "fmLive", [](QWidget* w) {
    // Armed before Start is clicked, because it must fire while that click is still being handled:
    // WhenShown closes the window once the look returns, and closing without Quitter would give 0.
    QTimer::singleShot(20, w, [w] { w->findChild<QPushButton*>("btnQuit")->click(); });
    w->findChild<QPushButton*>("btnStart")->click();
  });
  EXPECT_EQ(VDLive(20), 1) << "closed with Quitter";
  EXPECT_EQ(Current(), before);
}

// Closing by any way other than Quitter returns 0, and the host still gets one closing message per
// window, with both parameters 0.
TEST_P(PostureWindowExports, EachLiveWindowTellsTheHostWhenItCloses) {
  WhenShown(host_, "fmElectro",
            [](QWidget* w) { EXPECT_EQ(static_cast<TfmElectro*>(w)->PointCount, 100); });
  EXPECT_EQ(VDElectroPosturo(100), 0) << "closed without Quitter";
  EXPECT_TRUE(Idle);
  WhenShown(host_, "fmLive", [](QWidget*) {});
  EXPECT_EQ(VDLive(20), 0);
  const auto messages = MessagesToHost();
  ASSERT_EQ(messages.size(), 2u);
  for (const Message& m : messages) {
    EXPECT_EQ(m.msg, kWindowClosed);
    EXPECT_EQ(m.wParam, 0);
    EXPECT_EQ(m.lParam, 0);
  }
}

// Runs every test of the fixture once per engine, with the engine's name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Engines, PostureWindowExports,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace vardbox
