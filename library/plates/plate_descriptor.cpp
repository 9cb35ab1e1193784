// The plate's description: copies and loading from the Plates table.
#include <algorithm>

#include "plates/plate_device.h"
#include "plates/plate_device_part.h"
#include "platform/db/table.h"

namespace vardbox {

namespace {

// Positions of the fields in the Plates table.
constexpr int kFieldId = 0;
constexpr int kFieldName = 1;
constexpr int kFieldValMax = 2;
constexpr int kFieldNbCapX = 3;
constexpr int kFieldNbCapY = 4;
constexpr int kFieldDimCapX = 5;
constexpr int kFieldDimCapY = 6;

// A walkway description with more sensors than this spans several modules.
constexpr int kSingleModuleSensors = 10000;

}  // namespace

TPlate::TPlate() = default;
// Defined here rather than in the header because destroying device_ needs the complete Device
// type.
TPlate::~TPlate() = default;

TPlate::TPlate(const TPlate& source) {
  // device_ is not touched and so starts empty in the copy.
  Assign(source);
}

TPlate& TPlate::operator=(const TPlate& source) {
  if (this != &source) Assign(source);
  return *this;
}

void TPlate::Assign(const TPlate& source) {
  Model = source.Model;
  Name = source.Name;
  ValMax = source.ValMax;
  NbCapX = source.NbCapX;
  NbCapY = source.NbCapY;
  DimCapX = source.DimCapX;
  DimCapY = source.DimCapY;
  SensorCount = source.SensorCount;
  // A copy can therefore say it is open while holding no device of its own.
  IsOpen = source.IsOpen;
  MaxRate = source.MaxRate;
  Normalise = source.Normalise;
}

// The table must already stand on the wanted row. Fields are taken by position, so the order of
// the table's columns matters.
void TPlate::LoadFromRow(platform::db::Table& plates) {
  Model = PlateModelOf(plates.field(kFieldId).asInt());
  Name = plates.field(kFieldName).asString().substr(0, kPlateNameLength);
  // Only the low byte is kept: 300 would become 44.
  ValMax = static_cast<uint8_t>(plates.field(kFieldValMax).asInt());
  NbCapX = static_cast<uint16_t>(plates.field(kFieldNbCapX).asInt());
  NbCapY = static_cast<uint16_t>(plates.field(kFieldNbCapY).asInt());
  DimCapX = static_cast<float>(plates.field(kFieldDimCapX).asDouble());
  DimCapY = static_cast<float>(plates.field(kFieldDimCapY).asDouble());
  SensorCount = static_cast<uint16_t>(NbCapX * NbCapY);
  MaxRate = kDefaultMaxRate;
  IsOpen = false;
}

bool TPlate::LoadById(int32_t code, platform::db::Table& plates) {
  if (code <= 0 || code > kHighestPlateModel) return false;
  if (!plates.setIndexName("ID_Pla").ok() || !plates.findKey({code})) return false;
  // Saved now because LoadFromRow overwrites SensorCount with the size from the table.
  const uint16_t sensorsBefore = SensorCount;
  LoadFromRow(plates);
  switch (Model) {
    case TPlateModel::Orna:
    case TPlateModel::Orbi:
    case TPlateModel::OrnaPci:
    case TPlateModel::OrbiPci:
      Normalise = false;
      break;
    case TPlateModel::Drovan:
      if (sensorsBefore > kSingleModuleSensors && NbCapY > 0) {
        SensorCount = sensorsBefore;
        // The lines stay and the columns grow: 12288 sensors on 48 lines give 256 columns. The
        // test of NbCapY above prevents a division by zero.
        NbCapX = static_cast<uint16_t>(sensorsBefore / NbCapY);
      }
      // Normalise keeps its earlier value for this model, unlike in the other cases.
      break;
    default:
      Normalise = true;
  }
  return true;
}

}  // namespace vardbox
