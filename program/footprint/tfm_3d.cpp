/*
 * Shows the current slot's pressure image as a 3D surface in a dialog, with buttons that step
 * through or animate the images. A change of image or foot goes through LoadSurface, which has
 * surface_ read the image and set the chart's heights, then updates the labels; a rotation refills
 * the chart from the image already held. The colours depend on the height axis, so
 * ApplyDepthAndHeight sets heightMaximum_ before it calls ApplyPalette. The image number belongs
 * to the measurement slot, not to the dialog. ShowModal sets the threshold, the foot and the
 * layout before the first load.
 */
#include "footprint/tfm_3d.h"

#include <Q3DSurface>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "footprint/ui_tfm_3d.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Compared with VDSize of the measurement in LayOut: a posture of this size gets the wide layout,
// and a walkway of this size a chart half as high as wide instead of a third.
constexpr int32_t kSmallPlateImage = 8192;
constexpr int kLabelsHeight = 20;
constexpr int kTimeFromRight = 60;
// Milliseconds between images when the main window has no animation timer or that timer's interval
// is 0.
constexpr int kNoGraphFallbackInterval = 100;

// Tags of the five image buttons, which B_AnimeClick reads from the sender. They must match the
// tags set in the form, as another value is ignored there.
enum AnimTag { kPlay = 0, kFirst = 1, kPrevious = 2, kNext = 3, kSummary = 4 };

// The 3D chart needs OpenGL; a machine without it shows no chart and draws no picture.
bool OpenGlAvailable() {
  // Window-less platforms may still make a context (through the X display, when there
  // is one) but give the chart's window no surface to render into.
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
  QOpenGLContext context;
  return context.create();
}

}  // namespace

// `data` may be null: LoadSurface then has no plate table to search and passes GridOf a row count
// of 0 marked as not found.
Tfm3D::Tfm3D(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), measures_(measures), data_(data),
      ui_(std::make_unique<Ui::Tfm3D>()) {
  ui_->setupUi(this);
  FormCreate();
}

// The timer is a child object, freed by the base class after this class's own members, so it is
// stopped while they still exist.
Tfm3D::~Tfm3D() {
  if (tmAnim_) tmAnim_->stop();
}

// Without OpenGL no chart, series or container is made. The rest of the window still works,
// because the methods that use them test the pointers first.
void Tfm3D::FormCreate() {
  ui_->L_nbImg->clear();
  ui_->L_Time->clear();
  orientation_ = 0;
  tmAnim_ = new QTimer(this);
  tmAnim_->setObjectName(QStringLiteral("tmAnim"));
  const auto* mainTimer = footprint::MainWindow() ? footprint::MainWindow()->findChild<QTimer*>("timerAnime") : nullptr;
  tmAnim_->setInterval(mainTimer && mainTimer->interval() > 0 ? mainTimer->interval() : kNoGraphFallbackInterval);
  connect(tmAnim_, &QTimer::timeout, this, [this] { tmAnimTimer(); });

  if (OpenGlAvailable()) {
    graph_ = new Q3DSurface();
    graph_->setObjectName(QStringLiteral("Series1Graph"));
    series_ = new QSurface3DSeries;
    series_->setObjectName(QStringLiteral("Series1"));
    series_->setDrawMode(QSurface3DSeries::DrawSurface);
    series_->setFlatShadingEnabled(false);
    // The chart takes ownership of the series here.
    graph_->addSeries(series_);
    graph_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    graph_->setSelectionMode(QAbstract3DGraph::SelectionNone);
    // No zoom nor panning: the view turns by the window's buttons only.
    graph_->setActiveInputHandler(nullptr);
    Q3DTheme* theme = graph_->activeTheme();
    theme->setGridEnabled(false);
    theme->setLabelBackgroundEnabled(false);
    theme->setLabelBorderEnabled(false);
    theme->setLabelTextColor(Qt::transparent);
    theme->setBackgroundEnabled(true);
    // The bottom wall in the drawing background of the settings.
    QColor wall(Qt::white);
    // Without loaded settings the wall stays white.
    if (const Settings* settings = CurrentSettings()) wall = settings->Shape[0];
    theme->setBackgroundColor(wall);
    theme->setWindowColor(Qt::white);
    for (QAbstract3DAxis* axis : {static_cast<QAbstract3DAxis*>(graph_->axisX()),
                                  static_cast<QAbstract3DAxis*>(graph_->axisY()),
                                  static_cast<QAbstract3DAxis*>(graph_->axisZ())})
      axis->setLabelAutoRotation(0);
    graph_->axisX()->setLabelFormat(QString());
    graph_->axisY()->setLabelFormat(QString());
    graph_->axisZ()->setLabelFormat(QString());
    graph_->axisX()->setSegmentCount(1);
    graph_->axisY()->setSegmentCount(1);
    graph_->axisZ()->setSegmentCount(1);
    // The viewpoint stays at 6 degrees round and 39 degrees up. The rotation buttons turn the data
    // through orientation_, not the camera.
    graph_->scene()->activeCamera()->setCameraPosition(6, 39);
    // The container takes ownership of the chart's window. FormResize gives it its place and size.
    container_ = QWidget::createWindowContainer(graph_, ui_->Ch3d);
    container_->setObjectName(QStringLiteral("Ch3dView"));
    ApplyPalette();
  }
  ui_->L_nbImg->raise();
  ui_->L_Time->raise();

  for (QAbstractButton* b : {ui_->B_Prem_Img, ui_->B_Img_Prec, ui_->B_Anime, ui_->B_Img_Suiv, ui_->B_Last_Img})
    connect(b, &QAbstractButton::clicked, this, [this, b] { B_AnimeClick(b); });
  for (QAbstractButton* b : {ui_->B_RotLeft, ui_->B_RotRight})
    connect(b, &QAbstractButton::clicked, this, [this, b] { B_RotLeftClick(b); });
  // Connected to clicked, which setChecked() does not emit, so ShowModal can preset a foot without
  // starting a load.
  for (QAbstractButton* b : {ui_->B_LeftFoot, ui_->B_RightFoot})
    connect(b, &QAbstractButton::clicked, this, [this] { B_LeftFootClick(); });
  connect(ui_->B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(); });
  connect(ui_->cbWire, &QAbstractButton::clicked, this, [this] { cbWireClick(); });
  connect(ui_->tbWidth, &QSlider::valueChanged, this, [this] { tbWidthChange(); });
  connect(ui_->tbHeight, &QSlider::valueChanged, this, [this] { tbHeightChange(); });
  ui_->pbColor->setDrawRoutine([this](platform::PaintBox& box) { pbColorPaint(box); });
  ui_->pbColor->installEventFilter(this);
  ApplyFormStyle(this, config_);
}

// Closing, accepting and rejecting a dialog end up here, so the animation stops whichever way it
// is left.
void Tfm3D::done(int result) {
  tmAnim_->stop();
  QDialog::done(result);
  // exec() clears this attribute while it runs and deletes the dialog itself, so this serves a
  // dialog shown without exec().
  if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

// A null caption prepares the surface without opening the dialog: mode_ keeps its value and the
// result is 0. The order matters, since LoadSurface reads threshold_ and mode_, and LayOut may
// change the depth slider that ApplyDepthAndHeight reads last.
int Tfm3D::ShowModal(const QString* caption) {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  if (caption) setWindowTitle(*caption);
  ui_->P_Anime->setVisible(s.Kind != MeasureKind::Static);
  const bool dynamic = s.Kind == MeasureKind::Dynamic;
  ui_->P_Ana_Dyn->setVisible(dynamic);
  if (dynamic) {
    // The both-feet button counts as left. With none of the three down, the form's own choice
    // stays.
    const bool left =
        footprint::MainDown(MainButton::LeftFoot) || footprint::MainDown(MainButton::Twice);
    if (left) ui_->B_LeftFoot->setChecked(true);
    else if (footprint::MainDown(MainButton::RightFoot))
      ui_->B_RightFoot->setChecked(true);
  }
  threshold_ = LibrarySwitches::Get(LibrarySwitch::Threshold);
  if (caption) mode_ = s.Foot;
  LayOut();
  LoadSurface();
  ApplyDepthAndHeight();
  if (!caption) return 0;
  // exec() deletes the dialog before it returns, so it must have been created with new and the
  // caller must not use it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  return exec();
}

void Tfm3D::LayOut() {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  const int32_t size = VDSize(s.AcqKey);
  const QWidget* main = footprint::MainWindow();
  const bool walkway = s.Kind == MeasureKind::Walkway;
  const bool smallPosture = s.Kind == MeasureKind::Posture && size == kSmallPlateImage;
  if ((walkway || smallPosture) && main != nullptr) {
    const int width = main->width() - 10;
    const int chartWidth = width - ui_->pLeft->width();
    // With a chart 900 wide, a long walkway gets 900 / 3 + 50 = 350 and the other wide layouts 900
    // / 2 + 50 = 500.
    const int chartHeight = walkway && size != kSmallPlateImage ? chartWidth / 3 + 50 : chartWidth / 2 + 50;
    setGeometry(main->x(), y(), width, chartHeight + ui_->B_Print->height() + 40);
    ui_->B_RotLeft->hide();
    ui_->B_RotRight->hide();
    if (walkway) {
      // The depth of 10 set next gives the chart an aspect ratio of 20 / 10 = 2. If it changes the
      // slider, it also runs tbWidthChange.
      ui_->tbWidth->setMaximum(15);
      ui_->tbWidth->setValue(10);
    }
  } else {
    setWindowState(windowState() | Qt::WindowMaximized);
  }
}

// Returns 1 when the image is loaded, or -1 when it has no size or surface_ could not read it; the
// labels and colours then stay as they were.
int Tfm3D::LoadSurface() {
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  const int32_t size = VDSize(s.AcqKey);
  // The library copies a whole image: nothing is read into a buffer of no size.
  if (size <= 0) return -1;
  bool found = false;
  int32_t plateRows = 0;
  if (data_ != nullptr) {
    platform::db::Table& plates = data_->tPlate;
    found = plates.locate("ID_Pla", platform::db::Value(VDGetPlateMeasure()));
    // The row count is read from the record that locate() has just made current, so only after a
    // match.
    if (found) plateRows = plates.value("NbCapY").asInt();
  }
  const surface::SensorGrid grid = surface::GridOf(size, found, plateRows);
  // The image read and doubled, and the chart's points given their heights.
  if (surface_.Tick(s.AcqKey, s.CurrentImage, mode_, size, grid, series_ ? series_->dataProxy() : nullptr,
                    orientation_, threshold_) < 0)
    return -1;
  if (s.Kind != MeasureKind::Static) {
    // The image after the last one is the summary: it shows as G and the image count, and has no
    // time.
    if (s.CurrentImage == s.ImageCount + 1) {
      ui_->L_nbImg->setText(QStringLiteral("G/%1").arg(s.ImageCount));
      ui_->L_Time->clear();
    } else {
      ui_->L_nbImg->setText(QString::asprintf("%d/%d", s.CurrentImage, s.ImageCount));
      // Image 30 of 120 in 2400 ms is at 30 * 2400 / 120 = 600 ms. The product is formed in 64
      // bits and divided last, so it neither overflows 32 bits nor loses the fraction early.
      const int64_t ms = s.ImageCount != 0 ? int64_t{s.CurrentImage} * s.DurationMs / s.ImageCount : 0;
      ui_->L_Time->setText(QString::number(ms) + QStringLiteral(" ms"));
    }
  }
  ApplyPalette();
  return 1;
}

surface::SurfaceSize Tfm3D::SurfacePoints() const {
  return surface::SizeOf(surface_.Doubled(), orientation_);
}

// Works from the doubled image held in surface_, with the orientation and threshold that
// FillSurface also passes.
int Tfm3D::Series1GetYValue(int x, int z) const {
  return surface::HeightAt(surface_.Doubled(), orientation_, x, z, threshold_);
}

// Gives the chart its points again from the image already held, without reading the library:
// enough when only the orientation has changed.
void Tfm3D::FillSurface() {
  if (!series_) return;
  surface_.Fill(*series_->dataProxy(), orientation_, threshold_);
  ApplyPalette();
}

void Tfm3D::ApplyPalette() {
  if (!series_) return;
  // Each height takes the colour of its level as the 2D views give it: a step's colour
  // from its level up to the next step's, white below the first. The toolkit spreads the
  // gradient over the height axis, its bottom at position 0.
  constexpr double kEdge = 0.0005;  // a step's colour starts sharply at its level
  // Serves as the upper end of the last step's band, which has no next level.
  constexpr double kAboveAll = 256;
  QLinearGradient gradient(0, 0, 1, 100);
  const auto steps = surface::ColourSteps();
  const auto at = [this](double level) { return surface::GradientPosition(level, heightMaximum_); };
  const auto colourOf = [&steps](std::size_t i) {
    return platform::colorFromRef(VDGetColor(static_cast<uint8_t>(steps[i].colourEntry)));
  };
  gradient.setColorAt(0.0, Qt::white);
  // A first level at the very bottom would put this stop below 0, outside the range a gradient
  // accepts.
  gradient.setColorAt(std::max(0.0, at(steps[0].level) - kEdge), Qt::white);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // A step beyond the axis colours nothing shown.
    if (steps[i].level >= heightMaximum_) break;
    const double next = i + 1 < steps.size() ? steps[i + 1].level : kAboveAll;
    // Two stops of one colour, at the step's level and just under the next, keep the band flat;
    // the blend into the next colour is squeezed into the 0.0005 between them.
    gradient.setColorAt(at(steps[i].level), colourOf(i));
    gradient.setColorAt(std::max(0.0, at(next) - kEdge), colourOf(i));
  }
  // The chart makes its colour texture again from a new gradient: only when the colours changed.
  if (gradient.stops() == paletteStops_) return;
  paletteStops_ = gradient.stops();
  series_->setBaseGradient(gradient);
  series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
}

// heightMaximum_ is set even without a chart. The depth value divides 20, so 10 gives a ratio of 2
// and 5 gives 4; a value of 0 counts as 1 to avoid a division by zero.
void Tfm3D::ApplyDepthAndHeight() {
  heightMaximum_ = surface::HeightAxisMaximum(ui_->tbHeight->maximum(), ui_->tbHeight->value());
  if (!graph_) return;
  graph_->axisY()->setRange(0, static_cast<float>(heightMaximum_));
  // The levels stand elsewhere on the new axis.
  ApplyPalette();
  // A deeper chart for a larger depth percentage.
  graph_->setHorizontalAspectRatio(20.0 / std::max(1, ui_->tbWidth->value()));
}

void Tfm3D::tbWidthChange() {
  ApplyDepthAndHeight();
}

void Tfm3D::tbHeightChange() {
  ApplyDepthAndHeight();
}

void Tfm3D::B_RotLeftClick(QObject* sender) {
  // Tag 2 turns one way and any other tag the opposite way.
  orientation_ = surface::Turned(orientation_, footprint::TagOf(sender) == 2 ? 1 : -1);
  FillSurface();
}

// Play only starts or stops the timer and returns. The other four move the slot's image first and
// then load it, as LoadSurface reads the image number from the slot.
void Tfm3D::B_AnimeClick(QObject* sender) {
  TMesures& m = measures_;
  const int slot = m.CurrentSlot;
  switch (footprint::TagOf(sender)) {
    case kPlay: {
      if (tmAnim_->isActive()) tmAnim_->stop();
      else tmAnim_->start();
      // The button borrows the icon, text and hint of the main window's pause button while running
      // and of its animate button while stopped, so it shows what the next click does.
      const MainButton like = tmAnim_->isActive() ? MainButton::Pause : MainButton::Animate;
      if (const auto* model = footprint::MainButtonOf(like)) {
        ui_->B_Anime->setIcon(model->icon());
        ui_->B_Anime->setText(model->text());
        ui_->B_Anime->setToolTip(model->toolTip());
      }
      ui_->B_Anime->setChecked(tmAnim_->isActive());
      return;
    }
    case kFirst:
      m.FirstImage(slot);
      break;
    case kPrevious:
      m.PrevImage(slot);
      break;
    case kNext:
      m.NextImage(slot);
      break;
    case kSummary:
      m.LastImage(slot);
      break;
    default:
      return;
  }
  LoadSurface();
}

// Each tick moves the slot itself, so the measurement keeps the image reached when the dialog
// closes.
void Tfm3D::tmAnimTimer() {
  measures_.NextImage(measures_.CurrentSlot);
  LoadSurface();
}

void Tfm3D::B_LeftFootClick() {
  // 1 loads the left foot and 2 the right.
  mode_ = ui_->B_LeftFoot->isChecked() ? 1 : 2;
  LoadSurface();
}

void Tfm3D::cbWireClick() {
  ui_->cbWire->setEnabled(false);
  if (series_)
    series_->setDrawMode(ui_->cbWire->isChecked() ? QSurface3DSeries::DrawWireframe
                                                  : QSurface3DSeries::DrawSurface);
  ui_->cbWire->setEnabled(true);
}

void Tfm3D::pbColorPaint(platform::PaintBox& box) {
  // The buffer is brought to the box's size first, so that the fill and the scale cover the whole
  // of it.
  box.ensureSize();
  box.image().fill(Qt::white);
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  VDColorSample(&box, 0, 0, box.width(), box.height(), 2, 1, ModeByte(s.DisplayMode));
}

void Tfm3D::B_PrintClick() {
  // Stopped first, so that no tick moves the image while it is being printed.
  tmAnim_->stop();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->B_Print->setEnabled(false);
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  // The print service is optional; when none is set, the click prints nothing.
  if (const auto& print = CurrentFootprintServices().print3D) print(this, s.AcqKey, s.CurrentImage, s.Foot);
  ui_->B_Print->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

bool Tfm3D::eventFilter(QObject* watched, QEvent* event) {
  // The colour scale is drawn afresh at its new size.
  if (watched == ui_->pbColor && event->type() == QEvent::Resize) ui_->pbColor->drawNow();
  return QDialog::eventFilter(watched, event);
}

void Tfm3D::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// The labels keep a strip of 20 pixels at the top: in an area 500 high, the chart starts at 20 and
// is 480 high.
void Tfm3D::FormResize() {
  QWidget* chart = ui_->Ch3d;
  if (container_) container_->setGeometry(0, kLabelsHeight, chart->width(), chart->height() - kLabelsHeight);
  ui_->L_nbImg->setGeometry(4, 0, 120, kLabelsHeight);
  ui_->L_Time->setGeometry(chart->width() - kTimeFromRight, 0, kTimeFromRight, kLabelsHeight);
}

// Without a chart the picture is null. A container not yet laid out gives way to the chart area's
// size, and an area under 2 pixels either way to 640 x 480.
QImage Tfm3D::ChartPicture() const {
  if (!graph_) return {};
  QSize size = container_ && container_->width() > 1 ? container_->size() : ui_->Ch3d->size();
  if (size.width() < 2 || size.height() < 2) size = QSize(640, 480);
  return graph_->renderToImage(0, size);
}

bool Tfm3D::SaveChart(const std::filesystem::path& file) const {
  const QImage picture = ChartPicture();
  // Written as a BMP whatever the file's extension, without an alpha channel. The result is false
  // when there is no picture or the file cannot be written.
  return !picture.isNull() && picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(file.string()), "BMP");
}

}  // namespace vard99
