// "exportcfg.xml": the configuration and the items of the automatic export, read in
// document order.
#pragma once

#include <QLoggingCategory>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vard99 {

// The export's diagnostic output, for whoever debugs; never shown to the user.
Q_DECLARE_LOGGING_CATEGORY(lcVardExport)

inline constexpr const char* kExportConfigFile = "exportcfg.xml";

struct ExportItem {
  int Position = 0;  // among the root's children, from 0
  bool HasAttributes = false;
  std::string Name;
  bool Enabled = false;
  std::string FileExt;  // as written; empty when missing
  std::string XRes, YRes, ImgNumber;
};

struct ExportConfig {
  std::string RootName;
  int ChildCount = 0;
  std::string DestinationPath;
  std::string FileStruct;
  bool HasNotify = false;
  std::string NotifyApplication;
  std::string NotifyMessage;
  std::string DeleteRequest;
  std::vector<ExportItem> Items;
};

// Nothing when the document does not parse.
std::optional<ExportConfig> ReadExportConfig(const std::filesystem::path& file);

}  // namespace vard99
