/*
 * Edits the table of norms in a dialog: the list picks a row, the bound edits show its code and
 * limits, and a shared table editor carries out the new, modify, post and cancel steps. The
 * constructor binds the fields first, then builds the editor on that binding, and only afterwards
 * sets the mode. Deletion takes its own path, because a norm that posture records still refer to
 * goes to the reference wizard instead of being removed directly.
 */
#include "posture/tfm_def_normes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include "platform/db/query.h"
#include "platform/prompt.h"
#include "posture/table_editor.h"
#include "posture/ui_tfm_def_normes.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/reference_wizard.h"
#include "shell/table_form_binding.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The normed parameters, in the order of their rows.
constexpr const char* kParameters[] = {"SURF", "LONG",    "XMoy",   "YMoy",  "LFS",
                                       "VFY",  "ROMBERG", "VarVit", "AN02X", "AN02Y"};
// Parameter plus suffix is the column name, and "T_" in front of it the edit's name: "SURF" and
// "_Min" give column SURF_Min and edit T_SURF_Min. A parameter added above therefore needs three
// columns and three edits with matching names.
constexpr const char* kBounds[] = {"_Min", "_Max", "_Moy"};
// Norm codes are not unique in the schema; the message stays for a database that says so.
constexpr const char* kDuplicate = "Ce code est déjà utilisé ! Veuillez le modifier.";
constexpr const char* kCountPostures = "SELECT COUNT(*) FROM \"Posturo\" WHERE \"FK_Norm\" = ?";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmDefNormes", text);
}

}  // namespace

TfmDefNormes::TfmDefNormes(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      data_(data),
      ui_(std::make_unique<Ui::TfmDefNormes>()),
      binding_(std::make_unique<TableFormBinding>(data.tNorme)) {
  ui_->setupUi(this);
  const UnitLabels& u = config.Units;
  ui_->lSurface->setText(Tr("Surface") + " (" + u.Area + ")");
  ui_->lLongueur->setText(Tr("Longueur XY") + " (" + u.Length + ")");
  ui_->lXMoy->setText(Tr("X moyen") + " (" + u.Length + ")");
  ui_->lYMoy->setText(Tr("Y moyen") + " (" + u.Length + ")");
  ui_->lVarVit->setText(Tr("Var. Vit.") + " (" + u.Speed + ")");

  binding_->List(ui_->dbgCode, "NOM", Tr("Code"));
  binding_->Bind(ui_->T_Code, "NOM");
  for (const char* parameter : kParameters)
    for (const char* bound : kBounds) {
      const std::string field = std::string(parameter) + bound;
      auto* edit = control<QLineEdit>(("T_" + field).c_str());
      binding_->Bind(edit, field.c_str());
      // The key filter goes on the value edits alone; T_Code takes any character.
      edit->installEventFilter(this);
    }
  // The editor is given the binding by reference. Being declared after binding_ in the class, it
  // is destroyed before it.
  editor_ = std::make_unique<TableEditor>(
      config, *this, data.tNorme, *binding_,
      TableEditorControls{ui_->P_Normes, ui_->dbgCode, ui_->B_New, ui_->B_Modif, ui_->B_Del,
                          ui_->B_OK, ui_->B_Cancel, ui_->T_Code});
  connect(ui_->B_New, &QPushButton::clicked, this, &TfmDefNormes::B_NewClick);
  connect(ui_->B_Modif, &QPushButton::clicked, this, &TfmDefNormes::B_ModifClick);
  connect(ui_->B_OK, &QPushButton::clicked, this, &TfmDefNormes::B_OKClick);
  connect(ui_->B_Cancel, &QPushButton::clicked, this, &TfmDefNormes::B_CancelClick);
  connect(ui_->B_Del, &QPushButton::clicked, this, &TfmDefNormes::B_DelClick);
  SetEditMode(false);
  binding_->Follow();
  ApplyFormStyle(this, config);
}

TfmDefNormes::~TfmDefNormes() = default;

// B_N85 is not among the controls handed to the editor, so each handler here that changes the mode
// must also set its enabled state.
void TfmDefNormes::SetEditMode(bool on) {
  editor_->SetEditMode(on);
  ui_->B_N85->setEnabled(on);
}

void TfmDefNormes::B_NewClick() {
  if (editor_->New()) ui_->B_N85->setEnabled(true);
}

void TfmDefNormes::B_ModifClick() {
  if (editor_->Modif()) ui_->B_N85->setEnabled(true);
}

void TfmDefNormes::B_OKClick() {
  // When the post fails, B_N85 stays enabled.
  if (editor_->Post(kDuplicate)) ui_->B_N85->setEnabled(false);
}

void TfmDefNormes::B_CancelClick() {
  editor_->Cancel();
  ui_->B_N85->setEnabled(false);
}

void TfmDefNormes::B_DelClick() {
  db::Table& norms = data_.tNorme;
  if (norms.isEmpty() || norms.eof()) return;
  const db::Value key = norms.value("PK_NORME");
  if (!editor_->ConfirmDelete(QString::fromStdString(norms.value("NOM").asString()))) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  db::Query& q = data_.Query;
  q.setSql(kCountPostures);
  q.setParams({key});
  const db::Status counted = q.open();
  // A failed count also gives 0 here, so the status has to be tested before the number; otherwise
  // an unreadable database would look like an unused norm.
  const int64_t postures = counted && !q.eof() ? q.value(0).asInt64() : 0;
  // The query belongs to the shared data object, so it is closed once the number is copied, before
  // a message or the wizard opens.
  q.close();
  QApplication::restoreOverrideCursor();
  if (!counted) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, counted), {},
                          platform::PromptIcon::Error);
  } else if (postures > 0) {
    // The wizard moves the posture records to another norm or to none, then deletes it.
    RunReferenceWizard(this, ReferenceKind::Norm, key.asInt64(),
                       QString::fromStdString(norms.value("NOM").asString()));
  } else if (const db::Status s = norms.remove(); !s) {
    platform::showMessage(LoggedFailure(kRecordNotDeleted, s), {}, platform::PromptIcon::Error);
  }
  (void)norms.refresh();
  ui_->dbgCode->setFocus();
}

void TfmDefNormes::done(int result) {
  // Accept, reject and the window's close button all end in done, so this single test covers every
  // way of closing.
  if (editor_->CloseRefused()) return;
  QDialog::done(result);
}

// Value edits take only digits, the minus sign, the point and the decimal separator.
bool TfmDefNormes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Backspace, arrows and other keys without printable text pass on to the edit.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
      const QChar c = typed.at(0);
      const bool accepted = (c >= QChar(u'0') && c <= QChar(u'9')) || c == '-' || c == '.' ||
                            QString(c) == QLocale().decimalPoint();
      // Returning true swallows the key, so the edit never receives it.
      if (!accepted) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
