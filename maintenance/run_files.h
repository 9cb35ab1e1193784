// The files an import run copies: made in a folder of the run and put in place only
// after the run's rows are committed, so that a run stopped or killed halfway leaves no
// file that no row names, and running it again stores each file once.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace harvel {

class RunFiles {
 public:
  // The run's folder in the live data folder (on the same disk as Movies and Documents).
  static constexpr const char* kFolderName = "import.run";

  explicit RunFiles(std::filesystem::path dataFolder);
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  // At the start of the program: a run killed after its commit has its files put in
  // place; any other run's files are removed.
  static void Recover(const std::filesystem::path& dataFolder);

  // Starts a run on an empty folder; false when it cannot be made.
  bool begin();
  // Where the copy meant for `target` is written during the run.
  std::filesystem::path stage(const std::filesystem::path& target);
  // Whether `target` exists or is already meant by a copy of the run.
  bool taken(const std::filesystem::path& target) const;
  // Drops the copy meant for `target` (its row failed).
  void drop(const std::filesystem::path& target);
  // Before the database's commit: the list of moves written where Recover finds it.
  bool prepare();
  // After the commit: the copies moved into place; the targets that could not be.
  std::vector<std::filesystem::path> commit();
  // After a rollback: the copies removed.
  void rollback();
  bool running() const { return running_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves_;  // staged, target
  int next_ = 0;
  bool running_ = false;
};

}  // namespace harvel
