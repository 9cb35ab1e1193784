/*
 * Hosts a TfmAnaSeq page in a maximised dialog and passes its buttons on. The page is the one
 * given through Lend or, without one, the long-lived instance, and a missing page is tolerated
 * throughout. Mode and foot clicks are turned into presses of the main window's buttons, so this
 * dialog holds no mode or foot of its own. Showing switches the page on with Active(1), and
 * closing switches it off with Active(0).
 */
#include "footprint/tfrm_anal12_zone.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QVBoxLayout>

#include "footprint/tfm_ana_seq.h"
#include "footprint/ui_tfrm_anal12_zone.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"

namespace vard99 {

namespace {


}  // namespace

TfrmAnal12Zone::TfrmAnal12Zone(Configuration& config, QWidget* parent)
    : QDialog(parent), config_(config), ui_(std::make_unique<Ui::TfrmAnal12Zone>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfrmAnal12Zone::~TfrmAnal12Zone() = default;

void TfrmAnal12Zone::FormCreate() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The tool bar's present height is fixed before it enters the layout, so extra height goes to
  // P_Page, the one with a stretch factor.
  ui_->P_Tools->setFixedHeight(ui_->P_Tools->height());
  layout->addWidget(ui_->P_Tools);
  layout->addWidget(ui_->P_Page, 1);
  auto* pageLayout = new QVBoxLayout(ui_->P_Page);
  pageLayout->setContentsMargins(0, 0, 0, 0);

  auto* modes = new QButtonGroup(this);
  for (QAbstractButton* b : {ui_->sbtNormal, ui_->sbtIso, ui_->sbtTrace, ui_->sbtPercent,
                             ui_->B_Impulse, ui_->B_Time}) {
    modes->addButton(b);
    connect(b, &QAbstractButton::clicked, this, [this, b] { sbtNormalClick(b); });
  }
  auto* feet = new QButtonGroup(this);
  for (QAbstractButton* b : {ui_->B_LeftFoot, ui_->B_RightFoot}) {
    feet->addButton(b);
    connect(b, &QAbstractButton::clicked, this, [this, b] { B_LeftFootClick(b); });
  }
  connect(ui_->B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(); });
  connect(ui_->btExcel, &QAbstractButton::clicked, this, [this] { btExcelClick(); });
  // The series export is offered while workbooks can be written.
  if (!config_.ExcelAvailable) ui_->btExcel->hide();
  ApplyFormStyle(this, config_);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// Adding the page to the layout makes P_Page its Qt parent, so it must get another parent before
// this dialog is destroyed if it is to live on. Null only forgets the pointer and leaves the
// widget where it is.
void TfrmAnal12Zone::Lend(TfmAnaSeq* page) {
  page_ = page;
  if (page != nullptr) ui_->P_Page->layout()->addWidget(page);
}

void TfrmAnal12Zone::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfrmAnal12Zone::FormShow() {
  TfmAnaSeq* page = page_ != nullptr ? page_ : LongLived<TfmAnaSeq>();
  if (page != nullptr) page->SetGridTitles();
  MainWindowLink* main = MainLink();
  if (TMesures* m = main != nullptr ? main->Mesures() : nullptr) {
    const TMesureSlot& s = m->Slot(m->CurrentSlot);
    setWindowTitle(config_.ApplicationTitle + QStringLiteral(" - ") +
                   QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime));
  }
  if (page != nullptr) page->Active(1);
}

// Accepting, rejecting and closing a QDialog come through done, so the page is switched off
// whichever way the user leaves, and before the dialog is hidden.
void TfrmAnal12Zone::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TfrmAnal12Zone::FormClose() {
  TfmAnaSeq* page = page_ != nullptr ? page_ : LongLived<TfmAnaSeq>();
  if (page != nullptr) page->Active(0);
}

// The main window's handlers read the mode from the button's Tag and the foot from the
// buttons' states: its own button of the same Tag runs them as this one would.
void TfrmAnal12Zone::sbtNormalClick(QObject* sender) {
  // Indexed by Tag minus 1, so the order must follow the buttons' Tags: Tag 4 presses Percent. A
  // null sender or a Tag outside 1 to 6 presses nothing, but the page is still painted.
  static constexpr MainButton kMainModes[] = {MainButton::Normal,        MainButton::Iso,
                                              MainButton::Trace,         MainButton::Percent,
                                              MainButton::ImpulseDetail, MainButton::TimeDetail};
  const int tag = sender != nullptr ? TagOf(sender) : 0;
  if (tag >= 1 && tag <= 6) footprint::PressMain(kMainModes[tag - 1]);
  TfmAnaSeq* page = page_ != nullptr ? page_ : LongLived<TfmAnaSeq>();
  if (page != nullptr) page->PaintPage();
}

// Tag 1 is the left foot; another Tag, or a null sender, counts as the right.
void TfrmAnal12Zone::B_LeftFootClick(QObject* sender) {
  const bool left = sender != nullptr && TagOf(sender) == 1;
  footprint::PressMain(left ? MainButton::LeftFoot : MainButton::RightFoot);
}

void TfrmAnal12Zone::B_PrintClick() {
  TfmAnaSeq* page = page_ != nullptr ? page_ : LongLived<TfmAnaSeq>();
  if (page != nullptr) page->Imprime();
}

void TfrmAnal12Zone::btExcelClick() {
  // The export dialogs stand above this room: the program gives the gate and the dialog.
  if (const auto& exportSeries = CurrentFootprintServices().exportSeries) exportSeries(this);
}

}  // namespace vard99
