// A report: paper, margins and five bands of components, printed over the rows of a
// RecordSource the program gives. Layouts come from XML (layout_reader.h); the
// program then finds components by name and fills them.
#pragma once

#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/report_component.h"

class QPrinter;

namespace platform::report {

class RecordSource;

struct Band {
  double height = 0;  // units; stretching components make a printed band taller
  bool visible = true;
  std::vector<std::unique_ptr<Component>> components;

  bool isEmpty() const { return !visible || (height <= 0 && components.empty()); }
};

enum class BandKind { PageHeader, Title, Detail, Summary, PageFooter };
constexpr int kBandKinds = 5;

enum class Paper { A4, A3, Letter, Custom };

// What print() did: `printed` is false with a message for the user otherwise.
struct PrintResult {
  bool printed = false;
  QString message;
};

// Makes the printer that print() uses. Tests install one writing a PDF file.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
// An empty factory puts back the default printer of the system.
void setPrinterFactory(PrinterFactory factory);

class Report {
 public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString name;
  // What a reader or a print queue shows of the document; the name stays the program's.
  QString title;
  Paper paper = Paper::A4;
  QSizeF customPaperMm;  // with Paper::Custom
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QMarginsF marginsMm;
  int pageLimit = 0;  // 0: as many pages as the rows need
  RecordSource* source = nullptr;  // rows of the detail band; none prints it once
  QDate printDate = QDate::currentDate();

  Band& band(BandKind kind) { return bands_[int(kind)]; }
  const Band& band(BandKind kind) const { return bands_[int(kind)]; }

  // The component of that name and type, in any band or sub-report; null if none.
  template <typename T>
  T* find(const QString& componentName) const {
    return dynamic_cast<T*>(findComponent(componentName));
  }
  Component* findComponent(const QString& componentName) const;

  // The page being built, for text handlers that print it.
  int pageNumber() const { return pageNumber_; }

  QPageSize pageSize() const;
  QPageLayout pageLayout() const;  // the whole sheet, no printer margins

  // PDF with text kept as text; false with `error` set when the file cannot be written.
  bool printToPdf(const QString& path, QString* error = nullptr);
  // On the default printer, without a dialog.
  PrintResult print();
  // Draws every page on `printer`: what a print preview asks for.
  void paintPages(QPrinter* printer);

 private:
  friend class Pager;
  Band bands_[kBandKinds];
  int pageNumber_ = 0;
};

}  // namespace platform::report
