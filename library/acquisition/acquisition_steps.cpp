// The step store: single foot steps kept on the workstation while a multi-step
// recording is made, then merged or stored as records of their own.
#include <algorithm>
#include <utility>

#include "settings/library_state.h"
#include "settings/current_measure.h"
#include "acquisition/acquisition.h"
#include "platform/db/table.h"
#include "platform/prompt.h"

namespace vardbox {

namespace {

using platform::db::Table;
using platform::db::Value;

constexpr const char* kMissingSecondStep =
    "Unable to find 2nd record#10#13 Enregistrement 2 introuvable";

constexpr int32_t kLeftFoot = 1;
constexpr int32_t kRightFoot = 2;

// Operations 1 and 2: the step's foot `from` becomes `to`.
int32_t SwapFoot(Table& tmpStep, int32_t from, int32_t to) {
  if (!tmpStep.edit().ok()) return -1;
  platform::db::Status s;
  if (tmpStep.field("Pied").asInt() == from) s = tmpStep.setValue("Pied", Value(to));
  return tmpStep.postOrCancel(s) ? 1 : -1;
}

}  // namespace

int32_t TAcqui::SaveTmpStep(Table& tmpStep) {
  if (!tmpStep.append().ok()) return -1;
  const platform::db::Status written =
      tmpStep.setValues({{"NbImages", Value(int{NbImages})}, {"Pied", Value(int{Foot})}});
  if (!tmpStep.postOrCancel(written ? tmpStep.setValue("Data", Value(Images)) : written)) {
    return -1;
  }
  return static_cast<int32_t>(tmpStep.lastInsertId());
}

int32_t TAcqui::TmpStepOp(int32_t operation, int32_t key, int32_t key2, Table& tmpStep,
                          Table& data) {
  if (!tmpStep.isOpen() || !tmpStep.findKey({Value(key)})) return -1;
  switch (operation) {
    case 0:
      return tmpStep.remove().ok() ? 1 : -1;
    case 1:
      return SwapFoot(tmpStep, kLeftFoot, kRightFoot);
    case 2:
      return SwapFoot(tmpStep, kRightFoot, kLeftFoot);
    case 3:
      NbImages = static_cast<uint16_t>(tmpStep.field("NbImages").asInt());
      Foot = static_cast<uint8_t>(tmpStep.field("Pied").asInt());
      Images = tmpStep.field("Data").asBytes();
      return 1;
    case 4: {
      // The second step becomes the right half of a two-feet acquisition.
      NbImages = static_cast<uint16_t>(tmpStep.field("NbImages").asInt());
      Images = tmpStep.field("Data").asBytes();
      if (!tmpStep.findKey({Value(key2)})) {
        platform::showMessage(kMissingSecondStep, {}, platform::PromptIcon::None);
        return -1;
      }
      TStream second = tmpStep.field("Data").asBytes();
      const std::size_t half = std::size_t{NbImages} / 2 * DimImage;
      second.resize(half);
      if (Images.size() < 2 * half) Images.resize(2 * half);
      std::copy(second.begin(), second.end(), Images.begin() + half);
      TrimDynamic(CurrentMeasureSettings().Threshold);
      Normalize(255);
      Loaded = true;
      RebuildMaxImages();
      if (PosturePlatePresent) WriteKelmoLog(0, 0, 0, 0);
      return AppendToDB(data);
    }
    case 5: {
      // The record takes this object's plate: a step of another plate's images, or
      // without its maximum image, would be stored as images that do not fit it.
      const int count = tmpStep.field("NbImages").asInt();
      TStream stream = tmpStep.field("Data").asBytes();
      if (count < 1 || count > UINT16_MAX || stream.size() != (std::size_t(count) + 1) * DimImage)
        return -1;
      NbImages = static_cast<uint16_t>(count);
      TypeAcq = TAcqType::Walkway;
      Images = std::move(stream);
      const int32_t result = AppendToDB(data);
      Loaded = true;
      return result;
    }
    default:
      return -1;
  }
}

}  // namespace vardbox
