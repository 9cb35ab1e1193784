// The database analysis: the dated count and purge of measurements, the orphan scan and
// its deletion, the stop, a date that does not read, and the trace.
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "maintenance/tests/harvel_test_fixture.h"
#include "maintenance/tfm_analyse.h"

namespace harvel::testing {
namespace {

// Runs the analysis window's two scans over small databases built row by row, in count mode and in
// delete mode, and compares the labels, the buttons and the rows left in the tables. AnalyseTest
// supplies the helpers that add linked rows and find widgets; DatedScanTest adds a fixed set of
// measurements around 01/01/2009. Rows are added first and a handler is called next, and the
// checks then read the database directly, so that the window's own figures are not taken on trust.
// The label texts are compared exactly, this separator included, with its line feed before the
// carriage return.
constexpr const char* kBreak = "\n\r";

class AnalyseTest : public HarvelTest {
 protected:
  void SetUp() override {
    HarvelTest::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it has to
    // be tested here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    data = openData();
  }
  void TearDown() override {
    // The window was built on *data and the test database, so it is destroyed before the base
    // class takes these down.
    window.reset();
    HarvelTest::TearDown();
  }
  // Created at the first call and kept for the rest of the test, so that a second scan, or a check
  // of labels and counts, meets the same window.
  TfmAnalyse& analyse() {
    if (!window) window = std::make_unique<TfmAnalyse>(*data);
    return *window;
  }

  int64_t add(const char* table, const std::map<std::string, Value>& values) {
    const int64_t key = addRow(db(), table, values);
    EXPECT_GT(key, 0) << table;
    return key;
  }
  int64_t patient(const char* name) { return add("Patient", {{"NOM", Value(name)}}); }
  int64_t exam(int64_t patientKey, const QDate& date) {
    return add("Examen", {{"FK_PAT", Value(patientKey)}, {"DATE_EXA", Value(date)}});
  }
  // The last argument goes into FK_DAT as it is. For the "W" kind the tests pass the key of a
  // Posturo row there instead of a Data row.
  int64_t measure(int64_t examKey, const char* type, int64_t acquisition) {
    return add("Mesure",
               {{"FK_EXA", Value(examKey)}, {"TYPE", Value(type)}, {"FK_DAT", Value(acquisition)}});
  }
  // VP carries the key of the posture row belonging to the acquisition; 0 stands for none.
  int64_t acquisition(int64_t posture = 0) {
    return add("Data", {{"TypeAcq", Value(int64_t{0})}, {"VP", Value(posture)}});
  }
  int64_t posture() { return add("Posturo", {{"TypeAcq", Value(int64_t{6})}}); }

  // Table and field names are put into the text because SQL cannot bind them; the key is bound. A
  // failed query is reported and gives false, so a check that a row is gone cannot pass unnoticed
  // on an error.
  bool exists(const char* table, const char* keyField, int64_t key) {
    platform::db::ResultSet rs;
    const auto s = db().query(
        "SELECT COUNT(*) FROM \"" + std::string(table) + "\" WHERE \"" + keyField + "\" = ?",
        {Value(key)}, &rs);
    EXPECT_TRUE(s.ok()) << s.message();
    return s.ok() && rs.rows[0][0].asInt64() > 0;
  }
  // Finds the widget by object name and class at each call; W has to be the widget's class or a
  // base of it.
  template <class W>
  W* control(const char* name) {
    auto* w = analyse().findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string label2() { return control<QLabel>("Label2")->text().toStdString(); }

  std::unique_ptr<TF_Data> data;
  std::unique_ptr<TfmAnalyse> window;
};

// Two patients: the first with an examination the day before 01/01/2009 holding one
// measurement of each kind and one of an unknown letter "X", and one on that date; the
// second with a later examination whose acquisition row has the key of the "W"
// measurement's posture row.
class DatedScanTest : public AnalyseTest {
 protected:
  // The order matters: the posture and acquisition keys must exist before the measurements that
  // point to them, and the shared key is made first, while both tables are still short.
  void SetUp() override {
    AnalyseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pW = posture();
    // Adds acquisitions until their key reaches pW; if both tables number from 1, one turn is
    // enough. The same number then names a posture row to be purged and an acquisition to be kept,
    // so deleting the W key from the wrong table would show.
    do dLater = acquisition();
    while (dLater < pW);
    // The loop also ends when the key has gone past pW, and the fixture would then prove nothing
    // about the shared key.
    ASSERT_EQ(dLater, pW) << "both tables number their rows alike";
    pP = posture();
    pC = posture();
    dS = acquisition();
    dD = acquisition();
    // P and C reach their posture row in two steps, from FK_DAT to the acquisition and from its VP
    // to Posturo; W reaches it in one.
    dP = acquisition(pP);
    dC = acquisition(pC);
    dT = acquisition();
    dX = acquisition();
    dOn = acquisition();

    first = patient("ANCIEN");
    second = patient("RECENT");
    before = exam(first, QDate(2008, 12, 31));
    onDate = exam(first, QDate(2009, 1, 1));
    later = exam(second, QDate(2010, 6, 1));
    mS = measure(before, "S", dS);
    mD = measure(before, "D", dD);
    mP = measure(before, "P", dP);
    mC = measure(before, "C", dC);
    mW = measure(before, "W", pW);
    mT = measure(before, "T", dT);
    mX = measure(before, "X", dX);
    mOn = measure(onDate, "S", dOn);
    mLater = measure(later, "D", dLater);
  }

  // The first letter tells the table: p for Posturo, d for Data, m for Mesure. The rest tells the
  // kind of measurement, or which examination it belongs to.
  int64_t pW = 0, pP = 0, pC = 0;
  int64_t dLater = 0, dS = 0, dD = 0, dP = 0, dC = 0, dT = 0, dX = 0, dOn = 0;
  int64_t first = 0, second = 0, before = 0, onDate = 0, later = 0;
  int64_t mS = 0, mD = 0, mP = 0, mC = 0, mW = 0, mT = 0, mX = 0, mOn = 0, mLater = 0;
};

// Nine measurements are stored. Seven lie before the date, of which the six known kinds make the
// filtered total. Adding the S on the date and the later D gives 8, with Sta and Dyn at 2. The X
// is in neither total but is in lCount, hence 7.
TEST_P(DatedScanTest, CountsByKindBeforeTheDateAndInTotal) {
  EXPECT_EQ(control<QLineEdit>("meDate")->text(), "01/01/2009");
  // A Qt input mask may carry its blank character after a semicolon, so the start alone is
  // compared.
  EXPECT_TRUE(control<QLineEdit>("meDate")->inputMask().startsWith("99/99/9999"));
  // isHidden tells whether the button itself was hidden; isVisible would also be false merely
  // because the window is not on screen.
  EXPECT_TRUE(control<QPushButton>("btErase1")->isHidden());
  ASSERT_TRUE(analyse().btScan1Click(TfmAnalyse::kCount));
  // After the last examination: the second patient's, which has one.
  EXPECT_EQ(label2(), std::string("Nb Patients : 2") + kBreak + "Nb Examens : 1" + kBreak +
                          "Nb Data : 0" + kBreak +
                          "Mes Filtrées Sta 1, Dyn 1, Pos 1, Kel 1, Bren 1, Track 1, Total 6" +
                          kBreak + kBreak +
                          "Mesures Sta 2, Dyn 2, Pos 1, Kel 1, Bren 1, Track 1, Total 8" + kBreak);
  EXPECT_EQ(control<QLabel>("lCount")->text(), "7") << "the X measurement too";
  EXPECT_FALSE(control<QPushButton>("btErase1")->isHidden());
  EXPECT_TRUE(control<QPushButton>("Button1")->isHidden());
  // One step for each patient, including the second, who has nothing before the date.
  EXPECT_EQ(control<QProgressBar>("Progress")->value(), 2);
  for (const auto& [table, key, name] :
       {std::tuple{"Mesure", mS, "PK_MES"}, {"Data", dS, "ID_Acq"}, {"Posturo", pW, "ID_Acq"}}) {
    EXPECT_TRUE(exists(table, name, key)) << "a count deletes nothing";
  }
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(DatedScanTest, ThePurgeDeletesTheOlderMeasurementsWithTheirRowsOnly) {
  ASSERT_TRUE(analyse().btScan1Click(TfmAnalyse::kDelete));
  struct Row {
    const char* what;
    const char* table;
    const char* keyField;
    int64_t key;
    bool kept;
  };
  // The purge takes the measurements dated before 01/01/2009 with their acquisition and posture
  // rows, and leaves patients and examinations, even the examination it has emptied. The date
  // itself is not included: the measurement of 01/01/2009 stays.
  const std::vector<Row> rows = {
      {"static measurement", "Mesure", "PK_MES", mS, false},
      {"its acquisition", "Data", "ID_Acq", dS, false},
      {"dynamic measurement", "Mesure", "PK_MES", mD, false},
      {"its acquisition", "Data", "ID_Acq", dD, false},
      {"posture measurement", "Mesure", "PK_MES", mP, false},
      {"its acquisition", "Data", "ID_Acq", dP, false},
      {"its posture row", "Posturo", "ID_Acq", pP, false},
      {"coupled measurement", "Mesure", "PK_MES", mC, false},
      {"its acquisition", "Data", "ID_Acq", dC, false},
      {"its posture row", "Posturo", "ID_Acq", pC, false},
      {"W measurement", "Mesure", "PK_MES", mW, false},
      {"its posture row", "Posturo", "ID_Acq", pW, false},
      {"walkway measurement", "Mesure", "PK_MES", mT, false},
      {"measurement of an unknown kind", "Mesure", "PK_MES", mX, false},
      {"its acquisition", "Data", "ID_Acq", dX, false},
      {"examination before the date", "Examen", "PK_EXA", before, true},
      {"measurement on the date", "Mesure", "PK_MES", mOn, true},
      {"its acquisition", "Data", "ID_Acq", dOn, true},
      {"later measurement", "Mesure", "PK_MES", mLater, true},
      {"its acquisition, of the W's posture key", "Data", "ID_Acq", dLater, true},
      {"later examination", "Examen", "PK_EXA", later, true},
      {"patient", "Patient", "PK_PAT", first, true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(exists(r.table, r.keyField, r.key), r.kept) << r.what << " " << r.key;
  }
  // Seven measurements are deleted but six acquisitions, as W has a posture row and none in Data.
  EXPECT_EQ(analyse().counts().dataDeleted, 6) << "S, D, P, C, T and X";
  EXPECT_EQ(control<QLabel>("lCount")->text(), "7");
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(DatedScanTest, ADateThatDoesNotReadIsRefusedAndNothingIsCountedOrDeleted) {
  // A day that does not exist, a date of zeros, and a year too short for the four places of the
  // mask.
  for (const char* typed : {"31/02/2009", "00/00/2009", "01/01/09"}) {
    control<QLineEdit>("meDate")->setText(typed);
    EXPECT_FALSE(analyse().btScan1Click(TfmAnalyse::kDelete)) << typed;
    ASSERT_FALSE(prompts.asked().empty());
    // The message is compared with the text of the field, not with the typed string, since the
    // input mask may have changed what was set.
    EXPECT_EQ(prompts.asked().back().text, "'" +
                                               control<QLineEdit>("meDate")->text().toStdString() +
                                               "' n'est pas une date correcte.");
    EXPECT_EQ(analyse().counts().datedMeasures, 0);
    EXPECT_TRUE(control<QPushButton>("btErase1")->isHidden());
  }
  EXPECT_EQ(prompts.asked().size(), 3u);
  EXPECT_TRUE(exists("Mesure", "PK_MES", mS));
  EXPECT_TRUE(exists("Posturo", "ID_Acq", pW));
  EXPECT_EQ(label2(), "");
}

TEST_P(DatedScanTest, TheTraceGoesToItsLoggingCategoryNotToTheUser) {
  // A message handler is a plain function pointer, so its lambda can capture nothing and has to
  // write to a static. The list outlives the test and is cleared for the run on the other engine.
  static QStringList lines;
  lines.clear();
  QLoggingCategory::setFilterRules("harvel.analyse.debug=true");
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QString(context.category) == "harvel.analyse") lines << text;
      });
  analyse().btScan1Click(TfmAnalyse::kDelete);
  // The window is destroyed while the handler is still installed, so what it traces on closing is
  // caught too.
  window.reset();
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules("");
  const auto has = [](const QString& line) { return lines.contains(line); };
  EXPECT_TRUE(has(" toutes tables ouvertes")) << lines.join('|').toStdString();
  EXPECT_TRUE(has(" toutes tables fermées"));
  EXPECT_TRUE(has(QStringLiteral("effacement posturo %1").arg(pC)));
  EXPECT_TRUE(has(QStringLiteral("effacement data %1").arg(dC)));
  EXPECT_TRUE(has(QStringLiteral("effacement Mesure %1").arg(mC)));
  EXPECT_TRUE(has(QStringLiteral("effacement posturo %1").arg(pW)));
  // This number is also the key of dLater, an acquisition to be kept; the trace has to show it
  // deleted from Posturo and not from Data.
  EXPECT_FALSE(has(QStringLiteral("effacement data %1").arg(pW)));
  EXPECT_TRUE(prompts.asked().empty());
}

TEST_P(AnalyseTest, StopEndsTheDatedScanBeforeTheNextPatient) {
  for (const char* name : {"UN", "DEUX", "TROIS"}) {
    measure(exam(patient(name), QDate(2005, 1, 1)), "S", acquisition());
  }
  auto* stop = control<QPushButton>("mbStop");
  // A timer of 0 ms fires as soon as the scan lets events through, so the click arrives while the
  // scan is running. The button is also the context object, which drops the call if the button is
  // gone.
  QTimer::singleShot(0, stop, [stop] { stop->click(); });
  EXPECT_FALSE(analyse().btScan1Click(TfmAnalyse::kDelete));
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.asked()[0].text, "Traitement interrompu");
  EXPECT_EQ(control<QProgressBar>("Progress")->value(), 1) << "the first patient only";
  EXPECT_EQ(control<QLabel>("lCount")->text(), "1");
  EXPECT_FALSE(control<QPushButton>("btErase1")->isHidden()) << "Effacer is shown after a stop";
  platform::db::ResultSet rs;
  ASSERT_OK(db().query("SELECT COUNT(*) FROM \"Mesure\"", {}, &rs));
  // The stop undoes nothing: of three patients with one measurement each, the first has lost its
  // own and two are left.
  EXPECT_EQ(rs.rows[0][0].asInt64(), 2);
}

// One complete chain is kept beside one whose examination names a patient that does not exist. The
// orphan's measurement and acquisition still have their parents at the start, and become orphans
// as the pass above them deletes.
TEST_P(AnalyseTest, TheOrphanScanCountsThenDeletesDownTheChainButKeepsPostureRows) {
  const int64_t kept = patient("PRESENT");
  const int64_t keptExam = exam(kept, QDate(2010, 1, 1));
  const int64_t keptData = acquisition();
  const int64_t keptMeasure = measure(keptExam, "S", keptData);
  const int64_t orphanExam = exam(kept + 1000, QDate(2010, 1, 1));
  const int64_t orphanPosture = posture();
  const int64_t orphanData = acquisition(orphanPosture);
  const int64_t orphanMeasure = measure(orphanExam, "C", orphanData);

  // Counting deletes nothing, so the orphan examination still stands as the parent of its
  // measurement: 1/2 for the examinations, 0/2 for the two other tables.
  ASSERT_TRUE(analyse().btScanClick(TfmAnalyse::kCount));
  EXPECT_EQ(label2(),
            std::string("nb Exam : 1/2") + kBreak + "nb Mesure : 0/2" + kBreak + "nb Data : 0/2");
  EXPECT_FALSE(control<QPushButton>("Button1")->isHidden());
  EXPECT_TRUE(control<QPushButton>("btErase1")->isHidden());
  EXPECT_TRUE(exists("Examen", "PK_EXA", orphanExam));

  // The same scan in delete mode finds one orphan in each table, because each pass runs after the
  // rows above have gone: examination, then measurement, then acquisition.
  ASSERT_TRUE(analyse().btScanClick(TfmAnalyse::kDelete));
  EXPECT_EQ(label2(),
            std::string("nb Exam : 1/2") + kBreak + "nb Mesure : 1/2" + kBreak + "nb Data : 1/2");
  EXPECT_FALSE(exists("Examen", "PK_EXA", orphanExam));
  EXPECT_FALSE(exists("Mesure", "PK_MES", orphanMeasure));
  EXPECT_FALSE(exists("Data", "ID_Acq", orphanData));
  EXPECT_TRUE(exists("Posturo", "ID_Acq", orphanPosture)) << "posture rows are not examined";
  for (const auto& [table, field, key] : {std::tuple{"Patient", "PK_PAT", kept},
                                          {"Examen", "PK_EXA", keptExam},
                                          {"Mesure", "PK_MES", keptMeasure},
                                          {"Data", "ID_Acq", keptData}}) {
    EXPECT_TRUE(exists(table, field, key)) << table;
  }
  EXPECT_TRUE(prompts.asked().empty());
}

// An examination the orphan scan deletes takes its documents with it, rows and files, in
// the same transaction; another examination's documents stay.
TEST_P(AnalyseTest, AnOrphanExaminationGoesWithItsDocumentsAndTheirFiles) {
  namespace fs = std::filesystem;
  const int64_t kept = patient("PRESENT");
  const int64_t keptExam = exam(kept, QDate(2010, 1, 1));
  const int64_t orphanExam = exam(kept + 1000, QDate(2010, 1, 1));
  const fs::path documents = data->dataFolder() / "Documents";
  fs::create_directories(documents / "Mails");
  fs::create_directories(documents / "Attached");
  struct Document {
    int64_t exam;
    const char* name;
    int type;
    const char* folder;
    bool stays;
  };
  // All three documents belong to the same existing patient, so FK_EXA alone decides which go. The
  // two orphans lie in different folders under different types, to check the removal of files in
  // both.
  const Document cases[] = {{orphanExam, "lettre.rtf", 1, "Mails", false},
                            {orphanExam, "photo.jpg", 4, "Attached", false},
                            {keptExam, "gardee.pdf", 3, "Attached", true}};
  for (const Document& d : cases) {
    writeFile(documents / d.folder / d.name, "document");
    add("Docs", {{"FK_PAT", Value(kept)},
                 {"FK_EXA", Value(d.exam)},
                 {"NOM", Value(d.name)},
                 {"TYPE", Value(d.type)},
                 {"CHEMIN", Value((documents / d.folder / d.name).string())}});
  }
  ASSERT_TRUE(analyse().btScanClick(TfmAnalyse::kDelete));
  EXPECT_FALSE(exists("Examen", "PK_EXA", orphanExam));
  EXPECT_FALSE(exists("Docs", "FK_EXA", orphanExam));
  EXPECT_TRUE(exists("Docs", "FK_EXA", keptExam));
  for (const Document& d : cases)
    EXPECT_EQ(fs::exists(documents / d.folder / d.name), d.stays) << d.name;
}

TEST_P(AnalyseTest, StopEndsTheOrphanScanBeforeTheNextRowAndTheOtherPasses) {
  for (int i = 0; i < 3; ++i) exam(9000 + i, QDate(2010, 1, 1));  // no such patients
  auto* stop = control<QPushButton>("mbStop");
  QTimer::singleShot(0, stop, [stop] { stop->click(); });
  EXPECT_FALSE(analyse().btScanClick(TfmAnalyse::kDelete));
  ASSERT_EQ(prompts.asked().size(), 1u);
  EXPECT_EQ(prompts.asked()[0].text, "Traitement interrompu");
  // A finished scan would add the lines for Mesure and Data to the label; their absence shows that
  // the later passes did not start. One examination of three was handled, which leaves the two
  // counted below.
  EXPECT_EQ(label2(), "nb Exam : 1/3") << "no pass after the stopped one";
  EXPECT_FALSE(control<QPushButton>("Button1")->isHidden());
  platform::db::ResultSet rs;
  ASSERT_OK(db().query("SELECT COUNT(*) FROM \"Examen\"", {}, &rs));
  EXPECT_EQ(rs.rows[0][0].asInt64(), 2);
}

HARVEL_BOTH_ENGINES(AnalyseTest);
// A derived fixture is a parameterised suite of its own, so the line for AnalyseTest does not
// cover it.
HARVEL_BOTH_ENGINES(DatedScanTest);

}  // namespace
}  // namespace harvel::testing
