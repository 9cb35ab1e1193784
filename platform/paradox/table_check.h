// The checks a table file passes before pxlib reads it. pxlib takes the header's numbers
// as they stand (its reads, its buffers, the walk of the block chain): a damaged or
// hostile file must never reach it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::paradox {

// What the checked header says, each number within what the file holds.
struct TableShape {
  int recordSize = 0;
  int fieldCount = 0;
  uint32_t records = 0;  // at most the records the chain of data blocks holds
};

// Reads the header and visits the data blocks of `dbFile`: header size, file type, block
// size, each field's type and length (their sum the record size), the names within the
// header, the record and block counts against the file's size, the block chain within
// the file and never visiting a block twice. nullopt with the reason (in French) when
// the file fails one of them.
std::optional<TableShape> checkTableFile(const std::filesystem::path& dbFile, std::string* why);

// The record bytes a field of that Paradox type may take; {0, 0} for a type we do not read.
struct FieldLengths {
  int least = 0;
  int most = 0;
};
FieldLengths allowedLengths(int pxType);

}  // namespace platform::paradox
