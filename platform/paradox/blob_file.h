// The memo and blob file (.MB) of a Paradox table, and the 10-byte reference to it that
// ends every memo or blob field of a record. pxlib neither writes large blobs nor reads
// back the files it writes, so this file format is ours.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::paradox {

struct BlobRef {
  uint32_t offset = 0;  // block offset in the .MB; its low byte is the entry of the block
  uint32_t length = 0;
  uint16_t modification = 0;
};

// The bytes of a memo or blob field of `fieldLength` bytes: the leader (the first bytes
// of the value) then the reference. A value that fits the leader needs no .MB.
void putBlobField(uint8_t* field, int fieldLength, std::span<const uint8_t> value,
                  const BlobRef& ref);
BlobRef blobRefOf(const uint8_t* field, int fieldLength);

// Appends each value larger than its leader as one block of its own.
class BlobFileWriter {
 public:
  ~BlobFileWriter();
  bool open(const std::filesystem::path& file);
  // Returns the reference to store in the record; nullopt on a write error.
  std::optional<BlobRef> add(std::span<const uint8_t> value);
  bool close();

 private:
  std::FILE* file_ = nullptr;
  uint32_t nextBlock_ = 1;  // in 4 KiB chunks; chunk 0 is the header
  uint16_t modification_ = 0;
};

// The largest value a .MB holds: one single block of 0xFFFF chunks of 4 KiB, less its header.
inline constexpr uint32_t kLargestBlob = 0xFFFFu * 4096u - 9u;

// Reads single-value blocks and sub-allocated blocks of a .MB, each value when it is
// asked for: a damaged file costs no more memory than the value it truly holds.
class BlobFileReader {
 public:
  BlobFileReader() = default;
  ~BlobFileReader();
  BlobFileReader(const BlobFileReader&) = delete;
  BlobFileReader& operator=(const BlobFileReader&) = delete;
  bool open(const std::filesystem::path& file);
  // The value of a field: its leader alone when it fits, else the .MB's bytes. nullopt
  // when the reference lies outside the file, names no value or exceeds kLargestBlob.
  std::optional<std::vector<uint8_t>> value(const uint8_t* field, int fieldLength) const;

 private:
  bool readAt(uint64_t at, size_t n, uint8_t* into) const;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace platform::paradox
