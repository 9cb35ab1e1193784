// Sources of the earlier products Lumbrack and Noxel, written by the tests through the
// Paradox writer with those products' own columns. Rows are given field by field; a
// field not given is empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/paradox/paradox_table.h"

namespace harvel::testing {

using SourceRow = std::map<std::string, platform::db::Value>;

// Describes an older source in memory and writes it out as Paradox tables. A test fills the row
// lists and sets the options; writeEarlierSource() then takes the five lists in turn, asks
// earlierTable() for the columns, which two of the options can extend, and puts each row into
// column order. Links between rows are up to the test: a foreign key has to name the key its
// target row will get.
struct EarlierSource {
  std::vector<SourceRow> patients, examinations, measurements, acquisitions, practice;
  bool videoColumns = true;   // Mesure has Video_Left and Video_Right (later sources)
  bool zippedColumn = false;  // Data has ZIPPED (Noxel)
  int codePage = platform::paradox::kDefaultCodePage;
};

inline platform::db::TableDef earlierTable(const std::string& name, const EarlierSource& source) {
  using platform::db::FieldType;
  platform::db::TableDef def{name, {}, {}, {}};
  auto& f = def.fields;
  if (name == "Patient") {
    // The key has to stay the first field in each of these lists, because writeEarlierSource()
    // numbers whatever stands in the first column.
    f = {{"PK_PAT", FieldType::AutoInc, 0},   {"NAME", FieldType::Alpha, 30},
         {"FIRSTNAME", FieldType::Alpha, 30}, {"SEX", FieldType::Alpha, 1},
         {"BIRTHDATE", FieldType::Date, 0},   {"ADRESS", FieldType::Alpha, 60},
         {"CITYCODE", FieldType::Alpha, 10},  {"CITY", FieldType::Alpha, 30},
         {"PHONEPRIV", FieldType::Alpha, 20}, {"PHONEOFF", FieldType::Alpha, 20},
         {"FOLDER", FieldType::Alpha, 15},    {"NOTE", FieldType::Memo, 20}};
  } else if (name == "Examen") {
    f = {{"PK_EXA", FieldType::AutoInc, 0}, {"FK_PAT", FieldType::Long, 0},
         {"DATE", FieldType::Date, 0},      {"TYPE", FieldType::Alpha, 40},
         {"POIDS", FieldType::Alpha, 6},    {"NOTE", FieldType::Memo, 20},
         {"MOTIF", FieldType::Alpha, 40},   {"CONCLUSION", FieldType::Memo, 20}};
  } else if (name == "Mesure") {
    f = {{"PK_MES", FieldType::AutoInc, 0}, {"FK_EXA", FieldType::Long, 0},
         {"FK_DAT", FieldType::Long, 0},    {"HEURE", FieldType::Time, 0},
         {"TYPE", FieldType::Short, 0},     {"NBIMAGE", FieldType::Long, 0},
         {"TITLE", FieldType::Alpha, 40},   {"FLAG1", FieldType::Long, 0},
         {"FLAG2", FieldType::Long, 0}};
    // Optional columns go at the end, so the places of the others are the same with and without
    // them.
    if (source.videoColumns)
      f.insert(f.end(),
               {{"Video_Left", FieldType::Alpha, 64}, {"Video_Right", FieldType::Alpha, 64}});
  } else if (name == "Data") {
    f = {{"ID_Acq", FieldType::AutoInc, 0}, {"TypeAcq", FieldType::Short, 0},
         {"NbImages", FieldType::Short, 0}, {"Frequence", FieldType::Short, 0},
         {"DimImage", FieldType::Short, 0}, {"ID_Pla", FieldType::Long, 0},
         {"Poids", FieldType::Number, 0},   {"Data", FieldType::Blob, 0},
         {"VP", FieldType::Long, 0}};
    for (const char* i : {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"})
      f.push_back({i, FieldType::Long, 0});
    if (source.zippedColumn) f.push_back({"ZIPPED", FieldType::Long, 0});
  } else {
    // Serves any name not matched above; writeEarlierSource() gets here with "Clefs" only.
    f = {{"ID", FieldType::AutoInc, 0},
         {"NOM", FieldType::Alpha, 120},
         {"ADRESSE", FieldType::Alpha, 255},
         {"TEL", FieldType::Alpha, 255}};
  }
  return def;
}

// Writes the five tables into `folder`; each row's key is its place from 1 unless given.
inline bool writeEarlierSource(const std::filesystem::path& folder, const EarlierSource& source,
                               std::string* error) {
  // Called without an error code, so a folder that cannot be created throws instead of returning
  // false.
  std::filesystem::create_directories(folder);
  const std::pair<const char*, const std::vector<SourceRow>*> tables[] = {
      {"Patient", &source.patients},
      {"Examen", &source.examinations},
      {"Mesure", &source.measurements},
      {"Data", &source.acquisitions},
      {"Clefs", &source.practice}};
  for (const auto& [name, given] : tables) {
    const platform::db::TableDef def = earlierTable(name, source);
    std::vector<platform::paradox::Row> rows;
    int key = 0;
    for (const SourceRow& r : *given) {
      platform::paradox::Row row;
      for (const auto& field : def.fields) {
        // Field names must match the column's spelling and case exactly. A name the table lacks is
        // not reported, and its value is not written: Video_Left, for example, needs videoColumns.
        const auto v = r.find(field.name);
        row.push_back(v != r.end() ? v->second : platform::db::Value());
      }
      // Numbering continues from the previous row's key, not from the row's place: keys given as
      // none, 7, none become 1, 7, 8. Keys given by hand should therefore rise, or a later number
      // may repeat.
      if (row[0].isNull()) row[0] = platform::db::Value(key + 1);
      key = row[0].asInt();
      rows.push_back(std::move(row));
    }
    // Stops at the first table that fails; those written before it stay in the folder.
    if (!platform::paradox::writeTable(folder, def, rows, error,
                                       platform::paradox::WriteOptions{source.codePage, {}, {}}))
      return false;
  }
  return true;
}

}  // namespace harvel::testing
