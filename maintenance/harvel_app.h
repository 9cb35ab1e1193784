// Harvel from its start to its message loop: the refusal to run beside the main
// program, the data module, the main window. main() runs it, and so do the tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/unattended.h"
#include "platform/local_bus.h"

namespace harvel {

class TF_Data;
class TfmMain;

// The programs Harvel does not run beside: the main program's window and the two
// sibling programs of the family, as they are known on the local bus.
inline constexpr const char* kProgramsInTheWay[] = {"TfmVardMain", "Brennix", "Plomvex"};
// Harvel's own name on the bus, by which the main program recognises it.
inline constexpr const char* kBusName = "Harvel";
// The exit code of a run whose upgrade, compression, synchronisation or import did not
// run whole (1: a refused start).
inline constexpr int kSwitchFailedExitCode = 2;

class HarvelApp {
 public:
  HarvelApp();
  ~HarvelApp();
  HarvelApp(const HarvelApp&) = delete;
  HarvelApp& operator=(const HarvelApp&) = delete;

  // Everything before the message loop; `arguments` without the program name. False
  // when the program ends at once (the user has been told why).
  bool start(const std::filesystem::path& programFolder, const std::vector<std::string>& arguments);
  // The message loop, unless a switch asked to end as soon as it starts. The exit code:
  // kSwitchFailedExitCode when a step a switch asked for did not run, or an unattended
  // run told a warning or an error.
  int run();
  // The exit code of a start that returned false: kSwitchFailedExitCode when switches
  // met a damaged database (left as it was), else 1.
  int startExitCode() const { return startExitCode_; }

  TF_Data* data() { return data_.get(); }
  TfmMain* mainWindow() { return main_.get(); }

 private:
  platform::LocalBus bus_;
  std::unique_ptr<UnattendedResponder> unattended_;
  int startExitCode_ = 1;
  std::unique_ptr<TF_Data> data_;
  std::unique_ptr<TfmMain> main_;
};

}  // namespace harvel
