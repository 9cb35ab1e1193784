/*
 * Carries a measurement of the earlier products into the live tables. ImportEarlierMesure finds
 * the source acquisition, appends its live copy, has the videos copied if there are any, and
 * gathers the new keys in a MesureLinks. appendMesure then builds the Mesure row from those links
 * and the source row, converting kind, image count and duration. The acquisition has to come
 * first, because its new key becomes the measurement's FK_DAT.
 */
#include "maintenance/import/earlier_measure.h"

#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/tfm_import_wizard.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/files.h"

namespace harvel {

using platform::db::Status;
using platform::db::Value;

namespace {

constexpr const char* kMoviesLive = "Movies";
constexpr int kDynamic = 1;
constexpr const char* kTypeLetters[] = {"S", "D", "P"};
Status postWhole(platform::db::Table& table, Status written) {
  return table.postOrCancel(written);
}

}  // namespace

// The range check keeps the index inside the three letters; for -1 or 3 the text is empty, and
// appendMesure then writes an empty value as TYPE.
std::string mesureTypeOf(int sourceType) {
  return sourceType >= 0 && sourceType < 3 ? kTypeLetters[sourceType] : "";
}

int nbImageOf(int sourceType, int sourceNbImage) {
  return sourceType == kDynamic ? sourceNbImage / 2 : sourceNbImage;
}

double dureeOf(int nbImage, double frequence) {
  // 50 images at a frequency of 25 last 2000 ms; the zero test avoids a division by zero.
  return frequence != 0 ? nbImage * 1000.0 / frequence : 0.0;
}

Status appendMesure(platform::db::Table& mesure, const SourceTable& source, int row,
                    const MesureLinks& links) {
  if (Status s = mesure.append(); !s.ok()) return s;
  const int sourceType = source.value(row, "TYPE").asInt();
  // The converted count feeds both NBIMAGE and DUREE: 101 dynamic images at 25 become 50 images
  // and 2000 ms.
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

// The two callbacks supply what the caller's source decides: the Zipped value of an acquisition
// row, and the folder and names of the videos, or nothing when there are none to copy.
void TfmImportWizard::ImportEarlierMesure(
    const EarlierMesureTables& tables, int row, int64_t examKey,
    const std::function<Value(int acquisitionRow)>& zippedOf,
    const std::function<std::optional<MesureVideos>(const std::string& mesureId)>& videosOf) {
  SourceTable& acquisitions = tables.acquisitions;
  const std::string id = textOf(tables.mesures, row, "PK_MES");
  const int dataRow = acquisitionRow(acquisitions, tables.mesures.value(row, "FK_DAT").asInt64());
  if (dataRow < 0) return reportNoAcquisition(id);
  MesureLinks links;
  links.examKey = examKey;
  // Taken from the wizard's current user, which must therefore be settled before the measurements
  // are imported.
  links.userKey = userKey_;
  links.frequence = acquisitions.value(dataRow, "Frequence").asDouble();
  links.dataKey = ImportAcquisition(tables.liveAcquisitions, acquisitions, dataRow,
                                    acquisitions.value(dataRow, "VP"), zippedOf(dataRow), id);
  // 0 means no acquisition was written, so there is nothing for the measurement to point to.
  if (links.dataKey == 0) return;
  if (const std::optional<MesureVideos> videos = videosOf(id)) {
    links.videoLeft = videos->left;
    links.videoRight = videos->right;
    std::vector<std::filesystem::path> refused;
    data_.CopieMedias(videos->folder / "",
                      platform::resolveNoCase(data_.dataFolder(), kMoviesLive) / "",
                      links.videoLeft, links.videoRight, &refused);
    for (const auto& link : refused) report(link.string() + kLienIgnore);
  }
  // A failure here leaves the acquisition row just written without its measurement.
  if (Status s = appendMesure(tables.liveMesures, tables.mesures, row, links); !s.ok()) {
    reportFailure(kErreurMesure, id, s.message());
    return;
  }
  countMeasurement();
}

}  // namespace harvel
