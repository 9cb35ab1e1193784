/*
 * Edits the correspondents in the shared tPres table: the base class receives the table, its field
 * names and the list widgets, while a binding ties the detail edits to the current row. Typing
 * puts that row in edit, and BeforeMove commits the typed text. The dialog then ends in one of two
 * ways, by posting the pending edit or by cancelling it.
 */
#include "records/tfm_pres.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/prompt.h"
#include "records/tfm_examen.h"
#include "shell/database_failure.h"
#include "shell/long_lived.h"
#include "shell/table_form_binding.h"
#include "shell/tf_data.h"
#include "ui_tfm_pres.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kValidated = 1;
constexpr int kCancelled = 2;
constexpr const char* kEditMode = "Mode édition activé ... Vous devez valider ou annuler !";

const ReferenceListTraits kCorrespondents{"Correspondants",
                                          "Pres",
                                          "PK_PRE",
                                          "NOM",
                                          "PRENOM",
                                          "SELECT COUNT(*) FROM \"Examen\" WHERE \"FK_PRE\" = ?",
                                          ReferenceKind::Correspondent};

bool Editing(const db::Table& table) {
  return table.state() == db::Table::State::Edit || table.state() == db::Table::State::Insert;
}

}  // namespace

TfmPres::TfmPres(Configuration& config, TF_Data& data, QWidget* parent)
    : TfmReferenceList(config, data, data.tPres, kCorrespondents, parent),
      ui_(std::make_unique<Ui::TfmPres>()),
      binding_(std::make_unique<TableFormBinding>(data.tPres)) {
  ui_->setupUi(this);
  binding_->Bind(ui_->T_Nom, "NOM");
  binding_->Bind(ui_->T_Prenom, "PRENOM");
  const std::pair<QLineEdit*, const char*> edited[] = {{ui_->T_Ident, "IDENT"},
                                                       {ui_->T_Adresse, "ADRESSE"},
                                                       {ui_->T_CP, "CP"},
                                                       {ui_->T_Ville, "VILLE"},
                                                       {ui_->T_Tel, "TEL"}};
  // textEdited fires for typing only, not for setText, so filling these edits from the table
  // starts no edit. A row already in Edit or Insert is left as it is, and an empty table has no
  // row to open.
  for (const auto& [edit, field] : edited) {
    binding_->Bind(edit, field);
    // A keystroke puts the row in edit; a move posts what was typed.
    connect(edit, &QLineEdit::textEdited, this, [this] {
      if (table_.state() == db::Table::State::Browse && !table_.isEmpty() && !table_.eof())
        (void)table_.edit();
    });
  }
  connect(ui_->B_Close, &QPushButton::clicked, this, &TfmPres::B_CloseClick);
  connect(ui_->B_Cancel, &QPushButton::clicked, this, &TfmPres::B_CancelClick);
  SetUp({ui_->dg_Pres, ui_->Search, ui_->B_New, ui_->B_Mod, ui_->B_Del});
  binding_->Follow();
}

TfmPres::~TfmPres() = default;

void TfmPres::BeforeMove() {
  binding_->Commit();
}

void TfmPres::B_CloseClick() {
  if (Editing(table_)) {
    // The typed text has to reach the row before the post. A failed post returns without closing,
    // so the window stays up after the message.
    binding_->Commit();
    if (const db::Status s = table_.post(); !s) {
      platform::showMessage(LoggedFailure(kListNotSaved, s), {}, platform::PromptIcon::Error);
      return;
    }
  }
  done(kValidated);
}

void TfmPres::B_CancelClick() {
  if (Editing(table_)) {
    table_.cancel();
    binding_->Follow();
  }
  done(kCancelled);
}

// QDialog turns Escape into reject, so the pending edit is cancelled here too and the result is 2.
void TfmPres::reject() {
  B_CancelClick();
}

void TfmPres::closeEvent(QCloseEvent* event) {
  // The base handler calls reject on a visible dialog, which would cancel the pending edit without
  // a word; the refusal must therefore come first.
  if (Editing(table_)) {
    platform::showMessage(kEditMode);
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TfmPres::RefillOtherList() {
  // The examination page is refilled only if it currently exists.
  if (auto* exam = LongLived<TfmExamen>()) exam->RefillPresList();
}

}  // namespace vard99
