// Report tests of the program: printing goes to a PDF file that the test reads back,
// and the print options are written where the settings window writes them.
#pragma once

#include <QPrinter>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ini.h"
#include "platform/report/report.h"
#include "platform/report/tests/pdf_tools.h"
#include "shell/configuration.h"

namespace vard99::testing {

using platform::report::testing::pdfPageCount;
using platform::report::testing::pdfText;

// While alive, print() writes each printed report into the next file "printed-<n>.pdf".
class PrintedPdfs {
 public:
  PrintedPdfs() {
    platform::report::setPrinterFactory([this] {
      auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path(++count_));
      return printer;
    });
  }
  ~PrintedPdfs() { platform::report::setPrinterFactory({}); }
  PrintedPdfs(const PrintedPdfs&) = delete;
  PrintedPdfs& operator=(const PrintedPdfs&) = delete;

  int count() const { return count_; }
  QString path(int n) const { return dir_.filePath(QStringLiteral("printed-%1.pdf").arg(n)); }
  QString last() const { return path(count_); }

 private:
  QTemporaryDir dir_;
  int count_ = 0;
};

// The settings window's print options in the program settings file of `config`.
inline void WritePrintOptions(const Configuration& config, bool preview, bool printDate) {
  std::filesystem::create_directories(config.ProgramFolder);
  platform::IniFile settings(config.ProgramSettings());
  settings.writeBool("Options", "Preview", preview);
  settings.writeBool("Options", "PrintDate", printDate);
}

}  // namespace vard99::testing
