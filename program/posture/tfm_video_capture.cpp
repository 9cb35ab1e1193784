// The video page's recordings and links: the Record and Stop buttons, the automatic
// capture during an acquisition, linking an existing file, and storing a file in the
// movies folder under the measurement's name.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <system_error>

#include "measurements/t_mesures.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "posture/tfm_video.h"
#include "posture/ui_tfm_video.h"
#include "posture/video_capture.h"
#include "posture/video_sync.h"
#include "posture/video_window.h"
#include "shell/configuration.h"
#include "shell/main_window_link.h"
#include "shell/video_print.h"
#include "shell/tf_data.h"
#include "shell/tfm_display.h"

namespace vard99 {

namespace {

// Brings films and pictures to a measurement's foot and prints the frame. The Record button
// previews, then records to a capture file in the program folder; the Stop button passes that file
// to StoreVideo, which copies it into the movies folder and writes the link, and LoadMeasureVideo
// then shows the result. Linking an existing file joins the same path at StoreVideo. During an
// acquisition, StartCapture, SetImpactTime and StopCapture only leave a capture file and the
// impact offsets in members. StoreVideo writes to the row under the Mesure cursor, so LocateRow
// must come before it on this page.
constexpr const char* kReplaceFilm = "Un film existe pour cette mesure. Confirmez l'effacement";
constexpr const char* kStartRecording = "Cliquez sur Ok pour démarrer l'enregistrement";
constexpr const char* kStoring = "Compression et enregistrement des vidéos en cours ... Patientez";
constexpr const char* kCopyFailed = "La vidéo n'a pas pu être copiée dans le dossier des films : ";
constexpr const char* kPictureFilter = "Tout (*.jpg *.jpeg *.bmp);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)";
constexpr const char* kVideoFilter =
    "Vidéo AVI (*.avi);;Vidéo MOV (*.mov);;Vidéo MP4 (*.mp4);;Vidéo WMV (*.wmv);;All types (*)";
// The capture files of the program folder.
constexpr const char* kLeftCapture = "_left.avi";
constexpr const char* kRightCapture = "_right.avi";

// The main window's live preview beside the acquisition picture, or nullptr.
VideoWindow* MainVideoPreview() {
  const MainWindowControls* main = footprint::MainControls();
  return main != nullptr ? main->VideoPreview() : nullptr;
}

}  // namespace

// Works on whatever row the Mesure cursor is on and does not look for the current slot's row
// itself. The stored name is built from the row's acquisition key, the side and the source's
// extension.
bool TfmVideo::StoreVideo(const std::filesystem::path& file, int side, bool deleteSource) {
  if (data_ == nullptr || data_->tMes.isEmpty()) return false;
  const int64_t acquisition = data_->tMes.value("FK_DAT").asInt64();
  const std::string name = video::StoredVideoName(acquisition, side, file.extension().string());
  const std::filesystem::path target = config_.MoviesFolder / name;
  // Copied under a passing name and renamed: a failed copy leaves neither a half file
  // nor a link to one, and the recording stays where it was.
  std::filesystem::path passing = target;
  passing += ".part";
  std::error_code error;
  std::filesystem::create_directories(config_.MoviesFolder, error);
  // A failure to create the folder is dropped here because the copy that follows would then fail
  // too and report it.
  error.clear();
  if (!std::filesystem::copy_file(file, passing, std::filesystem::copy_options::overwrite_existing, error) || error) {
    std::error_code ignored;
    std::filesystem::remove(passing, ignored);
    platform::showMessage(kCopyFailed + target.string() + " (" + error.message() + ")", {},
                          platform::PromptIcon::Error);
    return false;
  }
  // The rename replaces an older film of the same name in one step. It also lets the user pick the
  // file that is already stored under this name, since its content was first copied to the .part
  // file.
  std::filesystem::rename(passing, target, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(passing, ignored);
    platform::showMessage(kCopyFailed + target.string() + " (" + error.message() + ")", {},
                          platform::PromptIcon::Error);
    return false;
  }
  // The source goes only once the target is in place; a failure to remove it does not stop the
  // link from being written.
  if (deleteSource) std::filesystem::remove(file, error);
  QCoreApplication::processEvents();
  // The null offset leaves the foot's stored offset field as it is.
  return WriteCurrentRow(side, &name, nullptr);
}

void TfmVideo::B_Video_RecClick(QObject*) {
  if (!capture_ || videoDevices_.isEmpty()) return;
  StopAnimation();
  if (!LinkOfFoot().empty() && !platform::askOkCancel(kReplaceFilm)) {
    RefreshFrame();
    return;
  }
  captureFile_ = config_.ProgramFolder / kLeftCapture;
  // The player lets go of its film before the camera preview takes over the same VideoWindow.
  StopPlayback();
  ui_->dpVideo->show();
  ui_->VideoWindow->show();
  ui_->ImgVideo->hide();
  capture_->Preview(ui_->VideoWindow);
  if (!platform::askOkCancel(kStartRecording)) {
    capture_->Stop();
    // Reloading brings back the linked film and, through ClearPage, empties captureFile_, so a
    // later Stop finds no recording to store.
    LoadMeasureVideo();
    return;
  }
  if (!capture_->Record(captureFile_)) {
    capture_->Stop();
    LoadMeasureVideo();
    return;
  }
  ui_->P_CmdVideo->show();
  timerTemps_->start();
  ui_->SH_Rec->show();
  SetRecordButtons(true);
  ui_->P_Video_Anime->setEnabled(false);
}

// Ends a recording made with the Record button and stores it for the foot shown. The buttons are
// reset even when there was no file to store.
void TfmVideo::B_Video_StopRecClick(QObject*) {
  timerTemps_->stop();
  if (capture_) capture_->Stop();
  if (!captureFile_.empty() && std::filesystem::exists(captureFile_)) {
    auto* wait = new TfmDisplay(config_);  // frees itself when closed
    wait->Show(QString::fromUtf8(kStoring), false);
    // Locating first puts the Mesure cursor on the current slot's row. If the copy fails, the
    // recording stays in the program folder.
    if (LocateRow()) StoreVideo(captureFile_, FootSide(), true);
    wait->close();
    LoadMeasureVideo();
  }
  ui_->SH_Rec->hide();
  SetRecordButtons(false);
  ui_->P_Video_Anime->setEnabled(true);
}

void TfmVideo::StartCapture(int side) {
  if (!capture_ || videoDevices_.isEmpty()) return;
  VideoWindow* preview = MainVideoPreview();
  if (preview != nullptr) preview->show();
  captureFile_ = config_.ProgramFolder / (side == 2 ? kRightCapture : kLeftCapture);
  if (preview != nullptr) capture_->Preview(preview);
  // Stays false when the camera could not start, and StopCapture then has nothing to stop.
  capturing_ = capture_->Record(captureFile_);
}

// Turns the impact's tick count into an offset from the start of the capture, in 100-ns units.
// With a start at 0xFFFFFF00 and a tick of 0x100, the 32-bit difference is 0x200, so 512 ms or
// 5,120,000 units.
void TfmVideo::SetImpactTime(int side, qint64 tick) {
  // Tick counts wrap: the difference is taken on 32 bits.
  const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(tick) - captureStartTick_);
  const int64_t offset = int64_t{elapsed} * video::kUnitsPerMs;
  if (side == 2) {
    rightImpactOffset_ = offset;
  } else {
    leftImpactOffset_ = offset;
  }
}

void TfmVideo::StopCapture() {
  // A recording begun with the Record button does not set capturing_, so the acquisition's stop
  // leaves it running.
  if (!capture_ || !capturing_) return;
  capturing_ = false;
  capture_->Stop();
  if (VideoWindow* preview = MainVideoPreview()) preview->hide();
}

void TfmVideo::B_LoadVideoClick(QObject* sender) {
  const bool picture = footprint::TagOf(sender) == 1;
  StopAnimation();
  if (!LinkOfFoot().empty() && !platform::askOkCancel(kReplaceFilm)) {
    RefreshFrame();
    return;
  }
  platform::FileQuestion question;
  std::string chosen;
  bool ok = false;
  if (picture) {
    question.folder = config_.DocumentsFolder.string();
    question.filter = kPictureFilter;
    ok = platform::askFileName(question, chosen);
  } else {
    question.folder = config_.MoviesFolder.string();
    question.filter = kVideoFilter;
    question.defaultSuffix = "avi";
    ok = data_ != nullptr ? data_->OpenDial(question, chosen) : platform::askFileName(question, chosen);
  }
  // The row is located after the dialog closes, because StoreVideo writes wherever the Mesure
  // cursor stands at that moment.
  if (ok && !chosen.empty() && LocateRow()) {
    StoreVideo(chosen, FootSide(), false);
    syncOffset_ = 0;
    ui_->chkSynchro->setChecked(false);
    ui_->B_SyncVideo->setChecked(false);
    LoadMeasureVideo();
  }
  FocusBack();
}

void TfmVideo::B_Video_PrintClick(QObject*) {
  StopAnimation();
  const VideoPrint& print = CurrentVideoPrint();
  // Without a print function nothing has been disabled yet, so there is nothing to restore.
  if (!print) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ui_->B_Video_Print->setEnabled(false);
  footprint::EnableMain(MainButton::VideoPrint, false);
  // The grid is taken off while the frame is printed and then put back as the user had it. Both
  // print buttons stay disabled meanwhile, so a second print cannot be started from them.
  const bool grid = ui_->cbGrid->isChecked();
  ui_->cbGrid->setChecked(false);
  ui_->VideoWindow->SetGrid(false);
  print(this);
  ui_->cbGrid->setChecked(grid);
  ui_->VideoWindow->SetGrid(grid);
  ui_->B_Video_Print->setEnabled(true);
  footprint::EnableMain(MainButton::VideoPrint, true);
  QGuiApplication::restoreOverrideCursor();
  FocusBack();
}

}  // namespace vard99
