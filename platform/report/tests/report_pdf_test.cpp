// Reports printed to PDF and read back with pdftotext, pdftoppm and pdfinfo.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "platform/report/layout_reader.h"
#include "platform/report/record_source.h"
#include "platform/report/report.h"
#include "platform/report/tests/pdf_tools.h"

using namespace platform::report;
using namespace platform::report::testing;

namespace {

// Creates a component, gives it to the band and returns it for further setup. The reference is
// taken before the move empties the local pointer, and it stays valid when the band's list grows,
// since only pointers move and not the component itself.
template <typename T>
T& add(Band& band, const QString& name, QRectF bounds) {
  auto component = std::make_unique<T>();
  component->name = name;
  component->bounds = bounds;
  T& added = *component;
  band.components.push_back(std::move(component));
  return added;
}

Label& addLabel(Band& band, const QString& name, QRectF bounds, const QString& text) {
  Label& label = add<Label>(band, name, bounds);
  label.text = text;
  return label;
}

// Numbers are padded to three digits so that one row's text is not part of another's: "Patient 1"
// would also be found in "Patient 10", while "Patient 001" is found once. This holds up to 999
// rows.
QVector<QStringList> numberedRows(const QString& prefix, int count) {
  QVector<QStringList> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'))});
  return rows;
}

class ReportPdfTest : public ::testing::Test {
 protected:
  void SetUp() override { reportApp(); }
  // The factory is set by a free function, not on a report, so one left by a test would still be
  // in place for the next.
  void TearDown() override { setPrinterFactory({}); }

  // The file is named after the report, so printing a second report of the same name replaces the
  // first PDF. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  QString print(Report& report) {
    const QString path = folder_.filePath(report.name + ".pdf");
    QString error;
    EXPECT_TRUE(report.printToPdf(path, &error)) << error.toStdString();
    return path;
  }

  QTemporaryDir folder_;
};

TEST_F(ReportPdfTest, AShapeIsDrawnWhereItsUnitsSayOnAnA4Sheet) {
  Report report;
  report.name = "shape";
  report.band(BandKind::Detail).height = 300;
  // One inch from the left and top, one inch wide and high: it covers 96 to 192 units on both
  // axes.
  Shape& shape = add<Shape>(report.band(BandKind::Detail), "ppBox", QRectF(96, 96, 96, 96));
  shape.brush = QColor(200, 30, 40);
  // An invalid colour means no outline, which would otherwise reach past the edges of the fill.
  shape.pen = QColor();

  const QString pdf = print(report);
  const QSizeF size = pdfPageSizeMm(pdf);
  // pdfinfo gives sizes in points of about 0.35 mm, so half a millimetre allows for rounding.
  EXPECT_NEAR(size.width(), 210, 0.5);
  EXPECT_NEAR(size.height(), 297, 0.5);

  const QImage page = pdfPageImage(pdf, 1, 96);
  ASSERT_FALSE(page.isNull());
  // With no margins set, the box's centre is at 96 + 48 = 144 on the sheet; the two blank pixels
  // lie two units before its left edge and two past its bottom edge.
  EXPECT_EQ(page.pixelColor(144, 144), QColor(200, 30, 40));
  // Just outside the shape the sheet is blank: one unit is one pixel at 96 dpi.
  EXPECT_EQ(page.pixelColor(94, 144), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(144, 194), QColor(Qt::white));
}

TEST_F(ReportPdfTest, PaperSizeAndOrientationGiveTheSheet) {
  struct Case {
    const char* what;
    Paper paper;
    QSizeF custom;
    QPageLayout::Orientation orientation;
    // Width and height of the finished sheet, after orientation: A4 landscape is 297 by 210.
    QSizeF expectedMm;
  };
  // The empty custom size is assigned for the named papers too, so it must have no effect unless
  // the paper is Custom.
  const Case cases[] = {
      {"A4 landscape", Paper::A4, {}, QPageLayout::Landscape, {297, 210}},
      {"A3", Paper::A3, {}, QPageLayout::Portrait, {297, 420}},
      {"Letter", Paper::Letter, {}, QPageLayout::Portrait, {215.9, 279.4}},
      {"custom", Paper::Custom, {100, 150}, QPageLayout::Portrait, {100, 150}},
  };
  for (const Case& c : cases) {
    Report report;
    report.name = "paper";
    report.paper = c.paper;
    report.customPaperMm = c.custom;
    report.orientation = c.orientation;
    addLabel(report.band(BandKind::Detail), "l", QRectF(0, 0, 100, 20), "x");
    const QSizeF size = pdfPageSizeMm(print(report));
    EXPECT_NEAR(size.width(), c.expectedMm.width(), 0.5) << c.what;
    EXPECT_NEAR(size.height(), c.expectedMm.height(), 0.5) << c.what;
  }
}

TEST_F(ReportPdfTest, AStretchingMemoOfTwoHundredLinesContinuesOnTheNextPage) {
  Report report;
  report.name = "memo";
  report.marginsMm = QMarginsF(10, 10, 10, 10);
  Band& detail = report.band(BandKind::Detail);
  detail.height = 40;
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QStringLiteral("ligne %1").arg(i, 3, 10, QLatin1Char('0'));
  // The memo's bounds hold about one line. At some 13 units a line for 10 points, 200 lines take
  // about 2,600 units, while an A4 sheet leaves about 1,047 between these margins, so the memo has
  // to break across pages.
  Memo& memo = add<Memo>(detail, "ppNote", QRectF(0, 0, 500, 20));
  memo.stretch = true;
  memo.text = lines.join('\n');
  // Placed just under the memo's designed bottom edge at 20, so it would be printed over if the
  // memo grew without pushing it down.
  addLabel(detail, "ppBelow", QRectF(0, 24, 300, 16), "sous la note");

  const QString pdf = print(report);
  const int pages = pdfPageCount(pdf);
  EXPECT_GE(pages, 2);
  const QString text = pdfText(pdf);
  // Exactly one occurrence shows that a page break neither drops a line nor prints it twice.
  for (const QString& line : lines) EXPECT_EQ(text.count(line), 1) << line.toStdString();
  // Page 1 ends on some line; page 2 goes on with the very next one.
  const QString first = pdfText(pdf, 1);
  // "ligne " has six characters, so the three after it are the padded number: "ligne 063" gives
  // 63. Text that is no number gives 0, which the assertion below stops.
  const int lastOnFirst = first.mid(first.lastIndexOf("ligne ") + 6, 3).toInt();
  ASSERT_GT(lastOnFirst, 1);
  const QString second = pdfText(pdf, 2);
  EXPECT_EQ(second.mid(second.indexOf("ligne ") + 6, 3).toInt(), lastOnFirst + 1);
  EXPECT_TRUE(pdfText(pdf, pages).contains("ligne 200"));
  // The label under the memo moved down with it, to after its last line.
  EXPECT_GT(text.indexOf("sous la note"), text.indexOf("ligne 200"));
}

TEST_F(ReportPdfTest, ADetailBandRepeatsOverItsRowsWithHeaderFooterAndPageOnEachPage) {
  Report report;
  report.name = "list";
  report.marginsMm = QMarginsF(10, 10, 10, 10);
  addLabel(report.band(BandKind::PageHeader), "ppHead", QRectF(0, 0, 400, 20), "Liste des patients");
  report.band(BandKind::PageHeader).height = 30;
  add<SystemVariable>(report.band(BandKind::PageFooter), "ppPage", QRectF(0, 4, 200, 18));
  report.band(BandKind::PageFooter).height = 24;
  report.band(BandKind::Detail).height = 20;
  add<DataLabel>(report.band(BandKind::Detail), "ppName", QRectF(0, 0, 400, 18)).field = "NOM";
  // The report keeps a pointer to the table, so the table must live until printing is done.
  TableSource rows({"NOM"}, numberedRows("Patient", 150));
  report.source = &rows;

  const QString pdf = print(report);
  const int pages = pdfPageCount(pdf);
  // Between header and footer about 1,047 - 30 - 24 = 993 units remain, room for 49 rows of 20, so
  // 150 rows need more than three pages.
  ASSERT_GE(pages, 3);
  const QString all = pdfText(pdf);
  for (const QStringList& row : numberedRows("Patient", 150)) EXPECT_EQ(all.count(row[0]), 1) << row[0].toStdString();
  for (int page = 1; page <= pages; ++page) {
    const QString text = pdfText(pdf, page);
    EXPECT_EQ(text.count("Liste des patients"), 1) << "page " << page;
    // The line break after the number keeps "Page 1" from matching "Page 10".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1\n").arg(page))) << "page " << page;
    // The header is above the rows and the footer under them.
    EXPECT_LT(text.indexOf("Liste des patients"), text.indexOf("Patient "));
    // "Patient " with its capital and space matches the rows but not "patients" in the header.
    EXPECT_GT(text.indexOf(QStringLiteral("Page %1").arg(page)), text.lastIndexOf("Patient "));
  }
}

TEST_F(ReportPdfTest, ASubReportPrintsItsOwnRowsInsideItsBand) {
  Report report;
  report.name = "sub";
  Band& detail = report.band(BandKind::Detail);
  detail.height = 60;
  addLabel(detail, "ppBefore", QRectF(0, 0, 300, 18), "Avant la liste");
  // The outer report has no source of its own, yet its detail band is expected to print and to
  // carry the child's rows.
  SubReport& sub = add<SubReport>(detail, "ppMeasures", QRectF(0, 20, 500, 18));
  sub.child->band(BandKind::Detail).height = 18;
  add<DataLabel>(sub.child->band(BandKind::Detail), "ppMes", QRectF(0, 0, 300, 18)).field = "M";
  // Five rows of 18 units take 90, so the list runs from 20 to 110, past the place of ppAfter at
  // 40. That label has to move down to stay behind the last row.
  TableSource childRows({"M"}, numberedRows("Mesure", 5));
  sub.child->source = &childRows;
  addLabel(detail, "ppAfter", QRectF(0, 40, 300, 18), "Après la liste");
  addLabel(report.band(BandKind::Summary), "ppSummary", QRectF(0, 0, 300, 18), "Fin du rapport");
  report.band(BandKind::Summary).height = 20;

  const QString text = pdfText(print(report));
  QStringList order = {"Avant la liste"};
  for (const QStringList& row : numberedRows("Mesure", 5)) order << row[0];
  order << QString::fromUtf8("Après la liste") << "Fin du rapport";
  // Starting at -1 lets the first text be found at position 0. A missing text also gives -1, which
  // is not greater than the last position, so it fails as well.
  qsizetype at = -1;
  for (const QString& expected : order) {
    const qsizetype found = text.indexOf(expected);
    EXPECT_GT(found, at) << expected.toStdString() << " in\n" << text.toStdString();
    at = found;
  }
}

TEST_F(ReportPdfTest, TextHandlersVisibilityAndThePageLimitShapeWhatPrints) {
  Report report;
  report.name = "handlers";
  // An A4 sheet without margins is about 1,122 units high; less the footer's 20 it holds five
  // bands of 200, so two pages show 10 of the 20 rows.
  report.pageLimit = 2;
  report.band(BandKind::Detail).height = 200;
  DataLabel& name = add<DataLabel>(report.band(BandKind::Detail), "ppName", QRectF(0, 0, 400, 18));
  name.field = "NOM";
  TableSource rows({"NOM"}, numberedRows("Patient", 20));
  report.source = &rows;
  // The handler runs while the row it prints is current, so it can ask the source for the row
  // number. It holds a reference, so the table must outlive printing.
  name.onGetText = [&rows](const QString& text) {
    return rows.currentRow() == 0 ? QStringLiteral("premier: ") + text : text;
  };
  // addLabel returns the label itself, so it can be hidden in the same statement.
  addLabel(report.band(BandKind::Detail), "ppHidden", QRectF(0, 20, 400, 18), "jamais").visible = false;
  SystemVariable& page = add<SystemVariable>(report.band(BandKind::PageFooter), "ppPage", QRectF(0, 0, 200, 18));
  report.band(BandKind::PageFooter).height = 20;
  // The handler ignores the "Page n" text it receives and asks the report, whose page number must
  // already be that of the page being built.
  page.onGetText = [&report](const QString&) { return QStringLiteral("Feuille %1").arg(report.pageNumber()); };

  const QString pdf = print(report);
  EXPECT_EQ(pdfPageCount(pdf), 2);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("premier: Patient 001"));
  EXPECT_EQ(text.count("premier"), 1);
  EXPECT_FALSE(text.contains("jamais"));
  EXPECT_TRUE(pdfText(pdf, 2).contains("Feuille 2"));
  EXPECT_FALSE(text.contains("Patient 020"));  // cut by the page limit
}

TEST_F(ReportPdfTest, PrintGoesToThePrinterTheFactoryMakes) {
  Report report;
  report.name = "printed";
  addLabel(report.band(BandKind::Detail), "l", QRectF(0, 0, 300, 18), "Imprimé sans dialogue");
  report.band(BandKind::Detail).height = 20;
  const QString path = folder_.filePath("printer.pdf");
  // A printer that writes a PDF lets print() run without a real device and its output be read
  // back. The path is captured by value, so the stored factory does not depend on this local.
  setPrinterFactory([path] {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
  });
  const PrintResult result = report.print();
  EXPECT_TRUE(result.printed) << result.message.toStdString();
  EXPECT_TRUE(pdfText(path).contains(QString::fromUtf8("Imprimé sans dialogue")));
  EXPECT_NEAR(pdfPageSizeMm(path).width(), 210, 0.5);
}

TEST_F(ReportPdfTest, WithoutAPrinterNothingIsReportedPrinted) {
  Report report;
  report.name = "nowhere";
  // A null printer stands for a machine with none: print() must then return a message instead of
  // using it.
  setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
  const PrintResult result = report.print();
  EXPECT_FALSE(result.printed);
  EXPECT_TRUE(result.message.contains("Aucune imprimante")) << result.message.toStdString();
}

TEST_F(ReportPdfTest, APdfThatCannotBeWrittenIsReported) {
  Report report;
  QString error;
  // Calls printToPdf directly, because the print helper expects success. The folder is never
  // created, so the file cannot be opened.
  EXPECT_FALSE(report.printToPdf(folder_.filePath("no/such/folder/r.pdf"), &error));
  EXPECT_TRUE(error.contains("ne peut pas être écrit")) << error.toStdString();
}

TEST_F(ReportPdfTest, TheSampleLayoutPrintsFromItsXml) {
  LayoutResult layout = readLayout(QString(LAYOUT_FOLDER) + "/sample.xml");
  ASSERT_TRUE(layout.report) << layout.error.toStdString();
  // The layout result owns the report, so it must stay in scope while this reference is used.
  Report& report = *layout.report;
  TableSource patient({"NOM", "AGE"}, {{"DUPONT Marie", "42 ans"}});
  report.source = &patient;
  TableSource measures({"DATE", "TYPE"}, {{"12/03/2026", "Statique"}, {"12/03/2026", "Dynamique"}});
  // The rows are attached after reading: the patient feeds the report's own bands, the measures
  // feed the sub-report through its child.
  report.find<SubReport>("ppMeasures")->child->source = &measures;
  // Replaces the text read from the layout, as a program does before printing, so the PDF must
  // show 123 and not 0.
  report.find<Label>("ppStaticSurfPG")->text = QString::fromUtf8("Surface : 123 cm²");

  const QString pdf = print(report);
  const QString text = pdfText(pdf);
  for (const char* expected : {"Cabinet de podologie", "Analyse statique", "DUPONT Marie", "42 ans",
                               "Surface : 123 cm²", "Statique", "Dynamique", "Fin de la liste", "Page 1"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_EQ(pdfTitle(pdf), "Analyse statique") << "the layout's title, never its name";
}

}  // namespace
