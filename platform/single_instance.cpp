/*
 * Decides whether this process is the program's only copy by trying, without waiting, for a lock
 * file in the runtime folder, and sends a raise message to the program's name when another process
 * holds it.
 */
#include "platform/single_instance.h"

#include <QLockFile>
#include <cstdio>

#include "platform/local_bus.h"
#include "platform/messages.h"

namespace platform {

SingleInstance::SingleInstance(std::string programName) : name_(std::move(programName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock() {
  // A repeated call must not try again, since this process already holds the lock.
  if (lock_) return true;
  refusal_.clear();
  std::string error;
  const std::filesystem::path folder = runtimeFolder(&error);
  if (folder.empty()) {
    refusal_ = error;
    std::fprintf(stderr, "single instance not checked: %s\n", error.c_str());
    return false;
  }
  const std::string lockPath = (folder / (name_ + ".lock")).string();
  auto lock = std::make_unique<QLockFile>(QString::fromStdString(lockPath));
  // Never stale by age: only a lock whose process has ended is taken over.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    // Any error but LockFailedError leaves open whether another copy runs, so no message is sent.
    if (lock->error() != QLockFile::LockFailedError) {
      refusal_ = "cannot write " + lockPath;
      std::fprintf(stderr, "single instance not checked: %s\n", refusal_.c_str());
      return false;
    }
    sendToProgram(name_, registerMessage(kRaiseMessage), 0, 0);
    return false;
  }
  lock_ = std::move(lock);
  return true;
}

}  // namespace platform
