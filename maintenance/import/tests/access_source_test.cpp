// The Access reader on files: one that is no Access file is refused with its name; a real
// file, named by VARD_ACCESS_SAMPLE, reads with its tables in the order mdbtools' own
// mdb-tables lists them.
#include "maintenance/import/access_source.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>

namespace harvel::testing {
namespace {

TEST(AccessSource, AFileThatIsNoAccessFileIsRefusedWithItsName) {
  QTemporaryDir dir;
  const std::filesystem::path file = dir.path().toStdString() + "/Brennix2000.mdb";
  std::ofstream(file) << "pas une base";
  std::string error;
  EXPECT_EQ(readAccessFile(file, &error), nullptr);
  EXPECT_NE(error.find("Brennix2000.mdb"), std::string::npos) << error;
}

TEST(AccessSource, ARealFileReadsItsTablesInCatalogueOrder) {
  const QString sample = qEnvironmentVariable("VARD_ACCESS_SAMPLE");
  if (sample.isEmpty())
    GTEST_SKIP() << "no Access file here: set VARD_ACCESS_SAMPLE to a .mdb file to try one";
  std::string error;
  const auto source = readAccessFile(sample.toStdString(), &error);
  ASSERT_NE(source, nullptr) << error;
  QProcess tables;
  tables.start("mdb-tables", {"-1", sample});
  ASSERT_TRUE(tables.waitForFinished()) << "mdb-tables (package mdbtools) is needed";
  QStringList expected = QString::fromUtf8(tables.readAllStandardOutput()).split('\n');
  expected.removeAll(QString());
  std::vector<std::string> names;
  for (const QString& name : expected) names.push_back(name.toStdString());
  EXPECT_EQ(source->tableNames(), names);
}

}  // namespace
}  // namespace harvel::testing
