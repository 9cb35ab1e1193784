/*
 * Keeps the fills of the printable reports in a map by report name and prints the loaded
 * measurements through it. The constructor runs the start check of the database before it builds
 * the report modules, which then register their fills through SetFill. A print call picks a report
 * name from the loaded slots, printPrepared looks up and runs the fill, and the report that comes
 * back goes to PrintOrPreview. An unknown name or a fill that returns null ends the call with
 * false.
 */
#include "reports/tf_print.h"

#include <QCoreApplication>

#include "platform/prompt.h"
#include "platform/report/report.h"
#include "shell/database_check.h"
#include "reports/measure_reports.h"
#include "reports/pizza_report.h"
#include "reports/report_sources.h"
#include "reports/print_or_preview.h"
#include "measurements/measure_note.h"
#include "reports/tf_print2.h"
#include "reports/tfm_input_phrase.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace report = platform::report;

TF_Print::TF_Print(Configuration& config, bool mainWindowExists, QObject* parent)
    : QObject(parent), config_(config) {
  setObjectName(QStringLiteral("F_Print"));
  DataModuleCreate(config, mainWindowExists);
  measureReports_ = std::make_unique<MeasureReports>(*this, config);
  measureReports_->Register();
  pizzaReport_ = std::make_unique<PizzaReport>(*this, config);
  SetFill(QStringLiteral("ppPizza"), [this](const PrintSlots&) { return PreparePizzaReport(1); });
  print2_ = std::make_unique<TF_Print2>(*this, config);
  print2_->Register();
}

report::Report* TF_Print::PreparePizzaReport(int page) {
  return pizzaReport_->PreparePizzaReport(page);
}

report::Report* TF_Print::RunFill(const QString& reportName, const PrintSlots& loaded) {
  const auto fill = fills_.find(reportName);
  // An entry may hold an empty function, and calling one throws std::bad_function_call, so the
  // function is tested as well as the name.
  return fill != fills_.end() && fill->second ? fill->second(loaded) : nullptr;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
TF_Print::~TF_Print() = default;

void TF_Print::DataModuleCreate(Configuration& config, bool mainWindowExists) {
  composerPrintMode_ = 0;
  for (ComposerSlot& slot : composerSlots_) slot = ComposerSlot{};
  if (mainWindowExists) return;
  const int32_t code = CheckDatabaseAtStart(config);
  // A negative code is a failed check, zero and above pass. The message is shown before the
  // application is told to end.
  config.DatabaseChecked = code >= 0;
  if (!config.DatabaseChecked) {
    platform::showMessage(DatabaseCheckMessage(code, config),
                          config.ApplicationTitle.toStdString(), platform::PromptIcon::Error);
    TerminateApplication(config);
  }
}

void TF_Print::SetFill(const QString& reportName, Fill fill) {
  fills_[reportName] = std::move(fill);
}

bool TF_Print::printPrepared(const QString& reportName, const PrintSlots& loaded, bool askNote,
                             QWidget* owner) {
  const auto fill = fills_.find(reportName);
  if (reportName.isEmpty() || fill == fills_.end() || !fill->second) return false;
  report::Report* prepared = fill->second(loaded);
  if (!prepared) return false;
  // This comes after the fill and before printing, and sets both sides each time, so the
  // visibility never depends on an earlier print.
  if (reportName == QLatin1String("ppDyn2")) {
    // The typed note prints large under its caption; otherwise the small note memo.
    for (const char* name : {"ppDyn0Memo", "ppLdyn0Memo"})
      if (auto* c = prepared->findComponent(QLatin1String(name))) c->visible = askNote;
    if (auto* c = prepared->findComponent(QStringLiteral("ppDyn2DBMemo2"))) c->visible = !askNote;
  }
  PrintOrPreview(config_, *prepared, owner);
  return true;
}

bool TF_Print::PrintCurrentMeasure(const PrintSlots& loaded, QWidget* owner) {
  return printPrepared(CurrentMeasureReport(loaded), loaded, false, owner);
}

bool TF_Print::PrintMeasureImages(const PrintSlots& loaded, bool askNote, TF_Data& data,
                                  TfmInputPhrase& inputPhrase, QString* note, QWidget* owner) {
  if (askNote) {
    const int64_t mesureKey = loaded.currentSlot().mesureKey;
    inputPhrase.EditNote(QCoreApplication::translate("TF_Print", "Saisissez votre texte"), 1,
                         MeasureNote(data, mesureKey));
    // The note is stored before the fill runs, so a fill that reads the Mesure row finds the text
    // just typed.
    const QString stored = StoreMeasureNote(data, mesureKey, inputPhrase.memo1Text(), config_);
    if (note) *note = stored;
  }
  return printPrepared(MeasureImagesReport(loaded, askNote), loaded, askNote, owner);
}

}  // namespace vard99
