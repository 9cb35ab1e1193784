// The video report: a frame of the video page beside the footprint of the same image.
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_video.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/report_blocks.h"
#include "reports/report_pictures.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/screen_capture.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// The footprint's place on the page, in report units.
constexpr int kSmallImageBytes = 8192;
// Left, top, width and height; a small walkway image keeps the height of 220 and takes only the
// width below.
constexpr QRect kWalkwayFeet(48, 220, 660, 220);
constexpr int kWalkwaySmallWidth = 440;
constexpr QRect kOtherFeet(230, 168, 300, 300);
// Replaces the height of 300 for a small image that is not a walkway's; the width stays 300.
constexpr int kOtherSmallHeight = 150;
constexpr const char* kFrameFile = "_video.bmp";

}  // namespace

// Fills the page from the current slot: the video frame first, then the foot results, then the
// footprint picture. Gives null when Begin yields no report; a missing video page or a slot
// without a key only leaves its part empty.
report::Report* MeasureReports::PrepareVideoReport() {
  report::Report* r = Begin(QStringLiteral("ppVideo"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const TMesureSlot& s = m.Slot(m.CurrentSlot);
  auto* page = LongLived<TfmVideo>();
  const std::filesystem::path folder = std::filesystem::current_path();
  std::error_code ignored;

  SetText(*r, "ppVideoTemps",
          page != nullptr ? NamedControlOf<QLabel>(page, "videoTime")->text() : QString());
  // The frame as the panel shows it on the screen.
  auto* frame = r->find<report::Picture>(QStringLiteral("ppVideoPict"));
  // Emptied first, so that a hidden panel or a failed capture prints no frame instead of one the
  // report already held.
  frame->image = QImage();
  if (QWidget* panel = page != nullptr ? NamedControlOf<QWidget>(page, "dpVideo") : nullptr;
      panel && panel->isVisible()) {
    const QRect onScreen(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    const std::filesystem::path file = folder / kFrameFile;
    // QImage reads the whole file here, which is why the file can be removed right after. The
    // error code keeps a failed removal from throwing.
    if (CaptureScreenRect(onScreen, file)) frame->image = QImage(QString::fromStdString(file.string()));
    std::filesystem::remove(file, ignored);
  }

  auto* feet = r->find<report::Picture>(QStringLiteral("ppVideoFeet"));
  feet->image = QImage();
  // The library is asked for the size only when the slot has a key.
  const bool small = s.AcqKey != 0 && VDSize(s.AcqKey) == kSmallImageBytes;
  const bool walkway = s.Kind == MeasureKind::Walkway;
  QRect place = walkway ? kWalkwayFeet : kOtherFeet;
  if (walkway && small) place.setWidth(kWalkwaySmallWidth);
  if (!walkway && small) place.setHeight(kOtherSmallHeight);
  feet->bounds = place;
  // A walkway has no single-foot results here: its captions are hidden and its values blanked, so
  // that no earlier figures remain.
  for (const char* caption : {"ppVideoSurfCap", "ppVideoPmaxCap", "ppVideoPmoyCap"}) SetVisible(*r, caption, !walkway);
  if (walkway) {
    for (const char* value : {"ppVideoSurf", "ppVideoPmax", "ppVideoPmoy"}) SetText(*r, value, QString());
  } else {
    // A foot code other than the left one is read as the right foot.
    const uint8_t foot = s.Foot == kLeftFoot ? kLeftFoot : kRightFoot;
    PutFootResults(*r, {QStringLiteral("ppVideoSurf"), QStringLiteral("ppVideoPmax"), QStringLiteral("ppVideoPmoy")},
                   FootResults(s.AcqKey, s.CurrentImage, foot, config_.Units));
  }

  // Removed before drawing as well as after loading: when neither branch below draws, the load
  // must not pick up a picture from an earlier report.
  RemoveHandOverFile(folder);
  if (s.Kind == MeasureKind::Coupled) {
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->Dessine(m.CurrentSlot, false, kOutputFile);
  } else if (s.AcqKey != 0) {
    const std::string file = (folder / kHandOverFile).string();
    // Drawn at the size of the picture's place, for instance 440 by 220 for a small walkway image.
    VDSaveToFile(s.AcqKey, s.CurrentImage, s.Foot, 1, 0, 0, place.width(), place.height(), file.c_str(), 0);
  }
  feet->image = LoadHandOverPicture(folder);
  RemoveHandOverFile(folder);
  return r;
}

}  // namespace vard99
