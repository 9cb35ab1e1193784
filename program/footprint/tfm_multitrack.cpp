/*
 * Builds the multi-pass window, computes the place of its controls and routes mouse events on the
 * thumbnails. Construction fills the generated form, then wires the timers, the quantity buttons,
 * the thumbnails and their popup; the first show arms a zero-delay timer that leads to
 * tmStartTimer. PassKeys and passCount_ decide which thumbnails draw a library picture and which
 * show plain background. While capturing_ is set, DrawThumbnails only notes the need in
 * thumbnailsStale_, and a double click is kept in pendingZoom_. Resizing lays the window out only
 * once started_ is set, and each layout redraws the thumbnails.
 */
#include "footprint/tfm_multitrack.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "footprint/tfm_analyse.h"
#include "footprint/tfm_zoom_dyn.h"
#include "footprint/ui_tfm_multitrack.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/screen_capture.h"
#include "shell/library_picture.h"

namespace vard99 {

namespace {

// Thumbnails are this many times wider than high: the long walkway is wider.
int ThumbnailRatio(PlateFamilyCode family) {
  return family == PlateFamilyCode::ShortWalkway ? 2 : 3;
}

constexpr int kChartGap = 40;     // between the chart and the command bar, and above it
constexpr int kSelectorPen = 5;  // the yellow frame around the chosen thumbnail
constexpr int kZoomPass = 5;     // what the zoom window shows: a walkway pass

}  // namespace

TfmMultitrack::TfmMultitrack(Configuration& config, TF_Data& data, bool remote, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      remote_(remote),
      ui_(std::make_unique<Ui::TfmMultitrack>()),
      tmStart_(new QTimer(this)),
      tmBlink_(new QTimer(this)),
      Popmnu_(new QMenu(this)) {
  // FormCreate looks up and wires the widgets that setupUi creates, so this order is required.
  ui_->setupUi(this);
  FormCreate();
  ApplyFormStyle(this, config);
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TfmMultitrack::~TfmMultitrack() = default;

void TfmMultitrack::FormCreate() {
  tmStart_->setObjectName(QStringLiteral("tmStart"));
  tmStart_->setSingleShot(true);
  // Single shot with no delay: it fires once, when the event loop next gets control.
  tmStart_->setInterval(0);
  connect(tmStart_, &QTimer::timeout, this, [this] { tmStartTimer(); });
  tmBlink_->setObjectName(QStringLiteral("tmBlink"));
  connect(tmBlink_, &QTimer::timeout, this, [this] { tmBlinkTimer(); });
  moyIndex_ = 0;
  // Checked before the signals are connected, so this first choice does not start a rebuild of the
  // curves.
  ui_->rgParam0->setChecked(true);
  for (QRadioButton* item : {ui_->rgParam0, ui_->rgParam1, ui_->rgParam2, ui_->rgParam3})
    connect(item, &QRadioButton::toggled, this, [this](bool on) {
      // A change toggles two buttons, one off and one on; acting on the one switched on gives a
      // single rebuild per change.
      if (on) rgParamClick();
    });
  setWindowState(Qt::WindowMaximized);
  ui_->sg1->hide();
  ui_->P_Scanning->hide();
  ui_->Chart->SetBottomTitle(QStringLiteral("Images"));
  ui_->Chart->chart()->legend()->setVisible(true);
  AttachMainWindowPopup(ui_->Chart, MainPopup::Graph);
  for (int n = 0; n < kPasses; ++n) {
    platform::PaintBox* box = Thumbnail(n);
    box->installEventFilter(this);
    box->setContextMenuPolicy(Qt::NoContextMenu);  // given with its pass
    box->setDrawRoutine([this](platform::PaintBox& b) { DrawThumbnail(b); });
  }
  Popmnu_->setObjectName(QStringLiteral("Popmnu"));
  QAction* remove = Popmnu_->addAction(QStringLiteral("Supprimer"));
  remove->setObjectName(QStringLiteral("mnuDelete"));
  // popupTag_ is read when the action fires, not now, so it names the thumbnail the menu was last
  // opened on.
  connect(remove, &QAction::triggered, this, [this] { mnuDeleteClick(popupTag_); });
  // The thumbnail is on the clipboard from the popup on.
  Popmnu_->addAction(QStringLiteral("Copier dans le presse papier"))
      ->setObjectName(QStringLiteral("Copierdanslepressepapier1"));
  QAction* save = Popmnu_->addAction(QStringLiteral("Enregistrer dans un fichier"));
  save->setObjectName(QStringLiteral("Enregistrerdansunfichier1"));
  connect(save, &QAction::triggered, this, [] {
    if (MainWindowControls* main = footprint::MainControls()) main->PopSavePBClick();
  });
  if (auto* single = LongLived<TfmAnalyse>()) single->AttachNote(ui_->ed_Note);
  connect(ui_->btnValidate, &QPushButton::clicked, this, [this] { btnValidateClick(); });
  connect(ui_->btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // The walkway detail report that prints a pass is not in the program yet.
  ui_->btnPrint->hide();
}

QString TfmMultitrack::NoteText() const {
  return ui_->ed_Note->toPlainText();
}

GraphChart* TfmMultitrack::Chart() const {
  return ui_->Chart;
}

platform::PaintBox* TfmMultitrack::Thumbnail(int n) const {
  // Found by object name, PB0 to PB5. Callers use the result without a check, so the form must
  // keep these names.
  return findChild<platform::PaintBox*>(QStringLiteral("PB%1").arg(n));
}

// Places two rows of three thumbnails above the chart, working upwards from the bottom. Example:
// an area of 1920 by 1000 with a command bar of 40 gives a chart 333 high at 627 and the banner at
// 587.
void TfmMultitrack::LayOut() {
  QWidget* area = ui_->area;
  const int clientWidth = area->width();
  const int clientHeight = area->height() + ui_->panCmde->height();
  const int chartHeight = static_cast<int>(std::nearbyint(clientHeight * 0.32));
  const int chartTop = area->height() - kChartGap - chartHeight;
  const int labelHeight = ui_->etiq0->sizeHint().height();
  ui_->rgParam->move(ui_->rgParam->x(), chartTop);
  ui_->P_Scanning->move((clientWidth - ui_->P_Scanning->width()) / 2, chartTop - kChartGap);
  const int r = ThumbnailRatio(config_.PlateFamily);
  // The 140 is the fixed vertical space: 40 above each row, 10 between each thumbnail and its
  // label, and 40 before the banner. With the banner at 587 and labels 16 high, h is (587 - 32 -
  // 140) / 2 = 207.
  int h = (ui_->P_Scanning->y() - 2 * labelHeight - 140) / 2;
  const int available = (clientWidth - 120) / 3;
  int width = 0, margin = 0;
  // Width limits the size here: at ratio 3, 207 high would need 621 but only (1920 - 120) / 3 =
  // 600 is available, so h drops to 200 and four margins of 30 fill the rest. At ratio 2, 414
  // fits, and the spare width is shared as four margins of 169.
  if (available < r * h) {
    margin = 30;
    h = available / r;
    width = available;
  } else {
    width = r * h;
    margin = (clientWidth - 3 * width) / 4;
  }
  // A very small window can give zero or negative sizes; at least one pixel is kept.
  h = std::max(h, 1);
  width = std::max(width, 1);
  const int tops[2] = {40, h + labelHeight + 90};
  const int lefts[3] = {margin, width + 2 * margin, 2 * width + 3 * margin};
  for (int n = 0; n < kPasses; ++n) {
    auto* panel = findChild<QWidget*>(QStringLiteral("Panel%1").arg(n));
    panel->setGeometry(lefts[n % 3], tops[n / 3], width, h);
    auto* label = findChild<QLabel*>(QStringLiteral("etiq%1").arg(n));
    label->move(panel->x() + (width - label->width()) / 2, panel->y() + h + 10);
  }
  const int chartLeft = ui_->rgParam->geometry().right() + 5;
  ui_->Chart->setGeometry(chartLeft, chartTop, std::max(clientWidth - margin - chartLeft, 1), chartHeight);
  // With no pass recorded yet, the frame goes around the first thumbnail.
  MoveSelector(selected_ < passCount_ ? selected_ : 0);
  DrawThumbnails();
}

void TfmMultitrack::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The loop starts once the window is on the screen, as the modal loop shows it.
  if (!started_ && !tmStart_->isActive()) tmStart_->start();
}

void TfmMultitrack::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (started_) LayOut();
}

void TfmMultitrack::MoveSelector(int pass) {
  auto* panel = findChild<QWidget*>(QStringLiteral("Panel%1").arg(pass));
  if (panel == nullptr) return;
  ui_->Selector->setGeometry(panel->geometry().adjusted(-kSelectorPen, -kSelectorPen, kSelectorPen, kSelectorPen));
  // The selector is larger than the panel by the pen width on each side and lies below it, so only
  // its rim shows as a frame.
  ui_->Selector->lower();
}

void TfmMultitrack::DrawThumbnails() {
  // The library draws into the capture's own walkway while a capture waits.
  if (capturing_) {
    thumbnailsStale_ = true;
    return;
  }
  thumbnailsStale_ = false;
  for (int n = 0; n < kPasses; ++n) Thumbnail(n)->drawNow();
}

void TfmMultitrack::DrawThumbnail(platform::PaintBox& box) {
  box.ensureSize();
  const int n = footprint::TagOf(&box);
  // Slots from passCount_ on hold no pass, so they are painted in the window colour, which also
  // wipes the picture of a deleted pass.
  if (n >= passCount_) {
    box.image().fill(box.palette().color(QPalette::Window));
    return;
  }
  if (stopRequested_) return;
  try {
    PictureRequest pass;
    pass.kind = PictureKind::WalkPass;
    pass.key = PassKeys[static_cast<size_t>(n)];
    DrawPicture(box, pass);
  } catch (...) {
    // A thumbnail that does not draw stays as it was.
  }
}

// A single press selects and still goes on to the default handling, while a double click ends
// here. Qt sends a press before the double click, so the pass is already selected when the zoom is
// asked for.
bool TfmMultitrack::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<platform::PaintBox*>(watched);
  if (box == nullptr) return QDialog::eventFilter(watched, event);
  const int tag = footprint::TagOf(box);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) PB0Click(tag);
      break;
    case QEvent::MouseButtonDblClick:
      PB0DblClick(tag);
      return true;
    case QEvent::ContextMenu:
      if (tag < passCount_) {
        PopmnuPopup(tag, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmMultitrack::PB0Click(int tag) {
  if (tag < 0 || tag >= passCount_) return;
  MoveSelector(tag);
  selected_ = tag;
}

void TfmMultitrack::PB0DblClick(int tag) {
  if (tag < 0 || tag >= kPasses) return;
  // The library would draw the pass into the walkway it is recording: the wait for the
  // next pass ends first, and the loop opens the zoom once it has returned.
  if (capturing_) {
    pendingZoom_ = tag;
    VDCancel();
    return;
  }
  busy_ = true;
  // The pointer must not be used after ShowItem, since the window may already have deleted itself.
  auto* zoom = new TfmZoomDyn(config_, this);  // frees itself when closed
  zoom->ShowItem(PassKeys[size_t(tag)], kZoomPass);
  busy_ = false;
}

void TfmMultitrack::PopmnuPopup(int tag, const QPoint& at) {
  popupTag_ = tag;
  const platform::PaintBox* box = Thumbnail(tag);
  // The screen is copied before the menu opens, otherwise the menu could cover part of the
  // thumbnail in the picture.
  QGuiApplication::clipboard()->setImage(GrabScreenRect(QRect(box->mapToGlobal(QPoint(0, 0)), box->size())));
  Popmnu_->popup(at);
}

void TfmMultitrack::SetBanner(const QString& text, const QColor& colour) {
  ui_->P_Scanning->setText(text);
  QPalette p = ui_->P_Scanning->palette();
  p.setColor(QPalette::Window, colour);
  ui_->P_Scanning->setPalette(p);
}

void TfmMultitrack::tmBlinkTimer() {
  // The flag starts true, so the first tick turns the banner yellow; the text is passed back
  // unchanged.
  blinkLime_ = !blinkLime_;
  SetBanner(ui_->P_Scanning->text(), blinkLime_ ? QColor(Qt::green) : QColor(Qt::yellow));
}

}  // namespace vard99
