// The main window on the simulated walkway, with an examination of the day, for the
// walkway passes of kind 10: each step of the test runs once its condition holds, and a
// watch looks at the open pass window each time the capture loop handles its events.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "footprint/tfm_multitrack.h"
#include "main_window/tests/started_library/main_window_fixture.h"
#include "shell/tests/started_library/recording_steps.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"

namespace vard99::testing {

inline constexpr int32_t kWalkwayModel = 12;
inline constexpr uint32_t kRemoteValidate = 32564;
inline constexpr uint32_t kRemoteCancel = 32565;
inline constexpr uint32_t kRemoteMultiStep = 32566;
inline constexpr const char* kNoPass = "Il faut au moins un passage";

class MultiPassTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=DROVAN\nTransport=simulated\nSimulatedModules=3\n");
    config_.PlateFamily = PlateFamilyCode::Walkway;
  }
  void TearDown() override {
    watch_.stop();
    recording_.Reset();
    MainWindowTest::TearDown();
  }

  // The main window on the walkway with today's examination current; false, the failure
  // told, when the library did not open the walkway the settings name.
  bool ReadyOnTheWalkway() {
    main();
    EXPECT_EQ(VDGetPlateAcq(), kWalkwayModel) << "the walkway the settings name";
    if (VDGetPlateAcq() != kWalkwayModel) return false;
    const int64_t patient = add("Patient", {{"NOM", "MARTIN"}, {"PRENOM", "Lea"}});
    exam_ = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", QDate::currentDate()}, {"POIDS", "70"}});
    TF_Data& d = data();
    EXPECT_OK(d.tPat.refresh());
    EXPECT_OK(d.tExa.refresh());
    EXPECT_OK(d.tMes.refresh());
    EXPECT_TRUE(d.tPat.locate("PK_PAT", patient));
    EXPECT_TRUE(d.tExa.locate("PK_EXA", exam_));
    main().activatePage(kPageAcquisition);
    main().Mesures()->CurrentView = kPageAcquisition;
    main().SetAcquisitionMode(false);
    return true;
  }

  static QWidget* ShownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
  }

  // Kind 10 from the chooser, the parameters of the first pass accepted (or cancelled).
  void ChooseMultiPass(bool acceptParameters = true) {
    recording_.Steps();
    recording_.ClickChooser("B_DynMulti");
    recording_.StepWhen([] { return ShownWindow("fmParamDyn") != nullptr; }, [acceptParameters] {
      QWidget* w = ShownWindow("fmParamDyn");
      if (acceptParameters) {
        auto* duration = w->findChild<QLineEdit*>("EditDuree");
        duration->setText("2");
      }
      w->findChild<QAbstractButton*>(acceptParameters ? "btnOK" : "btnCancel")->click();
    });
  }
  // The pass chooser answered: the boxes ticked as given, then the button clicked
  // (none: closed by its frame).
  void AnswerChooser(std::vector<int> ticked, const char* button) {
    recording_.StepWhen([] { return ShownWindow("TfmSaveMulti") != nullptr; }, [ticked, button] {
      QWidget* w = ShownWindow("TfmSaveMulti");
      for (int n = 0; n < TfmMultitrack::kPasses; ++n) {
        auto* box = w->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
        if (box->isEnabled()) box->setChecked(std::find(ticked.begin(), ticked.end(), n) != ticked.end());
      }
      if (button == nullptr)
        w->close();
      else
        w->findChild<QAbstractButton*>(button)->click();
    });
  }
  // `act` runs at every turn of the events while the pass window is open; the steps
  // queued, if any, run with it until `command` returns.
  void Run(std::function<void(TfmMultitrack&)> act, std::function<void()> command, bool steps = true) {
    watch_.setInterval(0);
    QObject::disconnect(&watch_, nullptr, nullptr, nullptr);
    QObject::connect(&watch_, &QTimer::timeout, [this, act] {
      if (TfmMultitrack* w = main().Multitrack(); w != nullptr && w->isVisible()) {
        seen_ = true;
        act(*w);
      }
    });
    watch_.start();
    if (steps)
      recording_.Run(std::move(command));
    else
      command();
    watch_.stop();
  }
  void NewFromTheChooser() { ctl<QAbstractButton>("B_Mes_New")->click(); }

  // The rows of table Mesure, oldest first: TYPE, FK_DAT, NOTE.
  struct Row {
    std::string type;
    int32_t key;
    std::string note;
  };
  std::vector<Row> Rows() {
    platform::db::ResultSet rs;
    const auto s = db().query("SELECT \"TYPE\", \"FK_DAT\", \"NOTE\" FROM \"Mesure\" ORDER BY \"PK_MES\"", {}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    std::vector<Row> rows;
    for (const auto& r : rs.rows)
      rows.push_back({r[0].asString(), static_cast<int32_t>(r[1].asInt()), r[2].asString()});
    return rows;
  }

  RecordingSteps recording_{[this]() -> TfmVardMain& { return main(); }};
  QTimer watch_;
  bool seen_ = false;
  int64_t exam_ = 0;
};

}  // namespace vard99::testing
