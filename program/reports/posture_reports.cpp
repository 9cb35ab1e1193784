// The posture pages of one measurement: ppPosturo (posture sequence on the pressure
// plate) and ppCouplage (coupled measurement, with its norms).
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <filesystem>

#include "posture/tfm_ana_kelmo.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "footprint/tfm_analyse.h"
#include "shell/value_format.h"
#include "platform/report/report.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "shell/posture_services.h"
#include "reports/report_blocks.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/library_picture.h"
#include "measurements/t_mesures.h"
#include "shell/posture_figures.h"
#include "shell/value_format.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// The factor applies to the height set for ppPosturoFootImage, which is half the width for this
// plate and equal to the width for others.
constexpr int kWidePlate = 13;  // a plate whose pictures are twice as wide as high

// A posture value in the library's path-length format.
QString PostureValueText(double value, const QString& unit) {
  const QString text = QString::fromStdString(ShownValue(PathFormat(), value));
  // The blank is added only together with a unit, so a value without one ends at its last digit.
  return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

// A statistic of a coupled measurement as the posture view shows it.
QString ShownStatText(const float* block, int entry, const QString& unit) {
  // The entry number selects both the value and its decimals, so a wrong index changes the figure
  // and its rounding together.
  const QString text =
      QString::fromStdString(PostureFigure(block[entry], PostureStatDecimals(entry)));
  return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

}  // namespace

// Clears the legends and the picture first, then fills in what the slot's display mode calls for.
// The figures come from the slot's stored statistics, while the foot picture takes a detour: the
// analysis view draws into a hand-over file in the working directory, which is read back into the
// page. Gives null when Begin yields no page.
report::Report* MeasureReports::PreparePosturoReport() {
  report::Report* r = Begin(QStringLiteral("ppPosturo"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const int slot = m.CurrentSlot;
  const TMesureSlot& s = m.Slot(slot);
  const UnitLabels& units = config_.Units;
  const LegendNames legend = StandardLegend(QStringLiteral("ppPosturo"));
  ClearLegends(*r, legend);
  PutFeetAndLoads(*r, QStringLiteral("ppPosturo"), "PresMAx", s, LongLived<TfmAnalyse>(), units);
  // FrontRearResults numbers the feet 1 for left and 2 for right.
  for (const bool left : {true, false})
    PutFrontRear(*r, CornerBlockNames(QStringLiteral("ppPosturo"), left),
                 FrontRearResults(s.AcqKey, s.CurrentImage, left ? 1 : 2, m.SplitRatio, units));
  if (s.DisplayMode == DisplayMode::Iso) ShowIsoLegend(*r, legend, s);

  auto* picture = r->find<report::Picture>(QStringLiteral("ppPosturoFootImage"));
  // Emptied before the view is looked up, so that without an analysis view the page shows no
  // picture rather than one set earlier.
  picture->image = QImage();
  // The height follows from the width: at a width of 400, plate 13 gets 200 and another plate 400.
  picture->bounds.setHeight(VDGetPlateMeasure() == kWidePlate ? picture->bounds.width() / 2
                                                               : picture->bounds.width());
  if (auto* view = LongLived<TfmAnalyse>()) {
    const auto folder = std::filesystem::current_path();
    // An older file must go before the drawing starts; otherwise a drawing that writes nothing
    // would put a previous picture on this page.
    RemoveHandOverFile(folder);
    view->Dessine(static_cast<int8_t>(slot), true);
    picture->image = LoadHandOverPicture(folder);
    // The library stays on file output after a print drawing until it is put back.
    PictureRequest toWindow;
    toWindow.kind = PictureKind::None;
    toWindow.trace = CentreTrace{s.AcqKey, s.CurrentImage, {}, 0, 0, std::nullopt};
    DrawPicture(toWindow);
  }
  if (ShowsColourScale(s.DisplayMode)) ShowColourScale(*r, legend, s.DisplayMode);

  // Entries are picked by fixed index and not in sequence (3 and 7 are the X and Y speeds, 5 and 9
  // the X and Y variations). The coupled report reads the same array, so a change in its order has
  // to be carried into both tables.
  const float* v = s.PostureStats.Value;
  // Quotients as the Analyse page shows them: "#" without a divisor.
  const auto quotient = [](double dividend, double divisor, const QString& unit) {
    // The test is "greater than zero", so a negative or not-a-number divisor also gives "#". A
    // length of 300 over an area of 150 gives 2.
    return divisor > 0 ? PostureValueText(dividend / divisor, unit) : QStringLiteral("#");
  };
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
      {"ppPosturoLS", quotient(v[0], v[1], units.InverseLength)}};
  for (const auto& [name, text] : values) SetText(*r, name, text);
  if (config_.ResultLight) {
    // These five need the ResultLight setting. The last divides the length by seconds, not
    // milliseconds: 512 over 51200 ms is 512 / 51.2, hence 10.
    const std::pair<const char*, QString> light[] = {
        {"ppPosturoEnvArea", PostureValueText(v[17], units.Area)},
        {"ppPosturoRectArea", PostureValueText(v[15], units.Area)},
        {"ppPosturoRMSArea", PostureValueText(v[16], units.Area)},
        {"ppPosturoLES", quotient(v[0], v[17], units.InverseLength)},
        {"ppPosturoLT", quotient(v[0], s.DurationMs / 1000.0, units.Speed)}};
    for (const auto& [name, text] : light) {
      SetText(*r, name, text);
      SetVisible(*r, name, true);
      // The caption's name is the value's name plus "Cap", as in ppPosturoLESCap, and both must be
      // shown or the figure stands without its heading.
      SetVisible(*r, (QByteArray(name) + "Cap").constData(), true);
    }
  }
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

// Unlike ppPosturo, takes the front and rear figures as text from the posture window, so they are
// what that window shows at this moment. The statistics below them come from the current slot and
// are compared with the norms.
report::Report* MeasureReports::PrepareCouplageReport() {
  report::Report* r = Begin(QStringLiteral("ppCouplage"), true);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const int slot = m.CurrentSlot;
  const TMesureSlot& s = m.Slot(slot);
  const UnitLabels& units = config_.Units;
  // Controls of this layout carry the short prefix ppCou, not the report's name; the legend, foot
  // and corner names are all built from it.
  const LegendNames legend = StandardLegend(QStringLiteral("ppCou"));
  ClearLegends(*r, legend);

  SetText(*r, "ppCouDate", QString::fromStdString(s.ExamDate));
  SetText(*r, "ppCouTime", QString::fromStdString(s.MeasureTime));
  SetText(*r, "ppCouProtocol", QString::fromStdString(s.ProtocolCode));
  // Two decimals with the system's decimal separator.
  SetText(*r, "ppCouDuree", QLocale().toString(s.DurationMs / 1000.0, 'f', 2) + " s");
  SetText(*r, "ppCouFreq", QStringLiteral("%1 Hz").arg(s.Frequency));
  SetText(*r, "ppCouStimu", QString::fromStdString(s.StimulationLabel));

  PutFeetAndLoads(*r, QStringLiteral("ppCou"), "PresMAx", s, LongLived<TfmAnaKelmo>(), units);
  // The front and rear results as the posture view shows them.
  const QString percent = QStringLiteral("%");
  for (const bool left : {true, false}) {
    const char* f = left ? "G" : "D";
    // Builds the window's control name from foot and part: "HS" gives T_GHS for the left foot and
    // T_DHS for the right. The units are not part of these texts and are added below.
    auto shown = [f](const char* part) {
      return WindowText(LongLived<TfmAnaKelmo>(), (QByteArray("T_") + f + part).constData());
    };
    FrontRearTexts t;
    t.frontSurface = shown("HS") + ' ' + units.Surface;
    t.frontThrust = shown("HP") + ' ' + percent;
    t.frontShare = shown("HR") + ' ' + percent;
    t.rearSurface = shown("BS") + ' ' + units.Surface;
    t.rearThrust = shown("BP") + ' ' + percent;
    t.rearShare = shown("BR") + ' ' + percent;
    t.footThrust = shown("TP") + ' ' + percent;
    PutFrontRear(*r, CornerBlockNames(QStringLiteral("ppCou"), left), t);
  }
  if (s.DisplayMode == DisplayMode::Iso) ShowIsoLegend(*r, legend, s);
  DrawPosturePicture(*r->find<report::Picture>(QStringLiteral("ppCouFootImage")), slot, s);
  if (ShowsColourScale(s.DisplayMode)) ShowColourScale(*r, legend, s.DisplayMode);

  const PostureServices& norms = CurrentPostureServices();
  const float* v = s.PostureStats.Value;
  // Entry and norm are separate numberings: the surface is statistic 1 but norm 0, the length
  // statistic 0 but norm 1. A row with norm -1 also has a null normLabel, and the two must stay
  // paired.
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
    // A label absent from the layout skips the whole row, its norm text included.
    if (!label) continue;
    label->text = ShownStatText(v, value.entry, value.unit);
    // Marked only when the row has a norm, the norm check is installed and it answers no. For
    // ppCouXAvg the check gets norm 5 and the value of entry 11; without an installed check
    // nothing is marked.
    const bool outside =
        value.norm >= 0 && norms.inNorm && !norms.inNorm(slot, value.norm, v[value.entry]);
    // Weight and colour are written in both cases, so a mark set on the label before is taken back
    // once the value is within its norm.
    label->font.setBold(outside);
    label->color = outside ? QColor(Qt::red) : QColor(Qt::black);
    if (value.normLabel)
      SetText(*r, value.normLabel, norms.normText ? norms.normText(slot, value.norm) : QString());
  }
  if (auto* ref = r->find<report::Label>(QStringLiteral("ppCouRef")))
    ref->onGetText = [this](const QString&) {
      // The model and its current slot are looked up when the text is asked for, not when the page
      // is filled; without a model the reference stays empty.
      const TMesures* measures = Measures();
      return measures ? print_.ppRefGetText(measures->Slot(measures->CurrentSlot).Kind) : QString();
    };
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

}  // namespace vard99
