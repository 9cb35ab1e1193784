// TfmExamen's correspondent and pathology lists: a name typed there that is not in its
// table may be added on the spot. The examination's keys change only on validation.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <utility>
#include <vector>

#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/record_helpers.h"
#include "records/tfm_examen.h"
#include "records/tfm_pres.h"
#include "shell/database_failure.h"
#include "shell/long_lived.h"
#include "shell/named_controls.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"
#include "shell/vard_application.h"
#include "ui_tfm_examen.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kOk = 1;

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmExamen", text);
}

QString AddQuestion(const char* what, const QString& name) {
  return Tr(what) + QStringLiteral(" : \"") + name + QLatin1Char('"');
}

// A row of the names given appended to the reference table, the list filled again and
// showing the first name; false (and said) when the table refuses it.
bool AppendNamed(db::Table& table, const char* tableName, QComboBox& list,
                 const std::vector<std::pair<const char*, QString>>& names) {
  if (!table.append()) return false;
  db::Status written;
  for (const auto& [field, name] : names)
    if (written) written = table.setValue(field, db::Value(name.toStdString()));
  if (const db::Status s = table.postOrCancel(written); !s) {
    platform::showMessage(LoggedFailure(kListNotSaved, s));
    return false;
  }
  FillComboWithNames(list, table, tableName);
  list.setEditText(names.front().second);
  return true;
}

}  // namespace

void TfmExamen::T_PresExit() {
  const QString typed = ui_->T_Pres->currentText();
  db::Table& pres = data_.tPres;
  if (typed.isEmpty() || !pres.isOpen() || pres.findKey({db::Value(typed.toStdString())})) return;
  exiting_ = true;
  bool added = false;
  if (Confirmed(AddQuestion("Ajout du correspondant", typed))) {
    auto* box = LongLived<TfmInputBox>();
    QString name;
    if (box != nullptr &&
        box->ShowModal(Tr("Correspondants"), Tr("Prénom"), name, true, {}, typed) == kOk &&
        !name.isEmpty()) {
      const QString firstName = box->ed2emeChamp()->text();
      // Without its index the search could miss the name and store it twice.
      if (const db::Status s = pres.setIndexName("Prescripteur existant"); !s) {
        platform::showMessage(LoggedFailure(kListNotSaved, s));
      } else if (pres.findKey(
                     {db::Value(name.toStdString()), db::Value(firstName.toStdString())})) {
        platform::showMessage(Tr("Référence existante !").toStdString());
      } else {
        added = AppendNamed(pres, "Pres", *ui_->T_Pres, {{"NOM", name}, {"PRENOM", firstName}});
      }
      // The correspondents window, on the new row, where the address is completed.
      if (added && pres.locate("PK_PRE", db::Value(pres.lastInsertId()))) {
        TfmPres window(config_, data_, this);
        window.exec();
        ui_->T_Pres->setEditText(name);
      }
    }
  }
  if (!added) ShowStoredName("T_Pres", pres, "PK_PRE", "FK_PRE");
  FocusExamToolBar();
  exiting_ = false;
}

void TfmExamen::RefillPresList() {
  FillComboWithNames(*ui_->T_Pres, data_.tPres, "Pres");
  ShowStoredName("T_Pres", data_.tPres, "PK_PRE", "FK_PRE");
}

void TfmExamen::RefillPathList() {
  FillComboWithNames(*ui_->T_Path, data_.tPath, "Path");
  ShowStoredName("T_Path", data_.tPath, "PK_PTH", "FK_PTH");
}

void TfmExamen::T_PathExit() {
  const QString typed = ui_->T_Path->currentText();
  db::Table& path = data_.tPath;
  if (typed.isEmpty() || !path.isOpen() || path.findKey({db::Value(typed.toStdString())})) return;
  exiting_ = true;
  bool added = false;
  if (Confirmed(AddQuestion("Ajout de la pathologie", typed)))
    added = AppendNamed(path, "Path", *ui_->T_Path, {{"NOM", typed}});
  if (!added) ShowStoredName("T_Path", path, "PK_PTH", "FK_PTH");
  FocusExamToolBar();
  exiting_ = false;
}

}  // namespace vard99
