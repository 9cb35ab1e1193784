// Tests: one-byte damages of a table file our writer made, as a damaged disk or an
// attacker leaves them. Each one crashed or froze the reader before its checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::paradox::testing {

enum class Damage {
  HugeRecordCount,  // the header counts 2^31 - 1 records
  AlphaAsNumber,    // an Alpha field longer than 8 bytes declared a Number
  HugeMemo,         // the first record's first memo or blob is 2^31 bytes, its .MB gone
  BlockLoop,        // the first data block names itself as the next one
};

inline const char* damageName(Damage d) {
  switch (d) {
    case Damage::HugeRecordCount: return "HugeRecordCount";
    case Damage::AlphaAsNumber: return "AlphaAsNumber";
    case Damage::HugeMemo: return "HugeMemo";
    case Damage::BlockLoop: return "BlockLoop";
  }
  return "";
}

inline constexpr Damage kEveryDamage[] = {Damage::HugeRecordCount, Damage::AlphaAsNumber,
                                          Damage::HugeMemo, Damage::BlockLoop};

// Damages `dbFile` (a table of at least one record with an Alpha field over 8 bytes and a
// memo or blob field); false when the table has no such place.
inline bool damageTable(const std::filesystem::path& dbFile, Damage damage) {
  std::vector<uint8_t> b;
  {
    std::ifstream in(dbFile, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (b.size() < 0x78) return false;
  const auto get16 = [&](size_t at) { return static_cast<size_t>(b[at] | (b[at + 1] << 8)); };
  const size_t headerSize = get16(0x02);
  const size_t blockSize = size_t{b[0x05]} * 1024;
  const size_t firstBlock = get16(0x0E);
  const size_t fields = get16(0x21);
  const size_t fieldsAt = b[0x39] >= 5 ? 0x78 : 0x58;
  switch (damage) {
    case Damage::HugeRecordCount:
      b[0x06] = 0xFF, b[0x07] = 0xFF, b[0x08] = 0xFF, b[0x09] = 0x7F;
      break;
    case Damage::AlphaAsNumber: {
      size_t i = 0;
      while (i < fields && !(b[fieldsAt + 2 * i] == 0x01 && b[fieldsAt + 2 * i + 1] > 8)) ++i;
      if (i == fields) return false;
      b[fieldsAt + 2 * i] = 0x06;
      break;
    }
    case Damage::HugeMemo: {
      size_t at = headerSize + (firstBlock - 1) * blockSize + 6;
      size_t i = 0;
      for (; i < fields; ++i) {
        const uint8_t type = b[fieldsAt + 2 * i];
        const size_t length = b[fieldsAt + 2 * i + 1];
        if (type == 0x0C || type == 0x0D || type == 0x0E || type == 0x0F || type == 0x10) {
          const size_t lengthAt = at + length - 10 + 4;
          b[lengthAt] = 0, b[lengthAt + 1] = 0, b[lengthAt + 2] = 0, b[lengthAt + 3] = 0x80;
          break;
        }
        at += length;
      }
      if (i == fields) return false;
      std::filesystem::path mb = dbFile;
      std::filesystem::remove(mb.replace_extension(".MB"));
      break;
    }
    case Damage::BlockLoop: {
      const size_t at = headerSize + (firstBlock - 1) * blockSize;
      b[at] = static_cast<uint8_t>(firstBlock), b[at + 1] = static_cast<uint8_t>(firstBlock >> 8);
      break;
    }
  }
  std::ofstream(dbFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return true;
}

}  // namespace platform::paradox::testing
