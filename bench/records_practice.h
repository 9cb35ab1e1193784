// The practice the statistics and patient-list benchmarks run on: a copy of the practice
// of `size` (practice_templates.h: one examination and one measurement per patient) with
// pathologies, correspondents, professions, sexes and shoe sizes set by a few statements,
// opened by the program's data module as vard99 opens it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "platform/db/db.h"
#include "practice_templates.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace bench {

inline constexpr int kPathologies = 40;
inline constexpr int kCorrespondents = 200;
inline constexpr int kProfessions = 30;

// The correspondents' surnames in turn: the lists' filter narrows "D", "DU", "DUP",
// "DUPO" to fewer of them each time.
inline constexpr const char* kCorrespondentNames[] = {"DUPONT", "DURAND", "DAVID", "MARTIN",
                                                      "BERNARD"};

struct RecordsPractice {
  RecordsPractice(platform::db::Engine engine, int size) {
    namespace db = platform::db;
    const std::filesystem::path templates = PracticeTemplates(size);
    if (templates.empty()) Fail("no practice of " + std::to_string(size));
    std::string why;
    {
      const PracticeCopies copies(templates);
      fresh = schema::TestDatabase::create(engine, true, &why);
    }
    if (!fresh) {
      std::fprintf(stderr, "%s: %s\n", schema::engineName(engine), why.c_str());
      return;
    }
    db::Database& base = fresh->db();
    const std::string count =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";
    Run(base,
        "INSERT INTO \"Path\" (\"NOM\") " + count +
            "SELECT 'PATHOLOGIE ' || CAST(i AS VARCHAR(10)) FROM n",
        {kPathologies});
    Run(base,
        "INSERT INTO \"Prof\" (\"Nom\") " + count +
            "SELECT 'PROFESSION ' || CAST(i AS VARCHAR(10)) FROM n",
        {kProfessions});
    const int names = static_cast<int>(std::size(kCorrespondentNames));
    for (int n = 0; n < names; ++n)
      Run(base,
          "INSERT INTO \"Pres\" (\"NOM\", \"PRENOM\", \"VILLE\") " + count +
              "SELECT ?, 'Docteur ' || CAST(i AS VARCHAR(10)), 'Lyon' FROM n",
          {db::Value(kCorrespondents / names), db::Value(std::string(kCorrespondentNames[n]))});
    // Every examination a pathology and a correspondent; every patient a sex, a size
    // (stored as the statistics store it) and a profession.
    Run(base,
        "UPDATE \"Examen\" SET \"FK_PTH\" = \"PK_EXA\" % ? + 1, \"FK_PRE\" = \"PK_EXA\" % ? + 1",
        {kPathologies, kCorrespondents});
    Run(base,
        "UPDATE \"Patient\" SET \"SEXE\" = CASE WHEN \"PK_PAT\" % 2 = 0 THEN 'M' ELSE 'F' END, "
        "\"POINTURE\" = CAST(\"PK_PAT\" % 12 + 35 AS VARCHAR(6)), \"FK_PRO\" = \"PK_PAT\" % ? + 1",
        {kProfessions});
    Run(base, "ANALYZE");
    config.ProgramFolder = fresh->folder();
    config.DatabaseAlias = vard99::kMainAlias;
    config.CreateAlias = false;
    if (!fresh->writeAlias(vard99::kMainAlias, config.ProgramFolder)) Fail("no alias");
    data = std::make_unique<vard99::TF_Data>(config);
  }
  ~RecordsPractice() { data.reset(); }

  static void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
  }
  static void Run(platform::db::Database& base, const std::string& sql,
                  const std::vector<platform::db::Value>& params = {}) {
    if (const platform::db::Status s = base.execute(sql, params); !s)
      Fail(sql.substr(0, 80) + ": " + s.message());
  }
  // One statement read to its end.
  static platform::db::ResultSet Read(platform::db::Database& base, const std::string& sql,
                                      const std::vector<platform::db::Value>& params = {}) {
    platform::db::ResultSet rows;
    if (const platform::db::Status s = base.query(sql, params, &rows); !s)
      Fail(sql.substr(0, 80) + ": " + s.message());
    return rows;
  }

  std::unique_ptr<schema::TestDatabase> fresh;
  vard99::Configuration config;
  std::unique_ptr<vard99::TF_Data> data;
};

// The practice of an engine and a size, made once; one practice at a time (the others are
// freed first). None when it could not be made.
inline RecordsPractice* PracticeOf(platform::db::Engine engine, int size) {
  static std::map<std::pair<int, int>, std::unique_ptr<RecordsPractice>> practices;
  auto& p = practices[{static_cast<int>(engine), size}];
  if (!p) {
    for (auto& [key, other] : practices)
      if (&other != &p) other.reset();
    p = std::make_unique<RecordsPractice>(engine, size);
  }
  return p->fresh ? p.get() : nullptr;
}

}  // namespace bench
