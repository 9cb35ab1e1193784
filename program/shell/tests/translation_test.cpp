// The languages a practice can choose: French, and those with a translation file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "shell/translation.h"

namespace vard99 {
namespace {

namespace fs = std::filesystem;

TEST(Languages, FrenchComesFirstThenTheInstalledTranslationsByIdentifier) {
  QTemporaryDir dir;
  const fs::path folder = dir.path().toStdString();
  EXPECT_EQ(AvailableLanguages(folder), std::vector<int>{12});
  for (const char* file : {"vard99_it.qm", "vard99_de.qm", "vard99_fr.qm", "vard99_xx.qm",
                           "harvel_es.qm", "vard99_nl.ts"})
    std::ofstream(folder / file) << "";
  fs::create_directory(folder / "vard99_pl.qm");  // not a file
  EXPECT_EQ(AvailableLanguages(folder), (std::vector<int>{12, 7, 16}));
  EXPECT_EQ(LanguageName(7), "Deutsch");
  EXPECT_EQ(LanguageName(12), "Français");
  EXPECT_EQ(LanguageName(10), "Español");
  EXPECT_EQ(LanguageName(3), "");
}

}  // namespace
}  // namespace vard99
