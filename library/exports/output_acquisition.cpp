#include "exports/output_acquisition.h"

#include <QDate>
#include <memory>

#include "acquisition/acquisition_type.h"
#include "exports/drawing_export_support.h"
#include "numeric/measure_settings.h"
#include "settings/current_measure.h"
#include "settings/data_module.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"

namespace vardbox {

namespace {

// What a load's result depends on besides the row: a change of any of it loads again.
struct TLoadInputs {
  int32_t Id = -1;
  const platform::db::Database* Database = nullptr;
  uint64_t Writes = 0;  // the connection's write generation after the load
  TMeasureSettings Measure;
  bool AgeingEnabled = false;
  QDate AgeingDate;
  bool AgeingOff = false;

  bool operator==(const TLoadInputs& o) const {
    return Id == o.Id && Database == o.Database && Writes == o.Writes &&
           Measure.Threshold == o.Measure.Threshold &&
           Measure.PressureFactor == o.Measure.PressureFactor &&
           Measure.SurfaceFactor == o.Measure.SurfaceFactor &&
           Measure.LengthFactor == o.Measure.LengthFactor &&
           AgeingEnabled == o.AgeingEnabled && AgeingDate == o.AgeingDate &&
           AgeingOff == o.AgeingOff;
  }
};

TLoadInputs InputsNow(int32_t id) {
  TLoadInputs inputs;
  inputs.Id = id;
  if (DataModule) {
    inputs.Database = &DataModule->Database;
    inputs.Writes = DataModule->Database.writeGeneration();
  }
  inputs.Measure = CurrentMeasureSettings();
  inputs.AgeingEnabled = AgeingEnabled;
  inputs.AgeingDate = AgeingDate;
  inputs.AgeingOff = AgeingOff;
  return inputs;
}

struct TKeptOutput {
  std::unique_ptr<TAcqui> Acqui = std::make_unique<TAcqui>();
  TLoadInputs Inputs;
  int32_t Result = kLoadNoRecord;
  bool Kept = false;
  int Reads = 0;  // of the objects loaded before this one
};

TKeptOutput& Kept() {
  static TKeptOutput kept;
  return kept;
}

// The fields a load sets and a drawing or an output may have changed since, as a load
// of the same row leaves them in a new object.
void AsFreshlyLoaded(TAcqui& acqui) {
  acqui.Foot = 0;
  acqui.CurImage = 0;
  acqui.DrawPercent = 100.0f;
  acqui.DrawShiftX = 0;
  acqui.DrawShiftY = 0;
  acqui.LineHeight = 0;
  acqui.MultiCGPending = false;
}

}  // namespace

int32_t LoadOutputAcquisition(int32_t id, TAcqui*& acqui) {
  TKeptOutput& kept = Kept();
  if (kept.Kept && kept.Inputs == InputsNow(id)) {
    AsFreshlyLoaded(*kept.Acqui);
    acqui = kept.Acqui.get();
    return kept.Result;
  }
  // A new object, as each output had before: nothing of the previous record stays.
  kept.Reads += kept.Acqui->RowReadCount;
  kept.Acqui = std::make_unique<TAcqui>();
  acqui = kept.Acqui.get();
  kept.Result = LoadAcquisition(*kept.Acqui, id);
  // A walkway load also sets the library's walkway object, which other loads change:
  // it is loaded again each time.
  kept.Kept = kept.Result > 0 && kept.Acqui->TypeAcq != TAcqType::Walkway;
  // After the load: a load may write its row (the ageing mark) and must not count it.
  kept.Inputs = InputsNow(id);
  return kept.Result;
}

int OutputRowReads() {
  const TKeptOutput& kept = Kept();
  return kept.Reads + kept.Acqui->RowReadCount;
}

}  // namespace vardbox
