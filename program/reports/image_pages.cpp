// The image pages pp2imgs and pp4imgs: the pictures of the loaded measurements side by
// side, each under its kind, patient, examination date and note.
#include <QCoreApplication>
#include <filesystem>

#include "shell/main_window_link.h"
#include "footprint/tfm_compare.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/report_pictures.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "shell/plate_family.h"
#include "measurements/t_mesures.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

constexpr double kTwoImagesWidth = 320;  // a slot's picture on the two-image page

// The gait-line and maximum-line switches of the slot's drawing.
void SetLineSwitches(const TMesureSlot& s, const Configuration& config) {
  bool gait, max;
  if (s.Kind == MeasureKind::Static && config.PlateFamily == PlateFamilyCode::Single) {
    gait = max = false;
  } else if (s.Kind == MeasureKind::Static) {
    gait = footprint::GaitLineShown(footprint::LineBoxes::Static);
    max = footprint::MaxLineShown(footprint::LineBoxes::Static);
  } else {
    gait = footprint::GaitLineShown(footprint::LineBoxes::Dynamic);
    max = footprint::MaxLineShown(footprint::LineBoxes::Dynamic);
  }
  LibrarySwitches::Set(LibrarySwitch::CopTrace, gait ? 1 : 0);
  LibrarySwitches::Set(LibrarySwitch::MaxTrace, max ? 1 : 0);
}

// What the picture is: its kind, and for a posture recording its protocol and whether the
// eyes were open or closed, so that the two of a Romberg series are told apart.
QString PictureTitle(const TMesureSlot& s) {
  QString title = TfmCompare::NomType(s.Kind);
  if (s.Kind != MeasureKind::Coupled) return title;
  if (!s.ProtocolCode.empty()) title += QStringLiteral(" - ") + QString::fromStdString(s.ProtocolCode);
  title += s.SituationCode != 0 ? QStringLiteral(" - Yeux fermés") : QStringLiteral(" - Yeux ouverts");
  return title;
}

// The picture's height on the four-image page, from its width.
double FourImagesHeight(const TMesureSlot& s, double width) {
  const bool wide = VDSize(s.AcqKey) == 8192;
  if (s.Kind == MeasureKind::Walkway) return wide ? width / 2 : width / 3;
  if (s.Kind == MeasureKind::Posture) return wide ? width / 2 : width;
  return width;
}

}  // namespace

report::Report* MeasureReports::FillImages(const char* name, int slotCount) {
  report::Report* r = Begin(QLatin1String(name), false);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const bool four = slotCount == 4;
  for (int n = 1; n <= slotCount; ++n) {
    const TMesureSlot& s = m.Slot(n);
    const QString suffix = QString::number(four ? 10 * n : n);
    const QString fields[] = {QStringLiteral("TypeMes"), QStringLiteral("PatNom"),
                              QStringLiteral("ExaDate"), QStringLiteral("NoteMes")};
    const QString texts[] = {PictureTitle(s), QString::fromStdString(s.PatientName),
                             QString::fromStdString(s.ExamDate + " " + s.MeasureTime),
                             QString::fromStdString(s.MeasureNoteLine)};
    const bool loaded = s.AcqKey >= 1;
    for (int i = 0; i < 4; ++i)
      if (auto* label = r->find<report::Label>(fields[i] + suffix))
        label->text = loaded ? texts[i] : QString();
    auto* picture = r->find<report::Picture>(
        (four ? QStringLiteral("pp4imgsImage%1") : QStringLiteral("pp2imgsImg%1")).arg(n));
    if (!picture) continue;
    picture->image = QImage();
    if (!loaded) {
      if (!four) picture->bounds.setWidth(0);
      continue;
    }
    if (four) picture->bounds.setHeight(FourImagesHeight(s, picture->bounds.width()));
    else picture->bounds.setWidth(kTwoImagesWidth);
    SetLineSwitches(s, config_);
    PassIsoLevels(s);
    if (s.Kind == MeasureKind::Coupled)
      DrawPosturePicture(*picture, n, s);
    else
      // The four-image page draws at twice the size; the page scales it down.
      DrawFootprint(*picture, s.AcqKey, s.CurrentImage, s.Foot, s.DisplayMode, four ? 2 : 1,
                    false);
  }
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

report::Report* MeasureReports::FillTwoImages() {
  return FillImages("pp2imgs", 2);
}

report::Report* MeasureReports::FillFourImages() {
  return FillImages("pp4imgs", 4);
}

void MeasureReports::PrintTwoImages(QWidget* owner) {
  if (report::Report* r = FillTwoImages()) PrintOrPreview(config_, *r, owner);
}

void MeasureReports::PrintFourImages(QWidget* owner) {
  if (report::Report* r = FillFourImages()) PrintOrPreview(config_, *r, owner);
}

}  // namespace vard99
