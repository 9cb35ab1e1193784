/*
 * Builds the main window and its pages, starts the VardBox library and keeps the pages and the
 * window size in step with the user and a running recording. The constructor makes the sheets and
 * controls; FormCreate then starts the library and, given a database module, creates the
 * measurement model. The judged start result goes into the configuration, where FormShow reads it
 * to enable or disable the acquisition controls. Page changes are handled through the tab widget's
 * signal, which activatePage silences. The enabled state of B_Pause stands for a running recording
 * and holds or frees the window size.
 */
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/main_window_views.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "records/exchange_context.h"
#include "records/tfm_examen.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "main_window/main_window_analysis_controls.h"
#include "main_window/main_window_controls.h"
#include "main_window/main_window_menus.h"
#include "main_window/main_window_popups.h"
#include "main_window/main_window_tool_bars.h"
#include "measurements/measure_views.h"
#include "main_window/patient_page_binding.h"
#include "measurements/t_mesures.h"
#include "shell/table_texts.h"
#include "shell/unit_labels.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The caption is only marked for translation here; the constructor translates it, so the context
// "TfmVardMain" must be the same in both places.
struct PageSheet {
  const char* name;
  const char* caption;
};

// The position in this table becomes the tab index, and Page() looks a sheet up by that index. The
// order must therefore follow the MainPage values.
constexpr PageSheet kSheets[kPageCount] = {
    {"TS_Accueil", QT_TRANSLATE_NOOP("TfmVardMain", "Accueil")},
    {"TS_Agenda", QT_TRANSLATE_NOOP("TfmVardMain", "Agenda")},
    {"TS_Patient", QT_TRANSLATE_NOOP("TfmVardMain", "Patient")},
    {"TS_Examen", QT_TRANSLATE_NOOP("TfmVardMain", "Examen")},
    {"TS_Mesure", QT_TRANSLATE_NOOP("TfmVardMain", "Acquisition")},
    {"TS_Detail", QT_TRANSLATE_NOOP("TfmVardMain", "Analyse")},
    {"TS_Seq", QT_TRANSLATE_NOOP("TfmVardMain", "Séquentielle")},
    {"TS_Graph", QT_TRANSLATE_NOOP("TfmVardMain", "Graphes")},
    {"TS_Compare", QT_TRANSLATE_NOOP("TfmVardMain", "Comparaison")},
    {"TS_ResSeq", QT_TRANSLATE_NOOP("TfmVardMain", "Interprétation")},
    {"TS_Rapport", QT_TRANSLATE_NOOP("TfmVardMain", "Rapport")},
    {"TS_Video", QT_TRANSLATE_NOOP("TfmVardMain", "Vidéo")},
    {"TS_Courrier", QT_TRANSLATE_NOOP("TfmVardMain", "Courrier")},
};

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 740;
constexpr int kCreationGaugeStep = 10;
constexpr int kPlateNotFound = -5;
constexpr int kPosturePlateMissing = -6;

}  // namespace

// Each value has the two lowest bits set: posture plates add 0x400 to 3, single plates add 0x2F8,
// other families add nothing.
int32_t LibraryStartFlags(PlateFamilyCode plateFamily) {
  switch (plateFamily) {
    case PlateFamilyCode::Posture:
      return 0x403;
    case PlateFamilyCode::Single:
      return 0x2FB;
    default:
      return 3;
  }
}

// Sorts the code of VDInit into go on, go on without acquisitions, or end. For example, -5 gives a
// message and no acquisitions for any family; -6 does the same on a posture plate but is fatal on
// the others; 2 passes through unchanged for FormShow to test.
LibraryStartOutcome JudgeLibraryStart(int result, PlateFamilyCode plateFamily) {
  LibraryStartOutcome outcome;
  outcome.result = result;
  if (result == kPlateNotFound ||
      (result == kPosturePlateMissing && plateFamily == PlateFamilyCode::Posture)) {
    outcome.message =
        result == kPlateNotFound
            ? "Plate forme dora non détectée. Veuillez quitter le logiciel, puis débrancher et "
              "rebrancher la plate-forme avant de relancer."
            : "Plate-forme posturo absente ou défectueuse !";
    outcome.acquisitionsEnabled = false;
    // Clearing the code keeps a missing plate out of the negative test below, which would end the
    // program.
    outcome.result = 0;
  }
  if (outcome.result < 0) {
    outcome.message = "Erreur DLL VardBox code : " + std::to_string(outcome.result);
    outcome.fatal = true;
  }
  return outcome;
}

TfmVardMain::TfmVardMain(Configuration& config, TF_Data* data, QWidget* parent)
    : QMainWindow(parent), config_(config), data_(data), views_(std::make_unique<MainWindowViews>(*this)) {
  setObjectName(QStringLiteral("fmVardMain"));
  setWindowTitle(config_.ApplicationTitle);
  resize(kDesignWidth, kDesignHeight);

  fond_ = new QFrame(this);
  fond_->setObjectName(QStringLiteral("P_Fond"));
  auto* layout = new QVBoxLayout(fond_);
  layout->setContentsMargins(0, 0, 0, 0);
  pages_ = new QTabWidget(fond_);
  pages_->setObjectName(QStringLiteral("PC_PAGE"));
  for (const PageSheet& sheet : kSheets) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QString::fromLatin1(sheet.name));
    pages_->addTab(page, QCoreApplication::translate("TfmVardMain", sheet.caption));
  }
  layout->addWidget(pages_);
  setCentralWidget(fond_);
  pbDessin1_ = BuildMainWindowControls(*this);
  timerAnime_ = BuildMainWindowToolBars(*this);
  BuildAnalysisControls(*this);
  BuildExportPopups(*this, config_);
  BuildMainMenu(*this);
  new MainWindowKeys(*this);
  // The filter sees a press on a tab before the tab bar does, so a page change can still be
  // refused; currentChanged comes only after the change.
  pages_->tabBar()->installEventFilter(this);
  // B_Pause has to exist by now, so this follows the builders. Its enabled state changing is what
  // tells the window to hold or free its size.
  widgets_.acquisition.B_Pause->installEventFilter(this);
  BuildInactivityLock();
  WireLoadButtons();
  WirePatientPage();
  WireAnalysisControls(*this);
  BuildAcquisitionControls();
  KeepViewControls();
  // Connected after the sheets are added, because QTabWidget also emits currentChanged when its
  // first tab goes in, and that must not run the page handling.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!silentPageChange_) PC_PAGEChange(index);
  });

  // Comes last because it uses the built controls, such as the paint box given to the measurement
  // model and the profession list it fills.
  FormCreate();
}

// Qt deletes the child widgets after this body has run, so docked windows must leave the pages
// first or they would be deleted with them.
TfmVardMain::~TfmVardMain() {
  UndockPages();
  platform::setMessageHandler(this, {});
  platform::removeTopLevelWindow(this);
}

QWidget* TfmVardMain::Page(MainPage page) const {
  return pages_->widget(page);
}

void TfmVardMain::FormCreate() {
  platform::addTopLevelWindow(this);
  const int32_t result = VDInit(0, static_cast<QObject*>(this), config_.DatabaseAlias.c_str(),
                                LibraryStartFlags(config_.PlateFamily));
  config_.Units = UnitLabelsFor(VDGetUnitPressure(), VDGetMesureSystem());
  // Provisional value; the judged outcome replaces it below unless the start was fatal.
  config_.AcquisitionsEnabled = true;
  VardApplication::AdvanceGauge(kCreationGaugeStep);
  const LibraryStartOutcome outcome = JudgeLibraryStart(result, config_.PlateFamily);
  config_.LibraryInitResult = outcome.result;
  if (!outcome.message.empty()) platform::showMessage(outcome.message);
  // Returns before the measurement model exists, so mesures_ stays null and code that can run
  // afterwards has to test it, as FormResize does.
  if (outcome.fatal) {
    config_.MainWindowReady = false;
    TerminateApplication(config_);
    return;
  }
  config_.AcquisitionsEnabled = outcome.acquisitionsEnabled;
  InactivityTicks = 0;
  FirstShow = true;
  closing_ = false;
  VDIsoGetPc(&config_.IsoPc1, &config_.IsoPc2, &config_.IsoPc3);
  config_.MainWindowReady = true;
  VDTranslate(config_.Language);
  // An import the last run did not end (a crash, a kill) leaves its unpack and staging
  // folders.
  RemoveExchangeLeftovers(config_, data_ != nullptr ? &data_->DB : nullptr);
  if (data_ != nullptr) {
    // New posture measurements take the newest row; a failed move leaves the first.
    (void)data_->tStimu.last();
    mesures_ = std::make_unique<TMesures>(pbDessin1_, *data_, config_);
    FillComboWithNames(*widgets_.patient.T_Prof, data_->tProf, "Prof");
    if (config_.PlateFamily == PlateFamilyCode::Posture) CreateCoupledParameters();
  }
  zoom_ = {};
  AcqPageOptionA = 1;
  AcqPageOptionB = 0;
  AnaPageOptionA = 1;
  AnaPageOptionB = 0;
  LibrarySwitches::Set(LibrarySwitch::ImageNumber, 1);
  // Kept before ReadShortDateFormat is given the configuration, so the format in use until now
  // stays available.
  config_.SavedShortDateFormat = config_.ShortDateFormat;
  ReadShortDateFormat(config_);
  LinkExportBusy = false;
  ApplyFormStyle(this, config_);
}

// Setting the index already shown emits no signal, so the page handling is called directly in that
// case; otherwise currentChanged calls it. Either way it runs once, and PC_PAGEChanging is not
// asked here.
void TfmVardMain::ChangePage(int page) {
  if (pages_->currentIndex() == page) {
    PC_PAGEChange(page);
  } else {
    pages_->setCurrentIndex(page);
  }
}

void TfmVardMain::activatePage(int index) {
  // The signal is delivered inside setCurrentIndex, so the flag needs to be up only around that
  // call.
  silentPageChange_ = true;
  pages_->setCurrentIndex(index);
  silentPageChange_ = false;
}

bool TfmVardMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pages_->tabBar() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const int index = pages_->tabBar()->tabAt(press->position().toPoint());
    // Returning true swallows the press and the tab stays. A press beside the tabs gives index -1
    // and passes on, as does one on the current tab, so neither asks the question.
    if (index >= 0 && index != pages_->currentIndex() && !PC_PAGEChanging()) return true;
  }
  if (event->type() == QEvent::EnabledChange && watched->objectName() == QLatin1String("B_Pause"))
    FormCanResize();
  OngletMouseMove(watched, event);
  return QMainWindow::eventFilter(watched, event);
}

void TfmVardMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; they must not run the show steps again.
  if (!event->spontaneous()) FormShow();
}

// The order matters: the plate and port checks come before the acquisition buttons are set, since
// they can change what those buttons depend on.
void TfmVardMain::FormShow() {
  DockPages();
  auto* options = LongLived<TfmOptions>();
  if (options != nullptr && mesures_) options->setMeasures(mesures_.get());
  if (config_.LibraryInitResult == 2 && config_.PlateFamily == PlateFamilyCode::Posture) {
    // A settings window that does not exist counts as acquisitions not possible.
    const bool possible = options != nullptr && options->Model().Values().AcqPossible;
    if (!possible) {
      platform::showMessage(
          "Faire descendre le patient de la plate-forme et relancer l'application pour "
          "accéder aux acquisitions !");
      config_.AcquisitionsEnabled = false;
    }
  }
  // Has to run before FirstShow is cleared and before the port is read for the remote button.
  AskPosturePortAtFirstShow();
  SetUnitLabels();
  if (auto* single = LongLived<TfmAnalyse>()) single->MajUnites();
  if (auto* posture = LongLived<TfmAnaKelmo>()) posture->MajUnites();
  if (auto* graph = LongLived<TfmGraph>()) graph->MajUnites();
  if (auto* twoFeet = LongLived<TfmAnaDyn>()) twoFeet->MajUnites();
  // The controls that acquire: off when the library found no plate.
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  for (QWidget* control : std::initializer_list<QWidget*>{acq.B_Mes_Test, acq.btLive, acq.btElectro,
                                                          acq.B_BarGraph, acq.cap_Mesure_New})
    control->setEnabled(config_.AcquisitionsEnabled);
  // The text "0" stands for no port. The remote button needs both a port and working acquisitions.
  const bool portSet = options != nullptr && options->Model().Values().Port != QStringLiteral("0");
  acq.B_Remote->setEnabled(config_.AcquisitionsEnabled && portSet);
  // Tests one bit of the link mode: 5 (4 + 1) shows the button, 3 (2 + 1) does not.
  if ((config_.LinkMode & 4) != 0) acq.btSave2File->show();
  if (options != nullptr && options->Model().Values().DelaiActif) timerTemps_->start();
  FirstShow = false;
  ReadCouplingFilesAtShow();
  ApplyMenuFamily(*this, config_.PlateFamily);
  if (IsWalkwayFamily(config_.PlateFamily)) {
    for (QWidget* live : {acq.btLive, acq.btElectro, acq.B_BarGraph}) live->hide();
    for (QWidget* zoom : {acq.B_Mes_Zoom, acq.B_ZoomDown})
      zoom->setVisible(config_.PlateFamily == PlateFamilyCode::Walkway);
    // The plate test takes the place of the hidden live buttons in the column; moved
    // sideways it stood half outside the panel, over the zoom buttons' tool bar.
    StackAcquisitionButtons(*this);
  }
  if (config_.PlateFamily == PlateFamilyCode::Single) {
    const AnalysisPageWidgets& analysis = widgets_.analysis;
    for (QWidget* hidden :
         {static_cast<QWidget*>(acq.B_BarGraph), static_cast<QWidget*>(analysis.B_AnaZone),
          static_cast<QWidget*>(analysis.B_Ana12Zone), static_cast<QWidget*>(analysis.B_DoraComp)})
      hidden->hide();
    // The medio-lateral analysis belongs to the two-zone edition on these plates.
    analysis.B_AnaLat->setVisible(config_.EditionCode == 12);
    // The tabs are hidden, not removed, so the indexes of the other pages still match the page
    // constants.
    for (int page : {kPageAccueil, kPageAgenda, kPageRapport, kPageCourrier})
      pages_->setTabVisible(page, false);
  }
  // What the show filled in may widen the window's minimum beyond its design size. Resized
  // for it once mapped, the window would lose its maximised state to the window manager: it
  // takes that size now, before it is mapped.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // Takes the larger value in each direction: 1024 x 740 with a minimum hint of 1100 x 700 gives
  // 1100 x 740.
  resize(size().expandedTo(minimumSizeHint()));
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The menus are locked while a record is edited and come back when the edit ends. The examination
// fields lie in a window of their own, which may not exist, hence the extra step for that page.
void TfmVardMain::SetEditMode(bool on, int page) {
  const MainMenuWidgets& menus = widgets_.menus;
  for (QMenu* menu :
       {menus.mnuFile, menus.mnuUtil, menus.mnuStat, menus.mnuParametres, menus.mnuAide})
    menu->setEnabled(!on);
  SetPageEditMode(*this, on, page);
  if (page == kPagePatient && on) MarkRequiredPatientFields(*this, config_.PlateFamily);
  if (page == kPageExamen)
    if (auto* exam = LongLived<TfmExamen>())
      exam->SetFieldsEditable(on);
}

void TfmVardMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Reached from eventFilter when B_Pause is enabled or disabled. A normal window is held by a fixed
// size, a maximised one by keptMaximised_, which changeEvent enforces.
void TfmVardMain::FormCanResize() {
  const bool running = widgets_.acquisition.B_Pause->isEnabled();
  if (running) {
    // A maximised window already holds its place; a fixed size would make the window
    // manager drop the maximised state, and the window would come back smaller.
    keptMaximised_ = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (!keptMaximised_) setFixedSize(size());
  } else {
    // setFixedSize set both the minimum and the maximum, so both have to be lifted for the window
    // to be resizable again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const bool wasMaximised = keptMaximised_;
    // Cleared before the state is touched, so that changeEvent no longer holds the window; the
    // copy still tells whether to maximise it again.
    keptMaximised_ = false;
    if (wasMaximised && !isMaximized() && !isFullScreen())
      setWindowState(windowState() | Qt::WindowMaximized);
  }
}

// Minimising stays allowed during a recording. Setting the state brings another change event, but
// the window is then maximised and the test ends the cycle.
void TfmVardMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // While a recording holds the size, a maximised window stays maximised.
  if (event->type() == QEvent::WindowStateChange && keptMaximised_ && !isMaximized() &&
      !isFullScreen() && !isMinimized())
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmVardMain::FormResize() {
  // Resize events can come while there is no measurement model, either without a database module
  // or after a fatal start, and also during closing; the controls are then left where they are.
  if (closing_ || !mesures_) return;
  PlaceMainWindowControls(*this, width(), height());
}

// The question comes first: a refusal ignores the event and leaves everything open, and FormClose
// runs only once closing is agreed.
void TfmVardMain::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

MeasureViewsLink& TfmVardMain::Views() {
  return *views_;
}

}  // namespace vard99
