/*
 * Ends a print by either running the preview modally or printing directly, where a failure is
 * shown with the report's own message.
 */
#include "reports/print_or_preview.h"

#include <QPointer>

#include "platform/prompt.h"
#include "platform/report/report.h"
#include "reports/print_options.h"
#include "reports/tfm_preview.h"
#include "shell/configuration.h"

namespace vard99 {

void ShowPreview(const Configuration& config, platform::report::Report& report, QWidget* owner) {
  // The guarded pointer turns null if the window deletes itself during exec, and deleting null
  // does nothing, so it is never freed twice.
  QPointer<TfmPreview> preview = new TfmPreview(config, report, owner);
  preview->exec();
  delete preview.data();  // frees itself on close; an owner's end would do it otherwise
}

void PrintOrPreview(const Configuration& config, platform::report::Report& report, QWidget* owner) {
  if (PreviewWanted(config)) {
    ShowPreview(config, report, owner);
    return;
  }
  const platform::report::PrintResult result = report.print();
  if (!result.printed)
    platform::showMessage(result.message.toStdString(), config.ApplicationTitle.toStdString(),
                          platform::PromptIcon::Warning);
}

}  // namespace vard99
