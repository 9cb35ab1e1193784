// The read-outs that follow the current patient and examination, in small stand-ins
// of the main and examination windows held by the application object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>

#include "maintenance/schema/test_database.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"

namespace vard99 {
namespace {

namespace db = platform::db;
using ::testing::ElementsAre;

// Moves the data module's patient and examination cursors and reads what its handlers leave in
// plain Qt controls. The fixture builds two bare windows whose controls carry fixed object names,
// then hands them to the application object under fixed window names. A test adds rows, sets the
// plate family or button states, moves a cursor, then compares the texts. The examination cursor
// follows the patient cursor, so one move can refill both windows.
constexpr const char* kNoWeight =
    "Attention ! Le poids n'est pas renseigné, les valeurs relatives aux pressions ne seront "
    "pas calculées.";

class TfDataHandlers : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it has to be
    // tested here before rows are added.
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    prof_ = add("Prof", {{"Nom", "Boulanger"}});
    pres_ = add("Pres", {{"NOM", "Dr Martin"}});
    path_ = add("Path", {{"NOM", "Pied plat"}});
    // The apostrophe in this post code would end a quoted literal early if the town lookup used it
    // unescaped.
    add("Ville", {{"CP", "L'Isle"}, {"NOM_Ville", "L'Isle-Adam"}});
    add("Ville", {{"CP", "75001"}, {"NOM_Ville", "Paris"}});

    auto main = std::make_unique<QWidget>();
    patNew_ = control<QPushButton>(*main, "B_Pat_New");
    exaNew_ = control<QPushButton>(*main, "B_Exa_New");
    docs_ = control<QPushButton>(*main, "B_Exa_Docs");
    // A starting text that is neither "" nor "*", so that an untouched button can be told from one
    // a handler has cleared.
    docs_->setText("?");
    profession_ = control<QComboBox>(*main, "T_Prof");
    // An editable combo box can show a text that is not in its list; this one is given no items
    // here, and a plain one would keep reading "".
    profession_->setEditable(true);
    towns_ = control<QComboBox>(*main, "T_Ville");
    patAge_ = control<QLabel>(*main, "lPatAge");
    patWeight_ = control<QLabel>(*main, "lWeight");
    auto exam = std::make_unique<QWidget>();
    exaAge_ = control<QLabel>(*exam, "lExaAge");
    prescriber_ = control<QLineEdit>(*exam, "T_Pres");
    pathology_ = control<QLineEdit>(*exam, "T_Path");
    // Both windows have a label of this name, so the two are kept apart by their parent window.
    exaWeight_ = control<QLabel>(*exam, "lWeight");
    app_ = std::make_unique<VardApplication>(config_);
    app_->AdoptWindow("TfmVardMain", std::move(main));
    app_->AdoptWindow("TfmExamen", std::move(exam));
  }
  void TearDown() override {
    ProgramDbTest::TearDown();  // the data module before the windows it fills
    app_.reset();
    platform::setResponderForTests(nullptr);
  }

  // The window owns the control through Qt's parent link, so the fixture's raw pointers are valid
  // only while that window lives.
  template <class W>
  W* control(QWidget& window, const char* name) {
    auto* w = new W(&window);
    w->setObjectName(name);
    return w;
  }
  // A failed ASSERT leaves this helper only; the calling test goes on.
  void onPatient(int64_t key) { ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(key))); }

  platform::ScriptedResponder responder_;
  std::unique_ptr<VardApplication> app_;
  int64_t prof_ = 0, pres_ = 0, path_ = 0;
  QPushButton *patNew_ = nullptr, *exaNew_ = nullptr, *docs_ = nullptr;
  QComboBox *profession_ = nullptr, *towns_ = nullptr;
  QLabel *patAge_ = nullptr, *patWeight_ = nullptr, *exaAge_ = nullptr, *exaWeight_ = nullptr;
  QLineEdit *prescriber_ = nullptr, *pathology_ = nullptr;
};

TEST_P(TfDataHandlers, TheCurrentPatientFillsProfessionTownsAgeAndWeight) {
  // On 15 June 2024 this gives 16 June 1984: 39 full years, where subtracting the years alone
  // would give 40.
  const QDate born = QDate::currentDate().addYears(-40).addDays(1);  // 40 tomorrow
  const int64_t anne =
      add("Patient",
          {{"NOM", "A"}, {"FK_PRO", prof_}, {"CP", "L'Isle"}, {"BIRTHDT", born}, {"POIDS", "62"}});
  const int64_t bob =
      add("Patient", {{"NOM", "B"}, {"CP", "99999"}, {"BIRTHDT", QDate(1900, 1, 1)}});
  config_.PlateFamily = PlateFamilyCode::Single;
  onPatient(anne);
  EXPECT_EQ(profession_->currentText(), "Boulanger");
  ASSERT_EQ(towns_->count(), 1);
  EXPECT_EQ(towns_->itemText(0), "L'Isle-Adam");
  EXPECT_EQ(patAge_->text(), "39 ans");
  EXPECT_EQ(exaAge_->text(), "39 ans");
  EXPECT_EQ(patWeight_->text(), "");
  // Bob has no profession, no weight and a post code without a town, so whatever Anne left in the
  // controls has to be cleared.
  onPatient(bob);
  EXPECT_EQ(profession_->currentText(), "");
  EXPECT_EQ(towns_->count(), 0);
  EXPECT_EQ(patAge_->text(), "");  // the date of an unknown birth
  EXPECT_EQ(patWeight_->text(), kNoWeight);
}

TEST_P(TfDataHandlers, AMissingWeightIsWarnedOfOnlyForTheSinglePlate) {
  const int64_t anne = add("Patient", {{"NOM", "A"}});
  using enum PlateFamilyCode;
  const std::pair<PlateFamilyCode, const char*> cases[] = {
      {Standard, ""}, {Posture, ""}, {Single, kNoWeight}};
  for (const auto& [family, warning] : cases) {
    SCOPED_TRACE(int(family));
    config_.PlateFamily = family;
    onPatient(anne);
    // From the second case on, the cursor already stands on Anne; the refresh has the label worked
    // out again under the new family.
    EXPECT_TRUE(data().tPat.refresh().ok());
    EXPECT_EQ(patWeight_->text(), warning);
  }
}

TEST_P(TfDataHandlers, TheCurrentExaminationFillsPrescriberPathologyWeightAndDocuments) {
  const int64_t anne = add("Patient", {{"NOM", "A"}});
  // Added before the earlier examination, so insertion order and date order differ. The weight is
  // the examination's own, as Anne's row has none.
  add("Examen", {{"FK_PAT", anne},
                 {"DATE_EXA", QDate(2024, 1, 2)},
                 {"FK_PRE", pres_},
                 {"FK_PTH", path_},
                 {"POIDS", "70"},
                 {"FLAG1", 2}});
  add("Examen", {{"FK_PAT", anne}, {"DATE_EXA", QDate(2024, 1, 1)}, {"FLAG1", 0}});
  config_.PlateFamily = PlateFamilyCode::Single;
  onPatient(anne);  // the examinations by date: the one without documents first
  // The "?" of SetUp is gone: FLAG1 of 0 clears the button, while 2 gives "*" below.
  EXPECT_EQ(docs_->text(), "");
  EXPECT_EQ(prescriber_->text(), "");
  EXPECT_EQ(exaWeight_->text(), kNoWeight);
  ASSERT_TRUE(data().tExa.next().ok());
  EXPECT_EQ(docs_->text(), "*");
  EXPECT_EQ(prescriber_->text(), "Dr Martin");
  EXPECT_EQ(pathology_->text(), "Pied plat");
  EXPECT_EQ(exaWeight_->text(), "");
}

TEST_P(TfDataHandlers, NothingIsFilledWhileTheNewButtonsAreDisabled) {
  const int64_t anne = add("Patient", {{"NOM", "A"}, {"FK_PRO", prof_}});
  add("Examen", {{"FK_PAT", anne}, {"FLAG1", 3}});
  patNew_->setEnabled(false);
  exaNew_->setEnabled(false);
  onPatient(anne);
  EXPECT_EQ(profession_->currentText(), "");
  EXPECT_EQ(docs_->text(), "?");
  patNew_->setEnabled(true);
  exaNew_->setEnabled(true);
  // Refreshing the patient alone brings back both the profession and the examination's document
  // mark.
  EXPECT_TRUE(data().tPat.refresh().ok());
  EXPECT_EQ(profession_->currentText(), "Boulanger");
  EXPECT_EQ(docs_->text(), "*");
}

TEST_P(TfDataHandlers, TypingAPostCodeRefillsTheTowns) {
  const int64_t anne = add("Patient", {{"NOM", "A"}, {"CP", "99999"}});
  onPatient(anne);
  EXPECT_EQ(towns_->count(), 0);
  ASSERT_TRUE(data().tPat.edit().ok());
  // The row is still being edited: the towns follow the field's change, without waiting for a
  // post.
  ASSERT_TRUE(data().tPat.field("CP").setString("75001").ok());
  ASSERT_EQ(towns_->count(), 1);
  EXPECT_EQ(towns_->itemText(0), "Paris");
}

TEST(TfDataDates, TheLibraryCountsDaysFromTheEndOf1899) {
  EXPECT_EQ(LibraryDate(QDate(1899, 12, 30)), 0.0);
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2. The 2024 date lies just after a 29
  // February, and a null date gives 0 as well.
  EXPECT_EQ(LibraryDate(QDate(1900, 1, 1)), 2.0);
  EXPECT_EQ(LibraryDate(QDate(2024, 3, 1)), 45352.0);
  EXPECT_EQ(LibraryDate(QDate()), 0.0);
}

INSTANTIATE_PROGRAM_DB_TEST(TfDataHandlers);

}  // namespace
}  // namespace vard99
