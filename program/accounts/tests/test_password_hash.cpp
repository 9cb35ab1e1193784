// Stored passwords: Argon2id hashes, checked against the width the database reports.
#include <gtest/gtest.h>

#include "platform/prompt.h"
#include "accounts/password_hash.h"
#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

TEST(PasswordHashTest, AHashMatchesOnlyItsOwnPasswordInTheSameCase) {
  const std::string hash = HashPassword("Podo2026");
  EXPECT_TRUE(IsPasswordHash(hash));
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  // The hash must not carry the password in clear.
  EXPECT_EQ(hash.find("Podo2026"), std::string::npos);
  EXPECT_TRUE(PasswordMatches("Podo2026", hash));
  EXPECT_FALSE(PasswordMatches("podo2026", hash));
  EXPECT_FALSE(PasswordMatches("", hash));
  // A new salt each time.
  EXPECT_NE(HashPassword("Podo2026"), hash);
}

TEST(PasswordHashTest, AValueThatIsNotAHashNeverMatches) {
  // Each value is also typed as the password, so a plain comparison of the two texts would accept
  // them all. "$argon2i$x" parts from the marker at its ninth character, '$' instead of 'd'.
  for (const std::string stored : {"", "Podo2026", "$argon2i$x", "Kqf`2/2:"}) {
    EXPECT_FALSE(IsPasswordHash(stored)) << stored;
    EXPECT_FALSE(PasswordMatches(stored, stored)) << stored;
  }
}

TEST(PasswordHashTest, OnlyLettersAndDigitsAreAccepted) {
  // The ends of the three ranges a-z, A-Z and 0-9.
  for (QChar c : QString("azAZ09")) EXPECT_TRUE(PasswordCharAccepted(c)) << int(c.unicode());
  // The é shows that being a letter is not enough: accented ones are refused too.
  for (QChar c : QString::fromUtf8("-. ,;é$")) EXPECT_FALSE(PasswordCharAccepted(c)) << int(c.unicode());
}

class PasswordColumnTest : public ProgramDbTest {};

TEST_P(PasswordColumnTest, AHashIsStoredOnlyWhereTheColumnHoldsIt) {
  platform::ScriptedResponder responder;
  platform::setResponderForTests(&responder);
  const std::string hash = HashPassword("Podo2026");
  EXPECT_TRUE(PasswordColumnHolds(db(), hash));
  EXPECT_TRUE(responder.asked().empty());

  // Thirty characters cannot hold a hash: "$argon2id$v=19$m=65536,t=2,p=1$" alone takes 31, before
  // the salt and the hash proper.
  ASSERT_OK(db().changeFieldWidth("Users", "PASS_WD", 30));
  EXPECT_FALSE(PasswordColumnHolds(db(), hash));
  ASSERT_EQ(responder.asked().size(), 1u);
  EXPECT_NE(responder.asked()[0].text.find("mise à jour"), std::string::npos);
  // The warning shown to the user must not give the hash away.
  EXPECT_EQ(responder.asked()[0].text.find(hash), std::string::npos);
  platform::setResponderForTests(nullptr);
}

INSTANTIATE_PROGRAM_DB_TEST(PasswordColumnTest);

}  // namespace
}  // namespace vard99
