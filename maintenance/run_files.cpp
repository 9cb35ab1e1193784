/*
 * Holds copied files back in a run folder until the database has committed. stage hands out
 * numbered names, prepare lists them with their targets, and commit writes a marker before it
 * moves anything. Recover goes by that marker after a kill: with it the listed moves are finished,
 * without it the folder is deleted. So prepare belongs before the database commit and commit after
 * it.
 */
#include "maintenance/run_files.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace harvel {
namespace {

constexpr const char* kMovesFile = "moves";
constexpr const char* kCommittedFile = "committed";

// A rename, or a copy then a removal when the target lies on another disk.
bool moveFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as present. Without this
  // test rename could replace an existing file.
  if (fs::exists(fs::symlink_status(to, ec))) return false;
  fs::rename(from, to, ec);
  if (!ec) return true;
  ec.clear();
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) return false;
  fs::remove(from, ec);
  return true;
}

// The moves a run wrote: a staged name, a tab, the target, per line.
std::vector<std::pair<fs::path, fs::path>> readMoves(const fs::path& folder) {
  std::vector<std::pair<fs::path, fs::path>> moves;
  std::ifstream in(folder / kMovesFile, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Staged names are plain numbers, so the first tab is the separator even when the target path
    // holds another.
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    moves.emplace_back(folder / line.substr(0, tab), fs::path(line.substr(tab + 1)));
  }
  return moves;
}

}  // namespace

RunFiles::RunFiles(fs::path dataFolder) : folder_(std::move(dataFolder) / kFolderName) {}

RunFiles::~RunFiles() {
  // Covers a run left early, by a return or an exception, before commit or rollback.
  if (running_) rollback();
}

void RunFiles::Recover(const fs::path& dataFolder) {
  const fs::path folder = dataFolder / kFolderName;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return;
  if (fs::exists(folder / kCommittedFile, ec))
    for (const auto& [staged, target] : readMoves(folder))
      if (fs::exists(staged, ec)) moveFile(staged, target);
  fs::remove_all(folder, ec);
}

bool RunFiles::begin() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
  moves_.clear();
  next_ = 0;
  running_ = fs::create_directories(folder_, ec) && !ec;
  return running_;
}

fs::path RunFiles::stage(const fs::path& target) {
  // The counter starts at 1 and drop does not lower it, so a name is not reused within a run.
  const fs::path staged = folder_ / std::to_string(++next_);
  moves_.emplace_back(staged, target);
  return staged;
}

bool RunFiles::taken(const fs::path& target) const {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return true;
  // Staged targets are not on disk yet, so two copies wanting the same name would otherwise both
  // get it.
  for (const auto& move : moves_)
    if (move.second == target) return true;
  return false;
}

void RunFiles::drop(const fs::path& target) {
  std::error_code ec;
  for (auto it = moves_.begin(); it != moves_.end(); ++it) {
    if (it->second != target) continue;
    fs::remove(it->first, ec);
    moves_.erase(it);
    return;
  }
}

bool RunFiles::prepare() {
  std::ofstream out(folder_ / kMovesFile, std::ios::binary | std::ios::trunc);
  for (const auto& [staged, target] : moves_)
    out << staged.filename().string() << '\t' << target.string() << '\n';
  // Flushed before the state is read, so that a write error such as a full disk shows in the
  // result.
  out.flush();
  return static_cast<bool>(out);
}

std::vector<fs::path> RunFiles::commit() {
  std::vector<fs::path> failed;
  std::error_code ec;
  // Said first, so that a kill during the moves is finished at the next start.
  std::ofstream(folder_ / kCommittedFile) << "1\n";
  for (const auto& [staged, target] : moves_)
    if (fs::exists(staged, ec) && !moveFile(staged, target)) failed.push_back(target);
  moves_.clear();
  fs::remove_all(folder_, ec);
  running_ = false;
  return failed;
}

void RunFiles::rollback() {
  std::error_code ec;
  moves_.clear();
  fs::remove_all(folder_, ec);
  running_ = false;
}

}  // namespace harvel
