// The balance report (ppBalance): the live balance window as it stands when its print
// button is pressed, running or paused.
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QTableWidget>
#include <cmath>
#include <filesystem>

#include "platform/prompt.h"
#include "platform/report/report.h"
#include "posture/tfm_balance.h"
#include "reports/hand_over.h"
#include "reports/report_layouts.h"
#include "reports/report_sources.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/date_text.h"
#include "shell/logo_picture.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace report = platform::report;

namespace {

// Column 1 holds the value; a missing grid or an unset cell gives an empty text, so the report
// label is cleared rather than left with its former content.
QString Cell(const TfmBalance& window, const char* grid, int row) {
  const auto* table = NamedControlOf<QTableWidget>(&window, grid);
  const QTableWidgetItem* item = table != nullptr ? table->item(row, 1) : nullptr;
  return item != nullptr ? item->text() : QString();
}

// The chart on white, handed over as a bitmap file, then in its own colour again.
QImage ChartPicture(const TfmBalance& window) {
  auto* view = NamedControlOf<QChartView>(&window, "chP");
  if (view == nullptr || view->chart() == nullptr) return {};
  QChart* chart = view->chart();
  // Both brushes are saved before either is changed: the chart's own background and the view's
  // margin around it are painted separately, and each must be white in the grab.
  const QBrush own = chart->backgroundBrush();
  const QBrush around = view->backgroundBrush();
  chart->setBackgroundBrush(Qt::white);
  view->setBackgroundBrush(Qt::white);
  const auto folder = std::filesystem::current_path();
  const QString file = QString::fromStdString((folder / kHandOverFile).string());
  // The grab paints the view at once, so the colours can go back on the next lines without
  // affecting the saved picture.
  view->grab().save(file, "BMP");
  chart->setBackgroundBrush(own);
  view->setBackgroundBrush(around);
  return LoadHandOverPicture(folder);
}

// The white cover over the top of a gauge bar leaves `load` percent of it coloured.
void CoverGauge(report::Report& r, const char* shapeName, const char* coverName, double load,
                bool full) {
  auto* shape = r.find<report::Shape>(QLatin1String(shapeName));
  auto* cover = r.find<report::Shape>(QLatin1String(coverName));
  if (shape == nullptr || cover == nullptr) return;
  // The cover hangs from the bar's top and hides the part not loaded: a bar 200 high at a load of
  // 35 gets a cover of 130, leaving the lower 70 coloured. With `full` the load is ignored.
  const double height = shape->bounds.height();
  cover->bounds.moveTop(shape->bounds.top());
  cover->bounds.setHeight(full ? height : std::nearbyint(height * (100 - load) / 100));
}

}  // namespace

// Fills the kept report from the live window and returns it, still owned by this object. Null
// means that there is no balance window, no data or no layout; only the last shows a message.
report::Report* TF_Print::PrepareBalanceReport(TF_Data* data) {
  TfmBalance* window = TfmBalance::Current();
  if (data == nullptr && VardApplication::Instance() != nullptr) data = VardApplication::Instance()->Data();
  if (window == nullptr || data == nullptr) return nullptr;
  // The layout is loaded once and reused, so every changing text and picture below is set again
  // each time. A failed load leaves the pointer null, and the next call tries again.
  if (!balanceReport_) {
    QString error;
    balanceReport_ = LoadReportLayout(QStringLiteral("ppBalance"), &error);
    if (!balanceReport_) {
      platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Error);
      return nullptr;
    }
  }
  report::Report& r = *balanceReport_;
  // Rebuilt for each print to take the present date format, and held in a member so that it
  // outlives this call along with the report.
  balancePractice_ = std::make_unique<CursorSource>(data->tClefs, config_.ShortDateFormat);
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  PreparePageFrame(r, *balancePractice_, logo ? logo->picture() : QImage());

  // Whose reading, and when: the patient of the main window, at the moment of printing.
  const QString patient = QString::fromStdString(data->tPat.value("NOM").asString() + " " +
                                                 data->tPat.value("PRENOM").asString())
                              .trimmed();
  r.find<report::Label>(QStringLiteral("ppBalancePatient"))->text = patient;
  // Read once, so the printed date and hour belong to the same moment even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  r.find<report::Label>(QStringLiteral("ppBalanceDate"))->text =
      QString::fromStdString(FormatDate(now.date(), config_.ShortDateFormat)) + " " +
      now.time().toString(QStringLiteral("hh:mm"));

  // Each name is paired with its grid row: row 1 of sgResG goes to ppMoyG and row 1 of sgResD to
  // ppMoyD.
  const std::pair<const char*, int> rows[] = {{"Max", 0}, {"Moy", 1}, {"Min", 2}};
  for (const auto& [name, row] : rows) {
    r.find<report::Label>(QStringLiteral("pp%1G").arg(QLatin1String(name)))->text = Cell(*window, "sgResG", row);
    r.find<report::Label>(QStringLiteral("pp%1D").arg(QLatin1String(name)))->text = Cell(*window, "sgResD", row);
  }

  const auto folder = std::filesystem::current_path();
  // Cleared before the chart is saved, so a failed save cannot bring in an older picture.
  RemoveHandOverFile(folder);
  r.find<report::Picture>(QStringLiteral("ppBalanceImg"))->image = ChartPicture(*window);

  r.find<report::Shape>(QStringLiteral("ppShapeG"))->brush = window->GaugeColour(true);
  r.find<report::Shape>(QStringLiteral("ppShapeD"))->brush = window->GaugeColour(false);
  const std::vector<int>& left = window->Values(true);
  const std::vector<int>& right = window->Values(false);
  // Fewer than two left values: nothing to show yet, both bars covered.
  const bool full = left.size() < 2 || right.empty();
  // The test on `full` also keeps back() from being called on an empty list.
  CoverGauge(r, "ppShapeG", "ppInsideG", full ? 0 : left.back(), full);
  CoverGauge(r, "ppShapeD", "ppInsideD", full ? 0 : right.back(), full);
  RemoveHandOverFile(folder);
  return &r;
}

}  // namespace vard99
