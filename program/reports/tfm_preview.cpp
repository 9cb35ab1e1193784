/*
 * Shows a prepared report in a maximised preview window with zoom, page turning, printing and PDF
 * output. The viewer asks for its pages by a signal, and generatePages has the report paint them;
 * printing and PDF writing call the report directly. Buttons, page keys and the page box all turn
 * pages through goToPage, while scrolling is followed by a separate handler, so the box shows the
 * viewer's current page either way.
 */
#include "reports/tfm_preview.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "platform/report/report.h"
#include "shell/configuration.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

// Equal to the button size: the bar has no margins, so its buttons fill the whole height.
constexpr int kTitleHeight = 66;
constexpr int kButtonSize = 66;
// The validator's pattern for the page box repeats this figure, so both must change together.
constexpr int kPageDigits = 5;

// The report's title as a file name: the characters no file system takes become "_".
QString PdfFileName(const platform::report::Report& report) {
  // A blank title falls back to the report's name, and an empty name to "Rapport", so the file
  // name is never just the suffix.
  QString name = report.title.trimmed().isEmpty() ? report.name : report.title.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Rapport");
  static const QRegularExpression kUnsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
  // A title such as "A/B: 1" becomes "A_B_ 1.pdf"; the slash and the colon are each replaced by
  // one underscore.
  name.replace(kUnsafe, QStringLiteral("_"));
  return name + QStringLiteral(".pdf");
}

}  // namespace

TfmPreview::TfmPreview(const Configuration& config, platform::report::Report& report,
                       QWidget* owner)
    : QDialog(owner), report_(report) {
  FormCreate(config);
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::FormCreate(const Configuration& config) {
  setObjectName(QStringLiteral("fmPreview"));
  setWindowTitle(tr("Aperçu avant impression"));
  // Closing deletes the dialog, so it has to be created with new and not used after it closes.
  setAttribute(Qt::WA_DeleteOnClose);

  title_ = new QFrame(this);
  title_->setObjectName(QStringLiteral("P_Titre"));
  title_->setFixedHeight(kTitleHeight);
  title_->setAutoFillBackground(true);
  title_->setBackgroundRole(QPalette::Highlight);
  auto* bar = new QHBoxLayout(title_);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  // Each call also appends the button to the bar, so the order of the calls below is the order
  // from left to right. A width factor of 2 gives 132 pixels and 3 gives 198.
  auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                    int widthFactor = 1) {
    auto* b = new QToolButton(title_);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(kButtonSize * widthFactor, kButtonSize);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  whole_ = button("spbPreviewWhole", QStyle::SP_FileDialogContentsView, tr("Zoom à la page"));
  width_ = button("spbPreviewWidth", QStyle::SP_FileDialogDetailedView, tr("Zoom à la largeur"));
  for (QToolButton* zoom : {whole_, width_}) {
    zoom->setCheckable(true);
    // Auto-exclusive buttons with the same parent form a group, so checking one zoom unchecks the
    // other. The remaining buttons are not checkable and stay out of it.
    zoom->setAutoExclusive(true);
  }
  whole_->setChecked(true);
  QToolButton* first = button("spbPreviewFirst", QStyle::SP_MediaSkipBackward, tr("Première page"));
  QToolButton* prior =
      button("spbPreviewPrior", QStyle::SP_MediaSeekBackward, tr("Page précédente"));
  pageBox_ = new QLineEdit(title_);
  pageBox_->setObjectName(QStringLiteral("mskPreviewPage"));
  pageBox_->setMaxLength(kPageDigits);
  // The pattern accepts an empty box too, so Return can arrive without a number; the handler deals
  // with that.
  pageBox_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), pageBox_));
  pageBox_->setFixedWidth(70);
  pageBox_->setAlignment(Qt::AlignCenter);
  bar->addWidget(pageBox_);
  QToolButton* next = button("spbPreviewNext", QStyle::SP_MediaSeekForward, tr("Page suivante"));
  QToolButton* last = button("spbPreviewLast", QStyle::SP_MediaSkipForward, tr("Dernière page"));
  QToolButton* print = button("spbPreviewPrint", QStyle::SP_DialogSaveButton, tr("Imprimer"), 2);
  print->setText(tr("Imprimer"));
  print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QToolButton* pdf = button("spbPreviewPdf", QStyle::SP_DriveFDIcon, tr("Enregistrer en PDF"), 3);
  pdf->setText(tr("Enregistrer en PDF"));
  pdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The folder proposed for the PDF: MyDocumentsFolder when it is set, otherwise DocumentsFolder.
  pdfFolder_ =
      !config.MyDocumentsFolder.empty() ? config.MyDocumentsFolder : config.DocumentsFolder;
  bar->addStretch();

  viewer_ = new QPrintPreviewWidget(&printer_, this);
  viewer_->setObjectName(QStringLiteral("ppViewer1"));
  viewer_->setZoomMode(QPrintPreviewWidget::FitInView);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title_);
  layout->addWidget(viewer_, 1);

  connect(whole_, &QToolButton::clicked, this, &TfmPreview::spbPreviewWholeClick);
  connect(width_, &QToolButton::clicked, this, &TfmPreview::spbPreviewWidthClick);
  connect(first, &QToolButton::clicked, this, &TfmPreview::spbPreviewFirstClick);
  connect(prior, &QToolButton::clicked, this, &TfmPreview::spbPreviewPriorClick);
  connect(next, &QToolButton::clicked, this, &TfmPreview::spbPreviewNextClick);
  connect(last, &QToolButton::clicked, this, &TfmPreview::spbPreviewLastClick);
  connect(print, &QToolButton::clicked, this, &TfmPreview::spbPreviewPrintClick);
  connect(pdf, &QToolButton::clicked, this, &TfmPreview::spbPreviewPdfClick);
  connect(pageBox_, &QLineEdit::returnPressed, this, &TfmPreview::mskPreviewPageKeyPress);
  // The viewer emits this whenever it needs its pages drawn, so the painting may run more than
  // once for one window.
  connect(viewer_, &QPrintPreviewWidget::paintRequested, this, &TfmPreview::generatePages);
  connect(viewer_, &QPrintPreviewWidget::previewChanged, this, &TfmPreview::ppViewer1PageChange);
  // The viewer turns its pages by scrolling; the box follows.
  if (auto* view = viewer_->findChild<QGraphicsView*>()) {
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, &TfmPreview::ppViewer1PageChange);
  }
  // The window sees the page keys first, whichever of its controls has the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  setWindowState(windowState() | Qt::WindowMaximized);
  ApplyFormStyle(this, config);
}

void TfmPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activate: the zoom buttons follow the viewer's zoom.
  whole_->setChecked(viewer_->zoomMode() == QPrintPreviewWidget::FitInView);
  width_->setChecked(viewer_->zoomMode() == QPrintPreviewWidget::FitToWidth);
  ppViewer1PageChange();
}

// Runs on the viewer's request with the printer it supplies; the window is marked busy only while
// the report paints.
void TfmPreview::generatePages(QPrinter* printer) {
  ppViewer1PrintStateChange(true);
  report_.paintPages(printer);
  ppViewer1PrintStateChange(false);
}

void TfmPreview::spbPreviewWholeClick() {
  viewer_->setZoomMode(QPrintPreviewWidget::FitInView);
  // Moves the focus to the bar, so typing no longer lands in the page box. Page keys still work
  // from there, as the bar is one of the filtered children.
  title_->setFocus();
}

void TfmPreview::spbPreviewWidthClick() {
  viewer_->setZoomMode(QPrintPreviewWidget::FitToWidth);
  title_->setFocus();
}

// Brings any number into the valid range, so the callers need no end checks: with three pages, 0
// becomes 1 and 9 becomes 3. The inner max keeps the upper bound at 1 while there are no pages, as
// std::clamp needs ordered bounds. The box is rewritten even if the page stays the same, which
// corrects a typed 9 to 3.
void TfmPreview::goToPage(int page) {
  viewer_->setCurrentPage(std::clamp(page, 1, std::max(1, viewer_->pageCount())));
  ppViewer1PageChange();
}

void TfmPreview::spbPreviewFirstClick() {
  goToPage(1);
}
void TfmPreview::spbPreviewPriorClick() {
  goToPage(viewer_->currentPage() - 1);
}
void TfmPreview::spbPreviewNextClick() {
  goToPage(viewer_->currentPage() + 1);
}
void TfmPreview::spbPreviewLastClick() {
  goToPage(viewer_->pageCount());
}

void TfmPreview::mskPreviewPageKeyPress() {
  bool ok = false;
  const int page = pageBox_->text().trimmed().toInt(&ok);
  // An empty box does not convert and leaves the page where it is.
  if (ok) goToPage(page);
}

void TfmPreview::ppViewer1PageChange() {
  // Setting the text does not emit returnPressed, so this cannot start another page change.
  pageBox_->setText(QString::number(viewer_->currentPage()));
}

void TfmPreview::spbPreviewPrintClick() {
  ppViewer1PrintStateChange(true);
  const platform::report::PrintResult result = report_.print();
  // The busy state ends before the message opens, so the message is not shown with the window
  // still waiting.
  ppViewer1PrintStateChange(false);
  if (!result.printed)
    platform::showMessage(result.message.toStdString(), windowTitle().toStdString(),
                          platform::PromptIcon::Warning);
}

void TfmPreview::spbPreviewPdfClick() {
  platform::FileQuestion question;
  question.save = true;
  question.title = tr("Enregistrer en PDF").toStdString();
  question.folder = pdfFolder_.string();
  question.fileName = PdfFileName(report_).toStdString();
  question.filter = "PDF (*.pdf)";
  question.defaultSuffix = "pdf";
  std::string path;
  // Cancelling ends here, before the busy state has been switched on.
  if (!platform::askFileName(question, path) || path.empty()) return;
  ppViewer1PrintStateChange(true);
  QString error;
  const bool written = report_.printToPdf(QString::fromStdString(path), &error);
  ppViewer1PrintStateChange(false);
  if (!written)
    platform::showMessage(error.toStdString(), windowTitle().toStdString(),
                          platform::PromptIcon::Warning);
}

// Calls come in pairs, true and then false; without the second one the page box would stay
// disabled and the wait pointer would remain.
void TfmPreview::ppViewer1PrintStateChange(bool busy) {
  busy_ = busy;
  pageBox_->setEnabled(!busy);
  for (QWidget* w : {static_cast<QWidget*>(title_), static_cast<QWidget*>(viewer_)}) {
    if (busy)
      w->setCursor(Qt::WaitCursor);
    else
      w->unsetCursor();
  }
  // The pointer is set where it stands, so that its new shape shows at once.
  QCursor::setPos(QCursor::pos());
}

// Turns pages by key and returns true when the key was used, which tells both callers not to pass
// it on. Left and Right go one page, Up and Down jump to the first and last.
bool TfmPreview::FormKeyDown(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_Left:
      spbPreviewPriorClick();
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Right:
      spbPreviewNextClick();
      return true;
    case Qt::Key_End:
    case Qt::Key_Down:
      spbPreviewLastClick();
      return true;
    case Qt::Key_Home:
    case Qt::Key_Up:
      spbPreviewFirstClick();
      return true;
    default:
      return false;
  }
}

void TfmPreview::keyPressEvent(QKeyEvent* event) {
  // Handles keys that reach the dialog itself; unused ones go to QDialog, which keeps Escape
  // closing the window.
  if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

bool TfmPreview::eventFilter(QObject* watched, QEvent* event) {
  // A key used here never reaches the child, so it is not handled again in keyPressEvent. In the
  // page box, arrows, Home and End therefore turn pages instead of moving the text cursor.
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
    return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
