/*
 * Turns the placed items of the composer into pictures in the report module's slot table.
 * RenderAll marks the entries as empty, then walks the kinds upwards and passes each placed item
 * to Render, which chooses the source by the kind's number: a photo of the composer window, a
 * footprint of the measurement model, or a chart of the graph page. The model and the graph page
 * are shared with the rest of the program, so drawing here works on live objects, not on copies. A
 * source that is absent leaves a null picture, yet the kind is still recorded.
 */
#include "reports/composer_render.h"

#include <QComboBox>
#include <QPainter>
#include <filesystem>

#include "footprint/tfm_3d.h"
#include "measurements/t_mesures.h"
#include "platform/report/report_component.h"
#include "posture/tfm_graph.h"
#include "reports/hand_over.h"
#include "reports/report_pictures.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "reports/tfm_pizza.h"
#include "shell/configuration.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// As a target this stands for no particular measurement: footprints and the sector figure then
// take the current slot, the dynamic curves get -1, and the other graphs receive 255 unchanged.
constexpr uint8_t kEveryShown = 255;
constexpr int kLibrarySide = 512;  // the library draws a footprint item at 512 by 512
constexpr int kCaptureScale = 3;   // charts are captured at three times the picture's size

// How one footprint kind is drawn; foot is 1 for left and 2 for right. With threeD set the mode
// goes unused, as Drawn3D is given only the foot.
struct Footprint {
  DisplayMode mode;
  uint8_t foot;
  bool threeD;
};

// Kinds 7 to 18: display mode and foot; 10 and 14 are 3D views.
Footprint FootprintOf(int kind) {
  switch (kind) {
    case 7:
      return {DisplayMode::Normal, 1, false};
    case 8:
      return {DisplayMode::Iso, 1, false};
    case 9:
      return {DisplayMode::IsoPlain, 1, false};
    case 10:
      return {DisplayMode::Normal, 1, true};
    case 11:
      return {DisplayMode::Normal, 2, false};
    case 12:
      return {DisplayMode::Iso, 2, false};
    case 13:
      return {DisplayMode::IsoPlain, 2, false};
    case 14:
      return {DisplayMode::Normal, 2, true};
    case 15:
      return {DisplayMode::ContactWeighted, 2, false};
    case 16:
      return {DisplayMode::ContactCount, 2, false};
    case 17:
      return {DisplayMode::ContactWeighted, 1, false};
    // Stands for kind 18, but would also catch any number outside the range, so the caller must
    // have checked for 7 to 18 first, as Render does.
    default:
      return {DisplayMode::ContactCount, 1, false};
  }
}

// The slot a footprint item shows: the current one, or the target, whose pair 2 of a
// dynamic measurement starts at slot 3.
int FootprintSlot(const TMesures& model, uint8_t target) {
  if (target == kEveryShown) return model.CurrentSlot;
  // The kind is read from the current slot, not from the target. With a dynamic current slot,
  // target 2 gives slot 3; with any other kind it stays slot 2.
  if (model.Slot(model.CurrentSlot).Kind == MeasureKind::Dynamic && target == 2) return 3;
  return target;
}

QImage DrawnFootprint(TMesures& model, int slot, Footprint f) {
  TMesureSlot& s = model.Slot(slot);
  platform::report::Picture picture;
  if (s.Kind == MeasureKind::Coupled) {
    // The posture drawing takes no mode argument, and s refers to the model's own slot. The item's
    // mode is therefore lent to the slot for this one call and put back; a return between the two
    // assignments would leave the live measurement in the wrong mode.
    const DisplayMode before = s.DisplayMode;
    s.DisplayMode = f.mode;
    DrawPosturePicture(picture, slot, s);
    s.DisplayMode = before;
  } else {
    // This picture comes from no report layout, so its bounds are set here. The mode travels as an
    // argument, which leaves the slot untouched.
    picture.bounds = QRectF(0, 0, kLibrarySide, kLibrarySide);
    DrawFootprint(picture, s.AcqKey, s.CurrentImage, f.foot, f.mode, 1, false);
  }
  RemoveHandOverFile(std::filesystem::current_path());
  return picture.image;
}

QImage Drawn3D(TMesures& model, uint8_t foot) {
  VardApplication* app = VardApplication::Instance();
  // Prepared without being shown, of the current measurement, and freed at once.
  Tfm3D view(Config(), model, app != nullptr ? app->Data() : nullptr);
  // The foot is set before the view is run, and the picture is taken while the local view still
  // exists, since it is destroyed on return.
  view.SetMode(foot);
  view.ShowModal(nullptr);
  return view.ChartPicture();
}

// Draws a one-pixel black border inside the image: drawRect reaches one pixel beyond the given
// width and height, so a 210 by 150 image gets its last lines at 209 and 149. A null image is
// passed over, because a painter cannot open it.
void FrameLine(QImage& image) {
  if (image.isNull()) return;
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 0));
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
}

// The graph page's drawing of graph kind `kind` for `target`; false for other kinds.
bool DrawGraph(TfmGraph& graph, int kind, uint8_t target) {
  const int which = target;
  // The dynamic curves take -1 for both measures of the pair.
  const int measures = target == kEveryShown ? -1 : target;
  // Reads the graph page's own selection, so a printed FFT follows what is chosen there; a missing
  // box counts as its first entry.
  const auto index = [&graph](const char* name) {
    const auto* box = NamedControlOf<QComboBox>(&graph, name);
    return box != nullptr ? box->currentIndex() : 0;
  };
  // Only draws on the page; the picture is taken afterwards by DrawnGraph. The members of a group,
  // such as 27 to 29, make the same call here.
  if (kind >= 27 && kind <= 29)
    graph.DrawStabilogram(which);
  else if (kind >= 30 && kind <= 32)
    graph.DrawHistogram(which);
  else if (kind >= 34 && kind <= 36)
    graph.DrawFFT(which, index("cbType"), index("cbFenetre"));
  else if (kind >= 37 && kind <= 39)
    graph.DrawAutoCorrelation(which);
  else if (kind == 40)
    graph.DrawInterCorrelation(which);
  else if (kind >= 41 && kind <= 43)
    graph.DrawRotations(which);
  else if (kind >= 44 && kind <= 46)
    graph.DrawDynamicCurves(measures, -1);
  else if (kind >= 47 && kind <= 49)
    graph.DrawDynamicCurves(measures, 1);
  else if (kind >= 50 && kind <= 52)
    graph.DrawDynamicCurves(measures, 2);
  else if (kind >= 53 && kind <= 55)
    graph.DrawDynamicCurves(measures, 3);
  else if (kind >= 56 && kind <= 58)
    graph.DrawSpeeds(which);
  else if (kind >= 59 && kind <= 61)
    graph.DrawDeviation();
  else if (kind == 62)
    graph.DrawInstability();
  else if (kind >= 65 && kind <= 67)
    graph.DrawDynamicCurves(measures, 0);
  else
    return false;
  return true;
}

// 0 both charts, 1 the first, 2 the second.
int ChartPosition(int kind) {
  if (kind == 40 || kind == 62) return 1;
  const int base = kind >= 65 ? 65 : 27 + ((kind - 27) / 3) * 3;
  return kind - base;
}

QImage DrawnGraph(TfmGraph& graph, int kind, uint8_t target, QSize size) {
  // Without this return the page's previous drawing would be captured for a kind that has no
  // graph, such as 33, which arrives here when there is no model.
  if (!DrawGraph(graph, kind, target)) return {};
  const int position = ChartPosition(kind);
  // Position 0 captures both charts, each at half the height: for 70 by 50 that is 210 by 75
  // apiece, the halving being done in whole numbers before the scaling. Positions 1 and 2 capture
  // chart 0 or 1 alone at 210 by 150.
  QImage image = position == 0 ? graph.RenderCharts(2, QSize(kCaptureScale * size.width(),
                                                             kCaptureScale * (size.height() / 2)))
                               : graph.RenderCharts(position - 1, kCaptureScale * size);
  FrameLine(image);
  return image;
}

QImage DrawnSectorFigure(TfmGraph& graph, const TMesures& model, uint8_t target, QSize size) {
  // Both 0 and 255 fall back to the current slot; any other target is used as the slot number as
  // it stands.
  const int slot = target > 0 && target != kEveryShown ? target : model.CurrentSlot;
  QImage image = graph.RenderSectorFigure(slot, kCaptureScale * size);
  FrameLine(image);
  return image;
}

}  // namespace

void Render(const TPrints& prints, const TclPrint& item, TF_Print& print,
            const TfmPizza& composer) {
  if (item.Frame < 0 || item.Frame >= kComposerFrameCount) return;
  ComposerSlot& slot = print.ComposerSlots()[static_cast<size_t>(item.Frame)];
  const int kind = item.Kind;
  // Every picture is drawn anew: a drawing that fails leaves the frame empty, never the
  // picture of another measurement.
  slot.bitmap = QImage();
  TMesures* model = composer.Mesures();
  // Used for the graphs only; photos and footprints keep the size their source gives them.
  const QSize size = prints.PictureSizeNow(kind);
  if (kind >= 1 && kind <= 6) {
    slot.bitmap = composer.Photo(kind);
  } else if (kind >= 7 && kind <= 18 && model != nullptr) {
    const Footprint f = FootprintOf(kind);
    slot.bitmap = f.threeD ? Drawn3D(*model, f.foot)
                           : DrawnFootprint(*model, FootprintSlot(*model, item.Target), f);
  } else if ((kind >= 27 && kind <= 62) || (kind >= 65 && kind <= 67)) {
    // The printing flag is set before the colours are chosen, and both come before the drawing.
    // Without a graph page the frame stays empty.
    if (auto* graph = LongLived<TfmGraph>()) {
      graph->Printing = true;
      graph->SetSeriesColours();
      slot.bitmap = kind == 33 && model != nullptr
                        ? DrawnSectorFigure(*graph, *model, item.Target, size)
                        : DrawnGraph(*graph, kind, item.Target, size);
    }
  }
  // Reached by each placed kind, the texts included, so a recorded kind does not mean that there
  // is a picture.
  slot.itemKind = kind;
}

void RenderAll(TPrints& prints, uint8_t target, TF_Print& print, const TfmPizza& composer) {
  auto& table = print.ComposerSlots();
  // Only the kind is reset; an entry that gets no item keeps its old bitmap, so readers must go by
  // itemKind.
  for (int f = 0; f < kComposerFrameCount; ++f) table[static_cast<size_t>(f)].itemKind = -1;
  for (int kind = 1; kind <= prints.ItemCount(); ++kind) {
    TclPrint& item = prints.ItemOfKind(kind);
    // Written to unplaced items too. If two items name the same frame, the higher kind is drawn
    // later and replaces the other.
    item.Target = target;
    if (item.Frame >= 0) Render(prints, item, print, composer);
  }
}

}  // namespace vard99
