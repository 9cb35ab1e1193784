// TfmVardMain: the Patient page edits the current patient in place (New, Modify,
// Validate, Cancel and its field events); the Examen page hands the same buttons to the
// examination window.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "exchange/partner_programs.h"
#include "main_window/key_combo.h"
#include "main_window/patient_editing.h"
#include "main_window/patient_page_binding.h"
#include "main_window/tfm_vard_main.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "platform/prompt.h"
#include "records/tfm_examen.h"
#include "settings/acquisition_row.h"
#include "settings/tfm_options.h"
#include "shell/age_text.h"
#include "shell/changed_elsewhere.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/date_text.h"
#include "shell/long_lived.h"
#include "shell/masked_edit.h"
#include "shell/number_text.h"
#include "shell/plate_family.h"
#include "shell/small_dialog_texts.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/window_links.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// Runs the edit cycle of a patient record, from opening it to storing or dropping it.
// WirePatientPage binds the controls to the fields of tPat and connects the buttons. New and
// Modify put the table in insert or edit state before SetEditMode switches the page; Validate
// commits the typed text, checks it and posts it, and Cancel drops it. NewRecordPending, set when
// the edit starts, tells both of them whether the record is an added one. CurrentView decides
// whether a click concerns the patient or goes to TfmExamen.
constexpr const char* kRequiredFields = "Les champs en couleur sont obligatoires !";
constexpr const char* kBadWeight =
    "Format incorrect pour le poids du patient ... Corrigez S.V.P. !";
constexpr const char* kBadShoeSize =
    "Format incorrect pour la pointure du patient ... Corrigez S.V.P. !";
constexpr const char* kBadHeight =
    "Format incorrect pour la taille du patient ... Corrigez S.V.P. !";
constexpr const char* kBadBirthDate =
    "Format incorrect pour la date de naissance du patient ... Corrigez S.V.P. !";
constexpr const char* kDuplicatePatient =
    "Patient existant ... Annuler les modifications et rechercher le patient !";
constexpr const char* kNoBirthDate = "01/01/1900";
const QDate kPlaceholderBirth(1900, 1, 1);
constexpr int kAdult = 1, kChild = 0;
constexpr int kBackspace = 8;

}  // namespace

// --- Wiring ---

void TfmVardMain::WirePatientPage() {
  // Without an open patient table nothing below is connected and patientPage_ is not created,
  // which is why the other methods test it before use.
  if (data_ == nullptr || !data_->tPat.isOpen()) return;
  const PatientPageWidgets& p = widgets_.patient;
  // Control and field; the profession is shown by name, not bound.
  patientPage_ = std::make_unique<PatientPageBinding>(
      std::initializer_list<PatientPageBinding::BoundField>{{p.T_NO, "PK_PAT"},
                                                            {p.T_DateCreat, "DATE_PAT"},
                                                            {p.T_Pat_Use, "FK_USE"},
                                                            {p.T_Nom, "NOM"},
                                                            {p.T_Prenom, "PRENOM"},
                                                            {p.T_Sex, "SEXE"},
                                                            {p.T_BirthDT, "BIRTHDT"},
                                                            {p.T_LieuNais, "BIRTHPLACE"},
                                                            {p.T_Pointure, "POINTURE"},
                                                            {p.T_Taille, "TAILLE"},
                                                            {p.T_Poids, "POIDS"},
                                                            {p.T_TelPrv, "TELPRV"},
                                                            {p.T_TelOff, "TELOFF"},
                                                            {p.T_Adresse, "ADRESSE"},
                                                            {p.T_CP, "CP"},
                                                            {p.T_Ville, "VILLE"},
                                                            {p.T_Mobile, "MOBILE"},
                                                            {p.T_Mail, "MAIL"},
                                                            {p.TM_Note, "NOTE"}},
      data_->tPat);
  const ExamPageWidgets& e = widgets_.exam;
  // FK_USE holds a key, so the list is filled with the users' keys together with their names.
  p.T_Pat_Use->Fill(data_->tUser, "PK_USE", "NOM");
  FillComboWithNames(*p.T_Prof, data_->tProf, "Prof");
  // Passing this as context makes Qt drop the connection when the main window is destroyed.
  const auto click = [this](QAbstractButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  // Both pages share one handler, which finds out from CurrentView whose button was clicked. The
  // delete buttons below pass their target instead.
  for (QAbstractButton* button : {p.B_Pat_Modif, e.B_Exa_Modif})
    click(button, [this] { B_ModifClick(); });
  for (QAbstractButton* button : {p.B_Pat_OK, e.B_Exa_OK})
    click(button, [this] { B_ValidClick(); });
  for (QAbstractButton* button : {p.B_Pat_Cancel, e.B_Exa_Cancel})
    click(button, [this] { B_CancelClick(); });
  click(p.B_Pat_Del, [this] { B_DeleteClick(kDeletePatient); });
  click(e.B_Exa_Del, [this] { B_DeleteClick(kDeleteExam); });
  click(widgets_.acquisition.B_Mes_Del, [this] { B_DeleteClick(kDeleteMeasure); });
  click(e.B_Notes, [this] { B_NotesClick(); });
  click(e.B_Exa_Docs, [this] { B_Exa_DocsClick(); });
  click(p.B_Pat_Print, [this] { B_Pat_PrintClick(); });
  click(p.B_ListPat_Print, [this] { B_ListPat_PrintClick(); });
  click(e.B_Exa_Print, [this] { B_Exa_PrintClick(); });
  patientPage_->OnExit(p.T_Prof, [this] { T_ProfExit(); });
  patientPage_->OnExit(p.T_CP, [this] { T_CPExit(); });
  patientPage_->OnExit(p.T_Ville, [this] { T_VilleExit(); });
  patientPage_->OnExit(p.T_BirthDT, [this] { T_BirthDTExit(); });
  patientPage_->FilterKeys(p.T_Sex, &TfmVardMain::T_SexKeyPress);
  patientPage_->OnRightClick(p.B_Pat_Print, [this] { B_Pat_PrintMouseDown(Qt::RightButton); });
  // The patient popup of the page.
  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("PopPatient"));
  QAction* copy = popup->addAction(QStringLiteral("Copier dans le presse papier"));
  copy->setObjectName(QStringLiteral("PopCopyClip"));
  connect(copy, &QAction::triggered, this, [this] { PopCopyClipClick(); });
  QWidget* page = Page(kPagePatient);
  // With this policy Qt reports a right click through the signal connected below. The signal gives
  // a position within the page while popup expects screen coordinates, hence mapToGlobal.
  page->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page, &QWidget::customContextMenuRequested, this,
          [popup, page](const QPoint& at) { popup->popup(page->mapToGlobal(at)); });
}

// --- New, Modify ---

void TfmVardMain::NewPatient() {
  if (data_ == nullptr) return;
  db::Table& patients = data_->tPat;
  // Remembers the current patient before append leaves its row, so that B_CancelClick can return
  // to it. The reset comes first: with no current row, a key from an earlier New must not remain.
  SavedPatientPosition.reset();
  if (HasCurrentRow(patients)) SavedPatientPosition = patients.value("PK_PAT").asInt64();
  if (const db::Status s = patients.append(); !s) {
    ShowDatabaseFailure(config_, kPatientNotCreated, s);
    return;
  }
  if (const db::Status s = patients.setValues(
          {{"DATE_PAT", db::Value(QDate::currentDate())}, {"FK_USE", db::Value(LoggedUserKey())}});
      !s) {
    // Ends the insert just begun, so that the table is not left in insert state while the page is
    // not in edit mode.
    patients.cancel();
    ShowDatabaseFailure(config_, kPatientNotCreated, s);
    return;
  }
  // Set once the insert and its first values have been accepted; a refusal above returns with the
  // flag unchanged.
  NewRecordPending = true;
  SetEditMode(true, kPagePatient);
  widgets_.patient.T_Nom->setFocus();
}

void TfmVardMain::B_ModifClick() {
  if (data_ == nullptr || !mesures_) return;
  // From here on, Validate and Cancel treat the record as an existing one, whichever page is
  // edited.
  NewRecordPending = false;
  switch (mesures_->CurrentView) {
    case kPagePatient: {
      // Declining the question returns before edit(), so neither the table nor the page changes
      // state.
      if (PatientFromOutside() && !Confirm(QString::fromUtf8(kOutsidePatientQuestion))) return;
      // The table must accept the edit before the page is opened for typing; otherwise the user
      // would type into a record that cannot take the input.
      if (const db::Status s = data_->tPat.edit(); !s) {
        ShowDatabaseFailure(config_, kPatientNotSaved, s);
        return;
      }
      SetEditMode(true, kPagePatient);
      widgets_.patient.T_Nom->setFocus();
      break;
    }
    case kPageExamen:
      if (auto* exam = LongLived<TfmExamen>()) exam->ModifieExamen();
      break;
    default:
      break;
  }
}

// --- Validate ---

void TfmVardMain::B_ValidClick() {
  // Each check that fails before the post returns with the record still being edited, so the user
  // can correct the field and validate again.
  if (data_ == nullptr || !mesures_) return;
  if (mesures_->CurrentView == kPageExamen) {
    // Taking the focus to the page makes the field being typed in lose it, so its exit event runs
    // before the examination is validated.
    Page(kPageExamen)->setFocus();
    if (auto* exam = LongLived<TfmExamen>()) exam->ValideExamen(NewRecordPending);
    return;
  }
  if (mesures_->CurrentView != kPagePatient || !patientPage_) return;
  db::Table& patients = data_->tPat;
  // Outside edit and insert state there is nothing to post, and the click is ignored.
  const auto state = patients.state();
  if (state != db::Table::State::Edit && state != db::Table::State::Insert) return;
  // The text lambda reads the record, not the controls, so the typed values must get there before
  // the checks.
  patientPage_->Commit();
  const auto text = [&](const char* field) { return patients.value(field).asString(); };
  MaskedEdit* birth = widgets_.patient.T_BirthDT;
  // 1. What must be typed.
  bool missing = text("NOM").empty() || text("PRENOM").empty();
  // The reduced interface of the single plate asks only for the names.
  if (config_.PlateFamily != PlateFamilyCode::Single)
    missing = missing || text("POIDS").empty() || text("POINTURE") == kEmptyShoeSizeMask ||
              text("TAILLE") == kEmptyHeightMask || birth->isEmptyMask();
  // Shoe size and height are masked inputs: with nothing typed they hold the bare mask, so they
  // were compared with it above and not with an empty text.
  if (missing) {
    ShowMessage(config_, kRequiredFields);
    return;
  }
  // 2. The fields' exit events run before the checks go on.
  Page(kPagePatient)->setFocus();
  // 3.-5. Weight, shoe size and height read as numbers of 0 or more.
  const auto readNumber = [&](const char* field, const char* badFormat) -> std::optional<float> {
    // The message is shown here, so an empty result just tells the caller to stop.
    const std::optional<float> value = NonNegativeNumber(text(field));
    if (!value) ShowMessage(config_, badFormat);
    return value;
  };
  const std::optional<float> weight = readNumber("POIDS", kBadWeight);
  if (!weight) return;
  QLabel* weightWarning = widgets_.patient.lWeight;
  // A weight of 0 is accepted after a confirmation, and the warning then stays beside the field; a
  // weight such as 70 clears it.
  if (*weight != 0) {
    weightWarning->clear();
  } else {
    if (!Confirm(MissingWeightWarning())) return;
    weightWarning->setText(MissingWeightWarning());
  }
  // Called for the check and its message; the number itself is not used. An empty mask is let
  // through, since step 1 does not require these two fields on the single plate.
  if (text("POINTURE") != kEmptyShoeSizeMask && !readNumber("POINTURE", kBadShoeSize)) return;
  if (text("TAILLE") != kEmptyHeightMask && !readNumber("TAILLE", kBadHeight)) return;
  // A birth date that does not read would be lost when stored.
  if (!birth->isEmptyMask() && !birth->date()) {
    ShowMessage(config_, kBadBirthDate);
    return;
  }
  // A refused write is reported as a refused post is: nothing is stored and the edit
  // stays open.
  db::Status written;
  // 6. No birth date: the placeholder day.
  if (birth->isEmptyMask()) written = patients.setValue("BIRTHDT", db::Value(kPlaceholderBirth));
  // 7. Adults are older than the adult age.
  const QDate born = patients.value("BIRTHDT").asDate();
  // A patient without a birth date counts here as born on 1 January 1900, because the placeholder
  // was written before the date was read. The comparison is strict: with AgeAdulte at 18, an age
  // of 18 stores kChild and 19 stores kAdult.
  if (written)
    written = patients.setValue(
        "CLASSE",
        db::Value(
            int64_t{AgeInYears(born, QDate::currentDate()) > config_.AgeAdulte ? kAdult : kChild}));
  // 8. The profession typed, when the list knows it.
  const std::string profession = widgets_.patient.T_Prof->currentText().toStdString();
  // A profession missing from the list is no error: FK_PRO keeps its value.
  if (written && data_->tProf.locate("Nom", db::Value(profession), true))
    written = patients.setValue("FK_PRO", data_->tProf.value("PK_PRO"));
  // 9. Added, or modified after an exchange.
  if (written && NewRecordPending)
    written = patients.setValue("FLAG", db::Value(std::string("A")));
  else if (written && text("FLAG") == "V")
    written = patients.setValue("FLAG", db::Value(std::string("M")));
  // Each write above runs while the earlier ones succeeded, so this is the status of the first
  // refusal. In FLAG, a new record gets A and an existing one changes from V to M; an A that is
  // modified stays A.
  if (!written) {
    ShowDatabaseFailure(config_, kPatientNotSaved, written);
    return;
  }
  // 10.-11. Stored; a patient who exists already keeps the edit open.
  if (const db::Status s = patients.post(); !s) {
    // A record changed by someone else is the one refusal that can end the edit. After a duplicate
    // or another failure the page stays in edit mode with the typed values.
    if (ChangedElsewhere(s))
      ReloadChangedPatient(AskReloadChangedRecord(config_, kThisPatient));
    else if (s.code() == db::ErrorCode::KeyViolation)
      ShowMessage(config_, kDuplicatePatient);
    else
      ShowDatabaseFailure(config_, kPatientNotSaved, s);
    return;
  }
  SetEditMode(false, kPagePatient);
  // Comes after the post: with the table out of edit state, the age is worked out from the stored
  // birth date.
  ShowPatientAge();
  // 13. A new patient goes on to a new examination.
  if (NewRecordPending) {
    NotifyShoeSizeProgram(*data_, config_, 'A');
    LoadCurrentMeasure(1);
    mesures_->CurrentView = kPageExamen;
    activatePage(kPageExamen);
    // Clicks the page's own button, so the examination begins the same way as when the user asks
    // for it. The page and CurrentView are switched first.
    widgets_.exam.B_Exa_New->click();
  } else {
    NotifyShoeSizeProgram(*data_, config_, 'M');
  }
}

// Another workstation saved the patient first: its record is shown again, to be edited
// anew or left.
void TfmVardMain::ReloadChangedPatient(bool editAgain) {
  db::Table& patients = data_->tPat;
  // What was typed is dropped before the record is opened again.
  patients.cancel();
  // A refused edit() is treated like the answer no: the record is shown and edit mode ends.
  const bool editing = editAgain && patients.edit().ok();
  // The controls are refreshed after the edit is reopened. Profession and age are not bound
  // fields, so they need their own calls.
  patientPage_->Follow();
  ShowProfessionOfPatient();
  ShowPatientAge();
  if (!editing) SetEditMode(false, kPagePatient);
}

// --- Cancel ---

void TfmVardMain::B_CancelClick() {
  if (data_ == nullptr || !mesures_) return;
  const int page = mesures_->CurrentView;
  if (page == kPagePatient && patientPage_) {
    // The field being typed in loses the focus while its record is still open. After the cancel,
    // its exit event would meet the record shown next.
    Page(kPagePatient)->setFocus();
    data_->tPat.cancel();
    // An abandoned new patient gives way to the one shown before it. A cancelled modification
    // stays on its own row, and so does a New begun on an empty table, which saved no position.
    if (NewRecordPending && SavedPatientPosition) {
      data_->tPat.locate("PK_PAT", db::Value(*SavedPatientPosition));
      SavedPatientPosition.reset();
    }
    patientPage_->Follow();
    ShowProfessionOfPatient();
    ShowPatientAge();
  } else if (page == kPageExamen) {
    Page(kPageExamen)->setFocus();
    if (auto* exam = LongLived<TfmExamen>()) exam->AnnuleExamen(NewRecordPending);
  } else {
    // Other pages have no edit to cancel, so their edit mode is left alone.
    return;
  }
  SetEditMode(false, page);
}

// --- Field events ---

void TfmVardMain::T_ProfExit() {
  if (data_ == nullptr) return;
  QComboBox* professions = widgets_.patient.T_Prof;
  const QString typed = professions->currentText();
  db::Table& prof = data_->tProf;
  // An empty text or a known profession needs no question; the key is stored later, by
  // B_ValidClick.
  if (!typed.isEmpty() && !prof.findKey({db::Value(typed.toStdString())})) {
    const QString question = QStringLiteral("Ajout de la profession : \"%1\"").arg(typed);
    if (Confirm(question)) {
      // Each step runs if the one before it succeeded, and a failure at any of them cancels the
      // insert and is reported once.
      db::Status s = prof.append();
      if (s) s = prof.setValue("Nom", db::Value(typed.toStdString()));
      if (s) s = prof.post();
      if (!s) {
        prof.cancel();
        ShowDatabaseFailure(config_, kListNotSaved, s);
      }
      // Refilling can change the text shown, so the typed profession is put back afterwards, even
      // when the list could not be saved.
      FillComboWithNames(*professions, prof, "Prof");
      professions->setCurrentText(typed);
    } else {
      // Refused: the typed text gives way to the profession stored for the patient.
      ShowProfessionOfPatient();
    }
  }
  Page(kPagePatient)->setFocus();
}

void TfmVardMain::T_CPExit() {
  if (data_ == nullptr || !patientPage_) return;
  // recupListeVilles receives the combo box but no postal code, so the typed code is put in the
  // record first.
  patientPage_->Commit();
  QComboBox* towns = widgets_.patient.T_Ville;
  // Kept because filling the list can replace the text.
  const QString typed = towns->currentText();
  data_->recupListeVilles(*towns);
  if (towns->count() == 0) {
    towns->setCurrentText(typed);  // no town known for the code: the one typed stays
    return;
  }
  towns->setCurrentIndex(0);
  // The first town of the list has just replaced the typed one, and the record must follow. Fields
  // can be set while the table is in edit or insert state; otherwise the change stays on the
  // screen.
  if (IsEditing(data_->tPat)) {
    if (const db::Status s =
            data_->tPat.setValue("VILLE", db::Value(towns->currentText().toStdString()));
        !s)
      ShowDatabaseFailure(config_, kPatientNotSaved, s);
  }
}

void TfmVardMain::T_VilleExit() {
  if (data_ == nullptr || !patientPage_) return;
  patientPage_->Commit();
  const std::string town = widgets_.patient.T_Ville->currentText().toStdString();
  if (town.empty()) return;  // no town named, nothing to remember
  // Code and town are passed both as record values and as the texts shown; the Commit above brings
  // the record up to date with the controls.
  AddTownWhenNew(*data_, data_->tPat.value("CP"), data_->tPat.value("VILLE"),
                 widgets_.patient.T_CP->text().toStdString(), town);
}

void TfmVardMain::T_BirthDTExit() {
  if (patientPage_) patientPage_->Commit();
  ShowPatientAge();
}

// Backspace arrives as character 8 and has to be let through by name, or a wrong letter could not
// be erased. Besides it, the full stop and F or M in either case are accepted.
bool TfmVardMain::T_SexKeyPress(QChar key) {
  return key.unicode() == kBackspace || QStringLiteral(".FMfm").contains(key);
}

// --- Read-outs ---

void TfmVardMain::ShowPatientAge() {
  QString age;
  if (data_ != nullptr) {
    // During an edit the typed date counts, before it is stored. An empty mask and a date that
    // does not read both reach AgeText as no date.
    if (const MaskedEdit* birth = widgets_.patient.T_BirthDT; IsEditing(data_->tPat)) {
      age = birth->isEmptyMask() ? AgeText(std::nullopt, QDate::currentDate())
                                 : AgeText(birth->date(), QDate::currentDate());
    } else {
      const db::Value born = data_->tPat.value("BIRTHDT");
      age = AgeText(born.isNull() ? std::nullopt : std::optional<QDate>(born.asDate()),
                    QDate::currentDate());
    }
  }
  widgets_.patient.lPatAge->setText(age);
  // The examination window shows the same age; its label is looked up by name and skipped when it
  // is not found.
  if (auto* exam = LongLived<TfmExamen>())
    if (auto* label = exam->findChild<QLabel*>(QStringLiteral("lExaAge"))) label->setText(age);
}

// The profession is not bound to the record, so this has to be called when another patient is
// shown. A null key, or one missing from the list, empties the text.
void TfmVardMain::ShowProfessionOfPatient() {
  if (data_ == nullptr) return;
  const db::Value key = data_->tPat.value("FK_PRO");
  QString name;
  if (!key.isNull() && data_->tProf.locate("PK_PRO", key))
    name = QString::fromStdString(data_->tProf.value("Nom").asString());
  widgets_.patient.T_Prof->setCurrentText(name);
}

// Depends on the Link setting as well as on the record: with Link off, a patient whose FLAG1 is 1
// is modified without a question.
bool TfmVardMain::PatientFromOutside() const {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->Link && data_ != nullptr &&
         data_->tPat.value("FLAG1").asInt() == 1;
}

// --- Clipboard ---

void TfmVardMain::PopCopyClipClick() {
  // Without a current patient the clipboard keeps its content.
  if (data_ == nullptr || !HasCurrentRow(data_->tPat)) return;
  const auto field = [this](const char* name) {
    return QString::fromStdString(data_->tPat.value(name).asString());
  };
  const PatientPageWidgets& p = widgets_.patient;
  const auto caption = [](const QLabel* label) { return label->text(); };
  // Tested for null before it is formatted, so a missing date leaves an empty value after its
  // caption.
  const db::Value born = data_->tPat.value("BIRTHDT");
  const QString birth = born.isNull()
                            ? QString()
                            : QString::fromStdString(FormatDate(
                                  born.asDate(), MaskDateFormat(config_.ShortDateFormat)));
  // Captions and units are read from the page's labels, so the copied text uses the same words as
  // the page. An empty field keeps its line.
  const QStringList lines = {
      field("NOM") + " " + field("PRENOM"),
      field("ADRESSE"),
      field("CP") + " " + field("VILLE"),
      caption(p.lPatTel) + " " + caption(p.lPatPrive) + " : " + field("TELPRV"),
      caption(p.lPatTel) + " " + caption(p.lPatBureau) + " : " + field("TELOFF"),
      caption(p.lPatDateNais) + " : " + birth,
      caption(p.lPatLieuNais) + " : " + field("BIRTHPLACE"),
      caption(p.lPatPoids) + " : " + field("POIDS") + " " + caption(p.lPatKG),
      caption(p.lPatTaille) + " : " + field("TAILLE") + " " + caption(p.lPatm),
      caption(p.lPatPointure) + " : " + field("POINTURE")};
  // The clipboard receives the text as the memo holds it, so the two agree.
  QPlainTextEdit* memo = p.ClipMemo;
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  memo->selectAll();
  QApplication::clipboard()->setText(memo->toPlainText());
}

}  // namespace vard99
