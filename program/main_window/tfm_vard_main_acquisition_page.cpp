// The Acquisition page's controls: the buttons that drive a running recording, the plate
// test, the library's live windows, the live posture read-out, the picture of pbDessin1
// and the serial remote control.
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "footprint/tfm_analyse.h"
#include "posture/tfm_ana_kelmo.h"
#include "shell/long_lived.h"
#include "platform/ini.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "measurements/measure_views.h"
#include "main_window/remote_port.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/tfm_msg_box.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "posture/video_window.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "posture/tfm_balance.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Where the camera's picture shows during an acquisition with video.
constexpr int kPreviewLeft = 8, kPreviewTop = 8, kPreviewWidth = 320, kPreviewHeight = 240;

// Wait between the first received line and the running of its command.
constexpr int kRemoteDelayMs = 1000;
// What the remote device sends after the command number, the line end included.
constexpr int kRemoteTrailingChars = 7;
constexpr uint8_t kPlateTest = 3;
constexpr float kPlateTestWeight = 80.0f;
constexpr int32_t kElectroPoints = 100;
constexpr int32_t kLiveRate = 20;
const QColor kPortOpen(0, 128, 0);
const QColor kPortClosed(128, 128, 128);

}  // namespace

// Creates the chooser, prompt, serial port and timers, then connects the buttons to their
// handlers. It has to run before those handlers and before SetAcquisitionMode, which use these
// objects without checking all of them. Most are given this window as parent, so Qt frees them
// with it.
void TfmVardMain::BuildAcquisitionControls() {
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  const std::pair<QPushButton*, const char*> hints[] = {{acq.B_Mes_Ok, "Acquisition"},
                                                        {acq.B_Mes_Cancel, "Annuler"},
                                                        {acq.B_Pause, "Pause"},
                                                        {acq.B_Mes_Test, "Test de la plateforme"},
                                                        {acq.btElectro, "Electro-Stabilogramme"},
                                                        {acq.btLive, "Visualisation temps réel"},
                                                        {acq.B_BarGraph, "Poussée G/D temps réel"},
                                                        {acq.B_Remote, "Télécommande"}};
  for (const auto& [button, hint] : hints) button->setToolTip(QString::fromUtf8(hint));

  chooser_ = new TfmType(config_, this);
  // Enabling the two zoom buttons doubles as the mark that the picture is zoomed;
  // RestoreAcquisitionZoom tests it later.
  chooser_->OnWalkwayStatic = [this] {
    for (QWidget* zoom : {widgets_.acquisition.B_Mes_Zoom, widgets_.acquisition.B_ZoomDown})
      zoom->setEnabled(true);
  };
  // Both lambdas read their values when called, not now, so the prompt follows the kind chosen and
  // the patient selected at that moment. The null checks cover calls made while either is absent.
  prompt_ = new TfmMsgBox(
      config_, [this] { return chooser_ != nullptr && chooser_->ChosenKind == kKindCoupled; },
      [this] { return data_ != nullptr ? data_->tPat.value("POIDS").asInt() : 0; }, this);
  comPort_ = new RemotePort(this);
  comPort_->OnAfterOpen = [this] {
    widgets_.acquisition.shPortOpen->setPalette(QPalette(kPortOpen));
  };
  comPort_->OnAfterClose = [this] {
    widgets_.acquisition.shPortOpen->setPalette(QPalette(kPortClosed));
  };
  comPort_->OnRxLine = [this](const std::string& text) { ComPort1ReceiveCallBack(text); };
  timerCOM_ = new QTimer(this);
  timerCOM_->setObjectName(QStringLiteral("TimerCOM"));
  // One start gives one command; ComPort1ReceiveCallBack starts it again for the next line.
  timerCOM_->setSingleShot(true);
  timerCOM_->setInterval(kRemoteDelayMs);
  connect(timerCOM_, &QTimer::timeout, this, [this] { TimerCOMTimer(); });
  // No interval is given here: SetAcquisitionMode derives it from the measurement type's
  // frequency.
  timerInfos_ = new QTimer(this);
  timerInfos_->setObjectName(QStringLiteral("TimerInfos"));
  connect(timerInfos_, &QTimer::timeout, this, [this] { TimerInfosTimer(); });

  // The inner lambda drops the checked argument of clicked, which the handlers do not take. It
  // copies the handler pointer because the parameter is gone once wire returns.
  const auto wire = [this](QAbstractButton* button, void (TfmVardMain::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  for (QAbstractButton* button :
       {widgets_.patient.B_Pat_New, widgets_.exam.B_Exa_New, acq.B_Mes_New})
    wire(button, &TfmVardMain::B_NewClick);
  wire(acq.B_Mes_Ok, &TfmVardMain::B_Mes_OkClick);
  wire(acq.B_Mes_Cancel, &TfmVardMain::B_Mes_CancelClick);
  wire(acq.B_Pause, &TfmVardMain::B_PauseClick);
  wire(acq.B_Mes_Test, &TfmVardMain::B_Mes_TestClick);
  wire(acq.btElectro, &TfmVardMain::btElectroClick);
  wire(acq.btLive, &TfmVardMain::btLiveClick);
  wire(acq.B_BarGraph, &TfmVardMain::B_BarGraphClick);
  wire(acq.B_Remote, &TfmVardMain::B_RemoteClick);
  // The black panel of the acquisition picture, black before anything is drawn.
  for (QWidget* black : {static_cast<QWidget*>(acq.pDessin1), static_cast<QWidget*>(pbDessin1_)}) {
    black->setAutoFillBackground(true);
    black->setPalette(QPalette(Qt::black));
  }
  // A box that has no image yet is left alone; the palette set above keeps it black until one
  // exists.
  if (!pbDessin1_->image().isNull()) pbDessin1_->image().fill(Qt::black);
  pbDessin1_->setDrawRoutine([this](platform::PaintBox& box) { pbDessin1Paint(box); });
  // The camera's live picture while an acquisition records its video, beside the
  // pressure picture; the video page shows and hides it.
  auto* preview = new VideoWindow(acq.pDessin1->parentWidget());
  preview->setObjectName(QStringLiteral("vwPreview"));
  preview->setGeometry(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
  preview->hide();
  videoPreview_ = preview;
}

// Ok, Cancel and Pause ask this before they call the library, so a click while a question is
// showing does not drive the recording behind it.
bool TfmVardMain::PromptOnScreen() const {
  return prompt_ != nullptr && prompt_->isVisible();
}

// Does nothing unless the zoom buttons are enabled. FormResize lays the page out again, and
// disabling the buttons afterwards makes a second call harmless.
void TfmVardMain::RestoreAcquisitionZoom() {
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  if (!acq.B_Mes_Zoom->isEnabled()) return;
  FormResize();
  for (QWidget* zoom : {acq.B_Mes_Zoom, acq.B_ZoomDown}) zoom->setEnabled(false);
}

void TfmVardMain::B_Mes_OkClick() {
  if (!PromptOnScreen()) VDValidate();
  RestoreAcquisitionZoom();
}

// With the prompt on screen the library is not told to cancel, yet the pending mark is still
// cleared and the zoom undone.
void TfmVardMain::B_Mes_CancelClick() {
  if (!PromptOnScreen()) VDCancel();
  NewRecordPending = false;
  RestoreAcquisitionZoom();
}

// Cancel's enabled state serves as the paused flag: the first click disables it, the second
// enables it again. Pause's own look and the Ok button are then set from that new state.
// pbDessin1Paint reads the same state, so a repaint during a pause takes its black branch.
void TfmVardMain::B_PauseClick() {
  if (PromptOnScreen()) return;
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  QWidget* cancel = acq.B_Mes_Cancel;
  cancel->setEnabled(!cancel->isEnabled());
  // Two buttons of the Analyse page lend their text, icon and hint: B_Pause_2 while the recording
  // runs, B_Anime while it is paused.
  const QAbstractButton* holder =
      cancel->isEnabled() ? widgets_.analysis.B_Pause_2 : widgets_.analysis.B_Anime;
  QAbstractButton* pause = acq.B_Pause;
  pause->setText(holder->text());
  pause->setIcon(holder->icon());
  pause->setToolTip(holder->toolTip());
  // Ok follows Cancel, except in a plate test, where it has to stay disabled.
  if (!PlateTestRunning) acq.B_Mes_Ok->setEnabled(cancel->isEnabled());
  VDPause();
}

void TfmVardMain::B_Mes_TestClick() {
  // Set before SetAcquisitionMode, which reads it to keep Ok disabled. No measurement row is
  // opened for a test, and VDCreate's result is not used.
  PlateTestRunning = true;
  SetAcquisitionMode(true);
  if (config_.PlateFamily == PlateFamilyCode::ShortWalkway) ZoomAcquisitionMiddle();
  pbDessin1_->drawNow();
  uint16_t key = 0;
  VDCreate(kPlateTest, kPlateTestWeight, &key, false, false);
  SetAcquisitionMode(false);
  UpdateButtons();
  PlateTestRunning = false;
}

void TfmVardMain::btElectroClick() {
  VDElectroPosturo(kElectroPoints);
}

void TfmVardMain::btLiveClick() {
  VDLive(kLiveRate);
}

void TfmVardMain::B_BarGraphClick() {
  VardApplication* app = VardApplication::Instance();
  // Without a balance reader there is nothing to show, so the window is not opened. The inner
  // block destroys it before the focus goes back to the page.
  if (app == nullptr || app->BalanceReader() == nullptr) return;
  {
    TfmBalance balance(config_, *app->BalanceReader(), this);
    balance.exec();
  }
  FocusActivePage();
}

void TfmVardMain::TimerInfosTimer() {
  // The zeros are what the fields show for a value the library does not fill in.
  float weight = 0, inclination = 0, offset = 0;
  VDGetInfoAcqui(&weight, &inclination, &offset);
  // The system's decimal separator, as every other view.
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  for (const auto& [field, value] :
       {std::pair{acq.ePoids, weight}, std::pair{acq.eInclinaison, inclination},
        std::pair{acq.eDeport, offset}})
    field->setText(QString::fromStdString(platform::formatNumber("%.2f", value)));
}

// Works in two stages. First the box is bound to the library, with an area that depends on the
// page and on whether a recording runs. Then, if none is under way, the current slot's stored
// measurement is drawn over it. The early returns between the two stages are the cases where the
// binding alone is wanted.
void TfmVardMain::pbDessin1Paint(platform::PaintBox& box) {
  if (closing_ || !mesures_) return;
  // Sizes the image first, so that the width and height read next belong to the box as it is now.
  // VDInitDraw takes the height before the width.
  box.ensureSize();
  const int w = box.width(), h = box.height();
  if (mesures_->CurrentView == kPageAcquisition) {
    if (widgets_.acquisition.B_Mes_Cancel->isEnabled()) {
      // Recording: the library's live picture lands in the box.
      VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(w));
    } else {
      box.image().fill(Qt::black);
      const int32_t plate = VDGetPlateMeasure();
      const bool walkwayFamily = IsWalkwayFamily(config_.PlateFamily);
      // On a walkway plate the picture gets the left third, unless the plate measure is 12 or 13.
      // A box 900 wide gives 300 in the first case and 900 in the others.
      const int right = plate != 12 && plate != 13 && walkwayFamily ? w / 3 : w;
      VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(right));
    }
  } else {
    VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(w));
    // Off its page the acquisition box is only bound, as the library's drawing calls of
    // that page expect a window; the comparison children are drawn here.
    if (&box == pbDessin1_) return;
  }
  // Pause is enabled for the whole of an acquisition, paused or not, so a stored measurement is
  // not drawn over a running one.
  if (widgets_.acquisition.B_Pause->isEnabled()) return;
  const TMesureSlot& slot = mesures_->Slot(mesures_->CurrentSlot);
  // A key of 0 marks a slot with no measurement loaded.
  if (slot.AcqKey == 0) return;
  // Before a recording the page shows the patient's own last measurement, never the feet
  // of the patient chosen before.
  if (&box == pbDessin1_ && mesures_->CurrentView == kPageAcquisition && data_ != nullptr &&
      !data_->tPat.isEmpty() && slot.PatientKey != data_->tPat.value("PK_PAT").asInt())
    return;
  if (slot.Kind == MeasureKind::Coupled) {
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->Dessine(mesures_->CurrentSlot, false, 0);
  } else if (auto* single = LongLived<TfmAnalyse>()) {
    single->Dessine(int8_t(mesures_->CurrentSlot), false);
  }
}

// An empty or non-numeric port setting reads as 0 and takes the closing branch, the same as
// releasing the button.
void TfmVardMain::B_RemoteClick() {
  const int port = SettingText(&Settings::Port).toInt();
  if (widgets_.acquisition.B_Remote->isChecked() && port > 0) {
    const std::string device =
        platform::IniFile(config_.ProgramSettings()).readString("Options", "PortDevice", "");
    comPort_->setPortName(RemotePortDevice(port, device));
    if (!comPort_->Open())
      platform::showMessage("Le port " + comPort_->portName().string() + " ne peut pas être ouvert.",
                            {}, platform::PromptIcon::Error);
  } else {
    comPort_->Close();
  }
}

void TfmVardMain::ComPort1ReceiveCallBack(const std::string& text) {
  // Cuts the fixed tail from the line: nine characters starting with 12 leave "12". A line of
  // seven characters or fewer leaves an empty text, which TimerCOMTimer then reports as not a
  // number.
  RemoteText = text.size() > kRemoteTrailingChars ? text.substr(0, text.size() - kRemoteTrailingChars)
                                                  : std::string();
  // A line within the second replaces the text; the command still runs at the first's time.
  if (!timerCOM_->isActive()) timerCOM_->start();
}

void TfmVardMain::TimerCOMTimer() {
  timerCOM_->stop();
  bool ok = false;
  // RemoteText is read when the timer fires, so the command is the latest line received, not
  // necessarily the one that started the timer.
  const int command = QString::fromStdString(RemoteText).toInt(&ok);
  if (!ok) {
    platform::showMessage("'" + RemoteText + "' n'est pas une valeur entière correcte", {},
                          platform::PromptIcon::Error);
    return;
  }
  ExecuteRemoteCommand(static_cast<uint32_t>(command), 0);
}

}  // namespace vard99
