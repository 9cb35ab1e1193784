// The spectral tables of a report on the started library: coupled recordings of the
// simulated plates, the band and peak windows computing them, and a report holding the
// labels of the composer item and of the spectral reports; both engines.
#include "reports/fft_tables.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>
#include <memory>

#include "platform/report/report.h"
#include "posture/tests/started_library/posture_graph_fixture.h"
#include "reports/composer_frames.h"

namespace vard99::testing {
namespace {

namespace report = platform::report;

using SpectralTables = PostureGraphTest;

// Labels for the bands and peaks of `number` in `band`, each holding "-" before the fill.
void AddTableLabels(report::Band& band, int number) {
  const auto add = [&band](const QString& name) {
    auto label = std::make_unique<report::Label>();
    label->name = name;
    label->text = QStringLiteral("-");
    band.components.push_back(std::move(label));
  };
  for (const char* prefix : {"ppFFTX_R", "ppFFTY_R"})
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 7; ++column)
        add(QStringLiteral("%1%2_%3%4").arg(prefix).arg(number).arg(row).arg(column));
  for (const char* prefix : {"ppPicX_R", "ppPicY_R"})
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 3; ++column)
        add(QStringLiteral("%1%2_%3%4").arg(prefix).arg(number).arg(row).arg(column));
}

// A report with the labels of 201, 101, and the composer's sub-report "ppR63" (hidden)
// with its own labels and the spectrum type and window.
std::unique_ptr<report::Report> TablesReport() {
  auto r = std::make_unique<report::Report>();
  report::Band& detail = r->band(report::BandKind::Detail);
  AddTableLabels(detail, 201);
  AddTableLabels(detail, 101);
  auto sub = std::make_unique<report::SubReport>();
  sub->name = QStringLiteral("ppR63");
  sub->visible = false;
  report::Band& inner = sub->child->band(report::BandKind::Detail);
  AddTableLabels(inner, 63);
  for (const char* name : {"ppTypeFFT_R63", "ppFenFFT_R63"}) {
    auto label = std::make_unique<report::Label>();
    label->name = QLatin1String(name);
    inner.components.push_back(std::move(label));
  }
  detail.components.push_back(std::move(sub));
  return r;
}

QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item != nullptr ? item->text() : QString();
}

QString LabelText(const report::Report& r, const QString& name) {
  const auto* label = r.find<report::Label>(name);
  return label != nullptr ? label->text : QStringLiteral("<none>");
}

// Every cell of the slot's grids lands in the label of its row and column; the number
// says which tables are copied.
TEST_P(SpectralTables, CellsCopiedIntoTheLabelsOfTheirNumber) {
  StartGraph();
  LoadCoupled(1);
  LoadCoupled(2);
  auto r = TablesReport();
  struct Case {
    const char* what;
    int number;
    bool bands, peaks;
  };
  for (const Case& c :
       {Case{"band report", 201, true, false}, Case{"peak report", 101, false, true},
        Case{"composer item", 63, true, true}}) {
    SCOPED_TRACE(c.what);
    FillFFTTables(*r, 2, 3, c.number);
    for (const auto& [window, prefix, rows, columns, copied] :
         {std::tuple{static_cast<SpectralWindow*>(bands_), "ppFFT", 5, 7, c.bands},
          std::tuple{static_cast<SpectralWindow*>(peaks_), "ppPic", 6, 3, c.peaks}})
      for (const char axis : {'X', 'Y'}) {
        const QTableWidget* grid = window->Grid(axis, 2);
        ASSERT_EQ(grid->rowCount(), rows);
        ASSERT_EQ(grid->columnCount(), columns);
        for (int row = 0; row < rows; ++row)
          for (int column = 0; column < columns; ++column) {
            const QString name = QStringLiteral("%1%2_R%3_%4%5")
                                     .arg(prefix)
                                     .arg(QChar(axis))
                                     .arg(c.number)
                                     .arg(row)
                                     .arg(column);
            EXPECT_EQ(LabelText(*r, name), copied ? Cell(grid, row, column) : QStringLiteral("-"))
                << name.toStdString();
          }
      }
  }
  // The tables are the slot's, not the first one's: its band energies were computed.
  EXPECT_FALSE(LabelText(*r, "ppFFTX_R63_11").isEmpty());
  EXPECT_EQ(LabelText(*r, "ppFFTX_R63_11"), Cell(bands_->Grid('X', 2), 1, 1));
}

// The composer item also takes the graph page's spectrum type and window and shows its
// sub-report at the frame given; the spectral reports leave that sub-report alone.
TEST_P(SpectralTables, ComposerItemShownAtItsFrameWithTypeAndWindow) {
  StartGraph();
  LoadCoupled(1);
  auto r = TablesReport();
  auto* sub = r->find<report::SubReport>("ppR63");
  FillFFTTables(*r, 1, 0, 204);
  EXPECT_FALSE(sub->visible);
  EXPECT_EQ(LabelText(*r, "ppTypeFFT_R63"), "");
  FillFFTTables(*r, 1, 3, 63);
  EXPECT_TRUE(sub->visible);
  EXPECT_EQ(sub->bounds.topLeft(), QPointF(370, 403));
  EXPECT_EQ(LabelText(*r, "ppTypeFFT_R63"), graph_->control<QComboBox>("cbType")->currentText());
  EXPECT_EQ(LabelText(*r, "ppFenFFT_R63"), graph_->control<QComboBox>("cbFenetre")->currentText());
  EXPECT_FALSE(LabelText(*r, "ppTypeFFT_R63").isEmpty());
}

INSTANTIATE_PROGRAM_DB_TEST(SpectralTables);

}  // namespace
}  // namespace vard99::testing
