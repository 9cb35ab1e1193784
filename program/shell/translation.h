// The interface language: a Windows primary language identifier (12 French, the
// language the program is written in) selects a translation file when one is installed.
// Numbers and dates keep the system's locale.
#pragma once

#include <QString>

namespace vard99 {

// The two-letter language code of a primary language identifier; empty when unknown.
QString LanguageCode(int language);

// Installs "vard99_<code>.qm" from the translations/ folder beside the executable,
// replacing the one installed before; false when there is none (the French texts stay).
bool SelectLanguage(int language);

}  // namespace vard99
