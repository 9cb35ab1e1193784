// The Acquisition page's controls: the buttons that drive a running recording, the plate
// test, the library's live windows, the live posture read-out, the picture of pbDessin1
// and the serial remote control.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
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

void TfmVardMain::BuildAcquisitionControls() {
  const std::pair<const char*, const char*> hints[] = {
      {"B_Mes_Ok", "Acquisition"},
      {"B_Mes_Cancel", "Annuler"},
      {"B_Pause", "Pause"},
      {"B_Mes_Test", "Test de la plateforme"},
      {"btElectro", "Electro-Stabilogramme"},
      {"btLive", "Visualisation temps réel"},
      {"B_BarGraph", "Poussée G/D temps réel"},
      {"B_Remote", "Télécommande"}};
  for (const auto& [name, hint] : hints) control<QWidget>(name)->setToolTip(QString::fromUtf8(hint));

  chooser_ = new TfmType(config_, this);
  prompt_ = new TfmMsgBox(
      config_, [this] { return chooser_ != nullptr && chooser_->ChosenKind == kKindCoupled; },
      [this] { return data_ != nullptr ? data_->tPat.value("POIDS").asInt() : 0; }, this);
  comPort_ = new RemotePort(this);
  comPort_->OnAfterOpen = [this] { control<QWidget>("shPortOpen")->setPalette(QPalette(kPortOpen)); };
  comPort_->OnAfterClose = [this] { control<QWidget>("shPortOpen")->setPalette(QPalette(kPortClosed)); };
  comPort_->OnRxLine = [this](const std::string& text) { ComPort1ReceiveCallBack(text); };
  timerCOM_ = new QTimer(this);
  timerCOM_->setObjectName(QStringLiteral("TimerCOM"));
  timerCOM_->setSingleShot(true);
  timerCOM_->setInterval(kRemoteDelayMs);
  connect(timerCOM_, &QTimer::timeout, this, [this] { TimerCOMTimer(); });
  timerInfos_ = new QTimer(this);
  timerInfos_->setObjectName(QStringLiteral("TimerInfos"));
  connect(timerInfos_, &QTimer::timeout, this, [this] { TimerInfosTimer(); });

  const auto wire = [this](const char* name, void (TfmVardMain::*handler)()) {
    connect(control<QAbstractButton>(name), &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  for (const char* name : {"B_Pat_New", "B_Exa_New", "B_Mes_New"}) wire(name, &TfmVardMain::B_NewClick);
  wire("B_Mes_Ok", &TfmVardMain::B_Mes_OkClick);
  wire("B_Mes_Cancel", &TfmVardMain::B_Mes_CancelClick);
  wire("B_Pause", &TfmVardMain::B_PauseClick);
  wire("B_Mes_Test", &TfmVardMain::B_Mes_TestClick);
  wire("btElectro", &TfmVardMain::btElectroClick);
  wire("btLive", &TfmVardMain::btLiveClick);
  wire("B_BarGraph", &TfmVardMain::B_BarGraphClick);
  wire("B_Remote", &TfmVardMain::B_RemoteClick);
  // The black panel of the acquisition picture, black before anything is drawn.
  for (QWidget* black : {control<QWidget>("pDessin1"), static_cast<QWidget*>(pbDessin1_)}) {
    black->setAutoFillBackground(true);
    black->setPalette(QPalette(Qt::black));
  }
  if (!pbDessin1_->image().isNull()) pbDessin1_->image().fill(Qt::black);
  pbDessin1_->setDrawRoutine([this](platform::PaintBox& box) { pbDessin1Paint(box); });
  // The camera's live picture while an acquisition records its video, beside the
  // pressure picture; the video page shows and hides it.
  auto* preview = new VideoWindow(control<QWidget>("pDessin1")->parentWidget());
  preview->setObjectName(QStringLiteral("vwPreview"));
  preview->setGeometry(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight);
  preview->hide();
  videoPreview_ = preview;
}

bool TfmVardMain::PromptOnScreen() const {
  return prompt_ != nullptr && prompt_->isVisible();
}

void TfmVardMain::RestoreAcquisitionZoom() {
  if (!control<QWidget>("B_Mes_Zoom")->isEnabled()) return;
  FormResize();
  for (const char* name : {"B_Mes_Zoom", "B_ZoomDown"}) control<QWidget>(name)->setEnabled(false);
}

void TfmVardMain::B_Mes_OkClick() {
  if (!PromptOnScreen()) VDValidate();
  RestoreAcquisitionZoom();
}

void TfmVardMain::B_Mes_CancelClick() {
  if (!PromptOnScreen()) VDCancel();
  NewRecordPending = false;
  RestoreAcquisitionZoom();
}

void TfmVardMain::B_PauseClick() {
  if (PromptOnScreen()) return;
  auto* cancel = control<QWidget>("B_Mes_Cancel");
  cancel->setEnabled(!cancel->isEnabled());
  const auto* holder = control<QAbstractButton>(cancel->isEnabled() ? "B_Pause_2" : "B_Anime");
  auto* pause = control<QAbstractButton>("B_Pause");
  pause->setText(holder->text());
  pause->setIcon(holder->icon());
  pause->setToolTip(holder->toolTip());
  if (!PlateTestRunning) control<QWidget>("B_Mes_Ok")->setEnabled(cancel->isEnabled());
  VDPause();
}

void TfmVardMain::B_Mes_TestClick() {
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
  if (app == nullptr || app->BalanceReader() == nullptr) return;
  {
    TfmBalance balance(config_, *app->BalanceReader(), this);
    balance.exec();
  }
  FocusActivePage();
}

void TfmVardMain::TimerInfosTimer() {
  float weight = 0, inclination = 0, offset = 0;
  VDGetInfoAcqui(&weight, &inclination, &offset);
  // The system's decimal separator, as every other view.
  for (const auto& [field, value] : {std::pair{"ePoids", weight}, std::pair{"eInclinaison", inclination},
                                     std::pair{"eDeport", offset}})
    control<QLineEdit>(field)->setText(QString::fromStdString(platform::formatNumber("%.2f", value)));
}

void TfmVardMain::pbDessin1Paint(platform::PaintBox& box) {
  if (closing_ || !mesures_) return;
  box.ensureSize();
  const int w = box.width(), h = box.height();
  if (mesures_->CurrentView == kPageAcquisition) {
    if (control<QWidget>("B_Mes_Cancel")->isEnabled()) {
      // Recording: the library's live picture lands in the box.
      VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(w));
    } else {
      box.image().fill(Qt::black);
      const int32_t plate = VDGetPlateMeasure();
      const bool walkwayFamily = IsWalkwayFamily(config_.PlateFamily);
      const int right = plate != 12 && plate != 13 && walkwayFamily ? w / 3 : w;
      VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(right));
    }
  } else {
    VDInitDraw(&box, 0, 0, uint16_t(h), uint16_t(w));
    // Off its page the acquisition box is only bound, as the library's drawing calls of
    // that page expect a window; the comparison children are drawn here.
    if (&box == pbDessin1_) return;
  }
  if (control<QWidget>("B_Pause")->isEnabled()) return;
  const TMesureSlot& slot = mesures_->Slot(mesures_->CurrentSlot);
  if (slot.AcqKey == 0) return;
  if (slot.Kind == MeasureKind::Coupled) {
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->Dessine(mesures_->CurrentSlot, false, 0);
  } else if (auto* single = LongLived<TfmAnalyse>()) {
    single->Dessine(int8_t(mesures_->CurrentSlot), false);
  }
}

void TfmVardMain::B_RemoteClick() {
  const int port = SettingText(&Settings::Port).toInt();
  if (control<QAbstractButton>("B_Remote")->isChecked() && port > 0) {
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
  RemoteText = text.size() > kRemoteTrailingChars ? text.substr(0, text.size() - kRemoteTrailingChars)
                                                  : std::string();
  // A line within the second replaces the text; the command still runs at the first's time.
  if (!timerCOM_->isActive()) timerCOM_->start();
}

void TfmVardMain::TimerCOMTimer() {
  timerCOM_->stop();
  bool ok = false;
  const int command = QString::fromStdString(RemoteText).toInt(&ok);
  if (!ok) {
    platform::showMessage("'" + RemoteText + "' n'est pas une valeur entière correcte", {},
                          platform::PromptIcon::Error);
    return;
  }
  ExecuteRemoteCommand(static_cast<uint32_t>(command), 0);
}

}  // namespace vard99
