// The characters a password may hold, for every field where one is typed (the login,
// the input box asking for a new one).
#pragma once

#include <QChar>

namespace vard99 {

// Those the login's password field accepts: ASCII letters and digits.
inline bool PasswordCharAccepted(QChar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace vard99
