// A parentless dialog shown while a modal window is open stands over that window.
#include "shell/dialog_stacking.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QShowEvent>
#include <QWindow>

#include "platform/tests/qt_test_app.h"

namespace vard99 {
namespace {

TEST(DialogStacking, AParentlessDialogIsMadeTransientForTheModalWindowInFront) {
  platform::testing::qtApp();
  QWidget main;
  main.show();
  QDialog working(&main);  // as a multi-step window over the main window
  working.setModal(true);
  working.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &working);

  QDialog library;  // as the library's parameter window: no parent widget
  library.winId();
  QShowEvent show;
  KeepParentlessDialogOnTop(&library, &show);
  EXPECT_EQ(library.windowHandle()->transientParent(), working.windowHandle());

  // A dialog with a parent, a plain window and any other event are left as they are.
  QDialog child(&main);
  child.winId();
  KeepParentlessDialogOnTop(&child, &show);
  EXPECT_EQ(child.windowHandle()->transientParent(), main.windowHandle()) << "Qt's own parent";
  QWidget plain;
  plain.winId();
  KeepParentlessDialogOnTop(&plain, &show);
  EXPECT_EQ(plain.windowHandle()->transientParent(), nullptr);
  QDialog other;
  other.winId();
  QEvent hide(QEvent::Hide);
  KeepParentlessDialogOnTop(&other, &hide);
  EXPECT_EQ(other.windowHandle()->transientParent(), nullptr);
  working.hide();
}

}  // namespace
}  // namespace vard99
