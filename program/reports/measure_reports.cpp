/*
 * Holds what the report fills have in common: finding the model and data module, registering the
 * fills, and preparing a layout before its fields are set. Register hands the fills to the print
 * dispatch and to the graph page's link, and both then call back into this object. Begin reads a
 * layout once, keeps it in layouts_ and renews its page frame and, on request, its patient rows.
 * Because the same layout object serves every later fill, a fill must reset whatever an earlier
 * one may have changed.
 */
#include "reports/measure_reports.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "footprint/tfm_analyse.h"
#include "posture/tfm_graph.h"
#include "reports/print_or_preview.h"
#include "shell/graph_report_link.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/report_layouts.h"
#include "reports/tf_print.h"
#include "reports/tf_print2.h"
#include "shell/configuration.h"
#include "shell/logo_picture.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/tfm_cab.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace report = platform::report;

PrintSlots PrintSlotsOf(const TMesures& measures) {
  PrintSlots result;
  for (int n = 1; n <= kSlotCount; ++n) {
    const TMesureSlot& s = measures.Slot(n);
    // Slots count from 1 in the model and from 0 here, so slot 1 goes to loaded[0] and a
    // CurrentSlot of 2 becomes current 1.
    result.loaded[size_t(n - 1)] = {s.AcqKey, s.MeasureKey, s.Kind};
  }
  result.current = measures.CurrentSlot - 1;
  result.view = measures.CurrentView;
  return result;
}

void ShowMeasureNote(TMesures& measures, int slot, const QString& note) {
  // Stored before the window is looked up, so the note is kept even when there is no memo to show
  // it.
  measures.Slot(slot).MeasureNoteLine = note.toStdString();
  auto* memo = NamedControlOf<QPlainTextEdit>(LongLived<TfmAnalyse>(), "ed_Note");
  if (memo) {
    // The note is stored already: showing it is no edit.
    const QSignalBlocker quiet(memo);
    if (!note.isEmpty()) memo->setPlainText(note);
    memo->setVisible(!note.isEmpty());
  }
  measure_views::RefreshComparisonCaption(1);
}

MeasureReports::MeasureReports(TF_Print& print, Configuration& config)
    : print_(print), config_(config) {}

namespace {
// The reports whose fill the graph page's link reaches; the link goes with them.
MeasureReports* graphLinkOwner = nullptr;
}  // namespace

MeasureReports::~MeasureReports() {
  // Another MeasureReports may have registered since; its link must survive this one's end. If the
  // link is still ours it has to go, as its functions hold this pointer.
  if (graphLinkOwner == this) {
    SetGraphReportLink({});
    graphLinkOwner = nullptr;
  }
}

// A model given by setMeasures comes before the main window's. Null when there is neither, which
// callers must check.
TMesures* MeasureReports::Measures() const {
  if (measures_) return measures_;
  MainWindowLink* main = footprint::RealMainWindow();
  return main ? main->Mesures() : nullptr;
}

TF_Data* MeasureReports::Data() const {
  if (data_) return data_;
  VardApplication* app = VardApplication::Instance();
  return app ? app->Data() : nullptr;
}

void MeasureReports::Register() {
  const std::pair<const char*, report::Report* (MeasureReports::*)()> fills[] = {
      {"ppStatic", &MeasureReports::PrepareStaticReport},
      {"ppDyn1", &MeasureReports::PrepareDyn1Report},
      {"ppDyn2", &MeasureReports::PrepareDyn2Report},
      {"ppPosturo", &MeasureReports::PreparePosturoReport},
      {"ppCouplage", &MeasureReports::PrepareCouplageReport},
      {"ppVideo", &MeasureReports::PrepareVideoReport},
      {"pp2imgs", &MeasureReports::FillTwoImages},
      {"pp4imgs", &MeasureReports::FillFourImages}};
  // The slots passed by the dispatch are ignored because the fills read the model themselves. The
  // functions hold this pointer, so the dispatch must not run them once this object is gone.
  for (const auto& [name, fill] : fills)
    print_.SetFill(QLatin1String(name), [this, fill](const PrintSlots&) { return (this->*fill)(); });
  GraphReportLink graph;
  graph.prepare = [this](QWidget* page) {
    // A page that is not a TfmGraph gives null, and the link then answers false.
    auto* window = qobject_cast<TfmGraph*>(page);
    return window != nullptr && PrepareGraphReport(*window) != nullptr;
  };
  graph.printOrPreview = [this](QWidget* owner) {
    // Prints the layout as the last prepare left it, without filling it again; before any prepare
    // there is no layout and nothing happens.
    if (report::Report* r = Layout(QStringLiteral("ppGraph"))) PrintOrPreview(config_, *r, owner);
  };
  SetGraphReportLink(std::move(graph));
  graphLinkOwner = this;
}

// Direct choice of a fill by name, used by PrintToPdf when there is no model from which to build
// the dispatch's slots.
report::Report* MeasureReports::Fill(const QString& name) {
  if (name == QLatin1String("ppStatic")) return PrepareStaticReport();
  if (name == QLatin1String("ppDyn1")) return PrepareDyn1Report();
  if (name == QLatin1String("ppDyn2")) return PrepareDyn2Report();
  if (name == QLatin1String("ppPosturo")) return PreparePosturoReport();
  if (name == QLatin1String("ppCouplage")) return PrepareCouplageReport();
  if (name == QLatin1String("ppVideo")) return PrepareVideoReport();
  if (name == QLatin1String("ppDRDetail")) return print_.Print2().PrepareDRDetail();
  return nullptr;
}

report::Report* MeasureReports::Layout(const QString& name) const {
  // The map keeps ownership; callers must not delete the result.
  const auto found = layouts_.find(name);
  return found == layouts_.end() ? nullptr : found->second.get();
}

report::Report* MeasureReports::Begin(const QString& name, bool patientBlock) {
  TF_Data* data = Data();
  TMesures* measures = Measures();
  if (!data || !measures) return nullptr;
  // The lookup creates an empty entry. After a failed read it stays null, so the next call tries
  // the file again and Layout still answers null.
  std::unique_ptr<report::Report>& layout = layouts_[name];
  if (!layout) {
    QString error;
    layout = LoadReportLayout(name, &error);
    if (!layout) {
      platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                            platform::PromptIcon::Error);
      return nullptr;
    }
  }
  if (!practice_) practice_ = std::make_unique<CursorSource>(data->tClefs, config_.ShortDateFormat);
  if (!rows_) rows_ = std::make_unique<MeasureRows>(data->DB, config_.ShortDateFormat);
  const TfmCab* cab = LongLived<TfmCab>();
  auto* logo = cab != nullptr ? cab->imLogo() : nullptr;
  // Done on each fill and not just after reading, so that the frame follows the logo now held by
  // the practice window; without one a null image is passed.
  print_.PreparePageFrame(*layout, *practice_, logo ? logo->picture() : QImage());
  if (patientBlock) {
    // Layouts with a patient block share this one row source, so loading another measurement also
    // changes what an earlier report's source gives.
    rows_->load(measures->Slot(measures->CurrentSlot).MeasureKey);
    print_.PreparePatientBlock(*layout, *rows_);
    // The page's other fields of the measurement (its note memos) read the same rows.
    layout->source = rows_.get();
  }
  return layout.get();
}

bool MeasureReports::PrintCurrentMeasure(QWidget* owner) {
  TMesures* measures = Measures();
  return measures && print_.PrintCurrentMeasure(PrintSlotsOf(*measures), owner);
}

bool MeasureReports::PrintMeasureImages(bool askNote, TfmInputPhrase& inputPhrase,
                                        QWidget* owner) {
  TMesures* measures = Measures();
  TF_Data* data = Data();
  if (!measures || !data) return false;
  QString note;
  const bool printed =
      print_.PrintMeasureImages(PrintSlotsOf(*measures), askNote, *data, inputPhrase, &note, owner);
  if (askNote) ShowMeasureNote(*measures, measures->CurrentSlot, note);
  return printed;
}

bool MeasureReports::PrintToPdf(const QString& name, const QString& path, QString* error) {
  // Any report with a fill registered in the module: the composer's page too.
  const TMesures* measures = Measures();
  // With a model, the dispatch runs the registered fill; without one, the name is looked up in
  // Fill.
  report::Report* filled =
      measures != nullptr ? print_.RunFill(name, PrintSlotsOf(*measures)) : Fill(name);
  if (!filled) {
    if (error)
      *error = QCoreApplication::translate("TF_Print", "Aucun rapport n'est préparé pour cette mesure.");
    return false;
  }
  return filled->printToPdf(path, error);
}

}  // namespace vard99
