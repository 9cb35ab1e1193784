// The posture pages of one measurement: ppPosturo (posture sequence on the pressure
// plate) and ppCouplage (coupled measurement, with its norms).
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <filesystem>

#include "footprint/main_window_link.h"
#include "footprint/tfm_analyse.h"
#include "footprint/value_format.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/posture_services.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/t_mesures.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

constexpr int kWidePlate = 13;  // a plate whose pictures are twice as wide as high

QString LabelText(const char* window, const char* name) {
  auto* label = footprint::ControlOf<QLabel>(footprint::AppWindow(window), name);
  return label ? label->text() : QString();
}

void PutFoot(const report::Report& r, const QString& prefix, const char* side, int32_t key,
             int32_t image, uint8_t foot, const UnitLabels& units) {
  const FootResultTexts t = FootResults(key, image, foot, units);
  const QString s = QLatin1String(side);
  if (auto* l = r.find<report::Label>(prefix + "Surf" + s)) l->text = t.surface;
  if (auto* l = r.find<report::Label>(prefix + "PresMAx" + s)) l->text = t.maxPressure;
  if (auto* l = r.find<report::Label>(prefix + "PresMoy" + s)) l->text = t.meanPressure;
}

// The front and rear block of one foot, named "<prefix>Surf_Top_Left" ... "<prefix>ThrustPG".
void PutFrontRear(const report::Report& r, const QString& prefix, bool left,
                  const FrontRearTexts& t) {
  const QString side = left ? QStringLiteral("Left") : QStringLiteral("Right");
  const std::pair<QString, QString> texts[] = {
      {"Surf_Top_", t.frontSurface}, {"Thrust_Top_", t.frontThrust}, {"Distri_Top_", t.frontShare},
      {"Surf_Bot_", t.rearSurface},  {"Thrust_Bot_", t.rearThrust},  {"Distri_Bot_", t.rearShare}};
  for (const auto& [part, text] : texts)
    if (auto* l = r.find<report::Label>(prefix + part + side)) l->text = text;
  if (auto* l = r.find<report::Label>(prefix + (left ? "ThrustPG" : "ThrustPD")))
    l->text = t.footThrust;
}

// A posture value in the library's path-length format.
QString PostureValueText(double value, const QString& unit) {
  return ValueWithUnit(PathFormat(), value, unit);
}

}  // namespace

report::Report* MeasureReports::PreparePosturoReport() {
  report::Report* r = Begin(QStringLiteral("ppPosturo"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const int slot = m.CurrentSlot;
  const TMesureSlot& s = m.Slot(slot);
  const UnitLabels& units = config_.Units;
  const LegendNames legend = StandardLegend(QStringLiteral("ppPosturo"));
  ClearLegends(*r, legend);
  PutFoot(*r, QStringLiteral("ppPosturo"), "PG", s.AcqKey, s.CurrentImage, 1, units);
  PutFoot(*r, QStringLiteral("ppPosturo"), "PD", s.AcqKey, s.CurrentImage, 2, units);
  SetText(*r, "ppPosturoPoidsPG", LabelText("TfmAnalyse", "Poids_G") + ' ' + units.Weight);
  SetText(*r, "ppPosturoPoidsPD", LabelText("TfmAnalyse", "Poids_D") + ' ' + units.Weight);
  PutFrontRear(*r, QStringLiteral("ppPosturo"), true,
               FrontRearResults(s.AcqKey, s.CurrentImage, 1, m.SplitRatio, units));
  PutFrontRear(*r, QStringLiteral("ppPosturo"), false,
               FrontRearResults(s.AcqKey, s.CurrentImage, 2, m.SplitRatio, units));
  if (s.DisplayMode == 2) {
    ShowIsoLegend(*r, legend, s);
    PassIsoLevels(s);
  }

  auto* picture = r->find<report::Picture>(QStringLiteral("ppPosturoFootImage"));
  picture->image = QImage();
  picture->bounds.setHeight(VDGetPlateMeasure() == kWidePlate ? picture->bounds.width() / 2
                                                               : picture->bounds.width());
  if (auto* view = qobject_cast<TfmAnalyse*>(footprint::AppWindow("TfmAnalyse"))) {
    const auto folder = std::filesystem::current_path();
    RemoveHandOverFile(folder);
    view->Dessine(static_cast<int8_t>(slot), true);
    picture->image = LoadHandOverPicture(folder);
    // The library stays on file output after a print drawing until it is put back.
    VDDrawCG(s.AcqKey, s.CurrentImage, 0, 0, 1.0f, 0, 0);
  }
  if (s.DisplayMode == 1 || s.DisplayMode == 5 || s.DisplayMode == 6)
    ShowColourScale(*r, legend, s.DisplayMode);

  const float* v = s.PostureStats.Value;
  const std::pair<const char*, QString> values[] = {
      {"ppPosturoLength", PostureValueText(v[0], units.Length)},
      {"ppPosturoSurf", PostureValueText(v[1], units.Area)},
      {"ppPosturoAveSpeed", PostureValueText(v[2], units.Speed)},
      {"ppPosturoSpeedX", PostureValueText(v[3], units.Speed)},
      {"ppPosturoSpeedY", PostureValueText(v[7], units.Speed)},
      {"ppPosturoVarX", PostureValueText(v[5], units.Length)},
      {"ppPosturoVarY", PostureValueText(v[9], units.Length)},
      {"ppPosturoXAvg", PostureValueText(v[11], units.Length)},
      {"ppPosturoYAvg", PostureValueText(v[12], units.Length)},
      {"ppPosturoX0", PostureValueText(v[13], units.Length)},
      {"ppPosturoY0", PostureValueText(v[14], units.Length)},
      {"ppPosturoLS", QuotientText(v[0], v[1], PathFormat(), units.InverseLength)}};
  for (const auto& [name, text] : values) SetText(*r, name, text);
  if (config_.ResultLight) {
    const std::pair<const char*, QString> light[] = {
        {"ppPosturoEnvArea", PostureValueText(v[17], units.Area)},
        {"ppPosturoRectArea", PostureValueText(v[15], units.Area)},
        {"ppPosturoRMSArea", PostureValueText(v[16], units.Area)},
        {"ppPosturoLES", QuotientText(v[0], v[17], PathFormat(), units.InverseLength)},
        {"ppPosturoLT", QuotientText(v[0], s.DurationMs / 1000.0, "%3.2f", units.Speed)}};
    for (const auto& [name, text] : light) {
      SetText(*r, name, text);
      SetVisible(*r, name, true);
      SetVisible(*r, (QByteArray(name) + "Cap").constData(), true);
    }
  }
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

report::Report* MeasureReports::PrepareCouplageReport() {
  report::Report* r = Begin(QStringLiteral("ppCouplage"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const int slot = m.CurrentSlot;
  const TMesureSlot& s = m.Slot(slot);
  const UnitLabels& units = config_.Units;
  const LegendNames legend = StandardLegend(QStringLiteral("ppCou"));
  ClearLegends(*r, legend);

  SetText(*r, "ppCouDate", QString::fromStdString(s.ExamDate));
  SetText(*r, "ppCouTime", QString::fromStdString(s.MeasureTime));
  SetText(*r, "ppCouProtocol", QString::fromStdString(s.ProtocolCode));
  // Two decimals with the system's decimal separator.
  SetText(*r, "ppCouDuree", QLocale().toString(s.DurationMs / 1000.0, 'f', 2) + " s");
  SetText(*r, "ppCouFreq", QStringLiteral("%1 Hz").arg(s.Frequency));
  SetText(*r, "ppCouStimu", QString::fromStdString(s.StimulationLabel));

  PutFoot(*r, QStringLiteral("ppCou"), "PG", s.AcqKey, s.CurrentImage, 1, units);
  PutFoot(*r, QStringLiteral("ppCou"), "PD", s.AcqKey, s.CurrentImage, 2, units);
  SetText(*r, "ppCouPoidsPG", LabelText("TfmAnaKelmo", "Poids_G") + ' ' + units.Weight);
  SetText(*r, "ppCouPoidsPD", LabelText("TfmAnaKelmo", "Poids_D") + ' ' + units.Weight);
  // The front and rear results as the posture view shows them.
  const QString percent = QStringLiteral("%");
  for (const bool left : {true, false}) {
    const char* f = left ? "G" : "D";
    auto shown = [f](const char* part) {
      return LabelText("TfmAnaKelmo", (QByteArray("T_") + f + part).constData());
    };
    FrontRearTexts t;
    t.frontSurface = shown("HS") + ' ' + units.Surface;
    t.frontThrust = shown("HP") + ' ' + percent;
    t.frontShare = shown("HR") + ' ' + percent;
    t.rearSurface = shown("BS") + ' ' + units.Surface;
    t.rearThrust = shown("BP") + ' ' + percent;
    t.rearShare = shown("BR") + ' ' + percent;
    t.footThrust = shown("TP") + ' ' + percent;
    PutFrontRear(*r, QStringLiteral("ppCou"), left, t);
  }
  if (s.DisplayMode == 2) {
    ShowIsoLegend(*r, legend, s);
    PassIsoLevels(s);
  }
  DrawPosturePicture(*r->find<report::Picture>(QStringLiteral("ppCouFootImage")), slot, s);
  if (s.DisplayMode == 1 || s.DisplayMode == 5 || s.DisplayMode == 6)
    ShowColourScale(*r, legend, s.DisplayMode);

  const PostureServices& norms = CurrentPostureServices();
  const float* v = s.PostureStats.Value;
  const struct {
    const char* label;
    int entry;
    int norm;  // -1: never marked
    QString unit;
    const char* normLabel;
  } values[] = {{"ppCouSurf", 1, 0, units.Area, "ppCouNormSurf"},
                {"ppCouLength", 0, 1, units.Length, "ppCouNormLength"},
                {"ppCouXAvg", 11, 5, units.Length, "ppCouNormXAvg"},
                {"ppCouYAvg", 12, 6, units.Length, "ppCouNormYAvg"},
                {"ppCouVarVit", 26, 7, units.Speed, "ppCouNormVarVit"},
                {"ppCouLFS", 25, 2, QString(), "ppCouNormLFS"},
                {"ppCouVFY", 24, 3, QString(), "ppCouNormVFY"},
                {"ppCouETX", 22, -1, units.Length, nullptr},
                {"ppCouETY", 23, -1, units.Length, nullptr},
                {"ppCouVitMoy", 2, -1, units.Speed, nullptr}};
  for (const auto& value : values) {
    auto* label = r->find<report::Label>(QLatin1String(value.label));
    if (!label) continue;
    label->text = PostureValueText(v[value.entry], value.unit);
    const bool outside =
        value.norm >= 0 && norms.inNorm && !norms.inNorm(slot, value.norm, v[value.entry]);
    label->font.setBold(outside);
    label->color = outside ? QColor(Qt::red) : QColor(Qt::black);
    if (value.normLabel)
      SetText(*r, value.normLabel, norms.normText ? norms.normText(slot, value.norm) : QString());
  }
  if (auto* ref = r->find<report::Label>(QStringLiteral("ppCouRef")))
    ref->onGetText = [this](const QString&) {
      const TMesures* measures = Measures();
      return measures ? print_.ppRefGetText(QChar(measures->Slot(measures->CurrentSlot).Kind))
                      : QString();
    };
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

}  // namespace vard99
