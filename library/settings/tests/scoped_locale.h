// Switches the process's C locale for one test and restores it afterwards.
#pragma once

#include <clocale>
#include <string>

namespace vardbox::testing {

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    available_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  bool available() const { return available_; }

 private:
  std::string old_;
  bool available_ = false;
};

// The French locale, whose decimal separator is a comma.
inline constexpr const char* kFrenchLocale = "fr_FR.UTF-8";

}  // namespace vardbox::testing
