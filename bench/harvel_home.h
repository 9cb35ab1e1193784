// A Harvel program folder for the benchmarks: offscreen application, scripted prompts,
// a new SQLite database through the schema and the data module started on it.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "maintenance/schema/create_database.h"
#include "maintenance/tf_data.h"
#include "platform/db/db.h"
#include "platform/prompt.h"

namespace bench {

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

inline void Check(const platform::db::Status& status, const char* what) {
  if (!status) Fail(what);
}

struct HarvelHome {
  explicit HarvelHome(const char* program) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(program), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: tearing Qt down during static destruction is not safe.
    app = new QApplication(argc, argv);
    platform::setResponderForTests(&prompts);
    home = dir.path().toStdString();
    std::filesystem::create_directories(home / "DATA");
    if (!schema::createSqliteDatabase(home / "DATA" / platform::db::Alias::kSqliteFileName))
      Fail("no database");
    data = std::make_unique<harvel::TF_Data>(home);
    if (!data->DataModuleCreate()) Fail("the data module did not start");
  }

  // The live tables emptied, as before an import.
  void EmptyTables(std::initializer_list<const char*> tables) {
    for (const char* table : tables)
      if (!data->DB.execute(std::string("DELETE FROM \"") + table + "\""))
        Fail(std::string("cannot empty ") + table);
  }

  QApplication* app = nullptr;
  platform::ScriptedResponder prompts;
  QTemporaryDir dir;
  std::filesystem::path home;
  std::unique_ptr<harvel::TF_Data> data;
};

}  // namespace bench
