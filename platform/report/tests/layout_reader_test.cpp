/*
 * Checks readLayout against the sample layout and against small XML files written for one test. A
 * layout that reads gives a non-null report; a refused one gives a null report and an error text.
 * readWritten puts a layout and its fragments side by side in a temporary folder, so includes are
 * found by plain file name, and the fixture makes sure the shared QApplication exists first.
 */
#include "platform/report/layout_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/report/tests/pdf_tools.h"

using namespace platform::report;

namespace {

const QString kLayouts = QString(LAYOUT_FOLDER);

class LayoutReaderTest : public ::testing::Test {
 protected:
  // Layouts create fonts, which need a running Qt GUI application. Repeated calls return the same
  // one.
  void SetUp() override { platform::report::testing::reportApp(); }

  // Writes `files` (name, content) into a fresh folder and reads the first.
  LayoutResult readWritten(const std::vector<std::pair<QString, QString>>& files) {
    // The order matters: the first entry is the layout to read, the others are fragments it may
    // include, so the list must not be empty. A QFile closes at the end of its loop turn, which
    // flushes the content before readLayout opens it.
    for (const auto& [name, content] : files) {
      QFile file(folder_.filePath(name));
      file.open(QIODevice::WriteOnly);
      file.write(content.toUtf8());
    }
    return readLayout(folder_.filePath(files.front().first));
  }

  // New for each test and deleted with the fixture. Several readWritten calls within one test
  // share it: files of the same name are overwritten, the others stay.
  QTemporaryDir folder_;
};

TEST_F(LayoutReaderTest, TheSampleLayoutReadsWithItsSharedFragments) {
  const LayoutResult result = readLayout(kLayouts + "/sample.xml");
  // Stops here when the layout was refused, since the report is dereferenced next, and shows the
  // reader's own error.
  ASSERT_TRUE(result.report) << result.error.toStdString();
  const Report& report = *result.report;
  EXPECT_EQ(report.name, "ppSample");
  EXPECT_EQ(report.paper, Paper::A4);
  EXPECT_EQ(report.marginsMm, QMarginsF(10, 10, 10, 10));

  // From the shared header and footer fragment.
  EXPECT_EQ(report.band(BandKind::PageHeader).height, 90);
  auto* name = report.find<Label>("ppCabNom");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->font.bold());
  EXPECT_EQ(name->font.pointSizeF(), 12);
  EXPECT_EQ(name->alignment, Qt::AlignHCenter);
  ASSERT_NE(report.find<SystemVariable>("ppPage"), nullptr);

  // From the patient block fragment, inside the detail band.
  auto* patient = report.find<DataLabel>("ppPatNom");
  ASSERT_NE(patient, nullptr);
  EXPECT_EQ(patient->field, "NOM");
  EXPECT_EQ(patient->bounds, QRectF(70, 0, 300, 18));

  auto* surface = report.find<Label>("ppStaticSurfPG");
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->text, QString::fromUtf8("Surface : 0 cm²"));
  EXPECT_EQ(surface->z, 2);

  auto* iso = report.find<Shape>("ppIso2");
  ASSERT_NE(iso, nullptr);
  EXPECT_EQ(iso->shape, Shape::Kind::Ellipse);
  EXPECT_FALSE(iso->pen.isValid());
  EXPECT_EQ(iso->brush, QColor("#c0392b"));

  EXPECT_TRUE(report.find<Memo>("ppNote")->stretch);
  // Components of a sub-report are found through the report that holds it.
  EXPECT_NE(report.find<DataLabel>("ppMesType"), nullptr);
  // A name of another type is not found as that type.
  EXPECT_EQ(report.find<Shape>("ppStaticSurfPG"), nullptr);
  // An unknown name gives null, not an error, so callers can test for a component's presence.
  EXPECT_EQ(report.find<Label>("nothing"), nullptr);
}

TEST_F(LayoutReaderTest, PaperOrientationAndLimitAreRead) {
  const LayoutResult result = readWritten(
      {{"r.xml", R"(<report name="r" paper="custom" width="100" height="150"
                      orientation="landscape" pageLimit="3"/>)"}});
  ASSERT_TRUE(result.report) << result.error.toStdString();
  EXPECT_EQ(result.report->paper, Paper::Custom);
  // The size stays as written, 100 by 150, although the layout is landscape: orientation is kept
  // apart and does not swap the sides.
  EXPECT_EQ(result.report->customPaperMm, QSizeF(100, 150));
  EXPECT_EQ(result.report->orientation, QPageLayout::Landscape);
  EXPECT_EQ(result.report->pageLimit, 3);
}

TEST_F(LayoutReaderTest, BadLayoutsAreRefusedWithFileLineAndReason) {
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QString>> files;
    // Looked for anywhere in the error, so the text around it, such as the file name, may vary.
    const char* expected;
  };
  const Case cases[] = {
      {"not a report", {{"r.xml", "<fragment/>"}}, "<report> expected"},
      {"unknown component",
       {{"r.xml", "<report>\n<band kind=\"detail\">\n<gauge/></band></report>"}},
       "line 3: <gauge> is not a component"},
      {"unknown band kind", {{"r.xml", "<report><band kind=\"middle\"/></report>"}}, "kind=\"middle\" is not known"},
      {"a size that is no number",
       {{"r.xml", "<report><band kind=\"detail\"><label left=\"ten\"/></band></report>"}},
       "left=\"ten\" is not a number"},
      {"a colour that is none",
       {{"r.xml", "<report><band kind=\"detail\"><shape brush=\"blurple\"/></band></report>"}},
       "brush=\"blurple\" is not a colour"},
      {"custom paper without size", {{"r.xml", "<report paper=\"custom\"/>"}}, "custom paper needs width and height"},
      {"missing fragment", {{"r.xml", "<report><include file=\"gone.xml\"/></report>"}}, "gone.xml: cannot be opened"},
      {"fragment including itself",
       {{"r.xml", "<report><include file=\"f.xml\"/></report>"},
        {"f.xml", "<fragment><include file=\"f.xml\"/></fragment>"}},
       "includes nest too deep"},
      {"broken XML", {{"r.xml", "<report><band kind=\"detail\"></report>"}}, "r.xml, line 1"},
  };
  for (const Case& c : cases) {
    const LayoutResult result = readWritten(c.files);
    // A refused layout must not hand back a half-read report. The case's description tells which
    // one failed.
    EXPECT_EQ(result.report, nullptr) << c.what;
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << result.error.toStdString();
  }
}

TEST_F(LayoutReaderTest, AFragmentOfBandsAndAFragmentOfComponentsMeetInOneReport) {
  // The same include element is used at two levels: directly under the report it brings bands,
  // inside a band it brings components.
  const LayoutResult result = readWritten(
      {{"r.xml", R"(<report><include file="bands.xml"/>
                      <band kind="detail" height="20"><include file="parts.xml"/>
                        <label name="own">x</label></band></report>)"},
       {"bands.xml", R"(<fragment><band kind="pageFooter" height="12"><label name="foot"/></band></fragment>)"},
       {"parts.xml", R"(<fragment><label name="a"/><line name="b"/></fragment>)"}});
  ASSERT_TRUE(result.report) << result.error.toStdString();
  const auto& detail = result.report->band(BandKind::Detail).components;
  // Included components take the place of their include element, so a and b come before the band's
  // own label. The size is asserted first because the elements are then indexed.
  ASSERT_EQ(detail.size(), 3u);
  EXPECT_EQ(detail[0]->name, "a");
  EXPECT_EQ(detail[1]->name, "b");
  EXPECT_EQ(detail[2]->name, "own");
  EXPECT_NE(result.report->find<Label>("foot"), nullptr);
}

}  // namespace
