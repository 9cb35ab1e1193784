/*
 * Keeps the composer's page as two views of one fact: each item knows the frame it is anchored at,
 * and the occupancy array knows which kind covers each frame. Place and Remove update both
 * together, so other code should go through them and not set Frame itself. A drop is checked with
 * CanDrop first and then done with Place, which does not check again. Loading a layout file
 * follows the same path, entry by entry, and saving writes only the anchors and the full-width
 * ticks.
 */
#include "reports/t_prints.h"

#include <algorithm>
#include <system_error>

#include "platform/ini.h"
#include "platform/ini_bound.h"
#include "platform/ini_save.h"

namespace vard99 {

namespace {

constexpr int kFirstFullWidth = kItemLeftNormal, kLastFullWidth = kItemLeftContactTime;
constexpr int kResults = kItemResults;
constexpr int kTwoResults = kItemTwoResults;
// Below this kind the items are photos, which a layout file never places.
constexpr int kFirstLoadable = kItemLeftNormal;
constexpr int kResultsWide = 140;  // the results picture outside the dynamic kind

bool HasFullWidthBox(int kind) {
  return kind >= kFirstFullWidth && kind <= kLastFullWidth;
}

std::string Key(int number) {
  return std::to_string(number);
}

}  // namespace

TclPrint::TclPrint(int kind, QSize pictureSize, QPoint palettePos)
    : Kind(kind),
      SizeClass(SizeClassOf(pictureSize)),
      PictureSize(pictureSize),
      PalettePos(palettePos) {}

// The limits are exact: 140 by 100 gives 4, 140 by 50 gives 2, 70 by 100 gives 3 and 70 by 50
// gives 1. A picture narrower than 70 is class 1 whatever its height.
int16_t TclPrint::SizeClassOf(QSize size) {
  if (size.width() >= 71) return size.height() >= 51 ? 4 : 2;
  if (size.width() == 70 && size.height() >= 51) return 3;
  return 1;
}

// Kinds count from 1 and entries from 0, so the kind of an item is its index plus one; lookups
// elsewhere subtract that one again.
TPrints::TPrints(const std::vector<std::pair<QSize, QPoint>>& pictures,
                 const std::array<QPoint, kComposerFrameCount>& frames)
    : frames_(frames) {
  occupancy_.fill(-1);
  items_.reserve(pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i)
    items_.emplace_back(static_cast<int>(i) + 1, pictures[i].first, pictures[i].second);
}

// Not a plain getter: the size class is derived again here from the full-width tick or the results
// picture's width, so a change to either counts only after the next call. The const Item returns
// the class as last derived. A kind outside the list makes at() throw.
TclPrint& TPrints::ItemOfKind(int kind) {
  TclPrint& item = items_.at(static_cast<size_t>(kind - 1));
  if (HasFullWidthBox(kind)) item.SizeClass = item.FullWidth ? 4 : 1;
  if (kind == kResults) item.SizeClass = item.PictureSize.width() == kResultsWide ? 2 : 1;
  return item;
}

// A frame outside the page reads as free, so this alone cannot tell whether a drop is possible;
// AllowedAt rejects such frames.
int TPrints::Occupant(int frame) const {
  return frame >= 0 && frame < kComposerFrameCount ? occupancy_[static_cast<size_t>(frame)] : -1;
}

// These anchors keep Covered inside frames 0 to 5 and on whole pairs (0-1, 2-3, 4-5). Class 3 also
// takes frame + 2, so 3 is its last anchor; class 4 takes four frames in a row, so 2 is its last,
// and 1 would split two pairs.
bool TPrints::AllowedAt(int frame, int16_t sizeClass) {
  if (frame < 0 || frame >= kComposerFrameCount) return false;
  switch (sizeClass) {
    case 1:
      return true;
    case 2:
      return frame % 2 == 0;
    case 3:
      return frame <= 3;
    case 4:
      return frame == 0 || frame == 2;
    default:
      return false;
  }
}

std::vector<int> TPrints::Covered(int frame, int16_t sizeClass) const {
  switch (sizeClass) {
    case 1:
      return {frame};
    case 2:
      return {frame, frame + 1};
    case 3:
      return {frame, frame + 2};
    case 4:
      return {frame, frame + 1, frame + 2, frame + 3};
    default:
      return {};
  }
}

// An item's own frames count as taken too: one that is already placed cannot be dropped over
// itself until it is removed.
bool TPrints::CanDrop(int frame, int kind) {
  if (kind < 1 || kind > ItemCount()) return false;
  const TclPrint& item = ItemOfKind(kind);
  if (!AllowedAt(frame, item.SizeClass)) return false;
  const auto covered = Covered(frame, item.SizeClass);
  return std::all_of(covered.begin(), covered.end(), [this](int f) { return Occupant(f) < 0; });
}

// Expects a drop that CanDrop has accepted; another item's frames would be overwritten here while
// that item still believed itself placed.
void TPrints::Place(int frame, int kind) {
  TclPrint& item = ItemOfKind(kind);
  // Has to come before the fields are set, because removal resets Frame, the menu and the box.
  if (item.Frame >= 0) RemoveKind(kind);
  item.Frame = frame;
  item.HasMenu = true;
  if (HasFullWidthBox(kind)) item.FullWidthEnabled = false;
  for (int f : Covered(frame, item.SizeClass))
    if (f >= 0 && f < kComposerFrameCount) occupancy_[static_cast<size_t>(f)] = kind;
}

// Resets the item's side only; Remove frees the frames. The full-width tick is kept, so the item
// returns to the page at the size last chosen.
void TPrints::BackToPalette(TclPrint& item) {
  item.Frame = -1;
  item.HasMenu = false;
  item.FullWidthEnabled = true;
}

// Any frame the item covers will do, not just its anchor. Frames are freed by the kind recorded in
// them, not by Covered, so a size class changed since placement leaves none behind.
void TPrints::Remove(int frame) {
  const int kind = Occupant(frame);
  if (kind < 0) return;
  TclPrint& item = items_.at(static_cast<size_t>(kind - 1));
  // The frames the item covers from its own anchor: never another item's.
  for (int& occupant : occupancy_)
    if (occupant == kind) occupant = -1;
  BackToPalette(item);
}

void TPrints::RemoveKind(int kind) {
  for (int f = 0; f < kComposerFrameCount; ++f)
    if (Occupant(f) == kind) {
      Remove(f);
      return;
    }
}

void TPrints::ClearAll() {
  for (int f = 0; f < kComposerFrameCount; ++f) Remove(f);
}

// A free frame's -1 matches no case, so callers may pass an entry as read. An unknown mode forbids
// nothing.
bool TPrints::Forbidden(int mode, int kind) {
  static constexpr int kNotes[] = {kItemPatientNote, kItemExamNote,   kItemMeasureNote,
                                   kItemResults,     kItemFftResults, kItemPostureResults};
  const bool note = std::find(std::begin(kNotes), std::end(kNotes), kind) != std::end(kNotes);
  switch (mode) {
    case 0:
    case 1:
      return kind == kTwoResults;
    case 2:
      return note;
    case 3:
      return note || kind == kTwoResults;
    default:
      return false;
  }
}

bool TPrints::RemoveIncompatible(int mode) {
  bool removed = false;
  for (int f = 0; f < kComposerFrameCount; ++f) {
    const int kind = Occupant(f);
    if (kind > 0 && Forbidden(mode, kind)) {
      Remove(f);
      removed = true;
    }
  }
  return removed;
}

bool TPrints::TemplateIncompatible(const std::filesystem::path& file, int mode) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  const platform::IniFile ini(file);
  for (int f = 0; f < kComposerFrameCount; ++f)
    if (Forbidden(mode, ini.readInteger("Rapport", Key(f), -1))) return true;
  return false;
}

bool TPrints::SaveToFile(const std::filesystem::path& file, int printMode) const {
  // One rewrite of the file: a crash leaves the old layout or the new one, never a mix.
  std::vector<platform::IniEntry> entries;
  for (int kind = kFirstFullWidth; kind <= kLastFullWidth; ++kind)
    entries.push_back({"Taille", Key(kind), Item(kind).FullWidth ? "1" : "0"});
  // Only the frame an item is anchored at names it: the frames it also covers are -1.
  for (int f = 0; f < kComposerFrameCount; ++f) {
    // A kind 7 item at full width on frame 2 is written as 7 under key 2 and -1 under keys 3 to 5;
    // loading spreads it over the four frames again.
    const int kind = Occupant(f);
    entries.push_back(
        {"Rapport", Key(f), std::to_string(kind > 0 && Item(kind).Frame == f ? kind : -1)});
  }
  entries.push_back({"Rapport", "type", std::to_string(printMode)});
  return platform::writeIniEntries(file, platform::IniFormat{}, entries);
}

bool TPrints::LoadFromFile(const std::filesystem::path& file,
                           const std::filesystem::path& mainSettings, int16_t* printMode) {
  // A file past the bound of settings files is not read: the layout stays as it was.
  if (platform::iniFileTooLarge(file)) return false;
  try {
    // From here on the former layout is gone, even if an error later makes the result false.
    ClearAll();
    const platform::IniFile ini(file);
    // The ticks are read before the frames because CanDrop and Place derive the size from them.
    for (int kind = kFirstFullWidth; kind <= kLastFullWidth; ++kind)
      ItemOfKind(kind).FullWidth = ini.readBool("Taille", Key(kind), false);
    for (int f = 0; f < kComposerFrameCount; ++f) {
      const int kind = ini.readInteger("Rapport", Key(f), -1);
      if (kind < kFirstLoadable || kind > ItemCount()) continue;
      // A hand-edited file may put an item where it cannot stand, or name it twice.
      if (Item(kind).Frame >= 0 || !CanDrop(f, kind)) continue;
      Place(f, kind);
    }
    std::error_code error;
    // A failed comparison counts as a different file, and printMode is left untouched.
    if (printMode != nullptr && !mainSettings.empty() &&
        std::filesystem::equivalent(file, mainSettings, error)) {
      // A value outside 0 to 3 becomes 0, so the cast cannot overflow.
      const int mode = ini.readInteger("Rapport", "type", 0);
      *printMode = static_cast<int16_t>(mode >= 0 && mode <= 3 ? mode : 0);
    }
    return true;
  } catch (...) {
    return false;
  }
}

QPoint TPrints::PicturePos(int kind) const {
  const TclPrint& item = Item(kind);
  return item.Frame >= 0 ? frames_[static_cast<size_t>(item.Frame)] : item.PalettePos;
}

QSize TPrints::PictureSizeNow(int kind) const {
  const TclPrint& item = Item(kind);
  if (item.Frame < 0) return item.PictureSize;
  // A 70 by 50 picture is drawn 140 by 100 in class 1 and 280 by 200 in class 4.
  return item.PictureSize * (item.SizeClass == 4 ? 4 : 2);
}

}  // namespace vard99
