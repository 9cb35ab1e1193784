// The version text under the system's number format, and the dictionary language.
#include <gtest/gtest.h>

#include <string>

#include "settings/dictionary.h"
#include "exports/library_seams.h"
#include "settings/tests/library_home.h"
#include "settings/tests/scoped_locale.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::ScopedLocale;

TEST(GetVersion, TwoDecimalsWithThePointOfTheCLocale) {
  ScopedLocale locale("C");
  std::string text = "old";
  VDGetVersion(&text);
  EXPECT_EQ(text, "7.20");
}

TEST(GetVersion, TwoDecimalsWithTheCommaOfTheFrenchLocale) {
  ScopedLocale locale(testing::kFrenchLocale);
  if (!locale.available()) GTEST_SKIP() << "fr_FR.UTF-8 is not installed (scripts/install-deps)";
  std::string text;
  VDGetVersion(&text);
  EXPECT_EQ(text, "7,20");
}

TEST(GetVersion, ANullStringIsLeftAlone) {
  VDGetVersion(nullptr);
}

TEST(Translate, WindowsLanguagesSelectTheirDictionaryIndex) {
  const struct {
    int32_t language;
    int32_t index;
  } cases[] = {{6, 10},
               {7, 6},
               {8, 9},
               {9, 1},
               {10, 4},
               {12, 3},
               {14, 13},
               {16, 2},
               {17, 7},
               {19, 5},
               {21, 8},
               {22, 12},
               {25, 11},
               {31, 14},
               // Unlisted languages read the first dictionary language.
               {11, 1},
               {0, 1},
               {-12, 1},
               {1036, 1}};
  testing::LibraryHome home;
  int rebuilt = 0;
  Seams().RebuildUnitTable = [&rebuilt] { ++rebuilt; };
  for (const auto& c : cases) {
    EXPECT_TRUE(VDTranslate(c.language));
    EXPECT_EQ(DictionaryIndex(), c.index) << "language " << c.language;
  }
  EXPECT_EQ(rebuilt, static_cast<int>(std::size(cases))) << "every call rebuilds the unit table";
}

TEST(Translate, TextsComeFromTheSelectedLanguage) {
  AddTranslation(6, "Attente pied gauche", "Warten auf linken Fuss");
  VDTranslate(7);
  EXPECT_EQ(Translate("Attente pied gauche"), "Warten auf linken Fuss");
  EXPECT_EQ(Translate("Annuler"), "Annuler") << "a text without translation stays as written";
  VDTranslate(12);
  EXPECT_EQ(Translate("Attente pied gauche"), "Attente pied gauche");
}

TEST(Translate, TheParameterDialogIsTranslatedAgain) {
  testing::LibraryHome home;
  bool retranslated = false;
  Seams().RetranslateParamDyn = [&retranslated] { retranslated = true; };
  VDTranslate(9);
  EXPECT_TRUE(retranslated);
}

}  // namespace
}  // namespace vardbox
