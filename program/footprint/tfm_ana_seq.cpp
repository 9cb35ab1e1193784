/*
 * Runs a page that cuts one foot into twelve zones and shows their figures as a table and four
 * charts. Active enters the page and leads to Recompute, which selects the foot, then derives
 * markers, zones, table and picture in that order. Mouse events on the plate picture pass through
 * eventFilter to the marker helpers, and a finished drag comes back into Recompute with the mode
 * they return. The marker set is obtained from ZoneAxes rather than owned here, and the current
 * slot's Foot and CurrentImage are changed in place, so the order of these steps matters. The cell
 * size ties plate coordinates to pixels and has to follow each change of box size or plate.
 */
#include "footprint/tfm_ana_seq.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_ana_seq.h"
#include "measurements/t_mesures.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/unit_labels.h"
#include "shell/vard_application.h"
#include "shell/print_busy.h"
#include "shell/footprint_services.h"
#include "shell/foot.h"

namespace vard99 {

namespace {

using footprint::kZones12;
using footprint::kZoneQuantities;

// The page's layout: what the drawing leaves of the height, the gaps between panels.
constexpr int kDrawingHeightMargin = 340;
constexpr int kGridBelowBar = 23;
constexpr int kGap = 16;
constexpr int kChartsGap = 32;
constexpr int kChartsRightMargin = 48;
constexpr int kColumnWidth = 98;
// Row 0 holds the titles and rows 1 to 12 the zones, so a row number is also a zone number. Column
// 0 names the zone and the other four hold the quantities.
constexpr int kGridRows = 13, kGridColumns = 5;
// The legend: three columns of four rows, numbers in white.
constexpr int kLegendColumns = 3, kLegendRows = 4;
constexpr int kLegendFontPoints = 12;
const QColor kOddRow(202, 223, 247);

// Zones count from 1 while the colour table counts from 0: zone 12 reads entry 11. There is no
// range check, so callers must stay within 1 to 12.
QColor ZoneColour(int zone) {
  const footprint::TRgb c = footprint::ZoneColors12[static_cast<size_t>(zone - 1)];
  return QColor(c.red, c.green, c.blue);
}

}  // namespace

// setupUi has to come first, because FormCreate works on the controls it creates.
TfmAnaSeq::TfmAnaSeq(Configuration& config, TF_Data* data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmAnaSeq>()) {
  ui_->setupUi(this);
  FormCreate();
}

// The comparison clears the model's pointer just when it still names this page's box, so a box
// registered by another page is left alone.
TfmAnaSeq::~TfmAnaSeq() {
  // The model keeps no box of a page that is gone.
  if (TMesures* m = Mesures(); m != nullptr && m->SequenceBox == ui_->pbProtoc)
    m->SequenceBox = nullptr;
}

// Looked up afresh at each call: a model given through setMeasures wins over the main window's.
// The result is null when neither exists, and callers have to test for it.
TMesures* TfmAnaSeq::Mesures() const {
  if (measures_ != nullptr) return measures_;
  MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

// Follows the model's CurrentSlot at the moment of the call, so the pointer should be fetched
// again after the current slot may have changed.
TMesureSlot* TfmAnaSeq::CurrentSlot() const {
  TMesures* m = Mesures();
  return m != nullptr ? &m->Slot(m->CurrentSlot) : nullptr;
}

TAxisSet& TfmAnaSeq::Markers() const {
  return ZoneAxes();
}

// The array must keep the order of the Quantity enum, which indexes it. FormResize stacks the same
// charts in a different order on screen.
GraphChart* TfmAnaSeq::Chart(Quantity quantity) const {
  GraphChart* const charts[] = {ui_->chForce, ui_->chSurface, ui_->chPMax, ui_->chPmoy};
  return charts[quantity];
}

void TfmAnaSeq::FormCreate() {
  pressureUnit_ = VDGetUnitPressure();
  QTableWidget* grid = ui_->ResGrid;
  grid->setRowCount(kGridRows);
  grid->setColumnCount(kGridColumns);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  for (int c = 0; c < kGridColumns; ++c) grid->setColumnWidth(c, kColumnWidth);
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      if (r > 0) item->setBackground(r % 2 == 1 ? kOddRow : QColor(Qt::white));
      // The zone cells of column 0 replace the row tint just set with the colour of their zone,
      // which ties the table to the legend.
      if (r > 0 && c == 0) {
        item->setBackground(ZoneColour(r));
        item->setForeground(Qt::white);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      // The table takes ownership of the item. SetGridTitles writes into these items without
      // testing for null, so it can run only after this loop.
      grid->setItem(r, c, item);
    }
  }
  for (int q = kForce; q <= kMeanPressure; ++q) {
    GraphChart* chart = Chart(static_cast<Quantity>(q));
    chart->SetZoomable(false);
    // Every marker moved refills all twelve curves: handed to Qt Charts, each new set of
    // points costs it a new outline of its series, far above the zones' own arithmetic.
    chart->SetDrawCurvesItself(true);
  }
  SetGridTitles();

  // Without tracking, Qt reports moves only while a button is held, and the cursor could not
  // change when it merely passes over a marker.
  ui_->pbProtoc->setMouseTracking(true);
  ui_->pbProtoc->installEventFilter(this);
  ui_->pbProtoc->setDrawRoutine([this](platform::PaintBox& box) { pbProtocPaint(box); });
  // The markers have a drawing routine apart from the foot's picture: a mouse move just asks for
  // update(), while PaintPage calls drawNow().
  ui_->pbProtoc->setTransient([this](QPainter& painter) { DrawMarkers(painter); });
  ui_->pbChiffre->setDrawRoutine([this](platform::PaintBox& box) { pbChiffrePaint(box); });
  for (int n = 1; n <= kZones12; ++n) {
    QLabel* image = control<QLabel>(QStringLiteral("Image%1").arg(n).toLatin1().constData());
    // The tag has to equal the label's place in images_ plus one, since eventFilter uses it as the
    // index and then compares the widgets.
    SetTag(image, n);
    image->installEventFilter(this);
    images_[static_cast<size_t>(n - 1)] = image;
  }
  connect(ui_->tbDora, &QSlider::valueChanged, this, [this] { tbDoraChange(); });
  // clicked is not emitted by setChecked, so code that clears the box must hide the rotation panel
  // itself, as Active does.
  connect(ui_->cbRotation, &QCheckBox::clicked, this, [this] { cbRotationClick(); });
  connect(ui_->B_Rotate, &QAbstractButton::clicked, this, [this] { B_RotateClick(); });
  // valueChanged also fires when code sets a different number, so setValue on this box runs the
  // rotation preview unless its signals are blocked, as ResetAngles does.
  connect(ui_->upAngle, &QSpinBox::valueChanged, this, [this](int angle) { eAngleChange(angle); });
  connect(ui_->B_Valid_Rot, &QAbstractButton::clicked, this, [this] { B_Valid_RotClick(); });
  connect(ui_->B_Cancel_Rot, &QAbstractButton::clicked, this, [this] { B_Cancel_RotClick(); });
  ui_->P_Rotate->hide();

  if (TMesures* m = Mesures()) m->SequenceBox = ui_->pbProtoc;
  // The series export is offered while workbooks can be written.
  if (auto* button = footprint::MainButtonOf(MainButton::SequenceWorkbook);
      button && !config_.ExcelAvailable)
    button->hide();
  ApplyFormStyle(this, config_);
}

void TfmAnaSeq::SetGridTitles() {
  const UnitLabels units = UnitLabelsFor(VDGetUnitPressure(), VDGetMesureSystem());
  const QWidget* single = LongLived<TfmAnalyse>();
  // The pressure captions are taken from the labels of the TfmAnalyse form when it exists, and
  // from the fixed words otherwise.
  const auto caption = [single](const char* name, const char* fallback) {
    const auto* label = single != nullptr ? single->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return label != nullptr ? label->text() : QString::fromUtf8(fallback);
  };
  const QString titles[kGridColumns] = {
      QString(), QStringLiteral("Force (%)"), QStringLiteral("Surface (%1)").arg(units.Surface),
      caption("L_PMAx", "P.Max.") + QStringLiteral(" (") + units.Pressure + QStringLiteral(")"),
      caption("L_PMoy", "P.Moy.") + QStringLiteral(" (") + units.Pressure + QStringLiteral(")")};
  for (int c = 1; c < kGridColumns; ++c) ui_->ResGrid->item(0, c)->setText(titles[c]);
  for (int r = 1; r < kGridRows; ++r)
    ui_->ResGrid->item(r, 0)->setText(tr("Zone ") + QString::number(r));
  // Titles start with the empty zone column, hence q + 1: force is quantity 0 and takes titles[1],
  // mean pressure is 3 and takes titles[4].
  for (int q = kForce; q <= kMeanPressure; ++q)
    Chart(static_cast<Quantity>(q))->SetTitle(titles[q + 1]);
}

void TfmAnaSeq::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TfmAnaSeq::FormResize() {
  // The drawing stays square and never falls below 40 pixels: a page 1000 high gives a side of
  // 660, one 300 high gives 40.
  const int side = std::max(40, height() - kDrawingHeightMargin);
  ui_->P_Dessin->setGeometry(ui_->P_Dessin->x(), ui_->P_Dessin->y(), side, side);
  ui_->pbProtoc->setGeometry(0, 0, side, side);
  const int barTop = ui_->P_Dessin->y() + side + 1;
  ui_->tbDora->setGeometry(ui_->P_Dessin->x(), barTop, side + 10, ui_->tbDora->height());
  QTableWidget* grid = ui_->ResGrid;
  // The rows share what is left below the track bar. With barTop at 661 in a page 1000 high, (1000
  // - 661 - 23 - 8) / 13 gives 23 pixels; on a low page the minimum of 16 holds and the table may
  // run past the bottom.
  const int rowHeight = std::max(16, (height() - barTop - kGridBelowBar - 8) / kGridRows);
  for (int r = 0; r < kGridRows; ++r) grid->setRowHeight(r, rowHeight);
  const int gridWidth = kGridColumns * kColumnWidth + 2 * grid->frameWidth();
  grid->setGeometry(ui_->P_Dessin->x(), barTop + kGridBelowBar, gridWidth,
                    kGridRows * rowHeight + 2 * grid->frameWidth());
  ui_->P_Rotate->move(grid->x() + gridWidth + 8, grid->y());
  const int legendX = ui_->P_Dessin->x() + side + kGap;
  ui_->P_Chiffre->move(legendX, ui_->P_Chiffre->y());
  ui_->cbRotation->move(legendX, ui_->P_Chiffre->y() + ui_->P_Chiffre->height() + 8);
  // The left panel takes the widest of three needs: the table, the drawing with its legend, and
  // the table with the rotation panel beside it.
  const int seq1Width = std::max({gridWidth + kGap, legendX + ui_->P_Chiffre->width() + kGap,
                                  ui_->P_Rotate->x() + ui_->P_Rotate->width() + 8});
  ui_->P_Seq1->setGeometry(0, 0, seq1Width, height());
  const int chartsLeft = seq1Width + kChartsGap;
  ui_->P_Seq2->setGeometry(chartsLeft, 0, std::max(40, width() - chartsLeft - kChartsRightMargin),
                           height());
  const int quarter = ui_->P_Seq2->height() / 4;
  // Surface on top, then force, peak and mean pressure.
  GraphChart* order[] = {ui_->chSurface, ui_->chForce, ui_->chPMax, ui_->chPmoy};
  for (int i = 0; i < 4; ++i) order[i]->setGeometry(0, i * quarter, ui_->P_Seq2->width(), quarter);
  // Must follow the new geometry of pbProtoc and precede the repaint, or the markers would be
  // scaled to the old box.
  UpdateCellSize();
  // The box keeps its former picture when it grows: the footprint is drawn again at the
  // size the markers now take. Hidden, the page draws nothing: its drawing would bind the
  // library's pictures to its box.
  if (active_ && isVisible()) PaintPage();
  PlaceLegendImages();
}

// PlateRows divides both width and height, so the plate is treated as a square grid: 660 pixels
// over 60 rows would give cells of 11. Without a slot or with no rows the former size is kept,
// which also avoids a division by zero.
void TfmAnaSeq::UpdateCellSize() {
  const TMesureSlot* s = CurrentSlot();
  if (s == nullptr || s->PlateRows <= 0) return;
  cell_.width = static_cast<float>(ui_->pbProtoc->width()) / static_cast<float>(s->PlateRows);
  cell_.height = static_cast<float>(ui_->pbProtoc->height()) / static_cast<float>(s->PlateRows);
}

bool TfmAnaSeq::SeqLeftDown() const {
  return footprint::MainDown(MainButton::SequenceLeft);
}

void TfmAnaSeq::Active(int on) {
  TMesureSlot* s = CurrentSlot();
  if (s == nullptr) return;
  if (on == 0) {
    if (s->Kind == MeasureKind::Dynamic) {
      VDManageGlobalFoot(0);
    } else {
      // Recompute had narrowed the slot to one foot; leaving the page gives it both again before
      // the data are fetched.
      s->Foot = kBothFeet;
      VDRecupOneFoot(0);
    }
    return;
  }
  // Set before Recompute, because DrawMarkers draws nothing while the page is not active.
  active_ = true;
  Markers().active = 0;
  const bool images = s->Kind != MeasureKind::Static;
  {
    // Setting the range and value would otherwise fire tbDoraChange before Recompute has prepared
    // the new measurement. The bar ends one step past the last image: with 50 images it runs from
    // 1 to 51 and starts at 51.
    const QSignalBlocker quiet(ui_->tbDora);
    ui_->tbDora->setVisible(images);
    if (images) {
      ui_->tbDora->setRange(1, s->ImageCount + 1);
      ui_->tbDora->setValue(s->ImageCount + 1);
    }
  }
  for (int q = kForce; q <= kMeanPressure; ++q) Chart(static_cast<Quantity>(q))->setVisible(images);
  if (auto* trace = footprint::MainButtonOf(MainButton::AnalysisTrace)) trace->setVisible(images);
  ui_->cbRotation->setEnabled(images);
  if (!images) {
    ui_->cbRotation->setChecked(false);
    ui_->P_Rotate->hide();
  }
  // For 50 images this gives 51, or 52 when the slot's foot is the right one.
  if (s->Kind == MeasureKind::Dynamic)
    s->CurrentImage = s->ImageCount + 1 + (s->Foot == kRightFoot ? 1 : 0);
  Recompute(0);
}

void TfmAnaSeq::Recompute(int mode) {
  TMesureSlot* s = CurrentSlot();
  if (s == nullptr) return;
  // Mode 0 drops the reference force so that it is worked out again; the marker modes leave it in
  // place.
  if (mode == 0) reference_.reset();
  // The foot comes from the main window's buttons, with Twice counted as left. It has to be
  // settled before the data of one foot are fetched and the angle is chosen below.
  s->Foot =
      footprint::MainDown(MainButton::LeftFoot) || footprint::MainDown(MainButton::Twice) ? 1 : 2;
  UpdateCellSize();
  if (s->AcqKey >= 1) {
    if (s->Kind == MeasureKind::Dynamic) {
      PaintPage();
      // The centred steps are written back: viewing the page changes the stored record.
      VDCenter(s->AcqKey, 1);
      VDCenter(s->AcqKey, 2);
      VDSaveModif();
    } else {
      VDRecupOneFoot(s->Foot);
    }
  }
  // The box shows the angle kept for the foot now selected. If that differs from the number
  // displayed, setValue also runs eAngleChange and so a new preview.
  if (ui_->cbRotation->isChecked())
    ui_->upAngle->setValue(s->Foot == kLeftFoot ? leftAngle_ : rightAngle_);
  // Each step feeds the next: the markers bound the zones, the zones fill the table, and the
  // picture comes last so that it shows the new state.
  ComputeMarkers(mode);
  ComputeZones();
  FillGrid();
  PaintPage();
  // The legend is mirrored between the feet, so its picture and the labels laid over it are
  // renewed together.
  ui_->pbChiffre->drawNow();
  PlaceLegendImages();
}

void TfmAnaSeq::Imprime() {
  // Lives until the function returns and so spans the whole print call. If no print service is
  // set, nothing is printed.
  const PrintBusy busy(footprint::MainButtonOf(MainButton::SequencePrint));
  if (const auto& print = CurrentFootprintServices().printAnalysis) print(this);
}

void TfmAnaSeq::PaintPage() {
  ui_->pbProtoc->drawNow();
}

void TfmAnaSeq::pbProtocPaint(platform::PaintBox& box) {
  box.ensureSize();
  MainWindowLink* main = MainLink();
  TMesureSlot* s = CurrentSlot();
  if (main == nullptr || s == nullptr || footprint::MainClosing()) return;
  // The main window's painter works from the slot, so the track bar's image is lent to it for this
  // one call and the former value put back. A return added in between would leave the slot on the
  // wrong image.
  const int32_t saved = s->CurrentImage;
  if (s->Kind != MeasureKind::Static) s->CurrentImage = ui_->tbDora->value();
  main->pbDessin1Paint(box);
  s->CurrentImage = saved;
}

void TfmAnaSeq::DrawMarkers(QPainter& painter) const {
  const TMesureSlot* s = CurrentSlot();
  if (ui_->cbRotation->isChecked() || s == nullptr || s->AcqKey < 1 || !active_) return;
  TAxisSet& m = Markers();
  platform::Canvas canvas(painter);
  const float cw = cell_.width, ch = cell_.height;
  const auto px = [cw](int x) { return static_cast<int>(static_cast<float>(x) * cw); };
  const auto py = [ch](int y) { return static_cast<int>(static_cast<float>(y) * ch); };
  for (int n = 1; n <= TAxisSet::kCount; ++n) {
    TAxis& a = m(n);
    const uint32_t c = a.colour;
    // The colour keeps red in its lowest byte, then green, then blue: 0x0000FF is pure red.
    const QColor colour(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                        static_cast<int>((c >> 16) & 0xFF));
    canvas.setPen(colour, 2);
    canvas.setBrush(colour);
    // These four markers are drawn as lines prolonged from row 3 to three rows before the plate's
    // end; the others run just between their two points. SetLine is called before the slope and
    // ColumnAtRow are used, and a slope of 0 draws nothing.
    if (n == 1 || n == 2 || n == 8 || n == 9) {
      footprint::SetLine(a);
      if (a.slope == 0) continue;
      const int top = 3, bottom = s->PlateRows - 3;
      canvas.line(px(footprint::ColumnAtRow(a, top)), py(top), px(footprint::ColumnAtRow(a, bottom)),
                  py(bottom));
    } else {
      canvas.line(px(a.x1), py(a.y1), px(a.x2), py(a.y2));
    }
  }
  // The brush still holds the last marker's colour; without this the handles would be filled discs
  // instead of rings.
  canvas.setNoBrush();
  for (const TAxis& a : m.axes) {
    // A selected marker that moves vertically gets dash-dotted handles, one with draggable points
    // gets solid ones, and the rest get none.
    if (a.movesVertically && a.selected) {
      canvas.setPen(Qt::white, 1, Qt::DashDotLine);
    } else if (a.pointsDraggable) {
      canvas.setPen(Qt::white, 1);
    } else {
      continue;
    }
    for (const auto& [x, y] : {std::pair{a.x1, a.y1}, std::pair{a.x2, a.y2}}) {
      const TPixelRect r = footprint::HandleSquare(x, y, cw, ch);
      canvas.ellipse(r.left, r.top, r.right, r.bottom);
    }
  }
}

bool TfmAnaSeq::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == ui_->pbProtoc &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
       type == QEvent::MouseButtonRelease)) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    TAxisSet& m = Markers();
    if (type == QEvent::MouseButtonPress) {
      // The press position is kept because the release passes it to MarkersClick, whatever
      // distance the mouse has moved since.
      downX_ = at.x();
      downY_ = at.y();
      footprint::MarkersMouseDown(m, at.x(), at.y(), cell_);
    } else if (type == QEvent::MouseMove) {
      bool over = false;
      if (footprint::MarkersMouseMove(m, at.x(), at.y(), cell_, &over)) ui_->pbProtoc->update();
      // While a marker is held the cursor is left as it is, even if the mouse strays off the line.
      if (m.active == 0) ui_->pbProtoc->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else {
      // The click comes before the release, as on the plate's own windows.
      footprint::MarkersClick(m, downX_, downY_);
      const int mode = footprint::MarkersMouseUp(m, at.x(), at.y(), cell_);
      // The result serves directly as Recompute's mode. Zero means no recompute here, so a drag
      // never triggers the full mode 0 and the reference force survives it.
      if (mode != 0) Recompute(mode);
      ui_->pbProtoc->update();
    }
    return true;
  }
  if (type == QEvent::MouseButtonPress) {
    const int zone = TagOf(watched);
    // The range test must come first, as it guards the index; the comparison then rejects other
    // widgets that happen to carry the same tag.
    if (zone >= 1 && zone <= kZones12 && watched == images_[static_cast<size_t>(zone - 1)]) {
      ImageClick(zone);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Zone n = 3 (row - 1) + column, the bottom row first; mirrored for the right foot.
void TfmAnaSeq::pbChiffrePaint(platform::PaintBox& box) {
  box.ensureSize();
  QImage& image = box.image();
  platform::Canvas canvas(image);
  const int w = box.width(), h = box.height();
  const bool left = footprint::MainDown(MainButton::LeftFoot);
  QFont font = box.font();
  font.setPointSize(kLegendFontPoints);
  canvas.setFont(font);
  canvas.setTextColor(Qt::white);
  // The numbers stand on the zone's colour, with no box of their own.
  canvas.setNoBrush();
  for (int row = 1; row <= kLegendRows; ++row)
    for (int column = 1; column <= kLegendColumns; ++column) {
      const int zone = kLegendColumns * (row - 1) + column;
      // With a width of 150, zone 1 starts at x = 0 for the left foot and at 150 * 2 / 3 = 100 for
      // the right.
      const int x = left ? w * (column - 1) / kLegendColumns : w * (kLegendColumns - column) / kLegendColumns;
      const int y = h * (kLegendRows - row) / kLegendRows;
      canvas.fillRect(x, y, x + w / kLegendColumns, y + h / kLegendRows, ZoneColour(zone));
      // Two-digit numbers start four pixels further left, to leave room for the second digit.
      canvas.textOut(zone >= 10 ? x + 1 : x + 5, y + 5, std::to_string(zone));
    }
}

void TfmAnaSeq::PlaceLegendImages() {
  const int w = ui_->pbChiffre->width(), h = ui_->pbChiffre->height();
  const bool left = footprint::MainDown(MainButton::LeftFoot);
  for (int zone = 1; zone <= kZones12; ++zone) {
    // Inverts the numbering used in pbChiffrePaint: zone 11 gives row 10 / 3 + 1 = 4 and column 10
    // % 3 + 1 = 2. Both functions must keep the same geometry, or a click would reach a zone other
    // than the one painted beneath it.
    const int row = (zone - 1) / kLegendColumns + 1, column = (zone - 1) % kLegendColumns + 1;
    const int x = left ? w * (column - 1) / kLegendColumns : w * (kLegendColumns - column) / kLegendColumns;
    const int y = h * (kLegendRows - row) / kLegendRows;
    images_[static_cast<size_t>(zone - 1)]->setGeometry(x, y, w / kLegendColumns, h / kLegendRows);
  }
}

}  // namespace vard99
