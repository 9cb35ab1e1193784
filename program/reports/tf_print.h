// The report module: created first at start, where it checks the database; it holds
// the composer's picture slots, the text handlers that the reports share, the patient
// list and the print dispatch of the loaded measurements.
#pragma once

#include <QImage>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "reports/print_dispatch.h"

class QWidget;

namespace platform::db {
class QueryModel;
}  // namespace platform::db

namespace platform::report {
class RecordSource;
class Report;
}  // namespace platform::report

namespace vard99 {

struct Configuration;
class CursorSource;
class MeasureReports;
class MeasureRows;
class PizzaReport;
class TF_Data;
class TF_Print2;
class TfmInputPhrase;

// One frame of the report composer (entry 0 is also the letter editor's).
struct ComposerSlot {
  int32_t itemKind = -1;  // -1: empty
  QImage bitmap;
};

inline constexpr int kComposerSlotCount = 8;

class TF_Print : public QObject {
  Q_OBJECT

 public:
  // `mainWindowExists` false at program start: the database is checked then.
  TF_Print(Configuration& config, bool mainWindowExists, QObject* parent = nullptr);
  ~TF_Print() override;

  std::array<ComposerSlot, kComposerSlotCount>& ComposerSlots() { return composerSlots_; }
  int16_t ComposerPrintMode() const { return composerPrintMode_; }
  void SetComposerPrintMode(int16_t mode) { composerPrintMode_ = mode; }

  // The handlers of the shared header, patient block and footer.
  QString SetFooter() const;
  QString ppDBAdresseCabGetText(const QString& text) const;
  QString ppStaticAgeGetText(const QString& birthText) const;
  QString ppListPatientAgeGetText(const QString& birthText) const;
  QString ppSexGetText(const QString& text) const;
  QString ppTailleGetText(const QString& text) const;
  QString ppPoidsGetText(const QString& text) const;
  // The title of the real-size pages: the main window's title and the shoe size.
  QString ppRealSizeTitleGetText(const QString& shoeSize) const;
  // The reference line of the posture reports, for the current measurement's kind.
  QString ppRefGetText(MeasureKind currentKind) const;
  // The spectrum line of the graph report: the graph page's FFT panel, type and window
  // while a coupled measurement's spectrum is shown on the page `view`; else empty.
  QString ppInfoFFTGetText(MeasureKind currentKind, int view) const;

  // The practice header and footer of `report`: the practice row of `data` in its
  // fields, the address on one line, `logo`, the print date as the settings say, the
  // footer line.
  void PreparePageFrame(platform::report::Report& report, platform::report::RecordSource& practice,
                        const QImage& logo) const;
  // The patient block of a single-measurement page, read from `rows`.
  void PreparePatientBlock(platform::report::Report& report, MeasureRows& rows) const;

  // The patient list of the main patient table's filter, printed or previewed; the
  // list's own table is closed afterwards.
  void PrintPatientList(TF_Data& data, const QImage& logo, QWidget* owner = nullptr);

  // What a practice report takes besides its rows: texts of its labels and pictures,
  // by component name.
  struct PracticeFill {
    std::map<QString, QString> labels;
    std::map<QString, QImage> pictures;
  };
  // A report of the practice windows (statistics, patient lists, examination notes):
  // the practice frame, `fill`, the page label "<layout>Pages", and the detail band
  // over `rows` in their order (printed once without rows); printed or previewed. False
  // when its layout could not be read (said).
  bool PrintPracticeReport(const QString& layout, const platform::db::QueryModel* rows,
                           TF_Data& data, const PracticeFill& fill, QWidget* owner = nullptr);

  // Fills a report of the module for the loaded measurements and gives it back ready to
  // print; null when it prepared nothing. Each report's fill is set by its own code.
  using Fill = std::function<platform::report::Report*(const PrintSlots& loaded)>;
  void SetFill(const QString& reportName, Fill fill);
  // Runs the fill registered for `reportName`; null when none is or it prepared nothing.
  platform::report::Report* RunFill(const QString& reportName, const PrintSlots& loaded);

  // The composed page of the report composer, for one page (a slot or pair in print
  // mode 1, else 1): its items rendered, then filled. Null when nothing was prepared.
  platform::report::Report* PreparePizzaReport(int page);
  PizzaReport& Pizza() { return *pizzaReport_; }

  // The patient card: what the main window's patient page shows now, typed values not
  // yet saved included, and the patient's stored note. Null when the layout is unread.
  platform::report::Report* PreparePatientCardReport(TF_Data& data);
  // The assessment sheet of the examination current in `data`, with the captions and
  // choices that the examination page shows. Null when the layout is unread.
  platform::report::Report* PrepareExamenReport(TF_Data& data);

  // The single-measurement report of the current slot's kind, printed or previewed;
  // false when no report was prepared.
  bool PrintCurrentMeasure(const PrintSlots& loaded, QWidget* owner = nullptr);
  // The images report of the loaded measurements. With `askNote` the note of the
  // current slot's measurement is typed first and stored in its own Mesure row; `note`
  // then holds the note as stored. False when no report was prepared.
  bool PrintMeasureImages(const PrintSlots& loaded, bool askNote, TF_Data& data,
                          TfmInputPhrase& inputPhrase, QString* note = nullptr,
                          QWidget* owner = nullptr);

  // The balance report filled from the live balance window open now; null without one.
  // The data module is the running program's when none is given.
  platform::report::Report* PrepareBalanceReport(TF_Data* data = nullptr);
  // The balance report as the last fill left it; null before.
  platform::report::Report* BalanceLayout() const { return balanceReport_.get(); }

  // The reports of the loaded measurements, whose fills the dispatch runs.
  MeasureReports& Reports() { return *measureReports_; }
  // The second module: walkway, agenda and landmark reports.
  TF_Print2& Print2() { return *print2_; }

 private:
  void DataModuleCreate(Configuration& config, bool mainWindowExists);
  bool printPrepared(const QString& reportName, const PrintSlots& loaded, bool askNote,
                     QWidget* owner);

  Configuration& config_;
  std::array<ComposerSlot, kComposerSlotCount> composerSlots_;
  int16_t composerPrintMode_ = 0;
  std::map<QString, Fill> fills_;
  std::unique_ptr<MeasureReports> measureReports_;
  std::unique_ptr<PizzaReport> pizzaReport_;
  std::unique_ptr<TF_Print2> print2_;
  std::unique_ptr<platform::report::Report> balanceReport_;
  std::unique_ptr<CursorSource> balancePractice_;
  // The record reports' layouts and the rows they print.
  platform::report::Report* recordLayout(const QString& name, TF_Data& data);
  std::map<QString, std::unique_ptr<platform::report::Report>> recordLayouts_;
  std::unique_ptr<CursorSource> recordPractice_, recordPatient_;
  std::unique_ptr<MeasureRows> examRows_;
};

}  // namespace vard99
