/*
 * Shows the current measurement slot as a picture with its colour scale, and routes the input that
 * changes it. Painting a box or calling Dessine goes through Picture, which gathers settings, slot
 * state and main window buttons into one request that DrawPicture then carries out. The slot comes
 * from the model that Mesures finds, so without a model most handlers do nothing. Resizing
 * recomputes the layout, puts the split line back to the middle and draws again. The event filter
 * offers input to the split line first, then passes the drawing area's mouse to the posture view
 * and the memos' events to the note handlers.
 */
#include "footprint/tfm_analyse.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QSlider>
#include <cmath>

#include "footprint/tfm_ana_seq.h"
#include "shell/field_text.h"
#include "shell/main_window_link.h"
#include "footprint/tfm_ana_drov.h"
#include "shell/long_lived.h"
#include "shell/split_line.h"
#include "shell/value_format.h"
#include "footprint/ui_tfm_analyse.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::AppWindow;
using footprint::MainDown;

// Swatch number of the settings window -> library palette entry, in drawing order.
constexpr std::pair<int, PaletteEntry> kSwatches[] = {
    {0, PaletteEntry::Background}, {36, PaletteEntry::Positioning}, {21, PaletteEntry::Text},
    {22, PaletteEntry::Axes},      {23, PaletteEntry::Contour},     {24, PaletteEntry::Zone1},
    {25, PaletteEntry::Zone2},     {26, PaletteEntry::Zone3},       {31, PaletteEntry::GaitLine},
    {32, PaletteEntry::MaxLine},   {33, PaletteEntry::GlobalImage}};

constexpr int kFormMarginWidth = 30;
constexpr int kFormMarginHeight = 37;
// A posture slot whose VDSize equals this is laid out two to one by FormResize and gets a halved
// low offset in tbZoomChange. Any other slot is treated as square.
constexpr int kPostureImageBytes = 8192;

// The measuring tools, the zoom rectangle and the pan of every drawing area are the
// posture view's.
void PassMouseToPostureView(QObject* box, QEvent* event) {
  const QEvent::Type type = event->type();
  // The receiver is looked up for each event, so nothing is forwarded while the posture view does
  // not exist.
  QWidget* posture = AppWindow("TfmAnaKelmo");
  if (posture == nullptr || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                             type != QEvent::MouseButtonRelease))
    return;
  // The cast is valid only because the test above has let through nothing but press, move and
  // release.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  if (type == QEvent::MouseMove) {
    // A move is sent without a button, so its argument list is one shorter than that of press and
    // release below.
    CallNamed("TfmAnaKelmo", "pbDessin2MouseMove", Q_ARG(QObject*, box), Q_ARG(int, at.x()),
              Q_ARG(int, at.y()));
    return;
  }
  CallNamed("TfmAnaKelmo", type == QEvent::MouseButtonPress ? "pbDessin2MouseDown" : "pbDessin2MouseUp",
            Q_ARG(QObject*, box), Q_ARG(int, static_cast<int>(mouse->button())), Q_ARG(int, at.x()),
            Q_ARG(int, at.y()));
}

}  // namespace

TfmAnalyse::TfmAnalyse(Configuration& config, TF_Data* data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmAnalyse>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmAnalyse::~TfmAnalyse() {
  // The memo's focus-out on the way out must not reach freed controls.
  ui_->ed_Note->removeEventFilter(this);
  // The ui_ member is freed before the QWidget base deletes the child widgets, so a signal from
  // the memo in between would find its handler without controls.
  disconnect(ui_->ed_Note, nullptr, this, nullptr);
}

// A model given through setMeasures wins over the main window's. The result is null when neither
// exists, so callers test it.
TMesures* TfmAnalyse::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

void TfmAnalyse::FormCreate() {
  LinesOn = true;
  // B_MoveUpClick reads these tags back to pick the library call, so 0 to 5 must stay in step with
  // the Framing values there.
  const std::pair<QObject*, int> tags[] = {{ui_->B_MoveLeft, 0}, {ui_->B_MoveUp, 1},
                                           {ui_->B_MoveRight, 2}, {ui_->B_MoveDown, 3},
                                           {ui_->B_RotLeft, 4},   {ui_->B_RotRight, 5},
                                           {ui_->tbSpeed, 1}};
  for (const auto& [control, tag] : tags) footprint::SetTag(control, tag);
  for (QAbstractButton* b : {ui_->B_MoveLeft, ui_->B_MoveUp, ui_->B_MoveRight, ui_->B_MoveDown,
                             ui_->B_RotLeft, ui_->B_RotRight})
    connect(b, &QAbstractButton::clicked, this, [this, b] { B_MoveUpClick(b); });
  connect(ui_->B_Center, &QAbstractButton::clicked, this, [this] { B_CenterClick(ui_->B_Center); });
  connect(ui_->tbZoom, &QSlider::valueChanged, this, [this] { tbZoomChange(); });
  connect(ui_->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(ui_->tbSpeed); });
  ui_->pbDessin2->setDrawRoutine([this](platform::PaintBox& box) { pbDessin2Paint(&box); });
  ui_->pbColor->setDrawRoutine([this](platform::PaintBox& box) { pbColorPaint(box); });
  // All three widgets feed eventFilter: the line and its handle for dragging, the drawing area
  // also for the mouse events the posture view takes over.
  for (QObject* o : {static_cast<QObject*>(ui_->pLigne), static_cast<QObject*>(ui_->pHauteur),
                     static_cast<QObject*>(ui_->pbDessin2)})
    o->installEventFilter(this);
  // Without tracking, Qt reports moves only while a button is held, and the posture view would
  // miss plain hovering.
  ui_->pbDessin2->setMouseTracking(true);
  AttachNote(ui_->ed_Note);

  ui_->P_ParamDetail->setVisible(config_.ResultLight);
  // The data panel gives up the hidden detail panel's height less 5: a detail panel 105 high makes
  // it 100 shorter.
  if (!config_.ResultLight)
    ui_->P_DataPosturo->resize(ui_->P_DataPosturo->width(),
                               ui_->P_DataPosturo->height() - (ui_->P_ParamDetail->height() - 5));
  ApplyFormStyle(this, config_);
  for (QWidget* field : {ui_->T_SurfaceT, ui_->T_PMax, ui_->T_PMoy}) ShowNumbersOnly(field);
}

void TfmAnalyse::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TfmAnalyse::FormShow() {
  // The zoom is reset before the boxes are drawn because Picture reads its factor and offsets.
  footprint::ResetMainZoom();
  // Set at each show rather than once, since setMeasures may have changed the model in the
  // meantime.
  if (TMesures* m = Mesures()) m->AnalysisBox = ui_->pbDessin2;
  AttachMainWindowPopup(ui_->pbDessin2, MainPopup::Mesure);
  ui_->pbDessin2->drawNow();
  ui_->pbColor->drawNow();
}

void TfmAnalyse::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// Fits the drawing area into the room the side panels leave, then places the colour scale, the
// right panel and the split line from its new size. The order matters, as each step reads the
// geometry set before it.
void TfmAnalyse::FormResize() {
  int w = width() - ui_->P_Info->width() - ui_->P_Dora_G->width() - ui_->P_Dora_D->width() -
          ui_->pColor->width() - kFormMarginWidth;
  int h = height() - ui_->pDessin2->y() - kFormMarginHeight;
  const QWidget* main = footprint::MainWindow();
  const QWidget* fond = footprint::MainBackground();
  // Nothing is laid out when the panels leave no room, or when a main window exists whose
  // background is absent or has no width yet. Without a main window the layout goes ahead.
  if (w < 0 || h < 0 || (main != nullptr && (fond == nullptr || fond->width() <= 0))) return;
  TMesures* m = Mesures();
  const TMesureSlot* s = m != nullptr ? &m->Slot(m->CurrentSlot) : nullptr;
  if (s != nullptr && s->Kind == MeasureKind::Posture && s->AcqKey > 0 &&
      VDSize(s->AcqKey) == kPostureImageBytes) {
    // Posture images are twice as wide as they are high.
    h = std::min(h, w / 2);
    // With room for 600 by 400 the height becomes 300 and the width stays 600; with 600 by 200 the
    // height stays 200 and the width shrinks to 400.
    if (h < w / 2) w = 2 * h;
  } else {
    // Other pictures get a square of the smaller side: 600 by 400 becomes 400 by 400.
    w = h = std::min(w, h);
  }
  if (m != nullptr) {
    // Each layout returns the split to half, here in the model and below on the line itself, so a
    // dragged position does not outlast a resize.
    m->SplitRatio = 0.5f;
    // The slot pointer is set whenever the model is, so it needs no test of its own.
    if (s->AcqKey > 0 && (s->Kind == MeasureKind::Dynamic || s->Kind == MeasureKind::Posture ||
                          s->Kind == MeasureKind::Static))
      AfficheResultats();
  }
  ui_->pDessin2->resize(w, h);
  ui_->pbDessin2->resize(w, h);
  ui_->pColor->setGeometry(ui_->pDessin2->x() + w + 4, ui_->pDessin2->y(), ui_->pColor->width(), h);
  ui_->pbColor->resize(ui_->pColor->width(), h);
  ui_->P_Dora_D->setGeometry(ui_->pColor->x() + ui_->pColor->width() + 4, ui_->P_Dora_G->y(),
                             ui_->P_Dora_G->width(), ui_->P_Dora_G->height());
  // Placed only now, because the middle is taken from the height just given to the drawing area.
  SplitLineOf().Place(h / 2, 50);
  if (m != nullptr) m->SplitRatio = 0.5f;
  ui_->pbDessin2->drawNow();
  ui_->pbColor->drawNow();
}

// Built afresh for each use from the three widgets; the drag state that must last between events
// is kept in draggingLine_.
SplitLine TfmAnalyse::SplitLineOf() const {
  return {ui_->pDessin2, ui_->pLigne, ui_->pHauteur};
}

// A swatch without a valid colour is left out of the list instead of being sent as some default.
PaletteColours TfmAnalyse::Palette(const Settings& settings, bool forPrint) {
  const auto& swatches = forPrint ? settings.si : settings.Shape;
  PaletteColours palette;
  for (const auto& [number, entry] : kSwatches)
    if (const QColor& colour = swatches[static_cast<size_t>(number)]; colour.isValid())
      palette.emplace_back(entry, platform::colorToRef(colour));
  return palette;
}

// Returns nothing without settings or model, or for a slot outside 1 to kSlotCount. It is not a
// pure query: it shows or hides the split line and may rewrite the posture coordinate fields, also
// when called for print.
std::optional<PictureRequest> TfmAnalyse::Picture(int8_t slot, bool forPrint) {
  const Settings* settings = CurrentSettings();
  TMesures* m = Mesures();
  if (settings == nullptr || m == nullptr || slot < 1 || slot > kSlotCount) return std::nullopt;
  const TMesureSlot& s = m->Slot(slot);
  const footprint::Zoom zoom = footprint::MainZoom();
  // The line and its handle appear only at a factor of exactly 1.0 and never for a dynamic
  // measurement.
  const bool lineShown = s.Kind != MeasureKind::Dynamic && zoom.factor == 1.0f;
  ui_->pLigne->setVisible(lineShown);
  ui_->pHauteur->setVisible(lineShown);
  PictureRequest r;
  r.tools = PictureTools{0, SplitLineOf().ShownPercent() / 100.0f};
  r.colours = Palette(*settings, forPrint);
  // The image number the main window asked for at its start: a posture recording or the
  // posture view's stabilograms leave the library's caption off behind them.
  r.switches.emplace_back(LibrarySwitch::ImageNumber, 1);
  if (s.DisplayMode == DisplayMode::Iso) {
    r.iso = IsoLevels{s.IsoPc1, s.IsoPc2, s.IsoPc3};
    r.switches.emplace_back(LibrarySwitch::IsoContours, settings->BordIso ? 1 : 0);
  } else if (s.DisplayMode == DisplayMode::IsoPlain) {
    // Plain iso sends no levels. Its contours are on, except that a posture measurement follows
    // the Sensor button.
    r.switches.emplace_back(LibrarySwitch::IsoContours, s.Kind == MeasureKind::Posture
                                                            ? (MainDown(MainButton::Sensor) ? 1 : 0)
                                                            : 1);
  }
  const int left = MainDown(MainButton::LeftFoot) ? 1 : 0;
  const int right = MainDown(MainButton::RightFoot) ? 1 : 0;
  // While the sequence view is visible, traces and centre icons follow the foot buttons, and the
  // request carries neither a centre trace nor image switches.
  if (const auto* sequence = LongLived<TfmAnaSeq>(); sequence != nullptr && sequence->isVisible()) {
    r.switches.insert(r.switches.end(), {{LibrarySwitch::StatoGlobal, 0},
                                         {LibrarySwitch::LeftCopTrace, left},
                                         {LibrarySwitch::RightCopTrace, right},
                                         {LibrarySwitch::CentreIcon, 0},
                                         {LibrarySwitch::LeftCentreIcon, left},
                                         {LibrarySwitch::RightCentreIcon, right},
                                         {LibrarySwitch::Axes, 0}});
  } else {
    for (LibrarySwitch key :
         {LibrarySwitch::LeftCopTrace, LibrarySwitch::RightCopTrace, LibrarySwitch::CentreIcon,
          LibrarySwitch::LeftCentreIcon, LibrarySwitch::RightCentreIcon})
      r.switches.emplace_back(key, 1);
    if (s.Kind != MeasureKind::Static && s.Kind != MeasureKind::Walkway)
      r.trace = CentreTrace{s.AcqKey, s.CurrentImage, {zoom.offsetX, zoom.offsetY, zoom.factor},
                            0, static_cast<uint8_t>(forPrint ? 1 : 0), std::nullopt};
    if (s.Kind == MeasureKind::Posture) {
      float x = 0, y = 0;
      // When the library returns no coordinates the two fields keep their previous text. A value
      // of 12.34 is shown as 12.3.
      if (VDGetCgCoord(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), 0, &x, &y) > 0) {
        SetFieldText(ui_->edCurX, QString::fromStdString(FormatValue("%3.1f", x)));
        SetFieldText(ui_->edCurY, QString::fromStdString(FormatValue("%3.1f", y)));
      }
      // For posture the Line button drives both axes and joined points; for other kinds the points
      // are always joined and LinesOn drives only the axes.
      const int lines = MainDown(MainButton::Line) ? 1 : 0;
      r.imageSwitches = {{LibrarySwitch::Axes, lines}, {LibrarySwitch::JoinPoints, lines}};
    } else {
      r.imageSwitches = {{LibrarySwitch::Axes, LinesOn ? 1 : 0}, {LibrarySwitch::JoinPoints, 1}};
    }
  }
  r.key = s.AcqKey;
  r.image = s.CurrentImage;
  r.foot = s.Foot;
  r.mode = ModeByte(s.DisplayMode);
  return r;
}

// Without a picture the target is left untouched, whereas pbDessin2Paint then still initialises
// its box.
void TfmAnalyse::Dessine(int8_t slot, bool forPrint) {
  if (const auto picture = Picture(slot, forPrint)) DrawPicture(*picture);
}

void TfmAnalyse::pbDessin2Paint(platform::PaintBox* sender) {
  TMesures* m = Mesures();
  if (sender == nullptr || m == nullptr || footprint::MainClosing()) return;
  // The library draws into the box itself, over its whole rectangle.
  sender->ensureSize();
  // VDInitDraw in the fallback takes the height before the width.
  if (const auto picture = Picture(static_cast<int8_t>(m->CurrentSlot), false))
    DrawPicture(*sender, *picture);
  else
    VDInitDraw(sender, 0, 0, static_cast<uint16_t>(sender->height()),
               static_cast<uint16_t>(sender->width()));
}

// Uses the current slot's display mode, so the scale has to be redrawn when that mode changes.
void TfmAnalyse::pbColorPaint(platform::PaintBox& box) {
  const TMesures* m = Mesures();
  if (m == nullptr) return;
  box.ensureSize();
  VDColorSample(&box, 0, 0, box.width(), box.height(), 2, 1,
                ModeByte(m->Slot(m->CurrentSlot).DisplayMode));
}

void TfmAnalyse::pbDessin2Click() {
  footprint::FocusAnalysisToolBar();
}

void TfmAnalyse::tbZoomChange() {
  const footprint::AnimationPause pause;
  const int position = ui_->tbZoom->value();
  LibrarySwitches::Set(LibrarySwitch::TrackZoom, position);
  // The offset is zero at position 100. With position 150 and a width of 400 it is 50 * 400 / 200
  // = 100.
  const int d = (position - 100) * ui_->pDessin2->width() / 200;
  const TMesures* m = Mesures();
  const TMesureSlot* s = m != nullptr ? &m->Slot(m->CurrentSlot) : nullptr;
  const bool wide =
      s != nullptr && s->Kind == MeasureKind::Posture && VDSize(s->AcqKey) == kPostureImageBytes;
  const int low = wide ? d / 2 : d;
  // Packs two 16-bit offsets into one value: 100 and a halved 50 give 6553650. The unsigned casts
  // and masks keep a negative offset, from a position below 100, from spilling into the other
  // half.
  LibrarySwitches::Set(LibrarySwitch::TrackZoomOrigin,
                       static_cast<int32_t>((static_cast<uint32_t>(d) & 0xFFFF) << 16 |
                                            (static_cast<uint32_t>(low) & 0xFFFF)));
  QCoreApplication::processEvents();
  // The model is fetched again because the events just processed may have replaced it.
  if (TMesures* model = Mesures()) model->RefreshView(model->CurrentView);
}

void TfmAnalyse::tbSpeedChange(QObject* sender) {
  const footprint::AnimationPause pause;
  const TMesures* m = Mesures();
  auto* timer = footprint::MainAnimationTimer();
  const auto* bar = qobject_cast<const QSlider*>(sender);
  const int position = bar != nullptr ? bar->value() : ui_->tbSpeed->value();
  const int f = m != nullptr ? m->Slot(m->CurrentSlot).Frequency : 0;
  // At frequency 10, position 0 gives 100 ms and position 1 gives 35 ms; position 2 would give -30
  // and is held at 1. A frequency of zero leaves the timer as it is and avoids the division.
  if (f != 0 && timer != nullptr) timer->setInterval(std::max(1, 1000 / f - 65 * position));
  // Windows without such a slider are skipped. Setting a slider to the value it already has emits
  // no change, which ends the copying between sliders.
  const auto copyTo = [position](QWidget* window) {
    if (auto* other = NamedControlOf<QSlider>(window, "tbSpeed")) other->setValue(position);
  };
  if (footprint::TagOf(sender) == 0) copyTo(LongLived<TfmAnaDrov>());
  else ui_->tbSpeed->setValue(position);
  const int own = ui_->tbSpeed->value();
  for (const char* window : {"TfmAnaKelmo", "TfmVideo"})
    if (auto* other = NamedControlOf<QSlider>(AppWindow(window), "tbSpeed")) other->setValue(own);
  QCoreApplication::processEvents();
}

// The results are read again after the drop because the fore and rear figures depend on where the
// line lies.
void TfmAnalyse::DropSplitLine(int y) {
  SplitLineOf().Drop(y);
  AfficheResultats();
}

void TfmAnalyse::pHauteurDblClick() {
  SplitLineOf().Reset();
  if (TMesures* m = Mesures()) m->SplitRatio = 0.5f;
  AfficheResultats();
}

bool TfmAnalyse::eventFilter(QObject* watched, QEvent* event) {
  // Events the split line consumes stop here, so dragging it does not reach the posture view.
  if (SplitLineOf().Event(watched, event, draggingLine_, [this](int y) { DropSplitLine(y); },
                          [this] { pHauteurDblClick(); }))
    return true;
  // The drawing area's events are only observed: they go on to the box after being forwarded.
  if (watched == ui_->pbDessin2) {
    if (event->type() == QEvent::MouseButtonPress) pbDessin2Click();
    PassMouseToPostureView(watched, event);
  }
  // Matches by type, so it serves each memo whose events are filtered here. Focus-out still
  // reaches the memo, while a key press is dropped when ed_NoteKeyPress returns true.
  if (auto* memo = qobject_cast<QPlainTextEdit*>(watched)) {
    if (event->type() == QEvent::FocusOut) ed_NoteExit(memo);
    if (event->type() == QEvent::KeyPress)
      return ed_NoteKeyPress(memo, static_cast<QKeyEvent*>(event)->key());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vard99
