// TfmExamen's correspondent and pathology lists: a name typed there that is not in its
// table may be added on the spot. The examination's keys change only on validation.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/tfm_examen.h"
#include "shell/table_texts.h"
#include "shell/tf_confirm.h"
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

// The program's confirmation window: true on OK.
bool Confirmed(const QString& question) {
  const VardApplication* app = VardApplication::Instance();
  auto* confirm = app != nullptr ? app->Window<TF_Confirm>("TF_Confirm") : nullptr;
  if (confirm != nullptr) return confirm->ShowModal(question) == kOk;
  return platform::askOkCancel(question.toStdString());
}

QString AddQuestion(const char* what, const QString& name) {
  return Tr(what) + QStringLiteral(" : \"") + name + QLatin1Char('"');
}

}  // namespace

void TfmExamen::T_PresExit() {
  const QString typed = ui_->T_Pres->currentText();
  db::Table& pres = data_.tPres;
  if (typed.isEmpty() || !pres.isOpen() || pres.findKey({db::Value(typed.toStdString())})) return;
  exiting_ = true;
  bool added = false;
  if (Confirmed(AddQuestion("Ajout du correspondant", typed))) {
    const VardApplication* app = VardApplication::Instance();
    auto* box = app != nullptr ? app->Window<TfmInputBox>("TfmInputBox") : nullptr;
    QString name;
    if (box != nullptr &&
        box->ShowModal(Tr("Correspondants"), Tr("Prénom"), name, true, {}, typed) == kOk &&
        !name.isEmpty()) {
      const QString firstName = box->ed2emeChamp()->text();
      pres.setIndexName("Prescripteur existant");
      if (pres.findKey({db::Value(name.toStdString()), db::Value(firstName.toStdString())})) {
        platform::showMessage(Tr("Référence existante !").toStdString());
      } else if (pres.append()) {
        pres.setValue("NOM", db::Value(name.toStdString()));
        pres.setValue("PRENOM", db::Value(firstName.toStdString()));
        if (const db::Status s = pres.post(); s) {
          added = true;
          // The correspondents window, where the address is completed, comes here once
          // the program has it.
          FillComboWithNames(*ui_->T_Pres, pres, "Pres");
          ui_->T_Pres->setEditText(name);
        } else {
          pres.cancel();
          platform::showMessage(s.message());
        }
      }
    }
  }
  if (!added) ShowStoredName("T_Pres", pres, "PK_PRE", "FK_PRE");
  FocusExamToolBar();
  exiting_ = false;
}

void TfmExamen::T_PathExit() {
  const QString typed = ui_->T_Path->currentText();
  db::Table& path = data_.tPath;
  if (typed.isEmpty() || !path.isOpen() || path.findKey({db::Value(typed.toStdString())})) return;
  exiting_ = true;
  bool added = false;
  if (Confirmed(AddQuestion("Ajout de la pathologie", typed)) && path.append()) {
    path.setValue("NOM", db::Value(typed.toStdString()));
    if (const db::Status s = path.post(); s) {
      added = true;
      FillComboWithNames(*ui_->T_Path, path, "Path");
      ui_->T_Path->setEditText(typed);
    } else {
      path.cancel();
      platform::showMessage(s.message());
    }
  }
  if (!added) ShowStoredName("T_Path", path, "PK_PTH", "FK_PTH");
  FocusExamToolBar();
  exiting_ = false;
}

}  // namespace vard99
