// The main window's export after each acquisition of edition 7 into the folder an outside
// program watches.
#include <QApplication>
#include <system_error>

#include "platform/prompt.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "exchange/link_folder_export.h"
#include "exchange/partner_programs.h"
#include "measurements/t_mesures.h"
#include "main_window/tfm_vard_main.h"
#include "records/tfm_export.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kExportFailed = "Echec à l'exportation !";
// Images of the small posture-plate pictures: 8192 bytes.
constexpr int32_t kSmallImageBytes = 8192;

// A width of 0 means that the kind has no pictures, and the picture loop is then skipped.
struct Picture {
  int width = 0, height = 0;
};

}  // namespace

void TfmVardMain::ExportToLinkFolder() {
  // The flag keeps a second export from starting while this one is emptying and filling the same
  // folders.
  if (LinkExportBusy || !mesures_) return;
  LinkExportBusy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Each exit after the flag is set must call this, otherwise the wait cursor stays and later
  // exports are refused.
  const auto done = [this] {
    LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
    QApplication::restoreOverrideCursor();
    LinkExportBusy = false;
  };
  namespace fs = std::filesystem;
  const fs::path link = config_.ProgramFolder / "link";
  const fs::path folder = LinkExportFolder(config_.ProgramSettings(), config_.ProgramFolder);
  std::error_code ec;
  // The folder is created only if it may be emptied. The creation's own result is not used: what
  // counts is that a folder is there afterwards.
  if (!MayEmptyFolder(folder, config_.ProgramFolder) ||
      (fs::create_directories(folder, ec), !fs::is_directory(folder, ec))) {
    done();
    platform::showMessage(kExportFailed, {}, platform::PromptIcon::Error);
    return;
  }
  // The link folder is emptied too, because what it holds is copied into the watched folder
  // further down and old files would go along.
  DeleteExportedFiles(link);
  DeleteExportedFiles(folder);
  LibrarySwitches::Set(LibrarySwitch::Overlays, 0);

  const TMesureSlot& slot = mesures_->Slot(mesures_->CurrentSlot);
  std::string prefix;
  Picture picture;
  switch (slot.Kind) {
    case MeasureKind::Walkway:
      prefix = "Trk_";
      picture = {900, 300};
      break;
    case MeasureKind::Posture:
      prefix = "Pos_";
      // An image of 8192 bytes gives a picture of 800 by 400, and any other size gives 400 by 400.
      picture = VDSize(slot.AcqKey) == kSmallImageBytes ? Picture{800, 400} : Picture{400, 400};
      break;
    case MeasureKind::Dynamic:
      // The prefix stays empty, since the dynamic pictures take their DynRF_ and DynLF_ names in
      // the loop.
      picture = {400, 400};
      break;
    default:
      break;  // "S" and "C": no pictures
  }
  bool failed = false;
  const std::string base = folder.string() + "/";
  const std::string& ext = config_.ExportImageExtension;
  if (picture.width > 0) {
    for (int32_t i = 1; i <= slot.ImageCount; ++i) {
      const auto save = [&](uint8_t foot, const std::string& name) {
        // A picture that fails is only noted, so the remaining files are still written and one
        // message at the end covers them all.
        if (VDSaveToFile(slot.AcqKey, i, foot, ModeByte(slot.DisplayMode), 0, 0, picture.width,
                         picture.height, name.c_str(), 0) != 1)
          failed = true;
      };
      if (slot.Kind == MeasureKind::Dynamic) {
        // Each dynamic image gives two files: image 7 is saved as DynRF_0007 for foot 2 and
        // DynLF_0007 for foot 1, plus the extension.
        save(2, base + QString::asprintf("DynRF_%.4d", i).toStdString() + ext);
        save(1, base + QString::asprintf("DynLF_%.4d", i).toStdString() + ext);
      } else {
        save(0, base + prefix + QString::asprintf("%.4d", i).toStdString() + ext);
      }
    }
  }
  // The overlays come back on here and not only in done(), so the library's standard export below
  // runs with them.
  LibrarySwitches::Set(LibrarySwitch::Overlays, 1);
  // The library's standard matrices and pictures go into the link folder, copied below.
  VDExportMatrixDyn(2);
  if (!CopyExportedFiles(link, folder)) failed = true;
  // The current examination's exchange file, linked to the file's own patient row.
  if (data_ != nullptr && data_->tExa.isOpen() && !data_->tExa.isEmpty()) {
    TfmExport exporter(config_, *data_, this);
    // Only -2 counts as a failure here; other results leave the flag alone.
    if (exporter.ExportExam(folder, 0, data_->tExa.field("PK_EXA").asInt64()) == -2) failed = true;
  }
  // The report of the kind, printed into the folder.
  const char* report = slot.Kind == MeasureKind::Posture   ? "ppPosturo"
                       : slot.Kind == MeasureKind::Dynamic ? "ppDyn2"
                       : slot.Kind == MeasureKind::Walkway ? "ppDRDetail"
                                                           : nullptr;
  const char* reportFile = slot.Kind == MeasureKind::Posture   ? "POS_Report.pdf"
                           : slot.Kind == MeasureKind::Walkway ? "TRK_Report.pdf"
                                                               : "DYN_Report.pdf";
  VardApplication* app = VardApplication::Instance();
  if (report != nullptr && app != nullptr && app->Print() != nullptr &&
      !app->Print()->Reports().PrintToPdf(QString::fromLatin1(report),
                                         QString::fromStdString((folder / reportFile).string())))
    failed = true;
  // The partner is told after the files are written, so that it does not read a half-filled
  // folder.
  NotifyPartnerWindows(config_);
  done();
  if (failed) platform::showMessage(kExportFailed, {}, platform::PromptIcon::Error);
}

}  // namespace vard99
