#include "exchange/import_staging.h"

#include <fstream>

#include "shell/app_log.h"

namespace vard99 {

namespace fs = std::filesystem;
using platform::db::Value;

bool MoveFileNoReplace(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return false;
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Another file system: a copy, then the staged file goes.
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) return false;
  fs::remove(from, ec);
  return true;
}

bool ImportStaging::taken(const fs::path& target) const {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return true;
  for (const fs::path& t : targets_)
    if (t == target) return true;
  return false;
}

bool ImportStaging::copy(const fs::path& from, const fs::path& target, StagedKind kind) {
  if (taken(target)) return false;
  // The target's folder is made now: a folder that cannot be made fails the import
  // before its commit, never a file left unplaced after it.
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (!fs::is_directory(target.parent_path(), ec)) return false;
  if (folder_.empty()) {
    if (!fs::copy_file(from, target, fs::copy_options::none, ec)) return false;
    staged_.push_back(target);
    targets_.push_back(target);
    return true;
  }
  const fs::path staged = folder_ / std::to_string(staged_.size());
  // The plan line first: a kill after the copy leaves a file the next start can place.
  {
    std::ofstream plan(folder_ / kStagingPlan, std::ios::app | std::ios::binary);
    plan << static_cast<char>(kind) << '\t' << staged.filename().string() << '\t' << target.string()
         << '\n';
    if (!plan.flush()) return false;
  }
  if (!fs::copy_file(from, staged, fs::copy_options::none, ec)) return false;
  staged_.push_back(staged);
  targets_.push_back(target);
  return true;
}

int ImportStaging::place(const std::function<void()>& placed) {
  if (folder_.empty()) return 0;
  int failed = 0;
  for (size_t i = 0; i < staged_.size(); ++i) {
    if (!MoveFileNoReplace(staged_[i], targets_[i])) {
      WriteAppLog("Importation : " + staged_[i].string() + " non déplacé vers " +
                  targets_[i].string());
      ++failed;
    }
    if (placed) placed();
  }
  return failed;
}

void ImportStaging::discard() {
  std::error_code ec;
  for (const fs::path& f : staged_) fs::remove(f, ec);
  staged_.clear();
  targets_.clear();
}

namespace {

// Whether the database holds a row naming the staged file's target.
bool Committed(platform::db::Database& db, StagedKind kind, const fs::path& target) {
  platform::db::ResultSet rs;
  const std::string name = target.filename().string();
  const auto s =
      kind == StagedKind::Media
          ? db.query("SELECT 1 FROM \"Mesure\" WHERE \"VIDEO_LEFT\" = ? OR \"VIDEO_RIGHT\" = ?",
                     {Value(name), Value(name)}, &rs)
          : db.query("SELECT 1 FROM \"Docs\" WHERE \"CHEMIN\" = ?", {Value(target.string())}, &rs);
  return s.ok() && !rs.rows.empty();
}

// Places or removes the files of one staging folder; false when one could not be placed.
bool ClearStaging(platform::db::Database& db, const fs::path& folder) {
  std::ifstream plan(folder / kStagingPlan, std::ios::binary);
  std::string line;
  bool whole = true;
  while (std::getline(plan, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (a != 1 || b == std::string::npos) continue;
    const auto kind = static_cast<StagedKind>(line[0]);
    const std::string staged = line.substr(a + 1, b - a - 1);
    const fs::path target = line.substr(b + 1);
    std::error_code ec;
    if (staged.find('/') != std::string::npos || !fs::is_regular_file(folder / staged, ec))
      continue;
    if (!Committed(db, kind, target)) continue;
    if (MoveFileNoReplace(folder / staged, target)) {
      WriteAppLog("Importation interrompue : " + target.string() + " mis en place");
    } else if (!fs::exists(target, ec)) {
      WriteAppLog("Importation interrompue : " + target.string() + " non mis en place");
      whole = false;
    }
  }
  return whole;
}

}  // namespace

int ClearStagingLeftovers(platform::db::Database& db, const fs::path& root) {
  std::error_code ec;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kStagingPrefix, 0) == 0 && entry.is_directory(ec) && !entry.is_symlink(ec))
      folders.push_back(entry.path());
  }
  int cleared = 0;
  for (const fs::path& folder : folders) {
    // A file that could not be placed keeps its folder for the next start.
    if (!ClearStaging(db, folder)) continue;
    if (fs::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1) || ec) {
      WriteAppLog("Dossier d'importation " + folder.string() + " non supprimé : " + ec.message());
      continue;
    }
    WriteAppLog("Dossier d'une importation interrompue supprimé : " + folder.string());
    ++cleared;
  }
  return cleared;
}

}  // namespace vard99
