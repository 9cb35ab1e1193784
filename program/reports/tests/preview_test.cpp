// The print-or-preview step and the preview window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/report/record_source.h"
#include "reports/print_or_preview.h"
#include "reports/report_layouts.h"
#include "reports/tests/report_test_support.h"
#include "reports/tfm_preview.h"
#include "shell/tests/program_home.h"

namespace vard99 {
namespace {

namespace report = platform::report;

// The patient list over `rows` invented patients (about 50 a page).
class PreviewTest : public ::testing::Test {
 protected:
  // Loads the patient list layout and joins it to rows held in memory, so no database is needed.
  // The cells of a row follow the order of the column names given to the TableSource. The program
  // folder is the test's own, which is where WritePrintOptions() puts the settings.
  void SetUp() override {
    config_.ProgramFolder = home_.folder();
    QVector<QStringList> rows;
    for (int i = 0; i < 150; ++i)
      rows.push_back({QString("PATIENT%1").arg(i), "Anne", "01/02/1980", "F", "69002", "Lyon", ""});
    patients_ = std::make_unique<report::TableSource>(
        QStringList{"NOM", "PRENOM", "BIRTHDT", "SEXE", "CP", "VILLE", "TELPRV"}, rows);
    QString error;
    list_ = LoadReportLayout("ppListPatient", &error);
    ASSERT_TRUE(list_) << error.toStdString();
    // The report gets a plain pointer and the fixture keeps the rows, so patients_ has to live as
    // long as the report is used.
    list_->source = patients_.get();
  }
  template <class W>
  static W* child(QWidget& form, const char* name) {
    // Looks the widget up by type and object name. ASSERT macros cannot be used in a function that
    // returns a value, so a missing widget is reported here and null goes back to the caller.
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The open preview window, if any.
  static TfmPreview* openPreview() {
    // The visibility test keeps a window that is closed but not yet deleted from counting as open.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "fmPreview" && w->isVisible()) return qobject_cast<TfmPreview*>(w);
    return nullptr;
  }

  testing::ProgramHome home_;
  Configuration config_;
  std::unique_ptr<report::TableSource> patients_;
  // Declared after patients_, so it is destroyed before the rows it points to.
  std::unique_ptr<report::Report> list_;
};

TEST_F(PreviewTest, OptionOffPrintsWithoutAWindow) {
  testing::PrintedPdfs pdfs;
  testing::WritePrintOptions(config_, false, false);
  bool windowSeen = false;
  QObject scope;  // a look not yet run ends with the test
  // The look is queued before the print. It runs inside PrintOrPreview() if a window opens an
  // event loop there, otherwise in the processEvents() that follows. Closing an unexpected window
  // keeps the test from hanging on it.
  QTimer::singleShot(0, &scope, [&] {
    if (TfmPreview* p = openPreview()) {
      windowSeen = true;
      p->close();
    }
  });
  PrintOrPreview(config_, *list_);
  QApplication::processEvents();
  EXPECT_FALSE(windowSeen);
  ASSERT_EQ(pdfs.count(), 1);
  EXPECT_GE(testing::pdfPageCount(pdfs.last()), 3);
}

TEST_F(PreviewTest, OptionOnShowsTheWholeFirstPageMaximisedUntilClosed) {
  // Catches any print that would happen despite the preview; the count must stay at 0.
  testing::PrintedPdfs pdfs;
  testing::WritePrintOptions(config_, true, false);
  // An ASSERT in the callback leaves only the callback, so this flag tells the test that the
  // checks ran to their end.
  bool checked = false;
  QObject scope;  // a look not yet run ends with the test
  QTimer::singleShot(0, &scope, [&] {
    TfmPreview* p = openPreview();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isModal());
    EXPECT_TRUE(p->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(p->windowTitle(), "Aperçu avant impression");
    EXPECT_TRUE(child<QToolButton>(*p, "spbPreviewWhole")->isChecked());
    EXPECT_FALSE(child<QToolButton>(*p, "spbPreviewWidth")->isChecked());
    EXPECT_EQ(p->ppViewer1()->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_EQ(p->ppViewer1()->currentPage(), 1);
    EXPECT_GE(p->ppViewer1()->pageCount(), 3);
    checked = true;
    // PrintOrPreview() does not return until the window is closed.
    p->close();
  });
  PrintOrPreview(config_, *list_);
  EXPECT_TRUE(checked);
  EXPECT_EQ(pdfs.count(), 0);
  QApplication::processEvents();
  EXPECT_EQ(openPreview(), nullptr);
}

TEST_F(PreviewTest, PageKeysAndButtons) {
  TfmPreview preview(config_, *list_);
  // The window is a local variable here, so closing it must not delete it.
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  preview.show();
  // The pages are generated while events run; the page count is read only after that.
  QApplication::processEvents();
  QPrintPreviewWidget* viewer = preview.ppViewer1();
  const int last = viewer->pageCount();
  ASSERT_GE(last, 3);
  viewer->setCurrentPage(2);
  // Each case sets its own starting page, so their order does not matter: PageUp goes from 3 to 2,
  // End from 1 to the last page. The cases use page 3, hence the check that there are at least
  // three.
  const struct {
    Qt::Key key;
    int from;
    int to;
  } cases[] = {
      {Qt::Key_Up, 2, 1},   {Qt::Key_Down, 2, last}, {Qt::Key_PageUp, 3, 2},
      {Qt::Key_Left, 3, 2}, {Qt::Key_Right, 2, 3},   {Qt::Key_PageDown, 1, 2},
      {Qt::Key_Home, 3, 1}, {Qt::Key_End, 1, last},
  };
  for (const auto& c : cases) {
    viewer->setCurrentPage(c.from);
    QTest::keyClick(viewer, c.key);
    EXPECT_EQ(viewer->currentPage(), c.to) << QKeySequence(c.key).toString().toStdString();
  }
  // From here each click starts where the one before it ended: page 1, page 2, the last page, then
  // the one before the last.
  child<QToolButton>(preview, "spbPreviewFirst")->click();
  EXPECT_EQ(viewer->currentPage(), 1);
  child<QToolButton>(preview, "spbPreviewNext")->click();
  EXPECT_EQ(viewer->currentPage(), 2);
  child<QToolButton>(preview, "spbPreviewLast")->click();
  EXPECT_EQ(viewer->currentPage(), last);
  child<QToolButton>(preview, "spbPreviewPrior")->click();
  EXPECT_EQ(viewer->currentPage(), last - 1);
  child<QToolButton>(preview, "spbPreviewWidth")->click();
  EXPECT_EQ(viewer->zoomMode(), QPrintPreviewWidget::FitToWidth);
}

TEST_F(PreviewTest, ThePageBoxGoesToThePageTypedAndFollowsThePage) {
  TfmPreview preview(config_, *list_);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  preview.show();
  QApplication::processEvents();
  auto* box = child<QLineEdit>(preview, "mskPreviewPage");
  EXPECT_EQ(box->text(), "1");
  // Emptied first, so that the typed 3 does not join the 1 already in the box.
  box->clear();
  QTest::keyClicks(box, "3");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(preview.ppViewer1()->currentPage(), 3);
  EXPECT_EQ(box->text(), "3");
  child<QToolButton>(preview, "spbPreviewPrior")->click();
  EXPECT_EQ(box->text(), "2");
  // The viewer scrolled by hand tells the box too.
  preview.ppViewer1()->setCurrentPage(3);
  // The change was made on the viewer and not through the window, so events are run before the box
  // is read.
  QApplication::processEvents();
  EXPECT_EQ(box->text(), "3");
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(preview.busy());
}

TEST_F(PreviewTest, PrintingFromThePreviewWithoutAPrinterSaysSo) {
  TfmPreview preview(config_, *list_);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  {
    // The inner block ends the life of the PDF printer, whose destructor resets the factory. Only
    // then is the factory without a printer put in place.
    testing::PrintedPdfs pdfs;
    child<QToolButton>(preview, "spbPreviewPrint")->click();
    EXPECT_EQ(pdfs.count(), 1);
  }
  // A factory that returns null stands for a computer without a printer. The empty factory set
  // afterwards restores the default for later tests.
  platform::report::setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
  child<QToolButton>(preview, "spbPreviewPrint")->click();
  platform::report::setPrinterFactory({});
  // One message in all: the print that reached the PDF printer said nothing.
  ASSERT_EQ(home_.messages().size(), 1u);
  EXPECT_NE(home_.messages()[0].find("imprim"), std::string::npos);
}

TEST_F(PreviewTest, WithoutAPrinterThePagesAreSavedAsPdfInTheDocumentsFolder) {
  QTemporaryDir documents;
  config_.MyDocumentsFolder = documents.path().toStdString();
  // The colon and the slash are there for the proposed file name, in which each becomes an
  // underscore: "Liste des patients _ décembre_2026.pdf".
  list_->title = QStringLiteral("Liste des patients : décembre/2026");
  TfmPreview preview(config_, *list_);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  platform::report::setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
  // This print fails for want of a printer and gives the first of the two messages checked below.
  child<QToolButton>(preview, "spbPreviewPrint")->click();
  auto* pdf = child<QToolButton>(preview, "spbPreviewPdf");
  EXPECT_EQ(pdf->text(), "Enregistrer en PDF");
  EXPECT_TRUE(pdf->isEnabled());

  const QString kept = documents.filePath("liste.pdf");
  // Answers are queued before the click, because the file prompt is asked and answered while the
  // click runs. Each of the three clicks uses one answer.
  home_.responder.answer(platform::Answer::Ok, kept.toStdString());
  pdf->click();
  // Cancelled: nothing written.
  home_.responder.answer(platform::Answer::Cancel);
  pdf->click();
  // A folder that does not exist: said, naming the file.
  const QString nowhere = documents.filePath("absent/liste.pdf");
  home_.responder.answer(platform::Answer::Ok, nowhere.toStdString());
  pdf->click();
  // Restored before the checks, so that a failed ASSERT cannot leave later tests without a
  // printer.
  platform::report::setPrinterFactory({});

  const auto& asked = home_.responder.asked();
  // These point into the responder's record of requests, which stays unchanged because nothing
  // more is asked in this test.
  std::vector<const platform::PromptRequest*> files;
  for (const auto& r : asked)
    if (r.kind == platform::PromptKind::SaveFile) files.push_back(&r);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0]->folder, documents.path().toStdString());
  EXPECT_EQ(files[0]->defaultValue, "Liste des patients _ décembre_2026.pdf");
  std::vector<std::string> messages;
  for (const auto& r : asked)
    if (r.kind == platform::PromptKind::Message) messages.push_back(r.text);
  // Two messages for four clicks: the missing printer and the folder that does not exist. Neither
  // the successful save nor the cancelled one says anything.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Aucune imprimante"), std::string::npos);
  EXPECT_NE(messages[1].find(nowhere.toStdString()), std::string::npos);
  EXPECT_FALSE(QFile::exists(nowhere));
  ASSERT_TRUE(QFile::exists(kept));
  EXPECT_GE(testing::pdfPageCount(kept), 3);
  // The last of the 150 rows, so the file holds the list to its end.
  EXPECT_TRUE(testing::pdfText(kept).contains("PATIENT149"));
}

// Rows that note what the preview window shows while its pages are being generated.
class WatchedRows : public report::TableSource {
 public:
  using TableSource::TableSource;
  // Counts the rows read while the page box is disabled and the title shows the wait cursor, then
  // moves as the base class does. As long as box or title is null, nothing is counted.
  void moveTo(int row) override {
    if (box && !box->isEnabled() && title && title->cursor().shape() == Qt::WaitCursor) ++busyRows;
    TableSource::moveTo(row);
  }
  QWidget* box = nullptr;
  QWidget* title = nullptr;
  int busyRows = 0;
};

TEST_F(PreviewTest, WhileThePagesAreGeneratedThePageBoxWaitsUnderAnHourglass) {
  // Declared before the preview, so the rows outlive the window that reads them.
  WatchedRows rows(QStringList{"NOM"}, QVector<QStringList>(120, QStringList{"PATIENT"}));
  list_->source = &rows;
  TfmPreview preview(config_, *list_);
  preview.setAttribute(Qt::WA_DeleteOnClose, false);
  // The watched widgets exist once the window is built, and they must be set before show(), since
  // the pages are generated after it.
  rows.box = child<QLineEdit>(preview, "mskPreviewPage");
  rows.title = child<QWidget>(preview, "P_Titre");
  preview.show();
  QApplication::processEvents();
  EXPECT_GT(rows.busyRows, 0);
  // Once the pages are done, the box accepts input again and the cursor is back to the arrow.
  EXPECT_TRUE(rows.box->isEnabled());
  EXPECT_EQ(rows.title->cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace vard99
