// The login and the user editor as a person sees them (run under xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"
#include "accounts/password_hash.h"
#include "shell/tests/screenshot_home.h"
#include "shell/tf_about.h"
#include "shell/tf_data.h"
#include "accounts/tfm_login.h"
#include "accounts/tfm_user.h"

namespace vard99 {
namespace {

// An ASSERT that fails here leaves only this helper: the test is marked failed, but its caller
// goes on to the next picture.
void SaveLoginPicture(QWidget& w, const char* name) {
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(100);
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(w.grab().save(QString(SCREENSHOT_FOLDER) + "/" + name));
  w.hide();
}

TEST(LoginScreenshot, LoginAndUserEditor) {
  platform::testing::qtApp();
  std::unique_ptr<schema::TestDatabase> fresh;
  Configuration config;
  testing::MakeScreenshotHome(fresh, config);
  // A fatal failure in the helper above does not end this body, so it is asked for before `fresh`
  // is used.
  if (HasFatalFailure()) return;
  for (const char* name : {"DUPONT", "MARTIN", "LEFEVRE"})
    ASSERT_TRUE(fresh->db()
                    .execute("INSERT INTO \"Users\" (\"NOM\", \"PASS_WD\") VALUES (?, ?)",
                             {name, HashPassword("demo1")})
                    .ok());
  TF_About splash(config);  // the style of the standard edition, as at start
  TF_Data data(config);
  ASSERT_FALSE(config.TerminateRequested);

  TfmLogin login(config, data);
  login.findChild<QLineEdit*>("eLogin")->setText("DUPONT");
  login.show();
  // The password is typed key by key, so it passes through the field's own key handling, and the
  // window is shown first to receive it. It matches DUPONT's hash, but OK is not pressed: the
  // picture shows the filled form.
  QTest::keyClicks(login.findChild<QLineEdit*>("ePassWd"), "demo1");
  SaveLoginPicture(login, "tfm_login.png");

  TfmUser editor(config, data);
  SaveLoginPicture(editor, "tfm_user.png");
}

}  // namespace
}  // namespace vard99
