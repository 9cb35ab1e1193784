// The drawing routine of the coupled and posture views: the paths of the shown slots
// over the current slot's footprint, into a window, the hand-over file or the
// clipboard; the slot colour test; and the drawing area's mouse (measuring tools, zoom
// rectangle, pan), which the other footprint views pass on here.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

#include "platform/canvas.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_analyse.h"
#include "shell/main_window_link.h"
#include "shell/split_line.h"
#include "footprint/tfm_ana_drov.h"
#include "shell/long_lived.h"
#include "shell/value_format.h"
#include "platform/paint_box.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/ui_tfm_ana_kelmo.h"
#include "shell/library_picture.h"
#include "measurements/t_mesures.h"
#include "settings/settings_model.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::AppWindow;
using footprint::MainDown;

// The drawing tools' flags.
enum ToolFlag : int32_t {
  kEllipse = 1,
  kGrid = 2,
  kReferenceAxes = 8,
  kSlope = 16,
  kFeet = 32,
  kReferencePoints = 64,
  kNormBox = 128,
};

// The main view number for which the footprint is drawn even when its check box is off.
constexpr int kSequenceView = 6;
// The entry of the cbBaseAna list for which the slot's own key is also handed over as the centre
// key.
constexpr int kPlatformCentre = 4;
constexpr int kSmallestZoomDrag = 20;
constexpr float kLargestZoom = 100.0f;

// Slots for which a drag zooms or pans without the Export button being down.
bool ZoomedKind(const TMesureSlot& s) {
  return s.DisplayMode == DisplayMode::IsoPlain &&
         (s.Kind == MeasureKind::Coupled || s.Kind == MeasureKind::Posture);
}

// A paint box is drawn through drawNow, while another widget only gets a repaint request from Qt.
// An object that is neither, or null, is ignored.
void Repaint(QObject* box) {
  if (auto* paintBox = qobject_cast<platform::PaintBox*>(box)) {
    paintBox->drawNow();
  } else if (auto* widget = qobject_cast<QWidget*>(box)) {
    widget->update();
  }
}

QTimer* AnimationTimer() {
  return footprint::MainAnimationTimer();
}

// A slot's path colour: none (-1) while its marker on the main window is hidden, else the
// marker's colour on screen or the slot's print swatch.
int PathColour(const QWidget* marker, bool print, uint32_t printColour) {
  if (marker == nullptr || marker->isHidden()) return -1;
  if (print) return static_cast<int>(printColour);
  return static_cast<int>(platform::colorToRef(marker->palette().color(QPalette::Window)));
}

// The drawing's swatches of palette entries, screen or print: background, texts, axes.
constexpr std::pair<int, PaletteEntry> kEntries[] = {
    {0, PaletteEntry::Background}, {21, PaletteEntry::Text}, {22, PaletteEntry::Axes}};

}  // namespace

// The print colour stays 0 when the settings are absent or the slot has no swatch. A hidden marker
// still gives -1, because PathColour tests the marker first.
int TfmAnaKelmo::CouleurMesure(int slot, int print) const {
  const QString n = QString::number(slot);
  const auto* marker = footprint::MainSlotMarker(slot);
  const Settings* settings = CurrentSettings();
  const bool printSwatch =
      print == 1 && settings != nullptr && slot >= 1 && slot <= kSeriesSwatches;
  const uint32_t printColour =
      printSwatch ? platform::colorToRef(settings->siLigne[static_cast<size_t>(slot - 1)]) : 0;
  return PathColour(marker, print == 1, printColour);
}

// Keeps the marker widgets found so far, since each picture asks for all of them. The store is
// emptied when the main window is another one, and a marker that was destroyed or not found is
// looked up again. The slot is not checked here and must be 1 to 4.
const QWidget* TfmAnaKelmo::Marker(int slot) {
  QWidget* main = footprint::MainWindow();
  if (markersOf_.data() != main) {
    markersOf_ = main;
    markers_ = {};
  }
  QPointer<QWidget>& marker = markers_[static_cast<size_t>(slot - 1)];
  if (marker.isNull()) marker = footprint::MainSlotMarker(slot);
  return marker.data();
}

// Picks the same three swatch numbers from the print set or the screen set, so both outputs name
// the same palette entries.
PaletteColours TfmAnaKelmo::Palette(const Settings& settings, bool print) {
  const auto& swatches = print ? settings.si : settings.Shape;
  PaletteColours palette;
  for (const auto& [number, entry] : kEntries)
    palette.emplace_back(entry, platform::colorToRef(swatches[static_cast<size_t>(number)]));
  return palette;
}

// Fills the arrays that the request of Picture points to, one place per slot. With `all`, each
// path follows its marker and is -1 while that is hidden. Otherwise only the asked slot gets a
// colour, even if its marker is hidden, and the other paths are set to -1.
void TfmAnaKelmo::FillBuffers(const Settings& settings, int slot, bool all, bool print) {
  const TMesures* m = Mesures();
  const auto& tools = print ? settings.siOutil : settings.shOutil;
  const auto& lines = print ? settings.siLigne : settings.shLigne;
  for (int n = 1; n <= 4; ++n) {
    const auto i = static_cast<size_t>(n - 1);
    const auto tool = static_cast<int32_t>(platform::colorToRef(tools[i]));
    const uint32_t line = platform::colorToRef(lines[i]);
    if (all) {
      pathColours_[i] = PathColour(Marker(n), print, line);
      toolColours_[i] = tool;
    } else if (n == slot) {
      pathColours_[i] = static_cast<int32_t>(line);
      toolColours_[i] = tool;
    } else {
      pathColours_[i] = -1;
    }
    const TMesureSlot& s = m->Slot(n);
    // A slot without a positive key passes image 0, so an old coupling index is not used.
    images_[i] = static_cast<uint16_t>(s.AcqKey > 0 ? s.CouplingIndex : 0);
    normKeys_[i] = norms_.Key(n);
  }
}

// Collects the switches, colours, tools and trace of one drawing without drawing it. The trace
// holds pointers to this object's buffers, so a request must be drawn before the next call refills
// them. Absent settings or measurements, or a slot outside 1 to 4, give no request.
std::optional<PictureRequest> TfmAnaKelmo::Picture(int slot, bool all, int output) {
  const Settings* settings = CurrentSettings();
  TMesures* m = Mesures();
  if (settings == nullptr || m == nullptr || slot < 1 || slot > 4) return std::nullopt;
  const footprint::Zoom zoom = footprint::MainZoom();
  ShowMarkersAndLine();

  PictureRequest r;
  r.kind = PictureKind::None;
  // While the sequence window is visible, the foot traces follow the main window's two foot
  // buttons, and the other switches and the tools are off. Otherwise this view's check boxes
  // decide.
  if (const auto* sequence = LongLived<TfmAnaSeq>(); sequence != nullptr && sequence->isVisible()) {
    r.switches = {{LibrarySwitch::StatoGlobal, 0},
                  {LibrarySwitch::LeftCopTrace, MainDown(MainButton::LeftFoot) ? 1 : 0},
                  {LibrarySwitch::RightCopTrace, MainDown(MainButton::RightFoot) ? 1 : 0},
                  {LibrarySwitch::StatoCG, 0},
                  {LibrarySwitch::Axes, 0},
                  {LibrarySwitch::CopTrace, 0}};
    r.tools = PictureTools{0, 0.0f};
  } else {
    const auto on = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    // One check box drives both foot traces, and cbRisque works in reverse: checking it turns the
    // joining of points off.
    r.switches = {{LibrarySwitch::StatoGlobal, on(ui_->cbStato)},
                  {LibrarySwitch::LeftCopTrace, on(ui_->cbStatoPied)},
                  {LibrarySwitch::RightCopTrace, on(ui_->cbStatoPied)},
                  {LibrarySwitch::StatoCG, on(ui_->cbCG)},
                  {LibrarySwitch::JoinPoints, 1 - on(ui_->cbRisque)},
                  {LibrarySwitch::Axes, on(ui_->cbAxes)},
                  {LibrarySwitch::CopTrace, on(ui_->cbStatoDora)}};
    int32_t flags = 0;
    // The reference box sets two bits at once, 8 and 64, so it alone gives 72.
    const std::pair<const QCheckBox*, int32_t> tools[] = {
        {ui_->cbEllipse, kEllipse}, {ui_->cbGrille, kGrid},
        {ui_->cbRef, kReferenceAxes | kReferencePoints}, {ui_->cbPente, kSlope},
        {ui_->cbPied, kFeet}, {ui_->cbNormes, kNormBox}};
    for (const auto& [box, flag] : tools)
      if (box->isChecked()) flags |= flag;
    // The line's percentage is passed on as a fraction: 50 becomes 0.5.
    r.tools = PictureTools{flags, SplitLineOf().ShownPercent() / 100.0f};
  }

  // Each output other than the window takes the print colours, the clipboard included.
  const bool print = output != kOutputWindow;
  r.colours = Palette(*settings, print);
  FillBuffers(*settings, slot, all, print);
  // The key comes from the current slot, even when another slot is being drawn.
  r.trace = CentreTrace{m->Slot(m->CurrentSlot).AcqKey, 0, {zoom.offsetX, zoom.offsetY, zoom.factor},
                        static_cast<uint8_t>(ui_->cbBaseAna->currentIndex()),
                        static_cast<uint8_t>(output),
                        StabilogramChannels{images_.data(), pathColours_.data(),
                                            toolColours_.data(), normKeys_.data()}};
  if (ui_->cbPied->isChecked() || m->CurrentView == kSequenceView) AddFootprint(*settings, r, slot);
  return r;
}

// The slot's footprint under the paths.
void TfmAnaKelmo::AddFootprint(const Settings& settings, PictureRequest& r, int slot) {
  // Fills in the image part of a request, which stays at kind None when this is not called. The
  // levels and the image come from the asked slot.
  const TMesures* m = Mesures();
  const TMesureSlot& s = m->Slot(slot);
  if (ui_->cbBaseAna->currentIndex() == kPlatformCentre) r.centreKey = s.AcqKey;
  // A slot in Iso mode brings its own three levels and follows the contour setting. Failing that,
  // the current slot's IsoPlain mode turns the contours on whatever the setting.
  if (s.DisplayMode == DisplayMode::Iso) {
    r.iso = IsoLevels{s.IsoPc1, s.IsoPc2, s.IsoPc3};
    r.imageSwitches.emplace_back(LibrarySwitch::IsoContours, settings.BordIso ? 1 : 0);
  } else if (m->Slot(m->CurrentSlot).DisplayMode == DisplayMode::IsoPlain) {
    r.imageSwitches.emplace_back(LibrarySwitch::IsoContours, 1);
  }
  r.kind = PictureKind::Image;
  r.key = s.AcqKey;
  r.image = s.CurrentImage;
  r.foot = 0;
  r.mode = ModeByte(s.DisplayMode);
}

// Draws nothing when Picture has no request to give.
void TfmAnaKelmo::Dessine(int slot, bool all, int output) {
  if (const auto picture = Picture(slot, all, output)) DrawPicture(*picture);
}

void TfmAnaKelmo::pbDessin2Paint(platform::PaintBox* sender) {
  TMesures* m = Mesures();
  if (sender == nullptr || m == nullptr || footprint::MainClosing()) return;
  // The library draws into the box itself, over its whole rectangle.
  sender->ensureSize();
  // The window shows the current slot with the paths of all slots whose markers are visible.
  // Without a request the box is still handed to the library with its size.
  if (const auto picture = Picture(m->CurrentSlot, true, kOutputWindow))
    DrawPicture(*sender, *picture);
  else
    VDInitDraw(sender, 0, 0, static_cast<uint16_t>(sender->height()),
               static_cast<uint16_t>(sender->width()));
}

// Decides whether a press starts a drag or goes to the measuring tool. For a zoomed kind any
// button will do; with Export down only the left one does.
bool TfmAnaKelmo::ZoomMode(int button) const {
  const TMesures* m = Mesures();
  return (m != nullptr && ZoomedKind(m->Slot(m->CurrentSlot))) ||
         (button == Qt::LeftButton && MainDown(MainButton::Export));
}

// Starts a measure or a drag. The left button draws a rectangle, while another button pans. What
// is stored here, from the start point to the saved offsets and the timer state, is read by the
// move and release handlers.
void TfmAnaKelmo::pbDessin2MouseDown(QObject* sender, int button, int x, int y) {
  auto* box = qobject_cast<QWidget*>(sender);
  if (box == nullptr || Mesures() == nullptr) return;
  if (!ZoomMode(button)) {
    // The measuring tool works in the parent's coordinates, so the box's position is added.
    VDMesureSet(x + box->x(), y + box->y());
    return;
  }
  VDMesureHide();
  VDMesureClear();
  QTimer* timer = AnimationTimer();
  // The animation is halted during the drag, and EndZoomDrag starts it again only if it was
  // running here.
  timerWasRunning_ = timer != nullptr && timer->isActive();
  if (timer != nullptr) timer->stop();
  dragging_ = true;
  dragButton_ = button;
  dragStart_ = dragEnd_ = QPoint(x, y);
  // The cursor stays over the drawing area while the drag runs.
  box->grabMouse();
  if (button != Qt::LeftButton) return;
  footprint::Zoom zoom = footprint::MainZoom();
  // Saved before the offset moves, so that a drag too short to zoom can put it back.
  savedOffsetX_ = zoom.offsetX;
  savedOffsetY_ = zoom.offsetY;
  // The offset moves to the pressed point in unzoomed pixels: a press at x 100 with factor 2 adds
  // 50. A factor of 0 would make the division fail.
  if (zoom.factor != 0) {
    zoom.offsetX = static_cast<int16_t>(zoom.offsetX + std::lround(x / zoom.factor));
    zoom.offsetY = static_cast<int16_t>(zoom.offsetY + std::lround(y / zoom.factor));
    footprint::SetMainZoom(zoom);
  }
  QWidget& band = Band(box->parentWidget());
  band.setGeometry(QRect(box->pos() + dragStart_, QSize(1, 1)));
  band.show();
  band.raise();
}

// Creates the rubber band at first use and then reuses it. It lets mouse events through, so it
// does not take them from the box below. Qt hides a widget that changes parent, hence the caller's
// show() afterwards.
QWidget& TfmAnaKelmo::Band(QWidget* over) {
  if (!band_) {
    band_ = new QWidget(over);
    band_->setObjectName(QStringLiteral("zoomBand"));
    band_->setAttribute(Qt::WA_TransparentForMouseEvents);
    band_->setStyleSheet(QStringLiteral("border: 1px solid white; background: transparent"));
  }
  if (band_->parentWidget() != over) band_->setParent(over);
  return *band_;
}

// A left drag resizes the band, another drag pans, and a plain move updates the measuring tool and
// the value under the cursor.
void TfmAnaKelmo::pbDessin2MouseMove(QObject* sender, int x, int y) {
  auto* box = qobject_cast<QWidget*>(sender);
  TMesures* m = Mesures();
  if (box == nullptr || m == nullptr) return;
  if (dragging_ && dragButton_ == Qt::LeftButton) {
    dragEnd_ = QPoint(x, y);
    Band(box->parentWidget()).setGeometry(DragRect().translated(box->pos()));
    return;
  }
  if (dragging_) {
    footprint::Zoom zoom = footprint::MainZoom();
    // Moving from x 100 to 110 lowers the offset by 10. The end point is then renewed, so each
    // step is counted once.
    zoom.offsetX = static_cast<int16_t>(zoom.offsetX + dragEnd_.x() - x);
    zoom.offsetY = static_cast<int16_t>(zoom.offsetY + dragEnd_.y() - y);
    footprint::SetMainZoom(zoom);
    dragEnd_ = QPoint(x, y);
    return;
  }
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  // A slot without a positive key has no value to read.
  if (s.AcqKey <= 0) return;
  VDMesureMove(x + box->x(), y + box->y());
  const double value = VDGetValue(s.AcqKey, s.CurrentImage, s.Foot, x, y);
  const QString text = QString::fromStdString(FormatValue(PressureFormat(), value));
  auto* walkway = LongLived<TfmAnaDrov>();
  // The value goes to the window that shows this kind of measurement: this view, the walkway
  // window or the single analysis. The field stays null if that window or its control is absent.
  QLineEdit* field =
      s.Kind == MeasureKind::Coupled ? ui_->edVal
      : s.Kind == MeasureKind::Walkway
          ? (walkway != nullptr ? NamedControlOf<QLineEdit>(walkway, "edValCurseur") : nullptr)
          : NamedControlOf<QLineEdit>(LongLived<TfmAnalyse>(), "edVal");
  if (field != nullptr) field->setText(text);
}

// Ends what the press began. The grab is released before the dragging test, so the mouse is not
// left captured.
void TfmAnaKelmo::pbDessin2MouseUp(QObject* sender, int button, int, int) {
  auto* box = qobject_cast<QWidget*>(sender);
  TMesures* m = Mesures();
  if (box == nullptr || m == nullptr) return;
  if (QWidget::mouseGrabber() == box) box->releaseMouse();
  if (!dragging_) return;
  TMesureSlot& current = m->Slot(m->CurrentSlot);
  // Export comes first because its drag cuts out a part of the picture, even for a slot that could
  // also be zoomed.
  if (MainDown(MainButton::Export)) {
    dragging_ = false;
    if (band_) band_->hide();
    // The main window keeps only the dragged part of the picture, at real size.
    if (MainWindowLink* main = footprint::RealMainWindow()) main->popRealSizeClick(sender, DragRect());
    // The press had moved the offset, so the zoom is reset before the repaint.
    footprint::ResetMainZoom();
    Repaint(sender);
  } else if (ZoomedKind(current)) {
    EndZoomDrag(qobject_cast<platform::PaintBox*>(box), dragButton_);
    Repaint(sender);
  }
  Q_UNUSED(button);
  // The two side controls are shown only at factor 1; a coupled measurement also needs its axes
  // box checked.
  const bool real = footprint::MainZoom().factor == 1.0f;
  if (current.Kind == MeasureKind::Coupled) {
    ui_->pLigne->setVisible(ui_->cbAxes->isChecked() && real);
    ui_->pHauteur->setVisible(ui_->cbAxes->isChecked() && real);
  } else if (QWidget* single = LongLived<TfmAnalyse>()) {
    for (const char* name : {"pLigne", "pHauteur"})
      if (auto* w = NamedControlOf<QWidget>(single, name)) w->setVisible(real);
  }
}

// Turns the finished rectangle into a zoom. A left drag that ends left of its start resets the
// zoom. Other buttons change nothing here, as their panning was applied during the moves.
void TfmAnaKelmo::EndZoomDrag(platform::PaintBox* box, int button) {
  TMesures* m = Mesures();
  dragging_ = false;
  if (band_) band_->hide();
  QTimer* timer = AnimationTimer();
  if (button == Qt::LeftButton) {
    footprint::Zoom zoom = footprint::MainZoom();
    int w = dragEnd_.x() - dragStart_.x();
    if (w < 0) {
      zoom = {};
    } else {
      // The larger side counts: in a box 600 wide, a drag of 200 by 150 multiplies the factor by
      // 3.
      w = std::max(std::abs(dragEnd_.x() - dragStart_.x()), std::abs(dragEnd_.y() - dragStart_.y()));
      const int width = box != nullptr ? box->width() : 0;
      // A drag of 20 pixels or less, or a factor already at the limit, restores the offsets saved
      // at the press.
      if (w > kSmallestZoomDrag && zoom.factor < kLargestZoom) {
        zoom.factor *= static_cast<float>(width) / static_cast<float>(w);
      } else {
        zoom.offsetX = savedOffsetX_;
        zoom.offsetY = savedOffsetY_;
      }
    }
    footprint::SetMainZoom(zoom);
    // A click without movement leaves w at 0 and keeps the display modes. Any other left drag puts
    // all coupled slots in IsoPlain, so they are shown alike.
    if (w != 0 && m->Slot(m->CurrentSlot).Kind == MeasureKind::Coupled)
      for (int n = 1; n <= 4; ++n)
        if (m->Slot(n).Kind == MeasureKind::Coupled) m->Slot(n).DisplayMode = DisplayMode::IsoPlain;
  }
  if (timer != nullptr && timerWasRunning_) timer->start();
}

// Returning false lets the box handle the mouse event as well.
bool TfmAnaKelmo::PaintBoxEvent(QObject* box, QEvent* event) {
  // The box sees every event (paint, resize...): only the mouse cases read it as a mouse event.
  const auto mouse = [event] { return static_cast<const QMouseEvent*>(event); };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      pbDessin2Click();
      const QPoint at = mouse()->position().toPoint();
      pbDessin2MouseDown(box, static_cast<int>(mouse()->button()), at.x(), at.y());
      return false;
    }
    case QEvent::MouseMove: {
      const QPoint at = mouse()->position().toPoint();
      pbDessin2MouseMove(box, at.x(), at.y());
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const QPoint at = mouse()->position().toPoint();
      pbDessin2MouseUp(box, static_cast<int>(mouse()->button()), at.x(), at.y());
      return false;
    }
    default:
      return QWidget::eventFilter(box, event);
  }
}

}  // namespace vard99
