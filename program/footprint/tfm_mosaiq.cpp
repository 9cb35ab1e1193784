/*
 * Shows the images of the current measurement slot as a grid of thumbnails that can be zoomed and
 * paged. A plain click sets a phase mark or, in image mode, adds the image to a list; a Ctrl-drag
 * marks a range for a foot, from which btSequenceClick creates a new sequence and its database
 * row; a double click opens the image in the main window. Prepare must run before the window
 * shows, as it fixes the slot, key, count and range the handlers work on. The slot's image count
 * and the library's drawing switches are borrowed meanwhile, and done() gives them back.
 */
#include "footprint/tfm_mosaiq.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTime>
#include <algorithm>

#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_mosaiq.h"
#include "measurements/t_mesures.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_confirm.h"
#include "shell/tf_data.h"
#include "shell/library_picture.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The analysis page's split line before it was ever moved.
constexpr float kMiddleSplit = 0.5f;

// Compared with range_.n in SetDrawQuality: 4 still draws with the saved switches, 5 no longer
// does.
constexpr int kFullQualityBelow = 5;
constexpr int kSpecificEdition = 2;
constexpr int kMostChosen = 9;
constexpr int kFrameInset = 2;
constexpr int kFrameWidth = 2;

enum ZoomTag { kZoomIn = 1, kZoomOut = 2, kGoPrev = 5, kGoNext = 6 };

// Holds the hourglass for the duration.
class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors, so a copy would pop one more than was pushed.
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

QString RangeText(const int marks[2]) {
  return QStringLiteral("%1-%2").arg(marks[0]).arg(marks[1]);
}

}  // namespace

TfmMosaiq::TfmMosaiq(Configuration& config, TMesures& measures, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), measures_(measures), data_(data),
      ui_(std::make_unique<Ui::TfmMosaiq>()) {
  ui_->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  FormCreate();
}

TfmMosaiq::~TfmMosaiq() = default;

void TfmMosaiq::FormCreate() {
  selection_.clear();
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui_->B_ZoomIn), static_cast<QAbstractButton*>(ui_->B_ZoomOut),
                             static_cast<QAbstractButton*>(ui_->B_GoPrev), static_cast<QAbstractButton*>(ui_->B_GoNext)})
    connect(b, &QAbstractButton::clicked, this, [this, b] { B_Zoom(b); });
  connect(ui_->B_LeftFoot, &QAbstractButton::clicked, this, [this] { B_LeftFootClick(); });
  connect(ui_->B_RightFoot, &QAbstractButton::clicked, this, [this] { B_LeftFootClick(); });
  connect(ui_->btPrint, &QAbstractButton::clicked, this, [this] { btPrintClick(); });
  connect(ui_->btRAZ, &QAbstractButton::clicked, this, [this] { btRAZClick(); });
  connect(ui_->rbPh, &QAbstractButton::clicked, this, [this] { rbPhClick(); });
  connect(ui_->rbImg, &QAbstractButton::clicked, this, [this] { rbPhClick(); });
  connect(ui_->B_Delete, &QAbstractButton::clicked, this, [this] { B_DeleteClick(); });
  connect(ui_->B_Delete_All, &QAbstractButton::clicked, this, [this] { B_Delete_AllClick(); });
  connect(ui_->btSequence, &QAbstractButton::clicked, this, [this] { btSequenceClick(); });
  ui_->pbMos->setDrawRoutine([this](platform::PaintBox& box) { pbMosPaint(box); });
  ui_->pbMos->installEventFilter(this);
  ui_->pbMos->setMouseTracking(true);
  ApplyFormStyle(this, config_);
}

bool TfmMosaiq::Dynamic() const {
  return measures_.Slot(slot_).Kind == MeasureKind::Dynamic;
}

// Asks isHidden, not isVisible: Prepare calls this before the window is shown, when isVisible is
// false for every child, while isHidden tells whether P_Select itself was hidden. Without that
// panel there is no choice, and phase mode holds.
bool TfmMosaiq::PhaseMode() const {
  return ui_->P_Select->isHidden() || ui_->rbPh->isChecked();
}

bool TfmMosaiq::LeftFootChosen() const {
  return !ui_->B_RightFoot->isChecked();
}

int TfmMosaiq::ShowModal() {
  Prepare();
  setWindowState(windowState() | Qt::WindowMaximized);
  // exec() deletes a dialog that has WA_DeleteOnClose before it returns. The object must therefore
  // come from new, and neither this method nor its caller may touch it afterwards.
  return exec();
}

void TfmMosaiq::Prepare() {
  slot_ = measures_.CurrentSlot;
  TMesureSlot& s = measures_.Slot(slot_);
  key_ = s.AcqKey;
  // Kept before the slot's count is overwritten with the library's. The handlers read the slot's
  // count while the window is open, and done() puts the old one back.
  savedCount_ = s.ImageCount;
  count_ = VDNbImg(key_);
  s.ImageCount = count_;
  range_ = mosaic::Opening(count_);
  UpdateZoomButtons();

  const bool dynamic = Dynamic();
  ui_->B_LeftFoot->setVisible(dynamic);
  ui_->B_RightFoot->setVisible(dynamic);
  // Opens on the foot chosen in the main window. setChecked does not emit clicked, so
  // B_LeftFootClick does not run here.
  if (footprint::MainDown(MainButton::RightFoot))
    ui_->B_RightFoot->setChecked(true);
  else ui_->B_LeftFoot->setChecked(true);

  if (config_.EditionCode == kSpecificEdition) {
    ui_->P_Select->setVisible(dynamic);
    if (s.Kind == MeasureKind::Posture) ui_->rbImg->setChecked(true);
    ui_->P_Images->setVisible(ui_->rbImg->isChecked());
    selection_.clear();
    ShowSelection();
  } else {
    ui_->P_Select->hide();
    ui_->P_Images->hide();
  }
  ui_->P_Phases->setVisible(dynamic && PhaseMode());
  ShowPhases();

  QTabWidget* pages = MainLink() ? MainLink()->PC_PAGE() : nullptr;
  // The count is checked first, so that isTabVisible is asked only about a page that exists.
  ui_->P_Seq->setVisible(pages != nullptr && pages->count() > kPageSequence &&
                         pages->isTabVisible(kPageSequence));
  for (QWidget* w : {static_cast<QWidget*>(ui_->lPD), static_cast<QWidget*>(ui_->stPD)})
    w->setVisible(dynamic);
  // -1 stands for a foot without a range; ShowSequence and btSequenceClick test for it. The button
  // stays disabled until a drag has filled at least one of the two.
  pg_[0] = pg_[1] = pd_[0] = pd_[1] = -1;
  ui_->stPG->clear();
  ui_->stPD->clear();
  ui_->btSequence->setEnabled(false);
}

void TfmMosaiq::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Saved once, and before SetDrawQuality changes the switches: a second show event would
  // otherwise save the altered ones as the user's.
  if (!saved_) {
    saved_ = true;
    VDSaveConfig();
  }
  SetDrawQuality(false);
  Repaint();
}

void TfmMosaiq::done(int result) {
  // Closing may lead here more than once; the flag lets the switches and the count be given back a
  // single time.
  if (!restored_) {
    restored_ = true;
    // Switches saved when it showed; a window never shown changed none.
    if (saved_) VDRestoreConfig();
    if (key_ != 0) measures_.Slot(slot_).ImageCount = savedCount_;
  }
  QDialog::done(result);
  // exec() clears the attribute while it runs and does the deleting itself, so this serves a
  // window shown in another way.
  if (testAttribute(Qt::WA_DeleteOnClose)) deleteLater();
}

// Chooses the library's switches for the next drawing: the saved ones for printing or for a
// range_.n under 5, else no interpolation with square, full cells. It reads range_, so it has to
// follow every change of the range and precede Repaint.
void TfmMosaiq::SetDrawQuality(bool printing) {
  if (printing || range_.n < kFullQualityBelow) {
    if (saved_) VDRestoreConfig();
    return;
  }
  LibrarySwitches::Set(LibrarySwitch::Interpolation2, 0);
  LibrarySwitches::Set(LibrarySwitch::SquareCells, 1);
  LibrarySwitches::Set(LibrarySwitch::FullCells, 1);
}

void TfmMosaiq::pbMosPaint(platform::PaintBox& box) {
  box.ensureSize();
  box.image().fill(Qt::white);
  if (key_ < 1) return;
  // In a dynamic measurement the right foot's images are numbered after the left foot's: with
  // count_ 40, the right foot's images 1 to 16 are requested as 41 to 56. The rest of the class
  // keeps to 1 to count_ for either foot.
  const int shift = LeftFootChosen() || !Dynamic() ? 0 : count_;
  PictureRequest mosaic;
  mosaic.kind = PictureKind::Mosaic;
  // No drawing tools, but the split line of the analysis page: each thumbnail's load
  // shares are the page's, image by image.
  const float split = measures_.SplitRatio > 0 ? measures_.SplitRatio : kMiddleSplit;
  mosaic.tools = PictureTools{0, split, true};
  mosaic.key = key_;
  mosaic.image = range_.first + shift;
  mosaic.last = range_.last + shift;
  const int32_t result = DrawPicture(box, mosaic);
  if (result != 1) platform::showMessage("VDDrawMulti error code " + std::to_string(result));
}

void TfmMosaiq::Repaint() {
  ui_->pbMos->drawNow();
}

void TfmMosaiq::UpdateZoomButtons() {
  ui_->B_ZoomIn->setEnabled(range_.zoomInEnabled);
  ui_->B_ZoomOut->setEnabled(range_.zoomOutEnabled);
}

void TfmMosaiq::B_Zoom(QObject* sender) {
  {
    Hourglass busy;
    switch (footprint::TagOf(sender)) {
      case kZoomIn:
        mosaic::ZoomIn(range_);
        break;
      case kZoomOut:
        mosaic::ZoomOut(range_, count_);
        break;
      case kGoPrev:
        mosaic::GoPrev(range_);
        break;
      case kGoNext:
        mosaic::GoNext(range_, count_);
        break;
      default:
        break;
    }
    UpdateZoomButtons();
  }
  SetDrawQuality(false);
  Repaint();
}

int TfmMosaiq::ImageAt(QPoint point) const {
  return mosaic::ImageAt(point.x(), point.y(), ui_->pbMos->width(), ui_->pbMos->height(), range_);
}

bool TfmMosaiq::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ui_->pbMos) return QDialog::eventFilter(watched, event);
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::Resize:
      // The grid is drawn afresh at its new size.
      Repaint();
      return false;
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton)
        pbMosMouseDown(mouse->position().toPoint(), mouse->modifiers().testFlag(Qt::ControlModifier));
      return true;
    case QEvent::MouseMove:
      pbMosMouseMove(mouse->position().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton) {
        // The order matters: pbMosMouseUp sets dragEnded_ when it closes a range, and pbMosClick
        // then uses it up and returns, so that a drag does not also set a mark or choose an image.
        pbMosMouseUp(mouse->position().toPoint());
        pbMosClick();
      }
      return true;
    case QEvent::MouseButtonDblClick:
      // Qt delivers the first press and release before this event, so down_ already holds the
      // place and pbMosClick has already run once.
      if (mouse->button() == Qt::LeftButton) pbMosDblClick();
      return true;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

void TfmMosaiq::pbMosMouseDown(QPoint point, bool ctrl) {
  down_ = point;
  dragEnded_ = false;
  if (!ctrl) return;
  // pg_ takes the left foot's range and that of a measurement that is not dynamic, pd_ the right
  // foot's. Each keeps its range while the other foot is shown.
  int* marks = LeftFootChosen() || !Dynamic() ? pg_ : pd_;
  marks[0] = ImageAt(point);
  marks[1] = marks[0];
  selecting_ = true;
}

void TfmMosaiq::pbMosMouseMove(QPoint point) {
  if (!selecting_) return;
  int* marks = LeftFootChosen() || !Dynamic() ? pg_ : pd_;
  const int image = ImageAt(point);
  if (image < marks[0]) marks[0] = image;
  else marks[1] = image;
  ShowSequence();
  DrawSequenceFrames();
}

void TfmMosaiq::pbMosMouseUp(QPoint point) {
  if (!selecting_) return;
  int* marks = LeftFootChosen() || !Dynamic() ? pg_ : pd_;
  // The release settles the high end: a drag from image 5 to image 8 gives 5-8. The maximum keeps
  // the high end from falling below the low one.
  marks[1] = std::max(marks[0], ImageAt(point));
  ShowSequence();
  DrawSequenceFrames();
  ui_->btSequence->setEnabled(true);
  selecting_ = false;
  dragEnded_ = true;
}

void TfmMosaiq::ShowSequence() {
  if (pg_[0] > 0) ui_->stPG->setText(RangeText(pg_));
  if (pd_[0] > 0) ui_->stPD->setText(RangeText(pd_));
}

void TfmMosaiq::DrawSequenceFrames() {
  const int* marks = LeftFootChosen() || !Dynamic() ? pg_ : pd_;
  const int low = marks[0], high = marks[1];
  const mosaic::Range range = range_;
  const int width = ui_->pbMos->width(), height = ui_->pbMos->height();
  // The lambda is handed to the box to run with a painter, so it takes copies of the range, the
  // marks and the size rather than reaching into this window.
  ui_->pbMos->setTransient([range, low, high, width, height](QPainter& painter) {
    for (int image = range.first; image <= range.last; ++image) {
      const mosaic::Cell c = mosaic::CellOf(image, width, height, range);
      QPen pen(image >= low && image <= high ? QColor(Qt::yellow) : QColor(0xC0, 0xC0, 0xC0));
      pen.setWidth(kFrameWidth);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      // The inset leaves room for the pen, which is 2 wide and centred on the outline: a cell 120
      // wide gets a rectangle of 116, and neighbouring frames do not touch.
      painter.drawRect(c.left + kFrameInset, c.top + kFrameInset, c.width - 2 * kFrameInset,
                       c.height - 2 * kFrameInset);
    }
  });
}

mosaic::Marks TfmMosaiq::ReadMarks() const {
  mosaic::Marks marks{-1, -1, -1, -1};
  VDGetTimeDyn(key_, Foot(), &marks[0], &marks[1], &marks[2], &marks[3]);
  return marks;
}

void TfmMosaiq::pbMosClick() {
  if (dragEnded_) {
    dragEnded_ = false;
    return;
  }
  // The image under the press counts, not the one under the release.
  const int image = ImageAt(down_);
  if (Dynamic() && PhaseMode()) {
    mosaic::Marks marks = ReadMarks();
    // False means the marks are not to change, so nothing is written. Otherwise all four go back,
    // numbered from 1 for the library and from 0 in the array.
    if (!mosaic::MarkPhase(marks, image, measures_.Slot(slot_).ImageCount)) return;
    for (int k = 1; k <= 4; ++k) VDSetTimeDyn(key_, Foot(), k, marks[static_cast<std::size_t>(k - 1)]);
    ShowPhases();
    Repaint();
    return;
  }
  if (!PhaseMode() && static_cast<int>(selection_.size()) < kMostChosen) {
    selection_.push_back(image);
    ShowSelection();
  }
}

void TfmMosaiq::ShowSelection() {
  // Fills the labels in the order of choice and blanks the rest: after choosing 4 and 7, label 1
  // reads 4, label 2 reads 7 and labels 3 to 9 are empty.
  for (int n = 1; n <= kMostChosen; ++n) {
    auto* label = findChild<QLabel*>(QStringLiteral("StaticText%1").arg(n));
    if (label == nullptr) continue;
    label->setText(n <= static_cast<int>(selection_.size())
                       ? QString::number(selection_[static_cast<std::size_t>(n - 1)])
                       : QString());
  }
}

// Shows the four marks and the three phases as times and percentages, for the chosen foot. It must
// be called again after each change of marks or foot.
void TfmMosaiq::ShowPhases() {
  const int count = measures_.Slot(slot_).ImageCount;
  if (!Dynamic() || count == 0) return;
  const mosaic::PhaseTexts texts =
      mosaic::PhaseTextsOf(ReadMarks(), VDGetDelaiImage(key_), count);
  for (int k = 1; k <= 4; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // The temporary byte array lives to the end of the whole statement, so the pointer from
    // constData is still valid inside control().
    control<QLabel>(QStringLiteral("stT%1").arg(k).toLatin1().constData())
        ->setText(QString::fromStdString(texts.time[i]));
    control<QLabel>(QStringLiteral("stT%1PC").arg(k).toLatin1().constData())
        ->setText(QString::fromStdString(texts.percent[i]));
  }
  for (int k = 1; k <= 3; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    control<QLabel>(QStringLiteral("stPH%1").arg(k).toLatin1().constData())
        ->setText(QString::fromStdString(texts.phaseTime[i]));
    control<QLabel>(QStringLiteral("stPH%1PC").arg(k).toLatin1().constData())
        ->setText(QString::fromStdString(texts.phasePercent[i]));
  }
}

void TfmMosaiq::pbMosDblClick() {
  const int image = ImageAt(down_);
  if (image > measures_.Slot(slot_).ImageCount) return;
  // Slots work in pairs, 1 with 2 and 3 with 4: from slot 4, first is 3, and slots 3 and 4 get
  // feet 1 and 2 with the same image.
  const int first = slot_ <= 2 ? 1 : 3;
  for (int n : {first, first + 1}) {
    measures_.Slot(n).CurrentImage = image;
    measures_.Slot(n).Foot = static_cast<uint8_t>(n - first + 1);
  }
  // Done before the main window draws again, so that it uses the saved switches and not the
  // grid's.
  VDRestoreConfig();
  const bool left = LeftFootChosen();
  auto* mainLeft = footprint::MainButtonOf(MainButton::LeftFoot);
  auto* mainRight = footprint::MainButtonOf(MainButton::RightFoot);
  auto* analyse = LongLived<TfmAnalyse>();
  // If the main window shows the other foot, its button is switched and ChoisitPied called
  // directly, since setChecked emits no clicked signal. Otherwise the current measure is simply
  // shown again.
  if (left && mainRight != nullptr && mainRight->isChecked() && mainLeft != nullptr) {
    mainLeft->setChecked(true);
    if (analyse) analyse->ChoisitPied();
  } else if (!left && mainLeft != nullptr && mainLeft->isChecked() && mainRight != nullptr) {
    mainRight->setChecked(true);
    if (analyse) analyse->ChoisitPied();
  } else {
    footprint::ShowCurrentMeasure();
  }
  close();
}

// Serves both foot buttons. The chosen images belong to the foot shown before, so the list is
// emptied; the dragged ranges stay, as a sequence takes one from each foot.
void TfmMosaiq::B_LeftFootClick() {
  Repaint();
  ShowPhases();
  selection_.clear();
  ShowSelection();
}

void TfmMosaiq::btPrintClick() {
  Hourglass busy;
  ui_->btPrint->setEnabled(false);
  const bool chosen = !selection_.empty();
  // Chosen images are printed with the saved switches, and SetDrawQuality then returns to those of
  // the grid. With nothing chosen, the switches stay as they are on the screen.
  if (chosen) VDRestoreConfig();
  if (const auto& print = CurrentFootprintServices().printMosaic) print(this);
  if (chosen) SetDrawQuality(false);
  ui_->btPrint->setEnabled(true);
}

void TfmMosaiq::btRAZClick() {
  // -1 clears a mark, the same value ReadMarks starts from; only the chosen foot's marks are
  // cleared.
  for (int k = 1; k <= 4; ++k) VDSetTimeDyn(key_, Foot(), k, -1);
  ShowPhases();
  Repaint();
}

void TfmMosaiq::rbPhClick() {
  ui_->P_Phases->setVisible(Dynamic() && ui_->rbPh->isChecked());
  ui_->P_Images->setVisible(ui_->rbImg->isChecked());
}

void TfmMosaiq::B_DeleteClick() {
  if (!selection_.empty()) selection_.pop_back();
  ShowSelection();
}

void TfmMosaiq::B_Delete_AllClick() {
  selection_.clear();
  ShowSelection();
}

void TfmMosaiq::btSequenceClick() {
  auto* confirm = LongLived<TF_Confirm>();
  if (confirm == nullptr ||
      confirm->ShowModal(QStringLiteral("Confirmez la création d'une phase intermédiaire")) != 1)
    return;
  // A foot without a range takes over the other's: with 5-12 on the left only, both get 5-12. With
  // 5-12 and 8-15, low and high become 5 and 15, which serve only for the note in the new row.
  if (pg_[0] < 0) std::copy(pd_, pd_ + 2, pg_);
  if (pd_[0] < 0) std::copy(pg_, pg_ + 2, pd_);
  const int low = std::min(pg_[0], pd_[0]);
  const int high = std::max(pg_[1], pd_[1]);
  int32_t images = 0, duration = 0;
  const int32_t key =
      VDCreateIntermediateSeq(pg_[0] - 1, pg_[1] - 1, pd_[0] - 1, pd_[1] - 1, &images, &duration);
  if (key > 0) AddSequenceRow(key, low, high, images, duration);
}

void TfmMosaiq::AddSequenceRow(int32_t key, int low, int high, int32_t images, int32_t durationMs) {
  if (data_ == nullptr) return;
  namespace db = platform::db;
  const TMesureSlot& s = measures_.Slot(slot_);
  db::Table& mes = data_->tMes;
  bool diagonal = false;
  // Read from the source measurement's row before append starts a new one. If the row is not
  // found, the new one gets false.
  if (mes.locate("PK_MES", db::Value(int64_t{s.MeasureKey}))) diagonal = mes.value("DIAGONALE").asBool();
  const QString note = QString::fromStdString(s.MeasureNoteLine) +
                       tr("Extrait de %1 : Img %2 à %3")
                           .arg(QString::fromStdString(s.MeasureTime))
                           .arg(low)
                           .arg(high);
  const Settings* settings = CurrentSettings();
  if (!mes.append().ok()) return;
  const db::Status written = mes.setValues({
      {"FK_DAT", db::Value(int64_t{key})},
      {"FK_EXA", db::Value(int64_t{s.ExamKey})},
      {"HEURE", db::Value(QTime::currentTime())},
      {"NOTE", db::Value(note.toStdString())},
      {"FK_USE", db::Value(static_cast<int64_t>(settings ? settings->User.toLongLong() : 0))},
      {"DIAGONALE", db::Value(diagonal)},
      {"TYPE", db::Value(StoredKind(s.Kind))},
      {"NBIMAGE", db::Value(int64_t{images})},
      {"DUREE", db::Value(double(durationMs))},
      {"FREQUENCE", db::Value(double(s.Frequency))},
      {"POST_SEQ", db::Value(true)},
  });
  // Takes the outcome of setValues along, so that a failure there or in the posting ends in the
  // message below.
  if (const db::Status posted = mes.postOrCancel(written); !posted.ok())
    platform::showMessage(posted.message(), {}, platform::PromptIcon::Error);
}

}  // namespace vard99
