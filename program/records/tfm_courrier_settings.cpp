// TfmCourrier's settings: section [Courrier] of the main settings file, read at creation
// and written back at the end, only when that file exists.
#include <filesystem>

#include "platform/ini.h"
#include "records/courrier_ruler.h"
#include "records/tfm_courrier.h"
#include "shell/configuration.h"
#include "ui_tfm_courrier.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Courrier";

}  // namespace

// Without a program folder or settings file the widgets keep the state set by the form. The error
// code overload keeps a failing file check from throwing.
void TfmCourrier::ReadSettings() {
  const fs::path file = config_.ProgramSettings();
  std::error_code ec;
  if (config_.ProgramFolder.empty() || !fs::exists(file, ec)) return;
  platform::IniFile ini(file);
  ui_->ImgSize->setChecked(ini.readBool(kSection, "ImgSize", false));
  ui_->FirstInd->move(ini.readInteger(kSection, "FirstInd", kFirstIndDefault), ui_->FirstInd->y());
  ui_->LeftInd->move(ini.readInteger(kSection, "LeftInd", kLeftIndDefault), ui_->LeftInd->y());
  // Only the right marker is limited on reading: a stored position beyond kRightIndStoredMost is
  // pulled back to it.
  ui_->RightInd->move(
      std::min(ini.readInteger(kSection, "RightInd", kRightIndDefault), kRightIndStoredMost),
      ui_->RightInd->y());
}

// Runs from the destructor and stores marker positions as pixels, not the indents derived from
// them. It repeats the check made on reading, so a missing file is not created.
void TfmCourrier::WriteSettings() {
  const fs::path file = config_.ProgramSettings();
  std::error_code ec;
  if (config_.ProgramFolder.empty() || !fs::exists(file, ec)) return;
  platform::IniFile ini(file);
  ini.writeBool(kSection, "ImgSize", ui_->ImgSize->isChecked());
  ini.writeInteger(kSection, "FirstInd", ui_->FirstInd->x());
  ini.writeInteger(kSection, "LeftInd", ui_->LeftInd->x());
  ini.writeInteger(kSection, "RightInd", ui_->RightInd->x());
}

}  // namespace vard99
