// TfmPreview, "Aperçu avant impression": a filled report's pages in a maximised modal
// window, with zoom, page moves, a page box, a print button and "Enregistrer en PDF",
// which writes the same pages into a file. Created for one print; it does not own the
// report.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <filesystem>

class QFrame;
class QLineEdit;
class QPrintPreviewWidget;
class QToolButton;

namespace platform::report {
class Report;
}

namespace vard99 {

struct Configuration;

class TfmPreview : public QDialog {
  Q_OBJECT

 public:
  TfmPreview(const Configuration& config, platform::report::Report& report,
             QWidget* owner = nullptr);
  ~TfmPreview() override;

  QPrintPreviewWidget* ppViewer1() const { return viewer_; }
  bool busy() const { return busy_; }

  void spbPreviewWholeClick();
  void spbPreviewWidthClick();
  void spbPreviewFirstClick();
  void spbPreviewPriorClick();
  void spbPreviewNextClick();
  void spbPreviewLastClick();
  void spbPreviewPrintClick();
  // Asks a file name in the documents folder and writes the pages there as PDF.
  void spbPreviewPdfClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate(const Configuration& config);
  void mskPreviewPageKeyPress();
  void ppViewer1PageChange();
  void ppViewer1PrintStateChange(bool busy);
  // Page keys (the window sees them before its controls); true when one was handled.
  bool FormKeyDown(int key);
  void goToPage(int page);
  void generatePages(QPrinter* printer);

  platform::report::Report& report_;
  std::filesystem::path pdfFolder_;
  QPrinter printer_{QPrinter::HighResolution};
  QFrame* title_ = nullptr;
  QToolButton* whole_ = nullptr;
  QToolButton* width_ = nullptr;
  QLineEdit* pageBox_ = nullptr;
  QPrintPreviewWidget* viewer_ = nullptr;
  bool busy_ = false;
};

}  // namespace vard99
