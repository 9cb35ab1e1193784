/*
 * Unpacks an archive in two passes over its entries. The first reads only the directory and
 * refuses the whole archive over a single bad name, link, size or ratio, adding up the declared
 * sizes as it goes. That total is held against the free space, and only then does the second pass
 * create files. The names and sizes kept by the first pass steer the second, which holds each
 * entry to the size it declared. A failure in the second pass leaves the files written so far, and
 * `written` tells the caller which they are.
 */
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/archive/zip_archive.h"

namespace platform::archive {

// Both kinds of slash are refused on every platform, and the colon with them, so "C:x" fails while
// "a..b" passes. A name with a zero byte inside is refused because the system would cut it there
// and open another file.
bool isBareName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\:") != std::string::npos) return false;  // folders and drives
  return name.find('\0') == std::string::npos;
}

namespace {

// Attributes that cannot be read count as a link, so that doubt leads to refusal. The Unix mode is
// in the upper 16 bits and is looked at only when the entry says it was made on Unix.
bool isLink(zip_t* z, zip_uint64_t i) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) < 0) return true;
  return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

}  // namespace

int extractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                   const Progress& progress, std::vector<std::string>* written,
                   std::string* error, const UnpackLimits& limits) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  int zerr = 0;
  // The archive is only read, so it is released with zip_discard, on every way out.
  std::unique_ptr<zip_t, void (*)(zip_t*)> z(zip_open(archive.c_str(), ZIP_RDONLY, &zerr),
                                             [](zip_t* p) { zip_discard(p); });
  if (!z) return fail("not a zip archive");
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  // Every entry is checked before anything is written.
  uint64_t total = 0;
  std::vector<std::string> names;
  std::vector<uint64_t> sizes;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME))
      return fail("an unreadable entry");
    if (!isBareName(st.name)) return fail(std::string("an entry outside the folder: ") + st.name);
    if (isLink(z.get(), static_cast<zip_uint64_t>(i)))
      return fail(std::string("an entry that is a link: ") + st.name);
    // The second pass depends on a declared size as its limit, so an entry without one cannot be
    // accepted.
    if (!(st.valid & ZIP_STAT_SIZE)) return fail(std::string("an entry of no size: ") + st.name);
    if (st.size > limits.largestEntry)
      return fail(std::string(st.name) + ": " + std::to_string(st.size) +
                  " bytes unpacked, over the " + std::to_string(limits.largestEntry) + " allowed");
    // A stored entry's sizes are equal; an entry of no compressed size holds nothing.
    const uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    // The test for packed == 0 comes first and keeps the division from dividing by zero. An entry
    // of 0 bytes passes whatever its packed size.
    if (st.size > 0 && (packed == 0 || st.size / packed >= limits.largestRatio))
      return fail(std::string(st.name) + ": " + std::to_string(st.size) + " bytes from " +
                  std::to_string(packed) + ", over " + std::to_string(limits.largestRatio) +
                  " times its packed size");
    names.emplace_back(st.name);
    sizes.push_back(st.size);
    // The sum cannot wrap: each size is at most largestEntry or checked below.
    if (st.size > limits.largestTotal - std::min(total, limits.largestTotal))
      return fail(std::string("more than ") + std::to_string(limits.largestTotal) +
                  " bytes to unpack");
    // Reached only when the size fits in what largestTotal leaves, so total stays within that
    // limit.
    total += st.size;
  }
  // If the free space cannot be determined, this check is skipped and the unpack goes on. keepFree
  // is compared first, since the subtraction after it would wrap on a nearly full disk.
  std::error_code spaceError;
  const auto space = std::filesystem::space(folder, spaceError);
  if (!spaceError &&
      (space.available < limits.keepFree || total > space.available - limits.keepFree))
    return fail(std::to_string(total) + " bytes to unpack, over the free space of " +
                folder.string() + " (" + std::to_string(space.available) + " bytes)");
  if (progress.started) progress.started(total);
  std::vector<char> buffer(64 * 1024);
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::filesystem::path target = folder / names[static_cast<size_t>(i)];
    std::error_code ec;
    // Opening a link for writing would follow it and change the file it points to, perhaps outside
    // the folder.
    if (std::filesystem::is_symlink(target, ec)) return fail("a link in the unpack folder");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(
        zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0), zip_fclose);
    if (!in) return fail(names[static_cast<size_t>(i)] + ": " + zip_strerror(z.get()));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write " + target.string());
    // Recorded as soon as the file exists, before its first byte, so a caller cleaning up after a
    // failure also learns of the incomplete one.
    if (written) written->push_back(names[static_cast<size_t>(i)]);
    zip_int64_t n = 0;
    uint64_t left = sizes[static_cast<size_t>(i)];
    while ((n = zip_fread(in.get(), buffer.data(), buffer.size())) > 0) {
      // An entry holding more than it declares is stopped at what it declared.
      if (static_cast<uint64_t>(n) > left)
        return fail(names[static_cast<size_t>(i)] + ": more bytes than declared");
      left -= static_cast<uint64_t>(n);
      out.write(buffer.data(), n);
      if (progress.advanced) progress.advanced(static_cast<uint64_t>(n));
    }
    // A negative n is a read error, such as a checksum that does not match. The flush brings out
    // write errors still held back by the stream's buffer, a full disk for instance.
    if (n < 0 || !out.flush()) return fail(names[static_cast<size_t>(i)] + ": damaged");
  }
  return static_cast<int>(count);
}

}  // namespace platform::archive
