// The report composer's item kinds by name: the numbers its layout files, the report's
// slot table and the letter editor's footprint nodes share.
#pragma once

namespace vard99 {

// Unscoped, so that a kind stays the plain number the files and tables hold.
enum ComposerItemKind : int {
  // Footprints drawn by the library: the whole image or the left foot, the right foot.
  kItemLeftNormal = 7,
  kItemLeftIso = 8,
  kItemLeftCentres = 9,
  kItemLeft3D = 10,
  kItemRightNormal = 11,
  kItemRightIso = 12,
  kItemRightCentres = 13,
  kItemRight3D = 14,
  kItemRightImpulse = 15,
  kItemRightContactTime = 16,
  kItemLeftImpulse = 17,
  kItemLeftContactTime = 18,
  // Texts the composer report fills.
  kItemPatientNote = 19,
  kItemExamNote = 20,
  kItemMeasureNote = 21,
  kItemResults = 22,
  kItemPersonalNoteWide = 23,
  kItemPersonalNoteNarrow = 24,
  kItemRightResults = 25,
  kItemTwoResults = 26,
  kItemFftResults = 63,
  kItemPostureResults = 64,
};

}  // namespace vard99
