/*
 * Assembles the factories and hooks from which the application starts its upper layers. It hands
 * back a set of callables that build the report module, the norm look-up, the login, the windows
 * and the balance reader when the start calls them. Along the way it installs service hooks
 * through which lower modules reach reports and norms without depending on them. The hooks keep no
 * pointers: each looks up the running application or the norm instance when it is called, and
 * falls back quietly when there is none. The window factories do not check, so the application and
 * its data module must exist before they run.
 */
#include "main_window/program_parts.h"

#include <QApplication>

#include "accounts/tfm_login.h"
#include "footprint/tf_iso.h"
#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_compare.h"
#include "footprint/tfm_select_zoom.h"
#include "footprint/tfm_vevov.h"
#include "footprint/tfrm_anal12_zone.h"
#include "posture/acq_cg_dora.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_balance.h"
#include "posture/t_normes.h"
#include "posture/tfm_calculs.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_infos_fft.h"
#include "posture/tfm_pics_fft.h"
#include "posture/tfm_post_comp.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/tfm_video.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_change_ref.h"
#include "records/tfm_courrier.h"
#include "records/tfm_examen.h"
#include "records/tfm_load.h"
#include "records/tfm_load_docs.h"
#include "records/tfm_param.h"
#include "records/tfm_rdv.h"
#include "records/tfm_rech.h"
#include "reports/print_or_preview.h"
#include "reports/measure_reports.h"
#include "reports/tf_print.h"
#include "reports/tfm_choix_mes.h"
#include "reports/tfm_input_phrase.h"
#include "reports/tfm_pizza.h"
#include "reports/tfm_select_print.h"
#include "reports/tfm_xl_exp.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/demo_screenshots.h"
#include "shell/posture_services.h"
#include "shell/reference_wizard.h"
#include "shell/video_print.h"
#include "shell/tf_data.h"
#include "shell/tf_confirm.h"
#include "shell/tfm_cab.h"
#include "shell/tfm_input_box.h"
#include "settings/tfm_options.h"
#include "main_window/footprint_service_routines.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

// Serves the windows that need nothing but the configuration; a window that also needs the data
// module has its factory written out in the table. The form is not built here: the entry holds a
// captureless function that makes a new one at each call.
template <typename Form>
LongLivedWindow Entry(const char* name) {
  return {name, [](Configuration& config) { return std::make_unique<Form>(config); }};
}

// The posture reports colour and annotate their values by the norm look-up of the
// running program; without one every value counts as inside, with no text.
void GiveNormsToReports() {
  // Starts from the services already set and replaces just the two norm entries, so printing hooks
  // installed earlier survive. Setting a fresh PostureServices instead would wipe them. The other
  // installer below works the same way, so the two may run in either order.
  PostureServices services = CurrentPostureServices();
  services.inNorm = [](int slot, int parameter, double value) {
    TNormes* normes = TNormes::Instance();
    // The null test comes first, so a missing instance answers true without being dereferenced.
    // The value is narrowed to float for the comparison, so digits beyond float precision play no
    // part in it.
    return normes == nullptr || normes->InNorm(slot, parameter, static_cast<float>(value));
  };
  services.normText = [](int slot, int parameter) {
    TNormes* normes = TNormes::Instance();
    return normes != nullptr ? normes->NormText(slot, parameter) : QString();
  };
  SetPostureServices(std::move(services));
}

// The balance window prints through the report module of the running program.
void GiveBalancePrintToWindow() {
  // Takes over the current services and fills in the three printing entries, leaving the norm
  // entries as they are.
  PostureServices services = CurrentPostureServices();
  services.printBalance = [](QWidget* owner) {
    VardApplication* app = VardApplication::Instance();
    // The report module is fetched at each print, not captured, so the hook can be installed
    // before the module exists and never holds on to an old one. With no application or no module,
    // the print request does nothing.
    TF_Print* print = app != nullptr ? app->Print() : nullptr;
    if (print == nullptr) return;
    if (platform::report::Report* report = print->PrepareBalanceReport())
      PrintOrPreview(Config(), *report, owner);
  };
  services.printPostComp = [](QWidget* window, int count) {
    VardApplication* app = VardApplication::Instance();
    TF_Print* print = app != nullptr ? app->Print() : nullptr;
    // The service passes a plain QWidget, so the real type is recovered here. The cast gives null
    // for a window of another class, and the request is then dropped before the comparison is
    // dereferenced.
    auto* comparison = qobject_cast<TfmPostComp*>(window);
    if (print == nullptr || comparison == nullptr) return;
    if (platform::report::Report* report =
            print->Reports().PreparePostCompReport(*comparison, count))
      PrintOrPreview(Config(), *report, window);
  };
  // The spectral windows print their band or peak report.
  services.printAnalysis = [](QWidget* window) {
    VardApplication* app = VardApplication::Instance();
    TF_Print* print = app != nullptr ? app->Print() : nullptr;
    if (print == nullptr) return;
    // The report number follows the class of the window that asks: a TfmInfosFFT gives 200, a
    // TfmPicsFFT gives 100, and another class or a null window gives 0, which ends the request on
    // the next line. A new kind of spectral window needs its own branch here, or its print command
    // will do nothing.
    const int number = qobject_cast<TfmInfosFFT*>(window) != nullptr  ? 200
                       : qobject_cast<TfmPicsFFT*>(window) != nullptr ? 100
                                                                      : 0;
    if (number == 0) return;
    if (platform::report::Report* report = print->Reports().PrepareFFTReport(number))
      PrintOrPreview(Config(), *report, window);
  };
  SetPostureServices(std::move(services));
}

// The video page prints its report through the report module of the running program.
void GiveVideoPrintToPage() {
  SetVideoPrint([](QWidget* owner) {
    VardApplication* app = VardApplication::Instance();
    TF_Print* print = app != nullptr ? app->Print() : nullptr;
    if (print == nullptr) return;
    // A null report means there is nothing to show, so the preview is opened just when preparation
    // returned one.
    if (platform::report::Report* report = print->Reports().PrepareVideoReport())
      PrintOrPreview(Config(), *report, owner);
  });
}

// The norm editor, below the records, deletes a norm in use through the wizard.
void GiveReferenceWizard() {
  SetReferenceWizard([](QWidget* owner, ReferenceKind kind, int64_t key, const QString& name) {
    VardApplication* app = VardApplication::Instance();
    TF_Data* data = app != nullptr ? app->Data() : nullptr;
    // Without a data module the wizard is not shown and the caller receives 2. Otherwise the
    // caller receives the wizard's own result unchanged, so both kinds of answer share one set of
    // numbers.
    if (data == nullptr) return 2;
    TfmChangeRef wizard(Config(), *data, owner);
    return wizard.ShowModal(kind, key, name);
  });
}

// Answers true at once when the settings ask for no login, so no dialog is built in that case.
// Otherwise the result depends on the dialog alone.
bool LoggedIn(Configuration& config, TF_Data& data) {
  if (!LoginAskedAtStart(config)) return true;
  TfmLogin login(config, data);
  // The start runs under a wait cursor, which is lifted while the user types and put back
  // afterwards. Restoring takes one cursor off Qt's stack and setting pushes one on, so the two
  // calls must stay paired; a return between them would leave the rest of the start without its
  // wait cursor.
  QApplication::restoreOverrideCursor();
  SaveLoginScreenshotAndCancel(login);
  // Just the result 1 counts as logged in; whatever else the dialog returns is a refusal.
  const bool ok = login.ShowModal(false) == 1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  return ok;
}

// Building this table creates no window, as each entry is a name and a factory to be called later.
// The order of groups and of entries within them matters, because some windows rely on earlier
// ones. The name is a separate string that the compiler does not check against the class, so both
// must be changed together.
std::vector<WindowGroup> LongLivedWindows() {
  return {
      // The main window first, so that it is the application's main window; its
      // creation advances the gauge itself.
      {{{"TfmVardMain",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           // The data module is looked up when the factory runs, not when the table is built,
           // since the table may be made before the module. This window takes a pointer.
           return std::make_unique<TfmVardMain>(config, VardApplication::Instance()->Data());
         }}},
       0},
      // The examination, analysis, graph, comparison, video and composer windows.
      {{{"TfmExamen",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           // This window takes a reference, so the data module must already exist here; a null
           // pointer may not be dereferenced.
           return std::make_unique<TfmExamen>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmAnalyse",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmAnalyse>(config, VardApplication::Instance()->Data());
         }},
        Entry<TfmAnaDyn>("TfmAnaDyn"),
        {"TfmAnaKelmo",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmAnaKelmo>(config, VardApplication::Instance()->Data());
         }},
        Entry<TfmCompare>("TfmCompare"),
        Entry<TfmGraph>("TfmGraph"),
        {"TfmVideo",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmVideo>(config, VardApplication::Instance()->Data());
         }}},
       10},
      // The confirmation and input box dialogs, and the practice identity, bound to the
      // data module's table.
      {{Entry<TF_Confirm>("TF_Confirm"),
        Entry<TfmInputBox>("TfmInputBox"),
        {"TfmCab",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmCab>(config, *VardApplication::Instance()->Data());
         }}},
       10},
      // The measurement chooser.
      {{{"TfmLoad",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmLoad>(config, *VardApplication::Instance()->Data());
         }}},
       10},
      // The iso-pressure and settings windows, and the zoom-zone chooser.
      {{Entry<TF_Iso>("TF_Iso"),
        Entry<TfmSelectZoom>("TfmSelectZoom"),
        {"TfmOptions",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmOptions>(config, *VardApplication::Instance()->Data());
         }}},
       10},
      // The twelve-zone analysis, the small dialogs, letters, notices, Excel export, FFT,
      // and the stabilometry parameter table (after the posture view, whose captions it
      // takes).
      {{Entry<TfrmAnal12Zone>("TfrmAnal12Zone"),
        Entry<TfmInputPhrase>("TfmInputPhrase"),
        {"TfmCourrier",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmCourrier>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmPizza",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmPizza>(config, VardApplication::Instance()->Data());
         }},
        Entry<TfmChoixMes>("TfmChoixMes"),
        {"TfmCalculs",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmCalculs>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmXLExp",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmXLExp>(config, VardApplication::Instance()->Data());
         }},
        Entry<TfmInfosFFT>("TfmInfosFFT"),
        Entry<TfmPicsFFT>("TfmPicsFFT")},
       10},
      // The sequence analysis.
      {{{"TfmAnaSeq",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmAnaSeq>(config, VardApplication::Instance()->Data());
         }}},
       10},
      // Documents, parameters, agenda, home page, appointment and search windows, the
      // landmark, print choice and walkway windows, the second report module, measuring tools.
      {{{"TfmLoadDocs",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmLoadDocs>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmParam",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmParam>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmAgenda",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmAgenda>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmAccueil",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmAccueil>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmRdv",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmRdv>(config, *VardApplication::Instance()->Data());
         }},
        {"TfmRech",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmRech>(config);
         }},
        Entry<TfmSelectPrint>("TfmSelectPrint"),
        {"TfmVevov",
         [](Configuration& config) -> std::unique_ptr<QWidget> {
           return std::make_unique<TfmVevov>(config, VardApplication::Instance()->Data());
         }},
        Entry<TfmAnaDrov>("TfmAnaDrov"),
        Entry<TfmToolMesure>("TfmToolMesure")},
       0},
  };
}

}  // namespace

// Just the wizard hook is installed during this call. The other hooks are installed inside the
// factories, at the moment the start builds the part concerned.
StartParts ProgramParts() {
  StartParts parts;
  GiveReferenceWizard();
  parts.print = [](Configuration& config, bool mainWindowExists) {
    // The footprint services are in place before the report module's constructor runs.
    GiveFootprintServices();
    return std::make_shared<TF_Print>(config, mainWindowExists);
  };
  parts.normes = [](TF_Data& data) {
    // The look-up is built on the data module's database, so that database must outlive it. The
    // hooks handed to the reports do not share ownership: the start keeps the look-up alive
    // through the returned pointer.
    auto normes = std::make_shared<TNormes>(data.DB);
    GiveNormsToReports();
    return normes;
  };
  parts.login = LoggedIn;
  parts.windows = LongLivedWindows();
  parts.balanceReader = [] {
    WriteAppLog("thread creation");
    GiveBalancePrintToWindow();
    GiveVideoPrintToPage();
    return std::make_shared<TAcqCgDora>();
  };
  return parts;
}

}  // namespace vard99
