/*
 * Turns the zone curves of the 12-zone page into workbook sheets. The page supplies both the
 * captions, from which the sheet names are cut, and the figures; the measurement model supplies
 * the current slot for the header. B_OKClick checks the choices, then hands RunWorkbookExport a
 * callback that gets a sheet per ticked quantity and passes it to ExporteZones. Model and page
 * fall back on the running program's unless they were set before the export.
 */
#include "reports/tfm_xl_exp_seq.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTableWidget>

#include "footprint/tfm_ana_seq.h"
#include "measurements/t_mesures.h"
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
#include "ui_tfm_xl_exp_seq.h"

namespace vard99 {

using platform::workbook::Sheet;
using platform::workbook::Workbook;

namespace {

// Row of the column titles: image 1 stands in row 16, and the global value in the row after the
// last image.
constexpr int kTitleRow = 15;

std::string OneDecimal(double value) {
  return QString::asprintf("%3.1f", value).toStdString();
}

}  // namespace

TfmXLExpSeq::TfmXLExpSeq(Configuration& config, TF_Data* data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmXLExpSeq>()) {
  ui_->setupUi(this);
  connect(ui_->B_Select, &QAbstractButton::clicked, this, [this] { B_SelectClick(1); });
  connect(ui_->B_Efface, &QAbstractButton::clicked, this, [this] { B_SelectClick(0); });
  connect(ui_->B_OK, &QAbstractButton::clicked, this, [this] { B_OKClick(); });
  connect(ui_->B_Cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  FormCreate();
}

TfmXLExpSeq::~TfmXLExpSeq() = default;

// Runs from the constructor, before setPage can be called, so the captions come from the
// long-lived page. Grid column 0 is skipped: quantity 0 takes its title from column 1.
void TfmXLExpSeq::FormCreate() {
  // The quantities are named as the page's result grid heads its columns.
  if (const TfmAnaSeq* page = Page())
    if (const auto* grid = NamedControlOf<QTableWidget>(page, "ResGrid"))
      for (int q = 0; q < 4 && q + 1 < grid->columnCount(); ++q)
        if (const QTableWidgetItem* title = grid->item(0, q + 1))
          control<QCheckBox>(QStringLiteral("cbGraph%1").arg(q).toLatin1())->setText(title->text());
  for (QCheckBox* box : findChildren<QCheckBox*>()) box->setChecked(box != ui_->cbExist);
  ApplyFormStyle(this, config_);
  adjustSize();  // no empty band under the choices
}

TMesures* TfmXLExpSeq::Mesures() const {
  if (measures_ != nullptr) return measures_;
  const MainWindowLink* main = footprint::RealMainWindow();
  return main != nullptr ? main->Mesures() : nullptr;
}

TfmAnaSeq* TfmXLExpSeq::Page() const {
  return page_ != nullptr ? page_ : LongLived<TfmAnaSeq>();
}

int TfmXLExpSeq::ShowModal() {
  return exec() == QDialog::Accepted ? 1 : 2;
}

void TfmXLExpSeq::B_SelectClick(int tag) {
  // isVisibleTo asks whether a box would show with the dialog, so hidden boxes keep their state;
  // so does a box tagged 100.
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (box->isVisibleTo(this) && footprint::TagOf(box) != 100) box->setChecked(tag == 1);
}

std::string TfmXLExpSeq::SheetName(int quantity) const {
  const QString caption =
      control<QCheckBox>(QStringLiteral("cbGraph%1").arg(quantity).toLatin1())->text();
  // Cut before the opening parenthesis and the blank before it; none keeps nothing.
  const qsizetype p = caption.indexOf('(') + 1;
  // p counts from 1, with 0 for no parenthesis. In "Force (N)" the parenthesis has index 6, so p
  // is 7 and left(5) leads to "Force par zone"; a caption without one gives just " par zone".
  return (caption.left(std::max<qsizetype>(0, p - 2)) + " par zone").toStdString();
}

void TfmXLExpSeq::ExporteZones(Sheet& sheet, const XlExport& x, int quantity) {
  const TfmAnaSeq* page = Page();
  // Columns shift by o, so that an addition lands beside what the sheet already holds: a run found
  // at column 5 gives o = 4, the image labels in column 6 and the first zone in column 7.
  const int o = x.existing ? sheet.firstEmptyRun(kTitleRow, 2) - 1 : 0;
  ExporteEnteteZones(sheet, x, x.model.CurrentSlot, o);
  const GraphChart* chart =
      page != nullptr ? page->Chart(static_cast<TfmAnaSeq::Quantity>(quantity)) : nullptr;
  // The first zone's curve sets the number of image rows for the whole sheet; a shorter or absent
  // curve is filled up with empty cells to keep the rows aligned.
  const int n = chart != nullptr && chart->CurveCount() > 0 ? chart->Curve(0)->Count() : 0;
  std::vector<std::string> images = {"Images"};
  for (int i = 1; i <= n; ++i) images.push_back(std::to_string(i));
  images.push_back("Image globale");
  sheet.paste(kTitleRow, o + 2, JoinRows(images));
  int k = 0;
  for (int z = 1; z <= 12; ++z) {
    if (!control<QCheckBox>(QStringLiteral("cbZone%1").arg(z).toLatin1())->isChecked()) continue;
    // Counts ticked zones only, so that skipped ones leave no gap: with zones 2 and 5 ticked and o
    // = 0, they take columns 3 and 4.
    ++k;
    std::vector<std::string> column = {"Zone " + std::to_string(z)};
    const GraphCurve* curve =
        chart != nullptr && z <= chart->CurveCount() ? chart->Curve(z - 1) : nullptr;
    for (int i = 0; i < n; ++i)
      column.push_back(curve != nullptr && i < curve->Count() ? OneDecimal(curve->Point(i).y())
                                                              : "");
    // Twelve values per quantity, with zones counted from 1: quantity 1, zone 3 reads index 15.
    column.push_back(
        page != nullptr ? OneDecimal(page->ZoneGlobalValues[static_cast<size_t>(12 * quantity + z)])
                        : "");
    sheet.paste(kTitleRow, o + k + 2, JoinRows(column));
  }
}

void TfmXLExpSeq::B_OKClick() {
  QCheckBox* quantities[] = {ui_->cbGraph0, ui_->cbGraph1, ui_->cbGraph2, ui_->cbGraph3};
  if (std::none_of(std::begin(quantities), std::end(quantities),
                   [](const QCheckBox* box) { return box->isChecked(); }))
    return;
  TMesures* m = Mesures();
  if (m == nullptr || data_ == nullptr) return;
  const bool existing = ui_->cbExist->isChecked();
  XlExport x{config_, data_->DB, *m, {m->CurrentSlot}, true, existing, {}, {}, 0, {}, {}};
  // False means the user cancelled or the file could not be read, and the dialog stays open for
  // another try. A failed sheet still counts as a run, so the dialog then closes.
  if (!RunWorkbookExport(config_, existing, [&](Workbook& workbook, std::string* error) {
        for (int q = 0; q < 4; ++q) {
          if (!quantities[q]->isChecked()) continue;
          const std::string name = SheetName(q);
          Sheet* sheet =
              existing ? workbook.sheetNamed(name, error) : workbook.addSheet(name, error);
          if (sheet == nullptr) return false;
          ExporteZones(*sheet, x, q);
        }
        return true;
      }))
    return;
  accept();
}

}  // namespace vard99
