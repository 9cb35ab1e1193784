// The user editor on both engines: new users, renames, new passwords, deletions and the
// closing actions, answered through the scripted responder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "accounts/password_hash.h"
#include "accounts/tfm_user.h"
#include "platform/prompt.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "shell/tests/login_steps.h"
#include "shell/tests/modal_steps.h"
#include "shell/tests/program_db_fixture.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"

namespace vard99 {
namespace {

using platform::Answer;
namespace db = platform::db;

constexpr const char* kNameTaken = "Référence existante !";

// The agenda windows as far as the editor reaches them.
class UserListsStandIn : public QWidget {
  Q_OBJECT

 public:
  // Q_INVOKABLE makes these callable by name, without a base class shared with the real windows.
  // The names and argument types must therefore stay the same as the ones the caller uses.
  Q_INVOKABLE void LoadUsers() { ++loads; }
  // Keeps each argument, so the test sees how often the grid was rebuilt and in which way.
  Q_INVOKABLE void BuildGrid(bool keepRows) { grids.push_back(keepRows); }
  int loads = 0;
  std::vector<bool> grids;
};

// The editor is driven through its click handlers and keys, its prompts are answered by the
// responder, and the outcome is read back from the database. One editor lives through each test,
// so repeated clicks also show what it carries over from one to the next.
class TfmUserTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::setResponderForTests(&responder_);
    // Made after the base SetUp, because it works on that database's tables.
    editor_ = std::make_unique<TfmUser>(config_, data());
  }
  void TearDown() override {
    // The editor goes before the database it uses. After a skipped SetUp it is null and this does
    // nothing.
    editor_.reset();
    ProgramDbTest::TearDown();
    platform::setResponderForTests(nullptr);
  }

  struct UserRow {
    int64_t key = 0;
    std::string stored;
    QDate expires;
  };
  // Reads the row with its own query instead of through tUser, so it sees what was stored and
  // leaves the editor's current record where it is. No value means no such user.
  std::optional<UserRow> user(const std::string& name) {
    db::ResultSet rs;
    EXPECT_OK(db().query(
        "SELECT \"PK_USE\", \"PASS_WD\", \"EXPIRE_DATE\" FROM \"Users\" WHERE \"NOM\" = ?", {name},
        &rs));
    if (rs.rows.empty()) return std::nullopt;
    return UserRow{rs.rows[0][0].asInt64(), rs.rows[0][1].asString(), rs.rows[0][2].asDate()};
  }
  // Moves the shared table to the user that the next click will act on.
  void onUser(const std::string& name) { ASSERT_TRUE(data().tUser.locate("NOM", db::Value(name))); }
  bool told(const std::string& text) const {
    for (const auto& r : responder_.asked())
      if (r.text == text) return true;
    return false;
  }
  // The box is a child of the editor and can still be examined after its prompt was answered.
  TfmInputBox* inputBox() { return editor_->findChild<TfmInputBox*>(); }

  platform::ScriptedResponder responder_;
  std::unique_ptr<TfmUser> editor_;
};

TEST_P(TfmUserTest, ANewUserGetsAHashAndTheExpiryOfItsEdition) {
  const QDate today = QDate::currentDate();
  // In edition 1 a new account lasts 90 days; in edition 0 it gets the far date 2050-01-01.
  const struct {
    const char* name;
    int edition;
    QDate expires;
  } cases[] = {
      {"Lemoine", 1, today.addDays(90)},
      {"Garnier", 0, QDate(2050, 1, 1)},
  };
  const int64_t before = count("Users");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The edition changes while the editor is already open, so the expiry must follow the edition
    // at the time of the click.
    config_.EditionCode = static_cast<uint8_t>(c.edition);
    // Dash, dot and blank are dropped from a password, as the login would drop them.
    responder_.answer(Answer::Ok, c.name, "se-cr.et 42");
    editor_->B_NewClick();
    // Names are stored in capitals: "Lemoine" becomes LEMOINE.
    const auto row = user(QString(c.name).toUpper().toStdString());
    ASSERT_TRUE(row);
    // "se-cr.et 42" loses its dash, dot and blank and becomes "secret42". Hashing the text as
    // typed would give a password the login field cannot produce.
    EXPECT_TRUE(PasswordMatches("secret42", row->stored));
    EXPECT_EQ(row->expires, c.expires);
    // The password must not remain in the box for the next user.
    EXPECT_TRUE(inputBox()->ed2emeChamp()->text().isEmpty());
  }
  EXPECT_EQ(count("Users"), before + 2);  // one row each, nothing half-written
  EXPECT_EQ(responder_.asked()[0].caption, "Utilisateurs");
  EXPECT_EQ(responder_.asked()[0].text, "Mot de passe");
  // The table is back in key order and the search still finds a name.
  EXPECT_EQ(data().tUser.indexFields(), std::vector<std::string>{"PK_USE"});
  // The search goes by name although the table is in key order, and must leave the table on the
  // match.
  editor_->SearchChange("GA");
  EXPECT_EQ(data().tUser.field("NOM").asString(), "GARNIER");
  editor_->SearchChange("L");
  EXPECT_EQ(data().tUser.field("NOM").asString(), "LEMOINE");
}

TEST_P(TfmUserTest, ANewUserWithoutPasswordIsAskedForOneAtTheLogin) {
  responder_.answer(Answer::Ok, "durand", "");
  editor_->B_NewClick();
  ASSERT_TRUE(user("DURAND"));
  // An empty text, not the hash of one: the login takes emptiness as the sign to ask for a new
  // password.
  EXPECT_EQ(user("DURAND")->stored, "");
}

TEST_P(TfmUserTest, AnExistingNameOrACancelAddsNoRow) {
  const int64_t before = count("Users");
  // "admin" becomes ADMIN, which is taken, so the comparison has to come after the change to
  // capitals.
  responder_.answer(Answer::Ok, "admin", "abc1");
  editor_->B_NewClick();
  EXPECT_TRUE(told(kNameTaken));
  // Both fields are filled in, so the cancel alone must prevent the new row.
  responder_.answer(Answer::Cancel, "NEUF", "abc1");
  editor_->B_NewClick();
  // A name made of blanks counts as no name.
  responder_.answer(Answer::Ok, "  ", "abc1");
  editor_->B_NewClick();
  EXPECT_EQ(count("Users"), before);
  // The refused attempt with ADMIN's name must not have given that account the password typed with
  // it.
  EXPECT_EQ(user("ADMIN")->stored, "");
}

TEST_P(TfmUserTest, ModifyingAdministratorKeepsItsNameAndTheFarExpiry) {
  config_.EditionCode = 1;
  onUser("ADMIN");
  // The responder returns another name even though the field is disabled, so the editor has to
  // ignore the name it gets back.
  responder_.answer(Answer::Ok, "OTHER", "Podo2026");
  editor_->B_ModClick();
  EXPECT_FALSE(inputBox()->edName()->isEnabled());
  EXPECT_EQ(responder_.asked().back().defaultValue, "ADMIN");
  const auto admin = user("ADMIN");
  ASSERT_TRUE(admin);
  // Edition 1 would give another user 90 days; the administrator keeps the far date and so cannot
  // be locked out by expiry.
  EXPECT_EQ(admin->expires, QDate(2050, 1, 1));
  EXPECT_TRUE(PasswordMatches("Podo2026", admin->stored));
  EXPECT_FALSE(user("OTHER"));
}

TEST_P(TfmUserTest, RenamingKeepsThePasswordUnlessANewOneIsTyped) {
  add("Users", {{"NOM", "TESTA"}, {"PASS_WD", "Kqf2x"}});  // a value of an older version
  const int64_t martin = add("Users", {{"NOM", "MARTIN"}, {"PASS_WD", HashPassword("m1")}});

  onUser("TESTA");
  // An empty password here means keep the present one, unlike for a new user. The older value is
  // carried over as it is, although it is not a hash.
  responder_.answer(Answer::Ok, "testb", "");
  editor_->B_ModClick();
  ASSERT_TRUE(user("TESTB"));
  EXPECT_EQ(user("TESTB")->stored, "Kqf2x");

  // A new password replaces the old value; the login can then check it.
  onUser("TESTB");
  responder_.answer(Answer::Ok, "TESTB", "Neuf1");
  editor_->B_ModClick();
  EXPECT_TRUE(PasswordMatches("Neuf1", user("TESTB")->stored));

  // Another user's name is refused and changes nothing.
  onUser("TESTB");
  // A taken name refuses the whole change: "Autre2" must not be stored either, neither for TESTB
  // nor for MARTIN.
  responder_.answer(Answer::Ok, "martin", "Autre2");
  editor_->B_ModClick();
  EXPECT_TRUE(told(kNameTaken));
  EXPECT_TRUE(PasswordMatches("Neuf1", user("TESTB")->stored));
  // The same key shows that MARTIN's own row is still there and was not replaced.
  EXPECT_EQ(user("MARTIN")->key, martin);
  EXPECT_TRUE(PasswordMatches("m1", user("MARTIN")->stored));
}

TEST_P(TfmUserTest, DeletionSparesAdministratorAndUsersWithPatients) {
  const int64_t busy = add("Users", {{"NOM", "BUSY"}});
  // The patient refers to BUSY by key, and that is what makes the user impossible to delete.
  add("Patient", {{"NOM", "Dupont"}, {"FK_USE", busy}});
  add("Users", {{"NOM", "FREE"}});
  // The order matters for FREE: the cancelled deletion comes first, since the confirmed one
  // removes the row.
  const struct {
    const char* name;
    Answer answer;
    const char* message;  // nullptr: none
    bool kept;
  } cases[] = {
      {"ADMIN", Answer::Ok, "Suppression impossible de ADMIN !", true},
      {"BUSY", Answer::Ok,
       "Cette référence est en cours d'utilisation ... Suppression impossible !", true},
      {"FREE", Answer::Cancel, nullptr, true},
      {"FREE", Answer::Ok, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    onUser(c.name);
    // Prompts pile up over the cases; this count is also the index of the first one the next click
    // brings.
    const size_t asked = responder_.asked().size();
    // ADMIN is refused without a question. An answer queued for it would stay behind and be used
    // up by BUSY's case.
    if (std::string(c.name) != "ADMIN") responder_.answer(c.answer);
    editor_->B_DelClick();
    ASSERT_GT(responder_.asked().size(), asked);
    if (std::string(c.name) != "ADMIN") {
      EXPECT_EQ(responder_.asked()[asked].text,
                "Voulez-vous vraiment supprimer " + std::string(c.name) + " ?");
    }
    if (c.message) {
      EXPECT_EQ(responder_.asked().back().text, c.message);
    } else {
      // The confirmation was the only prompt, so no message followed it.
      EXPECT_EQ(responder_.asked().size(), asked + 1);
    }
    EXPECT_EQ(user(c.name).has_value(), c.kept);
  }
}

TEST_P(TfmUserTest, ANarrowPasswordColumnStoresNothing) {
  ASSERT_OK(db().changeFieldWidth("Users", "PASS_WD", 30));
  const int64_t before = count("Users");
  // Both ways to store a password are tried, a new user and a change to an existing one. Each must
  // give up before writing, so no row is added and ADMIN stays without a password.
  responder_.answer(Answer::Ok, "NEUF", "abc1");
  editor_->B_NewClick();
  onUser("ADMIN");
  responder_.answer(Answer::Ok, "ADMIN", "abc1");
  editor_->B_ModClick();
  EXPECT_EQ(count("Users"), before);
  EXPECT_EQ(user("ADMIN")->stored, "");
  int upgrade = 0;
  for (const auto& r : responder_.asked())
    upgrade += r.text.find("mise à jour") != std::string::npos;
  // One warning for each attempt.
  EXPECT_EQ(upgrade, 2);
}

TEST_P(TfmUserTest, ClosingOnAnotherUserAsksThatUsersLoginAndReloadsTheAgendaAfterAChange) {
  auto options = std::make_unique<TfmOptions>(config_, data());
  // The windows are handed over to the application below. Moving a unique_ptr leaves the object
  // where it is, so this reference and the two raw pointers stay valid as long as the application
  // keeps the windows.
  const SettingsModel& settingsModel = options->Model();
  auto settings = std::make_unique<UserListsStandIn>();
  auto agenda = std::make_unique<UserListsStandIn>();
  auto* settingsSeen = settings.get();
  auto* agendaSeen = agenda.get();
  VardApplication app(config_);
  app.AdoptWindow("TfmOptions", std::move(options));
  app.AdoptWindow("TfmParam", std::move(settings));
  app.AdoptWindow("TfmAgenda", std::move(agenda));
  const int64_t admin = user("ADMIN")->key;
  // ADMIN is made the working user first, so that closing on MARTIN is a change of user.
  LongLived<TfmOptions>()->Edit([admin](Settings& s) { s.User = QString::number(admin); });

  const int64_t key = add("Users", {{"NOM", "MARTIN"}, {"PASS_WD", HashPassword("m4rtin")}});
  // The row was added outside tUser, which has to be read again before MARTIN can be found in it.
  ASSERT_OK(data().tUser.refresh());
  onUser("MARTIN");
  editor_->show();
  // F5 runs the closing actions with the window left open: MARTIN's login is asked, his
  // name given and fixed. Cancelled, or with a wrong password, ADMIN stays.
  QStringList namesShown;
  testing::ModalSteps steps([] { return testing::CurrentLogin() != nullptr; },
                            [] { testing::CancelLogin(); });
  steps.add([&namesShown] {
    auto* name = testing::CurrentLogin()->findChild<QLineEdit*>("eLogin");
    // The read-only state is put into the text, so one comparison checks both the offered name and
    // that it cannot be changed.
    namesShown << name->text() + (name->isReadOnly() ? " fixed" : "");
    testing::CancelLogin();
  });
  steps.start();
  QTest::keyClick(editor_.get(), Qt::Key_F5);
  steps.stop();
  EXPECT_EQ(namesShown, QStringList{"MARTIN fixed"});
  EXPECT_EQ(settingsModel.Values().User.toLongLong(), admin);
  EXPECT_TRUE(editor_->isVisible());

  // A wrong password leaves the login open, hence the second step to cancel it.
  steps.add([] { testing::TypeLogin("MARTIN", "wrong"); });
  steps.add([] { testing::CancelLogin(); });
  steps.start();
  QTest::keyClick(editor_.get(), Qt::Key_F5);
  steps.stop();
  EXPECT_EQ(settingsModel.Values().User.toLongLong(), admin);

  // His password: MARTIN works now. Nothing changed: no reload.
  steps.add([] { testing::TypeLogin("MARTIN", "m4rtin"); });
  steps.start();
  QTest::keyClick(editor_.get(), Qt::Key_F5);
  steps.stop();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(settingsModel.Values().User.toLongLong(), key);
  // Changing the working user is not a change to the list of users, so the agenda is left alone.
  EXPECT_EQ(agendaSeen->loads, 0);

  // F2 creates a user and stays on it; closing asks DUPONT's login, cancelled: MARTIN
  // stays, and both lists are reloaded and the agenda's grid rebuilt.
  responder_.answer(Answer::Ok, "dupont", "d1");
  QTest::keyClick(editor_.get(), Qt::Key_F2);
  ASSERT_TRUE(user("DUPONT"));
  // The login asked here is DUPONT's, the user just created and still current in the table.
  steps.add([] { testing::CancelLogin(); });
  steps.start();
  editor_->reject();
  steps.stop();
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(editor_->isVisible());
  EXPECT_EQ(settingsModel.Values().User.toLongLong(), key);
  // One reload each, though the editor ran its closing actions several times: only the last
  // followed a change.
  EXPECT_EQ(settingsSeen->loads, 1);
  EXPECT_EQ(agendaSeen->loads, 1);
  EXPECT_EQ(agendaSeen->grids, std::vector<bool>{false});
}

INSTANTIATE_PROGRAM_DB_TEST(TfmUserTest);

}  // namespace
}  // namespace vard99

#include "test_tfm_user.moc"
