// TfmExamen's four entry points: a new examination, a change, its validation with the
// checks of the patient's weight, shoe size and height, and its cancelling.
#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QTabWidget>

#include "measurements/t_mesures.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/record_fields.h"
#include "records/tfm_examen.h"
#include "settings/acquisition_row.h"
#include "settings/tfm_options.h"
#include "shell/changed_elsewhere.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/main_window_link.h"
#include "shell/masked_text.h"
#include "shell/named_controls.h"
#include "shell/number_text.h"
#include "shell/plate_family.h"
#include "shell/small_dialog_texts.h"
#include "shell/tf_data.h"
#include "shell/vard_application.h"
#include "ui_tfm_examen.h"

namespace vard99 {

namespace db = platform::db;

namespace {

const char* const kBadWeight = "Format incorrect pour le poids du patient ... Corrigez S.V.P. !";
const char* const kBadShoeSize =
    "Format incorrect pour la pointure du patient ... Corrigez S.V.P. !";
const char* const kBadHeight = "Format incorrect pour la taille du patient ... Corrigez S.V.P. !";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmExamen", text);
}

// A typed number, or nothing when it is not one.
std::optional<double> Number(const QString& text) {
  try {
    return SafeStrToFloat(text.trimmed().toStdString());
  } catch (const ConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

int TfmExamen::CurrentView() const {
  const MainWindowLink* main = MainWindow();
  return main != nullptr && main->Mesures() != nullptr ? int{main->Mesures()->CurrentView}
                                                       : int{kPageExamen};
}

void TfmExamen::FocusExamToolBar() {
  if (auto* bar = footprint::MainBarOf(MainBar::Examination)) bar->setFocus();
}

void TfmExamen::Fail(const QString& message) {
  platform::showMessage(message.toStdString());
}

void TfmExamen::NouvelExamen() {
  db::Table& patient = data_.tPat;
  db::Table& exam = data_.tExa;
  if (!patient.isOpen() || patient.eof()) return;
  // The patient row is held until the examination is validated or cancelled.
  if (!patient.edit()) return;
  db::Status s = exam.append();
  if (s) s = exam.setValue("DATE_EXA", db::Value(QDate::currentDate()));
  for (const char* field : {"POIDS", "TAILLE", "POINTURE", "CLASSE"})
    if (s) s = exam.setValue(field, patient.value(field));
  if (s) s = exam.setValue("FK_USE", db::Value(LoggedUserKey()));
  // Posted at once: the examination has its key from now on.
  if (s) s = exam.post();
  if (s) s = exam.edit();
  if (s) {
    s = data_.tBilan.append();
    if (s) s = data_.tBilan.setValue("FK_EXA", exam.value("PK_EXA"));
  }
  if (!s) {
    data_.tBilan.cancel();
    exam.cancel();
    patient.cancel();
    Fail(QString::fromStdString(LoggedFailure(kExamNotCreated, s)));
    return;
  }
  if (MainWindowLink* main = MainWindow()) {
    main->SetEditMode(true, CurrentView());
    if (main->PC_PAGE()->currentIndex() == kPageExamen) ui_->T_Intitule2->setFocus();
  }
}

void TfmExamen::ModifieExamen() {
  db::Table& exam = data_.tExa;
  if (!exam.isOpen() || exam.isEmpty()) return;
  db::Status s = exam.edit();
  if (s && data_.tBilan.isEmpty()) {
    s = data_.tBilan.append();
    if (s) s = data_.tBilan.setValue("FK_EXA", exam.value("PK_EXA"));
  } else if (s) {
    s = data_.tBilan.edit();
  }
  if (!s) {
    data_.tBilan.cancel();
    exam.cancel();
    Fail(QString::fromStdString(LoggedFailure(kExamNotSaved, s)));
    return;
  }
  if (MainWindowLink* main = MainWindow()) main->SetEditMode(true, CurrentView());
  ui_->T_Pointure2->setFocus();
}

bool TfmExamen::CheckedValues(double& weight) {
  const bool singlePlate = config_.PlateFamily == PlateFamilyCode::Single;
  const std::optional<double> kg = Number(ui_->T_Poids2->text());
  if (!kg) {
    Fail(Tr(kBadWeight));
    return false;
  }
  ui_->lWeight->setText(*kg == 0 && singlePlate ? MissingWeightWarning() : QString());
  if ((*kg == 0 && !singlePlate) || *kg < 0) {
    Fail(Tr(kBadWeight));
    return false;
  }
  weight = *kg;
  if (IsEmptyMaskText(*ui_->T_Pointure2)) {
    if (!singlePlate) {
      Fail(Tr(kBadShoeSize));
      return false;
    }
  } else {
    const std::optional<double> size = Number(MaskedText(*ui_->T_Pointure2));
    if (!size || (*size == 0 && !singlePlate) || *size < 0) {
      Fail(Tr(kBadShoeSize));
      return false;
    }
  }
  const std::optional<double> height = Number(MaskedText(*ui_->T_Taille2));
  if (!height || (*height == 0 && !singlePlate) || *height < 0) {
    Fail(Tr(kBadHeight));
    return false;
  }
  return true;
}

// The key of the row named by the list's text, whatever its letter case; a name that
// is not in the table keeps the stored key.
db::Status TfmExamen::TakeReference(const char* list, db::Table& table, const char* keyField,
                                    const char* examField) {
  const QString name = control<QComboBox>(list)->currentText();
  if (name.isEmpty() || !table.isOpen()) return {};
  if (table.locate("NOM", db::Value(name.toStdString()), true))
    return data_.tExa.setValue(examField, table.value(keyField));
  return {};
}

bool TfmExamen::ValideExamen(bool isNew) {
  db::Table& exam = data_.tExa;
  if (!Editing(exam)) return false;
  // What is typed in the field that had the focus counts, as for the others.
  CommitEditors(examMapper_);
  CommitEditors(bilanMapper_);
  double weight = 0;
  if (!CheckedValues(weight)) return false;
  db::Status s = TakeReference("T_Path", data_.tPath, "PK_PTH", "FK_PTH");
  if (s) s = TakeReference("T_Pres", data_.tPres, "PK_PRE", "FK_PRE");
  // Another workstation's save of the examination refuses this one before its
  // assessment is stored.
  if (s) s = exam.unchangedSinceEdit();
  if (s && Editing(data_.tBilan)) s = data_.tBilan.post();
  if (s) s = exam.post();
  if (ChangedElsewhere(s)) {
    ReloadChangedExam(AskReloadChangedRecord(config_, kThisExam));
    return false;
  }
  if (!s) {
    Fail(QString::fromStdString(LoggedFailure(kExamNotSaved, s)));
    return false;
  }
  MainWindowLink* main = MainWindow();
  if (main != nullptr) main->SetEditMode(false, CurrentView());
  data_.tPat.cancel();
  if (isNew) {
    if (config_.AcquisitionsEnabled) NewExamOnAcquisitionPage();
  } else {
    PropagateToAcquisitions(weight);
  }
  return true;
}

void TfmExamen::ReloadChangedExam(bool editAgain) {
  data_.tBilan.cancel();
  data_.tExa.cancel();
  (void)data_.tBilan.refresh();
  ShowStoredName("T_Pres", data_.tPres, "PK_PRE", "FK_PRE");
  ShowStoredName("T_Path", data_.tPath, "PK_PTH", "FK_PTH");
  if (editAgain) {
    ModifieExamen();
    if (Editing(data_.tExa)) return;
  }
  data_.tPat.cancel();
  if (MainWindowLink* main = MainWindow()) main->SetEditMode(false, CurrentView());
}

void TfmExamen::NewExamOnAcquisitionPage() {
  MainWindowLink* main = MainWindow();
  if (main != nullptr) {
    // The examination has no measurement yet: the loaded ones go.
    main->LoadCurrentMeasure(1);
    if (CurrentView() == kPageExamen) {
      main->activatePage(kPageAcquisition);
      if (main->Mesures() != nullptr) main->Mesures()->CurrentView = kPageAcquisition;
      // A new measurement starts at once and runs to its end.
      main->B_NewClick();
    }
  }
  // The patient takes the examination's values.
  db::Table& patient = data_.tPat;
  if (!patient.edit()) return;
  db::Status written;
  for (const char* field : {"POIDS", "TAILLE", "POINTURE", "CLASSE"})
    if (written) written = patient.setValue(field, data_.tExa.value(field));
  if (const db::Status s = patient.postOrCancel(written); !s)
    Fail(QString::fromStdString(LoggedFailure(kExamNotSaved, s)));
}

void TfmExamen::PropagateToAcquisitions(double weight) {
  MainWindowLink* main = MainWindow();
  TMesures* model = main != nullptr ? main->Mesures() : nullptr;
  if (model == nullptr) return;
  db::Table& measures = data_.tMes;
  const std::vector<db::Condition> filter = measures.filter();
  const db::Value current = measures.isEmpty() ? db::Value() : measures.value("PK_MES");
  // Every kind, but only when the current slot holds a measurement of this examination
  // (the measurement cursor already keeps to the current examination).
  const int64_t slotExam = model->Slot(model->CurrentSlot).ExamKey;
  if (!measures.setFilter({{"FK_EXA", db::Condition::Op::Equal, db::Value(slotExam)}})) return;
  const db::Value typePatient = data_.tExa.value("CLASSE");
  const db::Value shoeSize = data_.tExa.value("POINTURE");
  const db::Value height = data_.tExa.value("TAILLE");
  const auto postureValues = [&](db::Table& posture) {
    if (!posture.edit()) return;
    // A refused row keeps its old values; the others still take theirs.
    (void)posture.postOrCancel(posture.setValues(
        {{"TypePatient", typePatient}, {"Pointure", shoeSize}, {"Taille", height}}));
  };
  for (db::Status m = measures.first(); m && !measures.eof(); m = measures.next()) {
    if (KindFromStored(measures.value("TYPE").asString()) == MeasureKind::Imported) {
      // An outside program's measurement points straight at a posture row, not at an
      // acquisition: only that posture row takes the values.
      db::Table posture(data_.DB);
      if (posture.openOnFields("Posturo", {"ID_Acq"}) &&
          posture.setRange({measures.value("FK_DAT")}, {measures.value("FK_DAT")}) &&
          !posture.isEmpty())
        postureValues(posture);
      continue;
    }
    db::Table& acquisition = data_.tData;
    if (acquisition.isEmpty() || !acquisition.edit()) continue;
    if (!acquisition.postOrCancel(acquisition.setValue("Poids", db::Value(weight)))) continue;
    if (!data_.tPosturo.isEmpty()) postureValues(data_.tPosturo);
  }
  // Should the filter stay, the cursor keeps to this examination's rows, shown below.
  (void)measures.setFilter(filter);
  if (!current.isNull()) measures.locate("PK_MES", current);
  main->LoadCurrentMeasure(model->LoadedCount);
}

void TfmExamen::AnnuleExamen(bool isNew) {
  data_.tBilan.cancel();
  db::Table& exam = data_.tExa;
  exam.cancel();
  // The new examination was posted at once: it goes with what hangs on it.
  if (isNew && !exam.isEmpty()) {
    if (const db::Status s = exam.remove(); !s)
      Fail(QString::fromStdString(LoggedFailure(kExamNotDeleted, s)));
  }
  data_.tPat.cancel();
  ShowStoredName("T_Pres", data_.tPres, "PK_PRE", "FK_PRE");
  ShowStoredName("T_Path", data_.tPath, "PK_PTH", "FK_PTH");
}

}  // namespace vard99
