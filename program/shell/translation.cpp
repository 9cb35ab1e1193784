#include "shell/translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <map>
#include <memory>

#include "platform/files.h"

namespace vard99 {

namespace {

constexpr int kFrench = 12;
QTranslator* installed = nullptr;
std::filesystem::path testFolder;

constexpr int kHighestLanguage = 31;

}  // namespace

QString LanguageCode(int language) {
  // Primary language identifiers of the languages a practice may choose.
  static const std::map<int, const char*> codes = {
      {1, "ar"},  {5, "cs"},  {6, "da"},  {7, "de"},  {8, "el"},  {9, "en"},  {10, "es"},
      {11, "fi"}, {12, "fr"}, {14, "hu"}, {16, "it"}, {17, "ja"}, {18, "ko"}, {19, "nl"},
      {20, "nb"}, {21, "pl"}, {22, "pt"}, {24, "ro"}, {25, "ru"}, {29, "sv"}, {31, "tr"},
      {4, "zh"}};
  const auto it = codes.find(language);
  return it == codes.end() ? QString() : QString::fromLatin1(it->second);
}

std::filesystem::path TranslationFolder() {
  return testFolder.empty() ? platform::executableFolder() / "translations" : testFolder;
}

void SetTranslationFolderForTests(const std::filesystem::path& folder) {
  testFolder = folder;
}

std::vector<int> AvailableLanguages(const std::filesystem::path& folder) {
  std::vector<int> languages = {kFrench};
  for (int language = 1; language <= kHighestLanguage; ++language) {
    const QString code = LanguageCode(language);
    std::error_code ec;
    if (language != kFrench && !code.isEmpty() &&
        std::filesystem::is_regular_file(folder / ("vard99_" + code.toStdString() + ".qm"), ec))
      languages.push_back(language);
  }
  return languages;
}

QString LanguageName(int language) {
  QString name = QLocale(LanguageCode(language)).nativeLanguageName();
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

bool SelectLanguage(int language) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  const QString code = LanguageCode(language);
  if (code.isEmpty() || code == QLatin1String("fr")) return false;
  auto translator = std::make_unique<QTranslator>();
  const QString folder =
      QString::fromStdString(TranslationFolder().string());
  if (!translator->load(QStringLiteral("vard99_") + code, folder)) return false;
  installed = translator.release();
  installed->setParent(app);
  return QCoreApplication::installTranslator(installed);
}

}  // namespace vard99
