// Controls found by name and remembered: the remembered control must never outlive its
// name, its window or its own life.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <string>

#include "program_home.h"
#include "shell/app_log.h"
#include "shell/named_controls.h"

namespace vard99 {
namespace {

TEST(NamedControls, FollowRenamesMovesAndDeletions) {
  const testing::ProgramHome home;  // the application
  QWidget window, other;
  auto* inner = new QWidget(&window);
  auto* box = new QCheckBox(inner);
  box->setObjectName("cbLine");
  // This first look-up finds the box two levels down, through inner, and gives the later steps
  // something remembered to get wrong: each change below must be noticed although nobody announces
  // it to the look-up.
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "cbLine"), box);

  box->setObjectName("cbSensor");
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "cbLine"), nullptr) << "renamed away";
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "cbSensor"), box);

  box->setParent(&other);
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "cbSensor"), nullptr) << "moved to another window";
  EXPECT_EQ(NamedControlOf<QCheckBox>(&other, "cbSensor"), box);

  delete box;
  EXPECT_EQ(NamedControlOf<QCheckBox>(&other, "cbSensor"), nullptr) << "freed";
  auto* again = new QCheckBox(&other);
  again->setObjectName("cbSensor");
  EXPECT_EQ(NamedControlOf<QCheckBox>(&other, "cbSensor"), again) << "a new one of the name";
}

TEST(NamedControls, AnotherTypeHoldingTheNameFirstIsPassedOver) {
  const testing::ProgramHome home;
  QWidget window;
  (new QLabel(&window))->setObjectName("B_Twice");
  // The label made first holds the same name: the search by type must go on past it to the check
  // box, and the label is still found when its own type is asked for.
  auto* button = new QCheckBox(&window);
  button->setObjectName("B_Twice");
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "B_Twice"), button);
  EXPECT_NE(NamedControlOf<QLabel>(&window, "B_Twice"), nullptr);
  EXPECT_EQ(NamedControlOf<QCheckBox>(nullptr, "B_Twice"), nullptr);
}

int Occurrences(const std::string& text, const std::string& line) {
  int n = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

TEST(NamedControls, AMissedNameIsLoggedOnceAndAFoundOneNever) {
  const testing::ProgramHome home;
  // Opened before the first look-up, since the one line for a missed name is due at the first
  // miss.
  OpenAppLog(home.folder());
  QWidget window;
  (new QCheckBox(&window))->setObjectName("cbFound");
  for (int i = 0; i < 3; ++i) {  // as a view asks at every animation step
    EXPECT_EQ(NamedControl(&window, "cbNeverThere"), nullptr);
    EXPECT_NE(NamedControl(&window, "cbFound"), nullptr);
  }
  const std::string log = home.read(kAppLogName);
  // The line end is part of the text sought, so a longer name with the same beginning is not
  // counted.
  EXPECT_EQ(Occurrences(log, "Name not found: control QWidget.cbNeverThere\r\n"), 1) << log;
  EXPECT_EQ(Occurrences(log, "cbFound"), 0) << log;
}

TEST(NamedControls, ARoutineCalledWithArgumentsItDoesNotTakeIsRefusedAndLogged) {
  const testing::ProgramHome home;
  OpenAppLog(home.folder());
  QWidget window;
  struct Case {
    const char* routine;
    bool withText;  // a text where the routine takes a Boolean
    bool called;
    const char* logged;
  };
  const Case cases[] = {
      {"setVisible", false, true, nullptr},
      {"setVisible", true, false, "Name not found: QWidget.setVisible (arguments)"},
      {"setVisibel", false, false, "Name not found: QWidget.setVisibel"},
  };
  for (const Case& c : cases) {
    // Hidden before each case, so that the window is visible afterwards only if this case's call
    // ran; the first case leaves it shown.
    window.hide();
    // Q_ARG carries the type's name along with the value, which lets a text be told from the
    // Boolean that setVisible takes.
    const bool called = c.withText ? CallNamedOn(&window, c.routine, Q_ARG(QString, "oui"))
                                   : CallNamedOn(&window, c.routine, Q_ARG(bool, true));
    EXPECT_EQ(called, c.called) << c.routine << " " << c.withText;
    EXPECT_EQ(window.isVisible(), c.called) << c.routine << " " << c.withText;
    if (c.logged != nullptr) {
      EXPECT_EQ(Occurrences(home.read(kAppLogName), c.logged), 1) << c.logged;
    }
  }
  // Without a window the call is refused, not tried.
  EXPECT_FALSE(CallNamedOn(nullptr, "setVisible", Q_ARG(bool, true)));
}

}  // namespace
}  // namespace vard99
