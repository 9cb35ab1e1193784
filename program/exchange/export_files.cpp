/*
 * Works out the sizes and names of exported pictures and writes the patient information file for
 * outside programs. The functions keep no state between calls and need no order; they share the
 * plate numbers and the time format. The real-size picture takes its width from RealSizeWidth, so
 * a rectangle scaled by that function agrees with the picture to within rounding.
 */
#include "exchange/export_files.h"

#include <QString>
#include <cmath>

#include "platform/db/table.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// Three plates side by side, and the plate twice as wide as high.
constexpr int kTriplePlate = 12;
constexpr int kDoublePlate = 13;
// Pixels per millimetre on a 96-dpi picture.
constexpr double kPixelsPerMm = 3.78;
constexpr const char* kTimeFormat = "HH:mm:ss";
// The edition whose outside program plays the measurement's videos.
constexpr int kVideoEdition = 7;

// What the field shows on screen: dates in the short date format, times with seconds,
// numbers with the system's decimal separator, and nothing for a null.
std::string DisplayText(const db::Value& value, const Configuration& config) {
  switch (value.kind()) {
    case db::Value::Kind::Null:
      return {};
    case db::Value::Kind::Date:
      return value.asDate().isValid() ? FormatDate(value.asDate(), config.ShortDateFormat) : std::string();
    case db::Value::Kind::Time:
      return value.asTime().toString(QString::fromLatin1(kTimeFormat)).toStdString();
    case db::Value::Kind::Double: {
      // Fifteen significant digits keep binary rounding noise out of the text: 0.1 + 0.2 comes out
      // as 0.3. With a comma as separator, 72.5 becomes "72,5".
      std::string text = QString::number(value.asDouble(), 'g', 15).toStdString();
      for (char& c : text)
        if (c == '.') c = platform::systemDecimalSeparator();
      return text;
    }
    case db::Value::Kind::Bool:
      return value.asBool() ? "True" : "False";
    default:
      return value.asString();
  }
}

}  // namespace

// The kind is tested before the plate, so a walkway is 1200 x 400 even on plate 13.
QSize MeasurePictureSize(MeasureKind kind, int plate) {
  if (kind == MeasureKind::Walkway) return {1200, 400};
  if (plate == kDoublePlate) return {800, 400};
  return {500, 500};
}

QSize ExportPictureSize(MeasureKind kind) {
  return kind == MeasureKind::Walkway ? QSize(1200, 400) : QSize(500, 500);
}

// The width is rounded to whole millimetres before tripling: a pitch of 10.01 and 40 sensors give
// 400.4, then 400, and 1200 for plate 12 rather than 1201. At 3.78 pixels each that makes 4536.
double RealSizeWidth(double sensorPitchMm, int sensorCount, int plate) {
  int widthMm = std::max(1, int(std::nearbyint(sensorPitchMm * sensorCount)));
  if (plate == kTriplePlate) widthMm *= 3;
  return widthMm * kPixelsPerMm;
}

// For a width of 4536, plate 12 gets a height of 1512; integer division drops any remainder.
QSize RealSizePicture(double sensorPitchMm, int sensorCount, int plate) {
  const int side = int(std::nearbyint(RealSizeWidth(sensorPitchMm, sensorCount, plate)));
  const int height = plate == kTriplePlate ? side / 3 : plate == kDoublePlate ? side / 2 : side;
  return {side, height};
}

// With a two-digit day/month/year format, 5 March 2024 at 14:07:09 gives "05032024140709". Other
// separators a date format may use, such as "." or "-", stay in the stamp.
std::string ExportTimeStamp(const QDateTime& when, const Configuration& config) {
  const std::string text = FormatDate(when.date(), config.ShortDateFormat) + " " +
                           when.time().toString(QString::fromLatin1(kTimeFormat)).toStdString();
  std::string stamp;
  for (char c : text)
    if (c != '/' && c != ':' && c != ' ') stamp += c;
  return stamp;
}

// The name is not reserved, so the caller has to create the file before asking for another.
// `extension` carries its own dot. If the folder cannot be examined, exists() gives false and the
// name being tried is returned.
std::string FreeAttachmentName(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension) {
  std::string name = stem + extension;
  std::error_code ec;
  for (int k = 2; std::filesystem::exists(folder / name, ec); ++k)
    name = stem + "_" + std::to_string(k) + extension;
  return name;
}

void WriteExportIni(TF_Data& data, const Configuration& config, const std::filesystem::path& file) {
  platform::IniFile ini(file, {platform::IniEncoding::Windows1252, true});
  const auto text = [&](db::Table& table, const char* field) {
    return DisplayText(table.value(field), config);
  };
  db::Table& p = data.tPat;
  db::Table& e = data.tExa;
  db::Table& m = data.tMes;
  const std::pair<const char*, const char*> patient[] = {
      {"IDPatient", "PK_PAT"}, {"CleUnique", "FLAG1"},    {"Nom", "NOM"},
      {"Prenom", "PRENOM"},    {"DateNaissance", "BIRTHDT"}, {"Weight", "POIDS"},
      {"ShoeSize", "POINTURE"}};
  for (const auto& [key, field] : patient) ini.writeString("Patient", key, text(p, field));
  // This section is named after the examination's key, so titles of several examinations can stand
  // side by side while [Exam] holds the latest one written.
  ini.writeString(text(e, "PK_EXA"), "TitreExamen", text(e, "INTITULE"));
  const std::pair<const char*, const char*> exam[] = {
      {"IDExam", "PK_EXA"}, {"Date", "DATE_EXA"}, {"Description", "INTITULE"}, {"Note", "NOTE"}};
  for (const auto& [key, field] : exam) ini.writeString("Exam", key, text(e, field));
  const std::pair<const char*, const char*> measure[] = {
      {"IDMeasurement", "PK_MES"}, {"Hour", "HEURE"},        {"Note", "NOTE"},
      {"NbImage", "NBIMAGE"},      {"Duration", "DUREE"}, {"Frequency", "FREQUENCE"}};
  for (const auto& [key, field] : measure) ini.writeString("Measurement", key, text(m, field));
  db::Table& plates = data.tPlate;
  // Moves the cursor of the data module's plate table. When the connected plate is not listed, the
  // sensor keys are not written.
  if (plates.locate("ID_Pla", db::Value(VDGetPlateAcq()))) {
    const std::pair<const char*, const char*> sensors[] = {{"NbSensorsX", "NbCapX"},
                                                           {"NbSensorsY", "NbCapY"},
                                                           {"SizeSensorX", "DimCapX"},
                                                           {"SizeSensorY", "DimCapY"}};
    for (const auto& [key, field] : sensors) ini.writeString("Measurement", key, text(plates, field));
  }
  if (config.EditionCode == kVideoEdition) {
    // With no video on either side, both keys are left as the file had them.
    const std::string left = text(m, "VIDEO_LEFT"), right = text(m, "VIDEO_RIGHT");
    if (!left.empty() || !right.empty()) {
      const std::string movies = config.MoviesFolder.string() + "/";
      ini.writeString("Measurement", "VideoLeft", movies + left);
      ini.writeString("Measurement", "VideoRight", movies + right);
    }
  }
}

}  // namespace vard99
