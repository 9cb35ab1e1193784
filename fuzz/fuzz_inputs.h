// The readers of files that come from outside, each fed one input as the programs meet
// such a file: the fuzz targets call them, and so does the test that replays the corpus.
// None may crash, hang or allocate past what its input can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vard_fuzz {

// A Paradox table: the first 4 bytes (little-endian) the length of the .DB, then the
// .DB, then its .MB.
void readParadoxTable(std::span<const uint8_t> input);
// A patient exchange file (.VDI): unpacked under the exchange's bounds, every table read.
void readExchangeFile(std::span<const uint8_t> input);
// A workbook (.xlsx), read, and written again when it reads.
void readWorkbookFile(std::span<const uint8_t> input);
// The same bytes as "EXCHANGE.TXT" and as "COUPLAGE.INI".
void readCouplingFiles(std::span<const uint8_t> input);
// A letter in rich text, read, written and read again: the same text each time. Needs a
// QGuiApplication.
void readRtfLetter(std::span<const uint8_t> input);

// The reader of a corpus folder's name ("paradox_table", ...), or nullptr.
using Reader = void (*)(std::span<const uint8_t>);
Reader readerNamed(const std::string& name);

}  // namespace vard_fuzz
