// Controls found by name and remembered: the remembered control must never outlive its
// name, its window or its own life.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "program_home.h"
#include "shell/named_controls.h"

namespace vard99 {
namespace {

TEST(NamedControls, FollowRenamesMovesAndDeletions) {
  const testing::ProgramHome home;  // the application
  QWidget window, other;
  auto* inner = new QWidget(&window);
  auto* box = new QCheckBox(inner);
  box->setObjectName("cbLine");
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
  auto* button = new QCheckBox(&window);
  button->setObjectName("B_Twice");
  EXPECT_EQ(NamedControlOf<QCheckBox>(&window, "B_Twice"), button);
  EXPECT_NE(NamedControlOf<QLabel>(&window, "B_Twice"), nullptr);
  EXPECT_EQ(NamedControlOf<QCheckBox>(nullptr, "B_Twice"), nullptr);
}

}  // namespace
}  // namespace vard99
