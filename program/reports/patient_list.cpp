// The patient list (ppListPatient): the module's own patient table, narrowed as the main
// patient table is, one line per patient.
#include "platform/db/db.h"
#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/print_or_preview.h"
#include "reports/report_layouts.h"
#include "reports/report_sources.h"
#include "reports/report_texts.h"
#include "reports/tf_print.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace report = platform::report;

// Loads the layout, opens a separate patient table with the main table's filter, binds the sources
// and text callbacks, then prints or previews. A layout or database failure is shown to the user
// and ends the call before anything is printed.
void TF_Print::PrintPatientList(TF_Data& data, const QImage& logo, QWidget* owner) {
  QString error;
  std::unique_ptr<report::Report> list = LoadReportLayout(QStringLiteral("ppListPatient"), &error);
  if (!list) {
    platform::showMessage(error.toStdString(), config_.ApplicationTitle.toStdString(),
                          platform::PromptIcon::Error);
    return;
  }
  platform::db::Table tPat(data.DB);
  platform::db::Status s = tPat.open("Patient", "Patient_Existant");
  // The filter is set only after a successful open, so one status carries the first failure to the
  // check below.
  if (s && !data.tPat.filter().empty()) s = tPat.setFilter(data.tPat.filter());
  if (!s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), config_.ApplicationTitle.toStdString(),
                          platform::PromptIcon::Error);
    return;
  }
  // Both sources and the table are locals, and the list keeps a pointer to the patient source.
  // PrintOrPreview must therefore be done with the list when it returns.
  CursorSource patients(tPat, config_.ShortDateFormat);
  CursorSource practice(data.tClefs, config_.ShortDateFormat);
  list->source = &patients;
  PreparePageFrame(*list, practice, logo);
  const report::Report& r = *list;
  // The three lookups are dereferenced without a test: the layout has to contain ppListAge,
  // ppListSexe and ppListPatientPages, with these component types.
  r.find<report::DataLabel>(QStringLiteral("ppListAge"))->onGetText = [this](const QString& t) {
    return ppListPatientAgeGetText(t);
  };
  r.find<report::DataLabel>(QStringLiteral("ppListSexe"))->onGetText = [this](const QString& t) {
    return ppSexGetText(t);
  };
  r.find<report::SystemVariable>(QStringLiteral("ppListPatientPages"))->onGetText =
      [&r](const QString&) { return PageText(r.pageNumber()); };
  // The table is closed after this call because the list draws its lines from it while printing.
  PrintOrPreview(config_, *list, owner);
  tPat.close();
}

}  // namespace vard99
