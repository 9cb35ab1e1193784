/*
 * Fills a FootprintServices table with routines that print, export or render for the footprint
 * windows, then hands it over. The routines capture nothing: each looks up the application, its
 * report module or the main window when it is called, so the table can be given before those
 * exist. Print routines mostly cast the window to its real class, let MeasureReports prepare a
 * report and pass it to PrintOrPreviewIfFilled. A missing module or a window of the wrong class
 * ends the call without output.
 */
#include "main_window/footprint_service_routines.h"

#include <QPlainTextEdit>

#include "footprint/tfm_3d.h"
#include "footprint/tfm_ana_lateral.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_dora_comp.h"
#include "footprint/tfm_dyn2_zones.h"
#include "footprint/tfrm_anal_zone.h"
#include "footprint/tfm_graph_dyn_lr.h"
#include "footprint/tfm_synthese.h"
#include "footprint/tfm_vevov.h"
#include "footprint/tfm_mosaiq.h"
#include "measurements/t_mesures.h"
#include "platform/report/report.h"
#include "reports/measure_reports.h"
#include "reports/print_or_preview.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "reports/tfm_xl_exp.h"
#include "reports/tfm_xl_exp_lat.h"
#include "reports/tfm_xl_exp_seq.h"
#include "platform/prompt.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/footprint_services.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

// Null while there is no application or it has no print module; callers test for that before
// preparing a report.
MeasureReports* Reports() {
  VardApplication* app = VardApplication::Instance();
  TF_Print* print = app != nullptr ? app->Print() : nullptr;
  return print != nullptr ? &print->Reports() : nullptr;
}

// A null report means there is nothing to print, so neither print nor preview starts.
void PrintOrPreviewIfFilled(platform::report::Report* report, QWidget* owner) {
  if (report != nullptr) PrintOrPreview(Config(), *report, owner);
}

}  // namespace

void GiveFootprintServices() {
  FootprintServices services;
  services.printMosaic = [](QWidget* window) {
    auto* mosaic = qobject_cast<TfmMosaiq*>(window);
    if (MeasureReports* reports = Reports(); reports && mosaic)
      PrintOrPreviewIfFilled(reports->PrepareMosaicReport(*mosaic), window);
  };
  services.printDoraComp = [](QWidget* window, int count) {
    auto* comparison = qobject_cast<TfmDoraComp*>(window);
    MeasureReports* reports = Reports();
    if (!reports || !comparison) return;
    // The footprints print without load split, gait line and maximum line; the
    // switches come back as they were, a failed print included.
    const LibrarySwitchesOff plain(
        {LibrarySwitch::LoadDistribution, LibrarySwitch::CopTrace, LibrarySwitch::MaxTrace});
    // Runs while `plain` is still in scope; printing after its end would use the restored
    // switches.
    PrintOrPreviewIfFilled(reports->PrepareDoraCompReport(*comparison, count), window);
  };
  services.printMultiDyn = [](QWidget* window, const MultiDynPictures& pictures) {
    if (MeasureReports* reports = Reports())
      PrintOrPreviewIfFilled(reports->PrepareMultiDynReport(pictures), window);
  };
  services.print3D = [](QWidget* window, int32_t key, int32_t image, uint8_t foot) {
    auto* view = qobject_cast<Tfm3D*>(window);
    if (MeasureReports* reports = Reports(); reports && view)
      PrintOrPreviewIfFilled(reports->Prepare3DReport(*view, key, image, foot), window);
  };
  services.printRealSize = [](const char* report, const char* picture, const QImage& cut, QWidget* owner) {
    if (MeasureReports* reports = Reports())
      PrintOrPreviewIfFilled(
          reports->PrepareRealSizeReport(QLatin1String(report), QLatin1String(picture), cut), owner);
  };
  services.render3D = [](uint8_t mode, const std::filesystem::path& file) {
    MainWindowLink* main = MainLink();
    VardApplication* app = VardApplication::Instance();
    // Without measurements there is nothing to draw, and the caller gets false. A missing
    // application only leaves the view without its data module.
    if (main == nullptr || main->Mesures() == nullptr) return false;
    // Prepared without being shown, then freed here.
    Tfm3D view(Config(), *main->Mesures(), app != nullptr ? app->Data() : nullptr);
    // The mode is set before the view is prepared, and the chart is saved last, from the prepared
    // view. The result is that of the save.
    view.SetMode(mode);
    view.ShowModal(nullptr);
    return view.SaveChart(file);
  };
  services.exportSeries = [](QWidget* window) {
    Configuration& config = Config();
    // The check for Excel is put off until an export first needs it. It runs before ExcelAvailable
    // is read, so that what it leaves in the configuration counts in this same call.
    if (config.ExcelCheckPending)
      if (auto* exporter = LongLived<TfmXLExp>()) exporter->VerifieExcel();
    if (!config.ExcelAvailable) {
      platform::showMessage("L'exportation nécessite qu'Excel soit installé.");
      return;
    }
    VardApplication* app = VardApplication::Instance();
    TF_Data* data = app != nullptr ? app->Data() : nullptr;
    // Made for this opening and freed when it closes.
    if (auto* lateral = qobject_cast<TfmAnaLateral*>(window)) {
      TfmXLExpLat dialog(config, data, window);
      // The dialog must know its window before ShowModal, which returns only once the dialog is
      // closed.
      dialog.setWindow(lateral);
      dialog.ShowModal();
    } else {
      // Reached for every window that is not a TfmAnaLateral, a null one included.
      TfmXLExpSeq dialog(config, data, window);
      dialog.ShowModal();
    }
  };
  services.printAnalysis = [](QWidget* window) {
    MeasureReports* reports = Reports();
    if (reports == nullptr) return;
    // The window's class chooses the report: the casts are tried in turn, the first that succeeds
    // wins, and a window of none of these classes prints nothing.
    if (auto* curves = qobject_cast<TfmGraphDynLR*>(window)) {
      PrintOrPreviewIfFilled(reports->PrepareGrDynLRReport(*curves), window);
    } else if (auto* synthesis = qobject_cast<TfmSynthese*>(window)) {
      // PrintSynthese is given the owner and handles its own output, so no report comes back to
      // pass on.
      reports->PrintSynthese(*synthesis, window);
    } else if (auto* lateral = qobject_cast<TfmAnaLateral*>(window)) {
      PrintOrPreviewIfFilled(reports->PrepareMedialReport(*lateral), window);
    } else if (auto* zones = qobject_cast<TfrmAnalZone*>(window)) {
      PrintOrPreviewIfFilled(reports->PrepareZoneReport(*zones), window);
    } else if (auto* twoZones = qobject_cast<TfmDyn2Zones*>(window)) {
      PrintOrPreviewIfFilled(reports->PrepareDyn2ZonesReport(*twoZones), window);
    } else if (auto* twelveZones = qobject_cast<TfmAnaSeq*>(window)) {
      PrintOrPreviewIfFilled(reports->PrepareAnaSeqReport(*twelveZones), window);
    } else if (auto* landmarks = qobject_cast<TfmVevov*>(window)) {
      // The drawing as the window shows it, handed over in the program folder.
      auto* box = NamedControlOf<QWidget>(landmarks, "pBox");
      const auto* memo = NamedControlOf<QPlainTextEdit>(landmarks, "resMemo");
      const auto file = Config().ProgramFolder / "_system.bmp";
      // The picture must be on disk before the report is prepared below. Without the box no new
      // picture is written, and the report is still prepared.
      if (box != nullptr) box->grab().save(QString::fromStdString(file.string()), "BMP");
      // No null tests are needed here: Reports() returned a module above, which it can do only
      // through a live application and its print module.
      TF_Print2& module = VardApplication::Instance()->Print()->Print2();
      platform::report::Report* r = module.PrepareVevovReport(
          memo != nullptr ? memo->toPlainText().split(QLatin1Char('\n')) : QStringList());
      // Orientation is set before printing or previewing, and only on a report that was really
      // prepared.
      if (r != nullptr) r->orientation = QPageLayout::Portrait;
      PrintOrPreviewIfFilled(r, window);
    }
  };
  // Handed over last, when every routine above has been filled in; the local table is moved from
  // and not used again.
  SetFootprintServices(std::move(services));
}

}  // namespace vard99
