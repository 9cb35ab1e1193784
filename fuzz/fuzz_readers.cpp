// The platform's readers of outside files under the fuzz inputs.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/archive/zip_archive.h"
#include "platform/paradox/paradox_table.h"
#include "platform/workbook/workbook_files.h"

namespace vard_fuzz {

namespace fs = std::filesystem;

namespace {

// Each entry as the exchange import bounds it, smaller: the fuzz inputs are small.
constexpr uint64_t kLargestEntry = uint64_t{16} << 20;
// As the program's import: an entry at most 1000 times its packed size.
constexpr uint64_t kLargestRatio = 1000;

}  // namespace

void readParadoxTable(std::span<const uint8_t> input) {
  if (input.size() < 4) return;
  // Each byte is widened before its shift, so a top byte of 0x80 or more never reaches an int's
  // sign bit. Bytes 10 02 00 00 (hex) give 0x210, or 528.
  const size_t declared = static_cast<size_t>(input[0]) | static_cast<size_t>(input[1]) << 8 |
                          static_cast<size_t>(input[2]) << 16 | static_cast<size_t>(input[3]) << 24;
  const auto rest = input.subspan(4);
  // The declared length is cut to the bytes that follow it, which keeps first() and subspan() in
  // range. With 100 declared and 60 bytes left, all 60 go to T.DB and no T.MB is written.
  const size_t dbLength = std::min(declared, rest.size());
  const fs::path folder = scratchFolder();
  writeInput(folder / "T.DB", rest.first(dbLength));
  if (dbLength < rest.size()) writeInput(folder / "T.MB", rest.subspan(dbLength));
  std::string error;
  (void)platform::paradox::readTable(folder / "T.DB", &error);
}

void readExchangeFile(std::span<const uint8_t> input) {
  const fs::path folder = scratchFolder();
  writeInput(folder / "in.VDI", input);
  fs::create_directories(folder / "unpacked");
  std::vector<std::string> written;
  std::string error;
  if (platform::archive::extractArchive(folder / "in.VDI", folder / "unpacked", {}, &written,
                                        &error,
                                        {kLargestEntry, 0, kLargestEntry, kLargestRatio}) < 0)
    return;
  // Only names the extraction reported are opened, relative to the unpacked folder. The extension
  // test takes .DB and .db, but not a mixed .Db.
  for (const std::string& name : written) {
    const fs::path file = folder / "unpacked" / name;
    if (file.extension() == ".DB" || file.extension() == ".db")
      (void)platform::paradox::readTable(file, &error);
  }
}

void readWorkbookFile(std::span<const uint8_t> input) {
  const fs::path folder = scratchFolder();
  writeInput(folder / "in.xlsx", input);
  platform::workbook::Workbook book;
  std::string error;
  if (!platform::workbook::readWorkbook(folder / "in.xlsx", &book, &error)) return;
  (void)platform::workbook::writeWorkbook(folder / "out.xlsx", book, &error);
  // An export's sheet grafted into the file, and a cell written into its first sheet.
  if (platform::workbook::Sheet* added = book.addSheet("Calculs export", nullptr))
    added->assign(1, 1, "24.5");
  (void)platform::workbook::extendWorkbook(folder / "in.xlsx", book, folder / "extended.xlsx",
                                           &error);
  // The second pass starts from in.xlsx again and replaces extended.xlsx, now with cell (1, 1) of
  // the first sheet changed too. The count test keeps sheet(0) off an empty book, and off one
  // whose only sheet is the one added above.
  if (book.sheetCount() > 1) book.sheet(0).assign(1, 1, "Nom");
  (void)platform::workbook::extendWorkbook(folder / "in.xlsx", book, folder / "extended.xlsx",
                                           &error);
}

Reader readerNamed(const std::string& name) {
  if (name == "paradox_table") return readParadoxTable;
  if (name == "exchange_file") return readExchangeFile;
  if (name == "workbook") return readWorkbookFile;
  if (name == "coupling_files") return readCouplingFiles;
  if (name == "rtf_letter") return readRtfLetter;
  return nullptr;
}

}  // namespace vard_fuzz
