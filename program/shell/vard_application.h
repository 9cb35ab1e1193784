// The program body: the single-instance rule, the splash with its gauge, the report
// module with the database check, and the long-lived windows; it owns them all until
// the program ends.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/long_lived_windows.h"

namespace platform {
class LocalBus;
class SingleInstance;
}  // namespace platform

namespace vard99 {

struct Configuration;
class TAcqCgDora;
class TF_About;
class TF_Data;
class TF_Print;
class TNormes;

// The name under which the program runs alone and listens on the local bus (the main
// window's class name, which the maintenance program looks for).
inline constexpr const char* kProgramName = "TfmVardMain";
// Programs of the family that must not run beside this one.
inline constexpr const char* kSiblingPrograms[] = {"Plomvex", "Brennix", "Harvel"};

// What the start makes of the rooms above the ground, given by the program's entry
// (main_window/program_parts.h). A part left empty is skipped: tests that only hold
// windows start without them.
struct StartParts {
  // The report module, told whether a main window exists.
  std::function<std::shared_ptr<TF_Print>(Configuration&, bool mainWindowExists)> print;
  // The norm look-up on the data module's database.
  std::function<std::shared_ptr<TNormes>(TF_Data&)> normes;
  // Step 7: the login where the installation asks for one; false when it was refused.
  std::function<bool(Configuration&, TF_Data&)> login;
  // The long-lived windows in the order of their creation.
  std::vector<WindowGroup> windows;
  // The balance reading thread, created parked with the application object.
  std::function<std::shared_ptr<TAcqCgDora>()> balanceReader;
};

class VardApplication {
 public:
  explicit VardApplication(Configuration& config, StartParts parts = {});
  ~VardApplication();
  VardApplication(const VardApplication&) = delete;
  VardApplication& operator=(const VardApplication&) = delete;

  // The running program, or nullptr.
  static VardApplication* Instance();
  // Advances the splash gauge while the program starts.
  static void AdvanceGauge(int step);

  // Start-up up to the message loop; true when the main window is ready for it.
  bool StartUp();
  // StartUp, then the message loop until the main window closes. The exit code.
  int Run();

  TF_About* About() const { return about_.get(); }
  TF_Print* Print() const { return print_.get(); }
  // The data module, from step 6 of the start; nullptr before.
  TF_Data* Data() const { return data_.get(); }
  // The norm look-up, created with the data module; nullptr before.
  TNormes* Normes() const { return normes_.get(); }
  // The balance reading thread, from the application's creation; nullptr without one.
  TAcqCgDora* BalanceReader() const { return balanceReader_.get(); }
  // Every long-lived window exists: the start has gone through their creation.
  bool WindowsCreated() const { return windowsCreated_; }
  // A long-lived window by its class name, or nullptr. The views ask at every animation
  // step: the name is compared where it stands, not copied.
  QWidget* Window(std::string_view name) const;
  template <typename Form>
  Form* Window(std::string_view name) const {
    return qobject_cast<Form*>(Window(name));
  }
  // Holds a window under a class name, as the start does with each long-lived one
  // (tests give stand-ins of the windows that are not built here).
  void AdoptWindow(const std::string& name, std::unique_ptr<QWidget> window);
  // Holds the norm look-up, as the start does once the data module exists.
  void AdoptNormes(std::shared_ptr<TNormes> normes);
  // Holds the report module, as the start does before the data module exists.
  void AdoptPrint(std::shared_ptr<TF_Print> print);

 private:
  // False when this copy must end: another copy runs, or a sibling program.
  bool RunsAlone();
  void ListenOnBus();
  void CreateLongLivedWindows();
  // Step 7: the login where the installation asks for one; false when it was refused.
  bool LoggedIn();

  Configuration& config_;
  StartParts parts_;
  bool loginRefused_ = false;
  bool windowsCreated_ = false;
  std::unique_ptr<platform::SingleInstance> instance_;
  std::unique_ptr<platform::LocalBus> bus_;
  std::unique_ptr<TF_About> about_;
  // Shared owners: made above the ground, they are freed here without their types.
  std::shared_ptr<TF_Print> print_;
  std::unique_ptr<TF_Data> data_;
  std::shared_ptr<TNormes> normes_;
  std::shared_ptr<TAcqCgDora> balanceReader_;  // ends (joined) after the windows
  std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> windows_;
};

}  // namespace vard99
