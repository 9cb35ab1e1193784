// The attached-documents list and the letter editor on a database of each engine: a home
// folder with its documents folders, a patient and an examination current, the questions
// answered by the scripted responder, and a main window standing in with the documents
// button and the loaded-measurement model.
#pragma once

#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "measurements/t_mesures.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "records/tfm_courrier.h"
#include "records/tfm_load_docs.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tests/started_library/quiet_main_link.h"
#include "shell/vard_application.h"

namespace vard99::testing {

class StandInMain : public QWidget, public QuietMainLink {
 public:
  explicit StandInMain(TF_Data& data, const Configuration& config)
      : measures_(&box_, data, config) {
    setObjectName("TfmVardMain");
    for (const char* name : {"B_Exa_Docs", "B_Exa_New"}) {
      auto* b = new QPushButton(this);
      b->setObjectName(name);
    }
  }
  TMesures* Mesures() const override { return const_cast<TMesures*>(&measures_); }
  QString DocsCaption() const { return findChild<QPushButton*>("B_Exa_Docs")->text(); }

 private:
  platform::PaintBox box_;
  TMesures measures_;
};

class LettersTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    home_ = std::filesystem::path(dir_.path().toStdString());
    config_.ProgramFolder = home_;
    config_.SettingsFileName = kMainSettingsFile;
    ASSERT_TRUE(fresh().writeAlias(kMainAlias, home_));
    config_.DocumentsFolder = home_ / "Documents";
    config_.MailsFolder = config_.DocumentsFolder / "Mails";
    config_.AttachedFolder = config_.DocumentsFolder / "Attached";
    config_.MyDocumentsFolder = home_ / "Personnel";
    config_.ShortDateFormat = "dd/mm/yyyy";
    for (const auto& f : {config_.MailsFolder, config_.AttachedFolder, config_.MyDocumentsFolder})
      std::filesystem::create_directories(f);
    platform::setResponderForTests(&responder_);
    patient_ = add("Patient", {{"NOM", "X"}, {"PRENOM", "Y"}});
    exam_ = add("Examen", {{"FK_PAT", patient_}, {"DATE_EXA", QDate(2026, 3, 14)}});
    app_ = std::make_unique<VardApplication>(config_);
    auto main = std::make_unique<StandInMain>(data(), config_);
    main_ = main.get();
    app_->AdoptWindow("TfmVardMain", std::move(main));
    // The examination page, whose read-outs the examination's change handler fills.
    auto exam = std::make_unique<QWidget>();
    exam->setObjectName("TfmExamen");
    app_->AdoptWindow("TfmExamen", std::move(exam));
    auto docs = std::make_unique<TfmLoadDocs>(config_, data());
    docs_ = docs.get();
    app_->AdoptWindow("TfmLoadDocs", std::move(docs));
    auto letters = std::make_unique<TfmCourrier>(config_, data());
    letters_ = letters.get();
    app_->AdoptWindow("TfmCourrier", std::move(letters));
    Current();
  }
  void TearDown() override {
    app_.reset();  // the windows go before the data module they are bound to
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }
  // The data module's cursors on the test's patient and examination, read again.
  void Current() {
    TF_Data& d = data();
    ASSERT_TRUE(d.tPat.refresh().ok());
    ASSERT_TRUE(d.tPat.locate("PK_PAT", platform::db::Value(patient_)));
    ASSERT_TRUE(d.tExa.refresh().ok());
    ASSERT_TRUE(d.tExa.locate("PK_EXA", platform::db::Value(exam_)));
  }
  void write(const std::filesystem::path& file, const std::string& bytes = "contenu") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Docs rows as "NOM TYPE", in the order of their keys.
  std::vector<std::string> rows(const std::string& where = "1 = 1",
                                const std::vector<platform::db::Value>& params = {}) {
    return texts("SELECT \"NOM\" || ' ' || CAST(\"TYPE\" AS VARCHAR(6)) FROM \"Docs\" WHERE " +
                     where + " ORDER BY \"PK_COURRIER\"",
                 params);
  }
  int flag1() {
    const auto v = texts("SELECT \"FLAG1\" FROM \"Examen\" WHERE \"PK_EXA\" = ?",
                         {platform::db::Value(exam_)});
    return v.empty() || v[0].empty() ? 0 : std::stoi(v[0]);
  }
  // The database refuses new or changed rows of table Docs (the events given), or no
  // longer (none given).
  void RefuseDocs(std::vector<const char*> events) {
    const bool sqlite = GetParam() == platform::db::Engine::Sqlite;
    for (const char* event : refused_)
      ASSERT_OK(db().execute(std::string("DROP TRIGGER \"refuse_docs_") + event + "\"" +
                             (sqlite ? "" : " ON \"Docs\"")));
    refused_ = events;
    if (!sqlite && !events.empty())
      ASSERT_OK(
          db().execute("CREATE OR REPLACE FUNCTION refuse_docs() RETURNS trigger "
                       "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'disk full'; END $$"));
    for (const char* event : events)
      ASSERT_OK(db().execute(std::string("CREATE TRIGGER \"refuse_docs_") + event + "\" BEFORE " +
                             event + " ON \"Docs\" " +
                             (sqlite ? "BEGIN SELECT RAISE(ABORT, 'disk full'); END"
                                     : "FOR EACH ROW EXECUTE FUNCTION refuse_docs()")));
  }
  // The texts asked since the last call.
  std::vector<std::string> asked() {
    std::vector<std::string> texts;
    for (size_t i = seen_; i < responder_.asked().size(); ++i)
      texts.push_back(responder_.asked()[i].text);
    seen_ = responder_.asked().size();
    return texts;
  }

  QTemporaryDir dir_;
  std::filesystem::path home_;
  platform::ScriptedResponder responder_;
  std::unique_ptr<VardApplication> app_;
  StandInMain* main_ = nullptr;
  TfmLoadDocs* docs_ = nullptr;
  TfmCourrier* letters_ = nullptr;
  int64_t patient_ = 0, exam_ = 0;
  size_t seen_ = 0;
  std::vector<const char*> refused_;
};

}  // namespace vard99::testing
