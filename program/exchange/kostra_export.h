// TKostraExport: the automatic export of the measurement just recorded (the current slot
// of the loaded measurements, the current patient and examination rows) into files for
// an outside program, driven by "exportcfg.xml" in the program folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "exchange/kostra_export_config.h"
#include "shell/display_mode.h"

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TKostraExport {
 public:
  TKostraExport(TF_Data& data, TMesures& mesures, const Configuration& config);

  void ExportStatic();
  void ExportDynamic();
  void ExportWalkway();
  void ExportPosture() {}

  // Helpers.
  // The sub-folder of `fileStruct` below the destination, created when missing; empty
  // when none is asked for or it cannot be made.
  std::filesystem::path MakeTargetFolder(const std::string& fileStruct);
  void WritePatientIni(const std::filesystem::path& file);
  // The message to every program on the bus whose name holds the text, whatever its
  // case: true when one got it.
  bool NotifyWindows(const std::string& application, uint32_t message);
  // Every file below `folder` goes; folders stay, links are removed and never followed.
  static void DeleteFolderContents(const std::filesystem::path& folder);
  // False, with the failure told and the reason logged, when `folder` is or holds the
  // home folder, DATA, the database's folder or the user's home.
  bool MayDeleteBelow(const std::filesystem::path& folder) const;
  // The sub-folder kinds of `file_struct`; any other value asks for none.
  static bool AsksForSubFolder(const std::string& fileStruct);

 private:
  enum class Kind { Static, Dynamic, Walkway };
  // The common start: the document read and the configuration applied; false when
  // nothing is to be exported.
  bool Begin(Kind kind, ExportConfig& config);
  void End(Kind kind, const ExportConfig& config);
  // The items of the kind in document order; `exportItem` writes one and returns the
  // result of its last library call.
  template <typename ExportOne>
  void ForEachItem(Kind kind, const ExportConfig& config, ExportOne exportItem);
  void ExportDynamicImages(const ExportItem& item, const std::string& ext, int width, int height,
                           DisplayMode mode, int32_t& result);
  // The left (side 1) then the right (side 2) file of a library export of the held
  // acquisition: the result of the second call.
  int32_t ExportApdPair(const std::string& left, const std::string& right) const;
  int32_t ExportMatrixPair(const std::string& left, const std::string& right,
                           const std::string& ext) const;
  // destination/sub-folder/stamp + `suffix`.
  std::filesystem::path FileName(const std::string& suffix) const;

  TF_Data& data_;
  TMesures& mesures_;
  const Configuration& config_;
  std::filesystem::path destination_;  // the default until the configuration names one
  std::filesystem::path target_;       // destination plus sub-folder, during an export
  std::string stamp_;
};

}  // namespace vard99
