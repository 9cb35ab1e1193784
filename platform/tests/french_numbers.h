// Tests: French number formats (decimal comma) in LC_NUMERIC for one scope.
#pragma once

#include <QProcess>
#include <QString>
#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace platform::testing {

// Switches LC_NUMERIC to fr_FR; when the machine has no such locale, compiles one
// into a temporary folder. ok() is false when neither works.
class FrenchNumbers {
 public:
  FrenchNumbers() {
    ok_ = std::setlocale(LC_NUMERIC, kName) != nullptr;
    if (!ok_) ok_ = compileLocale() && std::setlocale(LC_NUMERIC, kName) != nullptr;
  }
  ~FrenchNumbers() { std::setlocale(LC_NUMERIC, "C"); }
  FrenchNumbers(const FrenchNumbers&) = delete;
  FrenchNumbers& operator=(const FrenchNumbers&) = delete;

  bool ok() const { return ok_; }

 private:
  static constexpr const char* kName = "fr_FR.UTF-8";

  static bool compileLocale() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "vard-test-locales";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const QString target = QString::fromStdString((folder / kName).string());
    if (!std::filesystem::exists(folder / kName) &&
        QProcess::execute("localedef", {"-i", "fr_FR", "-f", "UTF-8", target}) != 0) {
      return false;
    }
    setenv("LOCPATH", folder.c_str(), 1);
    return true;
  }

  bool ok_ = false;
};

}  // namespace platform::testing
