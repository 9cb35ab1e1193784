// The colour-scale exports: the host's colour choices and the colour legend.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <array>
#include <utility>
#include <vector>

#include "drawing/palette.h"
#include "exports/run_export.h"
#include "forms/tool_mes_window.h"
#include "settings/library_state.h"
#include "drawing/colour_legend.h"
#include "drawing/picture_output.h"
#include "platform/paint_box.h"
#include "vardbox.h"

namespace vardbox {
namespace {

// The paint box a host window names, or null for no window or another kind of window.
platform::PaintBox* PaintBoxOf(VDWindow window) {
  if (window == nullptr || window == kNoWindow) return nullptr;
  return qobject_cast<platform::PaintBox*>(static_cast<QObject*>(window));
}

// What a scale drawn into a paint box was made of, and the box's write stamp after it.
// The colours are those the scale shows: the palette's other entries do not reach it.
struct ScaleInBox {
  QPointer<platform::PaintBox> box;
  std::array<int32_t, 4> rect{};
  bool transparent = false;
  uint8_t scaleKind = 0;
  std::vector<uint32_t> steps;
  quint64 stamp = 0;

  bool SameScale(const ScaleInBox& other) const {
    return rect == other.rect && transparent == other.transparent &&
           scaleKind == other.scaleKind && steps == other.steps;
  }
};

// The last scale drawn into each live paint box (a few boxes: the views' scales).
std::vector<ScaleInBox>& ScalesInBoxes() {
  static std::vector<ScaleInBox> scales;
  return scales;
}

// The entry of `box`, made empty when new; entries of freed boxes are dropped.
ScaleInBox& ScaleInBoxOf(platform::PaintBox* box) {
  std::vector<ScaleInBox>& scales = ScalesInBoxes();
  std::erase_if(scales, [](const ScaleInBox& s) { return s.box.isNull(); });
  for (ScaleInBox& scale : scales) {
    if (scale.box == box) return scale;
  }
  ScaleInBox entry;
  entry.box = box;
  return scales.emplace_back(std::move(entry));
}

}  // namespace
}  // namespace vardbox

using vardbox::Palette;
using vardbox::TfmToolMes;
using vardbox::ToolMesForm;
using vardbox::kEntryEditFields;

VD_EXPORT int32_t VDInitColors() {
  return vardbox::RunExport(-1, [&]() -> int32_t {
    Palette.InitColors();
    return 0;
  });
}

VD_EXPORT int32_t VDSetColor(uint8_t index, uint32_t color) {
  return vardbox::RunExport(-1, [&]() -> int32_t {
    // Entry 115 also colours the text fields of the measuring tools window.
    Palette.SetColor(index, color);
    if (index == kEntryEditFields) {
      if (TfmToolMes* form = ToolMesForm()) form->SetFieldColour(color);
    }
    return index;
  });
}

VD_EXPORT uint32_t VDGetColor(uint8_t index) {
  return vardbox::RunExport(static_cast<uint32_t>(-1), [&]() -> uint32_t {
    return Palette.Color(index);
  });
}

VD_EXPORT void VDColorSampleDC(QPainter* dc, int32_t left, int32_t top, int32_t right,
                               int32_t bottom, int16_t, uint8_t transparent, uint8_t scaleKind) {
  vardbox::RunExport([&] {
    if (dc == nullptr || !dc->isActive()) return;
    vardbox::DrawColorSample(*dc, Palette, left, top, right, bottom, transparent != 0, scaleKind);
  });
}

VD_EXPORT void VDColorSample(VDWindow window, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int16_t, uint8_t transparent, uint8_t scaleKind) {
  vardbox::RunExport([&] {
    platform::PaintBox* box = vardbox::PaintBoxOf(window);
    if (box == nullptr) return;
    box->ensureSize();
    // Asked again at every animation step: when the scale would be made of the same
    // things and nothing wrote into the box since it was drawn, the box already holds it.
    vardbox::ScaleInBox scale{box, {left, top, right, bottom}, transparent != 0, scaleKind,
                              vardbox::LegendSteps(Palette, scaleKind)};
    vardbox::ScaleInBox& last = vardbox::ScaleInBoxOf(box);
    if (last.SameScale(scale) && last.stamp == box->writeStamp()) return;
    // Drawn aside over a copy of what its strip covers and put back where it differs.
    const QImage& shown = std::as_const(*box).image();
    const QRect strip = QRect(left, top, static_cast<uint16_t>(right - left),
                              static_cast<uint16_t>(bottom - top)) & shown.rect();
    if (strip.isEmpty()) return;
    QImage picture = shown.copy(strip);
    {
      QPainter dc(&picture);
      dc.translate(-strip.topLeft());
      vardbox::DrawColorSample(dc, Palette, left, top, right, bottom, transparent != 0, scaleKind);
    }
    box->putPicture(picture, strip.topLeft());
    scale.stamp = box->writeStamp();
    last = std::move(scale);
  });
}

VD_EXPORT void VDColorSampleToFile(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int16_t, uint8_t transparent, uint8_t scaleKind,
                                   const char* fileName) {
  vardbox::RunExport([&] {
    if (fileName == nullptr || right <= 0 || bottom <= 0) return;
    // The size is the rectangle's far corner; what lies outside it stays paper white.
    QImage bitmap(right, bottom, QImage::Format_RGB32);
    if (bitmap.isNull()) return;
    bitmap.fill(Qt::white);
    {
      QPainter dc(&bitmap);
      vardbox::DrawColorSample(dc, Palette, left, top, right, bottom, transparent != 0, scaleKind);
    }
    // Written aside and renamed, so a failed save leaves the earlier file whole.
    vardbox::SaveBitmap(bitmap, QString::fromUtf8(fileName));
  });
}
