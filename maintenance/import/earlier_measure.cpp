#include "maintenance/import/earlier_measure.h"

#include "platform/db/table.h"

namespace harvel {

using platform::db::Status;
using platform::db::Value;

namespace {

constexpr int kDynamic = 1;
constexpr const char* kTypeLetters[] = {"S", "D", "P"};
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
