// The interface language: a Windows primary language identifier (12 French, the
// language the program is written in) selects a translation file when one is installed.
// Numbers and dates keep the system's locale.
#pragma once

#include <QString>
#include <filesystem>
#include <vector>

namespace vard99 {

// The two-letter language code of a primary language identifier; empty when unknown.
QString LanguageCode(int language);

// The folder of the translation files: translations/ beside the executable.
std::filesystem::path TranslationFolder();
// Tests: another folder (empty restores the one beside the executable).
void SetTranslationFolderForTests(const std::filesystem::path& folder);

// French, then the languages that have a translation file in the folder, by their
// primary language identifiers.
std::vector<int> AvailableLanguages(const std::filesystem::path& folder = TranslationFolder());
// The language's own name ("Deutsch"); empty when unknown.
QString LanguageName(int language);

// Installs "vard99_<code>.qm" from the translation folder,
// replacing the one installed before; false when there is none (the French texts stay).
// The toolkit's own texts (file dialogs, standard buttons) follow the same language,
// French included, from the toolkit's translations.
bool SelectLanguage(int language);

// A machine without regional settings (the C locale) takes the French ones, the
// program's own, for the toolkit and the C library alike: dates as "16/12/2026" and one
// decimal separator everywhere. Any other system locale is kept.
void AdoptProgramLocale();

}  // namespace vard99
