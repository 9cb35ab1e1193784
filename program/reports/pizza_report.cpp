/*
 * Builds the composed page: it fills one layout from the composer's frames, the measurement slots
 * and the measuring library. PreparePizzaReport drives the rest: it hides the sub-reports, works
 * out the target slot from the print mode, renders the pictures, fills the measurement block, then
 * sends each frame to the filler for its item kind. Each filler writes labels by composed names
 * and ends in ShowAt, which places its sub-report on the frame. The layout is kept between calls,
 * so texts, colours and visibility from the previous page have to be reset or overwritten.
 */
#include "reports/pizza_report.h"

#include <QTableWidget>
#include <cmath>
#include <numbers>

#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "posture/t_normes.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_calculs.h"
#include "reports/composer_frames.h"
#include "reports/composer_render.h"
#include "reports/fft_tables.h"
#include "reports/report_layouts.h"
#include "reports/report_pictures.h"
#include "reports/report_sources.h"
#include "reports/report_texts.h"
#include "reports/result_blocks.h"
#include "reports/t_prints.h"
#include "reports/tf_print.h"
#include "reports/tfm_pizza.h"
#include "shell/configuration.h"
#include "shell/logo_picture.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/posture_services.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

namespace report = platform::report;

// Target for the modes that show several slots at once. It lies outside 1 to 4 and still fits the
// uint8_t that RenderAll takes.
constexpr int kEveryShown = 255;
constexpr const char* kReport = "ppPizza";

// Adapts the library's getters, which write through a pointer, so that a format can be used inside
// an expression.
std::string LibraryFormat(void (*get)(std::string*)) {
  std::string format;
  get(&format);
  return format;
}

// The stimulation text on one line.
QString OneLine(const std::string& text, const QString& separator) {
  // The pair is replaced before the single characters; otherwise one Windows line break would
  // yield two separators. With " - ", "a\r\nb" becomes "a - b".
  QString line = QString::fromStdString(text);
  line.replace(QLatin1String("\r\n"), separator);
  line.replace(QLatin1Char('\r'), separator);
  line.replace(QLatin1Char('\n'), separator);
  return line;
}

// A name the layout lacks is ignored, so layouts may leave labels out, but a misspelt name also
// goes unnoticed.
void Set(const report::Report& r, const QString& name, const QString& text) {
  if (auto* label = r.find<report::Label>(name)) label->text = text;
}

void Show(const report::Report& r, const QString& name, bool shown) {
  if (auto* c = r.findComponent(name)) c->visible = shown;
}

// Every sub-report of the page, at any depth, hidden.
void HideSubReports(const report::Band& band) {
  for (const auto& component : band.components)
    if (auto* sub = dynamic_cast<report::SubReport*>(component.get())) {
      // Hides the sub-report, then goes through the bands of its child report, since nested
      // sub-reports are components of those bands.
      sub->visible = false;
      for (int b = 0; b < report::kBandKinds; ++b)
        HideSubReports(sub->child->band(static_cast<report::BandKind>(b)));
    }
}

// The lowest byte is red and the third is blue, so 0xFF8000 gives red 0, green 128, blue 255.
QColor ColourOf(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The visibility of the main window's slot markers of the graph page, changed for the
// two chosen slots of print mode 2 and put back whatever happens.
class GraphMarkers {
 public:
  GraphMarkers(int first, int second) {
    for (int n = 1; n <= 4; ++n) {
      QWidget* marker = footprint::MainSlotMarker(n);
      markers_[n - 1] = marker;
      if (marker == nullptr) continue;
      // isHidden reads the marker's own flag. isVisible would also be false when a parent window
      // is hidden, and the marker would then be put back wrongly.
      shown_[n - 1] = !marker->isHidden();
      marker->setVisible(n == first || n == second);
    }
  }
  ~GraphMarkers() {
    for (int n = 0; n < 4; ++n)
      if (markers_[n] != nullptr) markers_[n]->setVisible(shown_[n]);
  }
  // A copy would restore the markers when it is destroyed, while the original still needs them
  // changed.
  GraphMarkers(const GraphMarkers&) = delete;
  GraphMarkers& operator=(const GraphMarkers&) = delete;

 private:
  QWidget* markers_[4] = {};
  bool shown_[4] = {};
};

// One printed posture value: where it is read, how it is formatted and which norm judges it. The
// name also builds the label names, so it must match the layout's spelling.
struct PostureValue {
  const char* name;
  int block;  // 1: the 41 statistics, 2: the 46 spectral values
  int index;
  const char* format;
  int norm;  // -1: no norm
};

// For example Surf is statistic 1 with one decimal, judged by norm 0, and AN02X is spectral value
// 2 with two decimals, judged by norm 8.
constexpr PostureValue kPostureValues[] = {
    {"Surf", 1, 1, "%.01f", 0},      {"Length", 1, 0, "%.01f", 1},
    {"LFS", 1, 25, "%.02f", 2},      {"VFY", 1, 24, "%.02f", 3},
    {"XAvg", 1, 11, "%.01f", 5},     {"YAvg", 1, 12, "%.01f", 6},
    {"VarVit", 1, 26, "%.01f", 7},   {"AN02X", 2, 2, "%.02f", 8},
    {"AN02Y", 2, 3, "%.02f", 9},     {"AN03X", 2, 4, "%.02f", -1},
    {"AN03Y", 2, 5, "%.02f", -1},    {"ETX", 1, 22, "%.01f", -1},
    {"ETY", 1, 23, "%.01f", -1},     {"VitMoy", 1, 2, "%.01f", -1},
    {"LongX", 1, 31, "%.01f", -1},   {"LongY", 1, 32, "%.01f", -1},
    {"XMax", 1, 18, "%.02f", -1},    {"XMin", 1, 20, "%.02f", -1},
    {"YMax", 1, 19, "%.02f", -1},    {"YMin", 1, 21, "%.02f", -1},
    {"Corr", 1, 30, "%.02f", -1},    {"InclMoy", 1, 33, "%.02f", -1},
    {"InclStd", 1, 34, "%.02f", -1}, {"Deport", 1, 35, "%.02f", -1},
    {"Pente", 1, 29, "%.02f", -1},
};

// The captions the posture calculations window shows: its value grid's row titles and
// its labels.
QString CalculsCaption(const TfmCalculs& calculs, const char* name) {
  // The numbers are rows of the grid sgVal, so reordering that grid's rows would put wrong
  // captions on the page.
  static constexpr std::pair<const char*, int> kRows[] = {
      {"Surf", 0}, {"Length", 1}, {"XAvg", 2}, {"YAvg", 3}, {"VarVit", 6}};
  static constexpr std::pair<const char*, const char*> kLabels[] = {
      {"ETX", "labEtypeX"},  {"ETY", "labEtypeY"},  {"VitMoy", "labVitMoy"},
      {"LongX", "labLongX"}, {"LongY", "labLongY"}, {"XMax", "labXMax"},
      {"XMin", "labXmin"},   {"YMax", "labYMax"},   {"YMin", "labYmin"}};
  for (const auto& [caption, row] : kRows)
    if (std::string_view(caption) == name) {
      const auto* grid = NamedControlOf<QTableWidget>(&calculs, "sgVal");
      const QTableWidgetItem* header = grid != nullptr ? grid->verticalHeaderItem(row) : nullptr;
      return header != nullptr ? header->text() : QString();
    }
  for (const auto& [caption, label] : kLabels)
    if (std::string_view(caption) == name) {
      const auto* widget = NamedControlOf<QLabel>(&calculs, label);
      return widget != nullptr ? widget->text() : QString();
    }
  // Names in neither table, such as LFS or Pente, give an empty caption, and the caller then
  // leaves the layout's own text.
  return {};
}

}  // namespace

PizzaReport::PizzaReport(TF_Print& print, Configuration& config) : print_(print), config_(config) {}

PizzaReport::~PizzaReport() = default;

// An explicitly set model comes first, then the composer's, then the main window's. Once a
// composer exists its answer is final, even if it is null.
TMesures* PizzaReport::Measures() const {
  if (measures_ != nullptr) return measures_;
  if (const TfmPizza* composer = Composer()) return composer->Mesures();
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

TF_Data* PizzaReport::Data() const {
  if (data_ != nullptr) return data_;
  VardApplication* app = VardApplication::Instance();
  return app != nullptr ? app->Data() : nullptr;
}

TfmPizza* PizzaReport::Composer() const {
  return composer_ != nullptr ? composer_ : LongLived<TfmPizza>();
}

// Falls back to slot 1 when there is no model.
int PizzaReport::CurrentSlot() const {
  const TMesures* model = Measures();
  return model != nullptr ? model->CurrentSlot : 1;
}

// Undoes HideSubReports for one sub-report and moves it to the frame's position. The layout must
// already be loaded; an unknown name leaves the frame empty.
void PizzaReport::ShowAt(const QString& name, int frame) {
  if (auto* sub = layout_->find<report::SubReport>(name)) {
    sub->bounds.moveTopLeft(ComposerFramePosition(frame));
    sub->visible = true;
  }
}

// Returns the filled page, or null when composer, model, data or layout is missing. The report
// stays owned by this object and the next call refills it, so a page must be used before the next
// one is prepared.
report::Report* PizzaReport::PreparePizzaReport(int page) {
  TfmPizza* composer = Composer();
  TMesures* model = Measures();
  TF_Data* data = Data();
  if (composer == nullptr || model == nullptr || data == nullptr) return nullptr;
  if (!layout_) {
    QString error;
    layout_ = LoadReportLayout(QString::fromLatin1(kReport), &error);
    if (!layout_) {
      platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Error);
      return nullptr;
    }
  }
  report::Report& r = *layout_;
  // The layout still shows the sub-reports of the previous page, so they are hidden first and the
  // fillers bring back those in use.
  for (int b = 0; b < report::kBandKinds; ++b)
    HideSubReports(r.band(static_cast<report::BandKind>(b)));

  const int mode = print_.ComposerPrintMode();
  const bool dynamic = model->Slot(model->CurrentSlot).Kind == MeasureKind::Dynamic;
  int target = 1;
  switch (mode) {
    case 0:
      // A dynamic measurement is addressed by pairs of slots: slots 1 and 2 give target 1, slots 3
      // and 4 give target 2.
      target = dynamic ? (model->CurrentSlot <= 2 ? 1 : 2) : model->CurrentSlot;
      break;
    case 1:
      target = page;
      break;
    case 2:
    case 3:
      target = kEveryShown;
      break;
    default:
      break;
  }
  {
    // The markers are restored at the closing brace, so both the rendering and the measurement
    // block run while the two chosen slots alone are marked.
    std::unique_ptr<GraphMarkers> markers;
    if (mode == 2) markers = std::make_unique<GraphMarkers>(FirstChoice, SecondChoice);
    if (TPrints* prints = composer->Prints())
      RenderAll(*prints, static_cast<uint8_t>(target), print_, *composer);
    // RenderAll took the pair number; the fillers below index slots, and the second pair starts at
    // slot 3. With current slot 4, the rendering gets 2 and the fillers get 3.
    if (dynamic && target == 2) target = 3;
    FillMeasureBlock(target);
  }
  // Created once and kept, because the layout that uses it is kept as well.
  if (!practice_) practice_ = std::make_unique<CursorSource>(data->tClefs, config_.ShortDateFormat);
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  print_.PreparePageFrame(r, *practice_, logo != nullptr ? logo->picture() : QImage());
  Set(r, QStringLiteral("ppRRef"), print_.ppRefGetText(model->Slot(model->CurrentSlot).Kind));

  const auto& table = print_.ComposerSlots();
  // Runs after the rendering, because the fillers copy the bitmaps held in the composer slots.
  for (int f = 0; f < kComposerFrameCount; ++f) {
    const int kind = table[static_cast<size_t>(f)].itemKind;
    if (kind <= 0 || kind > kComposerItems) continue;
    // The last argument selects the foot for VDResult: 1 is the left and 2 the right, as
    // FillResultsItem uses them. Kinds 7 to 10 ask for the left foot when the measurement is
    // dynamic and pass 0 otherwise.
    if (kind >= 7 && kind <= 10)
      FillFootprintItem(target, f, dynamic ? 1 : 0);
    else if (kind >= 11 && kind <= 16)
      FillFootprintItem(target, f, 2);
    else if (kind == 17 || kind == 18)
      FillFootprintItem(target, f, 1);
    else if ((kind >= 19 && kind <= 21) || kind == 23 || kind == 24)
      FillNoteItem(f, kind);
    else if (kind == 22 || kind == 25)
      FillResultsItem(target, f, kind);
    else if (kind == 26)
      FillPostureResults(FirstChoice, SecondChoice, kind, f);
    else if (kind == 63)
      FillFFTTables(r, target, f, 63);
    else if (kind == 64)
      FillPostureResults(target, 0, kind, f);
    else
      FillPictureItem(f);
  }
  return &r;
}

// Modes 0 and 1 describe one measurement in full; the other modes list one line per measurement.
// It must run before the note items, which read the rows loaded here.
void PizzaReport::FillMeasureBlock(int target) {
  report::Report& r = *layout_;
  TMesures* model = Measures();
  const int mode = print_.ComposerPrintMode();
  if (mode == 0 || mode == 1) {
    Show(r, QStringLiteral("ppRSectionUn"), true);
    // Mode 0 follows the current slot whatever the target; mode 1 uses the page's target, so page
    // 2 of a dynamic measurement describes slot 3.
    const int slot = mode == 0 ? model->CurrentSlot : std::clamp(target, 1, 4);
    const TMesureSlot& s = model->Slot(slot);
    // The block reads the slot's own rows: another page's examination is not the
    // current one of the data module.
    if (!rows_) rows_ = std::make_unique<MeasureRows>(Data()->DB, config_.ShortDateFormat);
    rows_->load(s.MeasureKey);
    print_.PreparePatientBlock(r, *rows_);
    Set(r, QStringLiteral("ppRDateMes"), QString::fromStdString(s.ExamDate));
    Set(r, QStringLiteral("ppRHeure"), QString::fromStdString(s.MeasureTime));
    Set(r, QStringLiteral("ppRDuree"), DurationText(s.Kind, s.DurationMs));
    Set(r, QStringLiteral("ppRFreq"), FrequencyText(s.Kind, s.Frequency));
    Set(r, QStringLiteral("ppRStimu"), OneLine(s.StimulationLabel, QStringLiteral(" - ")));
    Show(r, QStringLiteral("ppRLabProtocol"), s.Kind == MeasureKind::Coupled);
    Set(r, QStringLiteral("ppRProtocol"), QString::fromStdString(s.ProtocolCode));
    return;
  }
  const QString section = QStringLiteral("ppRSection%1").arg(mode);
  Show(r, section, true);
  const int lines = mode == 2 ? 2 : 4;
  // Blanks the lines first: fewer measurements than last time would otherwise leave old texts
  // behind.
  for (int n = 1; n <= lines; ++n) Set(r, QStringLiteral("ppRInfo%1%2").arg(mode).arg(n), {});
  const auto* posture = LongLived<TfmAnaKelmo>();
  int n = 0;
  for (int slot = 1; slot <= 4 && n < lines; ++slot) {
    const TMesureSlot& s = model->Slot(slot);
    int colour = 0;
    // The colour also decides whether a slot is listed: 0 leaves it out, 1 prints in black, and a
    // larger value is the text colour. Without the posture window, chosen or filled slots fall
    // back to 1.
    if (mode == 2) {
      colour = slot == FirstChoice || slot == SecondChoice
                   ? (posture != nullptr ? posture->CouleurMesure(slot, 1) : 1)
                   : 0;
    } else {
      colour = posture != nullptr ? posture->CouleurMesure(slot, 1) : (s.AcqKey > 0 ? 1 : 0);
    }
    if (colour <= 0 || s.AcqKey == 0) continue;
    ++n;
    auto* label = r.find<report::Label>(QStringLiteral("ppRInfo%1%2").arg(mode).arg(n));
    if (label == nullptr) continue;
    QString text = mode == 2 ? QStringLiteral("Mesure n°%1 : ").arg(slot) : QString();
    text += QString::fromStdString(s.PatientName) + " - " + QString::fromStdString(s.ExamDate) +
            " - " + DurationText(s.Kind, s.DurationMs) + " - " +
            FrequencyText(s.Kind, s.Frequency) + "-" +
            OneLine(s.StimulationLabel, QStringLiteral("-"));
    label->text = text;
    label->color = colour > 1 ? ColourOf(colour) : QColor(Qt::black);
  }
}

// Fills one footprint frame with its picture and, in modes 0 and 1, the surface and the mean and
// maximum pressure of the target slot.
void PizzaReport::FillFootprintItem(int target, int frame, int resultFoot) {
  report::Report& r = *layout_;
  const int kind = print_.ComposerSlots()[static_cast<size_t>(frame)].itemKind;
  const TfmPizza* composer = Composer();
  // The suffix picks the component set: a full-width item uses the Big set, any other the set
  // numbered by its frame. Frame 3 gives ppImg3 and ppSurface3.
  const QString x = composer != nullptr && composer->FullWidthTicked(kind) ? QStringLiteral("Big")
                                                                           : QString::number(frame);
  if (auto* picture = r.find<report::Picture>(QStringLiteral("ppImg") + x))
    picture->image = print_.ComposerSlots()[static_cast<size_t>(frame)].bitmap;
  // In modes 2 and 3 the target is 255, which the clamp below would turn into slot 4, so the
  // values are hidden and not read.
  const bool values = print_.ComposerPrintMode() <= 1;
  // The Big names are spelled with a capital M that the numbered ones lack; the lookups depend on
  // these exact strings.
  const QString names[] = {QStringLiteral("ppSurface") + x,
                           x == QLatin1String("Big") ? QStringLiteral("ppPMoyBig") : "ppPmoy" + x,
                           x == QLatin1String("Big") ? QStringLiteral("ppPMaxBig") : "ppPmax" + x};
  for (int i = 0; i < 3; ++i) {
    Show(r, names[i], values);
    Show(r, QStringLiteral("ppLab%1%2").arg(x).arg(i), values);
  }
  if (values) {
    const TMesureSlot& s = Measures()->Slot(std::clamp(target, 1, 4));
    // Zeroed first, so fields the library leaves untouched print as 0 rather than as stray memory.
    TDoraResult result{};
    VDResult(s.AcqKey, static_cast<uint16_t>(s.CurrentImage), static_cast<uint8_t>(resultFoot),
             &result);
    const std::string pressure = LibraryFormat(&VDGetPressureFormat);
    Set(r, names[0],
        ValueWithUnit(LibraryFormat(&VDGetSurfFormat), result.Surface, config_.Units.Surface));
    Set(r, names[1], ValueWithUnit(pressure, result.PMoy, config_.Units.Pressure));
    Set(r, names[2], ValueWithUnit(pressure, result.PMax, config_.Units.Pressure));
  }
  ShowAt(QStringLiteral("ppRPied") + x, frame);
}

void PizzaReport::FillPictureItem(int frame) {
  report::Report& r = *layout_;
  const ComposerSlot& slot = print_.ComposerSlots()[static_cast<size_t>(frame)];
  if (auto* picture = r.find<report::Picture>(QStringLiteral("ppPict%1").arg(frame))) {
    picture->image = slot.bitmap;
    const TfmPizza* composer = Composer();
    // Kinds 1 to 6 are the photos, which keep their proportions unless the composer asks for
    // stretching; other pictures are stretched. The flag is set on each call because the frame may
    // have held another kind before.
    const bool photo = slot.itemKind >= 1 && slot.itemKind <= 6;
    picture->stretch = !(photo && composer != nullptr && !composer->StretchPhotos());
  }
  ShowAt(QStringLiteral("ppRBmp%1").arg(frame), frame);
}

// Kinds 23 and 24 both print the composer's personal note. Kinds 19 to 21 read the patient,
// examination and measurement notes from rows_; without rows the text is empty.
void PizzaReport::FillNoteItem(int frame, int kind) {
  report::Report& r = *layout_;
  QString text;
  if (kind == 23 || kind == 24) {
    if (const TfmPizza* composer = Composer()) text = composer->PersonalNote();
  } else if (rows_) {
    static constexpr const char* kFields[] = {"Patient.NOTE", "Examen.NOTE", "Mesure.NOTE"};
    // Kind 19 maps to index 0 and kind 21 to index 2. The table has three entries, so other kinds
    // must not reach this line.
    text = rows_->text(QLatin1String(kFields[kind - 19]));
  }
  Set(r, QStringLiteral("ppNote%1").arg(kind), text);
  ShowAt(QStringLiteral("ppR%1").arg(kind), frame);
}

// Fills the results table of one slot. A dynamic measurement prints a single foot, the left for
// kind 22 and the right for kind 25; the other measurement kinds print both feet, the front and
// rear shares and the totals.
void PizzaReport::FillResultsItem(int slotNumber, int frame, int kind) {
  report::Report& r = *layout_;
  TMesures* model = Measures();
  // A target outside 1 to 4, such as 255, falls back to the current slot.
  const int slot = slotNumber >= 1 && slotNumber <= 4 ? slotNumber : model->CurrentSlot;
  const TMesureSlot& s = model->Slot(slot);
  // Item kind and stored measurement kind together select the sub-report and end its label names,
  // so each combination needs its own set in the layout.
  const QString suffix = QString::number(kind) + QString::fromStdString(StoredKind(s.Kind));
  const auto name = [&suffix](const char* base) { return QLatin1String(base) + "_R" + suffix; };
  const UnitLabels& units = config_.Units;
  const std::string surface = LibraryFormat(&VDGetSurfFormat);
  const std::string pressure = LibraryFormat(&VDGetPressureFormat);
  const auto image = static_cast<uint16_t>(s.CurrentImage);
  const bool dynamic = s.Kind == MeasureKind::Dynamic;
  TDoraResult left{}, right{};
  const bool leftFoot = !dynamic || kind == 22;
  const bool rightFoot = !dynamic || kind == 25;
  if (leftFoot) {
    VDResult(s.AcqKey, image, 1, &left);
    Set(r, name("ppSurfPG"), ValueWithUnit(surface, left.Surface, units.Surface));
    Set(r, name("ppPmoyPG"), ValueWithUnit(pressure, left.PMoy, units.Pressure));
    Set(r, name("ppPmaxPG"), ValueWithUnit(pressure, left.PMax, units.Pressure));
  }
  if (rightFoot) {
    VDResult(s.AcqKey, image, 2, &right);
    Set(r, name("ppSurfPD"), ValueWithUnit(surface, right.Surface, units.Surface));
    Set(r, name("ppPMoyPD"), ValueWithUnit(pressure, right.PMoy, units.Pressure));
    Set(r, name("ppPmaxPD"), ValueWithUnit(pressure, right.PMax, units.Pressure));
  }
  if (!dynamic) {
    const bool weights = s.Kind == MeasureKind::Coupled || s.Kind == MeasureKind::Static;
    float weight = 0;
    if (weights) {
      // The examination of the slot itself, read by its key.
      MeasureRows exam(Data()->DB, config_.ShortDateFormat);
      // If the examination cannot be loaded the weight stays 0, and the weight labels print 0
      // rather than keeping an earlier patient's figures.
      if (exam.load(s.MeasureKey))
        weight = static_cast<float>(exam.value("Examen.POIDS").asDouble());
    }
    double weightSum = 0;
    for (int foot = 1; foot <= 2; ++foot) {
      TRepartResult front{}, rear{};
      // Splits one foot into front and rear at the model's split ratio. The load shares are
      // percentages, so front plus rear is what that foot carries.
      VDResultRepart(s.AcqKey, image, static_cast<uint8_t>(foot), model->SplitRatio, &front, &rear);
      const QString n = QString::number(foot);
      const auto footName = [&](const char* base) {
        return QLatin1String(base) + n + "_R" + suffix;
      };
      Set(r, footName("ppSurfAv"), ValueWithUnit(surface, front.Surface, units.Surface));
      Set(r, footName("ppThrustAv"), PercentText(front.LoadShare));
      Set(r, footName("ppSurfAr"), ValueWithUnit(surface, rear.Surface, units.Surface));
      Set(r, footName("ppThrustAr"), PercentText(rear.LoadShare));
      Set(r, footName("ppThrust"), PercentText(double(front.LoadShare) + double(rear.LoadShare)));
      if (weights) {
        // The factor 0.01 turns the percentage into a fraction: 70 kg with shares of 20 and 30
        // gives 35 kg for this foot.
        const double part = weight * (double(front.LoadShare) + double(rear.LoadShare)) * 0.01;
        weightSum += part;
        Set(r, footName("ppPoids"),
            QString::asprintf("%5.0f %s", part, units.Weight.toUtf8().constData()));
      }
    }
    Set(r, name("ppSurfGlob"),
        ValueWithUnit(surface, double(left.Surface) + right.Surface, units.Surface));
    // The overall mean is the plain average of the two feet, not weighted by their surfaces, while
    // the overall maximum is the larger of the two.
    Set(r, name("ppPmoyGlob"),
        ValueWithUnit(pressure, (double(left.PMoy) + right.PMoy) / 2, units.Pressure));
    Set(r, name("ppPmaxGlob"),
        ValueWithUnit(pressure, std::max(left.PMax, right.PMax), units.Pressure));
    // A fixed text, not the sum of the printed shares, so rounding cannot make it differ from 100.
    Set(r, name("ppThrustGlob"), QStringLiteral("100 %"));
    if (weights)
      Set(r, name("ppPoidsGlo"),
          QString::asprintf("%5.0f %s", weightSum, units.Weight.toUtf8().constData()));
  }
  if (s.Kind == MeasureKind::Posture) {
    // These labels are named with 22 whatever the item kind, so a posture item of kind 25 writes
    // to the same labels.
    const float* v = s.PostureStats.Value;
    const std::string path = LibraryFormat(&VDGetPathFieldFormat);
    const auto value = [&](const char* n, double x, const QString& unit) {
      Set(r, QLatin1String(n), ValueWithUnit(path, x, unit));
    };
    value("ppR22PLength", v[0], units.Length);
    value("ppR22PSurf", v[1], units.Area);
    value("ppR22PVitMoy", v[2], units.Speed);
    // Length divided by surface; a zero surface prints # instead of dividing by zero.
    Set(r, QStringLiteral("ppR22PLS"),
        v[1] != 0 ? ValueWithUnit(path, double(v[0]) / v[1], QStringLiteral("1/") + units.Length)
                  : QStringLiteral("#"));
    value("ppR22PVarAnt", v[9], units.Length);
    value("ppR22PVarLat", v[5], units.Length);
    value("ppR22PVitAnt", v[7], units.Speed);
    value("ppR22PVitLat", v[3], units.Speed);
    value("ppR22PXAvg", v[11], units.Length);
    value("ppR22PYAvg", v[12], units.Length);
    float x0 = 0, y0 = 0;
    // The origin labels are written only when the library reports success; otherwise they keep the
    // text they had.
    if (VDGetCgCoord(s.AcqKey, image, 0, &x0, &y0) > 0) {
      value("ppR22PX0", x0, units.Length);
      value("ppR22PY0", y0, units.Length);
    }
  }
  ShowAt(QStringLiteral("ppR") + suffix, frame);
}

// Kind 26 compares two slots in two columns; kind 64 shows one slot beside its norms. Both use the
// table of posture values, and the column number ends each label name.
void PizzaReport::FillPostureResults(int firstSlot, int secondSlot, int kind, int frame) {
  report::Report& r = *layout_;
  TMesures* model = Measures();
  const QString k = QString::number(kind);
  // The captions are copied from the calculations window when it exists, so the page uses the same
  // wording. Without the window the layout's captions stay.
  if (const auto* calculs = LongLived<TfmCalculs>())
    for (const PostureValue& p : kPostureValues) {
      const QString caption = CalculsCaption(*calculs, p.name);
      if (!caption.isEmpty())
        Set(r, QStringLiteral("ppLab%1_R%2").arg(QLatin1String(p.name), k), caption + " :");
    }
  const PostureServices& services = CurrentPostureServices();
  const int columns = kind == 26 ? 2 : 1;
  for (int c = 1; c <= columns; ++c) {
    const int slot = c == 1 ? firstSlot : secondSlot;
    for (const PostureValue& p : kPostureValues) {
      // For kind 26 the surface of the second slot goes to ppSurf_R262. Values the layout has no
      // label for are skipped.
      auto* label =
          r.find<report::Label>(QStringLiteral("pp%1_R%2%3").arg(QLatin1String(p.name), k).arg(c));
      if (label == nullptr) continue;
      // Bold and red may remain from the previous page, so the plain style is set back before the
      // value is judged.
      label->font.setBold(false);
      label->color = Qt::black;
      // Without a second measurement its column stays empty.
      if (slot < 1 || slot > 4 || model->Slot(slot).AcqKey == 0) {
        label->text.clear();
        continue;
      }
      const TMesureSlot& s = model->Slot(slot);
      double value =
          p.block == 1 ? s.PostureStats.Value[p.index] : s.PostureSpectrum.Value[p.index];
      // Pente is stored in radians and printed in degrees: 0.5 becomes 28.65.
      if (std::string_view(p.name) == "Pente") value = value * 180 / std::numbers::pi;
      label->text = QString::asprintf(p.format, value);
      // The unrounded value is judged, so a printed figure may look equal to a limit and still be
      // marked. Without a norm service nothing is marked.
      if (p.norm >= 0 && services.inNorm && !services.inNorm(slot, p.norm, value)) {
        label->font.setBold(true);
        label->color = Qt::red;
      }
    }
  }
  if (kind == 64) {
    // The numbers are the same norm indexes as in kPostureValues, so the two tables must be
    // changed together.
    static constexpr std::pair<const char*, int> kNorms[] = {
        {"ppR64NormSurf", 0}, {"ppR64NormLength", 1}, {"ppR64NormXAvg", 5},
        {"ppR64NormYAvg", 6}, {"ppR64NormVarVit", 7}, {"ppR64NormLFS", 2},
        {"ppR64NormVFY", 3},  {"ppR64NormAN02X", 8},  {"ppR64NormAN02Y", 9}};
    QString title;
    TNormes* normes = TNormes::Instance();
    // Key 0 stands for no norm: there is no norm object, or the slot is outside 1 to 4. The query
    // is then skipped.
    const int key =
        normes != nullptr && firstSlot >= 1 && firstSlot <= 4 ? normes->NormFor(firstSlot) : 0;
    bool found = false;
    if (key > 0 && Data() != nullptr) {
      platform::db::ResultSet rows;
      const auto status = Data()->DB.query("SELECT \"NOM\" FROM \"Norme\" WHERE \"PK_NORME\" = ?",
                                           {platform::db::Value(key)}, &rows);
      if (status.ok() && !rows.rows.empty() && !rows.rows[0].empty()) {
        found = true;
        title = QString::fromStdString(rows.rows[0][0].asString());
      }
    }
    // The texts are written even when no norm was found, as empty strings, so the limits of an
    // earlier measurement do not stay on the page.
    for (const auto& [name, parameter] : kNorms)
      Set(r, QLatin1String(name),
          found && services.normText ? services.normText(firstSlot, parameter) : QString());
    Set(r, QStringLiteral("ppR64NormTitre"), title);
  }
  ShowAt(QStringLiteral("ppR") + k, frame);
}

}  // namespace vard99
