// The multi-step window's creation, layout and buttons.
#include "footprint/tfm_xacq_dyn.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include "footprint/tfm_save_multi_ks.h"
#include "footprint/ui_tfm_xacq_dyn.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/tf_confirm.h"
#include "vardbox.h"

namespace vard99 {

using namespace multistep;

namespace {

// Counted from construction. The timeout is delivered only once events are processed, normally by
// exec() in ShowModal, so the capture loop starts from inside the dialog's own event loop.
constexpr int kStartDelayMs = 250;
constexpr uint32_t kPrintRequestPauseMs = 100;
// VDModifyStepDyn: merge a left and a right step into a stored two-feet acquisition.
constexpr uint8_t kMergeSteps = 4;
constexpr const char* kQuitQuestion = "Voulez-vous quitter ?";
constexpr const char* kChooseTwoFeet = "Il faut sélectionner 2 pieds";
// Endings of the control names in the eight-step and the four-step layout: btnPrint and btnPrintSP
// are the same button in each. Handlers look controls up by name plus suffix, so a control renamed
// in one layout must keep its pair.
constexpr const char* kLayoutSuffixes[] = {"", "SP"};

}  // namespace

TfmXAcqDyn::TfmXAcqDyn(Configuration& config, TF_Data* data, bool remote, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      config_(config),
      data_(data),
      remote_(remote),
      ui_(std::make_unique<Ui::TfmXAcqDyn>()) {
  ui_->setupUi(this);
  FormCreate();
}

// FormClose runs in the destructor body because it still needs ui_ and steps_, which are destroyed
// only after the body ends.
TfmXAcqDyn::~TfmXAcqDyn() {
  FormClose();
}

// The order matters: StepsPerFoot sizes the slots, EnableActions reads steps_, and the menu
// entries need their object names before control<QAction>() can find them. Both layouts are wired
// and only the one matching the plate is shown.
void TfmXAcqDyn::FormCreate() {
  small_ = config_.PlateFamily == PlateFamilyCode::Single;
  // Slots are numbered from 1, the left foot first: 1 to 4 and 5 to 8 on the small plate, 1 to 8
  // and 9 to 16 otherwise.
  StepsPerFoot = small_ ? 4 : 8;
  steps_ = std::make_unique<StepSlots>(StepsPerFoot);
  ui_->pAna->setVisible(!small_);
  ui_->pAnaSTPlate->setVisible(small_);
  LeftMeanIndex = RightMeanIndex = 0;
  StopRequested = false;
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopTypePied"));
  const std::pair<const char*, const char*> items[] = {{"itemPG", "Pied gauche"},
                                                       {"itemPD", "Pied droit"},
                                                       {"itemSupp", "Supprimer"},
                                                       {"itemCopy", "Copier dans le presse papier"},
                                                       {"popSave", "Enregistrer dans un fichier"}};
  for (const auto& [name, caption] : items)
    popup_->addAction(QString::fromUtf8(caption))->setObjectName(QLatin1String(name));
  // Both foot entries share one handler, since a move goes to the foot the step is not on.
  // PopTypePiedPopup enables just the entry that applies to the slot.
  connect(control<QAction>("itemPG"), &QAction::triggered, this, [this] { itemPGClick(); });
  connect(control<QAction>("itemPD"), &QAction::triggered, this, [this] { itemPGClick(); });
  connect(control<QAction>("itemSupp"), &QAction::triggered, this, [this] { itemSuppClick(); });
  connect(control<QAction>("popSave"), &QAction::triggered, this, [this] { popSaveClick(); });
  control<QAction>("itemPG")->setEnabled(false);
  control<QAction>("itemPD")->setEnabled(false);
  for (const char* suffix : kLayoutSuffixes) ConnectLayout(suffix);
  // Unit texts after the captions, copied to the other layout.
  const UnitLabels& units = config_.Units;
  for (const char* suffix : kLayoutSuffixes) {
    const QString s = QLatin1String(suffix);
    findChild<QRadioButton*>("rbSurface" + s)
        ->setText(QStringLiteral("Surface (%1)").arg(units.Surface));
    findChild<QRadioButton*>("rbPmax" + s)
        ->setText(QStringLiteral("Pmax (%1)").arg(units.Pressure));
    findChild<QRadioButton*>("rbPmoy" + s)
        ->setText(QStringLiteral("Pmoy (%1)").arg(units.Pressure));
    // setChecked does not emit clicked, so rbSurfaceClick is not run here while the charts are
    // still empty.
    findChild<QRadioButton*>("rbForce" + s)->setChecked(true);
  }
  PressureUnit = VDGetUnitPressure();
  EnableActions();
  setWindowState(windowState() | Qt::WindowMaximized);
  ApplyFormStyle(this, config_);
  tmStart_ = new QTimer(this);
  tmStart_->setObjectName(QStringLiteral("tmStart"));
  tmStart_->setSingleShot(true);
  tmStart_->setInterval(kStartDelayMs);
  // Tag 1 arms the timer: tmStartTimer returns at once on another value and clears it to 0 before
  // entering the loop, so the loop cannot be started twice.
  footprint::SetTag(tmStart_, 1);
  connect(tmStart_, &QTimer::timeout, this, [this] { tmStartTimer(); });
  tmStart_->start();
}

// Wires one layout by building each control's name from its parts. The lookups are used unchecked,
// so the form must hold every name built here, such as PBLeft1 to PBLeft8 and PBLeftSP1 to
// PBLeftSP4.
void TfmXAcqDyn::ConnectLayout(const char* suffix) {
  const QString s = QLatin1String(suffix);
  const int perFoot = s.isEmpty() ? 8 : 4;
  for (const char* foot : {"Left", "Right"}) {
    for (int n = 1; n <= perFoot; ++n) {
      auto* box = findChild<platform::PaintBox*>(
          QStringLiteral("PB%1%2%3").arg(QLatin1String(foot), s).arg(n));
      // The tag carries the slot number to painting, clicks and the popup: PBRight2 gets 8 + 2 =
      // 10, PBRightSP2 gets 4 + 2 = 6.
      const int slot = QLatin1String(foot) == QLatin1String("Left") ? n : perFoot + n;
      footprint::SetTag(box, slot);
      box->setDrawRoutine([this](platform::PaintBox& b) { PaintBoxPaint(b); });
      box->installEventFilter(this);
      // An empty slot offers no menu; GivePopup switches the policy once a step is kept there.
      box->setContextMenuPolicy(Qt::NoContextMenu);
      connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
        PopTypePiedPopup(footprint::TagOf(box));
        popup_->exec(box->mapToGlobal(at));
      });
    }
  }
  for (const char* chart : {"ChartPG", "ChartPD"}) {
    auto* c = findChild<GraphChart*>(QLatin1String(chart) + s);
    c->SetTitle(QLatin1String(chart) == QLatin1String("ChartPG") ? QStringLiteral("Pied gauche")
                                                                 : QStringLiteral("Pied droit"));
    c->SetBottomTitle(QStringLiteral("Images"));
    c->SetPaperLook(true);
    c->ShowRightAxis(false);
    AttachMainWindowPopup(c, MainPopup::Graph);
  }
  const char* kinds[] = {"rbForce", "rbSurface", "rbPmax", "rbPmoy"};
  // The position in kinds is the curve kind itself, also used to index a step's curves, so this
  // order must match the lists in rbSurfaceClick and CheckedKind.
  for (int k = 0; k < kCurveKinds; ++k) {
    auto* rb = findChild<QRadioButton*>(QLatin1String(kinds[k]) + s);
    footprint::SetTag(rb, k);
    connect(rb, &QRadioButton::clicked, this, [this, k] { rbSurfaceClick(k); });
  }
  connect(findChild<QPushButton*>("btnValidate" + s), &QPushButton::clicked, this,
          [this] { btnValidateClick(); });
  connect(findChild<QPushButton*>("btnClose" + s), &QPushButton::clicked, this,
          [this] { btnCloseClick(); });
  connect(findChild<QPushButton*>("btnPrint" + s), &QPushButton::clicked, this,
          [this] { btnPrintClick(); });
  auto* multi = findChild<QPushButton*>("btnMultiValidate" + s);
  connect(multi, &QPushButton::clicked, this, [this] { btnMultiValidateClick(); });
  // The four-step layout stores one pair at a time.
  if (!s.isEmpty()) multi->hide();
}

int TfmXAcqDyn::ShowModal() {
  return exec();
}

QString TfmXAcqDyn::Note() const {
  return (small_ ? ui_->ed_NoteSP : ui_->ed_Note)->toPlainText();
}

void TfmXAcqDyn::EnableActions() {
  const bool pair = steps_->PairPossible();
  for (const char* suffix : kLayoutSuffixes) {
    const QString s = QLatin1String(suffix);
    for (const char* name : {"btnPrint", "btnValidate", "btnMultiValidate"})
      findChild<QPushButton*>(QLatin1String(name) + s)->setEnabled(pair);
  }
}

void TfmXAcqDyn::btnValidateClick() {
  if (!steps_->PairChosen()) {
    platform::showMessage(kChooseTwoFeet);
    return;
  }
  // The keys are read now, not in the action: a waiting capture may return a step first, and
  // keeping it can move the automatic selection.
  const int32_t left = steps_->Key(steps_->SelectedLeft());
  const int32_t right = steps_->Key(steps_->SelectedRight());
  BetweenCaptures([this, left, right] {
    // Makes AcquisitionLoop leave once this action returns, without starting another capture.
    StopRequested = true;
    ResultKey = VDModifyStepDyn(kMergeSteps, left, &right);
    VDCancel();
    closing_ = true;
    done(QDialog::Accepted);
  });
}

// Needs no BetweenCaptures, as the stored steps are not touched: VDCancel releases a waiting
// capture and StopRequested ends the loop. A remote command skips the question.
void TfmXAcqDyn::btnCloseClick() {
  if (!remote_) {
    auto* confirm = LongLived<TF_Confirm>();
    const bool yes = confirm != nullptr ? confirm->ShowModal(QString::fromUtf8(kQuitQuestion)) == 1
                                        : platform::askOkCancel(kQuitQuestion);
    if (!yes) return;
  }
  StopRequested = true;
  ResultKey = -1;
  VDCancel();
  closing_ = true;
  done(QDialog::Rejected);
}

void TfmXAcqDyn::reject() {
  // Escape and the frame ask as the cancel button does; a window already decided closes.
  if (closing_ || !isVisible()) {
    QDialog::reject();
    return;
  }
  btnCloseClick();
}

// Accepts a close already decided; any other is refused and handed to btnCloseClick, which closes
// through done() if the user agrees.
void TfmXAcqDyn::closeEvent(QCloseEvent* event) {
  if (result() == QDialog::Accepted || StopRequested) {
    event->accept();
    return;
  }
  event->ignore();
  btnCloseClick();
}

void TfmXAcqDyn::btnMultiValidateClick() {
  BetweenCaptures([this] {
    // Set before the pairs window opens, so scanning does not resume afterwards even when that
    // window is aborted and this one stays.
    StopRequested = true;
    VDCancel();
    TfmSaveMultiKS pairs(config_, *this, data_, this);
    if (pairs.ShowModal() == TfmSaveMultiKS::kAbort) return;  // stays, without scanning
    closing_ = true;
    done(QDialog::Accepted);
  });
}

void TfmXAcqDyn::btnPrintClick() {
  VDCancel();  // the waiting capture returns
  // The loop takes up the request after the capture has returned, sets 1 while printing and 0 at
  // the end. It starts no capture while the state is not 0.
  PrintState = 2;
  platform::sleepMs(kPrintRequestPauseMs);
}

void TfmXAcqDyn::rbSurfaceClick(int kind) {
  // Both layouts show the same kind.
  const char* kinds[] = {"rbForce", "rbSurface", "rbPmax", "rbPmoy"};
  for (const char* suffix : kLayoutSuffixes)
    findChild<QRadioButton*>(QLatin1String(kinds[kind]) + QLatin1String(suffix))->setChecked(true);
  // The mean must go before ShowCurveKind, which picks curves by index modulo 4: with two steps
  // the mean has index 8 and would pass for a force curve. AddMeanCurves then rebuilds it for the
  // kind just checked.
  RemoveMeanCurves();
  ShowCurveKind(kind);
  AddMeanCurves();
  AutoSelectStep(kLeftFoot);
  AutoSelectStep(kRightFoot);
}

void TfmXAcqDyn::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const QSize panel = ui_->pAna->size();
  // Centres the panel, shifted 10 pixels left: a window 1200 wide with a panel of 1000 puts it at
  // x = 90. The small-plate panel takes the same place and size.
  const QPoint at((width() - panel.width()) / 2 - 10, (height() - panel.height()) / 2);
  ui_->pAna->move(at);
  ui_->pAnaSTPlate->setGeometry(ui_->pAna->geometry());
}

void TfmXAcqDyn::FormClose() {
  if (tmStart_ != nullptr) tmStart_->stop();
  for (int slot = 1; slot <= 2 * StepsPerFoot; ++slot) GivePopup(slot, false);
  for (GraphChart* chart : {ui_->ChartPG, ui_->ChartPD, ui_->ChartPGSP, ui_->ChartPDSP})
    chart->RemoveCurves();
}

}  // namespace vard99
