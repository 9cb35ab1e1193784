/*
 * Builds a dialog that sets the results of up to four loaded slots in seven tables, where row 0
 * holds the titles and row n holds slot n. Construction does the whole filling: it chooses a
 * layout for two or four slots, writes the titles, then reads each slot's figures from the
 * measurement library. The figures are not refreshed afterwards, so a later change of image or
 * split needs a new window. Printing and copying take the number of slots and the texts from the
 * widgets themselves. Ctrl+C is caught both on the child widgets and on the dialog.
 */
#include "footprint/tfm_dora_comp.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "footprint/dora_comp_text.h"
#include "footprint/foot_loads.h"
#include "footprint/tfm_analyse.h"
#include "footprint/ui_tfm_dora_comp.h"
#include "shell/grid_cells.h"
#include "shell/value_format.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/print_busy.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The window constructed last; the destructor clears it.
TfmDoraComp* current = nullptr;

constexpr int kRowHeight = 20;
// Grids of two slots and the panels below them.
constexpr int kTwoSlotGridRows = 3;
// Three rows of 20 take 60 pixels, which leaves 10 to spare.
constexpr int kTwoSlotGridHeight = 70;
// Tops of P_H, P_B and P_G, in the order of the panels array in FormCreate.
constexpr int kTwoSlotPanelTops[] = {180, 280, 380};
constexpr int kTwoSlotHeight = 500;
// The analysis base "Centre Plate Forme" of the posture view.
constexpr int kPlateCentreBase = 4;
// The whole-foot grids stand out from the part grids.
const QColor kTinted(255, 255, 225);

QString Formatted(const std::string& format, double value) {
  return QString::fromStdString(FormatValue(format, value));
}

// A caption of the single footprint view, or the same text when the view is not there.
QString Caption(const char* name, const char* fallback) {
  // Reading the label of the other view keeps both windows on the same wording.
  const auto* view = LongLived<TfmAnalyse>();
  const auto* label = view != nullptr ? NamedControlOf<QLabel>(view, name) : nullptr;
  return label != nullptr ? label->text() : QString::fromUtf8(fallback);
}

TMesures* Mesures() {
  const MainWindowLink* main = MainLink();
  return main != nullptr ? main->Mesures() : nullptr;
}

}  // namespace

// FormCreate works on the widgets that setupUi creates and must come after it.
TfmDoraComp::TfmDoraComp(Configuration& config, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmDoraComp>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("fmDoraComp"));
  current = this;
  FormCreate();
}

TfmDoraComp::~TfmDoraComp() {
  // If a newer window has taken the place meanwhile, closing the older one must not unregister it.
  if (current == this) current = nullptr;
}

TfmDoraComp* TfmDoraComp::Current() {
  return current;
}

// ClipboardText pairs this list with its titles by index, so a change of order here needs the same
// change there.
std::vector<QTableWidget*> TfmDoraComp::Grids() const {
  return {ui_->gr_Global, ui_->gr_HG, ui_->gr_BG, ui_->gr_G, ui_->gr_HD, ui_->gr_BD, ui_->gr_D};
}

// The order counts: row counts are set before titles and slots are written, and the event filter
// is installed once the children exist.
void TfmDoraComp::FormCreate() {
  move(0, 0);
  const TMesures* m = Mesures();
  // Slots 3 and 4 must both be empty for the small layout; with slot 3 alone loaded, the window
  // still shows four rows.
  const bool twoSlots = m == nullptr || (m->Slot(3).AcqKey == 0 && m->Slot(4).AcqKey == 0);
  for (QTableWidget* grid : Grids()) {
    grid->setColumnCount(3);
    // One title row plus one row per slot: 3 for two slots, 5 for four.
    grid->setRowCount(twoSlots ? kTwoSlotGridRows : 5);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Four pixels are held back before the width is shared: a grid 304 wide gets three columns of
    // 100.
    grid->horizontalHeader()->setDefaultSectionSize((grid->width() - 4) / 3);
    if (twoSlots) grid->resize(grid->width(), kTwoSlotGridHeight);
  }
  for (QTableWidget* grid : {ui_->gr_G, ui_->gr_D}) {
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, kTinted);
    grid->setPalette(palette);
  }
  FillTitles();

  // The labels are looked up by numbered name and used without a test, so the form must keep
  // Label1 to Label4 and Situation1 to Situation4.
  for (int n = 1; n <= 4; ++n) {
    auto* label = findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
    auto* situation = findChild<QLabel*>(QStringLiteral("Situation%1").arg(n));
    label->clear();
    situation->clear();
    if (m == nullptr) continue;
    const TMesureSlot& s = m->Slot(n);
    // An empty slot has no caption (the main window would give the patient's name).
    if (s.AcqKey != 0)
      label->setText(QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " +
                                            s.MeasureTime + " - " + StoredKind(s.Kind)));
    // A carriage return inside the situation would break the one-line caption: "A\rB" becomes "A -
    // B".
    if (s.Kind == MeasureKind::Coupled)
      situation->setText(QString::fromStdString(s.StimulationLabel)
                             .replace(QLatin1Char('\r'), QStringLiteral(" - ")));
  }

  if (twoSlots) {
    for (const char* name :
         {"lChiffre3", "lChiffre4", "Label3", "Label4", "Situation3", "Situation4"})
      control<QWidget>(name)->hide();
    // Lab1 to Lab8 are further labels hidden with slots 3 and 4, found by number like the others.
    for (int k = 1; k <= 8; ++k) findChild<QWidget*>(QStringLiteral("Lab%1").arg(k))->hide();
    QWidget* panels[] = {ui_->P_H, ui_->P_B, ui_->P_G};
    for (int i = 0; i < 3; ++i) panels[i]->move(panels[i]->x(), kTwoSlotPanelTops[i]);
    resize(width(), kTwoSlotHeight);
  }

  // Row n is slot n, so the row count set above decides how many slots are read: 1 and 2, or 1 to
  // 4.
  if (m != nullptr)
    for (int n = 1; n < ui_->gr_Global->rowCount(); ++n) FillSlot(*m, n);

  connect(ui_->btPrint, &QPushButton::clicked, this, &TfmDoraComp::btPrintClick);
  // Key preview: Ctrl+C reaches the window whichever control has the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  ApplyFormStyle(this, config_);
}

void TfmDoraComp::FillTitles() {
  const QString surface = Caption("labSurf", "Surface") + QStringLiteral(" (") +
                          config_.Units.Surface + QStringLiteral(")");
  const QString thrust = Caption("lblPoussTopLeft", "Poussée (%)");
  const QString share = Caption("lblRepartTopLeft", "Répartition (%)");
  const QString weight =
      QCoreApplication::translate("TfmDoraComp", "Poids (%1)").arg(config_.Units.Weight);
  // Every grid gets the same three titles first, with the weight replacing the share on the two
  // whole-foot grids. The global grid's second and third titles are then overwritten with the
  // pressures.
  for (QTableWidget* grid : Grids()) {
    SetCell(grid, 0, 0, surface);
    SetCell(grid, 0, 1, thrust);
    SetCell(grid, 0, 2, grid == ui_->gr_G || grid == ui_->gr_D ? weight : share);
  }
  const QString pressure = QStringLiteral(" (") + config_.Units.Pressure + QStringLiteral(")");
  SetCell(ui_->gr_Global, 0, 1, Caption("L_PMAx", "P.Max.") + pressure);
  SetCell(ui_->gr_Global, 0, 2, Caption("L_PMoy", "P.Moy.") + pressure);
  for (QTableWidget* grid : Grids()) {
    // The title row stands apart as a fixed row.
    for (int column = 0; column < 3; ++column) {
      grid->item(0, column)->setBackground(grid->palette().button());
      // Enabled alone drops the selectable and editable flags, so the titles can be neither picked
      // nor changed.
      grid->item(0, column)->setFlags(Qt::ItemIsEnabled);
    }
    grid->clearSelection();
    // Leaves the grid without a current cell, so none looks chosen when the window opens.
    grid->setCurrentCell(-1, -1);
  }
}

// An empty slot or a walkway leaves its row blank. A dynamic measurement gets its global row but
// no foot rows.
void TfmDoraComp::FillSlot(const TMesures& m, int n) {
  const TMesureSlot& s = m.Slot(n);
  if (s.AcqKey <= 0 || s.Kind == MeasureKind::Walkway) return;
  const auto image = static_cast<uint16_t>(s.CurrentImage);
  const std::string surface = SurfaceFormat();
  if (s.Kind != MeasureKind::Dynamic) {
    // The weight of the slot's own examination, read by its key: the shared examination
    // cursor stays where it is.
    const float weight = ExamWeight(data_, s.ExamKey);
    // Only a coupled slot under this analysis base is centred, and that happens before any of its
    // results are read.
    if (s.Kind == MeasureKind::Coupled && measure_views::AnalysisBase() == kPlateCentreBase)
      VDCenter(s.AcqKey, 0);
    // First index is the foot less one, second the part; the parts must stand in the order of the
    // rows from DoraFootRows.
    QTableWidget* const parts[2][3] = {{ui_->gr_HG, ui_->gr_BG, ui_->gr_G},
                                       {ui_->gr_HD, ui_->gr_BD, ui_->gr_D}};
    for (uint8_t foot = 1; foot <= 2; ++foot) {
      TRepartResult a, b;
      // One split ratio serves all slots, so their forefoot and rearfoot figures are divided
      // alike.
      VDResultRepart(s.AcqKey, image, foot, m.SplitRatio, &a, &b);
      const std::array<QStringList, 3> rows = DoraFootRows(a, b, weight, surface);
      for (int part = 0; part < 3; ++part)
        for (int column = 0; column < 3; ++column)
          SetCell(parts[foot - 1][part], n, column, rows[part][column]);
    }
  }
  TDoraResult result;
  VDResult(s.AcqKey, image, s.Foot, &result);
  const std::string pressure = PressureFormat();
  SetCell(ui_->gr_Global, n, 0, Formatted(surface, result.Surface));
  SetCell(ui_->gr_Global, n, 1, Formatted(pressure, result.PMax));
  SetCell(ui_->gr_Global, n, 2, Formatted(pressure, result.PMoy));
}

void TfmDoraComp::btPrintClick() {
  // Held until the function returns, so it covers the whole print call.
  const PrintBusy busy(ui_->btPrint);
  // Four measurements when the window shows the third one's caption.
  if (const auto& print = CurrentFootprintServices().printDoraComp)
    print(this, ui_->Label3->isHidden() ? 2 : 4);
}

QString TfmDoraComp::ClipboardText() const {
  std::array<QString, 4> labels, situations;
  for (int n = 1; n <= 4; ++n) {
    // Hidden captions are read too; FormCreate has cleared those of empty slots, so they give
    // empty strings.
    labels[n - 1] = findChild<QLabel*>(QStringLiteral("Label%1").arg(n))->text();
    situations[n - 1] = findChild<QLabel*>(QStringLiteral("Situation%1").arg(n))->text();
  }
  const QString left = ui_->lPiedG_H->text(), right = ui_->lPiedD_H->text();
  // Titles in the order of Grids(): the global one, then forefoot, rearfoot and whole foot for the
  // left and the right.
  const QString titles[] = {ui_->lGlobal->text(),
                            left + ' ' + ui_->lAvantG->text(),
                            left + ' ' + ui_->lArriereG->text(),
                            left,
                            right + ' ' + ui_->lAvantD->text(),
                            right + ' ' + ui_->lArriereD->text(),
                            right};
  std::vector<DoraCompTable> tables;
  const std::vector<QTableWidget*> grids = Grids();
  for (size_t g = 0; g < grids.size(); ++g) {
    DoraCompTable table{titles[g], {}};
    // Row 0 is included, so the column titles are copied with the figures.
    for (int r = 0; r < grids[g]->rowCount(); ++r)
      table.rows.push_back(
          {CellText(grids[g], r, 0), CellText(grids[g], r, 1), CellText(grids[g], r, 2)});
    tables.push_back(std::move(table));
  }
  return DoraCompText(labels, situations, tables);
}

bool TfmDoraComp::FormKeyDown(const QKeyEvent& key) {
  // The mask tests for Ctrl among the modifiers, so Ctrl+Shift+C is taken as well.
  if (key.key() != Qt::Key_C || !(key.modifiers() & Qt::ControlModifier)) return false;
  QApplication::clipboard()->setText(ClipboardText());
  return true;
}

bool TfmDoraComp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The grids' own copy of one cell gives way to the window's.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier)) {
      // Once this event is accepted, Qt delivers the key as an ordinary KeyPress, and the test
      // below then makes the copy.
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && FormKeyDown(*static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

// The filter sits on the children, so a key sent to the dialog itself arrives here. A taken key is
// not passed on to QDialog.
void TfmDoraComp::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(*event)) return;
  QDialog::keyPressEvent(event);
}

}  // namespace vard99
