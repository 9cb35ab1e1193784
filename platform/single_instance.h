// One running copy per program: a lock file named after the program in the
// runtime folder; a second copy asks the first to come to the front.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace platform {

class SingleInstance {
 public:
  explicit SingleInstance(std::string programName);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process is now the program's only copy (the lock is held
  // until destruction). Otherwise sends "raise 0 0" to the running copy and
  // returns false. A runtime folder that cannot be used lets the program run.
  bool tryLock();

 private:
  std::string name_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
