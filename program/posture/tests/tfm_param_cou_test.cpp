// The acquisition parameters of a coupled series on the test's database, on both engines:
// the image count of the chosen protocol and the protocol proposed from the patient's
// coupled measurements.
#include "posture/tfm_param_cou.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "posture/tests/posture_lists_fixture.h"
#include "shell/tf_data.h"

namespace vard99::testing {
namespace {

// Opens the parameter window of a coupled series on protocols and examinations written by the
// test, and checks the image count it shows and the protocol it proposes. The proposal follows a
// chain of rows: an examination, its measurement of type "C", the Data row that measurement refers
// to, and the posture record that bears the protocol's code. Tests add the protocols, call Open,
// which rereads them, and make an examination current before a proposal is asked for. Choosing a
// protocol also moves the protocol data set to its row.
class ParamCou : public PostureListsTest {
 protected:
  void TearDown() override {
    window_.reset();
    PostureListsTest::TearDown();
  }
  TfmParamCou& Open() {
    Reread(data().tType);
    window_ = std::make_unique<TfmParamCou>(config_, data());
    return *window_;
  }
  QString Text(const char* name) { return window_->control<QLineEdit>(name)->text(); }
  QComboBox* Protocols() { return window_->control<QComboBox>("cbTypeAcq"); }
  // An examination of the patient on the day; with a coupled measurement of the
  // protocol when one is given.
  int64_t Exam(int64_t patient, QDate day, const char* protocol = nullptr) {
    const int64_t exam = add("Examen", {{"FK_PAT", patient}, {"DATE_EXA", day}});
    if (protocol != nullptr) {
      // Written from the far end, since a row needs the key of the one it refers to: the Data row
      // takes the posture record's key in VP, and the measurement takes the Data row's key in
      // FK_DAT.
      const int64_t posture = add("Posturo", {{"CodeType", protocol}});
      const int64_t acquisition = add("Data", {{"VP", posture}});
      add("Mesure", {{"FK_EXA", exam}, {"TYPE", "C"}, {"FK_DAT", acquisition}});
    }
    return exam;
  }
  // The examination current in the data module.
  void Current(int64_t patient, int64_t exam) {
    TF_Data& d = data();
    // The data sets are refreshed before the search, so that rows just added can be found.
    ASSERT_OK(d.tPat.refresh());
    ASSERT_TRUE(d.tPat.locate("PK_PAT", patient));
    ASSERT_OK(d.tExa.refresh());
    ASSERT_TRUE(d.tExa.locate("PK_EXA", exam));
  }

  std::unique_ptr<TfmParamCou> window_;
};

TEST_P(ParamCou, TheChosenProtocolShowsItsImageCountAndBecomesTheCurrentRow) {
  AddProtocol("ALPHA", "51.2", 40, 1);
  AddProtocol("LONG", "102.4", 40, 2);
  AddProtocol("court", "25,6", 5, 1);
  Open();
  EXPECT_EQ(Protocols()->count(), 3);
  EXPECT_EQ(Protocols()->currentText(), "ALPHA") << "the first selected";
  EXPECT_EQ(Text("eNbImage"), "2048");
  struct Case {
    const char* code;
    const char* images;
    const char* hz;
    const char* duration;
  };
  // The image count is duration times frequency: 102.4 s at 40 Hz gives 4096, and 25.6 s at 5 Hz
  // gives 128. A comma in the stored duration is understood, and T_Duree shows the text as it was
  // stored.
  for (const Case& c : {Case{"LONG", "4096", "40", "102.4"}, Case{"court", "128", "5", "25,6"}}) {
    SCOPED_TRACE(c.code);
    Protocols()->setCurrentText(c.code);
    EXPECT_EQ(Text("eNbImage"), c.images);
    EXPECT_EQ(Text("T_Freq"), c.hz);
    EXPECT_EQ(Text("T_Duree"), c.duration);
    EXPECT_EQ(data().tType.value("CODE").asString(), c.code);
  }
}

TEST_P(ParamCou, TheProtocolOfTheNewestCoupledMeasurementFromTheCurrentExaminationOn) {
  AddProtocol("ALPHA", "51.2", 40, 1);
  AddProtocol("ROMBERG", "25.6", 40, 2);
  AddProtocol("ZETA", "102.4", 5, 1);
  const int64_t patient = add("Patient", {{"NOM", "MARTIN"}});
  const int64_t other = add("Patient", {{"NOM", "DURAND"}});
  const int64_t before = Exam(patient, QDate(2026, 1, 5), "ZETA");  // earlier: not looked at
  const int64_t current = Exam(patient, QDate(2026, 2, 5));
  Exam(other, QDate(2026, 2, 20), "ZETA");      // another patient's
  Exam(patient, QDate(2026, 3, 5), "ROMBERG");  // the next one that has a coupled measurement
  Exam(patient, QDate(2026, 4, 5), "zeta");
  (void)before;
  Current(patient, current);
  Open();
  // The search starts at the examination of 5 February, which has no coupled measurement, passes
  // over the other patient's and stops at 5 March, so the one of April does not count although it
  // is later. 25.6 s at 40 Hz gives the 1024 images.
  EXPECT_TRUE(window_->ProposeProtocol());
  EXPECT_EQ(Protocols()->currentText(), "ROMBERG");
  EXPECT_EQ(Text("eNbImage"), "1024");
  EXPECT_EQ(data().tExa.value("PK_EXA").asInt64(), current) << "the examination cursor stays";
  EXPECT_EQ(data().tType.value("CODE").asString(), "ROMBERG");
}

TEST_P(ParamCou, ShowModalProposesThenAnswersOkOrCancel) {
  AddProtocol("ALPHA", "51.2", 40, 1);
  AddProtocol("ZETA", "102.4", 5, 1);
  const int64_t patient = add("Patient", {{"NOM", "MARTIN"}});
  const int64_t exam = Exam(patient, QDate(2026, 2, 5));
  // The newest coupled measurement of the examination tells; an older one does not.
  add("Posturo", {{"CodeType", "ALPHA"}});
  const int64_t older = add("Data", {{"VP", add("Posturo", {{"CodeType", "ALPHA"}})}});
  add("Mesure", {{"FK_EXA", exam}, {"TYPE", "C"}, {"FK_DAT", older}});
  // Added last, this is the one that counts, and its code "zeta" finds the protocol ZETA despite
  // the case.
  const int64_t newer = add("Data", {{"VP", add("Posturo", {{"CodeType", "zeta"}})}});
  add("Mesure", {{"FK_EXA", exam}, {"TYPE", "C"}, {"FK_DAT", newer}});
  Current(patient, exam);
  Open();
  for (const auto& [button, result] :
       {std::pair{"B_OK", TfmParamCou::kOk}, {"B_Cancel", TfmParamCou::kCancel}}) {
    SCOPED_TRACE(button);
    // Back to ALPHA before each pass, so that ZETA can only come from the proposal ShowModal
    // makes.
    Protocols()->setCurrentIndex(0);
    // ShowModal does not return until a button is pressed, so the click is queued beforehand and
    // runs once the event loop turns.
    QTimer::singleShot(0, window_.get(),
                       [this, button] { window_->control<QPushButton>(button)->click(); });
    EXPECT_EQ(window_->ShowModal(), result);
    EXPECT_EQ(Protocols()->currentText(), "ZETA");
    EXPECT_EQ(Text("eNbImage"), "512");
  }

  SCOPED_TRACE("no coupled measurement anywhere: the first protocol");
  const int64_t alone = add("Patient", {{"NOM", "SEUL"}});
  Current(alone, Exam(alone, QDate(2026, 2, 5)));
  QTimer::singleShot(0, window_.get(), [this] { window_->control<QPushButton>("B_OK")->click(); });
  EXPECT_EQ(window_->ShowModal(), TfmParamCou::kOk);
  // The list still stood on ZETA from the passes above, so ALPHA shows that the choice goes back
  // to the first protocol instead of being left alone.
  EXPECT_EQ(Protocols()->currentText(), "ALPHA");
  EXPECT_EQ(data().tType.value("CODE").asString(), "ALPHA");
}

INSTANTIATE_PROGRAM_DB_TEST(ParamCou);

}  // namespace
}  // namespace vard99::testing
