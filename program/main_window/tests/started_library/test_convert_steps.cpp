// "Convertir en mesure 'D'" on a walk of the simulated walkway: the chooser in its
// convert mode, the two steps ticked first converted, the new row of the examination.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "main_window/tests/started_library/walkway_fixture.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/started_library/library_call_log.h"

namespace vard99::testing {
namespace {

using ConvertSteps = WalkwayTest;

// Serves both as the condition that the chooser is open and as the way to reach it: null means no
// visible window of that name. Callers use the result unchecked only inside steps that wait for
// it.
QWidget* ShownChooser() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("TfmSaveMulti") && w->isVisible()) return w;
  return nullptr;
}

TEST_P(ConvertSteps, TheFirstTwoTickedStepsBecomeATwoFeetMeasurementOfTheExamination) {
  struct Case {
    const char* name;
    std::vector<int> ticked;
    int first, second;
  };
  // The expected steps are the two lowest ticked numbers: {0, 1, 2} gives 0 and 1, and step 2 is
  // left out without an error.
  const Case cases[] = {{"steps 0 and 2 ticked", {0, 2}, 0, 2}, {"all three ticked: steps 0 and 1", {0, 1, 2}, 0, 1}};
  LoadWalk();
  // A skip or fatal failure inside LoadWalk() returns from that function only, so the test has to
  // stop itself before reading slot 1.
  if (IsSkipped() || HasFatalFailure()) return;
  const int32_t walk = model().Slot(1).AcqKey;
  const std::string exam = texts("SELECT \"FK_EXA\" FROM \"Mesure\"")[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calls and messages left by the load or by the previous case are dropped, so that the single
    // call and the single message expected below belong to this case.
    ClearLibraryCalls();
    messages();
    const int64_t rowsBefore = count("Mesure");
    bool convertMode = false;
    // The step is queued and started before the action is triggered, because the chooser is
    // answered while trigger() is still running.
    ModalSteps steps([] { return ShownChooser() != nullptr; }, [] { ShownChooser()->close(); });
    steps.add([&] {
      QWidget* w = ShownChooser();
      const auto hidden = [w](const char* name) { return !w->findChild<QWidget*>(name)->isVisible(); };
      // Gathered inside the step, while the chooser is open, and checked after it has closed. A
      // walk of three steps leaves boxes 0 to 2, so 3, 4 and 5 must be hidden.
      convertMode = hidden("btnSaveAll") && hidden("CheckBox3") && hidden("CheckBox4") && hidden("CheckBox5") &&
                    w->findChild<QLabel*>("LabChoose")->isVisible() &&
                    w->findChild<QPushButton*>("btnSaveSel")->text() == "Convertir";
      for (int n : c.ticked) w->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->setChecked(true);
      w->findChild<QPushButton*>("btnSaveSel")->click();
    });
    steps.start();
    main().control<QAction>("popConverD")->trigger();
    steps.stop();
    EXPECT_TRUE(steps.empty()) << "the chooser was shown";
    EXPECT_TRUE(convertMode) << "two of three steps, one button \"Convertir\"";
    ASSERT_EQ(ConvertCalls().size(), 1u);
    // The recorded arguments are the walk's key, then the two step numbers in rising order.
    EXPECT_EQ(ConvertCalls()[0], (std::vector<int32_t>{walk, c.first, c.second}));
    ASSERT_EQ(count("Mesure"), rowsBefore + 1);
    // Sorted by falling primary key, so the first text is the key of the row just added.
    const auto key = std::stoi(texts("SELECT \"FK_DAT\" FROM \"Mesure\" ORDER BY \"PK_MES\" DESC")[0]);
    EXPECT_GT(key, 0);
    EXPECT_NE(key, walk);
    EXPECT_EQ(texts("SELECT \"TYPE\" FROM \"Mesure\" WHERE \"FK_DAT\" = ?", {int64_t{key}})[0], "D");
    EXPECT_EQ(texts("SELECT \"FK_EXA\" FROM \"Mesure\" WHERE \"FK_DAT\" = ?", {int64_t{key}})[0], exam);
    // The stored image count is compared with the library's own count for the new key, not with a
    // fixed number.
    EXPECT_EQ(std::stoi(texts("SELECT \"NBIMAGE\" FROM \"Mesure\" WHERE \"FK_DAT\" = ?", {int64_t{key}})[0]),
              VDNbImg(key));
    EXPECT_EQ(messages(), std::vector<std::string>{"Opération réussie..."});
    EXPECT_EQ(model().Slot(1).AcqKey, walk) << "the walk stays shown";
  }
}

// One tick is the largest selection that is still too small. The button is clicked all the same,
// and the refusal shows as nothing at all: no library call, no row and no message.
TEST_P(ConvertSteps, FewerThanTwoStepsTickedConvertNothing) {
  LoadWalk();
  if (IsSkipped() || HasFatalFailure()) return;
  ClearLibraryCalls();
  messages();
  const int64_t rowsBefore = count("Mesure");
  ModalSteps steps([] { return ShownChooser() != nullptr; }, [] { ShownChooser()->close(); });
  steps.add([] {
    QWidget* w = ShownChooser();
    w->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    w->findChild<QPushButton*>("btnSaveSel")->click();
  });
  steps.start();
  main().control<QAction>("popConverD")->trigger();
  steps.stop();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(ConvertCalls().empty());
  EXPECT_EQ(count("Mesure"), rowsBefore);
  EXPECT_TRUE(messages().empty());
}

INSTANTIATE_PROGRAM_DB_TEST(ConvertSteps);

}  // namespace
}  // namespace vard99::testing
