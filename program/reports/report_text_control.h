// The outside report-text control, drivers/libreport.so of the home folder, opened for
// one report and closed with this object. A call the control refuses throws
// ReportControlError, which names the entry point and its code.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace vard99 {

class ReportControlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where an installation puts the control: "drivers/libreport.so" of `home`.
std::filesystem::path ReportControlFile(const std::filesystem::path& home);

class ReportTextControl {
 public:
  // Opens the plug-in by its absolute path and creates the control; throws
  // ReportControlError when either fails.
  explicit ReportTextControl(const std::filesystem::path& file);
  ~ReportTextControl();
  ReportTextControl(const ReportTextControl&) = delete;
  ReportTextControl& operator=(const ReportTextControl&) = delete;

  void setNumber(int32_t dispid, double value);
  void setText(int32_t dispid, const QString& text);
  void call(int32_t method);
  QString text(int32_t dispid);

 private:
  struct EntryPoints;
  void* library_ = nullptr;
  void* control_ = nullptr;
  std::unique_ptr<EntryPoints> entries_;
};

}  // namespace vard99
