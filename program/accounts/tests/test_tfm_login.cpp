// The login window on both engines: names, passwords, expiry, new passwords and LastUser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "accounts/password_hash.h"
#include "accounts/tfm_login.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "shell/tests/login_steps.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/program_db_fixture.h"
#include "vardbox.h"

namespace vard99 {
namespace {

using platform::Answer;
// An unknown name and a wrong password get this same text, so the answer does not tell which names
// exist.
constexpr const char* kWrong = "Utilisateur ou mot de passe incorrect !";

using testing::CurrentLogin;

// Tests queue steps first, then run() shows the login and the steps act on it while it is modal.
// Prompts go to the responder, which gives the queued answers and keeps what was asked for the
// whole test, over several runs.
class TfmLoginTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // asked for here.
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
  }
  void TearDown() override {
    platform::setResponderForTests(nullptr);
    ProgramDbTest::TearDown();
  }

  void setPassword(const std::string& name, const std::string& stored) {
    ASSERT_OK(
        db().execute("UPDATE \"Users\" SET \"PASS_WD\" = ? WHERE \"NOM\" = ?", {stored, name}));
  }
  int64_t addUser(const std::string& name, const std::string& stored) {
    return add("Users", {{"NOM", name}, {"PASS_WD", stored}});
  }
  std::string stored(const std::string& name) {
    const auto v = texts("SELECT \"PASS_WD\" FROM \"Users\" WHERE \"NOM\" = ?", {name});
    return v.empty() ? "<none>" : v[0];
  }

  // On the window asked last (a nested login included): the name, the password, then OK.
  void attempt(const QString& name, const QString& password) {
    // The texts are captured by value because the step is played later, inside run().
    steps_.add([name, password] { testing::TypeLogin(name, password); });
  }
  void cancel() { steps_.add(testing::CancelLogin); }
  // Shows the login and plays the steps on the window shown last.
  int run(bool adminOnly) {
    // A new window for each run: what one run leaves to the next comes from the database, the
    // settings or config_, not from the fields. The result is 1 after an accepted login and 2
    // after a cancelled one.
    TfmLogin login(config_, data());
    steps_.start();
    const int result = login.ShowModal(adminOnly);
    steps_.stop();
    EXPECT_TRUE(steps_.empty()) << "the login closed before every step was played";
    return result;
  }
  int wrongMessages() const {
    int n = 0;
    for (const auto& r : responder_.asked()) n += r.text == kWrong;
    return n;
  }

  platform::ScriptedResponder responder_;
  // The first function tells whether a login is up. The second cancels in a loop because logins
  // can be nested and each cancel closes one.
  vard99::testing::ModalSteps steps_{[] { return CurrentLogin() != nullptr; },
                                     [] {
                                       while (CurrentLogin() != nullptr) testing::CancelLogin();
                                     }};
};

TEST_P(TfmLoginTest, OnlyTheRightPasswordInItsCaseLetsTheUserIn) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  // An unknown name, then the wrong case, then the right password: two refusals with the window
  // still open, and the third attempt closes it with 1. The name "admin" finds ADMIN, so case
  // counts for the password only.
  attempt("nobody", "Podo2026");
  attempt("admin", "podo2026");
  attempt("admin", "Podo2026");
  EXPECT_EQ(run(false), 1);
  EXPECT_EQ(wrongMessages(), 2);
  for (const auto& r : responder_.asked()) EXPECT_EQ(r.text.find("Podo2026"), std::string::npos);
}

TEST_P(TfmLoginTest, PunctuationInThePasswordFieldAddsNothing) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  steps_.add([] {
    CurrentLogin()->findChild<QLineEdit*>("eLogin")->setText("ADMIN");
    auto* field = CurrentLogin()->findChild<QLineEdit*>("ePassWd");
    // The commas, semicolon, dash, dot and blank drop out and leave "Podo202". The é adds nothing,
    // and the 6 completes "Podo2026": eight characters, hence eight stars.
    QTest::keyClicks(field, "Po,d;o-2.0 2");
    // The é is sent as an event that carries its own text, the way a key of a French keyboard
    // delivers it.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(field, &accented);
    QTest::keyClicks(field, "6");
    EXPECT_EQ(field->text(), "********");
  });
  // Backspace takes the last character back.
  steps_.add([] {
    auto* field = CurrentLogin()->findChild<QLineEdit*>("ePassWd");
    // The 7 makes nine characters and Backspace brings back eight. If the filter swallowed
    // Backspace as well, "Podo20267" would be refused and the login would not return 1.
    QTest::keyClicks(field, "7");
    QTest::keyClick(field, Qt::Key_Backspace);
    CurrentLogin()->findChild<QPushButton*>("B_OK")->click();
  });
  EXPECT_EQ(run(false), 1);
}

TEST_P(TfmLoginTest, AWrongPasswordIsClearedSoTheNextOneIsTypedAfresh) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  attempt("ADMIN", "podo2026");
  // Typed straight after the refusal, without emptying the field by hand.
  steps_.add([] {
    auto* field = CurrentLogin()->findChild<QLineEdit*>("ePassWd");
    // A text left in place would turn the next entry into "podo2026Podo2026" and cause a second
    // refusal.
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "Podo2026");
    CurrentLogin()->findChild<QPushButton*>("B_OK")->click();
  });
  EXPECT_EQ(run(false), 1);
  EXPECT_EQ(wrongMessages(), 1);
}

TEST_P(TfmLoginTest, AnExpiredAccountIsRefusedOnlyInEditionOne) {
  config_.EditionCode = 1;
  addUser("DUPONT", HashPassword("abc1"));
  // Yesterday, so the account is already out of date whatever day the test runs.
  ASSERT_OK(db().execute("UPDATE \"Users\" SET \"EXPIRE_DATE\" = ? WHERE \"NOM\" = 'DUPONT'",
                         {QDate::currentDate().addDays(-1)}));
  attempt("dupont", "abc2");  // a wrong password tells nothing of the expiry
  attempt("dupont", "abc1");
  cancel();
  // Neither refusal closes the window, so the cancel is what ends the run, with 2.
  EXPECT_EQ(run(false), 2);
  ASSERT_EQ(responder_.asked().size(), 2u);
  EXPECT_EQ(responder_.asked()[0].text, kWrong);
  EXPECT_EQ(responder_.asked()[1].text, "Votre compte a expiré");

  // Expired without a password: no new one is asked.
  addUser("VIDE", "");
  ASSERT_OK(db().execute("UPDATE \"Users\" SET \"EXPIRE_DATE\" = ? WHERE \"NOM\" = 'VIDE'",
                         {QDate::currentDate().addDays(-1)}));
  // An empty password would normally lead to the prompts for a new one. The expiry is looked at
  // before that, so nothing is stored.
  attempt("vide", "");
  cancel();
  EXPECT_EQ(run(false), 2);
  // The responder still holds the messages of the first run, so only the last one is looked at.
  EXPECT_EQ(responder_.asked().back().text, "Votre compte a expiré");
  EXPECT_EQ(stored("VIDE"), "");

  // Other editions: expiry dates do not count.
  config_.EditionCode = 0;
  // The expiry date is still yesterday; only the edition differs from the refused attempt.
  attempt("dupont", "abc1");
  EXPECT_EQ(run(false), 1);
  // Back to the edition that looks at expiry, or the missing date below would prove nothing.
  config_.EditionCode = 1;

  // No expiry date: never expires.
  ASSERT_OK(db().execute("UPDATE \"Users\" SET \"EXPIRE_DATE\" = NULL WHERE \"NOM\" = 'DUPONT'"));
  attempt("dupont", "abc1");
  EXPECT_EQ(run(false), 1);
}

TEST_P(TfmLoginTest, AnotherUsersNameBecomesTheLastUser) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  const int64_t key = addUser("MARTIN", HashPassword("m4rtin"));
  // The library's settings file, under whatever letter case it was saved with.
  const auto settings = config_.ProgramFolder / "VARDBOX.INI";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // login reads it. 99 is the value that must be replaced.
  std::ofstream(settings) << "[Main]\nLastUser=99\n";
  attempt("martin", "m4rtin");
  EXPECT_EQ(run(false), 1);
  EXPECT_EQ(platform::IniFile(settings).readInteger("Main", "LastUser", 0), key);
  // Where file names are case-sensitive, writing under the usual spelling would make a second
  // settings file beside the first.
  EXPECT_FALSE(std::filesystem::exists(config_.ProgramFolder / "Vardbox.ini"));
  EXPECT_EQ(VDGetLastUser(), key);  // the library's copy, which it saves with its settings
  // The next showing offers that user.
  steps_.add([] { EXPECT_EQ(CurrentLogin()->findChild<QLineEdit*>("eLogin")->text(), "MARTIN"); });
  cancel();
  EXPECT_EQ(run(false), 2);
}

TEST_P(TfmLoginTest, TheCaretStartsInTheFirstFieldToFill) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  const int64_t key = addUser("MARTIN", HashPassword("m4rtin"));
  const auto settings = config_.ProgramFolder / "Vardbox.ini";
  // No last user known (a first start), then MARTIN's.
  const struct {
    // 12345 stands for a key that belongs to no user, so there is no name to offer and the caret
    // goes to the name. MARTIN's key fills the name in and leaves the password to type.
    int lastUser;
    const char* focused;
  } cases[] = {{12345, "eLogin"}, {static_cast<int>(key), "ePassWd"}};
  for (const auto& c : cases) {
    // Opening the stream empties the file, so each case starts with its own LastUser line alone.
    std::ofstream(settings) << "[Main]\nLastUser=" << c.lastUser << "\n";
    QString focused;
    // The focus is read inside the step because the window exists only during run(); `focused`
    // outlives that call, so a reference is enough.
    steps_.add([&focused] {
      QWidget* field = CurrentLogin()->focusWidget();
      focused = field != nullptr ? field->objectName() : QString();
    });
    cancel();
    EXPECT_EQ(run(false), 2);
    EXPECT_EQ(focused, c.focused) << c.lastUser;
  }
}

TEST_P(TfmLoginTest, AnEmptyPasswordAsksANewOneTwiceAndStoresItsHash) {
  ASSERT_EQ(stored("ADMIN"), "");
  // Two answers for two prompts: the new password and its repetition, each in the second text of
  // the answer.
  responder_.answer(Answer::Ok, "", "Podo2026").answer(Answer::Ok, "", "Podo2026");
  attempt("ADMIN", "");
  EXPECT_EQ(run(false), 1);
  EXPECT_EQ(stored("ADMIN").rfind("$argon2id$", 0), 0u);
  // No answers are queued now: the stored hash must let the user in without asking for a new
  // password.
  attempt("ADMIN", "Podo2026");
  EXPECT_EQ(run(false), 1);

  // Two different texts store nothing.
  setPassword("ADMIN", "");
  // The texts differ in their last digit only. The login stays open after that, which is why a
  // cancel follows.
  responder_.answer(Answer::Ok, "", "Podo2026").answer(Answer::Ok, "", "Podo2027");
  attempt("ADMIN", "");
  cancel();
  EXPECT_EQ(run(false), 2);
  EXPECT_EQ(stored("ADMIN"), "");
}

TEST_P(TfmLoginTest, ALegacyValueIsReplacedOnlyAfterAnAdministratorLogin) {
  setPassword("ADMIN", HashPassword("Podo2026"));
  // This value lacks the hash marker, so no typed password can be compared with it.
  addUser("TESTA", "Kqf2x");
  // The attempt opens a second login, for an administrator, over the first. Cancelling it returns
  // to the first window, where the same attempt is made again; ADMIN's password then leads to the
  // two prompts for the new one.
  attempt("TESTA", "abc");
  cancel();  // the administrator's login, cancelled
  attempt("TESTA", "abc");
  attempt("ADMIN", "Podo2026");
  responder_.answer(Answer::Ok, "", "Neuf1").answer(Answer::Ok, "", "Neuf1");
  EXPECT_EQ(run(false), 1);
  EXPECT_TRUE(PasswordMatches("Neuf1", stored("TESTA")));
  // What was typed for TESTA is not reported as wrong, since it could not be checked.
  EXPECT_EQ(wrongMessages(), 0);
}

TEST_P(TfmLoginTest, ANarrowPasswordColumnStoresNothing) {
  ASSERT_OK(db().changeFieldWidth("Users", "PASS_WD", 30));
  // Both answers agree, so the column width is the only thing left to stop the new password.
  responder_.answer(Answer::Ok, "", "Podo2026").answer(Answer::Ok, "", "Podo2026");
  attempt("ADMIN", "");
  cancel();
  EXPECT_EQ(run(false), 2);
  EXPECT_EQ(stored("ADMIN"), "");
  bool told = false;
  for (const auto& r : responder_.asked()) told |= r.text.find("mise à jour") != std::string::npos;
  EXPECT_TRUE(told);
}

INSTANTIATE_PROGRAM_DB_TEST(TfmLoginTest);

TEST(LoginAtStart, OnlyFrenchInstallationsOtherThanTheEditionWithoutAccountsAsk) {
  // Language 12 with edition 7, and language 9 with edition 0, each miss one condition, which
  // shows that both are needed.
  const struct {
    int language;
    uint8_t edition;
    bool asked;
  } cases[] = {{12, 0, true}, {12, 1, true}, {12, 7, false}, {9, 0, false}, {9, 7, false}};
  for (const auto& c : cases) {
    Configuration config;
    config.Language = c.language;
    config.EditionCode = c.edition;
    // The edition is cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(LoginAskedAtStart(config), c.asked) << c.language << " " << int(c.edition);
  }
}

}  // namespace
}  // namespace vard99
