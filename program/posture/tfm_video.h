// The video page: the pressure image of the current slot beside the video or picture
// linked to that measurement and foot. A video may be synchronised with the pressure
// images, so that stepping or animating them moves the video to the same instant. The
// page records from a camera on its own Record button and during an acquisition, links
// an existing file, draws a grid, prints the frame and hosts the measuring overlay.
// Docked on the main window's video page, or a free window for the video edition.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/named_controls.h"

class QMediaPlayer;
class QTimer;

namespace Ui {
class TfmVideo;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;
struct TMesureSlot;
class TfmToolMesure;
class VideoCapture;
class VideoWindow;

class TfmVideo : public QWidget, public OwnControls<TfmVideo> {
  Q_OBJECT

 public:
  explicit TfmVideo(Configuration& config, TF_Data* data = nullptr, QWidget* parent = nullptr);
  ~TfmVideo() override;

  // The model the page shows; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  TMesures* Mesures() const;
  // The capture source; tests give a simulated one.
  void SetCapture(std::unique_ptr<VideoCapture> capture);

  // The main window's page change: entering or leaving the video page.
  Q_INVOKABLE void SwitchPage(bool entering);
  // The main window's animation runs (2) or stops (1): the play button follows.
  Q_INVOKABLE void SetPlaying(int state);
  // The acquisition's broadcasts: capture start, impact of a foot, capture stop.
  Q_INVOKABLE void StartCapture(int side);
  Q_INVOKABLE void SetImpactTime(int side, qint64 tick);
  Q_INVOKABLE void StopCapture();
  // The animation timer's image: the video follows when synchronised; the times show.
  Q_INVOKABLE void SeekToImage();
  Q_INVOKABLE void UpdateTimes();
  // (Re)loads the current measurement's video or picture.
  Q_INVOKABLE void LoadMeasureVideo();
  // The free window of the video edition.
  Q_INVOKABLE void ShowModal();
  Q_INVOKABLE void FormResize();
  // 0 after stopping and clearing the player, 1 when that failed.
  Q_INVOKABLE int StopPlayback();
  // Copies `file` into the movies folder under the name of the measurement row under the
  // Mesure cursor and links it to the foot; false (nothing linked, the file kept, the
  // user told) when the copy failed.
  bool StoreVideo(const std::filesystem::path& file, int side, bool deleteSource);
  // The row under the Mesure cursor takes the link and, when given, the offset of the
  // foot side; an offset that does not fit the field is stored as not synchronised.
  bool WriteCurrentRow(int side, const std::string* name, const int64_t* offset);

  // The tool-bar buttons; a sender's Tag 1 links a picture rather than a video.
  Q_INVOKABLE void B_LoadVideoClick(QObject* sender);
  Q_INVOKABLE void B_Video_RecClick(QObject* sender);
  Q_INVOKABLE void B_Video_StopRecClick(QObject* sender);
  Q_INVOKABLE void B_Video_PrintClick(QObject* sender);
  Q_INVOKABLE void B_Video_MesureClick(QObject* sender);

  // Pressure image commands (1 first, 2 back, 3 play, 4 on, 5 last) and video commands.
  void DoraCmd(int tag);
  void VideoCmd(int tag);
  void tbDoraChange();
  void tbVideoChange();
  void chkSynchroClick();
  void B_SyncVideoClick();
  void cbGridClick();
  void B_GrilleClick();
  void tbSpeedChange();
  // The current video position becomes the offset (on), or the offset is dropped.
  void SetSynchro(bool on);
  void RefreshFrame();

  int64_t SyncOffset() const { return syncOffset_; }
  float MsPerImage() const { return msPerImage_; }
  int32_t DoraImageCount() const { return doraImageCount_; }
  int32_t DoraTotalMs() const { return doraTotalMs_; }
  int PlayState() const { return playState_; }
  const QStringList& VideoDevices() const { return videoDevices_; }
  const QStringList& AudioDevices() const { return audioDevices_; }
  int64_t LeftImpactOffset() const { return leftImpactOffset_; }
  int64_t RightImpactOffset() const { return rightImpactOffset_; }
  void ResetImpactOffsets() { leftImpactOffset_ = rightImpactOffset_ = 0; }
  const std::filesystem::path& CaptureFile() const { return captureFile_; }
  // The player has a video loaded.
  bool PlaybackActive() const;
  int64_t VideoPosition() const;  // 100-ns units
  int64_t VideoStop() const;
  QMediaPlayer* Player() const { return player_; }
  // Where the player stands, ms.
  int64_t PlayerPositionMs() const;
  VideoWindow* Frame() const;
  TfmToolMesure* Overlay() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void ListDevices();
  TMesureSlot* CurrentSlot() const;
  int FootSide() const;  // 2 for the right foot of a pair, else 1
  // The measurement row of the current slot, under the Mesure cursor; false when none.
  bool LocateRow() const;
  std::string LinkOfFoot() const;
  // The row's link and offset fields of the foot side.
  bool WriteRow(int side, const std::string* name, const int64_t* offset);
  bool OpenVideo(const QString& path);
  void SeekTo(int64_t units);
  void UpdateVideoPosition();
  void ClearPage();
  void SetMeasureButtons(bool on);
  void SetRecordButtons(bool recording);
  void StopAnimation();
  void FocusBack();
  void pbDessinPaint();

  Configuration& config_;
  TF_Data* data_ = nullptr;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TfmVideo> ui_;
  QMediaPlayer* player_ = nullptr;
  std::unique_ptr<VideoCapture> capture_;
  QTimer* timerTemps_ = nullptr;
  QTimer* tmVideo_ = nullptr;
  std::filesystem::path captureFile_;
  int64_t syncOffset_ = 0;
  float msPerImage_ = 0;
  int32_t doraImageCount_ = 0;
  int32_t doraTotalMs_ = 0;
  uint32_t captureStartTick_ = 0;
  int playState_ = 1;
  QStringList audioDevices_, videoDevices_;
  int64_t leftImpactOffset_ = 0, rightImpactOffset_ = 0;
  int32_t savedImage_ = 1;
  bool videoLoaded_ = false;
  bool capturing_ = false;
};

}  // namespace vard99
