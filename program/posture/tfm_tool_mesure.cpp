/*
 * Turns mouse clicks on a frame into measurements and has them painted over it. A tool button goes
 * through StartTool, which sets how many points are still to come; AddPoint stores the clicks
 * while RubberBand previews the next one, and the last click leads to FinishTool, which builds an
 * item from points_. Finished items stand in items_ and, row for row, in the results box, so the
 * two must change together. The frame is painted elsewhere: RepaintTarget asks the target for an
 * update, and its overlay routine calls DrawItems.
 */
#include "posture/tfm_tool_mesure.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "platform/ini.h"
#include "platform/prompt.h"
#include "posture/ui_tfm_tool_mesure.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/number_text.h"

namespace vard99 {

namespace {

constexpr int kNarrowWidth = 255, kWideWidth = 385;
constexpr int kLeft = 10, kTop = 320;
constexpr int kMarkSize = 32;
constexpr int kPenWidth = 2;
// Stored in alignOrIcon of text items; for a mark the same field holds an icon index instead.
constexpr int kAlignFromPoint = 0, kAlignToPoint = 2;
constexpr int kExtensionLength = 4;
constexpr const char* kNeedsCalibration = "Veuillez faire un étalonnage avant de mesurer une longueur.";
constexpr const char* kRealLength = "Donner la longueur réelle en %1 :";

using measure_tool::Point;

// Points stay in floating point for the calculations and are rounded to pixels for drawing alone.
QPoint Rounded(Point p) { return QPoint(qRound(p.x), qRound(p.y)); }

// The text's box at `at`: reaching right of the point, or ending at it.
QRect TextBox(const QFontMetrics& metrics, const QString& text, QPoint at, int align) {
  const QSize size(metrics.horizontalAdvance(text), metrics.height());
  // A text 40 pixels wide at x = 100 gets a box starting at x = 60 when it ends at the point, and
  // at x = 100 otherwise.
  return align == kAlignToPoint ? QRect(at - QPoint(size.width(), 0), size) : QRect(at, size);
}

}  // namespace

TfmToolMesure::TfmToolMesure(Configuration& config, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), config_(config),
      ui_(std::make_unique<Ui::TfmToolMesure>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmToolMesure::~TfmToolMesure() {
  // Zero means never calibrated and is not written, so it cannot replace a stored factor. The
  // settings file is not created here if it is absent.
  if (calibration_ != 0 && std::filesystem::exists(config_.ProgramSettings()))
    platform::IniFile(config_.ProgramSettings()).writeFloat("Video", "Etalon", calibration_);
}

void TfmToolMesure::FormCreate() {
  connect(ui_->btnLength, &QPushButton::clicked, this, [this] { btnLengthClick(); });
  connect(ui_->BtnAngle, &QPushButton::clicked, this, [this] { BtnAngleClick(); });
  connect(ui_->btnComment, &QPushButton::clicked, this, [this] { btnCommentClick(); });
  connect(ui_->btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(ui_->btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(ui_->btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
  connect(ui_->btnMark, &QPushButton::clicked, this, [this] { btnMarkClick(); });
  connect(ui_->lvMark, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lvMarkClick(ui_->lvMark->row(item)); });
  // The pictures beside the radio buttons choose them too.
  ui_->Image1->installEventFilter(this);
  ui_->Image2->installEventFilter(this);
  // The results are read, not typed.
  ui_->cbResults->lineEdit()->setReadOnly(true);
  // Fills icons_ and the mark list in step; lvMarkClick uses the row of the list as the index into
  // icons_.
  LoadIcons();
  resize(kNarrowWidth, height());
  move(kLeft, kTop);
  if (std::filesystem::exists(config_.ProgramSettings()))
    calibration_ = static_cast<float>(platform::IniFile(config_.ProgramSettings()).readFloat("Video", "Etalon", 0));
  // Without a stored factor the box starts ticked, so the first length measured asks for its real
  // size and calibrates the tool.
  ui_->cbEtalon->setChecked(calibration_ == 0);
  ApplyFormStyle(this, config_);
}

void TfmToolMesure::LoadIcons() {
  QDir folder(QString::fromStdString(config_.ProgramFolder.string()));
  const QStringList files = folder.entryList({QStringLiteral("*.ICO")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : files) {
    QImageReader reader(folder.filePath(file));
    const QImage picture = reader.read();
    if (picture.isNull()) break;  // the list ends at the first file that is no icon
    icons_.emplace_back(QPixmap::fromImage(picture));
    // Cuts the four characters of ".ICO" off the name: "abc.ico" is listed as "ABC".
    const QString caption = file.left(file.size() - kExtensionLength).toUpper();
    ui_->lvMark->addItem(new QListWidgetItem(icons_.back(), caption));
  }
}

QStringList TfmToolMesure::MarkCaptions() const {
  QStringList captions;
  for (int i = 0; i < ui_->lvMark->count(); ++i) captions << ui_->lvMark->item(i)->text();
  return captions;
}

void TfmToolMesure::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each showing starts with no items and no running tool.
  btnClearAllClick();
}

bool TfmToolMesure::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // A disabled radio button is left alone, so the pictures cannot change the side while a tool
    // runs. The event is passed on, not consumed.
    if (watched == ui_->Image1 && ui_->rbLeft->isEnabled()) ui_->rbLeft->setChecked(true);
    if (watched == ui_->Image2 && ui_->rbRight->isEnabled()) ui_->rbRight->setChecked(true);
  }
  return QWidget::eventFilter(watched, event);
}

QString TfmToolMesure::LengthUnit() const { return config_.Units.Length; }

void TfmToolMesure::SetDrawTarget(QWidget* target) { drawTarget_ = target; }

// Resets the click state whether a tool starts or ends; -1 stands for "no point yet". While a tool
// runs Cancel is the one button enabled, and the others come back when it ends. Switching off also
// sets toolKind_ to 0, which is the value of kLength, so pointsLeft_ and not toolKind_ tells
// whether a tool is running.
void TfmToolMesure::SetToolActive(bool on) {
  rubber_ = {-1, -1};
  rubberText_.clear();
  lastClick_ = {-1, -1};
  pointsLeft_ = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->btnLength, ui_->BtnAngle, ui_->btnComment, ui_->btnMark,
                                                    ui_->cbEtalon, ui_->rbLeft, ui_->rbRight, ui_->lvMark,
                                                    ui_->btnClear, ui_->btnClearAll})
    w->setEnabled(!on);
  ui_->btnCancel->setEnabled(on);
  if (!on) toolKind_ = 0;
}

void TfmToolMesure::StartTool(uint8_t kind, int points) {
  // Has to come first: it sets pointsLeft_ to 0 and would wipe the count set below.
  SetToolActive(true);
  toolKind_ = kind;
  pointsLeft_ = static_cast<int16_t>(points);
}

void TfmToolMesure::btnLengthClick() {
  // A ticked calibration box lets the length through, since that measurement is the one that
  // supplies the factor.
  if (calibration_ == 0 && !ui_->cbEtalon->isChecked()) {
    platform::showMessage(kNeedsCalibration);
    return;
  }
  StartTool(TOutilItem::kLength, 2);
}

void TfmToolMesure::BtnAngleClick() { StartTool(TOutilItem::kAngle, 3); }

void TfmToolMesure::btnCommentClick() { StartTool(TOutilItem::kComment, 2); }

void TfmToolMesure::lvMarkClick(int row) {
  // The row later indexes both icons_ and the list, so it must lie within icons_.
  if (row < 0 || row >= static_cast<int>(icons_.size())) return;
  markIcon_ = row;
  StartTool(TOutilItem::kMark, 1);
}

// Drops the running tool and its preview; finished items stay.
void TfmToolMesure::btnCancelClick() {
  SetToolActive(false);
  RepaintTarget();
  ui_->mRes->clear();
}

// The text for the current tool and points. It reads toolKind_ and points_, so it must be called
// before SetToolActive(false) resets the kind.
QString TfmToolMesure::LiveText() const {
  switch (toolKind_) {
    case TOutilItem::kLength:
      return QString::fromStdString(measure_tool::LengthText(measure_tool::PixelDistance(points_[1], points_[2]),
                                                             calibration_, LengthUnit().toStdString()));
    case TOutilItem::kAngle:
      return QString::fromStdString(measure_tool::AngleText(measure_tool::AngleDegrees(points_[1], points_[2], points_[3])));
    case TOutilItem::kComment:
      return ui_->cbComment->currentText();
    default:
      return ui_->mRes->toPlainText();
  }
}

void TfmToolMesure::AddPoint(int x, int y) {
  if (pointsLeft_ <= 0 || drawTarget_ == nullptr) return;
  const Point click{double(x), double(y)};
  // A second click on the same pixel, such as a double click, is ignored; it would add a segment
  // of no length.
  if (click == lastClick_) return;
  lastClick_ = click;
  // The count still to come is the index, so points fill from the back. An angle stores its clicks
  // in points_[3], [2] and [1], a length in [2] and [1], and the last click is in [1] for every
  // tool.
  points_[pointsLeft_] = click;
  if (--pointsLeft_ > 0) {
    RepaintTarget();
    return;
  }
  FinishTool();
}

void TfmToolMesure::FinishTool() {
  // Kept in a local because SetToolActive(false) clears toolKind_ before the item is built.
  const uint8_t kind = toolKind_;
  if (kind == TOutilItem::kLength && ui_->cbEtalon->isChecked()) {
    std::string typed;
    platform::inputBox("", QString::fromUtf8(kRealLength).arg(LengthUnit()).toStdString(), "0", typed);
    double length = 0;
    try {
      length = SafeStrToFloat(typed);
    } catch (const ConvertError&) {
      length = 0;  // not a number: counted as no length, as the safe conversion does
    }
    if (measure_tool::CalibrationFor(length, measure_tool::PixelDistance(points_[1], points_[2]), calibration_))
      ui_->cbEtalon->setChecked(false);
  }
  // Taken after the calibration step, so the length that calibrates is itself shown with the
  // current factor.
  QString text = kind == TOutilItem::kMark ? ui_->mRes->toPlainText() : LiveText();
  SetToolActive(false);
  // The right-hand button makes the text start at the point and run right; otherwise the text ends
  // at the point.
  textAlign_ = ui_->rbRight->isChecked() ? kAlignFromPoint : kAlignToPoint;

  QString line;
  switch (kind) {
    case TOutilItem::kLength:
      line = QStringLiteral("Longueur/") + text;
      break;
    case TOutilItem::kAngle:
      line = QStringLiteral("Angle/") + text;
      break;
    case TOutilItem::kComment:
      // A new comment joins the drop-down once and can be picked again later.
      if (ui_->cbComment->findText(text) < 0) ui_->cbComment->addItem(text);
      line = ui_->btnComment->text() + QStringLiteral("/") + text;
      break;
    default:
      // For a mark the alignment gives way to the icon's index, which DrawItems uses to pick the
      // picture.
      textAlign_ = markIcon_;
      line = ui_->lvMark->item(markIcon_)->text() + QStringLiteral("/") + ui_->edCoor->text();
      break;
  }
  if (kind != TOutilItem::kComment) ui_->mRes->setPlainText(line);

  TOutilItem item;
  item.kind = kind;
  item.A = points_[1];
  item.B = points_[2];
  // Has a meaning for an angle only; other tools carry over whatever an earlier one left here, and
  // DrawItems does not read it for them.
  item.C = points_[3];
  item.text = text;
  item.alignOrIcon = textAlign_;
  items_.push_back(item);
  ui_->cbResults->addItem(line);
  // The newest result becomes the current row, which is the one btnClearClick removes.
  ui_->cbResults->setCurrentIndex(ui_->cbResults->count() - 1);
  ui_->mRes->clear();
  RepaintTarget();
}

void TfmToolMesure::RubberBand(int x, int y) {
  if (pointsLeft_ <= 0 || drawTarget_ == nullptr) return;
  const Point at{double(x), double(y)};
  // With one click missing, the mouse position stands in for it, so LiveText gives the value the
  // tool would have if clicked here. AddPoint overwrites it with the real click.
  if (pointsLeft_ == 1 && toolKind_ != TOutilItem::kMark) {
    points_[1] = at;
    if (toolKind_ != TOutilItem::kComment) ui_->mRes->setPlainText(LiveText());
  }
  ui_->edCoor->setText(QStringLiteral("(%1/%2)").arg(x).arg(y));
  // Lines start at the tool's first click; a mark follows the mouse from the start.
  if (toolKind_ != TOutilItem::kMark && lastClick_.x < 0) return;
  rubber_ = at;
  rubberText_ = toolKind_ == TOutilItem::kComment ? ui_->cbComment->currentText() : ui_->mRes->toPlainText();
  RepaintTarget();
}

void TfmToolMesure::DrawItems(QPainter& painter) const {
  // Pen, hints and background mode are put back at the end, as the painter belongs to the caller.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
  const QPen solid(Qt::magenta, kPenWidth);
  painter.setPen(solid);
  const QFontMetrics metrics = painter.fontMetrics();
  for (const TOutilItem& item : items_) {
    if (item.kind == TOutilItem::kMark) {
      // An index outside icons_ draws nothing.
      if (item.alignOrIcon >= 0 && item.alignOrIcon < static_cast<int>(icons_.size()))
        icons_[static_cast<size_t>(item.alignOrIcon)].paint(&painter, QRect(Rounded(item.A), QSize(kMarkSize, kMarkSize)));
      continue;
    }
    painter.drawLine(Rounded(item.A), Rounded(item.B));
    if (item.kind == TOutilItem::kAngle) painter.drawLine(Rounded(item.B), Rounded(item.C));
    // An angle's text stands at its vertex, the second click; other texts stand at the last click.
    const QPoint at = Rounded(item.kind == TOutilItem::kAngle ? item.B : item.A);
    painter.drawText(TextBox(metrics, item.text, at, item.alignOrIcon), Qt::AlignLeft | Qt::AlignTop, item.text);
  }
  // The band under the mouse, repainted at each move.
  if (pointsLeft_ > 0 && rubber_.x >= 0) {
    painter.setPen(QPen(Qt::magenta, 1, Qt::DotLine));
    const QPoint at = Rounded(rubber_);
    if (toolKind_ == TOutilItem::kMark) {
      painter.drawRect(QRect(at, QSize(kMarkSize, kMarkSize)));
    } else {
      painter.drawLine(Rounded(lastClick_), at);
      if (toolKind_ == TOutilItem::kLength || toolKind_ == TOutilItem::kComment) {
        // Read live from the radio button by the same rule as FinishTool, so the preview shows
        // where the text will land.
        const int align = ui_->rbRight->isChecked() ? kAlignFromPoint : kAlignToPoint;
        painter.drawRect(TextBox(metrics, rubberText_, at, align));
        painter.drawText(TextBox(metrics, rubberText_, at, align), Qt::AlignLeft | Qt::AlignTop, rubberText_);
      }
    }
  }
  painter.restore();
}

void TfmToolMesure::RepaintTarget() {
  if (drawTarget_ != nullptr) drawTarget_->update();
}

void TfmToolMesure::ClearItems() {
  SetToolActive(false);
  items_.clear();
  ui_->cbResults->clear();
  ui_->cbResults->setEditText({});
}

void TfmToolMesure::btnClearClick() {
  const int row = ui_->cbResults->currentIndex();
  // The row is the index in items_ too, so item and row are removed as a pair. With no row
  // selected the index is -1 and nothing is removed.
  if (row >= 0 && row < static_cast<int>(items_.size())) {
    items_.erase(items_.begin() + row);
    ui_->cbResults->removeItem(row);
  }
  if (ui_->cbResults->count() > 0) {
    ui_->cbResults->setCurrentIndex(ui_->cbResults->count() - 1);
  } else {
    // The box is editable, so its text is emptied separately once no row is left.
    ui_->cbResults->setEditText({});
  }
  RepaintTarget();
}

void TfmToolMesure::btnClearAllClick() {
  ClearItems();
  RepaintTarget();
}

void TfmToolMesure::btnMarkClick() {
  // Toggles between the two widths by the present one: at 255 the window widens to 385 and the
  // caption offers to fold it, from 385 up it goes back.
  const bool widen = width() < kWideWidth;
  resize(widen ? kWideWidth : kNarrowWidth, height());
  ui_->btnMark->setText(widen ? QStringLiteral("<<<") : QStringLiteral(">>>"));
}

}  // namespace vard99
