// The branding of an installation: for each plate family an ordered list of branding
// pictures; the first one installed in the program folder names the edition.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/plate_family.h"

namespace vard99 {

struct BrandingRow {
  const char* file;       // looked for in the program folder
  int editionCode;        // 200 stands for edition 22 with the light splash
  const char* title;      // nullptr: the family's title
  const char* picture;    // splash picture; nullptr: the branding file itself
  const char* versionSuffix;
  int labelsTop;          // top of the version labels; 0: as designed
};

// The rows of a family, in the order they are tried.
const std::vector<BrandingRow>& BrandingRows(PlateFamilyCode plateFamily);

struct Branding {
  bool found = false;  // false: this family's installation lacks its branding file
  uint8_t editionCode = 0;
  QString title;       // application title
  std::filesystem::path splashPicture;  // empty: no picture of the branding
  std::string versionSuffix;
  int labelsTop = 0;
  bool lightSplash = false;
};

// The branding of the first row whose file exists. Families 1 and 4 without one keep
// edition 0; the others are not found then.
Branding ChooseBranding(PlateFamilyCode plateFamily, const std::filesystem::path& programFolder);

// The family's application title before its branding row applies.
QString FamilyTitle(PlateFamilyCode plateFamily);

// The reports' footer line of edition 0, naming the software's maker.
QString MakerFooterText();

}  // namespace vard99
