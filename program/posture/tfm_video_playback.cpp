// The video page's player: loading the measurement's link, synchronising it with the
// pressure images and the video's own commands.
#include <QAbstractButton>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/tfm_video.h"
#include "posture/ui_tfm_video.h"
#include "posture/video_sync.h"
#include "posture/video_window.h"
#include "shell/configuration.h"
#include "shell/main_window_link.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Loads the film or picture linked to the current measurement's foot and keeps the film in step
// with the pressure images. LoadMeasureVideo drives it: it clears the page, reads link and offset
// from the Mesure row, opens the file and seeks to the offset. That offset, syncOffset_, is in
// 100-ns units with 0 meaning not synchronised; SetSynchro changes it and writes it back to the
// row. The player itself counts in milliseconds, so positions are converted on the way in and out.
// Control Tags hold off the change handlers while code sets the controls.
constexpr const char* kMissingFile = "Le fichier n'existe pas. Voulez vous supprimer la référence";
// How long a file may take to open before it counts as unreadable.
constexpr int kOpenWaitMs = 5000;
// Tag of chkSynchro during a load; chkSynchroClick ignores the box while its Tag is above 0.
constexpr int kLoading = 3;

// Buffering and end of media count as open too: a film that has played to its end can still be
// stepped or rewound.
bool Opened(QMediaPlayer::MediaStatus status) {
  return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
         status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::EndOfMedia;
}

}  // namespace

bool TfmVideo::PlaybackActive() const {
  return videoLoaded_ && player_ != nullptr && Opened(player_->mediaStatus());
}

int64_t TfmVideo::VideoPosition() const { return player_->position() * video::kUnitsPerMs; }

int64_t TfmVideo::PlayerPositionMs() const { return player_->position(); }

int64_t TfmVideo::VideoStop() const { return player_->duration() * video::kUnitsPerMs; }

int TfmVideo::StopPlayback() {
  try {
    // Cleared first, so PlaybackActive already answers false to anything that runs while the
    // player stops.
    videoLoaded_ = false;
    player_->stop();
    player_->setSource(QUrl());
    return 0;
  } catch (...) {
    return 1;  // a player that fails to stop leaves the page as it is
  }
}

// The division drops the part below a millisecond: 15,000 units seek to 1 ms.
void TfmVideo::SeekTo(int64_t units) { player_->setPosition(units / video::kUnitsPerMs); }

// Waits for the player's asynchronous loading in a local event loop, so the caller can read the
// duration straight afterwards. Other events of the application are still handled during the wait.
bool TfmVideo::OpenVideo(const QString& path) {
  player_->setSource(QUrl::fromLocalFile(path));
  // The status may already be settled after setSource; no further change would then end the loop
  // before the time limit.
  if (!Opened(player_->mediaStatus()) && player_->mediaStatus() != QMediaPlayer::InvalidMedia) {
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    // The local loop is the connection's context, so the lambda is disconnected when the loop is
    // destroyed and cannot be called with a dead reference.
    connect(player_, &QMediaPlayer::mediaStatusChanged, &wait, [&wait](QMediaPlayer::MediaStatus s) {
      if (Opened(s) || s == QMediaPlayer::InvalidMedia) wait.quit();
    });
    limit.start(kOpenWaitMs);
    wait.exec();
  }
  if (!Opened(player_->mediaStatus())) return false;
  videoLoaded_ = true;
  player_->pause();  // the first frame shows
  return true;
}

void TfmVideo::SeekToImage() {
  const TMesureSlot* s = CurrentSlot();
  if (!PlaybackActive() || s == nullptr) return;
  const int64_t stop = VideoStop();
  const int64_t t = video::ImageVideoTime(s->CurrentImage, msPerImage_, syncOffset_);
  // Pressure images that fall after the end of the film leave the video where it is.
  if (t <= stop) SeekTo(t);
}

// Although const, it moves the shared Mesure cursor, and its callers rely on that to read or write
// the row afterwards. A MeasureKey of 0 means that the slot has no row.
bool TfmVideo::LocateRow() const {
  const TMesureSlot* s = CurrentSlot();
  if (data_ == nullptr || s == nullptr || s->MeasureKey == 0) return false;
  platform::db::Table& mes = data_->tMes;
  // Skips the search when the cursor is already on the right row.
  if (mes.value("PK_MES").asInt64() == s->MeasureKey) return true;
  return mes.locate("PK_MES", platform::db::Value(int64_t{s->MeasureKey}));
}

std::string TfmVideo::LinkOfFoot() const {
  if (!LocateRow()) return {};
  return data_->tMes.value(FootSide() == 2 ? "VIDEO_RIGHT" : "VIDEO_LEFT").asString();
}

bool TfmVideo::WriteRow(int side, const std::string* name, const int64_t* offset) {
  return LocateRow() && WriteCurrentRow(side, name, offset);
}

// A null pointer leaves its field alone, while an empty name clears the link. The row found under
// the cursor is edited as it stands; WriteRow is the variant that locates it first.
bool TfmVideo::WriteCurrentRow(int side, const std::string* name, const int64_t* offset) {
  if (data_ == nullptr) return false;
  platform::db::Table& mes = data_->tMes;
  if (!mes.edit().ok()) return false;
  platform::db::Status written;
  if (name != nullptr) {
    const char* field = side == 2 ? "VIDEO_RIGHT" : "VIDEO_LEFT";
    written = name->empty() ? mes.field(field).clear() : mes.setValue(field, platform::db::Value(*name));
  }
  // The offset is set only if the link was accepted, so the two fields are not half changed. 0 is
  // what LoadMeasureVideo reads as not synchronised.
  if (written.ok() && offset != nullptr)
    written = mes.setValue(side == 2 ? "FLAG2" : "FLAG1",
                           platform::db::Value(video::OffsetFitsField(*offset) ? *offset : int64_t{0}));
  return mes.postOrCancel(written).ok();
}

void TfmVideo::ClearPage() {
  StopPlayback();
  captureFile_.clear();
  syncOffset_ = 0;
  StopAnimation();
  // Tag 1 marks a value set by code: tbVideoChange returns on it instead of seeking.
  footprint::SetTag(ui_->tbDora, 1);
  footprint::SetTag(ui_->tbVideo, 1);
  ui_->tbDora->setValue(0);
  ui_->tbVideo->setValue(0);
  footprint::SetTag(ui_->tbDora, 0);
  footprint::SetTag(ui_->tbVideo, 0);
  for (QWidget* w : {static_cast<QWidget*>(ui_->dpVideo), static_cast<QWidget*>(ui_->VideoWindow),
                     static_cast<QWidget*>(ui_->ImgVideo), static_cast<QWidget*>(ui_->P_CmdVideo),
                     static_cast<QWidget*>(ui_->tbVideo)})
    w->hide();
  ui_->VideoWindow->SetFrame(QImage());
  ui_->ImgVideo->SetFrame(QImage());
  SetMeasureButtons(false);
  playState_ = 1;
  // The overlay drops its measurements and its target with the old frame; LoadMeasureVideo gives
  // it a new target once it knows whether a picture or a film is shown.
  if (TfmToolMesure* tool = Overlay()) {
    tool->ClearItems();
    tool->SetDrawTarget(nullptr);
  }
}

// Rebuilds the page from nothing for the current slot. It leaves early when there is no link or
// when the link is a picture, so what follows those branches applies to films only.
void TfmVideo::LoadMeasureVideo() {
  // The model paints the page's pressure image into its box (a model made after the
  // page, which starts on the acquisition box, learns of it here).
  if (TMesures* m = Mesures()) m->VideoBox = ui_->pbDessin;
  ui_->pbDessin->update();
  ClearPage();
  const TMesureSlot* s = CurrentSlot();
  // Set before the box is touched, so that ticking it from the stored offset is not taken for a
  // user's click that would write a new offset.
  footprint::SetTag(ui_->chkSynchro, kLoading);
  const bool moving = s != nullptr && s->Kind != MeasureKind::Static;
  for (QWidget* w : {static_cast<QWidget*>(ui_->chkSynchro), static_cast<QWidget*>(ui_->B_SyncVideo),
                     static_cast<QWidget*>(ui_->tbDora)})
    w->setEnabled(moving);
  ui_->P_CmdDora->setEnabled(moving);
  ui_->tbDora->setVisible(moving);
  for (QWidget* w : {static_cast<QWidget*>(ui_->sbDoraFirst), static_cast<QWidget*>(ui_->sbDoraPrev),
                     static_cast<QWidget*>(ui_->sbDoraPlay), static_cast<QWidget*>(ui_->sbDoraNext),
                     static_cast<QWidget*>(ui_->sbDoraLast)})
    w->setVisible(moving);

  // Name, offset and image timing by kind.
  std::string name;
  int32_t stored = 0;
  const int side = FootSide();
  doraImageCount_ = 0;
  doraTotalMs_ = 0;
  if (s != nullptr && s->AcqKey != 0 && LocateRow()) {
    platform::db::Table& mes = data_->tMes;
    name = mes.value(side == 2 ? "VIDEO_RIGHT" : "VIDEO_LEFT").asString();
    // Read as 32 bits, which in 100-ns units reach about 214 seconds of film.
    stored = static_cast<int32_t>(mes.value(side == 2 ? "FLAG2" : "FLAG1").asInt64());
    if (s->Kind == MeasureKind::Dynamic) {
      // For a dynamic measurement only the foot's images up to the last valid one count, and the
      // duration shrinks in proportion. With 900 ms over 60 images and 40 of them valid, the total
      // is 600 ms and msPerImage_ becomes 15.
      doraImageCount_ = VDGetLastValidImgDyn(static_cast<uint8_t>(side));
      if (s->ImageCount != 0)
        doraTotalMs_ = static_cast<int32_t>(std::nearbyint(double(s->DurationMs) / s->ImageCount * doraImageCount_));
    } else {
      doraImageCount_ = s->ImageCount;
      doraTotalMs_ = s->DurationMs;
    }
    // A walkway's link counts only when its file is there.
    if (s->Kind == MeasureKind::Walkway &&
        (!video::IsBareFileName(name) || !std::filesystem::exists(config_.MoviesFolder / name)))
      name.clear();
  }
  if (doraImageCount_ != 0) msPerImage_ = float(doraTotalMs_) / float(doraImageCount_);
  ui_->tbDora->setMaximum(doraImageCount_);
  // At least 1, since fewer than five images would give an interval of 0; 40 images give 8.
  ui_->tbDora->setTickInterval(std::max(1, doraImageCount_ / 5));

  // A link that names no file of the movies folder: the user may drop it. A name that is
  // not a bare file name never reaches outside the folder.
  const std::filesystem::path full = config_.MoviesFolder / (video::IsBareFileName(name) ? name : std::string());
  if (!name.empty() && (!video::IsBareFileName(name) || !std::filesystem::is_regular_file(full))) {
    const std::string shown = video::IsBareFileName(name) ? full.string() : name;
    if (!platform::askOkCancel(std::string(kMissingFile) + ": " + shown)) return;
    const std::string none;
    const int64_t zero = 0;
    // Link and offset go together: an offset has no meaning without its film. With the name then
    // emptied, the page continues as for a foot without a link.
    WriteRow(side, &none, &zero);
    name.clear();
  }
  if (name.empty() || s == nullptr || s->AcqKey == 0) {
    ui_->chkSynchro->setChecked(false);
    ui_->chkSynchro->setEnabled(false);
    footprint::SetTag(ui_->chkSynchro, 0);
    ui_->B_SyncVideo->setChecked(false);
    ui_->B_SyncVideo->setEnabled(false);
    ui_->eVideoFileName->clear();
    ui_->videoTime->clear();
    return;
  }
  ui_->dpVideo->show();
  SetMeasureButtons(true);
  ui_->eVideoFileName->setText(QString::fromStdString(name));
  const QString path = QString::fromStdString(full.string());

  // A picture has no timeline, so synchronising is switched off and the overlay measures on
  // ImgVideo.
  if (video::IsPictureName(name)) {
    ui_->ImgVideo->show();
    ui_->ImgVideo->SetFrame(QImage(path));
    if (TfmToolMesure* tool = Overlay()) tool->SetDrawTarget(ui_->ImgVideo);
    ui_->chkSynchro->setChecked(false);
    ui_->chkSynchro->setEnabled(false);
    footprint::SetTag(ui_->chkSynchro, 0);
    ui_->videoTime->clear();
    return;
  }

  ui_->VideoWindow->show();
  ui_->P_CmdVideo->show();
  ui_->tbVideo->show();
  if (TfmToolMesure* tool = Overlay()) tool->SetDrawTarget(ui_->VideoWindow);
  OpenVideo(path);

  const video::LoadedOffset loaded = video::OffsetFromStored(stored, full.string());
  syncOffset_ = loaded.offset;
  // The stored value may need converting; the converted offset is saved so that the row and the
  // page agree.
  if (loaded.writeBack) WriteRow(side, nullptr, &syncOffset_);

  const int64_t stop = VideoStop();
  // An offset past the end cannot belong to this film: 25,000,000 units (2.5 s) against a film of
  // 20,000,000 (2 s) shows as not synchronised. Only the member is reset here, the row keeps its
  // value.
  const bool synchronised = syncOffset_ != 0 && syncOffset_ <= stop;
  if (!synchronised) syncOffset_ = 0;
  ui_->chkSynchro->setChecked(synchronised);
  ui_->B_SyncVideo->setChecked(synchronised);

  // The offset is matched to the start of the pressure images, so the slot goes back to image 1,
  // and for a dynamic measurement its partner foot does too.
  if (TMesures* m = Mesures()) {
    TMesureSlot& slot = m->Slot(m->CurrentSlot);
    slot.CurrentImage = 1;
    if (slot.Kind == MeasureKind::Dynamic) m->Slot(TMesures::Partner(m->CurrentSlot)).CurrentImage = 1;
  }
  SeekTo(syncOffset_);
  footprint::SetTag(ui_->tbVideo, 1);
  ui_->tbVideo->setValue(video::BarPosition(syncOffset_, stop, ui_->tbVideo->maximum()));
  footprint::SetTag(ui_->tbVideo, 0);
  UpdateTimes();
  // A synchronised film follows the pressure images, so its own commands and bar are hidden.
  ui_->P_Video_Anime->setVisible(!synchronised);
  ui_->tbVideo->setVisible(!synchronised);
  footprint::SetTag(ui_->chkSynchro, 0);
}

// Switching on takes the instant the film stands at as the offset; switching off stores 0. The
// animation is stopped first so that the position read is a steady one.
void TfmVideo::SetSynchro(bool on) {
  StopAnimation();
  ui_->P_Video_Anime->setVisible(!on);
  ui_->tbVideo->setVisible(!on);
  int64_t offset = 0;
  if (on && PlaybackActive()) offset = VideoPosition();
  // The commands and the bar were hidden above, so a refused offset has to bring them back and
  // untick both controls.
  if (!video::OffsetFitsField(offset)) {
    platform::showMessage("Cet instant de la vidéo est trop loin pour être synchronisé.", {},
                          platform::PromptIcon::Warning);
    ui_->chkSynchro->setChecked(false);
    ui_->B_SyncVideo->setChecked(false);
    ui_->P_Video_Anime->show();
    ui_->tbVideo->show();
    return;
  }
  syncOffset_ = offset;
  WriteRow(FootSide(), nullptr, &syncOffset_);
}

// The box and the B_SyncVideo button are two views of one state; each handler copies its own state
// to the other before calling SetSynchro.
void TfmVideo::chkSynchroClick() {
  if (footprint::TagOf(ui_->chkSynchro) > 0) return;
  ui_->B_SyncVideo->setChecked(ui_->chkSynchro->isChecked());
  SetSynchro(ui_->chkSynchro->isChecked());
}

void TfmVideo::B_SyncVideoClick() {
  ui_->chkSynchro->setChecked(ui_->B_SyncVideo->isChecked());
  SetSynchro(ui_->B_SyncVideo->isChecked());
}

void TfmVideo::VideoCmd(int tag) {
  if (!PlaybackActive()) return;
  // Every command starts from a paused film, so the steps count from a fixed position. For
  // play/pause this call is already the whole of the pause.
  player_->pause();
  const int64_t position = VideoPosition(), stop = VideoStop();
  switch (tag) {
    case 1: SeekTo(0); break;
    case 2: SeekTo(video::StepBack(position)); break;
    case 4: SeekTo(video::StepOn(position, stop)); break;
    case 5: SeekTo(stop); break;
    default: break;
  }
  // Tags 3 and 6 toggle on playState_, where 2 is playing and 1 paused. The other commands leave
  // the film paused.
  if (tag == 3 || tag == 6) {
    if (playState_ == 2) {
      playState_ = 1;
      ui_->sbVideoPlay->setText(QStringLiteral("▶"));
      ui_->sbVideoPlay->setToolTip(QStringLiteral("Lecture"));
    } else {
      playState_ = 2;
      player_->play();
      ui_->sbVideoPlay->setText(QStringLiteral("❚❚"));
      ui_->sbVideoPlay->setToolTip(QStringLiteral("Pause"));
    }
  } else {
    playState_ = 1;
  }
  UpdateTimes();
}

void TfmVideo::tbVideoChange() {
  // Only a move by the user should seek: during playback, under synchronisation or with Tag 1 the
  // bar is not the one in charge.
  if (playState_ == 2 || ui_->chkSynchro->isChecked() || !PlaybackActive() || footprint::TagOf(ui_->tbVideo) == 1)
    return;
  const int64_t stop = VideoStop();
  // Worked in double so that the fraction survives: a bar at 50 of 200 on a 4-second film
  // (40,000,000 units) gives 10,000,000, or 1 second.
  const int64_t position =
      static_cast<int64_t>(double(ui_->tbVideo->value()) / ui_->tbVideo->maximum() * double(stop));
  SeekTo(position);
  ui_->videoTime->setText(QString::fromStdString(video::VideoTimeText(position, stop)));
  ui_->VideoWindow->SetGrid(ui_->cbGrid->isChecked());
}

}  // namespace vard99
