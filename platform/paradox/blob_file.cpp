/*
 * Keeps long memo and blob values in blocks made of 4096-byte chunks and fetches them back through
 * the ten-byte reference that closes a field. When writing, open lays down the header chunk, add
 * appends a block and returns its reference, and putBlobField packs that reference behind the
 * leader in the record. When reading, value decodes the reference, checks the block's type and
 * compares positions with the file size taken by open. Numbers are stored low byte first, whatever
 * the machine. Both classes own their file handle, and add needs a successful open before it.
 */
#include "platform/paradox/blob_file.h"

#include <algorithm>
#include <cstring>

namespace platform::paradox {

namespace {

// Blocks start at multiples of this size, so the low byte of a block's offset is zero and free to
// carry the entry number.
constexpr uint32_t kChunk = 4096;
constexpr uint8_t kHeaderBlock = 0;
constexpr uint8_t kSingleBlock = 2;
constexpr uint8_t kSubAllocatedBlock = 3;
constexpr uint32_t kSingleEntry = 0xFF;       // low byte of a reference to a single block
constexpr uint32_t kSingleBlockHeader = 9;    // type, chunks, length, modification
constexpr uint32_t kSubEntriesAt = 12;        // the entry table of a sub-allocated block
constexpr uint32_t kSubEntrySize = 5;

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// The field must have room for the ten reference bytes, which are written in full even when the
// value fits the leader. A shorter value leaves zeros behind it in the leader.
void putBlobField(uint8_t* field, int fieldLength, std::span<const uint8_t> value,
                  const BlobRef& ref) {
  const size_t leader = static_cast<size_t>(std::max(fieldLength - 10, 0));
  std::memset(field, 0, static_cast<size_t>(fieldLength));
  std::memcpy(field, value.data(), std::min(leader, value.size()));
  uint8_t* r = field + leader;
  put32(r, ref.offset);
  put32(r + 4, ref.length);
  put16(r + 8, ref.modification);
}

BlobRef blobRefOf(const uint8_t* field, int fieldLength) {
  const uint8_t* r = field + std::max(fieldLength - 10, 0);
  return {get32(r), get32(r + 4), get16(r + 8)};
}

BlobFileWriter::~BlobFileWriter() {
  if (file_) std::fclose(file_);
}

bool BlobFileWriter::open(const std::filesystem::path& file) {
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) return false;
  std::vector<uint8_t> header(kChunk, 0);
  header[0] = kHeaderBlock;
  put16(&header[1], 1);
  return std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

std::optional<BlobRef> BlobFileWriter::add(std::span<const uint8_t> value) {
  const uint32_t length = static_cast<uint32_t>(value.size());
  // Rounds up to whole chunks, header included: 4087 bytes give 8191 / 4096 = 1 chunk, 4088 bytes
  // give 8192 / 4096 = 2.
  const uint32_t chunks = (kSingleBlockHeader + length + kChunk - 1) / kChunk;
  // The block header holds the chunk count in 16 bits, so a longer value is refused before
  // anything is written.
  if (chunks > 0xFFFF) return std::nullopt;
  std::vector<uint8_t> block(size_t{chunks} * kChunk, 0);
  block[0] = kSingleBlock;
  put16(&block[1], static_cast<uint16_t>(chunks));
  put32(&block[3], length);
  put16(&block[7], ++modification_);
  std::memcpy(&block[kSingleBlockHeader], value.data(), length);
  if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) return std::nullopt;
  // The first value lands in chunk 1, so its reference is 4096 | 0xFF = 0x10FF.
  const BlobRef ref{nextBlock_ * kChunk | kSingleEntry, length, modification_};
  nextBlock_ += chunks;
  return ref;
}

bool BlobFileWriter::close() {
  // Flushing first brings out errors of writes still buffered. The handle is closed whatever the
  // result, and clearing it keeps the destructor from closing it twice.
  const bool ok = file_ && std::fflush(file_) == 0 && !std::ferror(file_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  return ok;
}

BlobFileReader::~BlobFileReader() {
  if (file_) std::fclose(file_);
}

bool BlobFileReader::open(const std::filesystem::path& file) {
  std::error_code ec;
  size_ = std::filesystem::file_size(file, ec);
  if (ec) return false;
  file_ = std::fopen(file.c_str(), "rb");
  return file_ != nullptr;
}

bool BlobFileReader::readAt(uint64_t at, size_t n, uint8_t* into) const {
  // Compares by subtraction, since at + n could wrap around and pass.
  if (at > size_ || n > size_ - at) return false;
  return std::fseek(file_, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(into, 1, n, file_) == n;
}

std::optional<std::vector<uint8_t>> BlobFileReader::value(const uint8_t* field,
                                                          int fieldLength) const {
  const size_t leader = static_cast<size_t>(std::max(fieldLength - 10, 0));
  const BlobRef ref = blobRefOf(field, fieldLength);
  if (ref.length == 0) return std::vector<uint8_t>{};
  // Tested before the file is touched: in a 25-byte memo field the leader is 15 bytes, so a
  // 12-byte value comes from the record alone.
  if (ref.length <= leader) return std::vector<uint8_t>(field, field + ref.length);
  if (ref.length > kLargestBlob) return std::nullopt;
  // Splits the reference: 0x10FF gives block 0x1000 and entry 0xFF. Block 0 is the file's header,
  // so it names no value.
  const uint64_t block = ref.offset & ~0xFFu;
  const uint32_t entry = ref.offset & 0xFFu;
  uint8_t type = 0;
  if (block == 0 || !readAt(block, 1, &type)) return std::nullopt;
  uint64_t start = 0;
  if (entry == kSingleEntry) {
    if (type != kSingleBlock) return std::nullopt;
    start = block + kSingleBlockHeader;
  } else {
    uint8_t sixteens = 0;
    // The entry's first byte gives the value's start in units of 16 bytes from the block. Entry 2
    // is read at 12 + 2 * 5 = 22; a 21 found there puts the value at byte 336.
    const uint64_t at = block + kSubEntriesAt + uint64_t{entry} * kSubEntrySize;
    if (type != kSubAllocatedBlock || !readAt(at, 1, &sixteens)) return std::nullopt;
    start = block + uint64_t{sixteens} * 16;
  }
  // Checked before the buffer is allocated, so a false length cannot claim memory for bytes the
  // file does not have.
  if (start > size_ || ref.length > size_ - start) return std::nullopt;
  std::vector<uint8_t> bytes(ref.length);
  if (!readAt(start, bytes.size(), bytes.data())) return std::nullopt;
  return bytes;
}

}  // namespace platform::paradox
