// Damaged or hostile tables are refused with their reason before pxlib reads them, and
// nothing is allocated from what the file only declares.
#include <gtest/gtest.h>

#include <filesystem>

#include "maintenance/schema/scratch_tables.h"
#include "platform/paradox/blob_file.h"
#include "platform/paradox/paradox_table.h"
#include "platform/paradox/tests/damaged_table.h"
#include "platform/tests/temp_folder_test.h"

namespace {

using platform::db::FieldType;
using platform::db::TableDef;
using platform::db::Value;
using platform::paradox::Row;
using platform::paradox::testing::Damage;

class DamagedTableTest : public platform::testing::TempFolderTest {
 protected:
  // TmpPat of the exchange files, three patients with a note longer than its leader.
  std::filesystem::path writePatients() {
    const TableDef& def = schema::exchangeTables().front();
    std::vector<Row> rows;
    for (int r = 0; r < 3; ++r) {
      Row row;
      for (const auto& f : def.fields) {
        if (f.type == FieldType::AutoInc) row.emplace_back(r + 1);
        else if (f.type == FieldType::Alpha) row.emplace_back(std::string("Dupré"));
        else if (f.type == FieldType::Memo) row.emplace_back(std::string(300, 'n'));
        else row.emplace_back();
      }
      rows.push_back(std::move(row));
    }
    std::string error;
    EXPECT_TRUE(platform::paradox::writeTable(dir(), def, rows, &error)) << error;
    return dir() / (def.name + ".DB");
  }
};

TEST_F(DamagedTableTest, EachOneByteDamageIsRefusedWithItsReason) {
  const struct {
    Damage damage;
    const char* reason;
  } cases[] = {
      {Damage::HugeRecordCount, "nombre d'enregistrements (2147483647)"},
      {Damage::AlphaAsNumber, "longueur invalide pour son type (30 octets)"},
      {Damage::HugeMemo, "memo or blob missing"},
      {Damage::BlockLoop, "chaîne de blocs qui boucle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(damageName(c.damage));
    const auto file = writePatients();
    ASSERT_TRUE(platform::paradox::readTable(file, nullptr));
    ASSERT_TRUE(platform::paradox::testing::damageTable(file, c.damage));
    std::string error;
    EXPECT_FALSE(platform::paradox::readTable(file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(DamagedTableTest, HeaderNumbersAgainstTheFileAreChecked) {
  // Offset, bytes written there, and the reason given.
  const struct {
    size_t at;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {0x00, {0x10, 0x00}, "différente de la somme des champs"},   // record size
      {0x02, {0xFF, 0xFF}, "taille d'en-tête invalide"},          // header past the file
      {0x04, {0x01}, "pas une table de données"},                 // a primary index
      {0x05, {0x05}, "taille de bloc invalide"},
      {0x0C, {0x40, 0x00}, "nombre de blocs (64)"},               // blocks past the file
      {0x0E, {0x09, 0x00}, "hors du fichier"},                    // first block
      {0x21, {0x00, 0x00}, "nombre de champs invalide"},
      {0x02, {0x00, 0x01}, "en-tête trop court"},                 // names past the header
      {0x39, {0x20}, "version de fichier inconnue"},
      {0x25, {0x01}, "protégée par un mot de passe"},             // pxlib decrypts forever
      {0x5C, {0x01}, "protégée par un mot de passe"},
      {0x78, {0x30}, "d'un type inconnu (48)"},                   // the key's type
      {0x79, {0x05}, "longueur invalide pour son type (5 octets)"},  // the key's length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto file = writePatients();
    std::string bytes = readBytes(file);
    for (size_t i = 0; i < c.bytes.size(); ++i) bytes[c.at + i] = static_cast<char>(c.bytes[i]);
    writeBytes(file, bytes);
    std::string error;
    EXPECT_FALSE(platform::paradox::readTable(file, &error));
    EXPECT_NE(error.find("Table TmpPat.DB endommagée : "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(DamagedTableTest, AFieldNameRunningPastTheHeaderIsRefused) {
  const auto file = writePatients();
  std::string bytes = readBytes(file);
  // Every byte from the first field name to the header's end made a letter.
  const size_t names = bytes.find(std::string("PK_PAT\0", 7));
  ASSERT_NE(names, std::string::npos);
  for (size_t i = names; i < 0x800; ++i) bytes[i] = 'A';
  writeBytes(file, bytes);
  std::string error;
  EXPECT_FALSE(platform::paradox::readTable(file, &error));
  EXPECT_NE(error.find("nom de champ hors de l'en-tête"), std::string::npos) << error;
}

TEST_F(DamagedTableTest, ABlobPastItsFileOrPastTheLargestBlockIsRefused) {
  const TableDef def{"TmpData", {{"ID_Acq", FieldType::AutoInc, 0}, {"Data", FieldType::Blob, 0}}, {}, {}};
  ASSERT_TRUE(platform::paradox::writeTable(dir(), def, {{1, platform::db::Bytes(5000, 7)}}, nullptr));
  const auto db = dir() / "TmpData.DB";
  const std::string sound = readBytes(db);
  // The blob's reference lies at the record's end: offset, then length.
  const size_t length = 0x800 + 6 + 4 + 4;
  // The .MB holds its header chunk and two chunks for the block: 8183 bytes after the
  // block's own header.
  for (const uint32_t declared : {8184u, platform::paradox::kLargestBlob + 1, 0x80000000u}) {
    SCOPED_TRACE(declared);
    std::string bytes = sound;
    for (int i = 0; i < 4; ++i) bytes[length + static_cast<size_t>(i)] = static_cast<char>(declared >> (8 * i));
    writeBytes(db, bytes);
    std::string error;
    EXPECT_FALSE(platform::paradox::readTable(db, &error));
    EXPECT_NE(error.find("memo or blob missing"), std::string::npos) << error;
  }
  writeBytes(db, sound);
  const auto back = platform::paradox::readTable(db, nullptr);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->value(back->rows[0], "Data") == Value(platform::db::Bytes(5000, 7)));
}

}  // namespace
