// The videos and documents of an import wait in a staging folder until its rows are
// committed, and only then move into the installation's folders: a failed or killed
// import leaves no file in them, and a committed one no row without its file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"

namespace vard99 {

// Staging folders sit beside the unpack folders, under this prefix.
inline constexpr const char* kStagingPrefix = "stage-";
// The staging folder's list of where each of its files goes, written before the commit.
inline constexpr const char* kStagingPlan = "plan.txt";

enum class StagedKind : char { Media = 'M', Document = 'D' };

class ImportStaging {
 public:
  // `folder`: an empty folder of the import's own; empty for copies made in place.
  explicit ImportStaging(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  // Copies `from` to be placed at `target`; false when `target` is taken, by a file there
  // or one already staged, or the copy fails.
  bool copy(const std::filesystem::path& from, const std::filesystem::path& target,
            StagedKind kind);
  // True when `target` is taken: a file there or one staged for it.
  bool taken(const std::filesystem::path& target) const;

  // Moves every staged file into place, after the commit; `placed` runs after each move.
  // The count that could not be placed (logged; they stay staged for the next start).
  int place(const std::function<void()>& placed = {});
  // Removes what was copied (the import failed).
  void discard();

  const std::vector<std::filesystem::path>& targets() const { return targets_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> staged_, targets_;
};

// Moves a file, by a copy when the folders lie on different file systems; never
// overwrites.
bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The staging folders under `root` that a killed or crashed import left: the files of an
// import whose rows were committed (the database names them) go into place, the others
// are removed, then the folder. The count of folders cleared.
int ClearStagingLeftovers(platform::db::Database& db, const std::filesystem::path& root);

}  // namespace vard99
