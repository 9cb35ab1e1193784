/*
 * Runs the page that sets the pressure images of the current measurement beside its video. It
 * works either docked in the main window or, in the video edition, as a window of its own, so many
 * button states are mirrored to the main window. Commands and slider moves change CurrentImage in
 * the measurement slot, refresh the view, move the video along when synchronisation is ticked, and
 * end in UpdateTimes, which writes the sliders and times back. Slider moves made by the program
 * are marked with tag 1 so that they are not taken for the user's. Measures, main window and
 * overlay may each be absent and are checked at each use.
 */
#include "posture/tfm_video.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <functional>
#include <limits>

#include "footprint/tfm_analyse.h"
#include "measurements/t_mesures.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/paint_box.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/ui_tfm_video.h"
#include "posture/video_capture.h"
#include "posture/video_sync.h"
#include "posture/video_window.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/form_style.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The video edition shows the page as a window of its own.
constexpr uint8_t kVideoEdition = 2;
// Layout: the panels' gaps, and what the title takes from the height.
constexpr int kPanelTop = 14, kHeightMargin = 25, kTitleHeight = 66, kPanelGap = 16, kRightMargin = 40;
constexpr int kBarGap = 12, kBarOverhang = 8, kBarExtra = 14, kCommandGap = 16, kRecFrameSide = 8,
              kRecFrameTop = 6, kPanelExtra = 32, kBarHeight = 22;
// The synchronisation and grid controls keep their width on a small page.
constexpr int kSynchroWidth = 330;
// The first is the delay before a measurement's video is loaded, the second the refresh interval
// of the recording time.
constexpr int kTmVideoMs = 500, kTimerTempsMs = 1;

}  // namespace

TfmVideo::TfmVideo(Configuration& config, TF_Data* data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmVideo>()) {
  ui_->setupUi(this);
  FormCreate();
}

TfmVideo::~TfmVideo() {
  // Playback and recording end before the members they use are destroyed.
  StopPlayback();
  if (capture_) capture_->Stop();
}

// A set of measures held by the page itself goes before the main window's. The result is null when
// there is neither, and callers have to check it.
TMesures* TfmVideo::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

VideoWindow* TfmVideo::Frame() const { return ui_->VideoWindow; }

// Looked up at each call instead of being stored, so the page holds no pointer that could outlive
// the overlay.
TfmToolMesure* TfmVideo::Overlay() const { return LongLived<TfmToolMesure>(); }

void TfmVideo::FormCreate() {
  player_ = new QMediaPlayer(this);
  player_->setVideoSink(ui_->VideoWindow->Sink());
  connect(player_, &QMediaPlayer::positionChanged, this, [this] {
    // State 2 is playing and 1 is stopped. Outside of playing, position changes do not move the
    // bar from here.
    if (playState_ == 2) UpdateVideoPosition();
  });
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    // At the end of the film this does the same as the First button, whose tag is 1.
    if (status == QMediaPlayer::EndOfMedia && videoLoaded_) VideoCmd(1);
  });
  timerTemps_ = new QTimer(this);
  timerTemps_->setObjectName(QStringLiteral("TimerTemps"));
  timerTemps_->setInterval(kTimerTempsMs);
  connect(timerTemps_, &QTimer::timeout, this, [this] {
    if (capture_) ui_->videoTime->setText(QString::fromStdString(video::RecordingTimeText(capture_->RecordedMs())));
  });
  tmVideo_ = new QTimer(this);
  tmVideo_->setObjectName(QStringLiteral("tmVideo"));
  tmVideo_->setSingleShot(true);
  tmVideo_->setInterval(kTmVideoMs);
  connect(tmVideo_, &QTimer::timeout, this, [this] {
    // The view is checked when the timer fires, not when it starts, so leaving the page within the
    // 500 ms means nothing is loaded.
    const TMesures* m = Mesures();
    if (m != nullptr && m->CurrentView == kViewVideo) LoadMeasureVideo();
  });

  // Hosting: docked on the main window's page, or a window of its own.
  const bool free = config_.EditionCode == kVideoEdition;
  ui_->P_Titre->setVisible(free);
  // Docked, the main window's video tool bar carries the page's buttons and feet.
  ui_->P_CmdRec->setVisible(free);
  ui_->P_Video_Dyn->setVisible(false);
  if (free) {
    // Makes the widget a top-level window even if it has a parent.
    setWindowFlag(Qt::Window);
    ui_->P_Synchro->hide();
  }

  // The tags are the commands that DoraCmd switches on: 1 first, 2 previous, 3 play, 4 next, 5
  // last. The video buttons use the same numbering.
  for (auto [button, tag] : {std::pair{ui_->sbDoraFirst, 1}, {ui_->sbDoraPrev, 2}, {ui_->sbDoraPlay, 3},
                             {ui_->sbDoraNext, 4}, {ui_->sbDoraLast, 5}})
    connect(button, &QAbstractButton::clicked, this, [this, tag] { DoraCmd(tag); });
  for (auto [button, tag] : {std::pair{ui_->sbVideoFirst, 1}, {ui_->sbVideoPrev, 2}, {ui_->sbVideoPlay, 3},
                             {ui_->sbVideoNext, 4}, {ui_->sbVideoLast, 5}})
    connect(button, &QAbstractButton::clicked, this, [this, tag] { VideoCmd(tag); });
  connect(ui_->tbDora, &QSlider::valueChanged, this, [this] { tbDoraChange(); });
  connect(ui_->tbVideo, &QSlider::valueChanged, this, [this] { tbVideoChange(); });
  connect(ui_->tbSpeed, &QSlider::valueChanged, this, [this] { tbSpeedChange(); });
  connect(ui_->chkSynchro, &QCheckBox::clicked, this, [this] { chkSynchroClick(); });
  connect(ui_->B_SyncVideo, &QAbstractButton::clicked, this, [this] { B_SyncVideoClick(); });
  connect(ui_->cbGrid, &QCheckBox::clicked, this, [this] { cbGridClick(); });
  connect(ui_->B_Grille, &QAbstractButton::clicked, this, [this] { B_GrilleClick(); });
  // Both load buttons share one handler, which receives the button pressed; the tag sets the
  // picture button apart.
  footprint::SetTag(ui_->B_LoadImg, 1);
  connect(ui_->B_LoadVideo, &QAbstractButton::clicked, this, [this] { B_LoadVideoClick(ui_->B_LoadVideo); });
  connect(ui_->B_LoadImg, &QAbstractButton::clicked, this, [this] { B_LoadVideoClick(ui_->B_LoadImg); });
  connect(ui_->B_Video_Rec, &QAbstractButton::clicked, this, [this] { B_Video_RecClick(ui_->B_Video_Rec); });
  connect(ui_->B_Video_StopRec, &QAbstractButton::clicked, this,
          [this] { B_Video_StopRecClick(ui_->B_Video_StopRec); });
  connect(ui_->B_Video_Print, &QAbstractButton::clicked, this, [this] { B_Video_PrintClick(ui_->B_Video_Print); });
  connect(ui_->B_Video_Mesure, &QAbstractButton::clicked, this,
          [this] { B_Video_MesureClick(ui_->B_Video_Mesure); });
  // The free window's foot buttons press the main window's, which choose the foot.
  for (auto [foot, main] : {std::pair{ui_->B_VideoLeft, MainButton::VideoLeft},
                            {ui_->B_VideoRight, MainButton::VideoRight}})
    connect(foot, &QAbstractButton::clicked, this, [main] { footprint::PressMain(main); });
  // The measuring overlay follows the frame's and the picture's mouse.
  for (VideoWindow* window : {ui_->VideoWindow, ui_->ImgVideo}) {
    // The video frame and the still picture get the same overlay and mouse routines, so measuring
    // works alike on whichever is shown.
    window->SetOverlay([this](QPainter& painter) {
      if (TfmToolMesure* tool = Overlay()) tool->DrawItems(painter);
    });
    window->SetMouse(
        [this](int x, int y) {
          if (TfmToolMesure* tool = Overlay()) tool->AddPoint(x, y);
        },
        [this](int x, int y) {
          if (TfmToolMesure* tool = Overlay()) tool->RubberBand(x, y);
        });
  }
  // The pressure picture is drawn by the main window's own routine, into this page's box.
  ui_->pbDessin->setDrawRoutine([this](platform::PaintBox&) { pbDessinPaint(); });
  ui_->B_Video_Settings->hide();  // the camera is chosen in the settings window

  if (!capture_) capture_ = MakeVideoCapture(config_);
  // Needs the capture source created just above, whose devices it lists.
  ListDevices();
  if (TMesures* m = Mesures()) m->VideoBox = ui_->pbDessin;
  ClearPage();
  ApplyFormStyle(this, config_);
  tmVideo_->start();
}

// Replaces the capture source. The old one is stopped first, then destroyed by the assignment,
// which also ends its signal connection; ListDevices connects the new one. A null source is
// accepted and leaves the device lists empty and recording disabled.
void TfmVideo::SetCapture(std::unique_ptr<VideoCapture> capture) {
  if (capture_) capture_->Stop();
  capture_ = std::move(capture);
  ListDevices();
}

void TfmVideo::ListDevices() {
  videoDevices_ = capture_ ? capture_->VideoDevices() : QStringList();
  audioDevices_ = capture_ ? capture_->AudioDevices() : QStringList();
  int device = InitialVideoDevice(videoDevices_);
  // The camera saved in the settings, when it is still there.
  if (std::filesystem::exists(config_.ProgramSettings())) {
    const int saved = platform::IniFile(config_.ProgramSettings()).readInteger("Video", "DriverIndex", device);
    // The saved number is a position in the list, so it is accepted only within the present one.
    // With two devices 0 and 1 are valid, while a saved 2 leaves the initial choice in place.
    if (saved >= 0 && saved < videoDevices_.size()) device = saved;
  }
  if (capture_ && device >= 0) capture_->SelectDevice(device);
  // Called once for each capture source: one connection each.
  if (capture_)
    connect(capture_.get(), &VideoCapture::recordingStarted, this, [this] { captureStartTick_ = platform::tickCount(); });
  SetRecordButtons(false);
  footprint::EnableMain(MainButton::VideoRecord, !videoDevices_.isEmpty());
}

// Points into the measures, without ownership, and follows their CurrentSlot; null when there are
// no measures.
TMesureSlot* TfmVideo::CurrentSlot() const {
  TMesures* m = Mesures();
  return m != nullptr ? &m->Slot(m->CurrentSlot) : nullptr;
}

int TfmVideo::FootSide() const {
  const TMesureSlot* s = CurrentSlot();
  // Anything but a right foot counts as left, including the case of no slot.
  return s != nullptr && s->Foot == kRightFoot ? kRightFoot : kLeftFoot;
}

void TfmVideo::SetMeasureButtons(bool on) {
  // The page's button and the main window's twin are switched together, because the docked page is
  // operated from the main tool bar.
  ui_->B_Video_Mesure->setEnabled(on);
  footprint::EnableMain(MainButton::VideoMeasure, on);
}

void TfmVideo::SetRecordButtons(bool recording) {
  // Without a camera recording cannot be started, whatever the state; stopping depends on the
  // running recording alone.
  const bool device = !videoDevices_.isEmpty();
  ui_->B_Video_Rec->setEnabled(device && !recording);
  ui_->B_Video_StopRec->setEnabled(recording);
  footprint::EnableMain(MainButton::VideoRecord, device && !recording);
  footprint::EnableMain(MainButton::VideoStopRecord, recording);
}

void TfmVideo::StopAnimation() {
  if (MainWindowLink* main = MainLink()) main->SetAnimation(false);
  // The state is set here and not left to the main window, so it is right even when there is none.
  playState_ = 1;
  ui_->sbDoraPlay->setChecked(false);
}

void TfmVideo::FocusBack() {
  if (QWidget* main = footprint::MainWindow()) main->activateWindow();
}

// Changes this page's state and button only; unlike StopAnimation it does not tell the main
// window.
void TfmVideo::SetPlaying(int state) {
  playState_ = state;
  ui_->sbDoraPlay->setChecked(state == 2);
}

void TfmVideo::pbDessinPaint() {
  if (MainWindowLink* main = MainLink()) main->pbDessin1Paint(*ui_->pbDessin);
}

// --- the page ---------------------------------------------------------------------

void TfmVideo::SwitchPage(bool entering) {
  TMesures* m = Mesures();
  const Settings* settings = CurrentSettings();
  const bool highResolution = settings != nullptr && settings->OctCircle;
  const auto eachOfPair = [m](const std::function<void(TMesureSlot&)>& apply) {
    // Needs measures: both branches below return on null before they use this. A dynamic
    // measurement has a partner slot, which must show the same image number.
    TMesureSlot& s = m->Slot(m->CurrentSlot);
    apply(s);
    if (s.Kind == MeasureKind::Dynamic) apply(m->Slot(TMesures::Partner(m->CurrentSlot)));
  };
  if (entering) {
    // The library switches are global, so what is set on entering has to be undone on leaving.
    // They are changed before the check for measures and thus also without any.
    if (highResolution) {
      LibrarySwitches::Set(LibrarySwitch::Interpolation4, 1);
      LibrarySwitches::Set(LibrarySwitch::SquareCells, 1);
      LibrarySwitches::Set(LibrarySwitch::GlobalImage, 0);
    }
    if (m == nullptr) return;
    // One number is kept, that of the current slot; on leaving, it is given to both slots of a
    // dynamic pair.
    savedImage_ = m->Slot(m->CurrentSlot).CurrentImage;
    eachOfPair([](TMesureSlot& s) { s.CurrentImage = 1; });
    // The page opens on the first image: its box is drawn now, not at the first click.
    if (m->Slot(m->CurrentSlot).AcqKey != 0) ui_->pbDessin->drawNow();
  } else {
    if (highResolution) {
      LibrarySwitches::Set(LibrarySwitch::Interpolation8, 1);
      LibrarySwitches::Set(LibrarySwitch::SquareCells, 0);
      // Goes back to the user's setting, not to a fixed value.
      LibrarySwitches::Set(LibrarySwitch::GlobalImage, settings->DynGlo ? 1 : 0);
    }
    if (m == nullptr) return;
    eachOfPair([this](TMesureSlot& s) { s.CurrentImage = savedImage_; });
  }
}

// Returns at once in spite of its name: the window is shown and brought to the front, with no
// modal loop.
void TfmVideo::ShowModal() {
  show();
  raise();
  activateWindow();
}

void TfmVideo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The steps below are for the window of its own; a docked page skips them.
  if (config_.EditionCode != kVideoEdition) return;
  if (TMesures* m = Mesures()) m->CurrentView = kViewVideo;
  SwitchPage(true);
  // Laid out again because the title panel does not count as visible until the window is shown,
  // and the layout depends on it.
  FormResize();
}

void TfmVideo::closeEvent(QCloseEvent* event) {
  // Undoes what showEvent set up: the view returns to the analysis and SwitchPage restores images
  // and switches. The overlay is closed too, as it is a separate window that would otherwise stay
  // on top.
  if (config_.EditionCode == kVideoEdition) {
    if (TfmToolMesure* tool = Overlay()) tool->close();
    if (TMesures* m = Mesures()) m->CurrentView = kViewAnalysis;
    SwitchPage(false);
  }
  QWidget::closeEvent(event);
}

void TfmVideo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfmVideo::FormResize() {
  const TMesureSlot* s = CurrentSlot();
  const int cw = width();
  const bool title = ui_->P_Titre->isVisible();
  const int top = title ? ui_->P_Titre->height() : kPanelTop;
  // A height of 700 leaves 675 for the panels without the title and 609 with it.
  const int panelHeight = height() - kHeightMargin - (title ? kTitleHeight : 0);
  // The kind of measurement decides first. The size is asked of the library only for a slot with
  // an acquisition key, since 0 means there is none.
  video::VideoPlate plate = video::VideoPlate::Other;
  if (s != nullptr && s->Kind == MeasureKind::Walkway) {
    plate = video::VideoPlate::Walkway;
  } else if (s != nullptr && s->AcqKey != 0 && VDSize(s->AcqKey) == 8192) {
    plate = video::VideoPlate::Small;
  }
  const video::VideoPageLayout layout = video::LayoutFor(cw, panelHeight, plate);
  // The common height of the pressure image and the video; the sliders and buttons below are
  // placed from it.
  const int a = layout.unit;

  ui_->P_Video1->setGeometry(0, top, layout.pressureWidth + kPanelExtra, panelHeight);
  ui_->pDessin->setGeometry(kPanelExtra / 2, 0, layout.pressureWidth, a);
  ui_->pbDessin->setGeometry(0, 0, layout.pressureWidth, a);
  // The slider reaches a little past the image on both sides. Its place is taken from pDessin, so
  // that must be positioned first.
  ui_->tbDora->setGeometry(ui_->pDessin->x() - kBarOverhang, a + kBarGap, layout.pressureWidth + kBarExtra, kBarHeight);
  const int doraCommandsTop = ui_->tbDora->geometry().bottom() + kCommandGap;
  ui_->P_CmdDora->setGeometry(0, doraCommandsTop, ui_->P_Video1->width(), ui_->P_CmdDora->height());

  const int left2 = ui_->P_Video1->geometry().right() + kPanelGap;
  // The right panel takes what is left of the page but is never narrower than the video. With a
  // page width of 1000 and left2 at 500 that is 460, or the video's width if larger.
  const int width2 = std::max(cw - left2 - kRightMargin, layout.videoWidth);
  ui_->P_Video2->setGeometry(left2, top, width2, panelHeight);
  const int videoLeft = (width2 - layout.videoWidth) / 2;
  ui_->dpVideo->setGeometry(videoLeft, kRecFrameTop, layout.videoWidth, a);
  for (QWidget* w : {static_cast<QWidget*>(ui_->VideoWindow), static_cast<QWidget*>(ui_->ImgVideo)})
    w->setGeometry(0, 0, layout.videoWidth, a);
  // The recording frame surrounds the video: 8 pixels at the left, right and bottom, 6 at the top.
  ui_->SH_Rec->setGeometry(videoLeft - kRecFrameSide, 0, layout.videoWidth + 2 * kRecFrameSide, a + kRecFrameTop + kRecFrameSide);
  ui_->tbVideo->setGeometry(videoLeft - kBarOverhang, kRecFrameTop + a + kBarGap, layout.videoWidth + kBarExtra, kBarHeight);
  const int videoCommandsTop = ui_->tbVideo->geometry().bottom() + kCommandGap;
  ui_->P_Video_Anime->setGeometry(videoLeft, videoCommandsTop, layout.videoWidth, ui_->P_Video_Anime->height());
  ui_->P_CmdVideo->setGeometry(0, 0, layout.videoWidth, ui_->P_CmdVideo->height());
  // Stacked from the bottom edge of the panel above, so these calls must keep their top-to-bottom
  // order.
  ui_->P_Synchro->setGeometry(videoLeft, ui_->P_Video_Anime->geometry().bottom() + kPanelGap / 2,
                              std::max(layout.videoWidth, kSynchroWidth), ui_->P_Synchro->height());
  ui_->eVideoFileName->setGeometry(0, ui_->eVideoFileName->y(), layout.videoWidth, ui_->eVideoFileName->height());
  ui_->P_CmdRec->setGeometry(videoLeft, ui_->P_Synchro->geometry().bottom() + kPanelGap / 2, layout.videoWidth,
                             ui_->P_CmdRec->height());
  // The button groups centred in their panels.
  const auto centre = [](QWidget* panel, std::initializer_list<QWidget*> buttons) {
    int left = std::numeric_limits<int>::max(), right = 0;
    for (QWidget* b : buttons) {
      left = std::min(left, b->x());
      right = std::max(right, b->geometry().right());
    }
    // Buttons from 10 to 209 in a panel 400 wide move by (400 - 199) / 2 - 10 = 90. The shift
    // starts from their present place, so a second call with the same width moves nothing.
    const int shift = (panel->width() - (right - left)) / 2 - left;
    for (QWidget* b : buttons) b->move(b->x() + shift, b->y());
  };
  // Has to follow the setting of the panel widths above, which the centring reads.
  centre(ui_->P_CmdVideo, {ui_->sbVideoFirst, ui_->sbVideoPrev, ui_->sbVideoPlay, ui_->sbVideoNext,
                           ui_->sbVideoLast, ui_->videoTime});
  centre(ui_->P_CmdDora, {ui_->B_RotLeft, ui_->B_Center, ui_->sbDoraFirst, ui_->sbDoraPrev, ui_->sbDoraPlay,
                          ui_->sbDoraNext, ui_->sbDoraLast, ui_->doraTime});
  const bool walkway = s != nullptr && s->Kind == MeasureKind::Walkway;
  // Hidden buttons still count in the centring, so the others do not shift when these two
  // disappear.
  ui_->B_RotLeft->setVisible(!walkway);
  ui_->B_Center->setVisible(!walkway);
}

// --- pressure images ----------------------------------------------------------------

void TfmVideo::DoraCmd(int tag) {
  TMesures* m = Mesures();
  TMesureSlot* s = CurrentSlot();
  if (m == nullptr || s == nullptr) return;
  if (tag == 3) {
    // Play is a toggle and leaves before any image is stepped. The main window gets the button's
    // checked state, which the click has already changed.
    playState_ = playState_ == 2 ? 1 : 2;
    if (MainWindowLink* main = MainLink()) main->SetAnimation(ui_->sbDoraPlay->isChecked());
    return;
  }
  int32_t image = s->CurrentImage;
  // The image stays within 1 and the image count. With no images, Last still gives 1 and Next does
  // nothing.
  switch (tag) {
    case 1: image = 1; break;
    case 2: if (image > 1) --image; break;
    case 4: if (image < doraImageCount_) ++image; break;
    case 5: image = std::max(doraImageCount_, 1); break;
    default: break;
  }
  s->CurrentImage = image;
  // The partner of a dynamic pair is kept on the same image.
  if (s->Kind == MeasureKind::Dynamic) m->Slot(TMesures::Partner(m->CurrentSlot)).CurrentImage = image;
  ui_->pbDessin->update();
  m->RefreshView(kViewVideo);
  if (ui_->chkSynchro->isChecked()) SeekToImage();
  UpdateTimes();
}

void TfmVideo::tbDoraChange() {
  // Moves are ignored while the animation plays, and when the tag says that UpdateTimes moved the
  // bar itself. Otherwise its rounded value would come back as a new image number.
  if (playState_ == 2 || footprint::TagOf(ui_->tbDora) == 1 || doraImageCount_ == 0) return;
  TMesures* m = Mesures();
  TMesureSlot* s = CurrentSlot();
  if (m == nullptr || s == nullptr || ui_->tbDora->maximum() == 0) return;
  // With a maximum of 100 and 40 images, position 50 gives image 20. Position 1 gives 0.4, cut to
  // 0 and raised to 1, as images count from 1.
  const int32_t image = std::max<int32_t>(
      1, static_cast<int32_t>(double(ui_->tbDora->value()) / ui_->tbDora->maximum() * doraImageCount_));
  s->CurrentImage = image;
  if (s->Kind == MeasureKind::Dynamic) m->Slot(TMesures::Partner(m->CurrentSlot)).CurrentImage = image;
  m->RefreshView(kViewVideo);
  if (ui_->chkSynchro->isChecked()) SeekToImage();
  UpdateTimes();
}

void TfmVideo::tbSpeedChange() {
  // As the single view sets the animation's pace; the other views' bars follow quietly.
  const TMesureSlot* s = CurrentSlot();
  const int position = ui_->tbSpeed->value();
  const int f = s != nullptr ? s->Frequency : 0;
  auto* timer = footprint::MainAnimationTimer();
  // At 10 images per second the interval is 100 ms, and position 1 makes it 35. Position 2 would
  // give -30, so it is held at 1 ms. A frequency of 0 is skipped because of the division.
  if (f != 0 && timer != nullptr) timer->setInterval(std::max(1, 1000 / f - 65 * position));
  for (QWidget* window : {static_cast<QWidget*>(LongLived<TfmAnalyse>()), static_cast<QWidget*>(LongLived<TfmAnaKelmo>())})
    if (auto* bar = NamedControlOf<QSlider>(window, "tbSpeed");
        bar != nullptr && bar->value() != position) {
      // Without the blocker, setting the other bar would emit its change signal and run that
      // view's handler.
      const QSignalBlocker quiet(bar);
      bar->setValue(position);
    }
}

void TfmVideo::UpdateTimes() {
  ui_->VideoWindow->SetGrid(ui_->cbGrid->isChecked());
  // Emptied first, so a static measurement or an image past the count shows no time.
  ui_->doraTime->clear();
  const TMesureSlot* s = CurrentSlot();
  if (s != nullptr && s->Kind != MeasureKind::Static) {
    // Marks the move as the program's own, so tbDoraChange returns at once; the tag has to be
    // reset right after, or the user's moves would be ignored too.
    footprint::SetTag(ui_->tbDora, 1);
    // The product is formed in 64 bits so that it cannot overflow. Image 20 of 40 on a bar up to
    // 100 gives 50.
    if (doraImageCount_ != 0)
      ui_->tbDora->setValue(static_cast<int>(int64_t{s->CurrentImage} * ui_->tbDora->maximum() / doraImageCount_));
    footprint::SetTag(ui_->tbDora, 0);
    if (s->CurrentImage <= doraImageCount_)
      ui_->doraTime->setText(
          QString::fromStdString(video::DoraTimeText(s->CurrentImage, doraTotalMs_, doraImageCount_)));
  }
  if (PlaybackActive()) UpdateVideoPosition();
}

void TfmVideo::UpdateVideoPosition() {
  if (!PlaybackActive()) return;
  const int64_t position = VideoPosition(), stop = VideoStop();
  footprint::SetTag(ui_->tbVideo, 1);
  // While the end is still 0 the bar stays where it is; the time text is written all the same.
  if (stop != 0) ui_->tbVideo->setValue(video::BarPosition(position, stop, ui_->tbVideo->maximum()));
  // Back to 0 at once, as with tbDora, so that later moves count as the user's.
  footprint::SetTag(ui_->tbVideo, 0);
  ui_->videoTime->setText(QString::fromStdString(video::VideoTimeText(position, stop)));
}

void TfmVideo::cbGridClick() { RefreshFrame(); }

void TfmVideo::B_GrilleClick() {
  // The check box holds the grid state that UpdateTimes and RefreshFrame read, so the button
  // copies its own into it. Setting it from code emits no clicked signal, hence the explicit
  // refresh.
  ui_->cbGrid->setChecked(ui_->B_Grille->isChecked());
  RefreshFrame();
}

void TfmVideo::RefreshFrame() {
  ui_->VideoWindow->SetGrid(ui_->cbGrid->isChecked());
  if (PlaybackActive()) {
    // Changing the grid during playback pauses the film; the position is set to itself, so it
    // stays at the same place.
    player_->pause();
    player_->setPosition(player_->position());
  }
  ui_->VideoWindow->update();
  ui_->ImgVideo->update();
}

void TfmVideo::B_Video_MesureClick(QObject*) {
  // The animation is halted before the overlay opens, so the pressure images do not run on during
  // measuring.
  StopAnimation();
  if (TfmToolMesure* tool = Overlay()) {
    // Showing a hidden overlay empties it through its showEvent. If it is already visible its
    // items stay, and it is merely raised.
    tool->show();
    tool->raise();
  }
}

}  // namespace vard99
