/*
 * Finds a protected folder that a given folder is or contains. Both paths are resolved the same
 * way, then compared component by component.
 */
#include "exchange/kept_folders.h"

#include <QDir>
#include <algorithm>
#include <system_error>

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// The real path, without ".", "..", links or a trailing separator, to compare.
fs::path RealPath(const fs::path& p) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(p.empty() ? fs::path(".") : p, ec);
  if (ec) real = fs::absolute(p, ec);
  real = real.lexically_normal();
  // A trailing separator leaves an empty last component that would spoil the comparison; a bare
  // root is kept.
  if (real.has_relative_path() && !real.has_filename()) real = real.parent_path();
  return real;
}

// True when outer's components all begin inner: /a/b holds /a/b and /a/b/c, but not /a/bc.
bool Holds(const fs::path& outer, const fs::path& inner) {
  const auto [end, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return end == outer.end();
}

}  // namespace

fs::path KeptFolderWithin(const fs::path& folder, const std::vector<fs::path>& kept) {
  const fs::path outer = RealPath(folder);
  std::vector<fs::path> all = kept;
  all.push_back(QDir::homePath().toStdString());
  for (const fs::path& k : all) {
    // RealPath would turn an empty entry into the current folder.
    if (k.empty()) continue;
    const fs::path inner = RealPath(k);
    if (Holds(outer, inner)) return inner;
  }
  return {};
}

}  // namespace vard99
