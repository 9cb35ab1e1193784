// The records windows' tests on the test's database, on both engines: the main window
// and the windows it opens by name, made at a test's first call, the rows a test writes,
// and the questions asked of it.
#pragma once

#include <QAbstractItemModel>
#include <QDate>
#include <QStringList>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main_window/tfm_vard_main.h"
#include "records/tfm_examen.h"
#include "settings/tfm_options.h"
#include "shell/tests/started_library/options_fixture.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {

class RecordsWindowsTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    config_.AcquisitionsEnabled = false;
  }
  void TearDown() override {
    app_.reset();  // the windows go before the data module they are bound to
    VDExit();
    OptionsTest::TearDown();
  }

  // The main window, with the examination page and the settings window, whose lists the
  // records windows refill.
  TfmVardMain& Main() {
    if (main_ == nullptr) {
      app_->AdoptWindow("TF_Confirm", std::make_unique<TF_Confirm>(config_));
      app_->AdoptWindow("TfmInputBox", std::make_unique<TfmInputBox>(config_));
      auto options = std::make_unique<TfmOptions>(config_, data());
      options_ = options.get();
      SetOptions(*options_);
      app_->AdoptWindow("TfmOptions", std::move(options));
      auto exam = std::make_unique<TfmExamen>(config_, data());
      exam_ = exam.get();
      app_->AdoptWindow("TfmExamen", std::move(exam));
      write("Vardbox.ini", "[PLATE]\nInterface=USB\nNAME=MELKA\nTransport=simulated\n");
      auto main = std::make_unique<TfmVardMain>(config_, &data());
      main_ = main.get();
      app_->AdoptWindow("TfmVardMain", std::move(main));
      main_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(main_));
      config_.AcquisitionsEnabled = false;
    }
    return *main_;
  }
  TfmExamen& Exam() {
    Main();
    return *exam_;
  }
  // The settings a test's windows start with, set before the main window is made.
  virtual void SetOptions(TfmOptions&) {}
  // The shared cursors read again after the test wrote its rows.
  void Reread() {
    for (platform::db::Table* t : {&data().tPres, &data().tPath, &data().tProf, &data().tNorme,
                                   &data().tPat, &data().tExa}) {
      EXPECT_OK(t->refresh());
      EXPECT_OK(t->first());
    }
  }
  int64_t Patient(const char* name, const std::map<std::string, platform::db::Value>& more = {}) {
    std::map<std::string, platform::db::Value> f = {{"NOM", name}, {"PRENOM", "Lea"}};
    for (const auto& [k, v] : more) f[k] = v;
    return add("Patient", f);
  }
  int64_t Examination(int64_t patient,
                      const std::map<std::string, platform::db::Value>& more = {}) {
    std::map<std::string, platform::db::Value> f = {
        {"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 14)}, {"INTITULE", "Bilan"}};
    for (const auto& [k, v] : more) f[k] = v;
    return add("Examen", f);
  }
  // The texts of the questions asked since the last call, those without text left out.
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (size_t i = seen_; i < responder_.asked().size(); ++i)
      if (!responder_.asked()[i].text.empty()) texts.push_back(responder_.asked()[i].text);
    seen_ = responder_.asked().size();
    return texts;
  }
  // The texts of one column of a list.
  static QStringList Rows(const QAbstractItemModel& model, int column) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) rows << model.index(r, column).data().toString();
    return rows;
  }
  static QStringList Rows(const QAbstractItemModel* model, int column) {
    return Rows(*model, column);
  }

  std::unique_ptr<VardApplication> app_ = std::make_unique<VardApplication>(config_);
  TfmVardMain* main_ = nullptr;
  TfmExamen* exam_ = nullptr;
  TfmOptions* options_ = nullptr;
  size_t seen_ = 0;  // the questions messages() has given
};

}  // namespace vard99::testing
