// The New command of the main window's pages and, on the Acquisition page, a whole
// measurement: the kind chosen, the library's recording, the measurement row, the
// straightening of a dynamic recording, the current measurement and the exports that
// follow every acquisition.
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "records/tfm_examen.h"
#include "posture/tfm_video.h"
#include "settings/acquisition_row.h"
#include "shell/tfm_display.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "exchange/kostra_export.h"
#include "shell/library_switches.h"
#include "measurements/measure_views.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "main_window/remote_port.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "shell/tfm_msg_box.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Declared ahead of its definition because StoreMeasurement calls it first. Unnamed namespaces in
// one source file are the same namespace, so this names the function defined further down.
void StoreAcquisitionVideos(Configuration& config);

constexpr const char* kNotToday = "L'examen et la mesure doivent être créés le même jour !";
// VDCreate's in/out value asking a timed sequence to keep only its maximum image.
constexpr uint16_t kKeepMaximumImage = 200;
// Images per second of the averaged static.
constexpr int32_t kAveragedStaticRate = 5;
// Results at or below this come from a series that handled its own rows.
constexpr int32_t kOwnRowsResult = -50;

// Qt keeps override cursors on a stack, so each push needs one pop. Doing the pop in the
// destructor keeps the two paired even when StoreMeasurement leaves its block by throwing.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The pointer to member picks the box, so one function reads whichever bool is asked for. Without
// a settings object the answer is false, which makes every option read through here count as
// switched off.
bool SettingTicked(bool Settings::*box) {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->*box;
}

// Callers convert the result with toInt(), which gives 0 for empty or non-numeric text, so a
// missing settings window and an unfilled edit are handled alike.
QString SettingText(QString Settings::*edit) {
  const Settings* settings = CurrentSettings();
  return settings != nullptr ? settings->*edit : QString();
}

// The plate decides between two kinds for a dynamic or multi choice: the same button gives Walkway
// on a walkway plate and Dynamic on others. StoreMeasurement leaves TYPE unset when the result is
// None.
MeasureKind ChosenMeasureKind(int kind, PlateFamilyCode plateFamily) {
  const bool walkwayFamily = IsWalkwayFamily(plateFamily);
  switch (kind) {
    case kKindStatic:
      return MeasureKind::Static;
    case kKindDynamic:
    case kKindMulti:
      return walkwayFamily ? MeasureKind::Walkway : MeasureKind::Dynamic;
    case kKindPosture:
      return MeasureKind::Posture;
    case kKindCoupled:
      return MeasureKind::Coupled;
    default:
      return MeasureKind::None;  // no letter: the column stays empty
  }
}

// Equal positions count as a move to the left and give kTurnRight. For example, 120 to 40 gives
// kTurnRight, and 40 to 120 gives kTurnLeft.
uint8_t StraighteningTurn(float firstX, float lastX) {
  return firstX >= lastX ? kTurnRight : kTurnLeft;
}

// Travel is tested before direction, so small sways are dropped whatever way they point. From
// (100, 50) to (110, 60) the travel is about 14 mm: no turn. From (100, 50) to (40, 70) it is
// about 63 mm, with 60 across against 20 along: kTurnRight. An exact diagonal counts as across,
// because the second test is strict. A centre with unchanged x stops at one of the two tests and
// does not reach the equal case of the shorter overload.
uint8_t StraighteningTurn(float firstX, float firstY, float lastX, float lastY) {
  const float dx = lastX - firstX, dy = lastY - firstY;
  if (std::hypot(dx, dy) < kStraighteningTravelMm) return kTurnNone;
  if (std::abs(dy) > std::abs(dx)) return kTurnNone;
  return StraighteningTurn(firstX, lastX);
}

// One handler serves the New buttons of three pages; the current view, not the button, decides
// what is created. NewRecordPending goes up before the work starts, and NewAcquisition lowers it
// again at its own exits.
void TfmVardMain::B_NewClick() {
  if (!mesures_ || data_ == nullptr) return;
  NewRecordPending = true;
  // Qt does not support exceptions leaving a slot, so a failure thrown while creating the record
  // has to end here, as a message.
  try {
    switch (mesures_->CurrentView) {
      case kPagePatient:
        NewPatient();
        break;
      case kPageExamen:
        if (auto* exam = LongLived<TfmExamen>()) exam->NouvelExamen();
        break;
      case kPageAcquisition:
        NewAcquisition();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    platform::showMessage(e.what(), {}, platform::PromptIcon::Error);
  }
}

// The measurement row is opened before the kind is chosen, so from then on each way out has to
// post or cancel it, leave acquisition mode and clear both NewRecordPending and RemotePreset. The
// checks before the row is opened return early, the failed opening throws, and the other paths
// meet at the end of the method.
void TfmVardMain::NewAcquisition() {
  const bool today = !data_->tExa.isEmpty() && data_->tExa.value("DATE_EXA").asDate() == QDate::currentDate();
  if (!today) {
    // The message appears just when an examination exists with another date. With no examination
    // at all the command ends silently.
    if (!data_->tExa.isEmpty()) platform::showMessage(kNotToday);
    // A remote preset must not skip the chooser of the next New.
    NewRecordPending = false;
    chooser_->RemotePreset = false;
    return;
  }
  SetAcquisitionMode(true);
  // A new row that cannot take its examination is not offered: leave as a refused chooser
  // would, and let the caller report the failure.
  platform::db::Status opened = data_->tMes.append();
  // Runs only when the append succeeded, so the status keeps the first failure for the log.
  if (opened.ok()) opened = data_->tMes.setValue("FK_EXA", data_->tExa.value("PK_EXA"));
  if (!opened.ok()) {
    data_->tMes.cancel();
    SetAcquisitionMode(false);
    NewRecordPending = false;
    chooser_->RemotePreset = false;
    throw std::runtime_error(LoggedFailure(kMeasureNotCreated, opened));
  }
  // A remote preset already carries the kind, so the chooser window is skipped and the recording
  // starts at once.
  bool chosen = chooser_->RemotePreset;
  if (!chosen) chosen = chooser_->ShowModal() == QDialog::Accepted;
  if (!chosen) {
    data_->tMes.cancel();
  } else {
    try {
      // Cancel was enabled by SetAcquisitionMode, so pbDessin1Paint takes its recording branch and
      // gives the library the whole box before VDCreate starts.
      pbDessin1_->drawNow();
      QPlainTextEdit* note = widgets_.acquisition.ed_Note;
      note->clear();
      note->setFocus();
      LibrarySwitches::Set(LibrarySwitch::CopTrace, 1);
      LibrarySwitches::Set(LibrarySwitch::MaxTrace, 0);
      LibrarySwitches::Set(LibrarySwitch::LastLineMarks, AcqPageOptionA);
      LibrarySwitches::Set(LibrarySwitch::AngleGuides, AcqPageOptionB);
      LibrarySwitches::Set(LibrarySwitch::GlobalImage, 0);
      std::string text;
      uint16_t videoFlag = 0;
      // The result has three ranges. Above 0 it is the key of a recording to store. From 0 down to
      // -49 the recording came to nothing and the open row is cancelled. At -50 and below neither
      // branch runs, because the row has already been dealt with.
      const int32_t key = RecordChosenKind(text, videoFlag);
      if (key > 0) {
        StoreMeasurement(key, text, videoFlag);
      } else if (key > kOwnRowsResult) {
        VDCancel();
        data_->tMes.cancel();
        LoadCurrentMeasure(1);
      }
      // GlobalImage was forced to 0 for the recording; the user's setting is put back once the
      // result has been handled.
      LibrarySwitches::Set(LibrarySwitch::GlobalImage, SettingTicked(&Settings::DynGlo) ? 1 : 0);
    } catch (const std::exception&) {
      // The recording is lost; nothing half-written stays.
      data_->tMes.cancel();
    }
  }
  // Has to come before the refresh: pbDessin1Paint looks at the enabled state of Cancel and Pause
  // to decide between the live picture and a stored measurement.
  SetAcquisitionMode(false);
  mesures_->RefreshView(mesures_->CurrentView);
  NewRecordPending = false;
  chooser_->RemotePreset = false;
}

// Returns the library's key or a result code for NewAcquisition to sort. The special cases are
// tried first, and whatever is left goes to a plain VDCreate. The note is filled by the multi-step
// branches and the plain one; a coupled series and an averaged static leave it empty.
int32_t TfmVardMain::RecordChosenKind(std::string& note, uint16_t& videoFlag) {
  const int kind = chooser_->ChosenKind;
  const float weight = SafeStrToFloat(data_->tExa.value("POIDS").asString());
  if (kind == kKindMulti)
    return IsWalkwayFamily(config_.PlateFamily) ? RecordPasses(note) : MultiStepSeries(note);
  if (kind == kKindCoupled && config_.PlateFamily == PlateFamilyCode::Posture)
    return CoupledSeries();
  if (kind == kKindStatic && SettingTicked(&Settings::StatMoy)) {
    // The averaged static is recorded under the posture kind, as a timed sequence. ChosenKind
    // stays kKindStatic, so the stored row still gets the static type.
    VDSetParamAcq(kKindPosture, SettingText(&Settings::StatTemps).toInt(), kAveragedStaticRate);
    videoFlag = kKeepMaximumImage;
    const int32_t key = VDCreate(kKindPosture, weight, &videoFlag, true, false);
    videoFlag = 0;  // the maximum image alone: no video
    return key;
  }
  if (config_.PlateFamily == PlateFamilyCode::ShortWalkway) ZoomAcquisitionMiddle();
  // Video is recorded with the acquisition when the video page has a camera.
  auto* video = LongLived<TfmVideo>();
  // StoreAcquisitionVideos later writes these offsets into the new measurement, so values from the
  // previous recording must be gone before this one starts.
  if (video != nullptr) video->ResetImpactOffsets();
  const bool videoAllowed = video != nullptr && !video->VideoDevices().isEmpty();
  videoFlag = 0;
  const int32_t key = VDCreate(static_cast<uint8_t>(kind), weight, &videoFlag,
                               chooser_->RemotePreset, videoAllowed);
  // Read after VDCreate returns, so that text typed during the recording is included;
  // NewAcquisition gave the field the focus for that.
  note = widgets_.acquisition.ed_Note->toPlainText().toStdString();
  return key;
}

// The order matters: the row is posted first, then the feet are straightened, the videos attached,
// the measurement loaded and the exports run. Those later steps work from a measurement that is
// already saved.
void TfmVardMain::StoreMeasurement(int32_t key, const std::string& note, uint16_t videoFlag) {
  QCoreApplication::processEvents();
  platform::db::Table& mes = data_->tMes;
  {
    WaitCursor busy;
    // Each later write is skipped once one has failed, so the first failure reaches postOrCancel.
    // The exception that follows is caught in NewAcquisition, which cancels the row.
    platform::db::Status written = SetAcquisitionFields(mes, key);
    const MeasureKind kind = ChosenMeasureKind(chooser_->ChosenKind, config_.PlateFamily);
    if (written.ok() && kind != MeasureKind::None)
      written = mes.setValue("TYPE", platform::db::Value(StoredKind(kind)));
    if (written.ok()) written = mes.setValue("NOTE", platform::db::Value(note));
    config_.LastAcquisitionKey = key;
    config_.LastAcquisitionKeySet = true;
    if (const auto status = mes.postOrCancel(written); !status.ok())
      throw std::runtime_error(LoggedFailure(kMeasureNotSaved, status));
    if (chooser_->ChosenKind == kKindDynamic && SettingTicked(&Settings::AutoRotate) &&
        !IsWalkwayFamily(config_.PlateFamily))
      StraightenFeet(key);
  }
  if (videoFlag != 0) StoreAcquisitionVideos(config_);
  // While the remote control is on, the Acquisition page stays in front; otherwise the new
  // measurement is shown on the Analyse page. CurrentView is set before loading, so the load sees
  // the new page.
  if (!widgets_.acquisition.B_Remote->isChecked()) {
    activatePage(kPageAnalyse);
    mesures_->CurrentView = kPageAnalyse;
  }
  LoadCurrentMeasure(1);
  if (config_.EditionCode == 7) ExportToLinkFolder();
  // The presence of the file, in whatever letter case, is what turns the automatic export on.
  if (platform::findFileNoCase(config_.ProgramFolder, "exportcfg.xml")) RunAutomaticExport();
}

namespace {

// The acquisition's capture files become the new measurement's videos (the row under the
// Mesure cursor), synchronised at each foot's impact.
void StoreAcquisitionVideos(Configuration& config) {
  auto* video = LongLived<TfmVideo>();
  if (video == nullptr) return;
  auto* wait = new TfmDisplay(config);  // frees itself when closed
  wait->Show(QStringLiteral("Compression et enregistrement des vidéos en cours ... Patientez"), false);
  // Side 1 is left and side 2 is right, here and in the two row writes below. A missing file is
  // skipped, but its side still gets its impact offset.
  for (const auto& [file, side] : {std::pair{"_left.avi", 1}, std::pair{"_right.avi", 2}})
    if (std::filesystem::exists(config.ProgramFolder / file))
      video->StoreVideo(config.ProgramFolder / file, side, false);
  const int64_t left = video->LeftImpactOffset(), right = video->RightImpactOffset();
  video->WriteCurrentRow(1, nullptr, &left);
  video->WriteCurrentRow(2, nullptr, &right);
  wait->close();
}

}  // namespace

// Compares each foot's centre in image 1 with its centre in the last image and lets
// StraighteningTurn choose the rotation. Changes to both feet are saved together at the end.
void TfmVardMain::StraightenFeet(int32_t key) {
  // With 40 images the last one read is 39. With a single image this is 0, and the max() below
  // raises it to 1, so both reads take the same image, the travel is 0 and the foot is not turned.
  const int32_t last = VDNbImg(key) - 1;
  for (uint8_t foot : {uint8_t{1}, uint8_t{2}}) {
    // A foot whose centre cannot be read stays as recorded.
    float firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    if (VDGetCgCoord(key, 1, foot, &firstX, &firstY) != 1 ||
        VDGetCgCoord(key, static_cast<uint16_t>(std::max(last, 1)), foot, &lastX, &lastY) != 1)
      continue;
    // A foot recorded upright is not turned on its side.
    switch (StraighteningTurn(firstX, firstY, lastX, lastY)) {
      case kTurnRight:
        VDRotateRight(foot);
        break;
      case kTurnLeft:
        VDRotateLeft(foot);
        break;
      default:
        break;
    }
    // Also reached by a foot that needed no turn; only a foot with an unreadable centre is left
    // uncentred.
    VDCenter(key, foot);
  }
  VDSaveModif();
}

// Kinds without an export return before the progress window is built. That check is also what lets
// the default branch below stand for the walkway alone.
void TfmVardMain::RunAutomaticExport() {
  const int kind = chooser_->ChosenKind;
  if (kind != kKindStatic && kind != kKindDynamic && kind != kKindPosture && kind != kKindWalkway)
    return;
  TfmMsgBox progress(
      config_, [this] { return chooser_ != nullptr && chooser_->ChosenKind == kKindCoupled; }, {},
      this);
  progress.ShowInit(QStringLiteral("Export"), QStringLiteral("Sauvegarde en cours ... Patientez"));
  if (auto* conditions = progress.findChild<QWidget*>("gbCond")) conditions->hide();
  TKostraExport exporter(*data_, *mesures_, config_);
  switch (kind) {
    case kKindStatic:
      exporter.ExportStatic();
      break;
    case kKindDynamic:
      exporter.ExportDynamic();
      break;
    case kKindPosture:
      exporter.ExportPosture();
      break;
    default:
      exporter.ExportWalkway();
      break;
  }
  progress.CloseInit();
}

// Called with true and later false around both a measurement and the plate test. Besides the
// buttons it sets the period of the live read-out, so it also has to run after the type row
// changes for a new frequency to take effect.
void TfmVardMain::SetAcquisitionMode(bool busy) {
  const MainMenuWidgets& menus = widgets_.menus;
  for (QMenu* menu :
       {menus.mnuFile, menus.mnuUtil, menus.mnuStat, menus.mnuParametres, menus.mnuAide})
    menu->setEnabled(!busy);
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  acq.B_Mes_Cancel->setEnabled(busy);
  acq.B_Pause->setEnabled(busy);
  const bool examination = data_ != nullptr && !data_->tExa.isEmpty();
  // The examination test comes first so that DATE_EXA is not read from an empty table.
  const bool today = examination && data_->tExa.value("DATE_EXA").asDate() == QDate::currentDate();
  for (QWidget* button :
       {static_cast<QWidget*>(acq.B_Mes_New), static_cast<QWidget*>(acq.B_PostSeq)})
    button->setEnabled(examination && !busy && today && config_.AcquisitionsEnabled);
  for (QWidget* button :
       {acq.B_Mes_Load, acq.B_Mes_Del, acq.B_Mes_Test, acq.btElectro, acq.btLive, acq.B_BarGraph})
    button->setEnabled(!busy);
  // The plate test has nothing to validate, so Ok stays off during it. This relies on
  // PlateTestRunning being set before the call.
  acq.B_Mes_Ok->setEnabled(busy && !PlateTestRunning);
  if (SettingTicked(&Settings::DelaiActif)) {
    if (busy)
      timerTemps_->stop();
    else
      timerTemps_->start();
  }
  if (data_ != nullptr && !data_->tType.isEmpty()) {
    const int frequency = data_->tType.value("Freq").asInt();
    // Milliseconds between read-outs, in whole numbers: 50 gives 20 and 30 gives 33. A frequency
    // of 0 keeps the former interval and avoids a division by zero.
    if (frequency != 0) timerInfos_->setInterval(1000 / frequency);
  }
}

}  // namespace vard99
