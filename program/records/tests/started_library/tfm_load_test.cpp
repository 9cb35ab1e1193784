// The measurement chooser on the started library, both engines: the rows are written by
// the test, static and dynamic acquisitions recorded on the simulated plate; questions
// answered by the scripted responder.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/paint_box.h"
#include "records/measure_grid_columns.h"
#include "records/tfm_load.h"
#include "platform/text.h"
#include "measurements/t_mesures.h"
#include "shell/tests/started_library/started_library_fixture.h"
#include "main_window/tfm_vard_main.h"

namespace vard99::testing {
namespace {

namespace db = platform::db;

// Asked compares these texts whole, byte for byte, so they must match what the program says down
// to the last space and accent.
constexpr const char* kTooMany = "Vous pouvez charger au maximum 4 mesures !";
constexpr const char* kOnlyCoupled = "Vous ne pouvez sélectionner que plusieurs mesures Couplage";
constexpr const char* kOutside =
    "Cette mesure est issue d'un logiciel externe ! Vous ne pouvez la visualiser dans ce "
    "logiciel !";
constexpr const char* kHeightQuestion =
    "La TAILLE du patient est obligatoire. Merci de renseigner ce champ.";

// The helpers write rows straight into the database, Current puts the data module's cursors on
// them, and the tests then call the chooser's handlers as clicks would. Model and chooser are
// built on first use, so a test can prepare rows and settings before either exists.
class Chooser : public StartedLibraryTest {
 protected:
  void SetUp() override {
    StartedLibraryTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function. Without this
    // check the library would be started on a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    StartLibrary();
  }
  void TearDown() override {
    // The chooser holds a plain pointer to the model, so it goes first. Both were built on config_
    // and data() of the base fixture, so they go before its TearDown.
    chooser_.reset();
    model_.reset();
    StartedLibraryTest::TearDown();
  }
  TMesures& Model() {
    // Every later call returns the same object, so what a test writes into a slot or into
    // LoadedCount is what the chooser sees afterwards.
    if (!model_) model_ = std::make_unique<TMesures>(&box_, data(), config_);
    return *model_;
  }
  TfmLoad& Load() {
    if (!chooser_) {
      chooser_ = std::make_unique<TfmLoad>(config_, data());
      // Asking for the chooser also builds the model, so a test need not call Model first.
      chooser_->setMeasures(&Model());
    }
    return *chooser_;
  }
  // An acquisition row of the plate, with a posture row of the height when asked.
  int64_t Acquisition(int32_t plate, const char* height = nullptr) {
    int64_t posture = 0;
    // The test is on the pointer, not the text. With nullptr no posture row is made and VP stays
    // 0, while "" makes a posture row whose Taille is empty, which the tests of a missing height
    // need.
    if (height)
      posture = add("Posturo", {{"Taille", std::string(height)},
                                {"Situation", std::string("1000000")},
                                {"CodeType", std::string("ROMBERG")}});
    return add("Data", {{"ID_Pla", int64_t{plate}}, {"VP", posture}, {"Poids", 70.0}});
  }
  int64_t Patient(const std::string& name, const std::string& first = "Lea",
                  const Fields& more = {}) {
    Fields f = {{"NOM", name}, {"PRENOM", first}};
    // The entries of more are written last, so a column named there replaces the default given
    // above, and a new one such as TAILLE is added.
    for (const auto& [k, v] : more) f[k] = v;
    return add("Patient", f);
  }
  int64_t Exam(int64_t patient, const Fields& more = {}) {
    Fields f = {{"FK_PAT", patient}, {"DATE_EXA", QDate(2026, 3, 14)}, {"POIDS", "70"}};
    for (const auto& [k, v] : more) f[k] = v;
    return add("Examen", f);
  }
  int64_t Measure(int64_t exam, char kind, int64_t acquisition) {
    // FK_EXA ties the row to its examination and FK_DAT to its acquisition, so both must be added
    // before it.
    return add("Mesure", {{"FK_EXA", exam},
                          {"TYPE", std::string(1, kind)},
                          {"HEURE", QTime(9, 30)},
                          {"FK_DAT", acquisition}});
  }
  // The cursors on the rows, the data module's tables read again.
  void Current(int64_t patient, int64_t exam, int64_t measure = 0) {
    // The rows were added behind the module's back, so the patients are read again before anything
    // is sought. The search then goes from parent to child. ASSERT macros need a function
    // returning void, and a failing one leaves only this helper.
    TF_Data& d = data();
    ASSERT_TRUE(d.tPat.refresh().ok());
    ASSERT_TRUE(d.tPat.locate("PK_PAT", patient));
    ASSERT_TRUE(d.tExa.locate("PK_EXA", exam));
    // Keys of real rows are not 0, so 0 means that no measurement is sought and its cursor stays
    // where the table put it.
    if (measure) {
      ASSERT_TRUE(d.tMes.locate("PK_MES", measure));
    }
  }
  // Selects a row of the measurement grid as a control-click adds it.
  void AddToSelection(int64_t measure) {
    QTableView* grid = Load().Grid(LoadPage::Mesure);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      if (grid->model()->index(row, kGridMeasureKey).data().toLongLong() != measure) continue;
      // Select without Clear keeps the rows chosen before, so a series of calls builds a multiple
      // selection in the order of the calls.
      grid->selectionModel()->select(grid->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
      return;
    }
    // Reached when the key is not among the grid's rows, for instance because a filter hides it.
    // Without this failure the test would go on with a smaller selection than it believes it has.
    ADD_FAILURE() << "no grid row for measurement " << measure;
  }
  bool Asked(const std::string& text) {
    // The messages pile up until the responder is replaced, which is why the loops below reset it
    // at the start of each pass.
    const auto m = home_.messages();
    return std::find(m.begin(), m.end(), text) != m.end();
  }
  bool PreviewBlank() {
    const QImage& image = Load().pbMes()->image();
    // One pixel in nine is compared with the top left one, so blank means a single even colour,
    // whichever it is.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3)
        if (image.pixel(x, y) != first) return false;
    return true;
  }

  // Declared before the chooser that points to it. Members are destroyed in reverse order, which
  // gives the same order as the resets in TearDown.
  std::unique_ptr<TMesures> model_;
  std::unique_ptr<TfmLoad> chooser_;
};

TEST_P(Chooser, CoupledMeasurementsOfAnExaminationAreQueuedUpToFourLoaded) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  const int64_t c1 = Measure(e, 'C', Acquisition(5, "170"));
  Measure(e, 'S', Acquisition(5));
  const int64_t c2 = Measure(e, 'C', Acquisition(5, "170"));
  struct Case {
    uint8_t loaded;
    bool closes;
  };
  // With 3 loaded, the two coupled rows would make 5, above the limit of 4; with 2 they make
  // exactly 4. The refused case comes first because both passes share one model: the accepted one
  // leaves c1 queued in slot 1, where the refused one expects 0.
  for (const Case& c : {Case{3, false}, Case{2, true}}) {
    SCOPED_TRACE(int(c.loaded));
    home_.responder = {};
    Current(p, e, c2);
    // The click on the examination stands for all its coupled measurements. The static one between
    // c1 and c2 is left out, and the cursor on c2 does not change the order of the queue.
    Load().dbgExamenCellClick();
    // The count is set by hand, so nothing has to be recorded and loaded to reach the limit.
    Model().LoadedCount = c.loaded;
    EXPECT_EQ(Load().CloseSteps(kLoadValidated), c.closes);
    EXPECT_EQ(Asked(kTooMany), !c.closes);
    if (c.closes) {
      EXPECT_EQ(Load().LoadCount, 2);
      EXPECT_EQ(Model().Slot(1).QueuedExamKey, e);
      EXPECT_EQ(Model().Slot(1).QueuedMeasureKey, c1) << "ascending PK_MES";
      EXPECT_EQ(Model().Slot(2).QueuedMeasureKey, c2);
    } else {
      EXPECT_EQ(Load().LoadCount, 1);
      EXPECT_EQ(Model().Slot(1).QueuedMeasureKey, 0);
    }
  }
}

TEST_P(Chooser, AMultiSelectionHoldingAnotherKindIsRefusedInAnyOrder) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  const int64_t c1 = Measure(e, 'C', Acquisition(5, "170"));
  const int64_t s = Measure(e, 'S', Acquisition(5));
  const int64_t c2 = Measure(e, 'C', Acquisition(5, "170"));
  // The static row comes in the middle, first and last, so a check of only the first or only the
  // last selected row would let one of these through.
  const std::vector<std::vector<int64_t>> orders = {{c1, s, c2}, {s, c1, c2}, {c1, c2, s}};
  for (const auto& order : orders) {
    home_.responder = {};
    Current(p, e, c1);
    Load().dbgMesureCellClick();
    QTableView* grid = Load().Grid(LoadPage::Mesure);
    // The click on a measurement has to leave the grid accepting several rows, otherwise
    // AddToSelection could not build the mixed choice.
    ASSERT_EQ(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The click may leave a row selected. Clearing it makes the order under test the whole
    // selection.
    grid->clearSelection();
    for (int64_t m : order) AddToSelection(m);
    EXPECT_FALSE(Load().CloseSteps(kLoadValidated));
    EXPECT_TRUE(Asked(kOnlyCoupled));
    EXPECT_EQ(Load().LoadCount, 1);
  }
  {
    SCOPED_TRACE("nothing selected: the window stays open, nothing said");
    // A new responder has no messages, so the empty list below proves that this attempt said
    // nothing, and not merely that it added nothing new.
    home_.responder = {};
    Load().Grid(LoadPage::Mesure)->clearSelection();
    EXPECT_FALSE(Load().CloseSteps(kLoadValidated));
    EXPECT_TRUE(home_.messages().empty());
  }
  {
    SCOPED_TRACE("two coupled, queued in the order of their selection");
    Load().Grid(LoadPage::Mesure)->clearSelection();
    // c2 has the higher key and is chosen first. It must land in slot 1, unlike after a click on
    // the examination, which queues by ascending key.
    AddToSelection(c2);
    AddToSelection(c1);
    EXPECT_TRUE(Load().CloseSteps(kLoadValidated));
    EXPECT_EQ(Load().LoadCount, 2);
    EXPECT_EQ(Model().Slot(1).QueuedMeasureKey, c2);
    EXPECT_EQ(Model().Slot(2).QueuedMeasureKey, c1);
  }
}

TEST_P(Chooser, MeasurementsOfAnOutsideProgramAreRefused) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  struct Case {
    char kind;
    PlateFamilyCode family;
    bool refused;
  };
  using enum PlateFamilyCode;
  // W is refused on the Standard family. For T the family decides: refused on Single, accepted on
  // Standard. The S row shows that Single does not refuse every kind.
  for (const Case& c : {Case{'W', Standard, true}, Case{'C', Single, true}, Case{'T', Single, true},
                        Case{'T', Standard, false}, Case{'S', Single, false}}) {
    SCOPED_TRACE(std::string(1, c.kind) + " family " + std::to_string(int(c.family)));
    home_.responder = {};
    // The chooser and model of the first pass are kept for the others, so this change only counts
    // if the family is read when the choice is checked, not stored when they are built.
    config_.PlateFamily = c.family;
    const int64_t m = Measure(e, c.kind, Acquisition(5, "170"));
    ASSERT_TRUE(data().tMes.clearFilter().ok());  // kind W is hidden from the grid
    Current(p, e, m);
    Load().dbgMesureCellClick();
    EXPECT_EQ(Load().CloseSteps(kLoadValidated), !c.refused);
    EXPECT_EQ(Asked(kOutside), c.refused);
  }
}

TEST_P(Chooser, ThePreviewIsSizedByThePlate) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  struct Case {
    int32_t plate;
    QRect rect;
  };
  // The wide plates keep 252 across, with 84 or 126 in height; plate 5 gets a square of 170. All
  // three are centred on the same x of 136: 10 + 252 / 2 and 51 + 170 / 2. The y of 0 is not
  // compared.
  for (const Case& c : {Case{12, QRect(10, 0, 252, 84)}, Case{13, QRect(10, 0, 252, 126)},
                        Case{5, QRect(51, 0, 170, 170)}}) {
    SCOPED_TRACE(c.plate);
    const int64_t m = Measure(e, 'S', Acquisition(c.plate));
    Current(p, e, m);
    Load().dbgMesureCellClick();
    const QWidget* panel = Load().findChild<QWidget*>("pMesure");
    EXPECT_EQ(panel->size(), c.rect.size());
    EXPECT_EQ(panel->x(), c.rect.x());
    // The paint box must fill its panel exactly, otherwise the image would be cut or leave a
    // border.
    EXPECT_EQ(Load().pbMes()->size(), c.rect.size());
    EXPECT_EQ(Load().findChild<QLineEdit*>("edTypeAcq")->text(), "Statique");
  }
}

TEST_P(Chooser, AMeasurementOfAnUnknownKindSaysSoInFrench) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  // X is a kind the chooser has no name for. The click must still complete and put a text in the
  // field.
  const int64_t m = Measure(e, 'X', Acquisition(12));
  Current(p, e, m);
  Load().dbgMesureCellClick();
  EXPECT_EQ(Load().findChild<QLineEdit*>("edTypeAcq")->text(), "Type inconnu");
}

TEST_P(Chooser, ACoupledMeasurementWithoutHeightTakesTheExaminationsWithoutAsking) {
  // The patient and the examination hold different heights, so the value that ends in the posture
  // row tells which was taken: 172 is the examination's, 180 would be the patient's.
  const int64_t p = Patient("DURAND", "Lea", {{"TAILLE", "180"}});
  const int64_t e = Exam(p, {{"TAILLE", "172"}});
  // The empty text makes a posture row without a height, which is what sets off the search for
  // one.
  const int64_t acquisition = Acquisition(5, "");
  const int64_t m = Measure(e, 'C', acquisition);
  Current(p, e, m);
  Load().dbgMesureCellClick();
  // FieldOf gives text, so the key of the posture row is turned back into a number before it is
  // used to look up that row.
  const int64_t posture = std::stoll(FieldOf("Data", "ID_Acq", acquisition, "VP"));
  EXPECT_EQ(FieldOf("Posturo", "ID_Acq", posture, "Taille"), "172");
  EXPECT_EQ(FieldOf("Patient", "PK_PAT", p, "TAILLE"), "180");
  // The responder lists input prompts as well as messages, so an empty list rules out both.
  EXPECT_TRUE(home_.responder.asked().empty());
  EXPECT_EQ(data().tMes.value("PK_MES").asInt64(), m) << "the cursor stays on the measurement";
}

// A Romberg series: eyes open then closed, 25.6 s at 40 Hz, 128 pressure images kept.
TEST_P(Chooser, TheGridShowsFramesSecondsSituationAndProtocol) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  // The duration is stored in milliseconds. A coupled row shows duration times frequency, 25.6 s x
  // 40 = 1024 frames, and not the 128 of NBIMAGE. For the pressure sequence both ways agree: 25.6
  // x 5 = 128.
  const auto series = [&](const char* situation, const char* protocol, char kind) {
    const int64_t posture = add("Posturo", {{"Taille", std::string("170")},
                                            {"Situation", std::string(situation)},
                                            {"CodeType", std::string(protocol)}});
    // A pressure sequence has no posture row.
    const int64_t acquisition = add(
        "Data", {{"ID_Pla", int64_t{5}}, {"VP", kind == 'C' ? posture : 0}, {"Poids", 70.0}});
    return add("Mesure", {{"FK_EXA", e},
                          {"TYPE", std::string(1, kind)},
                          {"HEURE", QTime(9, 30)},
                          {"NBIMAGE", int64_t{128}},
                          {"DUREE", 25600.0},
                          {"FREQUENCE", kind == 'C' ? 40.0 : 5.0},
                          {"FK_DAT", acquisition}});
  };
  const int64_t open = series("0000000", "ROMBERG", 'C');
  const int64_t closed = series("1000000", "ROMBERG", 'C');
  const int64_t sequence = series("0000000", "", 'P');
  Current(p, e, open);
  Load().dbgMesureCellClick();
  QTableView* grid = Load().Grid(LoadPage::Mesure);
  QAbstractItemModel* model = grid->model();
  struct Row {
    int64_t measure;
    const char *frames, *seconds, *situation, *protocol;
  };
  // The grid follows the system's decimal sign, so the expected text is 25.6 or 25,6 depending on
  // the computer. The string has to outlive the rows below, which keep only a pointer to its
  // characters.
  const std::string seconds = "25" + std::string(1, platform::systemDecimalSeparator()) + "6";
  // The two situations differ in their first character alone: 0 gives open eyes, 1 closed eyes.
  // The sequence has no posture row, so both its texts stay empty although a situation was passed
  // for it.
  const Row rows[] = {{open, "1024", seconds.c_str(), "Yeux ouverts", "ROMBERG"},
                      {closed, "1024", seconds.c_str(), "Yeux fermés", "ROMBERG"},
                      {sequence, "128", seconds.c_str(), "", ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.measure);
    int row = 0;
    while (row < model->rowCount() &&
           model->index(row, kGridMeasureKey).data().toLongLong() != r.measure)
      ++row;
    // The search stops at the row count when the key is not found. This stops the test before it
    // reads cells of a row that does not exist.
    ASSERT_LT(row, model->rowCount());
    EXPECT_EQ(model->index(row, kGridFrames).data().toString().toStdString(), r.frames);
    EXPECT_EQ(model->index(row, kGridSeconds).data().toString().toStdString(), r.seconds);
    EXPECT_EQ(model->index(row, kGridSituation).data().toString().toStdString(), r.situation);
    EXPECT_EQ(model->index(row, kGridProtocol).data().toString().toStdString(), r.protocol);
  }
  EXPECT_EQ(model->headerData(kGridSeconds, Qt::Horizontal).toString(),
            QString::fromUtf8("Durée (s)"));
  int shown = 0;
  // Hidden columns keep no place on the screen, so only the shown ones are added up. The 2 pixels
  // in the check below leave room for rounding when the widths are shared out.
  for (int c = 0; c < model->columnCount(); ++c)
    if (!grid->isColumnHidden(c)) shown += grid->columnWidth(c);
  EXPECT_LE(shown, grid->viewport()->width() + 2) << "every column within the grid";
}

TEST_P(Chooser, AHeightThatIsNotANumberIsNotStored) {
  // Neither the patient nor the examination has a height here, so there is nothing to take over
  // and the chooser has to ask.
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  const int64_t acquisition = Acquisition(5, "");
  const int64_t m = Measure(e, 'C', acquisition);
  // "0" does read as a number but is refused like the text and the empty answer, so a height has
  // to be above zero.
  for (const char* answer : {"abc", "0", ""}) {
    SCOPED_TRACE(answer);
    home_.responder = {};
    home_.responder.answer(platform::Answer::Ok, answer);
    Current(p, e, m);
    Load().dbgMesureCellClick();
    const auto asked = home_.responder.asked();
    // Fatal on purpose: the next lines read entries 0 and 1, which must exist. The order matters
    // too, first the question, then the message about the answer.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].kind, platform::PromptKind::Input);
    EXPECT_EQ(asked[1].kind, platform::PromptKind::Message);
    EXPECT_EQ(asked[1].text, kHeightQuestion);
    const int64_t posture = std::stoll(FieldOf("Data", "ID_Acq", acquisition, "VP"));
    // The refused answer must reach none of the three tables that can hold a height: the posture
    // row, the examination or the patient.
    EXPECT_EQ(FieldOf("Posturo", "ID_Acq", posture, "Taille"), "");
    EXPECT_EQ(FieldOf("Examen", "PK_EXA", e, "TAILLE"), "");
    EXPECT_EQ(FieldOf("Patient", "PK_PAT", p, "TAILLE"), "");
    EXPECT_TRUE(PreviewBlank());
  }
}

TEST_P(Chooser, TypingTheFirstLettersOfANameGoesToTheNearestPatient) {
  for (const char* name : {"ABEL", "TESSIER", "TESTA", "TESTA", "TESTB", "ZORN"})
    Patient(name, std::string("P") + name);
  // Added last, yet expected first among the TESTA rows, so the search must follow the sort by
  // name and first name and not the order of entry.
  add("Patient", {{"NOM", std::string("TESTA")}, {"PRENOM", std::string("Aaron")}});
  ASSERT_TRUE(data().tPat.refresh().ok());
  struct Case {
    const char* typed;
    const char* name;
    const char* first;
  };
  // The search lands on the first name not before the typed text. TESTC matches nobody and goes on
  // to ZORN, the next one; nothing follows ZZ, so it stays on the last patient.
  for (const Case& c : {Case{"TES", "TESSIER", "PTESSIER"}, Case{"TEST", "TESTA", "Aaron"},
                        Case{"TESTB", "TESTB", "PTESTB"}, Case{"TESTC", "ZORN", "PZORN"},
                        Case{"ZZ", "ZORN", "PZORN"}, Case{"A", "ABEL", "PABEL"}}) {
    SCOPED_TRACE(c.typed);
    Load().edSearchPatChange(c.typed);
    EXPECT_EQ(data().tPat.field("NOM").asString(), c.name);
    EXPECT_EQ(data().tPat.field("PRENOM").asString(), c.first);
    // The table's cursor and the row shown as current in the grid must move together, or a click
    // would act on another patient than the one displayed.
    EXPECT_EQ(Load().Grid(LoadPage::Patient)->currentIndex().row(), data().tPat.recNo());
  }
  {
    SCOPED_TRACE("typed in small letters");
    auto* search = Load().findChild<QLineEdit*>("edSearchPat");
    search->setFocus();
    // Real key presses go through the field and its signal, where the cases above call the handler
    // directly. The cursor was left on ABEL, so reaching TESSIER proves that the move came from
    // the typing.
    QTest::keyClicks(search, "tes");
    EXPECT_EQ(search->text(), "TES");
    EXPECT_EQ(data().tPat.field("NOM").asString(), "TESSIER");
  }
}

TEST_P(Chooser, CancellingKeepsTheSlotAndValidatingAStaticUnloadsIt) {
  const int32_t key = Record(kStatic);
  ASSERT_GE(key, 1);
  const MeasureRows rows = AddMeasure('S', key);
  Select(rows);
  // The slot has to be really loaded first, otherwise the checks that it is kept would compare
  // nothing with nothing.
  ASSERT_EQ(Model().LoadSlot(1, key), kSlotLoaded);
  Load().dbgMesureCellClick();
  EXPECT_TRUE(Load().CloseSteps(kLoadCancelled));
  EXPECT_EQ(Model().Slot(1).AcqKey, key);
  {
    SCOPED_TRACE("a refused choice leaves the slot loaded");
    const int64_t w = Measure(rows.exam, 'W', Acquisition(5));
    // The filter hides kind W, so it is lifted before locate looks for that row.
    ASSERT_TRUE(data().tMes.clearFilter().ok());
    ASSERT_TRUE(data().tMes.locate("PK_MES", w));
    EXPECT_FALSE(Load().CloseSteps(kLoadValidated));
    EXPECT_EQ(Model().Slot(1).AcqKey, key);
    // The cursor goes back to the static measurement, on which the accepted choice below must act.
    ASSERT_TRUE(data().tMes.locate("PK_MES", rows.measure));
  }
  EXPECT_TRUE(Load().CloseSteps(kLoadValidated));
  EXPECT_EQ(Model().Slot(1).AcqKey, 0);
  {
    SCOPED_TRACE("a coupled measurement in the slot stays");
    // The slot is filled by hand as if it held a coupled measurement, while the row under the
    // cursor is still static. The slot stays, so the kind in the slot decides about unloading, not
    // the kind of the row chosen.
    Model().Slot(1).AcqKey = key;
    Model().Slot(1).Kind = MeasureKind::Coupled;
    EXPECT_TRUE(Load().CloseSteps(kLoadValidated));
    EXPECT_EQ(Model().Slot(1).AcqKey, key);
  }
}

TEST_P(Chooser, ClosingGivesAnExaminationWithoutAssessmentItsRow) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  Current(p, e);
  ASSERT_EQ(count("Bilan"), 0);
  // Even a cancelled closing writes the missing row. The comparison with a list of one key checks
  // both that there is a single row and that it belongs to this examination.
  EXPECT_TRUE(Load().CloseSteps(kLoadCancelled));
  EXPECT_EQ(texts("SELECT \"FK_EXA\" FROM \"Bilan\""), std::vector<std::string>{std::to_string(e)});
  EXPECT_TRUE(Load().CloseSteps(kLoadValidated));
  EXPECT_EQ(count("Bilan"), 1) << "one row only";
}

TEST_P(Chooser, APostureMeasurementStartsOnItsSummaryAndPlaysRound) {
  const int32_t key = Record(kDynamic);
  ASSERT_GE(key, 1);
  Select(AddMeasure('P', key));
  Load().dbgMesureCellClick();
  const int32_t count = VDNbImg(key);
  // With more than two images, image 2 differs from both the first and the last, so the steps
  // below can tell next from last.
  ASSERT_GT(count, 2);
  EXPECT_EQ(Load().PreviewCount, count);
  // The images count from 1, and the summary comes one past the last. The next tick of the timer
  // therefore wraps to image 1.
  EXPECT_EQ(Load().PreviewImage, count + 1);
  EXPECT_EQ(Load().findChild<QLineEdit*>("edTypeAcq")->text(), "Posturologique");
  EXPECT_TRUE(Load().findChild<QWidget*>("panDynPos")->isVisibleTo(&Load()));
  // The tick is called directly, so the test does not depend on the clock.
  Load().TimerTimer();
  EXPECT_EQ(Load().PreviewImage, 1);
  struct Step {
    int tag;
    int32_t image;
  };
  // Each step starts where the one before ended. Tag 1 on the first image and tag 2 on the last
  // stay in place: the buttons stop at the ends, while the timer goes round.
  for (const Step& s : {Step{1, 1}, Step{2, 2}, Step{3, count}, Step{2, count}, Step{0, 1}}) {
    Load().btnControlClick(s.tag);
    EXPECT_EQ(Load().PreviewImage, s.image) << "tag " << s.tag;
  }
  Load().btnControlClick(4);
  EXPECT_TRUE(Load().Timer()->isActive());
  Load().dbgPatientCellClick();
  EXPECT_FALSE(Load().Timer()->isActive()) << "a click elsewhere stops the play";
}

TEST_P(Chooser, TheWheelMovesOneRowAndThePreviewFollows) {
  const int64_t p = Patient("DURAND");
  const int64_t e = Exam(p);
  // The plates differ only to give previews of 84 and 126 in height, so the height of the panel
  // tells which measurement is being previewed.
  const int64_t first = Measure(e, 'S', Acquisition(12));
  const int64_t second = Measure(e, 'S', Acquisition(13));
  Current(p, e, first);
  Load().show();
  QTableView* grid = Load().Grid(LoadPage::Mesure);
  const QPoint at = grid->viewport()->rect().center();
  // Qt counts the wheel in eighths of a degree, so 120 is one notch of a usual mouse. A negative
  // value turns towards the user and goes down the list. The event goes to the viewport, where a
  // table receives its wheel events.
  QWheelEvent toward(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(grid->viewport(), &toward);
  EXPECT_EQ(data().tMes.value("PK_MES").asInt64(), second);
  EXPECT_EQ(Load().findChild<QWidget*>("pMesure")->height(), 126);
  QWheelEvent away(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(grid->viewport(), &away);
  EXPECT_EQ(data().tMes.value("PK_MES").asInt64(), first);
  EXPECT_EQ(Load().findChild<QWidget*>("pMesure")->height(), 84);
  Load().hide();
}

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would be executed.
INSTANTIATE_PROGRAM_DB_TEST(Chooser);

}  // namespace
}  // namespace vard99::testing
