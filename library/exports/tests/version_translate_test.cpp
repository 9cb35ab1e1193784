// The version text under the system's number format, and the dictionary language.
#include <gtest/gtest.h>

#include <QLabel>

#include <string>

#include "settings/dictionary.h"
#include "forms/param_dyn_form.h"
#include "settings/library_settings.h"
#include "settings/unit_table.h"
#include "platform/tests/qt_test_app.h"
#include "settings/tests/library_home.h"
#include "settings/tests/scoped_locale.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using testing::ScopedLocale;

// Checks the version text and the dictionary switch as a host sees them. The version tests set a
// number format for their own scope and read the text back. The translation tests hand VDTranslate
// a Windows language number and look at what follows from it: dictionary index, unit labels,
// translated texts and the labels of an open dialog.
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
  // 1036 is 0x40C, the full Windows identifier of French in France, whose low part is 12. It
  // expects index 1 and not 3, so the number is matched whole.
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
  int32_t unit = 0;
  for (const auto& c : cases) {
    // The setter alone leaves the table; every call rebuilds it from the unit set.
    unit = (unit + 1) % 3;
    // The unit runs 1, 2, 0 and so on, so it differs from the previous case and a label left from
    // that case would show.
    PressureUnit = unit;
    EXPECT_TRUE(VDTranslate(c.language));
    EXPECT_EQ(DictionaryIndex(), c.index) << "language " << c.language;
    EXPECT_EQ(Units.PressureUnitLabel, unit == 1 ? "KPa" : unit == 2 ? "N/cm²" : "g/cm²")
        << "language " << c.language;
  }
}

TEST(Translate, TextsComeFromTheSelectedLanguage) {
  // Index 6 is what language 7 selects in the table above.
  AddTranslation(6, "Attente pied gauche", "Warten auf linken Fuss");
  VDTranslate(7);
  EXPECT_EQ(Translate("Attente pied gauche"), "Warten auf linken Fuss");
  EXPECT_EQ(Translate("Annuler"), "Annuler") << "a text without translation stays as written";
  VDTranslate(12);
  EXPECT_EQ(Translate("Attente pied gauche"), "Attente pied gauche");
}

TEST(Translate, TheParameterDialogIsTranslatedAgain) {
  platform::testing::qtApp();
  testing::LibraryHome home;
  CreateParamDynForm();
  ASSERT_NE(ParamDynForm(), nullptr);
  AddTranslation(1, "Durée", "Duration");
  VDTranslate(9);
  EXPECT_EQ(ParamDynForm()->labDuree->text(), "Duration");
  // Leaves the dictionary on French, not English, for whatever runs next.
  VDTranslate(12);
  ReleaseParamDynForm();
}

}  // namespace
}  // namespace vardbox
