/*
 * Exports the curves and quotients of the medio-lateral analysis window, one sheet for each ticked
 * choice among four quantities. The figures are not computed here: the code switches the window to
 * a quantity, makes it recalculate, then reads back its curves and text fields, so each switch
 * must come before the reading. B_OKClick therefore holds a QuantityKept for the whole run, which
 * puts the window back afterwards. Each drawing that has a measurement gets its own block of
 * columns; without a window only the sheet headers are written.
 */
#include "reports/tfm_xl_exp_lat.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "footprint/tfm_ana_lateral.h"
#include "measurements/t_mesures.h"
#include "posture/tfm_graph.h"
#include "reports/xl_calculs_rows.h"
#include "reports/xl_export_run.h"
#include "reports/xl_sheets.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/graph_chart.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "ui_tfm_xl_exp_lat.h"

namespace vard99 {

using platform::workbook::Sheet;
using platform::workbook::Workbook;

namespace {

// Row of the column titles. Data start two rows lower for curves, at row 16, and one row lower for
// quotients, at row 15.
constexpr int kTitleRow = 14;

std::string Caption(const QCheckBox* box) {
  return box->text().toStdString();
}

// A field that does not exist gives an empty text, hence an empty cell.
std::string FieldText(const TfmAnaLateral& window, const QString& name) {
  const auto* field = window.findChild<QLineEdit*>(name);
  return field != nullptr ? field->text().toStdString() : std::string();
}

// The window's quantity, and its indices at the image it shows, given back at the end.
class QuantityKept {
 public:
  explicit QuantityKept(TfmAnaLateral* window)
      : window_(window), quantity_(window != nullptr ? window->Quantity() : 0) {}
  // The quantity goes back before the redraw, which depends on it. The indices are then
  // recalculated for the image on display, because ExporteQuotients leaves them at the last one it
  // asked for.
  ~QuantityKept() {
    if (window_ == nullptr) return;
    window_->SetQuantity(quantity_);
    window_->rgGraphDynClick();
    for (int d = 1; d <= 2; ++d)
      window_->CalculeIndice(d, 0, window_->RowCount(d), 1, window_->ShownImage());
  }
  // A copy would restore the window a second time, so copying is forbidden.
  QuantityKept(const QuantityKept&) = delete;
  QuantityKept& operator=(const QuantityKept&) = delete;

 private:
  TfmAnaLateral* window_;
  int quantity_;
};

}  // namespace

TfmXLExpLat::TfmXLExpLat(Configuration& config, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmXLExpLat>()) {
  ui_->setupUi(this);
  connect(ui_->B_Select, &QAbstractButton::clicked, this, [this] { B_SelectClick(1); });
  connect(ui_->B_Efface, &QAbstractButton::clicked, this, [this] { B_SelectClick(0); });
  connect(ui_->B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
  connect(ui_->B_Cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked(box != ui_->cbExist);
  ApplyFormStyle(this, config_);
  adjustSize();  // no empty band under the choices
}

TfmXLExpLat::~TfmXLExpLat() = default;

TMesures* TfmXLExpLat::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

// May be null when no window was set and none is showing; the export methods test for it.
TfmAnaLateral* TfmXLExpLat::Window() const {
  return window_ != nullptr ? window_ : TfmAnaLateral::Showing();
}

// Drawings are numbered from 1 but their keys are stored from 0. With keys 0 and 7 the result is
// drawing 2 alone; without a graph page it is empty.
std::vector<int> TfmXLExpLat::Drawings() const {
  std::vector<int> drawings;
  if (const TfmGraph* graph = LongLived<TfmGraph>())
    for (int d = 1; d <= 2; ++d)
      if (graph->MeasureKeys[static_cast<size_t>(d - 1)] > 0) drawings.push_back(d);
  return drawings;
}

int TfmXLExpLat::ShowModal() {
  return exec() == QDialog::Accepted ? 1 : 2;
}

// Hidden boxes and a box tagged 100 keep their state.
void TfmXLExpLat::B_SelectClick(int tag) {
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isVisibleTo(this) && footprint::TagOf(box) != 100) box->setChecked(tag == 1);
}

void TfmXLExpLat::ExporteCourbes(Sheet& sheet, const XlExport& x, int quantity) {
  TfmAnaLateral* window = Window();
  // The switch and the redraw come first, so that the titles and curves read below belong to this
  // quantity.
  if (window != nullptr) {
    window->SetQuantity(quantity);
    window->rgGraphDynClick();
  }
  // Column offset of the new blocks: 0 in a new workbook, past the content already there in an
  // existing one.
  const int o = x.existing ? sheet.firstEmptyRun(kTitleRow, 3) : 0;
  const std::vector<int> drawings = Drawings();
  std::vector<int> drawnSlots;
  for (int d : drawings) drawnSlots.push_back(SlotOf(d));
  ExporteEnteteLateral(sheet, x, drawnSlots, 5, o);
  if (window == nullptr) return;
  for (size_t k = 0; k < drawings.size(); ++k) {
    const int d = drawings[k];
    // Blocks follow the position k, not the drawing number, so a lone drawing 2 takes the first
    // block. With o at 0 the blocks fill columns 2 to 5 and 7 to 10, with column 6 left between
    // them.
    const int b = 5 * static_cast<int>(k) + o + 2;
    sheet.assign(kTitleRow, b, window->chLeft()->Title().toStdString());
    sheet.assign(kTitleRow, b + 2, window->chRight()->Title().toStdString());
    sheet.paste(kTitleRow + 1, b, "X\tY\tX\tY");
    const GraphCurve* left = window->Curve(window->chLeft(), d, quantity);
    const GraphCurve* right = window->Curve(window->chRight(), d, quantity);
    // The left curve sets the number of rows. A longer right curve is cut there, and a shorter one
    // is filled with blanks.
    const int n = left != nullptr ? left->Count() : 0;
    auto pair = [](const GraphCurve* curve, int p) {
      // The lone tab stands for two empty cells, which keeps the other curve in its own columns.
      if (curve == nullptr || p >= curve->Count()) return std::string("\t");
      return ShortestDecimal(curve->Point(p).x()) + "\t" + ShortestDecimal(curve->Point(p).y());
    };
    // The first point, where every curve starts, is not written.
    std::vector<std::string> rows;
    for (int p = 1; p < n; ++p) rows.push_back(pair(left, p) + "\t" + pair(right, p));
    if (!rows.empty()) sheet.paste(kTitleRow + 2, b, JoinRows(rows));
    // Point p lands on row kTitleRow + 1 + p, so the label replaces the X of the last point, p = n
    // - 1. With n = 5 the points fill rows 16 to 19 and the label goes on row 19. With n = 1 no
    // point was written and the label would fall on the X and Y headings, hence the test.
    if (n > 1) {
      sheet.assign(kTitleRow + n, b, "Image globale");
      sheet.assign(kTitleRow + n, b + 2, "Image globale");
    }
  }
}

void TfmXLExpLat::ExporteQuotients(Sheet& sheet, const XlExport& x, int quantity) {
  TfmAnaLateral* window = Window();
  if (window != nullptr) window->SetQuantity(quantity);
  const int o = x.existing ? sheet.firstEmptyRun(kTitleRow, 3) - 1 : 0;
  const std::vector<int> drawings = Drawings();
  std::vector<int> drawnSlots;
  for (int d : drawings) drawnSlots.push_back(SlotOf(d));
  ExporteEnteteLateral(sheet, x, drawnSlots, 4, o);
  if (window == nullptr) return;
  const auto* total = NamedControlOf<QLabel>(window, "lTotal1");
  const std::string index = total != nullptr ? total->text().toStdString() : std::string();
  for (size_t k = 0; k < drawings.size(); ++k) {
    const int d = drawings[k];
    // With o at 0 the blocks start at columns 2 and 6, three columns wide, with one empty column
    // between them.
    const int a = 4 * static_cast<int>(k + 1) + o - 2;
    sheet.assign(kTitleRow, a, "Images");
    sheet.assign(kTitleRow, a + 1, "PG - " + index);
    sheet.assign(kTitleRow, a + 2, "PD - " + index);
    // Taken as an unsigned 16-bit number, so the count lies between 0 and 65535 and the loop never
    // sees a negative one.
    const int n = static_cast<uint16_t>(x.model.Slot(SlotOf(d)).ImageCount);
    const QString left = QStringLiteral("eL%1").arg(d), right = QStringLiteral("eR%1").arg(d);
    const int rowsOfZone = window->RowCount(d);
    std::vector<std::string> rows;
    for (int j = 1; j <= n; ++j) {
      // The result is read from the window's text fields, so each call must be followed by its
      // reading before the next image is asked for.
      window->CalculeIndice(d, 0, rowsOfZone, 1, j);
      rows.push_back(std::to_string(j) + "\t" + FieldText(*window, left) + "\t" +
                     FieldText(*window, right));
    }
    if (!rows.empty()) sheet.paste(kTitleRow + 1, a, JoinRows(rows));
    // The number after the last image asks for the global image. With three images, rows 15 to 17
    // hold them and row 18 the global one; with none, it comes right under the titles.
    window->CalculeIndice(d, 0, rowsOfZone, 1, n + 1);
    sheet.assign(kTitleRow + 1 + n, a, "Image globale");
    sheet.assign(kTitleRow + 1 + n, a + 1, FieldText(*window, left));
    sheet.assign(kTitleRow + 1 + n, a + 2, FieldText(*window, right));
  }
}

void TfmXLExpLat::B_OKClick() {
  QCheckBox* graphs[] = {ui_->cbGraph0, ui_->cbGraph1, ui_->cbGraph2, ui_->cbGraph3};
  QCheckBox* indices[] = {ui_->cbIndice0, ui_->cbIndice1, ui_->cbIndice2, ui_->cbIndice3};
  int count = 0;
  for (int q = 0; q < 4; ++q)
    count += (graphs[q]->isChecked() ? 1 : 0) + (indices[q]->isChecked() ? 1 : 0);
  // The existing-file box is not counted, so ticking it alone exports nothing.
  if (count == 0) return;
  TMesures* m = Mesures();
  if (m == nullptr || data_ == nullptr) return;
  const bool existing = ui_->cbExist->isChecked();
  XlExport x{config_, data_->DB, *m, {}, true, existing, {}, {}, 0, {}, {}};
  // Created before the first sheet changes the window and destroyed when the method returns, so
  // the window is restored after a failed export as well.
  QuantityKept kept(Window());
  if (!RunWorkbookExport(config_, existing, [&](Workbook& workbook, std::string* error) {
        auto take = [&](const std::string& name) {
          return existing ? workbook.sheetNamed(name, error) : workbook.addSheet(name, error);
        };
        // The position of a box in its array is the quantity number given to the window. For each
        // quantity the curves come before the quotients, and the added words keep the two sheet
        // names apart even when the captions are the same.
        for (int q = 0; q < 4; ++q) {
          if (graphs[q]->isChecked()) {
            Sheet* sheet = take(Caption(graphs[q]) + " Médio-Latéral");
            if (sheet == nullptr) return false;
            ExporteCourbes(*sheet, x, q);
          }
          if (indices[q]->isChecked()) {
            Sheet* sheet = take("Quotients " + Caption(indices[q]));
            if (sheet == nullptr) return false;
            ExporteQuotients(*sheet, x, q);
          }
        }
        return true;
      }))
    return;
  accept();
}

}  // namespace vard99
