/*
 * Shows medio-lateral curves and index values per foot for one or two measurements, beside four
 * footprint drawings. The constructor builds the curves, then selects the first quantity, which
 * fills the index fields and scales both charts. Dragging in a chart changes the shared
 * shownImage_, from which the drawings, the index fields and the cursor line are all updated.
 * Choosing a step rebuilds that drawing's curves and list before the index is calculated again.
 * The model's slots have their display modes changed while the window is open, and FormClose ends
 * that loan exactly once.
 */
#include "footprint/tfm_ana_lateral.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "footprint/lateral_index.h"
#include "footprint/slot_display_keeper.h"
#include "footprint/tf_iso.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_ana_lateral.h"
#include "measurements/t_mesures.h"
#include "platform/clock.h"
#include "platform/paint_box.h"
#include "platform/prompt.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/library_picture.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "settings/settings_model.h"
#include "shell/unit_labels.h"
#include "shell/print_busy.h"
#include "shell/foot.h"

namespace vard99 {

namespace {

// While the cursor is dragged, walkway drawings are repainted at most this often.
constexpr uint32_t kWalkPaintMs = 100;
// Drawing bits of the step buttons' Tags, drawing 0..3.
constexpr int kDrawingBits[4] = {1, 2, 4, 8};
// The order carries meaning: drawing / 2 + 1 is the measure and drawing % 2 the foot, 0 for left.
// Drawing 3 is thus the right foot of measure 2.
const char* const kDrawingNames[4] = {"PBLeft1", "PBRight1", "PBLeft2", "PBRight2"};

// Items of another type are dropped, so a position in the result counts records, not entries of
// the library's list.
std::vector<TDrResultRec> Records(const TDrResultList& list) {
  std::vector<TDrResultRec> records;
  for (const auto& item : list)
    if (const auto* record = std::get_if<TDrResultRec>(&item)) records.push_back(*record);
  return records;
}

// The one medio-lateral window open (it is modal).
TfmAnaLateral* showing = nullptr;

// With the user's decimal separator, as every view shows a number.
QString IndexText(double value) {
  return QString::fromStdString(platform::formatNumber("%.03f", value));
}

}  // namespace

TfmAnaLateral::TfmAnaLateral(Configuration& config, TMesures& model, const GraphValues& graph,
                             QWidget* parent)
    : QDialog(parent), config_(config), model_(model), graph_(graph),
      ui_(std::make_unique<Ui::TfmAnaLateral>()) {
  ui_->setupUi(this);
  setObjectName("TfmAnaLateral");
  FormCreate();
}

// Covers a window destroyed without passing through done(). After a normal close, closed_ makes
// this call do nothing.
TfmAnaLateral::~TfmAnaLateral() {
  FormClose();
}

TfmAnaLateral* TfmAnaLateral::Showing() {
  return showing;
}

int TfmAnaLateral::ShowModal() {
  setWindowState(windowState() | Qt::WindowMaximized);
  showing = this;
  // The local object clears the pointer on every way out of this method, an exception included, so
  // Showing() does not keep a window whose modal loop has ended.
  struct Gone {
    ~Gone() { showing = nullptr; }
  } gone;
  return exec() == QDialog::Accepted ? 1 : 2;
}

GraphChart* TfmAnaLateral::chLeft() const {
  return ui_->chLeft;
}

GraphChart* TfmAnaLateral::chRight() const {
  return ui_->chRight;
}

// Relies on the order in which FormCreate adds the curves: all quantities of measure 1, then all
// of measure 2. With four quantities, quantity 1 of measure 2 is curve 5.
GraphCurve* TfmAnaLateral::Curve(GraphChart* chart, int measure, int quantity) const {
  return chart->Curve((measure - 1) * kLateralQuantities + quantity);
}

bool TfmAnaLateral::Walkway() const {
  return model_.Slot(model_.CurrentSlot).Kind == MeasureKind::Walkway;
}

bool TfmAnaLateral::DynamicCurrent() const {
  return model_.Slot(model_.CurrentSlot).Kind == MeasureKind::Dynamic;
}

// A measure other than 1 or 2 gives 0, the same value the callers take to mean that there is no
// measurement.
int32_t TfmAnaLateral::Key(int measure) const {
  return measure == 1 || measure == 2 ? graph_.MeasureKeys[static_cast<size_t>(measure - 1)] : 0;
}

int TfmAnaLateral::ImageCount(int measure) const {
  // A dynamic measurement takes one slot per foot, so the second one begins at slot 3. For the
  // other kinds the second measure is in slot 2.
  const int slot = measure == 1 ? 1 : DynamicCurrent() ? 3 : 2;
  return model_.Slot(slot).ImageCount;
}

int TfmAnaLateral::RowCount(int measure) const {
  const int slot = measure == 1 ? 1 : DynamicCurrent() ? 3 : 2;
  // At least one row is reported even for a slot without any, because the count is passed on to
  // the library as a row range.
  return std::max(1, model_.Slot(slot).PlateRows);
}

platform::PaintBox* TfmAnaLateral::Drawing(int drawing) const {
  return control<platform::PaintBox>(kDrawingNames[drawing]);
}

// The quantity is the position of the checked button among the group's direct children, so their
// order must match the order of the quantities. With none checked the answer is 0.
int TfmAnaLateral::Quantity() const {
  const auto items = ui_->rgGraphDyn->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  for (int i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return i;
  return 0;
}

void TfmAnaLateral::SetQuantity(int quantity) {
  const auto items = ui_->rgGraphDyn->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  if (quantity >= 0 && quantity < items.size()) items[quantity]->setChecked(true);
  // setChecked does not emit clicked, so the refresh has to be called here. It runs even when the
  // quantity is out of range and the selection stays as it was.
  rgGraphDynClick();
}

void TfmAnaLateral::FormCreate() {
  // The measures' panels follow the main window's graph buttons.
  const auto shown = [](int slot) {
    const QWidget* b = footprint::MainSlotButton(slot);
    return b != nullptr && !b->isHidden();
  };
  // Measure 1 is also shown when there is no main window to ask. Measure 2 needs both its button
  // on show and a key.
  const bool first = shown(1) || footprint::MainWindow() == nullptr;
  const bool second = shown(2) && Key(2) > 0;
  for (const char* panel : {"P_MesLeft_1", "P_MesRight_1"}) control<QWidget>(panel)->setVisible(first);
  for (const char* panel : {"P_MesLeft_2", "P_MesRight_2"}) control<QWidget>(panel)->setVisible(second);
  const auto note = [this](int slot) {
    return QString::fromStdString(model_.Slot(slot).MeasureNoteLine)
        .replace("\r\n", " ")
        .replace('\n', ' ')
        .replace('\r', ' ');
  };
  const auto hint = [](int slot) {
    const QWidget* b = footprint::MainSlotButton(slot);
    return b != nullptr ? b->toolTip() : QString();
  };
  ui_->lMes1->setText(tr("Mesure ") + "1 : " + hint(1) + " - " + note(1));
  ui_->lMes2->setText(tr("Mesure ") + "2 : " + hint(2) + " - " + note(DynamicCurrent() ? 3 : 2));
  ui_->LabMes1->setText(tr("Mesure 1"));
  ui_->LabMes2->setText(tr("Mesure 2"));
  const std::pair<QLabel*, int> colours[] = {
      {ui_->LabMes1, 1}, {ui_->lMes1, 1}, {ui_->LabMes2, 2}, {ui_->lMes2, 2}};
  for (const auto& [label, slot] : colours)
    if (const QWidget* p = footprint::MainSlotMarker(slot)) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, p->palette().color(QPalette::Window));
      label->setPalette(palette);
    }
  for (QWidget* w : {ui_->LabMes2, ui_->lMes2}) w->setVisible(second);
  for (QWidget* w : {ui_->LabMes1, ui_->lMes1}) w->setVisible(first);

  // Walkway steps are chosen on the drawings' bars; other measurements have none.
  if (Walkway()) SetUpStepBars();
  else
    for (const char* bar : {"tb1", "tb2", "tb3", "tb4"}) control<QWidget>(bar)->hide();

  // The keeper is made before the loop below overwrites the display mode of every slot; made
  // later, it would find only Medial. It lives until FormClose.
  borrowed_ = std::make_unique<SlotDisplayKeeper>(model_);
  for (int s = 1; s <= kSlotCount; ++s) model_.Slot(s).DisplayMode = DisplayMode::Medial;
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(ui_->sbtLateral)}) b->setChecked(true);

  const char* const names[] = {"Forces", "Surfaces", "PMoy", "PMax"};
  for (GraphChart* chart : {ui_->chLeft, ui_->chRight}) {
    chart->SetZoomable(false);
    // The charts' items take no mouse: the cursor is the window's own.
    chart->setInteractive(false);
    chart->SetPenWidth(graph_.PenWidth);
    for (int m = 1; m <= 2; ++m)
      for (int q = 0; q < kLateralQuantities; ++q) {
        // Curve() finds a curve by its position, so this nesting of measure outside quantity must
        // stay. The curves start inactive, and RefreshCharts switches on those of the chosen
        // quantity.
        GraphCurve* c = chart->AddCurve(QStringLiteral("%1%2").arg(names[q]).arg(m));
        c->SetColour(m == 1 ? QColor(200, 0, 0) : QColor(0, 0, 160));
        c->SetActive(false);
      }
    // Mouse events arrive at the chart's viewport and not at the chart, so the filter goes there
    // and eventFilter compares against the viewports.
    chart->viewport()->installEventFilter(this);
    chart->setCursor(Qt::CrossCursor);
    const int foot = chart == ui_->chLeft ? 1 : 2;
    chart->SetAfterDraw([this, chart, foot](QPainter& p, const QRectF& plot) {
      DrawChartMarks(chart, foot, p, plot);
    });
  }
  // Read before the curves are built, since AddMedialCurves passes the unit to the difference
  // calculation.
  pressureUnit_ = VDGetUnitPressure();
  // Opens one position past the last image of the longer measurement: with 40 and 55 images this
  // is 56. Each drawing and index limits the number to its own measurement later.
  shownImage_ = std::max(ImageCount(1), Key(2) > 0 ? ImageCount(2) : 0) + 1;
  for (int m = 1; m <= 2; ++m) {
    AddMedialCurves(m, 1, RowCount(m), 1);
    AddMedialCurves(m, 2, RowCount(m), 1);
  }
  // Comes after the curves are filled, because RefreshCharts takes the axis ranges from them.
  SetQuantity(0);
  if (DynamicCurrent() && Key(1) > 0)
    for (uint8_t foot : {1, 2}) {
      // One set of four times per foot, from measure 1 only. DrawChartMarks reads them each time a
      // chart is painted.
      auto& t = phases_[static_cast<size_t>(foot - 1)];
      VDGetTimeDyn(Key(1), foot, &t[0], &t[1], &t[2], &t[3]);
    }

  for (int d = 0; d < 4; ++d) {
    platform::PaintBox* box = Drawing(d);
    // Tags run from 1 to 4, and PaintDrawing uses them directly as slot numbers.
    footprint::SetTag(box, d + 1);
    box->setDrawRoutine([this](platform::PaintBox& b) { PaintDrawing(b); });
  }
  const std::pair<QAbstractButton*, DisplayMode> modes[] = {
      {ui_->sbtNormal, DisplayMode::Normal},
      {ui_->sbtIso, DisplayMode::Iso},
      {ui_->sbtCdp, DisplayMode::IsoPlain},
      {ui_->sbtPourcent, DisplayMode::Percent},
      {ui_->B_Impulse_Det, DisplayMode::ContactWeighted},
      {ui_->B_Time_Det, DisplayMode::ContactCount},
      {ui_->sbtLateral, DisplayMode::Medial}};
  for (const auto& [button, mode] : modes) {
    footprint::SetTag(button, ModeByte(mode));
    button->setAutoExclusive(true);
    // The mode is copied into a new variable because a structured binding cannot be captured by
    // name before C++20.
    connect(button, &QAbstractButton::clicked, this, [this, m = mode] { sbtNormalClick(m); });
  }
  const bool single = config_.PlateFamily == PlateFamilyCode::Single;
  for (QWidget* b : {static_cast<QWidget*>(ui_->B_Time_Det), static_cast<QWidget*>(ui_->B_Impulse_Det)})
    b->setVisible(!single || config_.TimeV);
  // The workbook export is offered while workbooks can be written; the program gives its
  // gate and dialog, and the report of the window.
  connect(ui_->B_Print, &QAbstractButton::clicked, this, [this] {
    // The busy object lives until the handler returns and so spans the whole print call. The
    // service is looked up at each click and may be empty, in which case nothing is printed.
    const PrintBusy busy(ui_->B_Print);
    if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
  });
  if (!config_.ExcelAvailable) ui_->btExcel->hide();
  connect(ui_->btExcel, &QAbstractButton::clicked, this, [this] {
    if (const auto& exportSeries = CurrentFootprintServices().exportSeries) exportSeries(this);
  });
  for (QRadioButton* item : ui_->rgGraphDyn->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    connect(item, &QRadioButton::clicked, this, [this] { rgGraphDynClick(); });
  ApplyFormStyle(this, config_);
}

void TfmAnaLateral::SetUpStepBars() {
  uint8_t firstFoot = kLeftFoot;
  int32_t steps = 0;
  // If the summary cannot be had, the left foot is taken as the first one.
  if (VDGetSummaryDRCalculation(Key(1), &firstFoot, &steps) != 1) firstFoot = kLeftFoot;
  const auto glyph = [](MainButton foot, const char* fallback) {
    const auto* b = footprint::MainButtonOf(foot);
    return std::make_pair(b != nullptr ? b->icon() : QIcon(),
                          b != nullptr && !b->text().isEmpty() ? b->text() : QString(fallback));
  };
  const auto left = glyph(MainButton::LeftFoot, "G"), right = glyph(MainButton::RightFoot, "D");
  const auto& firstGlyph = firstFoot == kRightFoot ? right : left;
  const auto& secondGlyph = firstFoot == kRightFoot ? left : right;
  for (int d = 0; d < 4; ++d)
    for (int s = 0; s < 3; ++s) {
      auto* b = control<QToolButton>(QStringLiteral("b%1%2").arg(d).arg(s).toLatin1().constData());
      // The tag packs the drawing's bit and the step. Drawing 2 with step 1 gives 16 * 4 + 1 = 65,
      // which toolbarManage splits again into 65 / 16 = 4 and 65 % 16 = 1.
      footprint::SetTag(b, 16 * kDrawingBits[d] + s);
      // Feet alternate along the walkway, so steps 0 and 2 belong to the first foot and step 1 to
      // the other.
      const auto& g = s == 1 ? secondGlyph : firstGlyph;
      b->setIcon(g.first);
      b->setText(g.second);
      b->setAutoExclusive(true);
      // Only steps the summary counted can be chosen: with two steps, buttons 0 and 1 are enabled
      // and button 2 is not.
      b->setEnabled(s < steps);
      b->setChecked(s == steps_[static_cast<size_t>(d)]);
      connect(b, &QToolButton::clicked, this, [this, b] { toolbarManage(b); });
    }
}

void TfmAnaLateral::FillWalkList(int drawing) {
  const int measure = drawing / 2 + 1;
  auto& list = walk_[static_cast<size_t>(measure - 1)][static_cast<size_t>(drawing % 2)];
  // Emptied before anything can fail, so a missing measurement or a failed call leaves an empty
  // list and not the records of the step chosen before.
  list.clear();
  if (Key(measure) <= 0) return;
  TDrResultList results;
  if (VDResultDR(Key(measure), -5, Step(drawing), &results) >= 0) list = Records(results);
}

void TfmAnaLateral::FillWalkLists() {
  for (int d = 0; d < 4; ++d) FillWalkList(d);
}

void TfmAnaLateral::CalculeIndice(int measure, int position, int rowCount, int firstRow, int image) {
  const int32_t key = Key(measure);
  if (key == 0) return;
  const int q = Quantity();
  double left = 0, right = 0;
  if (Walkway()) {
    // Uses the lists filled by FillWalkList, so a change of step must refill them before this
    // method is called.
    const auto& lists = walk_[static_cast<size_t>(measure - 1)];
    left = WalkwayLateralIndex(q, lists[0], image);
    right = WalkwayLateralIndex(q, lists[1], image);
  } else {
    // The cursor is shared by both measurements, so a shorter one stops at its own end: for image
    // 56 and a measurement of 40 images, 41 is asked for.
    const int i = std::min(image, VDNbImg(key) + 1);
    TMedialResult l1, m1, l2, m2;
    VDResultMedial(key, static_cast<uint16_t>(i), 1, static_cast<uint16_t>(firstRow),
                   static_cast<uint16_t>(rowCount), &l1, &m1);
    VDResultMedial(key, static_cast<uint16_t>(i), 2, static_cast<uint16_t>(firstRow),
                   static_cast<uint16_t>(rowCount), &l2, &m2);
    left = LateralIndex(q, l1, m1, pressureUnit_);
    right = LateralIndex(q, l2, m2, pressureUnit_);
  }
  if (position != 0) return;
  (measure == 1 ? ui_->eL1 : ui_->eL2)->setText(IndexText(left));
  (measure == 1 ? ui_->eR1 : ui_->eR2)->setText(IndexText(right));
}

void TfmAnaLateral::AddMedialCurves(int measure, uint8_t foot, int rowCount, int firstRow) {
  const int32_t key = Key(measure);
  if (key == 0) return;
  GraphChart* chart = foot == kLeftFoot ? ui_->chLeft : ui_->chRight;
  for (int q = 0; q < kLateralQuantities; ++q) {
    // Clearing first lets the method be called again when another step is chosen. Each curve then
    // starts at the origin, and that point is all it holds if the walkway calculation below fails.
    Curve(chart, measure, q)->Clear();
    Curve(chart, measure, q)->Add(0, 0);
  }
  if (Walkway()) {
    // The reverse of the split used elsewhere: measure 2 with foot 1 is drawing 2.
    const int drawing = (measure - 1) * 2 + (foot - 1);
    TDrResultList list;
    if (VDResultDR(key, -2, Step(drawing), &list) < 0) {
      platform::showMessage(tr("Erreur calcul Médio lat").toStdString());
      return;
    }
    // The library's first record is not an image of the step.
    const std::vector<TDrResultRec> records = Records(list);
    // Starting at 1 skips that first record and also gives the abscissa, so record 1 is plotted at
    // x = 1.
    for (size_t r = 1; r < records.size(); ++r)
      for (int q = 0; q < kLateralQuantities; ++q)
        Curve(chart, measure, q)->Add(static_cast<double>(r), WalkwayQuantity(q, records[r]));
    return;
  }
  // The curve runs one point past the image count: 40 images give points 1 to 41, the last being
  // the position at which the cursor can open.
  const int last = VDNbImg(key) + 1;
  for (int i = 1; i <= last; ++i) {
    TMedialResult l, m;
    VDResultMedial(key, static_cast<uint16_t>(i), foot, static_cast<uint16_t>(firstRow),
                   static_cast<uint16_t>(rowCount), &l, &m);
    const auto d = LateralDifferences(l, m, pressureUnit_);
    for (int q = 0; q < kLateralQuantities; ++q) Curve(chart, measure, q)->Add(i, d[static_cast<size_t>(q)]);
  }
}

void TfmAnaLateral::RefreshCharts(int quantity) {
  const auto items = ui_->rgGraphDyn->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  const QString item = quantity >= 0 && quantity < items.size() ? items[quantity]->text() : QString();
  const UnitLabels& u = config_.Units;
  const QString suffix = quantity == kLatForces      ? QStringLiteral(" (%)")
                         : quantity == kLatSurfaces ? QStringLiteral(" (%1)").arg(u.Surface)
                                                    : QStringLiteral(" (%1)").arg(u.Pressure);
  const QString index = tr("Index ") + item + suffix;
  QString titles[2] = {tr("Pied gauche") + " - " + index, tr("Pied droit") + " - " + index};
  if (Walkway()) {
    // With two measurements each chart holds curves of two drawings whose steps are chosen
    // separately, so the title names no foot.
    if (Key(2) > 0) {
      titles[0] = titles[1] = index;
    } else {
      uint8_t firstFoot = kLeftFoot;
      int32_t steps = 0;
      if (VDGetSummaryDRCalculation(Key(1), &firstFoot, &steps) != 1) firstFoot = kLeftFoot;
      for (int d = 0; d < 2; ++d) {
        const int step = Step(d);
        // When the left foot comes first, only step 1 is a right foot. When the right foot comes
        // first, steps 0 and 2 are.
        const bool right =
            (firstFoot == kLeftFoot && step == 1) || (firstFoot == kRightFoot && step != 1);
        titles[d] = (right ? tr("Pied droit") : tr("Pied gauche")) + " - " + index;
      }
    }
  }
  ui_->chLeft->SetTitle(titles[0]);
  ui_->chRight->SetTitle(titles[1]);
  for (GraphChart* chart : {ui_->chLeft, ui_->chRight})
    for (int m = 1; m <= 2; ++m)
      for (int q = 0; q < kLateralQuantities; ++q)
        Curve(chart, m, q)->SetActive(q == quantity && Key(m) >= 1);
  const auto extent = [](GraphChart* chart, GraphChart::Axis axis) -> std::optional<ValueRange> {
    const auto e = chart->Extent(axis);
    if (!e) return std::nullopt;
    return ValueRange{e->min, e->max};
  };
  // Both charts get the same vertical range, so the heights of the left and right curves can be
  // compared directly.
  const ValueRange range = SharedLateralRange(extent(ui_->chLeft, GraphChart::Axis::Left),
                                              extent(ui_->chRight, GraphChart::Axis::Left));
  const auto lx = extent(ui_->chLeft, GraphChart::Axis::Bottom);
  const auto rx = extent(ui_->chRight, GraphChart::Axis::Bottom);
  // The longer chart sets the horizontal axis for both: ends of 41 and 56 give 0 to 56 on each. An
  // absent extent counts as 1, which also keeps the axis from having no width.
  const double right = std::max(lx ? lx->max : 1.0, rx ? rx->max : 1.0);
  for (GraphChart* chart : {ui_->chLeft, ui_->chRight}) {
    chart->SetRange(GraphChart::Axis::Left, range.min, range.max);
    chart->SetRange(GraphChart::Axis::Bottom, 0, std::max(1.0, right));
  }
}

void TfmAnaLateral::rgGraphDynClick() {
  // The walkway lists are refilled first because the index calculation below reads them.
  if (Walkway()) FillWalkLists();
  for (int m = 1; m <= 2; ++m) CalculeIndice(m, 0, RowCount(m), 1, shownImage_);
  RefreshCharts(Quantity());
}

void TfmAnaLateral::toolbarManage(QAbstractButton* button) {
  const int tag = footprint::TagOf(button);
  const int bit = tag / 16, step = tag % 16;
  const int drawing = static_cast<int>(std::find(std::begin(kDrawingBits), std::end(kDrawingBits), bit) -
                                       std::begin(kDrawingBits));
  // A bit not in the table makes the search return its end, which is drawing 4. Leaving here keeps
  // it from being used as an index.
  if (drawing >= 4) return;
  // Stored before the calls below, which work on the step chosen for this drawing. The list is
  // refilled before the index is calculated from it.
  steps_[static_cast<size_t>(drawing)] = step;
  const int measure = drawing / 2 + 1;
  AddMedialCurves(measure, static_cast<uint8_t>(drawing % 2 + 1), RowCount(measure), 1);
  Drawing(drawing)->drawNow();
  FillWalkList(drawing);
  CalculeIndice(measure, 0, RowCount(measure), 1, shownImage_);
  RefreshCharts(Quantity());
}

void TfmAnaLateral::sbtNormalClick(DisplayMode mode) {
  QWidget* iso = LongLived<TF_Iso>();
  if (mode == DisplayMode::Iso) {
    const Settings* settings = CurrentSettings();
    // The contour switch is set from the settings before the iso window is shown. Any other mode
    // hides that window.
    LibrarySwitches::Set(LibrarySwitch::IsoContours,
                         settings != nullptr && settings->BordIso ? 1 : 0);
    if (iso != nullptr) iso->show();
  } else if (iso != nullptr) {
    iso->hide();
  }
  for (int s = 1; s <= kSlotCount; ++s) model_.Slot(s).DisplayMode = mode;
  // Passing false bypasses the walkway time limit, so a change of mode is seen at once.
  RepaintDrawings(false);
}

void TfmAnaLateral::PaintDrawing(platform::PaintBox& box) {
  const int tag = footprint::TagOf(&box);
  const int measure = tag <= 2 ? 1 : 2;
  const int32_t key = Key(measure);
  if (key == 0 || footprint::MainClosing()) return;
  box.ensureSize();
  TMesureSlot& slot = model_.Slot(tag);
  if (Walkway()) {
    PictureRequest foot;
    foot.kind = PictureKind::WalkFoot;
    // The trace is requested in every display mode except the medio-lateral one.
    if (slot.DisplayMode != DisplayMode::Medial) foot.switches = {{LibrarySwitch::CopTrace, 1}};
    foot.key = key;
    // The shared image number is limited to this measurement's own count plus one, as in the index
    // calculation.
    foot.image = std::min(shownImage_, ImageCount(measure) + 1);
    foot.step = Step(tag - 1);
    foot.mode = ModeByte(slot.DisplayMode);
    DrawPicture(box, foot);
    return;
  }
  auto* single = LongLived<TfmAnalyse>();
  if (single == nullptr) return;
  // The scope must stay alive until the paint below has returned. Tag 3, for example, passes slot
  // 3 and foot 1, with an image no higher than one past that slot's count.
  const SlotDrawingScope scope(model_, tag, tag % 2 == 1 ? 1 : 2,
                               std::min(slot.ImageCount + 1, shownImage_));
  single->pbDessin2Paint(&box);
}

void TfmAnaLateral::RepaintDrawings(bool walkwayThrottle) {
  if (walkwayThrottle && Walkway()) {
    const uint32_t now = platform::tickCount();
    // The unsigned difference stays right when the tick counter wraps: from 4294967286 to 20 it is
    // 30. walkPainted_ is false after a press, so the first repaint of a drag does not wait.
    if (walkPainted_ && now - lastWalkPaint_ < kWalkPaintMs) return;
    walkPainted_ = true;
    lastWalkPaint_ = now;
  }
  for (int d = 0; d < 4; ++d) {
    platform::PaintBox* box = Drawing(d);
    // Visibility is asked relative to this window, so boxes on the panel of an absent second
    // measurement are not painted.
    if (box->isVisibleTo(this) && box->parentWidget()->isVisibleTo(this)) box->drawNow();
  }
}

void TfmAnaLateral::SetShownImage(int image) {
  // Dragging left of the axis gives numbers below 1, which are raised to the first image.
  image = std::max(1, image);
  if (Walkway() && image > Curve(ui_->chLeft, 1, 0)->Count())
    image = std::min(image, model_.Slot(model_.CurrentSlot).ImageCount + 1);
  // Several mouse moves often round to the same image; leaving here spares the repaints and
  // library calls.
  if (image == shownImage_) return;
  // Must be set before the calls below, since the drawings, the index and the cursor line all take
  // the image from it. Only the walkway drawings are held back by the time limit.
  shownImage_ = image;
  RepaintDrawings(true);
  for (int m = 1; m <= 2; ++m) CalculeIndice(m, 0, RowCount(m), 1, shownImage_);
  ui_->chLeft->viewport()->update();
  ui_->chRight->viewport()->update();
}

void TfmAnaLateral::CursorTo(double x) {
  // Under the default rounding mode halves go to the even number, so 12.5 selects image 12 and
  // 13.5 image 14.
  SetShownImage(static_cast<int>(std::nearbyint(x)));
}

bool TfmAnaLateral::eventFilter(QObject* watched, QEvent* event) {
  GraphChart* chart = watched == ui_->chLeft->viewport()    ? ui_->chLeft
                      : watched == ui_->chRight->viewport() ? ui_->chRight
                                                            : nullptr;
  if (chart == nullptr) return QDialog::eventFilter(watched, event);
  // Null for events that are not mouse events, so it is dereferenced only in the press and move
  // cases.
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) {
        // Moves count only between a left press and a release; passing over a chart with no button
        // down changes nothing.
        tracking_ = true;
        walkPainted_ = false;
      }
      break;
    case QEvent::MouseMove:
      if (tracking_) CursorTo(chart->ValueAt(mouse->position()).x());
      break;
    case QEvent::MouseButtonRelease:
      tracking_ = false;
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmAnaLateral::DrawChartMarks(GraphChart* chart, int foot, QPainter& p, const QRectF& plot) const {
  p.save();
  p.setPen(QPen(QColor(128, 128, 128), 1));
  // The image number is converted through the chart's own scale at every paint, so the line stays
  // on its image after a resize or a change of range.
  const double x = chart->PixelIn(plot, QPointF(shownImage_, 0)).x();
  p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  const double zero = chart->PixelIn(plot, QPointF(0, 0)).y();
  // The zero line is drawn only strictly inside the plot, so it neither covers the border nor
  // falls outside when the range does not include 0.
  if (zero > plot.top() && zero < plot.bottom()) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  }
  if (DynamicCurrent()) {
    const auto& t = phases_[static_cast<size_t>(foot - 1)];
    for (int k = 0; k < 4; ++k) {
      // A time of zero or less gets no mark. Labels count from 1, so index 0 is drawn as T1.
      if (t[static_cast<size_t>(k)] <= 0) continue;
      const double px = chart->PixelIn(plot, QPointF(t[static_cast<size_t>(k)], 0)).x();
      p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
      p.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
      p.setPen(Qt::black);
      p.drawText(QPointF(px + 2, plot.bottom() - 14), tr("T%1").arg(k + 1));
    }
  }
  p.restore();
}

void TfmAnaLateral::FormResize() {
  const int h = height(), w = width();
  const int top = ui_->P_Left->y();
  // Example for a window of 1200 x 800 with top at 100: the rows are (800 - 100 - 60) / 2 = 320
  // high and 1160 wide. The second one starts at 100 + 320 + 16 = 436.
  const int rowHeight = std::max(120, (h - top - 60) / 2);
  const int rowWidth = std::max(200, w - 40);
  ui_->P_Top->resize(w, ui_->P_Top->height());
  // The print and export buttons keep to the right edge of a window of any width.
  for (QWidget* button : {static_cast<QWidget*>(ui_->B_Print), static_cast<QWidget*>(ui_->btExcel)})
    button->move(std::max(0, w - button->width() - 10), button->y());
  ui_->P_Left->setGeometry(20, top, rowWidth, rowHeight);
  ui_->P_Right->setGeometry(20, top + rowHeight + 16, rowWidth, rowHeight);
  const int panelHeight = rowHeight - 15;
  // The drawings leave the charts most of the width; the index stands under each one.
  const int side = std::max(40, std::min(panelHeight - 60, rowWidth / 5));
  for (QWidget* row : {ui_->P_Left, ui_->P_Right}) {
    const bool left = row == ui_->P_Left;
    // Runs along the row and grows only for panels that are shown, so a hidden measurement leaves
    // no gap and the chart moves left to take its room.
    int x = 0;
    for (int m = 1; m <= 2; ++m) {
      auto* panel = control<QWidget>(
          QStringLiteral("P_Mes%1_%2").arg(left ? "Left" : "Right").arg(m).toLatin1().constData());
      if (panel->isHidden()) continue;
      panel->setGeometry(x, 0, side + 8, panelHeight);
      Drawing((m - 1) * 2 + (left ? 0 : 1))->setGeometry(4, 30, side, side);
      // The total labels are numbered 1 and 2 in the left row, 3 and 4 in the right one.
      auto* total =
          control<QLabel>(QStringLiteral("lTotal%1").arg(left ? m : m + 2).toLatin1().constData());
      auto* edit = control<QLineEdit>(
          QStringLiteral("e%1%2").arg(left ? "L" : "R").arg(m).toLatin1().constData());
      total->move(4, 30 + side + 8);
      edit->setGeometry(total->x() + total->width() + 4, 30 + side + 6, std::max(60, side - total->width() - 8), 24);
      x += panel->width() + 6;
    }
    QLabel* lat = left ? ui_->lLatL : ui_->lLatR;
    QLabel* med = left ? ui_->lMedL : ui_->lMedR;
    lat->move(x + 4, 4);
    med->move(x + 4, panelHeight - 24);
    GraphChart* chart = left ? ui_->chLeft : ui_->chRight;
    // The chart starts after the wider of the two labels, so neither is covered whatever the
    // length of its translated text.
    const int chartLeft = x + 4 + std::max(lat->width(), med->width()) + 4;
    chart->setGeometry(chartLeft, 0, std::max(100, row->width() - chartLeft), rowHeight);
  }
  if (isVisible()) RepaintDrawings();
}

void TfmAnaLateral::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormResize();
}

void TfmAnaLateral::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TfmAnaLateral::done(int result) {
  // Done before the base class ends the modal loop, so the code that opened the window continues
  // with the loan of the slots already ended.
  FormClose();
  QDialog::done(result);
}

void TfmAnaLateral::FormClose() {
  if (closed_) return;
  // Set before the work itself, so that the later call from the destructor returns at once.
  closed_ = true;
  if (QWidget* iso = LongLived<TF_Iso>()) iso->hide();
  borrowed_.reset();
  for (auto& measure : walk_)
    for (auto& list : measure) list.clear();
}

}  // namespace vard99
