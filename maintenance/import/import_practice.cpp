// The practice record of a source, written the same way by every wizard that imports it.
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/import/tfm_import_wizard.h"
#include "platform/db/table.h"

namespace harvel {

using platform::db::Status;
using platform::db::Table;

void TfmImportWizard::ImportPracticeRecord(Table& live, SourceTable& source,
                                           const std::function<Status(int first)>& more) {
  if (source.rowCount() == 0) return;
  // The first row in the order of its name.
  int first = 0;
  for (int r = 1; r < source.rowCount(); ++r)
    if (textOf(source, r, "NOM") < textOf(source, first, "NOM")) first = r;
  Status s = live.first();
  if (s.ok()) s = live.isEmpty() ? live.append() : live.edit();
  Status written = s;
  if (written.ok())
    written = live.setValues({{"Nom", source.value(first, "NOM")},
                              {"Adresse", source.value(first, "ADRESSE")},
                              {"Tel", source.value(first, "TEL")}});
  if (written.ok()) written = more(first);
  const Status posted = s.ok() ? live.postOrCancel(written) : s;
  if (!posted.ok()) {
    if (live.state() != Table::State::Browse) live.cancel();
    reportFailure(kErreurCabinet, "", posted.message());
  }
}

}  // namespace harvel
