// The stored form of a user's password: an Argon2id hash in libsodium's text form
// ("$argon2id$v=19$m=...,t=...,p=1$<salt>$<hash>"). No password is ever logged or shown.
#pragma once

#include <string>

#include "shell/password_chars.h"

namespace platform::db {
class Database;
}

namespace vard99 {

// A new salted hash of `password` (a new salt every time).
std::string HashPassword(const std::string& password);
// True when `stored` is such a hash; anything else (empty, a value of an older version)
// cannot be checked.
bool IsPasswordHash(const std::string& stored);
// True when `stored` is a hash of `typed` (letter case counts).
bool PasswordMatches(const std::string& typed, const std::string& stored);

// True when Users.PASS_WD, as wide as the database reports it, holds `hash`. Otherwise
// the user is told that the database needs its upgrade; a cut hash would lock the account.
bool PasswordColumnHolds(platform::db::Database& db, const std::string& hash);

}  // namespace vard99
