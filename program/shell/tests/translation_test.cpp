// The languages a practice can choose: French, and those with a translation file.
#include "shell/translation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/numeric_locale.h"
#include "platform/tests/qt_test_app.h"
#include "platform/text.h"
#include "shell/date_text.h"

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

TEST(Languages, TheToolkitsOwnTextsFollowTheInterfaceLanguage) {
  platform::testing::qtApp();  // the translators belong to the application
  const struct {
    int language;
    const char* cancel;
    const char* yes;
  } cases[] = {{12, "Annuler", "&Oui"}, {7, "Abbrechen", "&Ja"}, {12, "Annuler", "&Oui"}};
  for (const auto& c : cases) {
    SelectLanguage(c.language);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel))
        << c.language;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.yes))
        << c.language;
  }
}

// Puts back the locale of the test process after the program took one.
class ProgramLocale : public ::testing::Test {
 protected:
  void TearDown() override {
    std::setlocale(LC_ALL, runtime_.c_str());
    QLocale::setDefault(QLocale::system());
    platform::setUserDecimalSeparator(0);
  }
  const std::string runtime_ = std::setlocale(LC_ALL, nullptr);
};

TEST_F(ProgramLocale, DatesKeepTheirSeparatorsAndOneDecimalSeparatorServesEveryView) {
  AdoptProgramLocale();
  const QDate day(2026, 12, 16);
  // The grids write their dates in the default locale's short format.
  const QString grid = QLocale().toString(day, QLocale::ShortFormat);
  const std::string program = FormatDate(day, SystemShortDateFormat());
  if (QLocale::system().language() == QLocale::C) {
    EXPECT_EQ(grid, "16/12/2026");
    EXPECT_EQ(program, "16/12/2026");
  } else {
    EXPECT_EQ(QLocale().name(), QLocale::system().name()) << "a system locale is kept";
  }
  EXPECT_EQ(program, grid.toStdString()) << "titles, reports and grids write a date alike";
  EXPECT_EQ(QString(QChar::fromLatin1(platform::systemDecimalSeparator())),
            QLocale().decimalPoint())
      << "the views formatted by the toolkit and by the C library agree";
}

// A French environment gives the C library French numbers when the application object
// starts; the program keeps them in "C" for its files and shows the toolkit's separator.
TEST_F(ProgramLocale, AFrenchEnvironmentKeepsTheCLibrarysNumbersWithAPoint) {
  for (const char* name : {"fr_FR.UTF-8", "C"}) {
    SCOPED_TRACE(name);
    if (std::setlocale(LC_ALL, name) == nullptr) GTEST_SKIP() << "no French locale";
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AdoptProgramLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 133.4);
    EXPECT_STREQ(text, "133.4") << "what a C routine writes into a file";
    EXPECT_EQ(platform::systemDecimalSeparator(), ',') << "what the views show";
    EXPECT_EQ(platform::formatNumber("%.1f", 133.4), "133,4");
    EXPECT_EQ(platform::formatNumber("%.1f", 133.4, platform::DecimalSeparator::Dot), "133.4");
  }
}

}  // namespace
}  // namespace vard99
