/*
 * Maintains the list of professions on the shared tProf table, leaving the editing itself to the
 * base class, which gets the table, its field names and the widgets. Its own work is to rebuild
 * the profession combo of the patient page from the same table.
 */
#include "records/tfm_prof.h"

#include <QComboBox>

#include "shell/main_window_link.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "ui_tfm_prof.h"

namespace vard99 {

namespace db = platform::db;

namespace {

const ReferenceListTraits kProfessions{"Professions",
                                       "Prof",
                                       "PK_PRO",
                                       "Nom",
                                       nullptr,
                                       "SELECT COUNT(*) FROM \"Patient\" WHERE \"FK_PRO\" = ?",
                                       ReferenceKind::Profession};

}  // namespace

TfmProf::TfmProf(Configuration& config, TF_Data& data, QWidget* parent)
    : TfmReferenceList(config, data, data.tProf, kProfessions, parent),
      ui_(std::make_unique<Ui::TfmProf>()) {
  ui_->setupUi(this);
  SetUp({ui_->DG_Prof, ui_->Search, ui_->B_New, ui_->B_Mod, ui_->B_Del});
}

TfmProf::~TfmProf() = default;

// The patient page's list, showing the current patient's profession (empty when the
// patient's key names none).
void TfmProf::RefillOtherList() {
  const MainWindowControls* main = footprint::MainControls();
  // The cast gives null for a null control or one that is not a combo box, and the refill is then
  // skipped.
  auto* list = qobject_cast<QComboBox*>(
      main != nullptr ? main->PatientControl(PatientField::Profession) : nullptr);
  if (list == nullptr) return;
  FillComboWithNames(*list, data_.tProf, "Prof");
  // A closed patient table yields a null key, which skips the search and blanks the combo.
  // Otherwise locate makes the matching profession the current row of tProf, from which the name
  // is read.
  const db::Value key = data_.tPat.isOpen() ? data_.tPat.value("FK_PRO") : db::Value();
  const bool found = !key.isNull() && data_.tProf.locate("PK_PRO", key);
  list->setCurrentText(found ? QString::fromStdString(data_.tProf.value("Nom").asString())
                             : QString());
}

}  // namespace vard99
