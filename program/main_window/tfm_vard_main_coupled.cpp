// The coupled series of the posture-plate family: one coupled recording of the pressure
// and posture plates for each situation of the current protocol, each stored as a "C"
// measurement of its own.
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <cmath>

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "settings/acquisition_row.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "exchange/kelmo_log_fields.h"
#include "shell/number_text.h"
#include "measurements/t_mesures.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/tfm_display.h"
#include "shell/tfm_msg_box.h"
#include "posture/tfm_param_cou.h"
#include "settings/tfm_options.h"
#include "shell/long_lived.h"
#include "main_window/tfm_type.h"
#include "main_window/tfm_vard_main.h"
#include "main_window/tfm_vard_main_acquisition.h"
#include "shell/palette_entry.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kNoShoeSizeOrHeight =
    "Acquisition impossible ! Veuillez renseigner la POINTURE et la TAILLE du patient.";
constexpr int32_t kSeriesDone = -100;
constexpr int kMaxSituations = 4;

// The wait window shown for the settings' DureeMsg seconds while the events go on.
void ShowTimedText(Configuration& config, const QString& text, int seconds) {
  TfmDisplay wait(config);
  wait.Show(text, false);
  const uint32_t start = platform::tickCount();
  while (seconds > 0 && platform::tickCount() - start < uint32_t(seconds) * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    platform::sleepMs(10);
  }
  wait.close();
}

}  // namespace

int32_t TfmVardMain::CoupledSeries() {
  platform::db::Table& exam = data_->tExa;
  platform::db::Table& type = data_->tType;
  if (exam.value("POINTURE").asString().empty() || exam.value("TAILLE").asString().empty()) {
    platform::showMessage(kNoShoeSizeOrHeight);
    return 0;
  }
  // The protocol is chosen first; a remote command keeps the current one.
  if (!chooser_->RemotePreset) {
    auto* parameters = LongLived<TfmParamCou>();
    if (parameters == nullptr || parameters->ShowModal() != TfmParamCou::kOk) return 0;
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) mesures_->UnloadSlot(slot);
  mesures_->LoadedCount = 0;
  mesures_->LoadMultiPost();
  const AcquisitionPageWidgets& acq = widgets_.acquisition;
  for (QWidget* button : {acq.B_Mes_Ok, acq.B_Mes_Cancel, acq.B_Pause}) button->setEnabled(false);

  if (const Settings* settings = CurrentSettings()) {
    VDSetColor(EntryIndex(PaletteEntry::Background), platform::colorToRef(settings->Shape[0]));
    VDSetColor(EntryIndex(PaletteEntry::Text), platform::colorToRef(settings->Shape[21]));
    VDSetColor(EntryIndex(PaletteEntry::GaitLine), platform::colorToRef(settings->shLigne[0]));
  }
  LibrarySwitches::Set(LibrarySwitch::StatoGlobal, 1);

  const auto duration =
      static_cast<int32_t>(std::nearbyint(SafeStrToFloat(type.value("DUREE").asString()) * 1000));
  const auto shoeSize =
      static_cast<uint16_t>(std::nearbyint(SafeStrToFloat(exam.value("POINTURE").asString())));
  const auto height = static_cast<uint16_t>(exam.value("TAILLE").asInt());
  const float weight = SafeStrToFloat(exam.value("POIDS").asString());
  const int32_t stimulation = data_->tStimu.isEmpty() ? 0 : data_->tStimu.value("PK_STIMU").asInt();
  const int count = std::min(int(type.value("NB_MESURES").asInt()), kMaxSituations);
  // The protocol's box "Plateau dynamique" has the pressure plate record too; the library
  // is told whether to record without it.
  const bool withoutPressurePlate = !type.value("PRESSIONS").asBool();
  bool pendingRow = true;  // the row New appended, still empty
  int32_t key = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    const std::string situation = type.value("MES_" + n).asString();
    const QString text = QStringLiteral("Positionnez le patient dans la situation :") + '\r' +
                         StimulationText(situation, stimulation, data_->tStimu);
    if (!chooser_->RemotePreset)
      prompt_->ShowNormal(QStringLiteral("Acquisition"), text, false);
    else
      ShowTimedText(config_, text, SettingText(&Settings::DureeMsg).toInt());
    key = VDCreateCouplage(duration, type.value("FREQ").asInt(), type.value("CODE").asString().c_str(),
                           situation.c_str(), static_cast<uint8_t>(exam.value("CLASSE").asInt()),
                           shoeSize, height, weight, withoutPressurePlate);
    prompt_->hide();
    if (key <= 0) break;

    platform::db::Table& mes = data_->tMes;
    if (pendingRow) {
      // Each situation gets a row of its own: the empty one is never stored.
      mes.cancel();
      pendingRow = false;
    }
    platform::db::Status written = mes.append();
    const int32_t images = VDNbImg(key);
    const int32_t frequency = VDGetFreq(key);
    const QTime now = QTime::currentTime();
    if (written.ok())
      written = mes.setValues({
          {"FK_EXA", exam.value("PK_EXA")},
          {"HEURE", platform::db::Value(now)},
          {"DIAGONALE", platform::db::Value(false)},
          {"TYPE", platform::db::Value(StoredKind(MeasureKind::Coupled))},
          {"NBIMAGE", platform::db::Value(int64_t{images})},
          {"FREQUENCE", platform::db::Value(double(frequency))},
          {"DUREE", platform::db::Value(
                        double(VDGetTime(key, images) * frequency / kCoupledFrequencyDivisor))},
          {"FK_DAT", platform::db::Value(int64_t{key})},
      });
    config_.LastAcquisitionKey = key;
    config_.LastAcquisitionKeySet = true;
    if (written.ok())
      written = mes.setValues({
          {"FK_USE", platform::db::Value(LoggedUserKey())},
          {"NOTE", platform::db::Value(widgets_.acquisition.ed_Note->toPlainText().toStdString())},
      });
    if (const auto status = mes.postOrCancel(written); !status.ok())
      throw std::runtime_error(status.message());
    TMesureSlot& slot = mesures_->Slot(i);
    slot.QueuedExamKey = exam.value("PK_EXA").asInt();
    slot.QueuedMeasureKey = mes.value("PK_MES").asInt();

    // The posture record of the new acquisition gets the protocol's norm and the stimulation.
    platform::db::Table& posture = data_->tPosturo;
    platform::db::Table& acquisitions = data_->tData;
    // A failed re-read leaves the cursor on its old rows; the locates below then miss
    // the new record and the norm is simply not set, as when the record is absent.
    (void)acquisitions.refresh();
    (void)posture.refresh();
    if (acquisitions.locate("ID_Acq", platform::db::Value(int64_t{key})) &&
        posture.locate("ID_Acq", acquisitions.value("VP"))) {
      platform::db::Status written = posture.edit();
      if (written.ok())
        written = posture.setValues({{"FK_Norm", type.value("FK_NORM_" + n)},
                                     {"FK_STIMU", platform::db::Value(int64_t{stimulation})}});
      // The measurement is stored already: a refused norm leaves its posture row as it
      // was and the series goes on, as it always has.
      (void)posture.postOrCancel(written);
    }

    if (const auto kelmo = platform::findFileNoCase(config_.ProgramFolder, "_kelmo.log")) {
      KelmoFields fields;
      fields.weightShortfall = prompt_->WeightShortfall;
      fields.plateLoadedAtStart = chooser_->PlateLoadedAtStart;
      fields.measureKey = mes.value("PK_MES").asInt64();
      fields.patientName = data_->tPat.value("NOM").asString();
      fields.patientKey = data_->tPat.value("PK_PAT").asInt64();
      fields.time = now.toString(QStringLiteral("HH:mm:ss")).toStdString();
      fields.patientWeight = data_->tPat.value("POIDS").asInt();
      fields.measuredLoad = prompt_->MeasuredLoad;
      AddKelmoFields(*kelmo, fields);
    }
  }
  if (pendingRow) data_->tMes.cancel();
  if (key > 0) {
    for (int j = 1; j <= count; ++j) {
      TMesureSlot& slot = mesures_->Slot(j);
      slot.ExamKey = slot.QueuedExamKey;
      slot.MeasureKey = slot.QueuedMeasureKey;
    }
    LoadCurrentMeasure(static_cast<uint8_t>(count));
  }
  const AcquisitionPageWidgets& reading = widgets_.acquisition;
  for (QLineEdit* field : {reading.ePoids, reading.eInclinaison, reading.eDeport}) field->clear();
  return kSeriesDone;
}

}  // namespace vard99
