/*
 * Turns each row of one Access table into a Patient row of the live database. openSourceTables
 * picks the table and notes in cards_ which of two layouts it has; the progress maximum and the
 * row import branch on that flag, so the source must be open before a run. Both row importers
 * settle the name and the birth date first, look the patient up by them, and append only when
 * nobody is found. The page buttons are taken over by one handler, which calls the base wizard's
 * steps and preselects a user on the way.
 */
#include "maintenance/import/tfm_gavotrix.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "maintenance/calcul_age.h"
#include "maintenance/import/access_values.h"
#include "maintenance/import/import_lines.h"
#include "maintenance/import/live_table.h"
#include "maintenance/tf_data.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "ui_tfm_gavotrix.h"
#include "ui_tfm_import_wizard.h"

namespace fs = std::filesystem;

namespace harvel {

using platform::db::Status;
using platform::db::Table;
using platform::db::Value;

namespace {

// Both table names are in lower case because openSourceTables lowers the source's names before
// comparing: "Patients" and "PATIENTS" match alike.
constexpr const char* kPatientsTable = "patients";
constexpr const char* kCardsTable = "fiches signalitiques";
constexpr const char* kAdmin = "Admin";
// A child is under this age on the day of the import.
constexpr int kAdultAge = 15;
// What the required sizes take when the source leaves them empty or 0.
constexpr const char* kDefaultPointure = "35";
constexpr const char* kDefaultPoids = "50";
constexpr const char* kDefaultTaille = "165";
constexpr const char* kTag = "tag";

std::string text(const SourceTable& t, int row, const char* field) {
  return t.value(row, field).asString();
}

// A size as text, or the default when the source leaves it empty or 0.
std::string sizeText(const Value& v, const char* fallback) {
  if (v.isNull()) return fallback;
  if (v.kind() == Value::Kind::Text) {
    // Text that does not read as a number is kept as written; only empty text, or text that reads
    // as 0, gives way to the default.
    const auto n = readTextNumber(v.asString());
    if (v.asString().empty() || (n && *n == 0)) return fallback;
    return v.asString();
  }
  const double n = v.asDouble();
  if (n == 0) return fallback;
  // Up to 15 significant digits and no trailing zeros: 70.0 becomes "70" and 72.5 stays "72.5".
  return QString::number(n, 'g', 15).toStdString();
}

// The class stored with the patient: an age of 14 gives 0, an age of 15 gives 1.
Value classeOf(QDate birth) {
  return Value(CalculAge(birth) < kAdultAge ? 0 : 1);
}

}  // namespace

TfmGavotrix::TfmGavotrix(TF_Data& data, QWidget* parent, AccessReader reader)
    : AccessWizard(data, {"TfmGavotrix", "Importation d'un fichier Patient Gavotrix", {}, 1},
                   std::move(reader), parent),
      options_(std::make_unique<Ui::TfmGavotrix>()) {
  setWindowTitle(QStringLiteral("Importation d'un fichier patient Gavotrix"));
  auto* options = new QWidget(optionsArea());
  options_->setupUi(options);
  optionsArea()->layout()->addWidget(options);
  ui->lbDossier->setText(QStringLiteral("Répertoire :"));
  // An enabled list is one the user picks from: setSourceFolder then selects its first file.
  ui->Files->setEnabled(true);
  // Only patients are imported, so the counts of examinations and measurements have nothing to
  // show.
  for (QWidget* w : {ui->lbCountExa, ui->dbCountExa, ui->lbCountMes, ui->dbCountMes, ui->lbExa,
                     ui->labExa, ui->lbMes, ui->labMes})
    w->hide();

  // One handler for every page button, by its tag.
  const std::pair<QPushButton*, int> tags[] = {{ui->btNextIntro, 1},
                                               {ui->btPriorUser, 2},
                                               {ui->btNextUser, 3},
                                               {ui->btPriorImport, 4},
                                               {ui->btNextImport, 5}};
  for (const auto& [button, tag] : tags) {
    // The base constructor has connected these buttons to its own slots. Without the disconnect
    // one click would run the step twice, once directly and once through BtnClick.
    disconnect(button, &QPushButton::clicked, this, nullptr);
    button->setProperty(kTag, tag);
    connect(button, &QPushButton::clicked, this,
            [this, button] { BtnClick(button->property(kTag).toInt()); });
  }
  connect(ui->Files, &QListWidget::itemDoubleClicked, this, [this] {
    // A double click stands for the Next button, so it is held to the same condition.
    if (ui->btNextIntro->isEnabled()) BtnClick(1);
  });
  // Opened on this index because findKey is later given the surname, the first name and the birth
  // date, in that order.
  tPat_ = openLive(data_.DB, "Patient", "Patient_Existant");
}

TfmGavotrix::~TfmGavotrix() = default;

void TfmGavotrix::BtnClick(int tag) {
  switch (tag) {
    case 1:
      btNextIntroClick();
      // btNextIntroClick changes the page only when the source has opened, so the current page
      // tells whether it succeeded.
      if (ui->Pages->currentWidget() == ui->pgUser) chooseAdmin();
      break;
    case 2:
      btPriorUserClick();
      break;
    case 3:
      btNextUserClick();
      break;
    case 4:
      btPriorImportClick();
      break;
    case 5:
      btNextImportClick();
      break;
    default:
      break;
  }
}

// Selecting the row also moves the grid's current index, which takeUserKey reads later. The name
// must match exactly, case included; when no row does, the selection stays as it was.
void TfmGavotrix::chooseAdmin() {
  const QAbstractItemModel* users = ui->dbgUser->model();
  if (!users) return;
  for (int r = 0; r < users->rowCount(); ++r)
    if (users->data(users->index(r, 0)).toString() == kAdmin) return ui->dbgUser->selectRow(r);
}

std::vector<std::string> TfmGavotrix::sourceFiles(const fs::path& folder) const {
  std::vector<std::string> names;
  // QDir matches name filters without regard to case, so "X.MDB" is listed too. A folder that
  // cannot be read gives an empty list.
  const QDir dir(QString::fromStdString(folder.string()));
  for (const QString& name :
       dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    names.push_back(name.toStdString());
  return names;
}

bool TfmGavotrix::openSourceTables(ImportSource&, std::string* error) {
  RowsSource* source = access(error);
  if (!source) return false;
  // OuvreBase has already replaced the former source, so a table pointer kept from an earlier
  // opening must not survive a failure here.
  table_ = nullptr;
  for (const std::string& name : source->tableNames()) {
    const QString lower = QString::fromStdString(name).toLower();
    // The first matching name in the source's order wins; a file holding both tables is read
    // through that one alone.
    if (lower == kPatientsTable || lower == kCardsTable) {
      table_ = source->rowsTable(name);
      cards_ = lower == kCardsTable;
      break;
    }
  }
  if (!table_) {
    platform::showMessage(kNotFound);
    // An empty error tells OuvreBase that the user has had the message, so it shows no second one.
    error->clear();
    return false;
  }
  ui->dbCountPat->setText(cards_ ? QString() : QString::number(table_->rowCount()));
  return true;
}

// The base wizard caps the bar at this maximum: with 100 cards it ends at 100 of 3300, and with
// 5000 it stays full from card 3300 on.
int TfmGavotrix::progressMaximum() const {
  return cards_ ? kCardsProgress : topLevelCount();
}

void TfmGavotrix::importTopLevel(int index) {
  if (cards_)
    ImportCard(index);
  else
    ImportPatient(index);
}

void TfmGavotrix::appendPatient(const std::vector<std::pair<std::string, Value>>& values,
                                const std::string& id) {
  Status s = tPat_->append();
  if (s.ok()) {
    s = tPat_->setValues({{"FLAG", Value("A")},
                          {"DATE_PAT", Value(QDate::currentDate())},
                          {"FK_USE", Value(userKey_)}});
    // After the first refused field the others are skipped, and postOrCancel receives that failure
    // instead of posting half a patient.
    for (const auto& [field, value] : values)
      if (s.ok()) s = tPat_->setValue(field, value);
    s = tPat_->postOrCancel(s);
  }
  if (!s.ok()) {
    // A table left in the middle of an append would hinder the next row, so it is brought back to
    // browsing before the failure is reported. The run itself goes on.
    if (tPat_->state() != Table::State::Browse) tPat_->cancel();
    return reportFailure(kErreurPatient, id, s.message());
  }
  countPatient();
}

void TfmGavotrix::ImportPatient(int row) {
  const std::string nom = text(*table_, row, "LastName");
  const std::string birthText = text(*table_, row, "DateOfBirth");
  QDate birth = defaultBirth();
  if (birthText.empty()) {
    report(nom + " " + kDateCompletee);
  } else if (const auto read = readTextDate(birthText, QDate::currentDate())) {
    birth = *read;
  } else {
    // Unlike an empty date, an unreadable one ends the whole run, and the base wizard then rolls
    // back the patients already appended.
    return stopRun("'" + birthText + "' n'est pas une date correcte");
  }
  std::string prenom = text(*table_, row, "FirstName");
  if (prenom.empty()) {
    // The surname stands in for a missing first name: "Durand" alone is looked up and stored as
    // "Durand Durand".
    prenom = nom;
    report(nom + kPrenomComplete);
  }
  // The lookup uses the completed values, the same ones that would be stored, so it has to come
  // after the defaults are filled in.
  if (tPat_->findKey({Value(nom), Value(prenom), Value(birth)})) {
    countExistingPatient();
    return report(nom + " " + prenom + kPatientExistant);
  }
  appendPatient({{"NOM", Value(nom)},
                 {"PRENOM", Value(prenom)},
                 {"BIRTHDT", Value(birth)},
                 {"SEXE", table_->value(row, "Sex")},
                 {"TELOFF", table_->value(row, "Telephone1Number")},
                 {"TELPRV", table_->value(row, "Telephone2Number")},
                 {"NOTE", table_->value(row, "Notes")},
                 {"POINTURE", Value(sizeText(table_->value(row, "FootSize"), kDefaultPointure))},
                 {"POIDS", Value(sizeText(table_->value(row, "Weight"), kDefaultPoids))},
                 {"TAILLE", Value(sizeText(table_->value(row, "Height"), kDefaultTaille))},
                 {"CLASSE", classeOf(birth)}},
                nom + " " + prenom);
}

void TfmGavotrix::ImportCard(int row) {
  const std::string card = text(*table_, row, "Nom");
  const Value birthValue = table_->value(row, "Date de naissance");
  QDate birth = datePartOf(birthValue);
  // A missing or unusable date takes the default and is reported; it does not stop the run as
  // unreadable text does in ImportPatient.
  if (birthValue.isNull() || !birth.isValid()) {
    birth = defaultBirth();
    report(card + " " + kDateCompletee);
  }
  // The card holds the surname and the first name together: the first name is the last
  // word.
  std::string nom = card, prenom;
  // "Le Goff Anne" is cut at its last blank into "Le Goff" and "Anne".
  if (const auto blank = card.rfind(' '); blank != std::string::npos) {
    nom = card.substr(0, blank);
    prenom = card.substr(blank + 1);
  } else {
    report(card + kPrenomComplete);
  }
  if (tPat_->findKey({Value(nom), Value(prenom), Value(birth)})) {
    countExistingPatient();
    return report(card + " " + kPatientExistant);
  }
  // The title is compared in lower case, so "Monsieur" and "MONSIEUR" both give M; whatever else
  // it holds, even nothing, gives F.
  const bool monsieur = QString::fromStdString(text(*table_, row, "Civilité")).toLower() ==
                        QStringLiteral("monsieur");
  // No foot size is read from a card, so the default is stored as it is. FLAG, DATE_PAT and FK_USE
  // are added by appendPatient.
  appendPatient({{"NOM", Value(nom)},
                 {"PRENOM", Value(prenom)},
                 {"BIRTHDT", Value(birth)},
                 {"SEXE", Value(monsieur ? "M" : "F")},
                 {"ADRESSE", table_->value(row, "Adresse1")},
                 {"CP", table_->value(row, "Code Postal")},
                 {"VILLE", table_->value(row, "Ville")},
                 {"TELOFF", table_->value(row, "Tél Prof")},
                 {"TELPRV", table_->value(row, "Tél Dom")},
                 {"NOTE", table_->value(row, "Mémo AM")},
                 {"POINTURE", Value(kDefaultPointure)},
                 {"POIDS", Value(sizeText(table_->value(row, "Poids"), kDefaultPoids))},
                 {"TAILLE", Value(sizeText(table_->value(row, "Taille"), kDefaultTaille))},
                 {"CLASSE", classeOf(birth)}},
                card);
}

}  // namespace harvel
