/*
 * Exports patients' addresses to a text file for mail merging. The radio buttons pick the
 * criterion, which decides the combo shown and the condition added to the query; a check box adds
 * a range of examination dates. B_OKClick validates the dates and asks for a file, then
 * WriteMailing builds the SQL, turns each row into a line through MailingLine and saves the whole
 * text at once.
 */
#include "records/tfm_publi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "platform/saved_file.h"
#include "platform/text.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/masked_edit.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "ui_tfm_publi.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr const char* kBadDates = "Format incorrect pour les dates ... Corrigez S.V.P. !";
// The file is text: its own format first, so that the chooser offers it.
constexpr const char* kFilter = "Fichier texte (*.txt);;Format RTF (*.rtf)";
constexpr const char* kPatientFields =
    "SELECT \"NOM\", \"PRENOM\", \"ADRESSE\", \"CP\", \"VILLE\" FROM \"Patient\"";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmPubli", text);
}

}  // namespace

namespace {

// A field as a mail merge reads it: one that holds the separator, a quote or a line break
// is quoted, its quotes doubled (RFC 4180); any other is written as it stands.
std::string MailingField(const std::string& field) {
  // For example, Rue "A";B becomes "Rue ""A"";B": one quote opens the field, each inner quote is
  // written twice, and one closes it. The semicolon inside then no longer splits the field.
  if (field.find_first_of(";\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// An empty field keeps its separator, so five empty values give ;;;; and the line end, and the
// columns stay aligned. Quoting is done on the UTF-8 text, before the conversion.
std::string MailingLine(const std::string& name, const std::string& firstName,
                        const std::string& address, const std::string& postCode,
                        const std::string& town) {
  return platform::utf8ToCp1252(MailingField(name) + ";" + MailingField(firstName) + ";" +
                                MailingField(address) + ";" + MailingField(postCode) + ";" +
                                MailingField(town)) +
         "\r\n";
}

TfmPubli::TfmPubli(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmPubli>()) {
  ui_->setupUi(this);
  // Only the close button in the caption.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Both date edits are created in code and owned by this dialog as their Qt parent; the raw
  // pointers must not be deleted.
  meDateDeb_ = new MaskedEdit(MaskedEdit::Kind::Date, this, config_.ShortDateFormat);
  meDateDeb_->setObjectName(QStringLiteral("meDateDeb"));
  meDateFin_ = new MaskedEdit(MaskedEdit::Kind::Date, this, config_.ShortDateFormat);
  meDateFin_->setObjectName(QStringLiteral("meDateFin"));
  ui_->layDateDeb->addWidget(meDateDeb_);
  ui_->layDateFin->addWidget(meDateFin_);
  meDateFin_->setValue(QDate::currentDate());
  FillComboWithNames(*ui_->cbPath, data_.tPath, "Path");
  FillComboWithNames(*ui_->cbPres, data_.tPres, "Pres");
  for (QComboBox* list : {ui_->cbPath, ui_->cbPres}) {
    list->setEditable(false);
    if (list->count() > 0) list->setCurrentIndex(0);
    list->installEventFilter(this);
  }
  // Choosing another button toggles two of them, one off and one on. Reacting only to the one
  // turned on updates the combos once.
  for (QRadioButton* button : {ui_->rbAll, ui_->rbPath, ui_->rbPres})
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) rgCritereClick();
    });
  connect(ui_->B_OK, &QPushButton::clicked, this, &TfmPubli::B_OKClick);
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
  // No toggle signal has come through these connections yet, so the combos' visibility is set by
  // hand for the initial choice.
  rgCritereClick();
  ApplyFormStyle(this, config_);
}

TfmPubli::~TfmPubli() = default;

int TfmPubli::Criterion() const {
  if (ui_->rbPath->isChecked()) return kByPathology;
  if (ui_->rbPres->isChecked()) return kByCorrespondent;
  return kAllPatients;
}

void TfmPubli::rgCritereClick() {
  ui_->cbPath->setVisible(Criterion() == kByPathology);
  ui_->cbPres->setVisible(Criterion() == kByCorrespondent);
}

bool TfmPubli::eventFilter(QObject* watched, QEvent* event) {
  // cbKeyPress: a choice is made from the list, not typed.
  if (event->type() == QEvent::KeyPress &&
      (watched == ui_->cbPath || watched == ui_->cbPres)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // A printable key would otherwise make the closed combo jump to a matching entry. Arrow keys
    // carry no text and Enter or Tab no printable one, so they still reach the combo.
    if (!key->text().isEmpty() && key->text().at(0).isPrint()) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfmPubli::B_OKClick() {
  // WriteMailing dereferences both dates without testing them, so this check must stay ahead of it
  // whenever the date box is ticked.
  if (ui_->cbDate->isChecked() && (!meDateDeb_->date() || !meDateFin_->date())) {
    platform::showMessage(Tr(kBadDates).toStdString());
    return;
  }
  platform::FileQuestion question;
  question.save = true;
  question.title = Tr("Enregistrer sous").toStdString();
  question.defaultSuffix = "txt";
  question.filter = kFilter;
  question.folder = config_.DocumentsFolder.string();
  std::string chosen;
  // Leaving the file chooser without a name ends the whole dialog as cancelled.
  if (!data_.SaveDial(question, chosen) || chosen.empty()) {
    done(kCancel);
    return;
  }
  QString error;
  // A failed query or save shows its message and keeps the window open, so that another file can
  // be chosen.
  if (!WriteMailing(chosen, error)) {
    platform::showMessage(error.toStdString(), {}, platform::PromptIcon::Error);
    return;
  }
  done(kOk);
}

bool TfmPubli::WriteMailing(const std::filesystem::path& file, QString& error) {
  const int criterion = Criterion();
  // The chosen reference: its first row of that name, whatever the case.
  int64_t reference = 0;
  if (criterion != kAllPatients) {
    db::Table& table = criterion == kByPathology ? data_.tPath : data_.tPres;
    const QComboBox* list = criterion == kByPathology ? ui_->cbPath : ui_->cbPres;
    if (table.isOpen() &&
        table.locate("NOM", db::Value(list->currentText().toStdString()), true))
      reference = table.value(criterion == kByPathology ? "PK_PTH" : "PK_PRE").asInt64();
  }
  std::string sql = kPatientFields;
  std::vector<db::Value> params;
  const char* referenceField = criterion == kByPathology ? "\"FK_PTH\"" : "\"FK_PRE\"";
  if (ui_->cbDate->isChecked()) {
    // Selecting patients by key through a subquery gives one line per patient, however many
    // examinations match. The date and the reference are tested on the same examination: one in
    // the range with another correspondent does not count.
    sql += " WHERE \"PK_PAT\" IN (SELECT DISTINCT \"FK_PAT\" FROM \"Examen\" WHERE "
           "\"DATE_EXA\" BETWEEN ? AND ?";
    // The values follow the order of the question marks: first date, last date, then the reference
    // if there is one.
    params = {db::Value(*meDateDeb_->date()), db::Value(*meDateFin_->date())};
    if (criterion != kAllPatients) {
      sql += std::string(" AND ") + referenceField + " = ?";
      params.emplace_back(reference);
    }
    sql += ")";
  } else if (criterion != kAllPatients) {
    sql += std::string(" WHERE \"PK_PAT\" IN (SELECT DISTINCT \"FK_PAT\" FROM \"Examen\" WHERE ") +
           referenceField + " = ?)";
    params = {db::Value(reference)};
  }
  sql += " ORDER BY \"PK_PAT\"";
  db::ResultSet rows;
  if (const db::Status s = data_.DB.query(sql, params, &rows); !s) {
    error = QString::fromStdString(LoggedFailure(kDatabaseNotRead, s));
    return false;
  }
  std::string text;
  // The indexes 0 to 4 rely on the column order in kPatientFields; changing one means changing the
  // other.
  for (const auto& row : rows.rows)
    text += MailingLine(row[0].asString(), row[1].asString(), row[2].asString(),
                        row[3].asString(), row[4].asString());
  // Written whole or not at all: a full disk leaves the previous file as it was.
  std::string failure;
  if (!platform::saveWholeFile(file, QByteArray::fromStdString(text), &failure)) {
    error = QString::fromStdString(failure);
    return false;
  }
  return true;
}

}  // namespace vard99
