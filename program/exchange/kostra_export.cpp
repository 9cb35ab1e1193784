// The exports of each measurement kind.
#include "exchange/kostra_export.h"

#include <QCoreApplication>
#include <QString>
#include <QTime>

#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/library_switches.h"
#include "exchange/kept_folders.h"
#include "measurements/t_mesures.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace fs = std::filesystem;

namespace {

// Pictures are this size unless an item asks for another, up to the largest.
constexpr int kDefaultResolution = 400;
constexpr int kLargestResolution = 1200;
// A walkway picture is always this size.
constexpr int kWalkwayWidth = 1200;
constexpr int kWalkwayHeight = 400;
constexpr const char* kNoExtension = "xxx";
constexpr const char* kFolderName = "link";
constexpr const char* kExportFailed = "Echec à l'exportation !";
constexpr const char* kDataFolderName = "DATA";

// The index is the value of Kind, so the words must stay in the order of that enum: Walkway, the
// third, is "track".
const char* KindWord(int kind) {
  static const char* const words[] = {"static", "dynamic", "track"};
  return words[kind];
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Takes whole numbers from 1 to 1200: "800" gives 800, while an empty text, "0", "1201" and "abc"
// all give 400.
int Resolution(const std::string& text) {
  bool ok = false;
  const int value = QString::fromStdString(text).toInt(&ok);
  return ok && value > 0 && value <= kLargestResolution ? value : kDefaultResolution;
}

// The picture items of a kind: "<kind> carto", "<kind> iso", "<kind> impulse" (the
// last not for a static measurement), with the three letters of their file names.
bool PictureItem(const std::string& name, const std::string& kindWord, bool withImpulse,
                 DisplayMode& mode, std::string& letters) {
  const std::pair<const char*, DisplayMode> pictures[] = {
      {"carto", DisplayMode::Normal},
      {"iso", DisplayMode::Iso},
      {"impulse", DisplayMode::ContactWeighted}};
  for (const auto& [word, pictureMode] : pictures) {
    // Without impulse, "static impulse" matches no picture and the function returns false, leaving
    // mode and letters untouched.
    if (pictureMode == DisplayMode::ContactWeighted && !withImpulse) continue;
    if (name != kindWord + " " + word) continue;
    mode = pictureMode;
    // Skips the kind word and its blank: "static carto" is cut from index 7, which gives "car".
    letters = name.substr(kindWord.size() + 1, 3);
    return true;
  }
  return false;
}

// The 3D view prepared without being shown (mode 0 the whole image, 1 the left foot, 2
// the right foot), its chart saved as a bitmap file: 1 written, else 0.
int32_t Render3D(uint8_t mode, const fs::path& file) {
  // When no renderer is set, no file is written and the result is 0, the same as for a failed
  // rendering.
  const auto& render = CurrentFootprintServices().render3D;
  return render && render(mode, file) ? 1 : 0;
}

// Matrices in text for the "txt" extension, raw bytes for any other.
int32_t MatrixLayout(const std::string& ext) { return ext == "txt" ? 1 : 2; }

}  // namespace

TKostraExport::TKostraExport(TF_Data& data, TMesures& mesures, const Configuration& config)
    : data_(data), mesures_(mesures), config_(config) {
  std::error_code ec;
  // The link folder of the configuration serves only if it exists as a folder; otherwise the
  // default is "link" below the program folder. Begin may still replace either one.
  destination_ = !config.LinkFolder.empty() && fs::is_directory(config.LinkFolder, ec)
                     ? config.LinkFolder
                     : config.ProgramFolder / kFolderName;
}

int32_t TKostraExport::ExportApdPair(const std::string& left, const std::string& right) const {
  VDExportAsAPD(FileName(left).c_str(), 1);
  return VDExportAsAPD(FileName(right).c_str(), 2);
}

int32_t TKostraExport::ExportMatrixPair(const std::string& left, const std::string& right,
                                        const std::string& ext) const {
  VDExportMatrix(FileName(left + "." + ext).c_str(), 1, MatrixLayout(ext));
  return VDExportMatrix(FileName(right + "." + ext).c_str(), 2, MatrixLayout(ext));
}

// Meant to be asked before anything is emptied. The user sees only the general failure message,
// while the log names both the folder and the kept one found in it. Entries left empty in the
// configuration are skipped by KeptFolderWithin.
bool TKostraExport::MayDeleteBelow(const fs::path& folder) const {
  const fs::path kept = KeptFolderWithin(
      folder, {config_.ProgramFolder, platform::resolveNoCase(config_.ProgramFolder, kDataFolderName),
               config_.DataFolder, data_.DataFolder});
  if (kept.empty()) return true;
  WriteAppLog("Export : " + folder.string() + " contient " + kept.string() +
              " : export refusé, rien n'est effacé");
  platform::showMessage(kExportFailed, {}, platform::PromptIcon::Error);
  return false;
}

bool TKostraExport::AsksForSubFolder(const std::string& fileStruct) {
  return fileStruct == "date_patient_id" || fileStruct == "date_patient_name" ||
         fileStruct == "uniq_ident";
}

// Valid only after Begin has set target_ and stamp_. A measurement of 14:05:09 with the suffix
// "_STA_car.bmp" gives "140509_STA_car.bmp" in the target folder.
fs::path TKostraExport::FileName(const std::string& suffix) const {
  return target_ / (stamp_ + suffix);
}

// Prepares destination_, target_ and stamp_, which the item exports rely on. Each refusal returns
// before the Overlays switch is touched, so a caller that gets false must simply return, without
// calling End.
bool TKostraExport::Begin(Kind kind, ExportConfig& config) {
  // A missing document means that no export is wanted and ends quietly; one that cannot be read or
  // parsed is told to the user.
  const auto file = platform::findFileNoCase(config_.ProgramFolder, kExportConfigFile);
  if (!file) return false;
  auto read = ReadExportConfig(*file);
  if (!read) {
    platform::showMessage("Syntax Error; File: " + file->string());
    return false;
  }
  config = std::move(*read);
  qCDebug(lcVardExport).noquote() << " Xml root " + QString::fromStdString(config.RootName);

  std::error_code ec;
  if (!config.DestinationPath.empty() && fs::is_directory(config.DestinationPath, ec))
    destination_ = config.DestinationPath;
  // Only a dynamic export deletes; for the other kinds the delete request has no effect.
  const bool deletes =
      kind == Kind::Dynamic && (config.DeleteRequest == "subdir" || config.DeleteRequest == "root");
  // Checked before MakeTargetFolder, so that a refused destination does not get a new sub-folder.
  if (deletes && !MayDeleteBelow(destination_)) return false;
  const fs::path sub = MakeTargetFolder(config.FileStruct);
  target_ = sub.empty() ? destination_ : destination_ / sub;
  // The sub-folder may be a link that leads elsewhere, and KeptFolderWithin compares real paths,
  // so passing the check on the destination is not enough.
  if (deletes && !MayDeleteBelow(target_)) return false;
  // Switched off for the files of this export and on again in End, so every static or dynamic
  // export that gets past Begin has to reach End.
  if (kind != Kind::Walkway) LibrarySwitches::Set(LibrarySwitch::Overlays, 0);
  // Empties the whole destination, earlier sub-folders included. DeleteFolderContents leaves
  // folders standing, so the target folder just made is still there for the new files.
  if (config.DeleteRequest == "root" && deletes) DeleteFolderContents(destination_);
  // When file_struct asks for no sub-folder, target_ is the destination itself, and that is what
  // is emptied.
  if (config.DeleteRequest == "subdir" && deletes) {
    // Without the sub-folder asked for, its files would be the whole destination's.
    if (sub.empty() && AsksForSubFolder(config.FileStruct))
      WriteAppLog("Export : pas de sous-dossier pour " + config.FileStruct + ", rien n'est effacé");
    else
      DeleteFolderContents(target_);
  }
  qCDebug(lcVardExport).noquote() << QString("Ready to process %1 items to %2")
                                         .arg(config.ChildCount)
                                         .arg(QString::fromStdString(target_.string()));

  const QTime time = QTime::fromString(
      QString::fromStdString(mesures_.Slot(mesures_.CurrentSlot).MeasureTime), "HH:mm:ss");
  // The colons are dropped to suit a file name: "14:05:09" becomes "140509". A time that does not
  // parse gives "000000", so such measurements share their file names.
  stamp_ = time.isValid() ? time.toString("HHmmss").toStdString() : "000000";
  return true;
}

// Runs after all items, so the program notified finds the files already written. A message id that
// is not a number is sent as 0.
void TKostraExport::End(Kind kind, const ExportConfig& config) {
  if (kind == Kind::Walkway) return;
  if (config.HasNotify)
    NotifyWindows(config.NotifyApplication, QString::fromStdString(config.NotifyMessage).toUInt());
  LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
}

// Chooses the items by a loose search in their names; the exact match is left to `exportItem`,
// which returns 0 for a name it does not know. Items without attributes or not enabled are passed
// over.
template <typename ExportOne>
void TKostraExport::ForEachItem(Kind kind, const ExportConfig& config, ExportOne exportItem) {
  const std::string word = KindWord(int(kind));
  for (const ExportItem& item : config.Items) {
    if (!item.HasAttributes || !item.Enabled) continue;
    const bool patient = Contains(item.Name, "patient");
    // An item naming the patient is taken by every kind of export, whatever its kind word.
    if (!patient && !Contains(item.Name, word)) continue;
    std::string ext = item.FileExt;
    if (ext.empty()) {
      // The item is still exported, with "xxx" as its extension, and the log notes it.
      ext = kNoExtension;
      qCDebug(lcVardExport).noquote() << QString("item %1 : extension invalid").arg(item.Position);
    }
    // Named by the stamp alone, such as "140509.ini". The item then goes on to `exportItem` as
    // well, so a name holding both "patient" and a known item would need an exact match there.
    if (patient) WritePatientIni(FileName(".ini"));
    const int32_t result = exportItem(item, ext);
    qCDebug(lcVardExport).noquote() << QString("%1 item  %2 ret code %3")
                                           .arg(item.Position)
                                           .arg(QString::fromStdString(item.Name))
                                           .arg(result);
  }
}

void TKostraExport::ExportStatic() {
  ExportConfig config;
  if (!Begin(Kind::Static, config)) return;
  const int32_t key = mesures_.Slot(mesures_.CurrentSlot).AcqKey;
  ForEachItem(Kind::Static, config, [&](const ExportItem& item, const std::string& ext) {
    const int width = Resolution(item.XRes), height = Resolution(item.YRes);
    qCDebug(lcVardExport).noquote() << QString("resolution %1 x %2").arg(width).arg(height);
    DisplayMode mode{};
    std::string letters;
    // Image 1 and foot 0 are passed for a static picture; the dynamic export passes 1 or 2 for a
    // single foot.
    if (PictureItem(item.Name, "static", false, mode, letters)) {
      const fs::path file = FileName("_STA_" + letters + "." + ext);
      return VDSaveToFile(key, 1, 0, ModeByte(mode), 0, 0, width, height, file.c_str(), 0);
    }
    if (item.Name == "static apd") return ExportApdPair("_SL.apd", "_SR.apd");
    if (item.Name == "static matrix") {
      const fs::path file = FileName("_STA_MAT." + ext);
      return VDExportMatrix(file.c_str(), 0, MatrixLayout(ext));
    }
    if (item.Name == "static 3d") return Render3D(0, FileName("_STA_3d.bmp"));
    return int32_t{0};
  });
  End(Kind::Static, config);
}

// Writes one picture per foot for each image chosen. With 40 images the summary is 41: "all" runs
// from 1 to 41 and writes 82 files, "7" writes image 7 alone, and an empty text, "0" or "99" falls
// back to the summary. `result` keeps the value of the last call, the right foot's.
void TKostraExport::ExportDynamicImages(const ExportItem& item, const std::string& ext, int width,
                                        int height, DisplayMode mode, int32_t& result) {
  const TMesureSlot& slot = mesures_.Slot(mesures_.CurrentSlot);
  const int summary = slot.ImageCount + 1;  // the maximum image
  int first = summary, last = summary;
  if (item.ImgNumber == "all") {
    first = 1;
  } else {
    const int n = QString::fromStdString(item.ImgNumber).toInt();
    if (n >= 1 && n <= summary) first = last = n;
  }
  // PictureItem has matched the name exactly, so three letters do follow the prefix: "dynamic iso"
  // gives "iso".
  const std::string letters = item.Name.substr(std::string("dynamic ").size(), 3);
  for (int image = first; image <= last; ++image) {
    // Lets waiting events be handled between images, as "all" can take many library calls.
    QCoreApplication::processEvents();
    // The summary has no number in its name; image 7 gets "_007", as in "_DL_car_007.bmp".
    const std::string part =
        image == summary ? std::string() : QString::asprintf("_%.3d", image).toStdString();
    for (const auto& [foot, side] : {std::pair<uint8_t, const char*>{1, "_DL_"}, {2, "_DR_"}}) {
      const fs::path file = FileName(side + letters + part + "." + ext);
      result = VDSaveToFile(slot.AcqKey, image, foot, ModeByte(mode), 0, 0, width, height,
                            file.c_str(), 0);
    }
  }
}

void TKostraExport::ExportDynamic() {
  ExportConfig config;
  if (!Begin(Kind::Dynamic, config)) return;
  ForEachItem(Kind::Dynamic, config, [&](const ExportItem& item, const std::string& ext) {
    // Stays 0 for a name that none of the branches knows.
    int32_t result = 0;
    DisplayMode mode{};
    std::string letters;
    if (PictureItem(item.Name, "dynamic", true, mode, letters)) {
      ExportDynamicImages(item, ext, Resolution(item.XRes), Resolution(item.YRes), mode, result);
    } else if (item.Name == "dynamic apd") {
      result = ExportApdPair("_DL.apd", "_DR.apd");
    } else if (item.Name == "dynamic matrix") {
      result = ExportMatrixPair("_DL_MAT", "_DR_MAT", ext);
    } else if (item.Name == "dynamic 3d") {
      // One file per foot, unlike the static and walkway views, which render the whole image with
      // mode 0.
      Render3D(1, FileName("_DL_3d.bmp"));
      result = Render3D(2, FileName("_DR_3d.bmp"));
    }
    return result;
  });
  End(Kind::Dynamic, config);
}

// Pictures come from the slot's current image and foot at a fixed 1200 x 400, so x_res and y_res
// are ignored. Begin leaves the Overlays switch alone for this kind and End would return at once,
// hence no call to it.
void TKostraExport::ExportWalkway() {
  ExportConfig config;
  if (!Begin(Kind::Walkway, config)) return;
  const TMesureSlot& slot = mesures_.Slot(mesures_.CurrentSlot);
  ForEachItem(Kind::Walkway, config, [&](const ExportItem& item, const std::string& ext) {
    DisplayMode mode{};
    std::string letters;
    if (PictureItem(item.Name, "track", true, mode, letters)) {
      const fs::path file = FileName("_TRK_" + letters + "." + ext);
      return VDSaveToFile(slot.AcqKey, slot.CurrentImage, slot.Foot, ModeByte(mode), 0, 0,
                          kWalkwayWidth, kWalkwayHeight, file.c_str(), 0);
    }
    if (item.Name == "track matrix") return ExportMatrixPair("_TRKL_MAT", "_TRKR_MAT", ext);
    if (item.Name == "track 3d") return Render3D(0, FileName("_TRK_3d.bmp"));
    return int32_t{0};
  });
}

}  // namespace vard99
