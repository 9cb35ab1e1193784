// A fresh host folder for one test: VARD_HOME points to a temporary folder, the
// library's load state is set again (the connected plate closed, no driver library
// bound) and questions are answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "plates/connected_plate.h"
#include "exports/library_load.h"
#include "settings/library_state.h"
#include "platform/prompt.h"

namespace vardbox::testing {

class LibraryHome {
 public:
  LibraryHome() {
    if (const char* old = std::getenv("VARD_HOME")) oldHome_ = old;
    setenv("VARD_HOME", dir_.path().toStdString().c_str(), 1);
    InitializeLoadState();
    ReleasePlateUnit();
    platform::setResponderForTests(&responder);
  }
  ~LibraryHome() {
    platform::setResponderForTests(nullptr);
    ReleasePlateUnit();
    InitializeLoadState();
    if (oldHome_) {
      setenv("VARD_HOME", oldHome_->c_str(), 1);
    } else {
      unsetenv("VARD_HOME");
    }
  }

  std::filesystem::path folder() const { return HostFolder; }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(folder() / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder() / name); }

  platform::ScriptedResponder responder;

 private:
  QTemporaryDir dir_;
  std::optional<std::string> oldHome_;
};

}  // namespace vardbox::testing
