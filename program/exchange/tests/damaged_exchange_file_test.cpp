// Damaged or hostile exchange files: refused with their reason, nothing stored, nothing
// left under the unpack folder; the folders an interrupted import left are removed at
// the next start, and a refused file is set aside once.
#include <QTemporaryDir>

#include "exchange/refused_files.h"
#include "exchange/tests/exchange_file_fixture.h"
#include "platform/archive/zip_archive.h"
#include "platform/paradox/tests/damaged_table.h"

namespace vard99::testing {
namespace {

using platform::paradox::testing::Damage;

// The cases run a real export and spoil one thing in it, so that a refusal can be traced to that
// one thing. DamagedFile exports both examinations, unpacks the archive, damages one table and
// packs the pieces again. AddPatient has to run first, because the export uses the keys it stores
// in patient_, exam1_ and exam2_.
class DamagedExchangeFile : public ExchangeFileTest {
 protected:
  // The patient's exchange file with its TmpPat table damaged.
  fs::path DamagedFile(Damage damage) {
    const fs::path sound = home_ / "sound.VDI";
    EXPECT_GT(Export({exam1_, exam2_}, sound).files, 0);
    // Holds the unpacked pieces only until this method returns; the repacked archive goes to home_
    // and outlives it.
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    std::vector<std::string> names;
    EXPECT_GT(platform::archive::extractArchive(sound, folder, {}, &names, nullptr), 0);
    EXPECT_TRUE(platform::paradox::testing::damageTable(folder / "TmpPat.DB", damage));
    std::vector<fs::path> files;
    // A name with no file on disk after the damage step is left out of the new archive.
    for (const auto& name : names)
      if (fs::exists(folder / name)) files.push_back(folder / name);
    const fs::path damaged = home_ / (std::string(damageName(damage)) + ".VDI");
    EXPECT_GT(platform::archive::writeArchive(damaged, files, {}, nullptr), 0);
    return damaged;
  }
};

TEST_P(DamagedExchangeFile, EachDamagedTableIsRefusedWithItsReasonAndNothingStays) {
  AddPatient();
  // Counted once before the loop, so each refusal is held against the same baseline and a row
  // stored for one damage shows up at once.
  const int64_t patients = count("Patient");
  const int64_t exams = count("Examen");
  for (const Damage damage : platform::paradox::testing::kEveryDamage) {
    SCOPED_TRACE(damageName(damage));
    const auto out = ReadExchangeFile(db(), DamagedFile(damage), ImportSettings(home_ / "here"), {});
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("TmpPat.DB"), std::string::npos) << out.error;
    EXPECT_EQ(count("Patient"), patients);
    EXPECT_EQ(count("Examen"), exams);
    // FilesUnder lists folders too, so an empty unpack folder left behind would fail here. A
    // data.bak that was never created also gives an empty list.
    EXPECT_TRUE(FilesUnder(home_ / "here" / "data.bak").empty());
  }
}

TEST_P(DamagedExchangeFile, AnEntryDeclaringMoreThanAnExchangeFileHoldsIsRefusedBeforeItIsWritten) {
  AddPatient();
  const fs::path file = home_ / "x.VDI";
  ASSERT_GT(Export({exam2_}, file).files, 0);
  // TmpData.MB's central-directory size made 2 GiB; the file stays a few kilobytes.
  std::string zip = ReadFile(file);
  // A zip stores each entry's name twice, in its local header and in the central directory.
  // Starting at the first central signature skips the local one. If either search finds nothing,
  // central is npos and the assertion stops the test.
  const size_t central = zip.find("TmpData.MB", zip.find("PK\x01\x02"));
  ASSERT_NE(central, std::string::npos);
  // The name follows the fixed fields of its central record, so the nearest signature before it is
  // the start of that record.
  const size_t header = zip.rfind("PK\x01\x02", central);
  // Offset 24 of a central record is the unpacked size, four bytes with the lowest first. Writing
  // 00 00 00 80 gives 0x80000000, which is 2147483648, the number expected in the error below.
  for (int i = 0; i < 4; ++i) zip[header + 24 + static_cast<size_t>(i)] = i == 3 ? '\x80' : '\0';
  WriteFile(file, zip);
  const auto out = ReadExchangeFile(db(), file, ImportSettings(home_ / "here"), {});
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("TmpData.MB: 2147483648 bytes unpacked"), std::string::npos) << out.error;
  EXPECT_TRUE(FilesUnder(home_ / "here" / "data.bak").empty());
}

// GoogleTest runs the TEST_P cases above only once their suite is instantiated with parameters.
INSTANTIATE_PROGRAM_DB_TEST(DamagedExchangeFile);

// These cases need only a folder, so they use a plain fixture without the database. Each test gets
// its own temporary folder, deleted with the fixture.
class ExchangeLeftoversTest : public ::testing::Test {
 protected:
  QTemporaryDir temp_;
  fs::path root() const { return temp_.path().toStdString(); }
};

TEST_F(ExchangeLeftoversTest, TheUnpackFoldersOfAnInterruptedImportGoAndNothingElse) {
  WriteFile(root() / "data.bak" / "vdi-AbC123" / "TmpPat.DB", "x");
  WriteFile(root() / "data.bak" / "vdi-Zz9" / "media1.avi", "x");
  WriteFile(root() / "data.bak" / "backup.db", "kept");
  WriteFile(root() / "data.bak" / "saved" / "vdi.txt", "kept");
  WriteFile(root() / "elsewhere" / "TmpPat.DB", "kept");
  // The link's name starts like an unpack folder, but it leads outside data.bak. The count of 2
  // leaves it out, and the file behind it must still be there afterwards.
  fs::create_directory_symlink(root() / "elsewhere", root() / "data.bak" / "vdi-link");
  EXPECT_EQ(RemoveUnpackLeftovers(root() / "data.bak"), 2);
  EXPECT_FALSE(fs::exists(root() / "data.bak" / "vdi-AbC123"));
  EXPECT_FALSE(fs::exists(root() / "data.bak" / "vdi-Zz9"));
  EXPECT_TRUE(fs::exists(root() / "data.bak" / "backup.db"));
  EXPECT_TRUE(fs::exists(root() / "data.bak" / "saved" / "vdi.txt"));
  EXPECT_TRUE(fs::exists(root() / "elsewhere" / "TmpPat.DB"));
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(RemoveUnpackLeftovers(root() / "missing"), 0);
}

TEST_F(ExchangeLeftoversTest, ARefusedFileIsSetAsideUnderAFreeName) {
  WriteFile(root() / "link" / "1_2.VDI", "first");
  ASSERT_EQ(MoveToRefused(root() / "link" / "1_2.VDI", "damaged"), root() / "link" / "refused" / "1_2.VDI");
  WriteFile(root() / "link" / "1_2.VDI", "second");
  // The name 1_2.VDI is already taken in refused, so the number goes before the extension:
  // 1_2-1.VDI. The contents checked below show that the first file was not overwritten.
  ASSERT_EQ(MoveToRefused(root() / "link" / "1_2.VDI", "damaged"), root() / "link" / "refused" / "1_2-1.VDI");
  EXPECT_FALSE(fs::exists(root() / "link" / "1_2.VDI"));
  EXPECT_EQ(ReadFile(root() / "link" / "refused" / "1_2.VDI"), "first");
  EXPECT_EQ(ReadFile(root() / "link" / "refused" / "1_2-1.VDI"), "second");
  // With no file to move, the result tests false instead of holding a path.
  EXPECT_FALSE(MoveToRefused(root() / "link" / "gone.VDI", "damaged"));
}

}  // namespace
}  // namespace vard99::testing
