/*
 * Turns passwords into salted Argon2id texts and checks typed ones against them through libsodium.
 * The marker at the front of a stored text decides whether it is checked at all, so an empty or
 * older value matches nothing, not even itself. The column test stores nothing: it answers yes or
 * no and warns the user, so it has to run before the hash is written.
 */
#include "accounts/password_hash.h"

#include <sodium.h>

#include <stdexcept>

#include "platform/db/database.h"
#include "platform/prompt.h"

namespace vard99 {

namespace {

constexpr const char* kHashMarker = "$argon2id$";
constexpr const char* kUpgradeNeeded =
    "La base de données doit être mise à jour (programme Harvel) avant l'enregistrement "
    "d'un mot de passe. Aucun mot de passe n'a été enregistré.";

void InitSodium() {
  // sodium_init gives 1 when the library is already started, so repeated calls pass and only a
  // negative result stops the work.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

std::string HashPassword(const std::string& password) {
  InitSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("not enough memory to hash a password");
  return out;
}

bool IsPasswordHash(const std::string& stored) {
  return stored.rfind(kHashMarker, 0) == 0;
}

bool PasswordMatches(const std::string& typed, const std::string& stored) {
  if (!IsPasswordHash(stored)) return false;
  InitSodium();
  return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}

bool PasswordColumnHolds(platform::db::Database& db, const std::string& hash) {
  const auto users = db.describeTable("Users");
  // A table or field that is not found leaves this null and counts as too narrow.
  const auto* field = users ? users->field("PASS_WD") : nullptr;
  if (field != nullptr && static_cast<int>(hash.size()) <= field->width) return true;
  platform::showMessage(kUpgradeNeeded, {}, platform::PromptIcon::Warning);
  return false;
}

}  // namespace vard99
