/*
 * Builds an archive beside its destination and renames it into place at the end. Adding files only
 * registers them with libzip; their bytes are read and packed in zip_close, which is also when the
 * progress callback runs. Each failure after the archive is opened removes the ".part" file, and
 * the destination is touched by the rename alone.
 */
#include <zip.h>

#include <algorithm>

#include "platform/archive/zip_archive.h"

namespace platform::archive {

namespace {

std::string zipError(zip_t* z) {
  return z ? zip_strerror(z) : "cannot open";
}

struct ProgressContext {
  const Progress* progress;
  uint64_t total;
  uint64_t reported = 0;
};

// libzip reports a fraction of the whole, while Progress wants the bytes since the last report.
// With a total of 75000, 0.5 and then 1.0 give 37500 twice. The maximum keeps a smaller fraction
// from moving the count back.
void onProgress(zip_t*, double fraction, void* ud) {
  auto* c = static_cast<ProgressContext*>(ud);
  const auto done = static_cast<uint64_t>(fraction * static_cast<double>(c->total));
  if (done > c->reported && c->progress->advanced) c->progress->advanced(done - c->reported);
  c->reported = std::max(c->reported, done);
}

}  // namespace

int writeArchive(const std::filesystem::path& destination,
                 const std::vector<std::filesystem::path>& files, const Progress& progress,
                 std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return -1;
  };
  // Written beside the destination, then renamed over it.
  const std::filesystem::path part = destination.string() + ".part";
  std::error_code ec;
  std::filesystem::remove(part, ec);
  int zerr = 0;
  zip_t* z = zip_open(part.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
  if (!z) return fail("cannot create " + part.string());
  uint64_t total = 0;
  for (const auto& f : files) total += std::filesystem::file_size(f, ec);
  ProgressContext context{&progress, total};
  if (progress.started) progress.started(total);
  int added = 0;
  for (const auto& f : files) {
    zip_source_t* src = zip_source_file(z, f.c_str(), 0, -1);
    if (!src || zip_file_add(z, f.filename().c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // A source belongs to the archive once zip_file_add succeeds, so it is freed here only when
      // the add failed.
      if (src) zip_source_free(src);
      const std::string why = f.filename().string() + ": " + zipError(z);
      zip_discard(z);
      std::filesystem::remove(part, ec);
      return fail(why);
    }
    ++added;
  }
  // The callback keeps a pointer to the local `context`, which is still alive while zip_close
  // runs.
  zip_register_progress_callback_with_state(z, 0.01, onProgress, nullptr, &context);
  if (zip_close(z) < 0) {
    const std::string why = zipError(z);
    // A failed zip_close leaves the archive open, so it must still be discarded.
    zip_discard(z);
    std::filesystem::remove(part, ec);
    return fail(why);
  }
  std::filesystem::rename(part, destination, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return fail("cannot replace " + destination.string());
  }
  return added;
}

}  // namespace platform::archive
