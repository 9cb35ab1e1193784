// Every input of the committed fuzz corpus, and every crash the fuzzing found, read
// again by its reader: refused or read, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "platform/tests/qt_test_app.h"
#include "platform/tests/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputOfEveryReaderIsReadOrRefused) {
  platform::testing::qtApp();  // the letter's reader lays out text and unpacks pictures
  int inputs = 0;
  for (const char* reader :
       {"paradox_table", "exchange_file", "workbook", "coupling_files", "rtf_letter"}) {
    const fs::path folder = fs::path(CORPUS_FOLDER) / reader;
    const auto read = vard_fuzz::readerNamed(reader);
    ASSERT_NE(read, nullptr) << reader;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_FALSE(files.empty()) << reader << ": a corpus of at least one input";
    for (const fs::path& file : files) {
      SCOPED_TRACE(file.string());
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
      read(bytes);
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
