// TMesures::LoadSlot: a measurement from the current rows of the data module's cursors
// into a slot, through the library.
#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/db/table.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "measurements/coupled_corrections.h"
#include "shell/date_text.h"
#include "measurements/measure_views.h"
#include "shell/number_text.h"
#include "measurements/t_mesures.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/foot.h"

namespace vard99 {

namespace db = platform::db;
namespace views = measure_views;

namespace {

constexpr const char* kTimeFormat = "HH:mm:ss";
// Here "mm" is the month, as FormatDate reads it; in Qt's own date patterns it would mean minutes.
constexpr const char* kDefaultDateFormat = "dd/mm/yyyy";

std::string Tr(const char* text) {
  return QCoreApplication::translate("TMesures", text).toStdString();
}

// A note without a line break is returned whole, since find_first_of then gives npos; one that
// starts with a break gives an empty line.
std::string FirstLine(const std::string& note) {
  return note.substr(0, note.find_first_of("\r\n"));
}

}  // namespace

// The row texts come from the table cursors and not from `key`, so the caller must have placed the
// cursors on the measurement that `key` belongs to. The kind is written to the slot before
// anything is loaded; when a step fails, Fail resets the slot and with it that kind.
int32_t TMesures::LoadSlot(int slot, int32_t key) {
  if (key < 1) {
    UnloadSlot(slot);
    return kSlotUnloaded;
  }
  const std::string type = TextOf(data_.tMes, "TYPE");
  const MeasureKind stored = KindFromStored(type);
  Slot(slot).Kind = stored == MeasureKind::None ? MeasureKind::Static : stored;
  const MeasureKind kind = Slot(slot).Kind;
  if (kind == MeasureKind::Dynamic) FreePartnerFor(slot);

  // Height and weight are settled before VDLoadDataPost, because the library takes them from the
  // stored rows and not from arguments.
  if (kind == MeasureKind::Coupled) {
    if (std::string problem; !TakeCoupledHeight(data_, problem))
      return Fail(slot, problem, kHeightMissing);
    TakeExamWeight(data_);
    const int32_t result = VDLoadDataPost(key, nullptr);
    if (result < 0)
      return Fail(slot, Tr("Erreur LoadDataPost : ") + std::to_string(result), kLoadDataPostFailed);
  }
  const int32_t loaded = VDLoadData(key, nullptr);
  if (loaded < 0)
    return Fail(slot, Tr("Erreur LoadData : ") + std::to_string(loaded), kLoadDataFailed);

  // Nothing of the measurement the slot held before stays with the new one.
  TMesureSlot& s = Slot(slot);
  // The reset also clears the kind, which is why it was saved in a local and is put back on the
  // next line.
  s = Emptied(s);
  s.Kind = kind;

  s.AcqKey = key;
  // These three are read in pressure images first; ReadCoupledPosture then rescales the count with
  // the frequency, so it has to come after them.
  s.ImageCount = VDNbImg(key);
  s.DurationMs = VDGetTime(key, s.ImageCount);
  s.Frequency = static_cast<uint16_t>(VDGetFreq(key));
  if (kind == MeasureKind::Coupled) ReadCoupledPosture(s);
  if (kind == MeasureKind::Posture) {
    TPostResult summary{};
    VDResultPost(key, &summary);
    // The summary fills just the front of PostureStats; the remaining values stay zero from the
    // reset.
    std::copy(std::begin(summary.Value), std::end(summary.Value), s.PostureStats.Value);
  }
  // A static measurement opens on its one image, the others on the global one. For a coupled one
  // the index is derived from the count, frequency and CouplingIndex that ReadCoupledPosture has
  // just set.
  s.CurrentImage = kind == MeasureKind::Static    ? 1
                   : kind == MeasureKind::Coupled ? CouplingImageIndex(slot)
                                                  : s.ImageCount + 1;
  s.DisplayMode = DisplayMode::Normal;
  s.Foot = kind == MeasureKind::Dynamic ? kLeftFoot : kBothFeet;
  ReadTexts(s);
  s.PlateRows = PlateRowsOfLoadedAcquisition();
  views::OpenComparisonChild(slot);

  if (kind == MeasureKind::Dynamic) {
    const int partner = Partner(slot);
    CopySlot(partner, slot);
    // The right foot goes to the even slot whichever slot was asked for: a load into slot 4 copies
    // the left foot to 3, then marks 4 as right.
    Slot(slot <= 2 ? 2 : 4).Foot = kRightFoot;
    views::OpenComparisonChild(partner);
  }
  Recount();
  return kSlotLoaded;
}

// Makes room for the second foot. Loading into slot 1 with slots 2 and 3 taken tries 3, then 4,
// and moves slot 2 to 4; with 3 and 4 both taken, what slot 2 held is lost.
void TMesures::FreePartnerFor(int slot) {
  const int partner = Partner(slot);
  if (Slot(partner).AcqKey > 0) {
    // The measurement moves to a free slot of the other pair, or is dropped.
    const int other = slot <= 2 ? 3 : 1;
    for (int target : {other, other + 1}) {
      if (Slot(target).AcqKey > 0) continue;
      CopySlot(target, partner);
      views::OpenComparisonChild(target);
      break;
    }
  }
  ResetSlot(partner);
}

// `s` must be one of the model's own slots: LoadMultiPost collects the posture keys from the
// slots, so a separate copy would not be seen. The key is therefore stored first, the channels are
// loaded next, and the statistics are computed last.
void TMesures::ReadCoupledPosture(TMesureSlot& s) {
  db::Table& posture = data_.tPosturo;
  s.PostureKey = data_.tData.field("VP").asInt();
  // Multiplied before dividing to keep the precision: 10 images at frequency 12 give 120 / 5 = 24
  // samples, where 12 / 5 first would give 20.
  s.ImageCount = s.ImageCount * s.Frequency / kCoupledFrequencyDivisor;
  s.DurationMs = s.DurationMs * s.Frequency / kCoupledFrequencyDivisor;
  s.CouplingIndex = s.ImageCount + 1;
  s.ProtocolCode = posture.field("CodeType").asString();
  const std::string situation = posture.field("Situation").asString();
  try {
    s.StimulationLabel =
        StimulationText(situation, posture.field("FK_STIMU").asInt(), data_.tStimu).toStdString();
  } catch (const ConvertError&) {
    s.StimulationLabel.clear();  // a situation code that is not digits names nothing
  }
  // The first character alone decides: "1" gives 1, while an empty or non-digit situation leaves
  // the reset's 0.
  if (!situation.empty() && std::isdigit(static_cast<unsigned char>(situation[0])))
    s.SituationCode = static_cast<uint8_t>(situation[0] - '0');
  s.TypePatient = static_cast<uint8_t>(posture.field("TypePatient").asInt());
  s.NormKey = posture.field("FK_Norm").asInt();
  LoadMultiPost();
  VDCalculPost(s.PostureKey, static_cast<uint8_t>(views::AnalysisBase()), &s.PostureStats,
               &s.PostureSpectrum);
}

void TMesures::ReadTexts(TMesureSlot& s) {
  db::Table& patient = data_.tPat;
  db::Table& exam = data_.tExa;
  db::Table& measure = data_.tMes;
  s.PatientName = patient.field("NOM").asString() + " " + patient.field("PRENOM").asString();
  const QDate examDate = exam.field("DATE_EXA").asDate();
  const std::string& format = config_.ShortDateFormat;
  s.ExamDate = examDate.isValid()
                   ? FormatDate(examDate, format.empty() ? kDefaultDateFormat : format)
                   : std::string();
  const QTime time = measure.field("HEURE").asTime();
  s.MeasureTime = time.isValid() ? time.toString(kTimeFormat).toStdString() : std::string();
  s.PatientNoteLine = FirstLine(patient.field("NOTE").asString());
  s.ExamNoteLine = FirstLine(exam.field("NOTE").asString());
  s.MeasureNoteLine = FirstLine(measure.field("NOTE").asString());
  s.PatientKey = patient.field("PK_PAT").asInt();
  s.ExamKey = exam.field("PK_EXA").asInt();
  s.MeasureKey = measure.field("PK_MES").asInt();
  // A reset keeps the slot's earlier iso percentages, but a load replaces them with the configured
  // ones.
  s.IsoPc1 = config_.IsoPc1;
  s.IsoPc2 = config_.IsoPc2;
  s.IsoPc3 = config_.IsoPc3;
}

// VDGetPlateMeasure takes no key, so this has to run after VDLoadData and before another
// acquisition is loaded. A plate that is not found, or one with no rows, counts as 1.
int32_t TMesures::PlateRowsOfLoadedAcquisition() {
  db::Table& plates = data_.tPlate;
  int32_t rows = 0;
  if (plates.locate("ID_Pla", db::Value(VDGetPlateMeasure())))
    rows = plates.field("NbCapY").asInt();
  return rows > 0 ? rows : 1;
}

// Resets this slot alone; the other half of a pair it belonged to stays as it was.
int32_t TMesures::Fail(int slot, const std::string& message, int32_t result) {
  platform::showMessage(message, {}, platform::PromptIcon::None);
  ResetSlot(slot);
  return result;
}

}  // namespace vard99
