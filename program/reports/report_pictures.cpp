/*
 * Draws the pictures of the measurement reports and fills or empties their legends. The library
 * and the posture view do not return images: they write the hand-over file in the current folder,
 * and the functions here load it into the report. Each drawing therefore empties its picture,
 * deletes the old file, draws and loads, in that order. Since the one file is shared, two drawings
 * must not overlap. Legend parts that a layout lacks are skipped.
 */
#include "reports/report_pictures.h"

#include <QFrame>
#include <filesystem>

#include "platform/canvas.h"
#include "footprint/tf_iso.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "shell/named_controls.h"
#include "shell/posture_services.h"
#include "shell/library_picture.h"
#include "measurements/t_mesures.h"
#include "shell/palette_entry.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

constexpr double kScaleWidth = 679;  // the colour scale's designed width

// The colour of a panel of the iso window; the window's own default when it is absent.
QColor IsoPanelColour(int level) {
  static const QColor defaults[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
  // Panel names count from 1, levels from 0: level 0 is the panel P_Iso1, or red when that panel
  // is absent.
  const QByteArray name = "P_Iso" + QByteArray::number(level + 1);
  auto* panel = NamedControlOf<QFrame>(LongLived<TF_Iso>(), name.constData());
  if (!panel) return defaults[level];
  panel->ensurePolished();  // the colour is given by its style sheet
  return panel->palette().color(panel->backgroundRole());
}

}  // namespace

void SetText(const report::Report& r, const char* name, const QString& text) {
  if (auto* label = r.find<report::Label>(QLatin1String(name))) label->text = text;
}

void SetVisible(const report::Report& r, const char* name, bool visible) {
  if (auto* c = r.findComponent(QLatin1String(name))) c->visible = visible;
}

LegendNames StandardLegend(const QString& p) {
  return {{p + "IsoNiv1", p + "IsoNiv2", p + "IsoNiv3"},
          {p + "ShapeIso1", p + "ShapeIso2", p + "ShapeIso3"},
          p + "Img_Ech",
          p + "Moins",
          p + "Plus"};
}

// Empties both kinds of legend, so that a page can then show the one that fits its display mode
// without remains of the other.
void ClearLegends(const report::Report& r, const LegendNames& names) {
  for (int i = 0; i < 3; ++i) {
    if (auto* label = r.find<report::Label>(names.levels[size_t(i)])) label->text.clear();
    if (auto* shape = r.find<report::Shape>(names.shapes[size_t(i)])) {
      shape->brush = QColor();
      shape->pen = QColor();  // transparent: nothing of it prints
    }
  }
  for (const QString& name : {names.minus, names.plus})
    if (auto* label = r.find<report::Label>(name)) label->text.clear();
  if (auto* scale = r.find<report::Picture>(names.scale)) {
    // ShowColourScale sets the designed width again, so a cleared scale can be reused.
    scale->bounds.setWidth(0);
    scale->image = QImage();
  }
}

// The percentages come from the slot, the colours from the iso window as it is now. Percentages of
// 30, 50 and 70 give "1 : 30 %", "2 : 50 %" and "3 : 70 %".
void ShowIsoLegend(const report::Report& r, const LegendNames& names, const TMesureSlot& s) {
  const uint8_t levels[] = {s.IsoPc1, s.IsoPc2, s.IsoPc3};
  for (int i = 0; i < 3; ++i) {
    if (auto* label = r.find<report::Label>(names.levels[size_t(i)]))
      label->text = QStringLiteral("%1 : %2 %").arg(i + 1).arg(levels[i]);
    if (auto* shape = r.find<report::Shape>(names.shapes[size_t(i)])) {
      shape->brush = IsoPanelColour(i);
      shape->pen = Qt::black;
    }
  }
  // Does nothing unless the slot is in iso mode, although the labels above are filled in any mode.
  PassIsoLevels(s);
}

void ShowColourScale(const report::Report& r, const LegendNames& names, DisplayMode mode) {
  if (auto* label = r.find<report::Label>(names.minus)) label->text = QStringLiteral("-");
  if (auto* label = r.find<report::Label>(names.plus)) label->text = QStringLiteral("+");
  auto* scale = r.find<report::Picture>(names.scale);
  if (!scale) return;
  // The width is set before drawing because ClearLegends may have left it at 0. The height stays
  // the layout's and is also the height drawn.
  scale->bounds.setWidth(kScaleWidth);
  scale->image = QImage();
  const auto folder = std::filesystem::current_path();
  RemoveHandOverFile(folder);
  VDColorSampleToFile(0, 0, int32_t(kScaleWidth), int32_t(scale->bounds.height()), 2, 1,
                      ModeByte(mode), kHandOverFile);
  scale->image = LoadHandOverPicture(folder);
}

void ShowLineLegend(const report::Report& r, const char* prefix) {
  const QString p = QLatin1String(prefix);
  const struct {
    MainButton box;
    PaletteEntry colour;
    const char* swatch;
    const char* caption;
  } lines[] = {{MainButton::GaitLineDynamic, PaletteEntry::GaitLine, "ColGaitLine", "LabGaitLine"},
               {MainButton::MaxLineDynamic, PaletteEntry::MaxLine, "ColMaxLine", "LabMaxLine"}};
  for (const auto& line : lines) {
    auto* swatch = r.find<report::Shape>(p + QLatin1String(line.swatch));
    const bool drawn = footprint::MainDown(line.box);
    if (swatch) {
      // Only the low 24 bits hold the colour; without the mask a white with any higher bit set
      // would miss the comparison with 0xFFFFFF below.
      const uint32_t colour = VDGetColor(EntryIndex(line.colour)) & 0xFFFFFF;
      // A white line would not show on paper: its swatch prints black.
      swatch->brush = !drawn ? QColor() : colour == 0xFFFFFF ? QColor(Qt::black)
                                                             : platform::colorFromRef(colour);
      // An undrawn line gets an invalid colour for brush and pen, so its swatch vanishes together
      // with its caption.
      swatch->pen = drawn ? QColor(Qt::black) : QColor();
    }
    if (auto* caption = r.findComponent(p + QLatin1String(line.caption)))
      caption->visible = drawn;
  }
}

void PassIsoLevels(const TMesureSlot& s) {
  if (s.DisplayMode == DisplayMode::Iso) VDIsoSetPc(s.IsoPc1, s.IsoPc2, s.IsoPc3);
}

// Draws through the hand-over file. A false result leaves the picture empty, since it is cleared
// before anything can fail.
bool DrawFootprint(report::Picture& picture, int32_t key, int32_t image, uint8_t foot,
                   DisplayMode mode, int scale, bool onlyOnSuccess) {
  picture.image = QImage();
  const auto folder = std::filesystem::current_path();
  RemoveHandOverFile(folder);
  // The library takes left, top, right, bottom: the picture's own proportions.
  const int32_t width = int32_t(picture.bounds.width()) * scale;
  // Each side is cut to a whole number before scaling: bounds of 200.5 by 300 at scale 2 are drawn
  // as 400 by 600.
  const int32_t height = int32_t(picture.bounds.height()) * scale;
  // A picture without area is refused before the library is called; the old file is already gone
  // by then.
  if (width <= 0 || height <= 0) return false;
  const int32_t written =
      VDSaveToFile(key, image, foot, ModeByte(mode), 0, 0, width, height, kHandOverFile, 0);
  if (onlyOnSuccess && written != 1) return false;
  picture.image = LoadHandOverPicture(folder);
  return !picture.image.isNull();
}

bool DrawPosturePicture(report::Picture& picture, int slot, const TMesureSlot& s) {
  picture.image = QImage();
  // Without a drawing service nothing has been switched to file output, so this return needs no
  // switch back to the window.
  const auto& drawing = CurrentPostureServices().drawToFile;
  if (!drawing) return false;
  const auto folder = std::filesystem::current_path();
  RemoveHandOverFile(folder);
  // The service gets only the slot number and must leave its result in the hand-over file; the
  // measurement `s` is used just for the switch back below.
  drawing(slot);
  picture.image = LoadHandOverPicture(folder);
  // Back on window output; outside posture-only mode this draws nothing.
  PictureRequest toWindow;
  toWindow.kind = PictureKind::None;
  toWindow.trace = CentreTrace{s.AcqKey, s.CurrentImage, {}, 0, 0, std::nullopt};
  DrawPicture(toWindow);
  return !picture.image.isNull();
}

}  // namespace vard99
