// The acquisition row of a source measurement, found and copied the same way by every
// wizard that imports measurements with their images.
#include "maintenance/import/import_lines.h"
#include "maintenance/import/tfm_import_wizard.h"
#include "platform/db/table.h"

namespace harvel {

using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

constexpr const char* kNoAcquisition = "Acquisition introuvable";
// The columns of the acquisition row copied as they are.
constexpr const char* kAcquisitionFields[] = {
    "TypeAcq", "NbImages", "Frequence", "DimImage", "ID_Pla", "Poids", "Data", "I1",
    "I2",      "I3",       "I4",        "I5",       "I6",     "I7",    "I8"};

}  // namespace

int TfmImportWizard::acquisitionRow(SourceTable& acquisitions, int64_t idAcq) {
  const auto& rows = acquisitions.rowsWhere("ID_Acq", idAcq);
  return rows.empty() ? -1 : static_cast<int>(rows.front());
}

void TfmImportWizard::reportNoAcquisition(const std::string& mesureId) {
  reportFailure(kErreurMesure, mesureId, kNoAcquisition);
}

int64_t TfmImportWizard::ImportAcquisition(Table& live, const SourceTable& source, int row,
                                           const Value& vp, const Value& zipped,
                                           const std::string& mesureId) {
  Status s = live.append();
  if (s.ok()) {
    Status written;
    for (const char* field : kAcquisitionFields)
      if (written.ok() && source.hasField(field))
        written = live.setValue(field, source.value(row, field));
    if (written.ok()) written = live.setValue("VP", vp);
    if (written.ok()) written = live.setValue("Zipped", zipped);
    s = live.postOrCancel(written);
  }
  if (!s.ok()) {
    if (live.state() != Table::State::Browse) live.cancel();
    reportFailure(kErreurMesure, mesureId, s.message());
    return 0;
  }
  return live.lastInsertId();
}

}  // namespace harvel
