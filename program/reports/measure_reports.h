// The reports of the loaded measurements: the static, dynamic, posture and coupled
// pages, the two- and four-measurement image pages and the static page with a typed
// text. Each fill reads the loaded-measurement model and the windows on screen, puts
// the library's results and pictures in, and leaves the report ready to print.
#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <map>
#include <memory>

#include "reports/print_dispatch.h"
#include "reports/report_sources.h"

class QWidget;

namespace platform::report {
class Report;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TF_Print;
class Tfm3D;
class TfmInputPhrase;
class TfmDoraComp;
class TfmGraph;
class TfmGraphDynLR;
class TfmSynthese;
class TfmAnaLateral;
class TfrmAnalZone;
class TfmDyn2Zones;
class TfmAnaSeq;
class TfmMosaiq;
class TfmPostComp;
class ReportTextControl;
class ReportControlError;
class TMesures;
struct MultiDynPictures;
struct TMesureSlot;

// What the dispatch needs of the model.
PrintSlots PrintSlotsOf(const TMesures& measures);

// The slot's note text becomes `note`; the single view's note memo shows it (hidden when
// empty) and the comparison caption of slot 1 follows.
void ShowMeasureNote(TMesures& measures, int slot, const QString& note);

class MeasureReports {
 public:
  MeasureReports(TF_Print& print, Configuration& config);
  ~MeasureReports();
  MeasureReports(const MeasureReports&) = delete;
  MeasureReports& operator=(const MeasureReports&) = delete;

  // The model and data module; the main window's and the program's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  void setData(TF_Data* data) { data_ = data; }

  // Gives the dispatch of `print` the fill of each report built here.
  void Register();

  platform::report::Report* PrepareStaticReport();
  platform::report::Report* PrepareDyn1Report();
  platform::report::Report* PrepareDyn2Report();
  platform::report::Report* PreparePosturoReport();
  platform::report::Report* PrepareCouplageReport();
  // The video page's frame beside the footprint of the same image.
  platform::report::Report* PrepareVideoReport();
  // The image pages: filled, then printed or previewed.
  void PrintTwoImages(QWidget* owner = nullptr);
  void PrintFourImages(QWidget* owner = nullptr);
  platform::report::Report* FillTwoImages();
  platform::report::Report* FillFourImages();
  // The static page with a typed free text and note, printed or previewed.
  void PrintStaNote(TfmInputPhrase& inputPhrase, QWidget* owner = nullptr);
  // The mosaic page from the mosaic window: its chosen images, or its whole range.
  platform::report::Report* PrepareMosaicReport(const TfmMosaiq& mosaic);
  // The 3D page of the key's image, its picture saved by the 3D window's chart.
  platform::report::Report* Prepare3DReport(const Tfm3D& view, int32_t key, int32_t image,
                                            uint8_t foot);
  // The comparison pages of `count` (2 or 4) slots, with the captions, grids and quotients
  // that the comparison window shows.
  platform::report::Report* PrepareDoraCompReport(const TfmDoraComp& window, int count);
  platform::report::Report* PreparePostCompReport(const TfmPostComp& window, int count);
  // Slots 1 (eyes closed) and 2 (eyes open) with their Romberg quotients.
  platform::report::Report* PreparePostCompFullReport();
  // The report text of the outside control at `controlFile` for the current static slot,
  // or for the dynamic pair of slots 1 and 2: the text shown in the "Referto" dialog,
  // stored as the measurement's note, then previewed whatever the preview option says.
  // False, after a message, when the control fails: nothing is stored or printed.
  bool PrintReferSta(TfmInputPhrase& inputPhrase, const std::filesystem::path& controlFile,
                     QWidget* owner = nullptr);
  bool PrintReferDyn(TfmInputPhrase& inputPhrase, const std::filesystem::path& controlFile,
                     QWidget* owner = nullptr);
  // The graph page's charts as it draws them now (in print colours), with its phases,
  // posture values, legend and spectrum tables.
  platform::report::Report* PrepareGraphReport(const TfmGraph& graph);
  // The left/right curves window's three charts and both feet at its cursor's image.
  platform::report::Report* PrepareGrDynLRReport(const TfmGraphDynLR& window);
  // The same page from the walkway step synthesis, with each foot's chosen step, printed
  // or previewed; false, with nothing printed, when a chart gives an empty capture.
  bool PrintSynthese(const TfmSynthese& window, QWidget* owner = nullptr);
  // The medio-lateral window's charts, captions, drawings and totals of both measures.
  platform::report::Report* PrepareMedialReport(const TfmAnaLateral& window);
  // The seven-zone window's zone drawings and charts of both feet.
  platform::report::Report* PrepareZoneReport(const TfrmAnalZone& window);
  // The two-zone window: both feet of the current slot with their results, the iso
  // legend in iso mode, and the window's two charts.
  platform::report::Report* PrepareDyn2ZonesReport(const TfmDyn2Zones& window);
  // The twelve-zone page: its charts (none for a static), figures, drawing and grid.
  platform::report::Report* PrepareAnaSeqReport(const TfmAnaSeq& page);
  // The spectral bands (200, ppFFT) or peaks (100, ppPic, with the spectra drawn by the
  // graph page into the composer bitmaps) of the loaded coupled measurements.
  platform::report::Report* PrepareFFTReport(int number);
  // The multi-step acquisition's page with the window's pictures.
  platform::report::Report* PrepareMultiDynReport(const MultiDynPictures& pictures);
  // Real-size page `name` with the cut picture in its picture `picture`.
  platform::report::Report* PrepareRealSizeReport(const QString& name, const QString& picture,
                                                  const QImage& cut);

  // The print commands of the analysis and comparison pages: the dispatch on the model.
  bool PrintCurrentMeasure(QWidget* owner = nullptr);
  bool PrintMeasureImages(bool askNote, TfmInputPhrase& inputPhrase, QWidget* owner = nullptr);
  // Fills report `name` ("ppStatic", "ppDyn2", ...) and prints it into the PDF file
  // `path` (print-and-attach, link-folder export); false when nothing was prepared or
  // the file could not be written.
  bool PrintToPdf(const QString& name, const QString& path, QString* error = nullptr);

  // The layout of report `name` as the last fill left it; null when not read.
  platform::report::Report* Layout(const QString& name) const;

 private:
  TMesures* Measures() const;
  TF_Data* Data() const;
  // Report `name` with its header and footer set, and the patient block of the current
  // slot's measurement when it has one.
  platform::report::Report* Begin(const QString& name, bool patientBlock);
  platform::report::Report* FillImages(const char* name, int slotCount);
  platform::report::Report* Fill(const QString& name);
  bool FinishRefer(platform::report::Report& report, const char* memo, const QString& text,
                   TfmInputPhrase& inputPhrase, std::unique_ptr<ReportTextControl> control,
                   QWidget* owner);
  // A report control that failed: it goes with its hand-over file, and the user is told
  // why. Always false.
  bool ReferControlFailed(std::unique_ptr<ReportTextControl>& control,
                          const ReportControlError& error);

  TF_Print& print_;
  Configuration& config_;
  TMesures* measures_ = nullptr;
  TF_Data* data_ = nullptr;
  std::map<QString, std::unique_ptr<platform::report::Report>> layouts_;
  std::unique_ptr<MeasureRows> rows_;
  std::unique_ptr<CursorSource> practice_;
};

}  // namespace vard99
