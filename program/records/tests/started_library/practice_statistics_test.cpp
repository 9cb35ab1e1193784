// The statistics, the patient lists, the mailing file and the previous examinations on
// the test's database, on both engines; every question answered by the test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "main_window/tfm_vard_main.h"
#include "platform/db/query_model.h"
#include "platform/report/tests/pdf_tools.h"
#include "records/tests/started_library/records_windows_fixture.h"
#include "records/tfm_examen.h"
#include "records/tfm_list.h"
#include "records/tfm_notes.h"
#include "records/tfm_publi.h"
#include "records/tfm_stat.h"
#include "reports/tests/report_test_support.h"
#include "reports/tf_print.h"
#include "settings/tfm_options.h"
#include "shell/masked_edit.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;
using platform::Answer;

// messages() is compared with these texts as a whole, so a change of wording, accent or the space
// before the exclamation mark in the program fails the tests that use them.
constexpr const char* kNotRead = "Lecture de la base de données impossible !";
constexpr const char* kBadDates = "Format incorrect pour les dates ... Corrigez S.V.P. !";

// Most tests add their rows first, then call Main(), and only then build the window under test on
// data(). Those that need the patient table to show the new rows call Reread() before using it.
class PracticeStatistics : public RecordsWindowsTest {
 protected:
  // Reads in binary so that "\r\n" and single-byte accented letters reach the comparison
  // unchanged. A file that cannot be opened gives an empty string, not an error.
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

// ARNAUD's three examinations for Talalgie count once and BLANC adds one to each pathology, so the
// bars are 1 and 2. The percentages divide by the sum of the bars, 3, giving 33.3 and 66.7, and
// not by the 2 patients.
TEST_P(PracticeStatistics, APatientCountsOncePerPathology) {
  const int64_t a = add("Path", {{"NOM", "Talalgie"}});
  const int64_t b = add("Path", {{"NOM", "Hallux valgus"}});
  const int64_t one = Patient("ARNAUD");
  for (int i = 0; i < 3; ++i) Examination(one, {{"FK_PTH", a}});
  const int64_t two = Patient("BLANC");
  Examination(two, {{"FK_PTH", a}});
  Examination(two, {{"FK_PTH", b}});
  // Without a pathology this examination adds to no bar, yet it is the sixth in the total of
  // examinations.
  Examination(two, {});
  Main();
  TfmStat stat(config_, data());
  ASSERT_TRUE(stat.Prepare(TfmStat::kPathologies));
  stat.show();
  EXPECT_EQ(stat.windowTitle(), "Pathologies");
  EXPECT_EQ(stat.Categories(), (QStringList{"Hallux valgus", "Talalgie"}));
  EXPECT_EQ(stat.Values(), (std::vector<double>{1, 2}));
  EXPECT_EQ(Rows(stat.Counts(stat_counts::kAll), 0), (QStringList{"Hallux valgus", "Talalgie"}));
  EXPECT_EQ(Rows(stat.Counts(stat_counts::kAll), 1), (QStringList{"1", "2"}));
  EXPECT_EQ(stat.Marks(), (QStringList{QLocale::system().toString(33.3, 'f', 1) + " %",
                                       QLocale::system().toString(66.7, 'f', 1) + " %"}));
  EXPECT_EQ(stat.Patients(), 2);
  EXPECT_EQ(stat.Examinations(), 6);
  SCOPED_TRACE("\"Colorier\": each bar seen in a colour of its own");
  stat.control<QCheckBox>("cbColor")->setChecked(true);
  QChart* chart = stat.Chart()->chart();
  const QImage shown = stat.Chart()->grab().toImage();
  QAbstractSeries* series = chart->series().value(0);
  ASSERT_NE(series, nullptr);
  QColor seen[2];
  for (int bar = 0; bar < 2; ++bar) {
    // A height of 0.5 lies inside both bars, whose values are 1 and 2, so one height serves for
    // both. The point goes from series values to the chart, then to the scene, then to the view
    // that was grabbed.
    const QPointF middle = chart->mapToPosition(QPointF(bar, 0.5), series);
    seen[bar] = shown.pixelColor(stat.Chart()->mapFromScene(chart->mapToScene(middle)));
  }
  EXPECT_EQ(seen[0], QColor(Qt::red));
  EXPECT_EQ(seen[1], QColor(Qt::green));
  // The marks go from percentages to the counts themselves; hiding the marks altogether, just
  // below, hides this box too.
  stat.control<QCheckBox>("cbPercent")->setChecked(false);
  EXPECT_EQ(stat.Marks(), (QStringList{"1", "2"}));
  stat.control<QCheckBox>("cbLib")->setChecked(false);
  EXPECT_TRUE(stat.Marks().isEmpty());
  EXPECT_FALSE(stat.control<QCheckBox>("cbPercent")->isVisible());
  // "3D" draws the same bars, colours and marks in three dimensions, and back.
  ASSERT_TRUE(stat.control<QCheckBox>("cb3D")->isVisible());
  // The marks come back before the change to 3D; otherwise the comparison of marks below would
  // hold between two empty lists.
  stat.control<QCheckBox>("cbLib")->setChecked(true);
  stat.control<QCheckBox>("cb3D")->setChecked(true);
  EXPECT_TRUE(stat.Bars3D()->isVisible());
  EXPECT_FALSE(stat.Chart()->isVisible());
  const StatBars deep = stat.Bars3D()->Bars();
  EXPECT_EQ(deep.title, "Hommes et femmes");
  EXPECT_EQ(deep.categories, stat.Categories());
  EXPECT_EQ(deep.values, stat.Values());
  EXPECT_EQ(deep.marks, stat.Marks());
  EXPECT_EQ(deep.colours, (std::vector<QColor>{QColor(Qt::red), QColor(Qt::green)}));
  stat.control<QCheckBox>("cbColor")->setChecked(false);
  // Only the equality of the two colours is checked, so the colour of the series may change
  // without breaking this test.
  EXPECT_EQ(stat.Bars3D()->Bars().colours[0], stat.Bars3D()->Bars().colours[1])
      << "the series' own";
  stat.control<QCheckBox>("cb3D")->setChecked(false);
  EXPECT_FALSE(stat.Bars3D()->isVisible());
  EXPECT_TRUE(stat.Chart()->isVisible());
  stat.control<QRadioButton>("rbList")->setChecked(true);
  EXPECT_TRUE(stat.List()->isVisible());
  EXPECT_FALSE(stat.Chart()->isVisible());
  EXPECT_GT(stat.List()->columnWidth(0), stat.List()->columnWidth(1)) << "the names take the room";
}

TEST_P(PracticeStatistics, AManAndAWomanOfOneSizeMakeOneBarOfTwo) {
  Patient("ARNAUD", {{"SEXE", "M"}, {"POINTURE", "42"}});
  Patient("BLANC", {{"SEXE", "F"}, {"POINTURE", "42"}});
  Main();
  TfmStat stat(config_, data());
  ASSERT_TRUE(stat.Prepare(TfmStat::kShoeSizes));
  stat.show();
  EXPECT_EQ(stat.Values(), std::vector<double>{2});
  struct Case {
    const char* button;
    double count;
  };
  // The loop ends on rbAll, so it also checks that the count returns to 2 after each sex has been
  // shown alone.
  for (const Case& c : {Case{"rbMale", 1}, Case{"rbFemale", 1}, Case{"rbAll", 2}}) {
    SCOPED_TRACE(c.button);
    stat.control<QRadioButton>(c.button)->setChecked(true);
    EXPECT_EQ(stat.Categories(), QStringList{"42"});
    EXPECT_EQ(stat.Values(), std::vector<double>{c.count});
    const auto* axis =
        qobject_cast<QValueAxis*>(stat.Chart()->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    // The number of intervals is one less than the number of ticks: an axis from 0 to 3 with 4
    // ticks has a step of 1. A fractional step would label parts of a patient.
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    EXPECT_EQ(step, std::round(step)) << "whole counts on the axis";
    EXPECT_GE(axis->max(), c.count);
  }
  stat.control<QRadioButton>("rbMale")->setChecked(true);
  EXPECT_EQ(stat.Marks(), QStringList{"100 %"}) << "##0.# %";
}

// Under the filter for user 2 the examinations drop from 2 to 1, the measurements from 2 to 1 and
// the bar to 1, while the patients stay at 2.
TEST_P(PracticeStatistics, TheUserFilterLeavesOnlyTheNumberOfPatientsWhole) {
  const int64_t a = add("Path", {{"NOM", "Talalgie"}});
  const int64_t mine = Patient("ARNAUD", {{"FK_USE", int64_t{2}}});
  const int64_t theirs = Patient("BLANC", {{"FK_USE", int64_t{3}}});
  const int64_t e1 = Examination(mine, {{"FK_PTH", a}, {"FK_USE", int64_t{2}}});
  Examination(theirs, {{"FK_PTH", a}, {"FK_USE", int64_t{3}}});
  add("Mesure", {{"FK_EXA", e1}, {"FK_USE", int64_t{2}}, {"TYPE", "S"}});
  // This measurement belongs to user 3 but hangs on an examination of user 2, so the expected
  // count of 1 shows that the measurement's own FK_USE decides.
  add("Mesure", {{"FK_EXA", e1}, {"FK_USE", int64_t{3}}, {"TYPE", "S"}});
  Main();
  options_->Edit([](Settings& s) { s.UserFilter = true; });
  options_->Edit([](Settings& s) { s.User = QStringLiteral("2"); });
  TfmStat stat(config_, data());
  ASSERT_TRUE(stat.Prepare(TfmStat::kPathologies));
  EXPECT_EQ(stat.Patients(), 2);
  EXPECT_EQ(stat.Examinations(), 1);
  EXPECT_EQ(stat.Measurements(), 1);
  EXPECT_EQ(stat.Values(), std::vector<double>{1});
}

TEST_P(PracticeStatistics, ShoeSizesAreWrittenOnceInTheirOneFormAndOnlyNumbersCount) {
  struct Case {
    const char* stored;
    const char* kept;
  };
  // Each row pairs a stored size with the text expected in the database afterwards. A lone digit
  // gains a leading zero: as text, "05" sorts before "38", where "5" would come after "42,5". A
  // size that is no number keeps its text and is left out of the categories.
  const Case cases[] = {{"38,0", "38"}, {"42.", "42"},    {"5", "05"},
                        {",5", "0,5"},  {"42,5", "42,5"}, {"abc", "abc"}};
  std::vector<int64_t> keys;
  // The keys are pushed in the order of the cases, so keys[i] belongs to cases[i] in the checks
  // below.
  for (const Case& c : cases) keys.push_back(Patient(c.stored, {{"POINTURE", c.stored}}));
  Main();
  Reread();
  // Makes the patient stored as "5" current before the sizes are rewritten. That row is itself
  // among those changed, and the cursor must still be on it at the end.
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(keys[2])));
  {
    TfmStat stat(config_, data());
    ASSERT_TRUE(stat.Prepare(TfmStat::kShoeSizes));
    EXPECT_EQ(stat.Categories(), (QStringList{"0,5", "05", "38", "42", "42,5"}));
  }
  // Asks the database directly, since the categories alone would not tell whether the stored text
  // was changed or only its display.
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(texts("SELECT \"POINTURE\" FROM \"Patient\" WHERE \"PK_PAT\" = ?", {keys[i]}),
              std::vector<std::string>{cases[i].kept})
        << cases[i].stored;
  EXPECT_EQ(data().tPat.value("PK_PAT").asInt64(), keys[2]) << "the patient is current again";
  // Taken after the first window has rewritten the sizes, so the second Prepare() must find them
  // all in their final form and leave the number as it is.
  const uint64_t writes = data().DB.writeGeneration();
  TfmStat again(config_, data());
  ASSERT_TRUE(again.Prepare(TfmStat::kShoeSizes));
  EXPECT_EQ(data().DB.writeGeneration(), writes) << "nothing written the second time";
}

TEST_P(PracticeStatistics, TheCorrespondentsHaveNoMenAndWomen) {
  const int64_t p = add("Pres", {{"NOM", "DUPONT"}, {"PRENOM", "Jean"}});
  Examination(Patient("ARNAUD"), {{"FK_PRE", p}});
  Main();
  TfmStat stat(config_, data());
  ASSERT_TRUE(stat.Prepare(TfmStat::kCorrespondents));
  // A child widget reports itself invisible while its window is hidden, so without this the two
  // checks on the radio buttons would pass whatever the window did.
  stat.show();
  EXPECT_FALSE(stat.control<QRadioButton>("rbMale")->isVisible());
  EXPECT_FALSE(stat.control<QRadioButton>("rbFemale")->isVisible());
  EXPECT_EQ(stat.Categories(), QStringList{"DUPONT"});
}

TEST_P(PracticeStatistics, ADatabaseThatCannotBeReadKeepsTheWindowsClosed) {
  Main();
  // The table goes only after Main() has started on a complete database, so the failure falls on
  // the reading done by the two windows and not on the start.
  ASSERT_OK(db().execute("DROP TABLE \"Path\""));
  // Reading the messages also empties them, so the comparison at the end sees only what the two
  // windows say.
  messages();
  TfmStat stat(config_, data());
  EXPECT_EQ(stat.ShowModal(TfmStat::kPathologies), 0);
  EXPECT_FALSE(stat.isVisible());
  TfmList list(config_, data());
  EXPECT_EQ(list.ShowModal(TfmList::kByPathology), 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{kNotRead, kNotRead}));
}

// Every correspondent gets an examination of a separate patient, and all these patients have the
// same name, so only the correspondent in the first column tells the rows apart.
TEST_P(PracticeStatistics, TheListKeepsTheNamesBeginningWithWhatIsTyped) {
  for (const char* name : {"Dupont", "DURAND", "Martin", "%ABC", "Dürer"}) {
    const int64_t p = add("Pres", {{"NOM", name}, {"PRENOM", "Jo"}});
    Examination(Patient("ARNAUD"), {{"FK_PRE", p}});
  }
  Main();
  TfmList list(config_, data());
  ASSERT_TRUE(list.Prepare(TfmList::kByCorrespondent));
  list.show();
  EXPECT_EQ(list.windowTitle(), "Liste des patients par correspondant");
  auto* filter = list.control<QLineEdit>("edFilter");
  // focusWidget() gives the child that holds the focus within its window, even when the window is
  // not the active one, so the check does not depend on the desktop.
  EXPECT_EQ(list.focusWidget(), filter) << "the filter has the focus";
  struct Case {
    const char* typed;
    QStringList names;
  };
  // "du" finds Dupont, DURAND and Dürer, so neither case nor the umlaut counts. "%" and "_" are
  // wildcards in an SQL LIKE but must stand for themselves here: the first finds only "%ABC", the
  // second nothing.
  const Case cases[] = {{"du", {"Dupont Jo", "DURAND Jo", "Dürer Jo"}},
                        {"", {"%ABC Jo", "Dupont Jo", "DURAND Jo", "Dürer Jo", "Martin Jo"}},
                        {"%", {"%ABC Jo"}},
                        {"_", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    filter->clear();
    // For the empty case no key is sent afterwards, so the rows compared are those left by clear()
    // and this call.
    list.edFilterChange({});
    QTest::keyClicks(filter, c.typed);
    EXPECT_EQ(filter->text(), QString::fromUtf8(c.typed).toUpper());
    QStringList shown = Rows(list.Rows(), 0);
    // Both lists are sorted before the comparison, so the test fixes which names are shown but not
    // their order.
    shown.sort(Qt::CaseInsensitive);
    QStringList expected = c.names;
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, expected);
  }
}

// Two examinations for Talalgie make one row, and the one for Hallux valgus makes another, so the
// same patient stands twice in the list, once under each pathology.
TEST_P(PracticeStatistics, APatientIsListedOncePerPathology) {
  const int64_t a = add("Path", {{"NOM", "Talalgie"}});
  const int64_t b = add("Path", {{"NOM", "Hallux valgus"}});
  const int64_t one = Patient("ARNAUD");
  Examination(one, {{"FK_PTH", a}});
  Examination(one, {{"FK_PTH", a}});
  Examination(one, {{"FK_PTH", b}});
  Main();
  TfmList list(config_, data());
  ASSERT_TRUE(list.Prepare(TfmList::kByPathology));
  EXPECT_EQ(Rows(list.Rows(), 0), (QStringList{"Hallux valgus", "Talalgie"}));
  EXPECT_EQ(Rows(list.Rows(), 1), (QStringList{"ARNAUD Lea", "ARNAUD Lea"}));
}

// The examinations lie on both edges of the range: 1 and 31 March are included, 29 February and 1
// April are out. SANS has no examination and appears only when neither dates nor a pathology are
// asked for.
TEST_P(PracticeStatistics, TheMailingFileHasOneLinePerChosenPatient) {
  const int64_t a = add("Path", {{"NOM", "Talalgie"}});
  const int64_t march1 = Patient("MARS1");
  Examination(march1, {{"DATE_EXA", QDate(2024, 3, 1)}, {"FK_PTH", a}});
  const int64_t march31 = Patient("MARS31");
  Examination(march31, {{"DATE_EXA", QDate(2024, 3, 31)}});
  Examination(Patient("FEVRIER"), {{"DATE_EXA", QDate(2024, 2, 29)}});
  Examination(Patient("AVRIL"), {{"DATE_EXA", QDate(2024, 4, 1)}});
  Patient("SANS");
  Main();
  Reread();
  const auto file = home_ / "publi.txt";
  // Keeps the text before the first semicolon of each line, which also drops the "\r" left by
  // splitting on "\n". The names are sorted, so the order of the lines in the file is not checked.
  auto lines = [&file] {
    std::vector<std::string> names;
    std::istringstream in(Bytes(file));
    for (std::string line; std::getline(in, line, '\n');)
      names.push_back(line.substr(0, line.find(';')));
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Case {
    const char* criterion;
    bool dates;
    std::vector<std::string> names;
  };
  // The cases write to the same file. The first leaves five names and the second two, so a file
  // that was appended to, or not written at all, would fail. For rbPath no entry is chosen in the
  // list: Talalgie is the only pathology this test adds.
  const Case cases[] = {
      {"rbAll", false, {"AVRIL", "FEVRIER", "MARS1", "MARS31", "SANS"}},
      {"rbAll", true, {"MARS1", "MARS31"}},
      {"rbPath", false, {"MARS1"}},
      {"rbPath", true, {"MARS1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.criterion) + (c.dates ? " dated" : ""));
    TfmPubli mailing(config_, data());
    mailing.show();
    // Checked before the test puts its own date in the field.
    EXPECT_EQ(mailing.control<MaskedEdit>("meDateFin")->date(), QDate::currentDate());
    mailing.control<QRadioButton>(c.criterion)->setChecked(true);
    EXPECT_EQ(mailing.control<QComboBox>("cbPath")->isVisible(), std::string(c.criterion) == "rbPath");
    mailing.control<QCheckBox>("cbDate")->setChecked(c.dates);
    // The dates are filled in even when the box is not ticked; the first case then expects all
    // five patients, so the fields count only with the box.
    mailing.control<MaskedEdit>("meDateDeb")->setText(QStringLiteral("01/03/2024"));
    mailing.control<MaskedEdit>("meDateFin")->setText(QStringLiteral("31/03/2024"));
    // The answer must be ready before the click, because the file name is asked for while the
    // click is being handled.
    responder_.answer(Answer::Ok, file.string());
    mailing.control<QPushButton>("B_OK")->click();
    EXPECT_EQ(mailing.result(), 1);
    EXPECT_EQ(lines(), c.names);
  }
  const std::string bytes = Bytes(file);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << "the last line too";
}

TEST_P(PracticeStatistics, TheMailingFileIsWindowsTextWithEmptyFieldsKept) {
  Patient("Müller", {{"PRENOM", "Hélène"}});
  Main();
  Reread();
  const auto file = home_ / "publi.txt";
  TfmPubli mailing(config_, data());
  responder_.answer(Answer::Ok, file.string());
  mailing.control<QPushButton>("B_OK")->click();
  // Comparing whole files fixes the encoding, the separators, the empty fields and the line end at
  // once. click() works although the window was never shown.
  EXPECT_EQ(Bytes(file), Bytes(std::filesystem::path(VARD_SOURCE_ROOT) /
                               "program/records/tests/data/mailing_cp1252.txt"));
}

TEST_P(PracticeStatistics, WrongDatesOrAnUnwritableFileAreSaid) {
  Patient("ARNAUD");
  Main();
  TfmPubli mailing(config_, data());
  mailing.show();
  mailing.control<QCheckBox>("cbDate")->setChecked(true);
  // A well-formed text for a day that does not exist, so a check of the digits alone would let it
  // through.
  mailing.control<MaskedEdit>("meDateDeb")->setText(QStringLiteral("31/02/2024"));
  messages();
  mailing.control<QPushButton>("B_OK")->click();
  EXPECT_EQ(messages(), std::vector<std::string>{kBadDates});
  EXPECT_TRUE(mailing.isVisible());
  // The impossible date stays in its field; with the box off it must no longer matter, so the
  // second click gets as far as writing the file.
  mailing.control<QCheckBox>("cbDate")->setChecked(false);
  responder_.answer(Answer::Ok, "/nonexistent-folder/publi.txt");
  mailing.control<QPushButton>("B_OK")->click();
  const auto said = messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0],
            "Le fichier /nonexistent-folder/publi.txt n'a pas pu être enregistré : le dossier "
            "/nonexistent-folder n'existe pas.");
  EXPECT_TRUE(mailing.isVisible()) << "no success";
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/publi.txt"));
}

// A write that stops short (a full disk, here a file size limit) leaves the previous
// mailing file whole, and says so in French naming the file.
TEST_P(PracticeStatistics, AMailingFileCutShortLeavesThePreviousOneWhole) {
  // The addresses alone make 200 x 60 = 12,000 bytes, well beyond the limit of 4,096 set below, so
  // the write is bound to stop partway.
  for (int i = 0; i < 200; ++i)
    Patient(("PATIENT" + std::to_string(i)).c_str(), {{"ADRESSE", std::string(60, 'x')}});
  Main();
  Reread();
  const auto file = home_ / "publi.txt";
  const std::string before = "ANCIEN;Fichier;;;\r\n";
  { std::ofstream(file, std::ios::binary) << before; }
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Once ignored, the write
  // fails with an error that the program can report.
  const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = was;
  // Only the soft limit is lowered; the hard one stays, so the process may raise the soft limit
  // again without special rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TfmPubli mailing(config_, data());
  mailing.show();
  messages();
  responder_.answer(Answer::Ok, file.string());
  mailing.control<QPushButton>("B_OK")->click();
  // The limit holds for every file the process writes, so it is lifted before anything is checked.
  // Keep assertions that return early out of the stretch between lowering and restoring it, or
  // later tests would run under the limit.
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, previousSignal);
  EXPECT_EQ(Bytes(file), before);
  const auto said = messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Le fichier " + file.string() +
                         " n'a pas pu être enregistré : l'écriture s'est interrompue (disque "
                         "plein ?) ; le fichier précédent est conservé.");
  EXPECT_TRUE(mailing.isVisible()) << "no success";
  // Counts every name that starts with "publi.txt", so a working file named with an added suffix
  // would make it 2.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home_))
    entries += entry.path().filename().string().starts_with("publi.txt");
  EXPECT_EQ(entries, 1) << "no working file left";
}

// A field with a separator, a quote or a line break is quoted as a spreadsheet or a mail
// merge reads it; every other field keeps its bytes.
TEST(MailingLine, FieldsThatWouldSplitARecordAreQuoted) {
  // Semicolons, quotes and line breaks cause quoting, and a quote inside is doubled; a comma or an
  // apostrophe does not. The expected accents are single bytes written as hex escapes, which take
  // in every hex digit that follows: a letter from a to f right after one would need the string
  // split.
  const struct {
    const char* address;
    std::string written;
  } cases[] = {
      {"12 rue des Lilas", "12 rue des Lilas"},
      {"", ""},
      {"Bât. A; 3e étage", "\"B\xe2t. A; 3e \xe9tage\""},
      {"Résidence \"Les Pins\"", "\"R\xe9sidence \"\"Les Pins\"\"\""},
      {"1 rue\r\nBP 12", "\"1 rue\r\nBP 12\""},
      {"1 rue\nBP 12", "\"1 rue\nBP 12\""},
      {"'apostrophe' et virgule, ici", "'apostrophe' et virgule, ici"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(MailingLine("DUPONT", "Jérôme", c.address, "75001", "Paris"),
              "DUPONT;J\xe9r\xf4me;" + c.written + ";75001;Paris\r\n");
  }
  // The rule holds for the name as well as the address. Five fields make four separators, which
  // remain when the fields are empty.
  EXPECT_EQ(MailingLine("A;B", "", "", "", ""), "\"A;B\";;;;\r\n");
}

TEST_P(PracticeStatistics, ThePreviousExaminationsOpenFromTheMainWindow) {
  const int64_t p = Patient("ARNAUD");
  for (int day = 1; day <= 5; ++day)
    Examination(p, {{"DATE_EXA", QDate(2024, 3, day)},
                    {"INTITULE", "Bilan " + std::to_string(day)},
                    {"NOTE", "Note " + std::to_string(day)}});
  Main();
  Reread();
  ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(p)));
  QStringList titles;
  // Stays at -1 if the look into the window never ran, which the check for 5 would then show.
  int rows = -1;
  QObject scope;  // a look not yet run ends with the test
  // B_NotesClick() does not return while the modal window is open, so the look is queued
  // beforehand and runs in that window's event loop. The ASSERTs inside leave only the lambda, not
  // the test.
  QTimer::singleShot(0, &scope, [&] {
    auto* notes = QApplication::activeModalWidget();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->objectName(), "TfmNotes");
    auto* shown = qobject_cast<TfmNotes*>(notes);
    ASSERT_NE(shown, nullptr);
    // The model holds all five examinations, while the visible edits counted next hold four
    // titles.
    rows = shown->Exams().rowCount();
    for (auto* edit : notes->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->text().startsWith("Bilan")) titles << edit->text();
    notes->close();
  });
  main_->B_NotesClick();
  EXPECT_EQ(rows, 5);
  // findChildren() follows the tree of widgets, not the dates, so the titles are sorted before the
  // comparison.
  titles.sort();
  EXPECT_EQ(titles, (QStringList{"Bilan 1", "Bilan 2", "Bilan 3", "Bilan 4"})) << "four at a time";
}

TEST_P(PracticeStatistics, TheReportsPrintTheRowsShown) {
  const int64_t a = add("Path", {{"NOM", "Talalgie"}});
  const int64_t p = Patient("ARNAUD");
  Examination(p, {{"FK_PTH", a}, {"INTITULE", "Bilan postural"}, {"NOTE", "Appui externe"}});
  Main();
  Reread();
  app_->AdoptPrint(std::make_shared<TF_Print>(config_, true));
  WritePrintOptions(config_, false, false);
  // The count runs on through the whole test: 1 and 2 for the statistics, 3 for the list, 4 for
  // the notes. Each is asserted before last() is read, so that an earlier document is not taken
  // for the new one.
  PrintedPdfs printed;
  {
    TfmStat stat(config_, data());
    ASSERT_TRUE(stat.Prepare(TfmStat::kPathologies));
    stat.show();
    stat.control<QPushButton>("btPrint")->click();
    ASSERT_EQ(printed.count(), 1);
    const QString text = platform::report::testing::pdfText(printed.last());
    EXPECT_TRUE(text.contains("Nombre de patients")) << text.toStdString();
    // The same button now prints the table in place of the chart, so the name of the pathology
    // must be in the text.
    stat.control<QRadioButton>("rbList")->setChecked(true);
    stat.control<QPushButton>("btPrint")->click();
    ASSERT_EQ(printed.count(), 2);
    EXPECT_TRUE(platform::report::testing::pdfText(printed.last()).contains("Talalgie"));
  }
  {
    TfmList list(config_, data());
    ASSERT_TRUE(list.Prepare(TfmList::kByPathology));
    list.control<QPushButton>("btPrint")->click();
    ASSERT_EQ(printed.count(), 3);
    const QString text = platform::report::testing::pdfText(printed.last());
    EXPECT_TRUE(text.contains("Liste des patients par pathologie"));
    EXPECT_TRUE(text.contains("Talalgie"));
    EXPECT_TRUE(text.contains("ARNAUD Lea"));
  }
  {
    // The notes are read for the current patient of tPat, so the patient is located before Read().
    ASSERT_TRUE(data().tPat.locate("PK_PAT", db::Value(p)));
    TfmNotes notes(config_, data());
    ASSERT_TRUE(notes.Read());
    notes.control<QPushButton>("B_Print")->click();
    ASSERT_EQ(printed.count(), 4);
    const QString text = platform::report::testing::pdfText(printed.last());
    EXPECT_TRUE(text.contains("Bilan postural"));
    EXPECT_TRUE(text.contains("Appui externe"));
  }
  // With the preview: the preview window, closed by the test.
  WritePrintOptions(config_, true, false);
  bool previewed = false;
  // The preview holds up click() in its own event loop, so a repeating timer looks for it every 20
  // ms and closes it. Ticks that find no modal window, or another one, do nothing.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->objectName() != "fmPreview") return;
    previewed = true;
    modal->close();
  });
  watch.start();
  TfmList list(config_, data());
  ASSERT_TRUE(list.Prepare(TfmList::kByPathology));
  list.control<QPushButton>("btPrint")->click();
  watch.stop();
  EXPECT_TRUE(previewed);
  EXPECT_EQ(printed.count(), 4) << "nothing printed by the preview alone";
}

TEST(StatisticCounts, ShoeSizesMarksAndCountedSizes) {
  EXPECT_EQ(stat_counts::NormalisedShoeSize("38,0"), "38");
  EXPECT_EQ(stat_counts::NormalisedShoeSize(""), "");
  // With no digit in it there is no number to rewrite, so the text comes back as it was, spaces
  // included.
  EXPECT_EQ(stat_counts::NormalisedShoeSize("  , "), "  , ");
  // As the masked field stores a size typed without its half: the number it is.
  EXPECT_EQ(stat_counts::NormalisedShoeSize("38, "), "38");
  EXPECT_EQ(stat_counts::NormalisedShoeSize("38,5"), "38,5");
  EXPECT_EQ(stat_counts::NormalisedShoeSize(" 8, "), "08");
  EXPECT_TRUE(stat_counts::CountedShoeSize("0,5"));
  EXPECT_FALSE(stat_counts::CountedShoeSize("abc"));
  // Zero is a number but not a size, so being numeric is not enough to be counted.
  EXPECT_FALSE(stat_counts::CountedShoeSize("0"));
  EXPECT_FALSE(stat_counts::CountedShoeSize("  , "));
  // A fixed locale keeps the decimal comma and the grouping the same on every machine.
  const QLocale french(QLocale::French);
  EXPECT_EQ(stat_counts::MarkText(1, 3, true, true, french), "33,3 %");
  EXPECT_EQ(stat_counts::MarkText(1, 4, true, false, french), "25 %");
  EXPECT_EQ(stat_counts::MarkText(1, 8, true, false, french), "12,5 %");
  // With percentages off the total of 0 is not used as a divisor. The thousands are separated by a
  // narrow no-break space, which an ordinary space would not match.
  EXPECT_EQ(stat_counts::MarkText(12345, 0, false, true, french), QString("12\u202f345"));

  // In each row the top lies above the largest value and the step, top / (ticks - 1), is whole: 10
  // / 10 = 1 for 8, 12 / 6 = 2 for 9, 120 / 6 = 20 for 100 and 3500 / 7 = 500 for 3000. Zero still
  // gets an axis, from 0 to 1.
  const struct {
    double largest;
    double top;
    int ticks;
  } axes[] = {{0, 1, 2},  {1, 2, 3},     {2, 3, 4},      {8, 10, 11},
              {9, 12, 7}, {100, 120, 7}, {3000, 3500, 8}};
  for (const auto& a : axes) {
    const stat_counts::CountScale scale = stat_counts::CountAxis(a.largest);
    EXPECT_EQ(scale.top, a.top) << a.largest;
    EXPECT_EQ(scale.ticks, a.ticks) << a.largest;
  }
}

// Gives the TEST_P tests their parameters, without which they would not run. The plain TESTs on
// the mailing line and the counts need no database and do not depend on it.
INSTANTIATE_PROGRAM_DB_TEST(PracticeStatistics);

}  // namespace
}  // namespace vard99::testing
