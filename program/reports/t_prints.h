// The composer's page model: the 67 items of the palette, the six frames of the page and
// which item covers each, the rules of where an item may go, and the layout files. It
// holds no widget: the composer window lays its pictures out from it.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "reports/composer_item_kind.h"

namespace vard99 {

inline constexpr int kComposerItems = 67;
inline constexpr int kComposerFrameCount = 6;

// One item kind of the palette.
class TclPrint {
 public:
  // Item of `kind` whose palette picture is `pictureSize` at `palettePos` in its panel.
  TclPrint(int kind, QSize pictureSize, QPoint palettePos);

  int Kind;
  int Frame = -1;  // -1 while in the palette
  int16_t SizeClass = 1;
  QSize PictureSize;  // in the palette
  QPoint PalettePos;
  // Which loaded measurement the item shows when rendered: 255 the current one (every
  // shown one for graphs), else a slot, or a pair of a dynamic measurement.
  uint8_t Target = 255;
  // The full-width box of kinds 7 to 18: ticked, and enabled while the item is not placed.
  bool FullWidth = false;
  bool FullWidthEnabled = true;
  // The placed item's pop-up menu ("Supprimer", "Editer la note perso").
  bool HasMenu = false;

  // The size class its picture's size gives (1 to 4).
  static int16_t SizeClassOf(QSize pictureSize);
};

class TPrints {
 public:
  // One item per picture size, in kind order (kind i+1 at entry i), with the picture's
  // place in its palette panel; the six frames' lefts and tops on the page panel.
  TPrints(const std::vector<std::pair<QSize, QPoint>>& pictures,
          const std::array<QPoint, kComposerFrameCount>& frames);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  int FrameCount() const { return kComposerFrameCount; }

  // The item of `kind` (1 to 67) with its size class looked up again.
  TclPrint& ItemOfKind(int kind);
  const TclPrint& Item(int kind) const { return items_.at(static_cast<size_t>(kind - 1)); }
  // The kind covering `frame`, -1 when it is free.
  int Occupant(int frame) const;

  bool CanDrop(int frame, int kind);
  void Place(int frame, int kind);
  void Remove(int frame);
  void RemoveKind(int kind);
  void ClearAll();
  // Removes every placed item that print mode `mode` forbids; true when one was removed.
  bool RemoveIncompatible(int mode);
  static bool Forbidden(int mode, int kind);
  // The file exists and one of its frames holds a kind that `mode` forbids.
  static bool TemplateIncompatible(const std::filesystem::path& file, int mode);

  // [Taille] from the full-width boxes, [Rapport] the anchor kind of each frame and the
  // print mode. False when the file could not be written.
  bool SaveToFile(const std::filesystem::path& file, int printMode) const;
  // Places the file's items; an entry that does not fit where the file puts it (a frame
  // not allowed for its size, a frame already taken) is passed over. When the file is
  // `mainSettings` itself, `printMode` takes its [Rapport] "type". False on an error.
  bool LoadFromFile(const std::filesystem::path& file, const std::filesystem::path& mainSettings,
                    int16_t* printMode);

  // Where an item's picture stands: on the page at its frame, doubled (twice for size
  // class 4), or in its palette panel at its own size.
  QPoint PicturePos(int kind) const;
  QSize PictureSizeNow(int kind) const;

 private:
  std::vector<int> Covered(int frame, int16_t sizeClass) const;
  static bool AllowedAt(int frame, int16_t sizeClass);
  void BackToPalette(TclPrint& item);

  std::vector<TclPrint> items_;
  std::array<QPoint, kComposerFrameCount> frames_;
  std::array<int, kComposerFrameCount> occupancy_;  // kind or -1
};

}  // namespace vard99
