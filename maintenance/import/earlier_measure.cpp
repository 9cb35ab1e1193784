#include "maintenance/import/earlier_measure.h"

#include "platform/db/table.h"

namespace harvel {

using platform::db::Status;
using platform::db::Value;

namespace {

constexpr int kDynamic = 1;
constexpr const char* kTypeLetters[] = {"S", "D", "P"};
// The columns of the acquisition row copied as they are.
constexpr const char* kAcquisitionFields[] = {
    "TypeAcq", "NbImages", "Frequence", "DimImage", "ID_Pla", "Poids", "Data", "VP",
    "I1",      "I2",       "I3",        "I4",       "I5",     "I6",    "I7",   "I8"};

Status postWhole(platform::db::Table& table, Status written) {
  return table.postOrCancel(written);
}

}  // namespace

std::string mesureTypeOf(int sourceType) {
  return sourceType >= 0 && sourceType < 3 ? kTypeLetters[sourceType] : "";
}

int nbImageOf(int sourceType, int sourceNbImage) {
  return sourceType == kDynamic ? sourceNbImage / 2 : sourceNbImage;
}

double dureeOf(int nbImage, double frequence) {
  return frequence != 0 ? nbImage * 1000.0 / frequence : 0.0;
}

Status appendAcquisition(platform::db::Table& data, const SourceTable& source, int row,
                         const Value& zipped, int64_t* key) {
  if (Status s = data.append(); !s.ok()) return s;
  Status written;
  for (const char* field : kAcquisitionFields)
    if (written.ok()) written = data.setValue(field, source.value(row, field));
  if (written.ok()) written = data.setValue("Zipped", zipped);
  const Status posted = postWhole(data, written);
  if (posted.ok()) *key = data.lastInsertId();
  return posted;
}

Status appendMesure(platform::db::Table& mesure, const SourceTable& source, int row,
                    const MesureLinks& links) {
  if (Status s = mesure.append(); !s.ok()) return s;
  const int sourceType = source.value(row, "TYPE").asInt();
  const int nbImage = nbImageOf(sourceType, source.value(row, "NBIMAGE").asInt());
  const std::string type = mesureTypeOf(sourceType);
  Status written = mesure.setValues({{"FK_EXA", Value(links.examKey)},
                                     {"HEURE", source.value(row, "HEURE")},
                                     {"TYPE", type.empty() ? Value() : Value(type)},
                                     {"NBIMAGE", Value(nbImage)},
                                     {"FREQUENCE", Value(links.frequence)},
                                     {"DUREE", Value(dureeOf(nbImage, links.frequence))},
                                     {"NOTE", source.value(row, "TITLE")},
                                     {"FLAG1", source.value(row, "FLAG1")},
                                     {"FLAG2", source.value(row, "FLAG2")},
                                     {"FK_USE", Value(links.userKey)},
                                     {"FK_DAT", Value(links.dataKey)}});
  if (written.ok() && !links.videoLeft.empty())
    written = mesure.setValue("VIDEO_LEFT", Value(links.videoLeft));
  if (written.ok() && !links.videoRight.empty())
    written = mesure.setValue("VIDEO_RIGHT", Value(links.videoRight));
  return postWhole(mesure, written);
}

}  // namespace harvel
