/*
 * Shows both feet of a measurement, each with a movable horizontal line that divides it into
 * forefoot and rearfoot, and plots the force of the two zones as a percentage over the images. The
 * line's height in pixels becomes a row of the plate, and moving the line recalculates that foot's
 * curves in the library. Buttons and a timer step the shared measurement's current image, after
 * which the boxes and figures are refreshed from it. The dialog borrows the slot pair's display
 * mode and image, and puts them back when it ends. The measurements must therefore outlive it.
 */
#include "footprint/tfm_dyn2_zones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "footprint/reference_force.h"
#include "footprint/tf_iso.h"
#include "footprint/ui_tfm_dyn2_zones.h"
#include "footprint/zone_layout.h"
#include "measurements/force_percentage.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "settings/settings_model.h"
#include "shell/unit_labels.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::RoundEven;

// The plate type whose measurements have 48 rows; the others have 40.
constexpr int32_t kPlateOf48Rows = 7;
constexpr int kRowsOf48 = 48, kRowsOf40 = 40;
constexpr int kTimerMs = 200;
// The slider value is subtracted from this to get the timer interval, so a value of 801 gives 200
// ms.
constexpr int kSpeedBase = 1001;
constexpr int kSidePanelMargin = 220;
constexpr int kBoxMargin = 190;
constexpr int kChartMargin = 30;
// Pixels on either side of the line where the pointer changes to a hand.
constexpr int kLineCatch = 4;
const QColor kSilver(192, 192, 192);
const QColor kForefootColour(Qt::red);
const QColor kRearfootColour(0, 128, 0);

// Tags carried by the five buttons and switched on in B_AnimeClick.
enum AnimeTag { kAnime = 0, kFirst = 1, kPrevious = 2, kNext = 3, kLast = 4 };

// The glyph, hint and caption of the main window's button, where it has one.
void CopyLook(QAbstractButton* button, MainButton mainButton) {
  const auto* holder = footprint::MainButtonOf(mainButton);
  if (holder == nullptr) return;
  button->setIcon(holder->icon());
  button->setToolTip(holder->toolTip());
  // A main button without a caption leaves the dialog's button with its own.
  if (!holder->text().isEmpty()) button->setText(holder->text());
}

void SetWhole(QLineEdit* field, float value) {
  field->setText(QString::number(RoundEven(value)));
}

}  // namespace

TfmDyn2Zones::TfmDyn2Zones(Configuration& config, TMesures& measures, uint8_t penWidth,
                           QWidget* parent)
    : QDialog(parent),
      config_(config),
      measures_(measures),
      ui_(std::make_unique<Ui::TfmDyn2Zones>()),
      penWidth_(penWidth) {
  ui_->setupUi(this);
  // With this attribute exec() deletes the dialog before it returns, so it must be created with
  // new and not used after ShowModal.
  setAttribute(Qt::WA_DeleteOnClose);
  FormCreate();
}

TfmDyn2Zones::~TfmDyn2Zones() {
  // Covers a dialog that ends without a close event; otherwise the slots would keep the borrowed
  // mode and image.
  if (!closed_) FormClose();
}

platform::PaintBox* TfmDyn2Zones::Box(int foot) const {
  return foot == kLeftFoot ? ui_->PBLeft : ui_->PBRight;
}

GraphChart* TfmDyn2Zones::Chart(int foot) const {
  return foot == kLeftFoot ? ui_->chLeft : ui_->chRight;
}

QWidget* TfmDyn2Zones::Panel(int foot) const {
  return foot == kLeftFoot ? ui_->pLeft : ui_->pRight;
}

// The curve names here and in Rearfoot must match those given to AddCurve in FormCreate, since the
// lookup goes by name.
GraphCurve* TfmDyn2Zones::Forefoot(int foot) const {
  return Chart(foot)->Curve(foot == kLeftFoot ? "SerieAvG" : "SerieAvD");
}

GraphCurve* TfmDyn2Zones::Rearfoot(int foot) const {
  return Chart(foot)->Curve(foot == kLeftFoot ? "SerieArG" : "SerieArD");
}

void TfmDyn2Zones::FormCreate() {
  // The slot is fixed for the life of the dialog; PBLeftPaint changes CurrentSlot for a moment,
  // and slot_ is not affected by that.
  slot_ = measures_.CurrentSlot;
  TMesureSlot& s = measures_.Slot(slot_);
  // Mode and image must be saved before the lines below overwrite the mode. Only this slot's
  // values are kept, and FormClose gives them to both slots of the pair.
  savedMode_ = s.DisplayMode;
  savedImage_ = s.CurrentImage;
  s.DisplayMode = DisplayMode::Normal;
  measures_.Slot(TMesures::Partner(slot_)).DisplayMode = DisplayMode::Normal;

  // Units come from the library's current settings, not from the configuration, because the
  // figures shown are the library's.
  const UnitLabels units = UnitLabelsFor(VDGetUnitPressure(), VDGetMesureSystem());
  ui_->lbl2ZonesSurfLeft->setText(units.Surface);
  ui_->lbl2ZonesSurfRight->setText(units.Surface);
  for (QLabel* label : {ui_->lbl2ZonesPMaxLeft, ui_->lbl2ZonesPMaxRight, ui_->lbl2ZonesPMoyLeft,
                        ui_->lbl2ZonesPMoyRight})
    label->setText(units.Pressure);

  for (int foot : {1, 2}) {
    GraphChart* chart = Chart(foot);
    chart->SetZoomable(false);
    chart->SetPenWidth(penWidth_);
    chart->SetTitle(QStringLiteral("Force (%)"));
    GraphCurve* fore = chart->AddCurve(foot == kLeftFoot ? "SerieAvG" : "SerieAvD");
    GraphCurve* rear = chart->AddCurve(foot == kLeftFoot ? "SerieArG" : "SerieArD");
    fore->SetColour(kForefootColour);
    rear->SetColour(kRearfootColour);
    fore->SetActive(true);
    rear->SetActive(true);
    platform::PaintBox* box = Box(foot);
    // PBLeftPaint serves both boxes and tells them apart by this tag.
    SetTag(box, foot);
    // Without tracking, Qt reports moves only while a button is held, and the pointer could not
    // change near the line.
    box->setMouseTracking(true);
    box->installEventFilter(this);
    box->setDrawRoutine([this](platform::PaintBox& b) { PBLeftPaint(b); });
    // The split line is drawn by its own routine, apart from the image, from the current line
    // position at each painting.
    box->setTransient([this, foot](QPainter& painter) {
      platform::Canvas canvas(painter);
      canvas.setPen(kSilver, 2);
      canvas.line(0, LineY(foot), Box(foot)->width(), LineY(foot));
    });
  }
  // Each button looks like the main window's button of the same command.
  const struct {
    QAbstractButton* button;
    int tag;
    MainButton mainButton;
  } buttons[] = {{ui_->B_Anime, kAnime, MainButton::Animate},
                 {ui_->B_Prem_Img, kFirst, MainButton::FirstImage},
                 {ui_->B_Img_Prec, kPrevious, MainButton::PreviousImage},
                 {ui_->B_Img_Suiv, kNext, MainButton::NextImage},
                 {ui_->B_Last_Img, kLast, MainButton::LastImage}};
  for (const auto& b : buttons) {
    footprint::SetTag(b.button, b.tag);
    // The tag is captured by value, as the loop variable is gone when the click comes.
    connect(b.button, &QAbstractButton::clicked, this, [this, tag = b.tag] { B_AnimeClick(tag); });
    CopyLook(b.button, b.mainButton);
  }
  footprint::SetTag(ui_->sbtNormal, 1);
  footprint::SetTag(ui_->sbtIso, 2);
  connect(ui_->sbtNormal, &QAbstractButton::clicked, this,
          [this] { btNormClick(DisplayMode::Normal); });
  connect(ui_->sbtIso, &QAbstractButton::clicked, this, [this] { btNormClick(DisplayMode::Iso); });
  connect(ui_->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTimer(); });
  timer_.setInterval(kTimerMs);
  connect(ui_->btPrint, &QAbstractButton::clicked, this, [this] {
    const PrintBusy busy(ui_->btPrint);
    if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
  });

  ShowFootValues();
  // The lines start at mid-height. They and plateRows_ must be set before CalculeCourbes, which
  // turns them into a row.
  lineY_ = {ui_->pLeft->height() / 2, ui_->pRight->height() / 2};
  // The split's plate is the measurement's, read once its acquisition is the library's.
  TDoraResult ignored;
  VDResult(s.AcqKey, 1, 1, &ignored);
  plateRows_ = VDGetPlateMeasure() == kPlateOf48Rows ? kRowsOf48 : kRowsOf40;
  CalculeCourbes(1);
  CalculeCourbes(2);
  setWindowState(windowState() | Qt::WindowMaximized);
  ApplyFormStyle(this, config_);
}

// Runs until the dialog is closed; the caption is the caller's.
int TfmDyn2Zones::ShowModal(const QString& caption) {
  setWindowTitle(caption);
  return exec();
}

// Scales the line from pixels to plate rows: at y 150 in a panel 400 high, a plate of 40 rows
// gives row 15. A panel without height gives row 0 instead of a division by zero.
int TfmDyn2Zones::SplitRow(int foot) const {
  const int height = Panel(foot)->height();
  return height <= 0 ? 0 : RoundEven(static_cast<double>(LineY(foot)) * plateRows_ / height);
}

void TfmDyn2Zones::CalculeCourbes(int foot) {
  const TMesureSlot& s = measures_.Slot(slot_);
  const int row = SplitRow(foot);
  const int unit = VDGetUnitPressure();
  GraphCurve* fore = Forefoot(foot);
  GraphCurve* rear = Rearfoot(foot);
  // Cleared before the library is asked, so a failed calculation leaves empty curves and not those
  // of the former split.
  fore->Clear();
  rear->Clear();
  std::vector<TZoneExtResultRec> upper, lower;
  // The library works on its current acquisition: this slot's is made current first.
  TDoraResult ignored;
  VDResult(s.AcqKey, 1, 1, &ignored);
  if (VDCalcResults2Zones(static_cast<uint8_t>(foot), row, &upper, &lower) <= 0) return;
  const float reference = footprint::MeasurementReferenceForce(s.AcqKey);
  const auto percent = [unit, reference](const TZoneExtResultRec& r) {
    // A zone without surface counts as 0 % and skips the force calculation.
    return r.Surface > 0 ? ForcePercentage(ZoneForce(r.Surface, r.PMoy, unit), reference) : 0.0f;
  };
  // The shorter list sets the length, and its last entry gets no point: 101 entries give points 1
  // to 100. Writing i + 1 < count also keeps an empty list from wrapping round, as count is
  // unsigned.
  const size_t count = std::min(upper.size(), lower.size());
  for (size_t i = 0; i + 1 < count; ++i) {
    fore->Add(static_cast<double>(i + 1), percent(upper[i]));
    rear->Add(static_cast<double>(i + 1), percent(lower[i]));
  }
}

void TfmDyn2Zones::ShowFootValues() {
  const TMesureSlot& s = measures_.Slot(slot_);
  const int i = s.CurrentImage;
  // The number after the last image stands for the maximum image: with 100 images it is 101. The
  // force panels are hidden there, since that image belongs to no single moment.
  const bool notMaximum = i < s.ImageCount + 1;
  ui_->P_ForceL->setVisible(notMaximum);
  ui_->P_ForceR->setVisible(notMaximum);
  const int unit = VDGetUnitPressure();
  const float reference = footprint::MeasurementReferenceForce(s.AcqKey);
  const struct {
    uint8_t foot;
    QLineEdit *force, *surface, *maxPressure, *meanPressure;
  } feet[] = {{1, ui_->edForceL, ui_->edSurfL, ui_->edPMaxL, ui_->edPMoyL},
              {2, ui_->edForceR, ui_->edSurfR, ui_->edPMaxR, ui_->edPMoyR}};
  // Both feet are read from the same acquisition key, by foot number, so the partner slot is not
  // consulted here.
  for (const auto& f : feet) {
    TDoraResult r;
    VDResult(s.AcqKey, static_cast<uint16_t>(i), f.foot, &r);
    SetWhole(f.force, ForcePercentage(ZoneForce(r.Surface, r.PMoy, unit), reference));
    SetWhole(f.surface, r.Surface);
    SetWhole(f.maxPressure, r.PMax);
    SetWhole(f.meanPressure, r.PMoy);
  }
}

// The main window's routine paints whichever slot is current, so CurrentSlot is switched for the
// call and restored after it. In slots 1 and 2 the tag is the slot; in the second pair 2 is added,
// so the right box with slot 3 current paints slot 4.
void TfmDyn2Zones::PBLeftPaint(platform::PaintBox& box) {
  box.ensureSize();
  MainWindowLink* main = MainLink();
  if (main == nullptr) return;
  const int tag = TagOf(&box);
  const uint8_t saved = measures_.CurrentSlot;
  measures_.CurrentSlot = static_cast<uint8_t>(saved <= 2 ? tag : tag + 2);
  main->pbDessin1Paint(box);
  measures_.CurrentSlot = saved;
}

void TfmDyn2Zones::RepaintBoxes() {
  platform::PaintBox::drawNow({ui_->PBLeft, ui_->PBRight});
}

// Press, move and release on the two boxes are consumed here and do not reach the boxes' own
// handlers. Everything else goes on to QDialog.
bool TfmDyn2Zones::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((watched == ui_->PBLeft || watched == ui_->PBRight) &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
       type == QEvent::MouseButtonRelease)) {
    const auto* m = static_cast<QMouseEvent*>(event);
    const int foot = watched == ui_->PBLeft ? 1 : 2;
    const size_t i = static_cast<size_t>(foot - 1);
    const int y = m->position().toPoint().y();
    // A drag may start anywhere in the box, not just on the line; the first move then brings the
    // line to the pointer.
    if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) dragging_[i] = true;
    if (type == QEvent::MouseMove) pbLeftMouseMove(foot, y, (m->buttons() & Qt::LeftButton) != 0);
    // The release sets the final position, so a plain click also moves the line.
    if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton && dragging_[i]) {
      MoveLine(foot, y);
      dragging_[i] = false;
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmDyn2Zones::pbLeftMouseMove(int foot, int y, bool leftHeld) {
  const size_t i = static_cast<size_t>(foot - 1);
  // Both conditions are needed: a drag whose button is no longer held falls through to the pointer
  // test and leaves the line alone.
  if (dragging_[i] && leftHeld) {
    MoveLine(foot, y);
    return;
  }
  // The lower bound is included and the upper is not: with the line at 100, y from 96 to 103 shows
  // the hand.
  const bool near = y >= LineY(foot) - kLineCatch && y < LineY(foot) + kLineCatch;
  Box(foot)->setCursor(near ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The position is stored first because CalculeCourbes reads it through SplitRow. This runs on
// every move of a drag, so the curves follow the line, and the other foot is untouched.
void TfmDyn2Zones::MoveLine(int foot, int y) {
  lineY_[static_cast<size_t>(foot - 1)] = y;
  Box(foot)->update();
  CalculeCourbes(foot);
  Chart(foot)->viewport()->update();
}

void TfmDyn2Zones::TakeButtonLook(MainButton mainButton) {
  CopyLook(ui_->B_Anime, mainButton);
}

void TfmDyn2Zones::B_AnimeClick(int tag) {
  switch (tag) {
    case kAnime:
      // The same button starts and pauses; its look names what the next click will do.
      if (timer_.isActive()) {
        timer_.stop();
        TakeButtonLook(MainButton::Animate);
      } else {
        timer_.start();
        TakeButtonLook(MainButton::Pause);
      }
      break;
    case kFirst:
      // The step goes through the measurements object with the fixed slot_, which leaves
      // CurrentSlot out of it.
      measures_.FirstImage(slot_);
      break;
    case kPrevious:
      measures_.PrevImage(slot_);
      break;
    case kNext:
      measures_.NextImage(slot_);
      break;
    case kLast:
      measures_.LastImage(slot_);
      break;
    default:
      break;
  }
  // Starting or pausing changes no image, so the boxes need no repaint.
  if (tag != kAnime) RepaintBoxes();
  ShowFootValues();
  for (int foot : {1, 2}) Chart(foot)->viewport()->update();
}

// With 100 images, 99 goes to 100 and 100 goes back to 1. From the maximum image, 101, the
// animation also starts again at 1.
void TfmDyn2Zones::TimerTimer() {
  TMesureSlot& s = measures_.Slot(slot_);
  // The animation runs over the images and skips the maximum image.
  s.CurrentImage = s.CurrentImage >= s.ImageCount ? 1 : s.CurrentImage + 1;
  // Both feet must show the same image, so the partner slot follows; the boxes are repainted once
  // both are set.
  measures_.Slot(TMesures::Partner(slot_)).CurrentImage = s.CurrentImage;
  ShowFootValues();
  RepaintBoxes();
}

// A higher slider value shortens the interval. The slider's range must stay below kSpeedBase, or
// the interval would reach zero.
void TfmDyn2Zones::tbSpeedChange() {
  timer_.setInterval(kSpeedBase - ui_->tbSpeed->value());
}

// Sets the mode on both slots before the repaint, so the two boxes change together. The iso window
// may not exist, and the mode changes all the same.
void TfmDyn2Zones::btNormClick(DisplayMode mode) {
  auto* iso = LongLived<TF_Iso>();
  if (mode == DisplayMode::Iso) {
    if (iso != nullptr) iso->show();
    const Settings* settings = CurrentSettings();
    // The contour switch is set on entering iso mode, from the current settings, and is off when
    // there are none. Going back to normal leaves it as it is.
    LibrarySwitches::Set(LibrarySwitch::IsoContours,
                         settings != nullptr && settings->BordIso ? 1 : 0);
  } else if (iso != nullptr) {
    iso->hide();
  }
  measures_.Slot(slot_).DisplayMode = mode;
  measures_.Slot(TMesures::Partner(slot_)).DisplayMode = mode;
  RepaintBoxes();
}

void TfmDyn2Zones::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TfmDyn2Zones::FormClose() {
  // closeEvent and the destructor can both lead here; the flag makes the second call do nothing,
  // so values set after the close are not overwritten.
  if (closed_) return;
  closed_ = true;
  if (auto* iso = LongLived<TF_Iso>()) iso->hide();
  // Stopped before the image is restored, so that no tick advances it again.
  timer_.stop();
  for (int slot : {slot_, TMesures::Partner(slot_)}) {
    measures_.Slot(slot).DisplayMode = savedMode_;
    measures_.Slot(slot).CurrentImage = savedImage_;
  }
}

void TfmDyn2Zones::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RepaintBoxes();
}

void TfmDyn2Zones::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // fixed_ is taken once, at the first resize while visible and maximised. Any later different
  // size is undone through the event loop, since resizing inside the resize event would nest one
  // event in another.
  if (fixed_.isValid() && event->size() != fixed_.size() && isVisible()) {
    // Refused: the window keeps the whole screen it opened on.
    QTimer::singleShot(0, this, [this] { resize(fixed_.size()); });
    return;
  }
  FormResize();
  if (isVisible() && windowState().testFlag(Qt::WindowMaximized) && !fixed_.isValid())
    fixed_ = geometry();
}

void TfmDyn2Zones::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // As with the size, the move back waits until the current event is finished.
  if (fixed_.isValid() && pos() != fixed_.topLeft())
    QTimer::singleShot(0, this, [this] { move(fixed_.topLeft()); });
}

// Shares the window between two side panels, a middle strip and the results row. At 1920 by 1080
// with a title of 40 and results of 120, side is 850, the box is min(850, 730) = 730 and the chart
// gets 160. The minimum of 10 keeps sizes positive in a very small window.
void TfmDyn2Zones::FormResize() {
  const int side = std::max(10, (width() - kSidePanelMargin) / 2);
  const int title = ui_->panTitle->height();
  const int results = ui_->panResults->height();
  const int box = std::max(10, std::min(side, height() - results - title - kBoxMargin));
  const int chart = std::max(10, height() - title - box - results - kChartMargin);
  ui_->panTitle->setGeometry(0, 0, width(), title);
  ui_->panLeft->setGeometry(0, title, side, height() - title - results);
  ui_->panMiddle->setGeometry(side, title, width() - 2 * side, height() - title - results);
  ui_->panRight->setGeometry(width() - side, title, side, height() - title - results);
  ui_->panResults->setGeometry(0, height() - results, width(), results);
  for (int foot : {1, 2}) {
    QWidget* panel = Panel(foot);
    // The line keeps its row of the plate when the box changes size.
    int& line = lineY_[static_cast<size_t>(foot - 1)];
    // Must run before setGeometry, as it needs the old height: a line at 150 in a panel of 300
    // goes to 365 in a box of 730. The row of the split is kept, so the curves are not
    // recalculated here.
    if (panel->height() > 0) line = line * box / panel->height();
    // The square panel is centred across the side: with side 850 and box 730 it starts at x 60.
    panel->setGeometry((side - box) / 2, ui_->lblFootLeft->height() + 4, box, box);
    Box(foot)->setGeometry(0, 0, box, box);
    Chart(foot)->setGeometry(4, panel->y() + box + 6, side - 8, chart);
  }
  ui_->panSpeed->move((ui_->panMiddle->width() - ui_->panSpeed->width()) / 2, ui_->panSpeed->y());
  // The right foot's fields keep fixed distances from the left edge of the right panel, which is
  // at width() - side.
  ui_->P_ForceR->move(width() - side + 8, ui_->P_ForceR->y());
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->lblSurfR, ui_->lblPMaxR, ui_->lblPMoyR})
    w->move(width() - side + 8, w->y());
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->edSurfR, ui_->edPMaxR, ui_->edPMoyR})
    w->move(width() - side + 112, w->y());
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui_->lbl2ZonesSurfRight, ui_->lbl2ZonesPMaxRight, ui_->lbl2ZonesPMoyRight})
    w->move(width() - side + 178, w->y());
}

}  // namespace vard99
