/*
 * Frames part of the plate's drawing with a movable rectangle and prints what lies under it.
 * Prepare turns the plate's width into a pixel scale, and the format buttons, the size fields and
 * the mouse then change position_ and size_ and redraw the frame through MoveRect. Printing has
 * the library render the current slot to a bitmap file, maps the rectangle onto that bitmap and
 * hands the cut to the print service. Prepare has to run before sizes mean anything, because
 * scale_ and margin_ come from it.
 */
#include "footprint/tfm_real_size.h"

#include <QApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <tuple>
#include <algorithm>
#include <filesystem>

#include "footprint/ui_tfm_real_size.h"
#include "measurements/t_mesures.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRenderedFile = "_SYSTEM.BMP";
constexpr const char* kCheckScale = " Contrôler échelle 1:1 ";
constexpr int kSideRoom = 40;
constexpr int kBelowRoom = 60;

// The position in this list is also the index into real_size::Formats(). The form must hold
// rgFormats_0 to rgFormats_3, since the callers use the entries without a null test.
QList<QRadioButton*> FormatButtons(const QWidget& window) {
  QList<QRadioButton*> buttons;
  for (int i = 0; i < 4; ++i)
    buttons << window.findChild<QRadioButton*>(QStringLiteral("rgFormats_%1").arg(i));
  return buttons;
}

}  // namespace

TfmRealSize::TfmRealSize(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), measures_(measures), data_(data),
      ui_(std::make_unique<Ui::TfmRealSize>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  FormCreate();
}

TfmRealSize::~TfmRealSize() = default;

void TfmRealSize::FormCreate() {
  bool checkScale = false;
  plate_ = real_size::KnownPlate(VDGetPlateMeasure(), &checkScale);
  if (checkScale) platform::showMessage(kCheckScale);
  QPalette black = ui_->pDessin->palette();
  black.setColor(QPalette::Window, Qt::black);
  ui_->pDessin->setPalette(black);
  // The validator only bounds the typing to 0 to 99999; the limit of the chosen format is applied
  // in SizeEdited.
  for (QLineEdit* edit : {ui_->DimX, ui_->DimY}) edit->setValidator(new QIntValidator(0, 99999, edit));
  // textEdited fires for the user's typing and not for setText, so the handlers can rewrite the
  // field without calling themselves again.
  connect(ui_->DimX, &QLineEdit::textEdited, this, [this] { DimXChange(); });
  connect(ui_->DimY, &QLineEdit::textEdited, this, [this] { DimYChange(); });
  connect(ui_->UpDownX, &QSpinBox::valueChanged, this, [this](int v) {
    ui_->DimX->setText(QString::number(v));
    DimXChange();
  });
  connect(ui_->UpDownY, &QSpinBox::valueChanged, this, [this](int v) {
    ui_->DimY->setText(QString::number(v));
    DimYChange();
  });
  // clicked is not emitted by setChecked, so code that ticks a button must call rgFormatsClick
  // itself, as Prepare does.
  for (QRadioButton* b : FormatButtons(*this)) connect(b, &QRadioButton::clicked, this, [this] { rgFormatsClick(); });
  connect(ui_->btPrint, &QPushButton::clicked, this, [this] { btPrintClick(); });
  ui_->pbDessin->setDrawRoutine([this](platform::PaintBox& box) { pbDessinPaint(box); });
  ui_->pbDessin->installEventFilter(this);
  // Without tracking, moves would arrive only while a button is held, and the cursor could not
  // change over the rectangle.
  ui_->pbDessin->setMouseTracking(true);
  ApplyFormStyle(this, config_);
}

int TfmRealSize::Format() const {
  const QList<QRadioButton*> buttons = FormatButtons(*this);
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return 0;
}

void TfmRealSize::Prepare() {
  int sensors = 0;
  double pitch = 0;
  // With no data module or no row for this plate, sensors and pitch stay 0 and PlateWidthMm has
  // only the plate number to go by.
  if (data_ != nullptr && data_->tPlate.locate("ID_Pla", platform::db::Value(plate_))) {
    sensors = data_->tPlate.value("NbCapX").asInt();
    pitch = data_->tPlate.value("DimCapX").asDouble();
  }
  plateWidthMm_ = real_size::PlateWidthMm(sensors, pitch, plate_);
  const int leftWidth = ui_->pLeft->width();
  const QWidget* main = footprint::MainWindow();
  const int mainWidth = main != nullptr ? main->width() : 1280;
  QRect panel = ui_->pDessin->geometry();
  if (plate_ == real_size::kTriplePlate || plate_ == real_size::kDoublePlate) {
    const int across = plate_ == real_size::kTriplePlate ? 3 : 2;
    ui_->Label1->setText(QString::asprintf("%d mm / %d mm", plateWidthMm_, plateWidthMm_ / across));
    if (plate_ == real_size::kTriplePlate) FormatButtons(*this)[1]->setChecked(true);
    // The panel takes the plate's proportions, limited by the main window. On a triple plate with
    // a panel 300 high, a left part of 200 and a main window of 1280, the window is 3 * 300 + 200
    // + 40 = 1140 wide and the panel 900 by 300. With a main window of 1000, the panel shrinks to
    // 760 by 253.
    const int windowWidth = std::min(mainWidth, across * panel.height() + leftWidth + kSideRoom);
    panel.setWidth(windowWidth - leftWidth - kSideRoom);
    panel.setHeight(panel.width() / across);
    resize(windowWidth, std::max(panel.height() + kBelowRoom, ui_->pLeft->height()));
  } else {
    ui_->Label1->setText(QString::asprintf("%d mm / %d mm", plateWidthMm_, plateWidthMm_));
  }
  ui_->pDessin->setGeometry(panel);
  ui_->pbDessin->setGeometry(0, 0, panel.width(), panel.height());
  // The scale follows the panel's final width, so it comes after the resizing above and before
  // rgFormatsClick, which converts millimetres with it.
  scale_ = real_size::ScaleOf(panel.width(), plateWidthMm_);
  margin_ = real_size::ToPixels(real_size::kMarginMm, scale_);
  position_ = QPoint(0, 0);
  rgFormatsClick();
  ui_->pbDessin->drawNow();
}

// QDialog::exec deletes a dialog that has WA_DeleteOnClose once its loop ends, so the caller must
// not touch this object after the call.
int TfmRealSize::Execute() {
  Prepare();
  return exec();
}

void TfmRealSize::done(int result) {
  QDialog::done(result);
  // During exec Qt clears the attribute and does the deletion itself; this branch serves a window
  // that is ended without exec.
  if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

void TfmRealSize::rgFormatsClick() {
  const real_size::Format& f = real_size::Formats()[static_cast<std::size_t>(Format())];
  position_ = QPoint(0, 0);
  size_ = QSize(real_size::ToPixels(f.widthMm, scale_), real_size::ToPixels(f.heightMm, scale_));
  for (auto [spin, edit, mm] : {std::tuple{ui_->UpDownX, ui_->DimX, f.widthMm}, std::tuple{ui_->UpDownY, ui_->DimY, f.heightMm}}) {
    // Both setMaximum and setValue can emit valueChanged, which would run the size handlers
    // halfway through the update. The maximum goes first: from a format of 190 mm to one of 277
    // mm, setValue alone would stop at 190.
    const QSignalBlocker quiet(spin);
    spin->setMaximum(mm);
    spin->setValue(mm);
    edit->setText(QString::number(mm));
  }
  MoveRect(position_);
}

// Clamps from above only: with a maximum of 190, a typed 250 becomes 190 in the field, the spin
// box and the rectangle. An empty field counts as 0. A value under the spin box's minimum moves
// only the spin box there, so a number can still be typed digit by digit.
void TfmRealSize::SizeEdited(bool width) {
  QLineEdit* edit = width ? ui_->DimX : ui_->DimY;
  QSpinBox* spin = width ? ui_->UpDownX : ui_->UpDownY;
  int value = edit->text().toInt();
  if (value > spin->maximum()) {
    value = spin->maximum();
    edit->setText(QString::number(value));
  }
  {
    // Unblocked, the spin box would write its own value back into the field being typed in.
    const QSignalBlocker quiet(spin);
    spin->setValue(std::max(value, spin->minimum()));
  }
  if (width) size_.setWidth(real_size::ToPixels(value, scale_));
  else size_.setHeight(real_size::ToPixels(value, scale_));
  MoveRect(position_);
}

void TfmRealSize::DimXChange() {
  SizeEdited(true);
}

void TfmRealSize::DimYChange() {
  SizeEdited(false);
}

void TfmRealSize::pbDessinPaint(platform::PaintBox& box) {
  box.ensureSize();
  box.image().fill(Qt::white);
  if (MainWindowLink* main = MainLink()) main->pbDessin1Paint(box);
  // The frame is set again after the picture is redrawn; without a main window it lies on plain
  // white.
  MoveRect(position_);
}

void TfmRealSize::MoveRect(QPoint at) {
  position_ = at;
  const QRect rect(position_, size_);
  const int margin = margin_;
  // Painted over the picture and repainted away: the picture itself is not touched. The
  // lines invert what lies under them, so they show on the black ground and on the feet.
  ui_->pbDessin->setTransient([rect, margin](QPainter& painter) {
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    // drawRect with a one-pixel pen covers one pixel more than the width it is given, hence the
    // -1: a rectangle at 10 and 100 wide is drawn from 10 to 109.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // The outer margin frame appears only when it fits on the left and top. With a margin of 12, a
    // rectangle at (20, 30) gets one starting at (8, 18); at a left of 12 it gets none.
    if (margin < rect.left() && margin < rect.top()) {
      painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
      painter.drawRect(rect.adjusted(-margin, -margin, margin - 1, margin - 1));
    }
  });
}

bool TfmRealSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->pbDessin) return QDialog::eventFilter(watched, event);
  // Null for events that are not mouse events; only the mouse cases below use it.
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::Resize:
      ui_->pbDessin->drawNow();
      return false;
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) pbDessinMouseDown(mouse->position().toPoint());
      return true;
    case QEvent::MouseMove:
      pbDessinMouseMove(mouse->position().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      pbDessinMouseUp();
      return true;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

void TfmRealSize::pbDessinMouseDown(QPoint point) {
  // The border pixels do not start a drag: a 100 by 50 rectangle at (0, 0) can be grabbed from x 1
  // to 98 and y 1 to 48.
  const QRect inside = QRect(position_, size_).adjusted(1, 1, -1, -1);
  if (!inside.contains(point)) return;
  dragging_ = true;
  // The offset from the corner to the pointer is kept, so the rectangle does not jump under the
  // mouse.
  grab_ = point - position_;
  MoveRect(point - grab_);
}

// While dragging, the corner is the pointer less grab_, stopped at 0: with grab_ (30, 10) and the
// pointer at (20, 50) it lands on (0, 40). Right and bottom have no limit, and CutPicture fills
// what lies beyond with white.
void TfmRealSize::pbDessinMouseMove(QPoint point) {
  if (dragging_) {
    // The rectangle's left and top never go above or left of the drawing.
    MoveRect(QPoint(std::max(point.x(), grab_.x()) - grab_.x(), std::max(point.y(), grab_.y()) - grab_.y()));
    return;
  }
  ui_->pbDessin->setCursor(QRect(position_, size_).contains(point) ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void TfmRealSize::pbDessinMouseUp() {
  dragging_ = false;
}

QImage TfmRealSize::CutPicture(const QImage& rendered, real_size::Size render) const {
  const QSize panel = ui_->pDessin->size();
  const real_size::Rect cut = real_size::CutOf({position_.x(), position_.y(), size_.width(), size_.height()},
                                               {panel.width(), panel.height()}, render);
  // At least one pixel each way, because a size of 0 can be typed and QPainter cannot paint on a
  // null image.
  QImage picture(std::max(1, cut.width), std::max(1, cut.height), QImage::Format_RGB32);
  // What the rectangle holds beyond the rendered plate stays white.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawImage(QPoint(0, 0), rendered, QRect(cut.left, cut.top, cut.width, cut.height));
  return picture;
}

void TfmRealSize::btPrintClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->btPrint->setEnabled(false);
  const real_size::Size render = real_size::RenderSize(plateWidthMm_, plate_);
  const TMesureSlot& s = measures_.Slot(measures_.CurrentSlot);
  const fs::path folder = fs::current_path();
  const fs::path file = folder / kRenderedFile;
  VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, ModeByte(s.DisplayMode), 0, 0, render.width,
               render.height, file.string().c_str(), 0);
  const auto written = platform::findFileNoCase(folder, kRenderedFile);
  // Cleared first, so that a failed rendering prints nothing rather than the previous cut.
  lastCut_ = QImage();
  if (written) {
    const QImage rendered(QString::fromStdString(written->string()));
    // The cut is a picture in memory, so the file can be removed below while lastCut_ stays
    // usable.
    if (!rendered.isNull()) lastCut_ = CutPicture(rendered, render);
  }
  QApplication::restoreOverrideCursor();
  if (!lastCut_.isNull()) {
    const real_size::Format& f = real_size::Formats()[static_cast<std::size_t>(Format())];
    if (const auto& print = CurrentFootprintServices().printRealSize) print(f.report, f.picture, lastCut_, this);
  }
  if (const auto left = platform::findFileNoCase(folder, kRenderedFile)) {
    std::error_code ignored;
    fs::remove(*left, ignored);
  }
  // Enabled again only after printing and removal, so a second click cannot start a run that
  // shares the same file name.
  ui_->btPrint->setEnabled(true);
}

}  // namespace vard99
