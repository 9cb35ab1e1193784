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
  // returns false. A runtime folder that is not private to this user, or a lock
  // that cannot be written, also gives false, with the reason in refusal(): another
  // user could hold the lock or pose as the running copy, so the check fails closed.
  bool tryLock();
  // Why the last tryLock() could not check; empty when another copy answered.
  const std::string& refusal() const { return refusal_; }

 private:
  std::string name_;
  std::string refusal_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
