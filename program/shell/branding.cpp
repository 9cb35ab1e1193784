/*
 * Decides which edition an installation is by looking for branding pictures in the program folder.
 * ChooseBranding starts from the family's title, walks that family's rows in order and lets the
 * first picture it finds set the edition, title, splash and version label; the rows behind it are
 * not looked at. The row tables are local statics, built on first use and handed out by reference,
 * so they stay valid while the program runs.
 */
#include "shell/branding.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/files.h"
#include "shell/plate_family.h"

namespace vard99 {

namespace {

// Given in a row as 200, stored as 22, with the light splash.
constexpr int kLightStudioCode = 200;
constexpr uint8_t kStudioEdition = 22;
// Compared with the code as it stands in the row, before 200 becomes 22, which is why the studio
// row needs its own test in ChooseBranding.
constexpr int kLightSplashEditions[] = {2, 4, 11, 17, 18, 21, 23};

}  // namespace

const std::vector<BrandingRow>& BrandingRows(PlateFamilyCode plateFamily) {
  static const std::vector<BrandingRow> standard = {
      // The edition's own name on its windows and printed pages, not the family's.
      {"vard_podo.png", 0, "Vard Podo", nullptr, "", 0},
      {"vard_sport.png", 2, "Vard Sport", nullptr, "SP", 0},
      {"vard_studio.png", kLightStudioCode, "Vard Studio", nullptr, "ST", 380},
  };
  static const std::vector<BrandingRow> posture = {
      {"vard_kelmo.png", 4, nullptr, nullptr, "KP", 0},
  };
  static const std::vector<BrandingRow> walkway = {
      {"vard_drovan.png", 0, nullptr, nullptr, "DR", 0},
  };
  static const std::vector<BrandingRow> single = {
      {"vard_melka.png", 12, "Melka", nullptr, "ML", 0},
  };
  static const std::vector<BrandingRow> shortWalkway = {
      {"vard_passoc.png", 0, nullptr, nullptr, "PS", 0},
  };
  switch (plateFamily) {
    case PlateFamilyCode::Posture:
      return posture;
    case PlateFamilyCode::Walkway:
      return walkway;
    case PlateFamilyCode::Single:
      return single;
    case PlateFamilyCode::ShortWalkway:
      return shortWalkway;
    default:
      return standard;
  }
}

QString FamilyTitle(PlateFamilyCode plateFamily) {
  switch (plateFamily) {
    case PlateFamilyCode::Posture:
      return QStringLiteral("kelmo");
    case PlateFamilyCode::Walkway:
      return QStringLiteral("Drovan");
    case PlateFamilyCode::ShortWalkway:
      return QStringLiteral("Passoc");
    case PlateFamilyCode::Single:
      return QString();  // the branding row names it
    default:
      return QStringLiteral("kostra");
  }
}

Branding ChooseBranding(PlateFamilyCode plateFamily, const std::filesystem::path& programFolder) {
  Branding branding;
  // For Single this is empty, and stays so with found false when vard_melka.png is not installed.
  branding.title = FamilyTitle(plateFamily);
  branding.found =
      plateFamily == PlateFamilyCode::Posture || plateFamily == PlateFamilyCode::ShortWalkway;
  for (const BrandingRow& row : BrandingRows(plateFamily)) {
    const auto file = platform::findFileNoCase(programFolder, row.file);
    if (!file) continue;
    branding.found = true;
    // The code 200 would fit in the byte too, so without this mapping it would be stored as 200
    // unnoticed.
    branding.editionCode =
        row.editionCode == kLightStudioCode ? kStudioEdition : uint8_t(row.editionCode);
    if (row.title != nullptr) branding.title = QString::fromUtf8(row.title);
    // Null reuses the branding file as splash, an empty string leaves the splash path empty, and
    // another name is resolved in the program folder. The rows above all hold null.
    if (row.picture == nullptr) {
      branding.splashPicture = *file;
    } else if (*row.picture != '\0') {
      branding.splashPicture = platform::resolveNoCase(programFolder, row.picture);
    }
    branding.versionSuffix = row.versionSuffix;
    branding.labelsTop = row.labelsTop;
    // The sport row (2) and the kelmo row (4) are in the list and the studio row passes by its
    // 200; rows with 0 or 12 stay without the light splash.
    branding.lightSplash =
        row.editionCode == kLightStudioCode ||
        std::find(std::begin(kLightSplashEditions), std::end(kLightSplashEditions),
                  row.editionCode) != std::end(kLightSplashEditions);
    break;
  }
  return branding;
}

// The translation is found by this context and this exact source text, so changing either one
// loses the existing translations.
QString MakerFooterText() {
  return QCoreApplication::translate("TF_Print",
                                     "Vard - analyse podologique et posturologique");
}

}  // namespace vard99
