#include "platform/paradox/table_check.h"

#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "platform/paradox/px_library.h"

namespace platform::paradox {

namespace {

// Header offsets of a data table (.DB).
constexpr size_t kRecordSizeAt = 0x00;
constexpr size_t kHeaderSizeAt = 0x02;
constexpr size_t kFileTypeAt = 0x04;
constexpr size_t kBlockKilobytesAt = 0x05;
constexpr size_t kRecordCountAt = 0x06;
constexpr size_t kFileBlocksAt = 0x0C;
constexpr size_t kFirstBlockAt = 0x0E;
constexpr size_t kFieldCountAt = 0x21;
constexpr size_t kVersionAt = 0x39;
// A password's check words: pxlib then decrypts every block, and no password is ever given.
constexpr size_t kEncryptionAt = 0x25;
constexpr size_t kLongEncryptionAt = 0x5C;
constexpr uint32_t kNoPassword = 0xFF00FF00;  // the first check word of a newer table without one
// The field descriptors follow the header proper, longer from version 4 on.
constexpr size_t kShortHeader = 0x58;
constexpr size_t kLongHeader = 0x78;
constexpr int kFirstLongHeaderVersion = 5;
constexpr int kOldestVersion = 3;
constexpr int kNewestVersion = 12;  // Paradox 7, whose table name takes 261 bytes
constexpr size_t kShortTableName = 79;
constexpr size_t kLongTableName = 261;
// Each data block starts with its next and previous block and the offset of its last
// record (negative when it holds none).
constexpr size_t kBlockHeader = 6;
constexpr int kMostFields = 255;

uint16_t get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool allowedBlockSize(int kilobytes) {
  return kilobytes == 1 || kilobytes == 2 || kilobytes == 3 || kilobytes == 4 ||
         kilobytes == 8 || kilobytes == 16 || kilobytes == 32;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool readAt(std::FILE* f, uint64_t at, size_t n, std::vector<uint8_t>* into) {
  into->assign(n, 0);
  return std::fseek(f, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(into->data(), 1, n, f) == n;
}

}  // namespace

FieldLengths allowedLengths(int pxType) {
  switch (pxType) {
    case pxfAutoInc:
    case pxfLong:
    case pxfDate:
    case pxfTime: return {4, 4};
    case pxfShort: return {2, 2};
    case pxfNumber:
    case pxfCurrency:
    case pxfTimestamp: return {8, 8};
    case pxfLogical: return {1, 1};
    case pxfAlpha: return {1, 255};
    // A leader of up to 240 bytes, then the 10-byte reference into the .MB.
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: return {11, 250};
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic: return {10, 250};
    default: return {0, 0};
  }
}

std::optional<TableShape> checkTableFile(const std::filesystem::path& dbFile, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<TableShape> {
    if (why) *why = reason;
    return std::nullopt;
  };
  std::error_code ec;
  const uint64_t fileSize = std::filesystem::file_size(dbFile, ec);
  if (ec) return fail("fichier illisible");
  File file(std::fopen(dbFile.c_str(), "rb"), std::fclose);
  if (!file) return fail("fichier illisible");
  std::vector<uint8_t> h;
  if (fileSize < kShortHeader || !readAt(file.get(), 0, kShortHeader, &h))
    return fail("en-tête tronqué");

  TableShape shape;
  shape.recordSize = get16(h, kRecordSizeAt);
  const size_t headerSize = get16(h, kHeaderSizeAt);
  const int fileType = h[kFileTypeAt];
  const int blockKilobytes = h[kBlockKilobytesAt];
  shape.records = get32(h, kRecordCountAt);
  const uint32_t fileBlocks = get16(h, kFileBlocksAt);
  const uint32_t firstBlock = get16(h, kFirstBlockAt);
  shape.fieldCount = get16(h, kFieldCountAt);
  const int version = h[kVersionAt];

  if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
    return fail("pas une table de données (type " + std::to_string(fileType) + ")");
  if (version < kOldestVersion || version > kNewestVersion)
    return fail("version de fichier inconnue (" + std::to_string(version) + ")");
  if (!allowedBlockSize(blockKilobytes))
    return fail("taille de bloc invalide (" + std::to_string(blockKilobytes) + " Ko)");
  const size_t fieldsAt = version >= kFirstLongHeaderVersion ? kLongHeader : kShortHeader;
  if (headerSize < fieldsAt || headerSize > fileSize)
    return fail("taille d'en-tête invalide (" + std::to_string(headerSize) + ")");
  if (shape.fieldCount < 1 || shape.fieldCount > kMostFields)
    return fail("nombre de champs invalide (" + std::to_string(shape.fieldCount) + ")");
  if (shape.recordSize < 1) return fail("taille d'enregistrement nulle");
  if (!readAt(file.get(), 0, headerSize, &h)) return fail("en-tête tronqué");
  if ((get32(h, kEncryptionAt) != 0 && get32(h, kEncryptionAt) != kNoPassword) ||
      (fieldsAt == kLongHeader && get32(h, kLongEncryptionAt) != 0))
    return fail("table protégée par un mot de passe");

  // The field descriptors (type, length), then the pointers of the table name and of each
  // field name, the table name, and the field names each ended by a zero.
  const size_t count = static_cast<size_t>(shape.fieldCount);
  const size_t namesAt = fieldsAt + 2 * count + 4 + 4 * count +
                         (version == kNewestVersion ? kLongTableName : kShortTableName);
  if (namesAt > headerSize) return fail("en-tête trop court pour ses champs");
  int sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const int type = h[fieldsAt + 2 * i];
    const int length = h[fieldsAt + 2 * i + 1];
    const FieldLengths allowed = allowedLengths(type);
    if (allowed.most == 0)
      return fail("champ " + std::to_string(i + 1) + " d'un type inconnu (" +
                  std::to_string(type) + ")");
    if (length < allowed.least || length > allowed.most)
      return fail("champ " + std::to_string(i + 1) + " d'une longueur invalide pour son type (" +
                  std::to_string(length) + " octets)");
    sum += length;
  }
  if (sum != shape.recordSize)
    return fail("taille d'enregistrement (" + std::to_string(shape.recordSize) +
                ") différente de la somme des champs (" + std::to_string(sum) + ")");
  size_t at = namesAt;
  for (size_t i = 0; i < count; ++i, ++at) {
    while (at < headerSize && h[at] != 0) ++at;
    if (at >= headerSize) return fail("nom de champ hors de l'en-tête");
  }

  const uint64_t blockSize = uint64_t{static_cast<unsigned>(blockKilobytes)} * 1024;
  const uint64_t perBlock = (blockSize - kBlockHeader) / static_cast<uint64_t>(shape.recordSize);
  if (perBlock == 0) return fail("enregistrement plus grand qu'un bloc");
  if (headerSize + fileBlocks * blockSize > fileSize)
    return fail("nombre de blocs (" + std::to_string(fileBlocks) +
                ") supérieur à ce que le fichier contient");
  if (shape.records > fileBlocks * perBlock)
    return fail("nombre d'enregistrements (" + std::to_string(shape.records) +
                ") supérieur à ce que le fichier peut contenir (" +
                std::to_string(fileBlocks * perBlock) + ")");

  // The chain of data blocks, as pxlib walks it: each block once, each within the file.
  uint64_t held = 0;
  std::vector<bool> visited(fileBlocks + 1, false);
  std::vector<uint8_t> block;
  for (uint32_t b = fileBlocks == 0 ? 0 : firstBlock; b != 0;) {
    if (b > fileBlocks) return fail("bloc " + std::to_string(b) + " hors du fichier");
    if (visited[b]) return fail("chaîne de blocs qui boucle (bloc " + std::to_string(b) + ")");
    visited[b] = true;
    if (!readAt(file.get(), headerSize + (b - 1) * blockSize, kBlockHeader, &block))
      return fail("bloc " + std::to_string(b) + " illisible");
    const auto lastRecordAt = static_cast<int16_t>(get16(block, 4));
    if (lastRecordAt >= 0) {
      const uint64_t inBlock = static_cast<uint64_t>(lastRecordAt) / static_cast<uint64_t>(shape.recordSize) + 1;
      if (inBlock > perBlock)
        return fail("bloc " + std::to_string(b) + " annonçant plus d'enregistrements qu'il n'en contient");
      held += inBlock;
    }
    b = get16(block, 0);
  }
  if (shape.records > held)
    return fail("nombre d'enregistrements (" + std::to_string(shape.records) +
                ") supérieur à celui des blocs (" + std::to_string(held) + ")");
  return shape;
}

}  // namespace platform::paradox
