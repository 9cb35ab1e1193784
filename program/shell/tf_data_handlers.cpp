// The read-outs of the main and examination windows that follow the current patient
// and examination. They are reached through the application object and left alone
// while their windows, or the New button that shows they are ready, are missing or
// disabled.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "shell/age_text.h"
#include "shell/configuration.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "shell/plate_family.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr const char* kMainWindow = "TfmVardMain";
constexpr const char* kExamWindow = "TfmExamen";
// The day a date counts from in the library (its day 0).
const QDate kDayZero(1899, 12, 30);

bool Enabled(QWidget* window, const char* button) {
  auto* b = window != nullptr ? window->findChild<QWidget*>(button) : nullptr;
  return b != nullptr && b->isEnabled();
}

// Shows a text in a read-out, whatever control holds it.
void Show(QWidget* window, const char* name, const QString& text) {
  QWidget* w = window != nullptr ? window->findChild<QWidget*>(name) : nullptr;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->isEditable())
      combo->setEditText(text);
    else
      combo->setCurrentIndex(combo->findText(text));
  }
}

// The warning when pressures cannot be computed for want of a weight.
QString WeightWarning(const std::string& weight, PlateFamilyCode plateFamily) {
  if (plateFamily != PlateFamilyCode::Single) return {};
  float kg = 0;
  try {
    kg = SafeStrToFloat(weight);
  } catch (const ConvertError&) {
    kg = 0;  // a weight that is not a number is no weight
  }
  if (kg != 0) return {};
  return QCoreApplication::translate(
      "TF_Data",
      "Attention ! Le poids n'est pas renseigné, les valeurs relatives aux pressions ne seront "
      "pas calculées.");
}

// A reference row's name by its key; empty when there is none.
QString NameByKey(db::Table& table, const char* keyField, const db::Value& key,
                  const char* nameField) {
  if (key.isNull() || !table.locate(keyField, key)) return {};
  return QString::fromStdString(table.field(nameField).asString());
}

}  // namespace

double LibraryDate(const QDate& date) {
  return date.isValid() ? static_cast<double>(kDayZero.daysTo(date)) : 0.0;
}

void TF_Data::sPatDataChange() {
  QWidget* main = WindowNamed(kMainWindow);
  if (!Enabled(main, "B_Pat_New")) return;
  Show(main, "T_Prof", NameByKey(tProf, "PK_PRO", tPat.value("FK_PRO"), "Nom"));
  recupListeVilles();
  const db::Value birth = tPat.value("BIRTHDT");
  const QString age = AgeText(birth.isNull() ? std::nullopt : std::optional<QDate>(birth.asDate()),
                              QDate::currentDate());
  Show(main, "lPatAge", age);
  Show(WindowNamed(kExamWindow), "lExaAge", age);
  Show(main, "lWeight", WeightWarning(tPat.value("POIDS").asString(), config_.PlateFamily));
}

void TF_Data::sExaDataChange() {
  QWidget* main = WindowNamed(kMainWindow);
  QWidget* exam = WindowNamed(kExamWindow);
  if (exam == nullptr || !Enabled(main, "B_Exa_New")) return;
  Show(exam, "T_Pres", NameByKey(tPres, "PK_PRE", tExa.value("FK_PRE"), "NOM"));
  Show(exam, "T_Path", NameByKey(tPath, "PK_PTH", tExa.value("FK_PTH"), "NOM"));
  Show(exam, "lWeight", WeightWarning(tExa.value("POIDS").asString(), config_.PlateFamily));
  VDSetDateAcqui(LibraryDate(tExa.value("DATE_EXA").asDate()));
  Show(main, "B_Exa_Docs", tExa.value("FLAG1").asInt() >= 1 ? QStringLiteral("*") : QString());
}

// The towns of the current patient's post code, into the main window's city list.
void TF_Data::recupListeVilles() {
  if (auto* towns = NamedControlOf<QComboBox>(WindowNamed(kMainWindow), "T_Ville"))
    recupListeVilles(*towns);
}

void TF_Data::recupListeVilles(QComboBox& towns) {
  Query.close();
  Query.setSql("SELECT \"NOM_Ville\" FROM \"Ville\" WHERE \"CP\" = ?");
  Query.setParams({tPat.value("CP")});
  if (Query.open()) {
    towns.clear();
    for (Query.first(); !Query.eof(); Query.next())
      towns.addItem(QString::fromStdString(Query.value(0).asString()));
  }
  Query.close();
}

}  // namespace vard99
