// The practices the size benchmarks run on. A practice of N has N - 1 patients (PAT1..
// and TESTA, TESTB, TESTC) of one examination and one dynamic measurement each, over
// N - 1 Data rows of a one-byte image stream; each benchmark adds the measurement it
// loads, shows and exports, so that every table holds N rows. Each practice is made
// once per build folder ("bench-cache/practice-N") as the test templates of each engine,
// filled by a few plain statements, and copied for each run: a file copy on SQLite, a
// database made from the template on PostgreSQL.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "maintenance/schema/test_database.h"
#include "maintenance/schema/test_template_files.h"
#include "platform/db/database.h"

namespace bench {

inline constexpr int kPracticeSizes[] = {1000, 10000, 100000};

namespace practice_detail {

namespace db = platform::db;
namespace fs = std::filesystem;

inline fs::path CacheFolder() {
  // bin/<the benchmark> in the build folder.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench-cache";
}

inline bool Run(db::Database& base, const std::string& sql, const std::vector<db::Value>& params = {}) {
  if (const db::Status s = base.execute(sql, params); !s) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), s.message().c_str());
    return false;
  }
  return true;
}

// The rows of a practice of `size` into a database made with the schema. The statements
// are the program's own; the counts are bound.
inline bool Fill(db::Database& base, int size) {
  const std::string count = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";
  const std::string oneByte = base.engine() == db::Engine::Sqlite ? "X'00'" : "'\\x00'::bytea";
  return Run(base,
             "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\") " + count +
                 "SELECT 'PAT' || CAST(i AS VARCHAR(10)), 'Prenom' FROM n",
             {size - 4}) &&
         Run(base,
             "INSERT INTO \"Patient\" (\"NOM\", \"PRENOM\") VALUES ('TESTC', 'Lea'), "
             "('TESTA', 'Paul'), ('TESTB', 'Marc')") &&
         Run(base,
             "INSERT INTO \"Examen\" (\"FK_PAT\", \"INTITULE\") SELECT \"PK_PAT\", 'Bilan' FROM "
             "\"Patient\"") &&
         Run(base,
             "INSERT INTO \"Data\" (\"TypeAcq\", \"NbImages\", \"Frequence\", \"DimImage\", "
             "\"ID_Pla\", \"Poids\", \"Data\", \"VP\", \"Zipped\") " + count +
                 "SELECT 1, 400, 100, 4096, 0, 70, " + oneByte + ", 0, 0 FROM n",
             {size - 1}) &&
         Run(base,
             "INSERT INTO \"Mesure\" (\"FK_EXA\", \"TYPE\", \"FK_DAT\") SELECT e.k, 'D', d.k FROM "
             "(SELECT \"PK_EXA\" AS k, ROW_NUMBER() OVER (ORDER BY \"PK_EXA\") AS r FROM \"Examen\") e "
             "JOIN (SELECT \"ID_Acq\" AS k, ROW_NUMBER() OVER (ORDER BY \"ID_Acq\") AS r FROM \"Data\") d "
             "ON d.r = e.r") &&
         // A practice's server keeps statistics of its tables (PostgreSQL's autovacuum
         // does so within a minute of such a load); without them the planner guesses.
         Run(base, "ANALYZE");
}

inline bool FillTemplate(const db::Alias& alias, int size) {
  db::Database base;  // closed on return: a template must have no session open
  if (const db::Status s = base.open(alias); !s) {
    std::fprintf(stderr, "template: %s\n", s.message().c_str());
    return false;
  }
  return Fill(base, size);
}

}  // namespace practice_detail

// The template folder of the practice of `size`, made when missing (or when the
// PostgreSQL server is configured and its template was not made there); empty on failure,
// the reason printed.
inline std::filesystem::path PracticeTemplates(int size) {
  namespace d = practice_detail;
  const d::fs::path folder = d::CacheFolder() / ("practice-" + std::to_string(size));
  const d::fs::path made = folder / "made";
  const bool postgres = schema::postgresConfigured();
  if (d::fs::exists(made) && (!postgres || schema::postgresTemplateAlias(folder))) return folder;
  std::fprintf(stderr, "making the practice of %d in %s\n", size, folder.c_str());
  std::error_code ec;
  d::fs::remove(made, ec);
  std::string why;
  if (!schema::makeTestTemplates(folder, &why)) {
    std::fprintf(stderr, "no templates: %s\n", why.c_str());
    return {};
  }
  d::db::Alias sqlite;
  sqlite.engine = d::db::Engine::Sqlite;
  sqlite.dataFolder = schema::sqliteTemplateFile(folder).parent_path();
  if (!d::FillTemplate(sqlite, size)) return {};
  if (const auto pg = schema::postgresTemplateAlias(folder); pg && !d::FillTemplate(*pg, size))
    return {};
  std::ofstream(made) << size << "\n";
  return folder;
}

// While it lives, the test databases made in this process are copies of the practice.
class PracticeCopies {
 public:
  explicit PracticeCopies(const std::filesystem::path& templates) {
    if (const char* was = std::getenv(schema::kTestTemplatesVariable)) previous_ = was;
    ::setenv(schema::kTestTemplatesVariable, templates.c_str(), 1);
  }
  ~PracticeCopies() {
    if (previous_) {
      ::setenv(schema::kTestTemplatesVariable, previous_->c_str(), 1);
    } else {
      ::unsetenv(schema::kTestTemplatesVariable);
    }
  }
  PracticeCopies(const PracticeCopies&) = delete;
  PracticeCopies& operator=(const PracticeCopies&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace bench
