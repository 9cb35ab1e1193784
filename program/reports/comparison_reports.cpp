// The comparison pages: ppDoraComp (footprints of two or four slots, from the footprint
// comparison window), ppPostComp (posture results of two or four slots, from the posture
// comparison window) and ppPostCompFull (two posture slots with the Romberg quotients).
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include "footprint/foot_loads.h"
#include "footprint/tfm_dora_comp.h"
#include "shell/value_format.h"
#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "posture/tfm_post_comp.h"
#include "reports/hand_over.h"
#include "reports/measure_reports.h"
#include "reports/report_pictures.h"
#include "reports/result_blocks.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/foot.h"
#include "shell/named_controls.h"
#include "shell/posture_services.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// Builds the numbered control names of the layouts and windows: "ppComp_S" and 3 give "ppComp_S3".
QString Numbered(const char* prefix, int n, const char* suffix = "") {
  return QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

// A label absent from the layout is skipped, so the callers can write whole series of names
// without testing each.
void Put(const report::Report& r, const QString& name, const QString& text) {
  if (auto* label = r.find<report::Label>(name)) label->text = text;
}

QString LabelText(const QWidget& window, const QString& name) {
  const auto* label = window.findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

// Cell (row, column) of a grid of a window; empty when either is missing.
QString CellText(const QWidget& window, const QString& grid, int row, int column) {
  const auto* table = window.findChild<QTableWidget*>(grid);
  const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
  return item ? item->text() : QString();
}

// The picture of slot `slot` at the picture's size: the library draws a footprint, the
// posture view a coupled slot; an empty slot prints an empty picture.
void SlotPicture(report::Picture& picture, int slot, const TMesureSlot& s) {
  // A slot without an acquisition key has nothing to draw; its picture is emptied because the
  // report may still hold an earlier one.
  if (s.AcqKey <= 0) {
    picture.image = QImage();
    return;
  }
  // The levels of this slot must be passed before it is drawn, as the slot handled before it may
  // have left its own.
  PassIsoLevels(s);
  if (s.Kind == MeasureKind::Coupled)
    DrawPosturePicture(picture, slot, s);
  else
    DrawFootprint(picture, s.AcqKey, s.CurrentImage, s.Foot, s.DisplayMode, 1, true);
}

QString Fixed(const char* format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

}  // namespace

// Fills slots 1 to `count` in turn: picture, texts copied from the window, then front, rear and
// total figures for each foot, and last the figures of the whole footprint. Returns null when
// Begin gives no report.
report::Report* MeasureReports::PrepareDoraCompReport(const TfmDoraComp& window, int count) {
  report::Report* r = Begin(QStringLiteral("ppDoraComp"), false);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const UnitLabels& units = config_.Units;
  const std::string surface = SurfaceFormat();
  Put(*r, QStringLiteral("ppDoraCompRef"), print_.ppRefGetText(m.Slot(m.CurrentSlot).Kind));
  for (int n = 1; n <= count; ++n) {
    const TMesureSlot& s = m.Slot(n);
    SlotPicture(*r->find<report::Picture>(Numbered("ppDoraCompImage", n)), n, s);
    Put(*r, Numbered("ppComp_Mes", n), LabelText(window, Numbered("Label", n)));
    Put(*r, Numbered("ppComp_Situation", n), LabelText(window, Numbered("Situation", n)));
    const bool dynamic = s.Kind == MeasureKind::Dynamic;
    // The weight of the slot's own examination, by its key: the shared examination
    // cursor stays where the user left it.
    const float weight = dynamic ? 0.0f : ExamWeight(Data(), s.ExamKey);
    // Code 1 is the left foot, whose labels begin with ppComp_G, and 2 the right, with ppComp_D.
    for (const uint8_t foot : {uint8_t{1}, uint8_t{2}}) {
      const char* side = foot == kLeftFoot ? "ppComp_G" : "ppComp_D";
      // Puts side, value and slot together: "HS" for the left foot of slot 2 is ppComp_GHS2.
      const auto name = [side, n](const char* value) {
        return QLatin1String(side) + QLatin1String(value) + QString::number(n);
      };
      // These stay empty for a dynamic measurement, and the loop below still writes them, which
      // clears figures from an earlier preparation.
      FrontRearTexts t;
      QString total, load;
      if (!dynamic) {
        // One call splits the foot at the shared ratio into a front and a rear part; the total
        // surface is then their sum, so it agrees with the two parts printed beside it.
        TRepartResult front, rear;
        VDResultRepart(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), foot, m.SplitRatio, &front,
                       &rear);
        t = FrontRearTextsOf(front, rear, units);
        total = ValueWithUnit(surface, double(front.Surface) + double(rear.Surface), units.Surface);
        load = LoadText(weight, front, rear, units.Weight);
      }
      const std::pair<const char*, QString> values[] = {
          {"HS", t.frontSurface}, {"HP", t.frontThrust}, {"HR", t.frontShare},
          {"BS", t.rearSurface},  {"BP", t.rearThrust},  {"BR", t.rearShare},
          {"TS", total},          {"TP", t.footThrust},  {"Poi", load}};
      for (const auto& [value, text] : values) Put(*r, name(value), text);
    }
    const FootResultTexts global =
        FootResults(s.AcqKey, s.CurrentImage, s.Foot, units);  // zeros for an empty slot
    Put(*r, Numbered("ppComp_S", n), global.surface);
    Put(*r, Numbered("ppComp_PMax", n), global.maxPressure);
    Put(*r, Numbered("ppComp_PMoy", n), global.meanPressure);
  }
  // Shown only for a comparison of four; with two, the loop above has written nothing for slots 3
  // and 4.
  SetVisible(*r, "ppSubDoraComp", count == 4);
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

// Copies the result grids of the comparison window and adds, for coupled slots, the norms and the
// marks on values outside them. The quotient texts are taken from the window too, so the page
// agrees with the screen.
report::Report* MeasureReports::PreparePostCompReport(const TfmPostComp& window, int count) {
  report::Report* r = Begin(QStringLiteral("ppPostComp"), false);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const PostureServices& posture = CurrentPostureServices();
  Put(*r, QStringLiteral("ppPostCompRef"), print_.ppRefGetText(m.Slot(m.CurrentSlot).Kind));
  for (int n = 1; n <= count; ++n) {
    const TMesureSlot& s = m.Slot(n);
    SlotPicture(*r->find<report::Picture>(Numbered("ppPostCompImage", n)), n, s);
    Put(*r, Numbered("ppPostCompNom", n), QString::fromStdString(s.PatientName));
    Put(*r, Numbered("ppPostCompDate", n), QString::fromStdString(s.ExamDate));
    Put(*r, Numbered("ppPostCompHeure", n), QString::fromStdString(s.MeasureTime));
    // Milliseconds become seconds with no padding zeros and the default locale's decimal sign:
    // 25600 gives 25.6 s where that sign is a point.
    Put(*r, Numbered("ppPostCompDur", n),
        QLocale().toString(s.DurationMs / 1000.0, 'g', QLocale::FloatingPointShortest) +
            QStringLiteral(" s"));
    Put(*r, Numbered("ppPostCompFreq", n), QString::number(s.Frequency) + QStringLiteral(" Hz"));
    const bool coupled = s.Kind == MeasureKind::Coupled;
    // Coupled slots show their stimulation, others the measurement's note line; carriage returns
    // are dropped so that they do not reach the label.
    Put(*r, Numbered("ppPostCompStimu", n),
        QString::fromStdString(coupled ? s.StimulationLabel : s.MeasureNoteLine)
            .replace(QLatin1Char('\r'), QString()));
    Put(*r, Numbered("ppPostCompProtocol", n),
        coupled ? QString::fromStdString(s.ProtocolCode) : QString());
    // The labels are kept by column, because the norm check below marks some of them again by
    // index.
    std::array<report::Label*, 10> cells{};
    for (int c = 0; c < 10; ++c) {
      // Slot number, then column: ppPostComp23 is column 3 of slot 2, read from row 1 of grille2.
      cells[size_t(c)] = r->find<report::Label>(Numbered("ppPostComp", n) + QString::number(c));
      if (!cells[size_t(c)]) continue;
      cells[size_t(c)]->text = CellText(window, Numbered("grille", n), 1, c);
      // Back to plain black first, or a value marked red in an earlier preparation would stay red
      // after coming within its norm.
      cells[size_t(c)]->font.setBold(false);
      cells[size_t(c)]->color = Qt::black;
    }
    // Ties together three separate numberings: the norm's parameter, the grid column and the index
    // of the raw result. For ppPostCompNormXMoy they are 5, 2 and 11, so a change to one must not
    // be carried over to the others.
    struct Norm {
      const char* label;
      int parameter;
      int cell;
      int value;  // in the slot's first posture result block
    };
    static constexpr Norm kNorms[] = {
        {"ppPostCompNormSurf", 0, 0, 1},   {"ppPostCompNormLong", 1, 1, 0},
        {"ppPostCompNormXMoy", 5, 2, 11},  {"ppPostCompNormYMoy", 6, 3, 12},
        {"ppPostCompNormLFS", 2, 6, 25},   {"ppPostCompNormVFY", 3, 7, 24},
        {"ppPostCompNormVarVit", 7, 8, 26}};
    for (const Norm& norm : kNorms) {
      QString text;
      if (coupled) {
        // Each posture service may be unset: without normText the norm prints empty, without
        // inNorm nothing is marked.
        if (posture.normText) text = posture.normText(n, norm.parameter);
        report::Label* cell = cells[size_t(norm.cell)];
        // The test uses the slot's raw number, not the text of the grid cell, so rounding on
        // screen cannot change the verdict.
        if (cell && posture.inNorm &&
            !posture.inNorm(n, norm.parameter, s.PostureStats.Value[norm.value])) {
          cell->font.setBold(true);
          cell->color = Qt::red;
        }
      }
      // Also written for slots that are not coupled, with an empty text, so no norm remains from
      // an earlier preparation.
      Put(*r, Numbered(norm.label, n), text);
    }
  }
  // This first quotient is printed for two slots as well as four; the other three are filled only
  // with four.
  const auto* quotient1 = NamedControlOf<QPushButton>(&window, "B_Q21");
  Put(*r, QStringLiteral("ppLabQ1"), quotient1 ? quotient1->text() : QString());
  Put(*r, QStringLiteral("ppQ21S"), CellText(window, QStringLiteral("sgQuotient1"), 1, 0));
  Put(*r, QStringLiteral("ppQ21L"), CellText(window, QStringLiteral("sgQuotient1"), 1, 1));
  SetVisible(*r, "ppSubPostComp", count == 4);
  if (count == 4) {
    Put(*r, QStringLiteral("ppPostCompLab30"), CellText(window, QStringLiteral("grille1"), 0, 0));
    Put(*r, QStringLiteral("ppPostCompLab31"), CellText(window, QStringLiteral("grille1"), 0, 1));
    // Each line takes its caption from a button and its two quotients from row 1 of a grid,
    // surface in column 0 and length in column 1.
    const struct {
      const char *label, *surface, *length, *button, *grid;
    } lines[] = {{"ppLabQ2", "ppQ43S", "ppQ43L", "B_Q43", "sgQuotient2"},
                 {"ppLabQ3", "ppQ31S", "ppQ31L", "B_Q31", "sgQuotient3"},
                 {"ppLabQ4", "ppQ42S", "ppQ42L", "B_Q42", "sgQuotient4"}};
    for (const auto& line : lines) {
      const auto* button = window.findChild<QPushButton*>(QLatin1String(line.button));
      Put(*r, QLatin1String(line.label), button ? button->text() : QString());
      Put(*r, QLatin1String(line.surface), CellText(window, QLatin1String(line.grid), 1, 0));
      Put(*r, QLatin1String(line.length), CellText(window, QLatin1String(line.grid), 1, 1));
    }
  }
  // One row of headings for each pair of slots: two slots fill ppPostCompLab10 to 19, four also 20
  // to 29. Both rows repeat the headings of grille1, row 0.
  for (int k = 1; k <= count / 2; ++k)
    for (int c = 0; c < 10; ++c)
      Put(*r, Numbered("ppPostCompLab", k) + QString::number(c),
          CellText(window, QStringLiteral("grille1"), 0, c));
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

// Works from slots 1 and 2 directly, without a window: the results are asked of the library again,
// printed side by side, and then set against each other as Romberg quotients.
report::Report* MeasureReports::PreparePostCompFullReport() {
  report::Report* r = Begin(QStringLiteral("ppPostCompFull"), false);
  if (!r) return nullptr;
  const TMesures& m = *Measures();
  const UnitLabels& units = config_.Units;
  const TMesureSlot* pair[] = {&m.Slot(1), &m.Slot(2)};
  // Passed once, from slot 1, since both pictures are drawn in that slot's display mode and so
  // stay comparable.
  PassIsoLevels(*pair[0]);
  TPostResult results[2] = {};
  for (int s = 0; s < 2; ++s) {
    const TMesureSlot& slot = *pair[s];
    const QString n = QString::number(s + 1);
    // The summary image that follows the recorded ones, in slot 1's display mode.
    DrawFootprint(*r->find<report::Picture>(QStringLiteral("ppPostCompFullImage") + n), slot.AcqKey,
                  slot.ImageCount + 1, uint8_t(s + 1), pair[0]->DisplayMode, 1, true);
    Put(*r, QStringLiteral("ppPostCompFullNom") + n, QString::fromStdString(slot.PatientName));
    Put(*r, QStringLiteral("ppPostCompFullExa") + n,
        QString::fromStdString(slot.ExamDate + " - " + slot.MeasureTime));
    Put(*r, QStringLiteral("ppPostCompFullDur") + n,
        QString::number(slot.DurationMs) + QStringLiteral(" ms"));
    Put(*r, QStringLiteral("ppPostCompFullFreq") + n,
        QString::number(slot.Frequency) + QStringLiteral(" Hz"));
    Put(*r, QStringLiteral("ppPostCompFullNote") + n, QString::fromStdString(slot.MeasureNoteLine));
    VDResultPost(slot.AcqKey, &results[s]);  // zeros when it does not load
  }
  const float* a = results[0].Value;
  const float* b = results[1].Value;
  // Dividing by 1000.0 keeps the fraction: 25600 ms are 25.6 s, not 25.
  const double seconds[] = {pair[0]->DurationMs / 1000.0, pair[1]->DurationMs / 1000.0};
  // Gives for each printed row its index in the result block and its unit; the unit is a pointer
  // into the configuration's labels, not a copy.
  const struct {
    const char* row;
    int value;
    const QString* unit;
  } rows[] = {{"Length", 0, &units.Length},  {"EnvArea", 17, &units.Area},
              {"RectArea", 15, &units.Area}, {"RMSArea", 16, &units.Area},
              {"XAvg", 11, &units.Length},   {"YAvg", 12, &units.Length},
              {"X0", 13, &units.Length},     {"Y0", 14, &units.Length}};
  const QString prefix = QStringLiteral("ppPostCompFull");
  for (const auto& row : rows) {
    const QString name = prefix + QLatin1String(row.row);
    // The suffix selects the column: 1 and 2 for the slots, U for the unit, as in
    // ppPostCompFullLength1, ppPostCompFullLength2 and ppPostCompFullLengthU.
    Put(*r, name + '1', Fixed("%3.1f", a[row.value]));
    Put(*r, name + '2', Fixed("%3.1f", b[row.value]));
    Put(*r, name + 'U', *row.unit);
  }
  for (int s = 0; s < 2; ++s) {
    const float* v = results[s].Value;
    const QChar n = QLatin1Char(char('1' + s));
    // Length set against envelope area: 400 over an area of 200 gives 2.0. A length divided by an
    // area leaves one over a length, hence the unit written below the loop.
    Put(*r, prefix + QStringLiteral("LES") + n, QuotientText(v[0], v[17], "%3.1f", QString()));
    // Length set against recording time: 512 in 25.6 s gives 20.00.
    Put(*r, prefix + QStringLiteral("AvgSpeed") + n,
        QuotientText(v[0], seconds[s], "%3.2f", QString()));
  }
  Put(*r, prefix + QStringLiteral("LESU"), QStringLiteral("1/") + units.Length);
  Put(*r, prefix + QStringLiteral("AvgSpeedU"), units.Speed);

  // Slot 1 is passed first and slot 2 second, for results and times alike; swapping only one pair
  // would mix the two recordings.
  const RombergTexts romberg = RombergQuotients(a, b, seconds[0], seconds[1]);
  // Points into `romberg`, which must therefore stay alive until the labels are written.
  const std::pair<const char*, const QString*> quotients[] = {{"RL", &romberg.length},
                                                              {"REnv", &romberg.envelope},
                                                              {"RRect", &romberg.rectangle},
                                                              {"RRMS", &romberg.rms},
                                                              {"RLSE", &romberg.lengthPerEnvelope},
                                                              {"RLT", &romberg.lengthPerTime}};
  for (const auto& [name, text] : quotients) Put(*r, prefix + QLatin1String(name), *text);
  RemoveHandOverFile(std::filesystem::current_path());
  return r;
}

}  // namespace vard99
