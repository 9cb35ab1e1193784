// The clinician's main road on the started library and a simulated standing plate: the
// program's windows as at start (the examination record, the footprint views, the
// chooser), a patient reached on the Patient page, an examination validated, a static
// recorded and shown on the Analyse page.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "footprint/tf_iso.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "records/tfm_examen.h"
#include "records/tfm_load.h"
#include "shell/date_text.h"
#include "shell/masked_edit.h"
#include "measurements/t_mesures.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/tests/started_library/recording_steps.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_input_box.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99::testing {

// The share of the picture's pixels in clear colour: the pressure image, not the grey,
// white or black ground (nor the faint tints a JPEG gives a grey).
inline double ColouredShare(const QImage& image) {
  if (image.isNull()) return 0;
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int high = std::max({c.red(), c.green(), c.blue()});
      const int low = std::min({c.red(), c.green(), c.blue()});
      if (high - low > 40) ++coloured;
    }
  return double(coloured) / (image.width() * image.height());
}

class MainRoadTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    write("Vardbox.ini",
          "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\nSimulatedScene=standing\n");
    config_.ShortDateFormat = "dd/mm/yyyy";
    config_.DocumentsFolder = home_ / "Documents";
    std::filesystem::create_directories(config_.DocumentsFolder);
    app_ = std::make_unique<VardApplication>(config_);
    app_->AdoptWindow("TF_Confirm", std::make_unique<TF_Confirm>(config_));
    app_->AdoptWindow("TfmInputBox", std::make_unique<TfmInputBox>(config_));
    auto options = std::make_unique<TfmOptions>(config_, data());
    options->Edit([](Settings& s) { s.User = QStringLiteral("1"); });
    app_->AdoptWindow("TfmOptions", std::move(options));
    app_->AdoptWindow("TfmExamen", std::make_unique<TfmExamen>(config_, data()));
    auto single = std::make_unique<TfmAnalyse>(config_, &data());
    single_ = single.get();
    app_->AdoptWindow("TfmAnalyse", std::move(single));
    app_->AdoptWindow("TfmAnaDyn", std::make_unique<TfmAnaDyn>(config_));
    app_->AdoptWindow("TF_Iso", std::make_unique<TF_Iso>(config_));
    auto chooser = std::make_unique<TfmLoad>(config_, data());
    chooser_ = chooser.get();
    app_->AdoptWindow("TfmLoad", std::move(chooser));
    auto window = std::make_unique<TfmVardMain>(config_, &data());
    main_ = window.get();
    app_->AdoptWindow("TfmVardMain", std::move(window));
    chooser_->setMeasures(main_->Mesures());
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    main_->setWindowState(Qt::WindowNoState);
    main_->resize(1280, 900);
  }
  void TearDown() override {
    recording_.Reset();
    app_.reset();  // the windows go before the data module they are bound to
    VDExit();
    OptionsTest::TearDown();
  }

  TfmVardMain& main() { return *main_; }
  template <typename W = QAbstractButton>
  W* ctl(const char* name) {
    W* w = main_->control<W>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // A page chosen by its tab, as the user does.
  void chooseTab(int page) {
    main_->PC_PAGE()->setCurrentIndex(page);
    ASSERT_EQ(main_->Mesures()->CurrentView, page);
  }
  void type(const char* name, const QString& text) {
    QWidget* w = ctl<QWidget>(name);
    if (auto* combo = qobject_cast<QComboBox*>(w))
      combo->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
      line->setText(text);
  }

  // New on the Patient page, the fields typed, validated: the examination opens.
  void CreatePatient(const QString& name = QStringLiteral("ROUSSEAU"),
                     const QString& firstName = QStringLiteral("Camille")) {
    main_->activatePage(kPagePatient);
    main_->Mesures()->CurrentView = kPagePatient;
    ctl("B_Pat_New")->click();
    type("T_Nom", name);
    type("T_Prenom", firstName);
    type("T_BirthDT",
         QString::fromStdString(FormatDate(QDate(1984, 6, 2), MaskDateFormat(config_.ShortDateFormat))));
    type("T_Poids", "62");
    type("T_Taille", "168");
    type("T_Pointure", "39,5");
    ctl("B_Pat_OK")->click();
  }

  // An existing patient chosen in the chooser, then New on the Examen page.
  void ChoosePatient(const char* typed) {
    main_->activatePage(kPagePatient);
    main_->Mesures()->CurrentView = kPagePatient;
    TfmLoad& chooser = *chooser_;
    ModalSteps steps([&chooser] { return chooser.isVisible(); }, [&chooser] { chooser.done(kLoadCancelled); });
    steps.add([&chooser, typed] {
      chooser.edSearchPatChange(QString::fromLatin1(typed));
      chooser.done(kLoadPatientChosen);
    });
    steps.start();
    ctl("B_Pat_Load")->click();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the chooser was shown";
    chooseTab(kPageExamen);
    ctl("B_Exa_New")->click();
  }

  // The examination validated: its measurement starts at once; the kind chooser's
  // "Statique", the library's preview and prompt answered by B_Mes_Ok.
  void RecordStatic() {
    recording_.Steps();
    recording_.ClickChooser("B_Stat");
    recording_.StepWhen([this] { return recording_.PreviewPainted(); },
                        [this] { ctl("B_Mes_Ok")->click(); });
    recording_.Run([this] { ctl("B_Exa_OK")->click(); });
  }

  std::unique_ptr<VardApplication> app_;
  TfmVardMain* main_ = nullptr;
  TfmAnalyse* single_ = nullptr;
  TfmLoad* chooser_ = nullptr;
  RecordingSteps recording_{[this]() -> TfmVardMain& { return *main_; }};
};

}  // namespace vard99::testing
