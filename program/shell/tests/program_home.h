// Program tests: a fresh home folder of the program with its settings files, the one
// QApplication of the test run, and the questions answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/prompt.h"
#include "platform/tests/qt_test_app.h"
#include "shell/configuration.h"

namespace vard99::testing {

class ProgramHome {
 public:
  ProgramHome() {
    platform::testing::qtApp();
    platform::setResponderForTests(&responder);
  }
  ~ProgramHome() { platform::setResponderForTests(nullptr); }

  std::filesystem::path folder() const { return dir_.path().toStdString(); }

  void write(const std::string& name, const std::string& text) const {
    const std::filesystem::path file = folder() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder() / name); }

  // The texts of the messages shown so far.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& request : responder.asked()) texts.push_back(request.text);
    return texts;
  }

  platform::ScriptedResponder responder;

 private:
  QTemporaryDir dir_;
};

}  // namespace vard99::testing
