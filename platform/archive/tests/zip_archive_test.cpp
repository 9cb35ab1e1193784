/*
 * Exercises writeArchive and extractArchive on real files in a temporary folder, first as a round
 * trip, then through their refusals. Archives that writeArchive would not produce are made with
 * libzip directly, or by altering the bytes of a finished one. Most refusal tests check three
 * things together: the result -1, a reason or a list of names, and an untouched output folder.
 * That last check is what shows that entries are examined before the first one is written.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/archive/zip_archive.h"
#include "platform/tests/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;
using platform::archive::extractArchive;
using platform::archive::writeArchive;

// Each test starts with two input files under "in", 75000 bytes together, and an empty "out" to
// unpack into.
class ZipArchiveTest : public platform::testing::TempFolderTest {
 protected:
  void SetUp() override {
    fs::create_directories(dir() / "in" / "sub");
    fs::create_directories(dir() / "out");
    writeBytes(dir() / "in" / "TmpPat.DB", std::string(5000, 'p'));
    // 70000 bytes is more than the 65536-byte buffer of extractArchive, so this file takes more
    // than one read. It lies in a subfolder to show that only the bare name is stored.
    writeBytes(dir() / "in" / "sub" / "media1.avi", std::string(70000, 'v'));
  }
  std::vector<fs::path> inputs() const {
    return {dir() / "in" / "TmpPat.DB", dir() / "in" / "sub" / "media1.avi"};
  }
  // An archive of raw entries, as another program could write it.
  void rawArchive(const fs::path& file, const std::vector<std::pair<std::string, bool>>& entries) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    // Static because libzip reads the buffer only in zip_close; the bytes must still be there
    // then, and the 0 passed as the last argument tells libzip not to free them.
    static const char kBytes[] = "kostra";
    for (const auto& [name, link] : entries) {
      zip_source_t* s = zip_source_buffer(z, kBytes, 6, 0);
      const zip_int64_t i = zip_file_add(z, name.c_str(), s, 0);
      // A failed assertion here leaves this helper only; the calling test goes on.
      ASSERT_GE(i, 0) << name;
      // Octal 0120777 is the Unix mode of a symbolic link with all permissions. Unix modes sit in
      // the upper 16 bits of the attributes, where isLink looks for them.
      if (link)
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                         (0120777u) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
  }
};

// The chunks reported by `advanced` must add up to the announced total in both directions, so
// `done` is set back to 0 between writing and unpacking. The names come back in the order in which
// the files were given.
TEST_F(ZipArchiveTest, FilesGoInUnderBareNamesAndComeOutWhole) {
  uint64_t total = 0, done = 0;
  platform::archive::Progress progress{[&](uint64_t t) { total = t; }, [&](uint64_t d) { done += d; }};
  std::string error;
  ASSERT_EQ(writeArchive(dir() / "x.VDI", inputs(), progress, &error), 2) << error;
  EXPECT_EQ(total, 75000u);
  EXPECT_EQ(done, 75000u);
  EXPECT_FALSE(fs::exists(dir() / "x.VDI.part"));

  std::vector<std::string> written;
  done = 0;
  ASSERT_EQ(extractArchive(dir() / "x.VDI", dir() / "out", progress, &written, &error), 2) << error;
  EXPECT_EQ(written, (std::vector<std::string>{"TmpPat.DB", "media1.avi"}));
  EXPECT_EQ(readBytes(dir() / "out" / "media1.avi"), std::string(70000, 'v'));
  EXPECT_EQ(done, 75000u);
}

TEST_F(ZipArchiveTest, AFailedWriteLeavesTheOldFileWhole) {
  writeBytes(dir() / "x.VDI", "old");
  auto files = inputs();
  // The missing file comes after two good ones, so the failure strikes when part of the archive
  // has already been prepared.
  files.push_back(dir() / "in" / "missing.avi");
  std::string error;
  EXPECT_EQ(writeArchive(dir() / "x.VDI", files, {}, &error), -1);
  EXPECT_EQ(readBytes(dir() / "x.VDI"), "old");
  EXPECT_FALSE(fs::exists(dir() / "x.VDI.part"));
}

// The bad entry is the second one, after a harmless TmpPat.DB: if checking and writing were
// interleaved, that first file would turn up in "out". The link has a bare name, so only the link
// test can refuse it.
TEST_F(ZipArchiveTest, AnEntryThatWouldLandOutsideTheFolderRefusesTheWholeArchive) {
  const struct {
    const char* what;
    std::string name;
    bool link;
  } cases[] = {
      {"a parent folder", "../kostra.ini", false},
      {"an absolute name", "/tmp/kostra.ini", false},
      {"a folder part", "sub/kostra.ini", false},
      {"a backslash folder", "..\\kostra.ini", false},
      {"a drive prefix", "C:kostra.ini", false},
      {"a link", "kostra.ini", true},
  };
  for (const auto& c : cases) {
    const fs::path file = dir() / "bad.VDI";
    rawArchive(file, {{"TmpPat.DB", false}, {c.name, c.link}});
    std::vector<std::string> written;
    std::string error;
    EXPECT_EQ(extractArchive(file, dir() / "out", {}, &written, &error), -1) << c.what;
    EXPECT_TRUE(written.empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(dir() / "out")) << c.what;
    // This is where "../kostra.ini" would land when unpacked from "out".
    EXPECT_FALSE(fs::exists(dir() / "kostra.ini")) << c.what;
  }
}

TEST_F(ZipArchiveTest, ADamagedArchiveIsRefused) {
  // The signature of a local header with no central directory behind it, so zip_open already
  // refuses the file. The two null pointers also show that names and reason are optional.
  writeBytes(dir() / "bad.VDI", "PK\x03\x04 not really");
  EXPECT_EQ(extractArchive(dir() / "bad.VDI", dir() / "out", {}, nullptr, nullptr), -1);
}

// An archive of one entry of `bytes` (deflated) whose sizes, in the local header and the
// central directory, are made to declare `declared` bytes unpacked.
std::string lyingArchive(const std::string& bytes, uint32_t declared) {
  // The folder disappears when the function returns, so the archive is read back into memory and
  // handed over as a string.
  QTemporaryDir temp;
  const fs::path file = fs::path(temp.path().toStdString()) / "x.VDI";
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  zip_file_add(z, "TmpData.MB", zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0);
  zip_close(z);
  std::ifstream in(file, std::ios::binary);
  std::string zip{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto put = [&](size_t at) {
    // Zip numbers are little-endian: 1000, which is 0x3E8, is written as E8 03 00 00.
    for (int i = 0; i < 4; ++i) zip[at + static_cast<size_t>(i)] = static_cast<char>(declared >> (8 * i));
  };
  // The unpacked size lies 22 bytes into the local header and 24 bytes into the central directory
  // record. Both are changed so that they agree with each other.
  put(zip.find("PK\x03\x04") + 22);
  put(zip.find("PK\x01\x02") + 24);
  return zip;
}

TEST_F(ZipArchiveTest, AnEntryDeclaringMoreThanAllowedIsRefusedBeforeAnythingIsWritten) {
  // 2 GiB declared by an archive of a few bytes.
  writeBytes(dir() / "big.VDI", lyingArchive(std::string(1000, 'z'), 0x80000000u));
  std::vector<std::string> written;
  std::string error;
  // 0x80000000 is 2147483648, over the largestEntry of 1048576. The limits not named here keep
  // their defaults, so no other bound gets in the way.
  EXPECT_EQ(extractArchive(dir() / "big.VDI", dir() / "out", {}, &written, &error, {1u << 20, 0}), -1);
  EXPECT_NE(error.find("2147483648 bytes unpacked, over the 1048576 allowed"), std::string::npos) << error;
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(fs::is_empty(dir() / "out"));
}

// 4 MiB of zeros declared as 1000 bytes passes the checks made beforehand, since 1000 is under the
// limit; only counting the bytes during the unpack can catch it. The target has been created by
// then, so its size is tested instead of its absence.
TEST_F(ZipArchiveTest, AnEntryHoldingMoreThanItDeclaresIsStoppedThere) {
  writeBytes(dir() / "lie.VDI", lyingArchive(std::string(4 << 20, '\0'), 1000));
  std::string error;
  EXPECT_EQ(extractArchive(dir() / "lie.VDI", dir() / "out", {}, nullptr, &error, {1u << 20, 0}), -1);
  EXPECT_NE(error.find("more bytes than declared"), std::string::npos) << error;
  EXPECT_LE(fs::file_size(dir() / "out" / "TmpData.MB"), 1000u);
}

TEST_F(ZipArchiveTest, AnArchiveLargerThanTheFreeSpaceIsRefused) {
  ASSERT_EQ(writeArchive(dir() / "x.VDI", inputs(), {}, nullptr), 2);
  const uint64_t available = fs::space(dir() / "out").available;
  std::string error;
  // All but 1000 bytes of the free space kept free: 75000 bytes do not fit.
  EXPECT_EQ(extractArchive(dir() / "x.VDI", dir() / "out", {}, nullptr, &error, {UINT64_MAX, available - 1000}), -1);
  EXPECT_NE(error.find("over the free space"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir() / "out"));
  // The same archive passes with largestEntry at 70000, exactly the size of its larger file: the
  // bound is inclusive.
  EXPECT_EQ(extractArchive(dir() / "x.VDI", dir() / "out", {}, nullptr, &error, {70000, 0}), 2) << error;
}

// The whole unpack is weighed before its first byte: the declared sizes together, and
// each entry's growth from its packed size.
TEST_F(ZipArchiveTest,
       AnUnpackOverItsTotalOrAnEntryGrowingTooMuchIsRefusedBeforeAnythingIsWritten) {
  std::string noise(5000, '\0');
  // A fixed seed gives the same bytes on each run. The top byte is taken because the low bits of
  // such a generator repeat after short cycles, which deflate could pack.
  uint32_t seed = 7;
  for (char& byte : noise) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  writeBytes(dir() / "in" / "TmpPat.DB", noise);                      // packs not at all
  writeBytes(dir() / "in" / "zeros.MB", std::string(4 << 20, '\0'));  // about 1000 times
  ASSERT_EQ(writeArchive(dir() / "x.VDI", {dir() / "in" / "TmpPat.DB", dir() / "in" / "zeros.MB"},
                         {}, nullptr),
            2);
  // 4199304 bytes. One less as the limit leaves 4194303 after the first entry, one too few for the
  // 4194304 zeros.
  const uint64_t total = 5000 + (4 << 20);
  // Deflate shrinks by little more than 1000 times at best, so a ratio of 2000 lets the zeros
  // through and 100 refuses them, while the noise stays near 1 and passes either way.
  const struct {
    const char* what;
    platform::archive::UnpackLimits limits;
    const char* error;  // nullptr: unpacked
  } cases[] = {
      {"within every bound", {UINT64_MAX, 0, total, 2000}, nullptr},
      {"one byte over the total", {UINT64_MAX, 0, total - 1, 2000}, "bytes to unpack"},
      {"an entry growing more than 100 times",
       {UINT64_MAX, 0, total, 100},
       "zeros.MB: 4194304 bytes from"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, because the first one leaves its two files behind and the later ones
    // expect an empty folder.
    fs::remove_all(dir() / "out");
    fs::create_directories(dir() / "out");
    std::vector<std::string> written;
    std::string error;
    const int n = extractArchive(dir() / "x.VDI", dir() / "out", {}, &written, &error, c.limits);
    if (c.error == nullptr) {
      EXPECT_EQ(n, 2) << c.what << ": " << error;
      continue;
    }
    EXPECT_EQ(n, -1) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(written.empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(dir() / "out")) << c.what;
  }
}

}  // namespace
