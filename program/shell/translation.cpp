/*
 * Maps numeric language identifiers to codes and names through one table, finds the matching
 * translation files and swaps the installed translators. Two file-level pointers hold the
 * program's translator and the toolkit's; SelectLanguage removes and deletes the old ones before
 * it tries to load others. AvailableLanguages looks for the same file name that SelectLanguage
 * loads, so the two must change together. AdoptProgramLocale is separate and concerns regional
 * formats.
 */
#include "shell/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/numeric_locale.h"

namespace vard99 {

namespace {

constexpr int kFrench = 12;
QTranslator* installed = nullptr;
QTranslator* toolkitInstalled = nullptr;
std::filesystem::path testFolder;

// Must be at least the highest key of KnownLanguages, or AvailableLanguages would not offer the
// languages above it.
constexpr int kHighestLanguage = 31;

}  // namespace

namespace {

struct KnownLanguage {
  const char* code;
  const char* name;  // in the language itself
};

// Primary language identifiers of the languages a practice may choose.
const std::map<int, KnownLanguage>& KnownLanguages() {
  // Identifiers have gaps (2, 3 and 13 for instance); a lookup of one of these gives an empty code
  // and name.
  static const std::map<int, KnownLanguage> languages = {
      {1, {"ar", "العربية"}},     {4, {"zh", "中文"}},          {5, {"cs", "Čeština"}},
      {6, {"da", "Dansk"}},       {7, {"de", "Deutsch"}},      {8, {"el", "Ελληνικά"}},
      {9, {"en", "English"}},     {10, {"es", "Español"}},     {11, {"fi", "Suomi"}},
      {12, {"fr", "Français"}},   {14, {"hu", "Magyar"}},      {16, {"it", "Italiano"}},
      {17, {"ja", "日本語"}},     {18, {"ko", "한국어"}},      {19, {"nl", "Nederlands"}},
      {20, {"nb", "Norsk"}},      {21, {"pl", "Polski"}},      {22, {"pt", "Português"}},
      {24, {"ro", "Română"}},     {25, {"ru", "Русский"}},     {29, {"sv", "Svenska"}},
      {31, {"tr", "Türkçe"}}};
  return languages;
}

}  // namespace

QString LanguageCode(int language) {
  const auto it = KnownLanguages().find(language);
  return it == KnownLanguages().end() ? QString() : QString::fromLatin1(it->second.code);
}

std::filesystem::path TranslationFolder() {
  return testFolder.empty() ? platform::executableFolder() / "translations" : testFolder;
}

void SetTranslationFolderForTests(const std::filesystem::path& folder) {
  testFolder = folder;
}

// A folder holding vard99_de.qm and vard99_en.qm gives {12, 7, 9}: French needs no file and leads,
// the others follow in rising order.
std::vector<int> AvailableLanguages(const std::filesystem::path& folder) {
  std::vector<int> languages = {kFrench};
  for (int language = 1; language <= kHighestLanguage; ++language) {
    const QString code = LanguageCode(language);
    // With an error code, a missing or unreadable folder counts as no file instead of throwing.
    std::error_code ec;
    if (language != kFrench && !code.isEmpty() &&
        std::filesystem::is_regular_file(folder / ("vard99_" + code.toStdString() + ".qm"), ec))
      languages.push_back(language);
  }
  return languages;
}

QString LanguageName(int language) {
  const auto it = KnownLanguages().find(language);
  return it == KnownLanguages().end() ? QString() : QString::fromUtf8(it->second.name);
}

namespace {

// The old translator goes before the new one is tried, so an unknown code or a missing file leaves
// Qt's built-in English texts.
void SelectToolkitLanguage(QCoreApplication* app, const QString& code) {
  if (toolkitInstalled != nullptr) {
    QCoreApplication::removeTranslator(toolkitInstalled);
    delete toolkitInstalled;
    toolkitInstalled = nullptr;
  }
  if (code.isEmpty()) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + code,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  toolkitInstalled = translator.release();
  toolkitInstalled->setParent(app);
  QCoreApplication::installTranslator(toolkitInstalled);
}

}  // namespace

bool SelectLanguage(int language) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // Runs ahead of the early return for French, which has no program file but still needs the
  // toolkit's own translation.
  SelectToolkitLanguage(app, LanguageCode(language));
  // Removed before the code is examined, so that a return to French uncovers the source texts.
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  const QString code = LanguageCode(language);
  // False is the normal result for French, not a failure.
  if (code.isEmpty() || code == QLatin1String("fr")) return false;
  auto translator = std::make_unique<QTranslator>();
  const QString folder =
      QString::fromStdString(TranslationFolder().string());
  if (!translator->load(QStringLiteral("vard99_") + code, folder)) return false;
  // The application becomes the owner; the plain pointer is kept so that the next selection can
  // remove and delete it.
  installed = translator.release();
  installed->setParent(app);
  return QCoreApplication::installTranslator(installed);
}

void AdoptProgramLocale() {
  if (QLocale::system().language() == QLocale::C) {
    // Systems spell the UTF-8 suffix differently, so both names are tried. The toolkit changes
    // only once the C library has accepted one; if neither is installed, both keep their locale.
    for (const char* name : {"fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        break;
      }
    }
  }
  // The views take their separator from the toolkit's locale; the files keep the point.
  platform::keepNumbersInCLocale();
}

}  // namespace vard99
