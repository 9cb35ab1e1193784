// The program's fields added to the last line of the coupled recordings' log.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "exchange/kelmo_log_fields.h"

namespace vard99 {
namespace {

// Binary mode keeps CR LF as it is in the file, so the line ends can be compared too.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

KelmoFields Sample() {
  KelmoFields f;
  f.weightShortfall = true;
  f.plateLoadedAtStart = false;
  f.measureKey = 41;
  f.patientName = "MARTIN";
  f.patientKey = 7;
  f.time = "09:30:05";
  f.patientWeight = 70;
  f.measuredLoad = 62.5f;  // halves go to the even neighbour
  return f;
}

TEST(KelmoLogFields, TheLastLineGetsEightFieldsAndKeepsThemWhateverTheName) {
  EXPECT_EQ(KelmoLineWithFields("L", Sample()), "L;1;0;41;MARTIN;7;09:30:05;70;62");
  KelmoFields odd = Sample();
  // The semicolon, CR and LF each become one space, hence the two spaces before BIS. Otherwise the
  // name would add a field or break the line.
  odd.patientName = "DUPONT;JEAN\r\nBIS";
  odd.measuredLoad = 63.5f;
  const std::string line = KelmoLineWithFields("L", odd);
  EXPECT_EQ(line, "L;1;0;41;DUPONT JEAN  BIS;7;09:30:05;70;64");
  EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 8) << "nine fields";
}

TEST(KelmoLogFields, TheFileIsRewrittenWholeWithOnlyItsLastLineChanged) {
  QTemporaryDir dir;
  const std::filesystem::path log = dir.filePath("_kelmo.log").toStdString();
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // log is read. The new fields are expected before the final CR LF.
  std::ofstream(log, std::ios::binary) << "3\r\n0\r\nDate1\r\n12/03/2026;G;C;D\r\n";
  ASSERT_TRUE(AddKelmoFields(log, Sample()));
  EXPECT_EQ(ReadAll(log), "3\r\n0\r\nDate1\r\n12/03/2026;G;C;D;1;0;41;MARTIN;7;09:30:05;70;62\r\n");
  EXPECT_FALSE(std::filesystem::exists(log.string() + ".tmp")) << "nothing left beside it";

  // Accented names keep the file's Windows encoding.
  KelmoFields accented = Sample();
  accented.patientName = "HÉLÈNE";
  ASSERT_TRUE(AddKelmoFields(log, accented));
  // C9 and C8 are É and È as single bytes in Windows-1252; in UTF-8 each would take two. This
  // second call adds its fields to the line already extended above.
  EXPECT_NE(ReadAll(log).find("\xC9L\xC8NE"), std::string::npos);
}

TEST(KelmoLogFields, AMissingOrEmptyLogIsLeftAsItIs) {
  QTemporaryDir dir;
  const std::filesystem::path missing = dir.filePath("_kelmo.log").toStdString();
  EXPECT_FALSE(AddKelmoFields(missing, Sample()));
  EXPECT_FALSE(std::filesystem::exists(missing)) << "absent stays absent";
  // Opening for writing creates the file with no content, which gives the second case: present but
  // empty.
  std::ofstream(missing, std::ios::binary).close();
  EXPECT_FALSE(AddKelmoFields(missing, Sample()));
  EXPECT_EQ(std::filesystem::file_size(missing), 0u);
}

}  // namespace
}  // namespace vard99
