// Answers a login window from a test's modal steps: the login shown last, a try with a
// name and a password, a cancel.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vard99::testing {

// The login shown last (a nested one before its owner).
inline QWidget* CurrentLogin() {
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TfmLogin" && w->isVisible() && (!found || w->parentWidget())) found = w;
  return found;
}

// On the login shown last: the name (unless fixed), the password, then OK.
inline void TypeLogin(const QString& name, const QString& password) {
  QWidget* w = CurrentLogin();
  auto* login = w ? w->findChild<QLineEdit*>("eLogin") : nullptr;
  ASSERT_NE(login, nullptr);
  if (login->text() != name && !login->isReadOnly()) {
    login->clear();
    QTest::keyClicks(login, name);
  }
  // The field keeps what was typed before a refusal, as a person would see it.
  auto* field = w->findChild<QLineEdit*>("ePassWd");
  field->clear();
  QTest::keyClicks(field, password);
  w->findChild<QPushButton*>("B_OK")->click();
}

inline void CancelLogin() {
  CurrentLogin()->findChild<QPushButton*>("B_Cancel")->click();
}

}  // namespace vard99::testing
