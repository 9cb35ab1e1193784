/*
 * Edits one appointment together with its patient, through two tables of its own, tRdv_ and
 * tLocPat_. Setup records the key and the slot, FormShow opens the tables and puts the appointment
 * row in Edit or Insert, and btOkClick either cancels or has StorePatientAndRdv write both rows in
 * one transaction. Three flags carry the state between them: usable_ says the row is ready to be
 * stored, patientChosen_ that a patient was picked or found, and newPatient_ that one is being
 * typed. Setup has to come before the window is shown for another appointment.
 */
#include "records/tfm_rdv.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/prompt.h"
#include "records/agenda_booking.h"
#include "records/agenda_objets.h"
#include "records/agenda_slots.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_param.h"
#include "records/tfm_rech.h"
#include "shell/app_log.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

const char* const kNotFound = "Erreur : enregistrement non trouvé !";
const char* const kNoRoom = "Le créneau n'est pas disponible sur cette durée";
const char* const kTaken = "Référence existante !";
const char* const kNoPatient =
    "Aucun patient pour ce rendez-vous : recherchez-le ou créez-le avec « Nouveau ».";
constexpr int kMaxDuree = 720;
constexpr int kDureeStep = 5;
constexpr int kDesignDuree = 30;

struct IdentityField {
  const char* control;
  const char* caption;
  const char* field;
};
// The order matters: identity_ is built in parallel with this table, and PatientTaken takes index
// 0 as the surname and index 1 as the first name.
constexpr IdentityField kIdentity[] = {
    {"eNom", "Nom", "NOM"},
    {"ePrenom", "Prénom", "PRENOM"},
    {"eAdresse", "Adresse", "ADRESSE"},
    {"eCP", "Code postal", "CP"},
    {"eVille", "Ville", "VILLE"},
    {"eTelFixe", "Téléphone fixe", "TELPRV"},
    {"eTelMobile", "Téléphone mobile", "MOBILE"},
};

struct Choice {
  const char* name;
  const char* caption;
  const char* field;
  int count;
};
// FormShow, BuildControls and StorePatientAndRdv address these groups by position: 0 for Objet, 1
// for Lieu, 2 for Statut.
constexpr Choice kChoices[] = {{"rgObjet", "Objet", "Objet", kObjetCount},
                               {"rgLieu", "Lieu", "Lieu", 2},
                               {"rgStatut", "Statut", "Statut", 5}};
const char* const kLieux[] = {"Cabinet", "Extérieur"};

QPushButton* Button(const QString& caption, const char* name, int tag, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  SetTag(button, tag);
  return button;
}

}  // namespace

TfmRdv::TfmRdv(Configuration& config, TF_Data& data, TfmParam* param, TfmAgenda* agenda,
               QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      param_(param),
      agenda_(agenda),
      today_([] { return QDate::currentDate(); }),
      tRdv_(data.DB),
      tLocPat_(data.DB) {
  setObjectName(QStringLiteral("fmRdv"));
  setWindowTitle(QStringLiteral("Rendez-vous"));
  setModal(true);
  BuildControls();
  tRdv_.addListener([this](db::Table::Change, int) { dsRdvDataChange(); });
  // Changes to a single field are ignored; the others redraw the identity edits, such as when the
  // search window moves to another patient.
  tLocPat_.addListener([this](db::Table::Change change, int) {
    if (change != db::Table::Change::Field) ShowPatient();
  });
  ApplyFormStyle(this, config_);
}

TfmRdv::~TfmRdv() = default;

// The window given to the constructor wins; otherwise the long-lived one is looked up at each
// call. The result may be null, so callers test it.
TfmParam* TfmRdv::Param() const {
  return param_ != nullptr ? param_ : LongLived<TfmParam>();
}

TfmAgenda* TfmRdv::Agenda() const {
  return agenda_ != nullptr ? agenda_ : LongLived<TfmAgenda>();
}

void TfmRdv::BuildControls() {
  auto* page = new QVBoxLayout(this);
  auto* when = new QGridLayout;
  eDate_ = new QLineEdit(this);
  eDate_->setObjectName(QStringLiteral("eDate"));
  eTime_ = new QLineEdit(this);
  eTime_->setObjectName(QStringLiteral("eTime"));
  // Day and time change only by moving the appointment in the grid.
  eDate_->setEnabled(false);
  eTime_->setEnabled(false);
  dbLuser_ = new QComboBox(this);
  dbLuser_->setObjectName(QStringLiteral("DBLuser"));
  when->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
  when->addWidget(eDate_, 0, 1);
  when->addWidget(new QLabel(QStringLiteral("Heure"), this), 0, 2);
  when->addWidget(eTime_, 0, 3);
  when->addWidget(new QLabel(QStringLiteral("Praticien"), this), 1, 0);
  when->addWidget(dbLuser_, 1, 1, 1, 3);
  cbDuree_ = new QComboBox(this);
  cbDuree_->setObjectName(QStringLiteral("cbDuree"));
  cbDuree_->addItems({QStringLiteral("Exam court (30 mn)"), QStringLiteral("Exam long (60 mn)")});
  udDuree_ = new QSpinBox(this);
  udDuree_->setObjectName(QStringLiteral("udDuree"));
  udDuree_->setRange(0, kMaxDuree);
  udDuree_->setSingleStep(kDureeStep);
  udDuree_->setValue(kDesignDuree);
  eDuree_ = new QLineEdit(this);
  eDuree_->setObjectName(QStringLiteral("eDuree"));
  eDuree_->setReadOnly(true);
  when->addWidget(new QLabel(QStringLiteral("Durée"), this), 2, 0);
  when->addWidget(cbDuree_, 2, 1);
  when->addWidget(eDuree_, 2, 2);
  when->addWidget(udDuree_, 2, 3);
  page->addLayout(when);

  auto* radios = new QHBoxLayout;
  for (size_t g = 0; g < std::size(kChoices); ++g) {
    const Choice& c = kChoices[g];
    groups_[g] = new QGroupBox(QString::fromUtf8(c.caption), this);
    groups_[g]->setObjectName(QString::fromLatin1(c.name));
    choices_[g] = new QButtonGroup(groups_[g]);
    auto* column = new QVBoxLayout(groups_[g]);
    // A button's id is its index, and that index is the value read from and stored in the row.
    // Only the Lieu captions are set here; FormShow fills the other two groups.
    for (int i = 0; i < c.count; ++i) {
      auto* radio = new QRadioButton(groups_[g]);
      if (g == 1) radio->setText(QString::fromUtf8(kLieux[i]));
      choices_[g]->addButton(radio, i);
      column->addWidget(radio);
    }
    column->addStretch();
    radios->addWidget(groups_[g]);
  }
  page->addLayout(radios);

  auto* patient = new QGroupBox(QStringLiteral("Patient"), this);
  patient->setObjectName(QStringLiteral("gbPatient"));
  auto* fields = new QGridLayout(patient);
  for (size_t i = 0; i < identity_.size(); ++i) {
    identity_[i] = new QLineEdit(patient);
    identity_[i]->setObjectName(QString::fromLatin1(kIdentity[i].control));
    fields->addWidget(new QLabel(QString::fromUtf8(kIdentity[i].caption), patient),
                      static_cast<int>(i), 0);
    fields->addWidget(identity_[i], static_cast<int>(i), 1);
  }
  btFind_ = Button(QStringLiteral("&Rechercher"), "btFind", 0, patient);
  btNew_ = Button(QStringLiteral("&Nouveau"), "btNew", 0, patient);
  fields->addWidget(btFind_, 0, 2);
  fields->addWidget(btNew_, 1, 2);
  page->addWidget(patient);

  lDate_ = new QLabel(this);
  lDate_->setObjectName(QStringLiteral("lDate"));
  lDate_->hide();
  lInfo_ = new QLabel(this);
  lInfo_->setObjectName(QStringLiteral("lInfo"));
  lInfo_->hide();

  auto* buttons = new QHBoxLayout;
  auto* btOk = Button(QStringLiteral("&Ok"), "btOk", 0, this);
  btOk->setDefault(true);
  auto* bCancel = Button(QStringLiteral("&Annuler"), "bCancel", 1, this);
  auto* btExam = Button(QStringLiteral("&Examen"), "btExam", 3, this);
  buttons->addWidget(btExam);
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(bCancel);
  page->addLayout(buttons);

  // The tag selects the action in btOkClick: 0 stores, 1 cancels, 3 cancels the edit and returns
  // the examination result.
  for (QPushButton* b : {btOk, bCancel, btExam})
    connect(b, &QPushButton::clicked, this, [this, b] { btOkClick(TagOf(b)); });
  connect(btFind_, &QPushButton::clicked, this, &TfmRdv::btFindClick);
  connect(btNew_, &QPushButton::clicked, this, &TfmRdv::btNewClick);
  // activated comes only from a choice made by the user, so the setCurrentIndex calls in
  // udDureeChanged do not come back through cbDureeChange.
  connect(cbDuree_, &QComboBox::activated, this, &TfmRdv::cbDureeChange);
  connect(udDuree_, &QSpinBox::valueChanged, this, &TfmRdv::udDureeChanged);
  // The spin box got its value before the signal was connected, so the hours and minutes text is
  // filled by hand once.
  udDureeChanged(udDuree_->value());
  SetIdentityReadOnly(true);
}

// A key of -1 means a new appointment, and -1 for row or column means there is no grid cell to
// check. Clearing prepared_ makes the next display load everything again.
void TfmRdv::Setup(int key, int userKey, const QTime& time, const QDate& date, int row, int col) {
  rdvKey_ = key;
  userKey_ = userKey;
  rdvTime_ = time;
  rdvDate_ = date;
  gridRow_ = row;
  gridCol_ = col;
  lDate_->setText(QStringLiteral("Date %1 - %2 - User %3")
                      .arg(date.toString(QStringLiteral("dd/MM/yyyy")),
                           time.toString(QStringLiteral("HH:mm:ss")), QString::number(userKey)));
  lInfo_->setText(key < 0 ? tr("Nouveau rdv") : tr("Modif rdv ") + QString::number(key));
  prepared_ = false;
}

// The window opens even if FormShow failed. usable_ is then false, so "&Ok" does nothing and only
// the cancel and examination actions close it.
int TfmRdv::ShowModal() {
  FormShow();
  return exec();
}

void TfmRdv::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shown without ShowModal (as the tests and a caller by name may): prepared all the same.
  if (!prepared_) FormShow();
}

void TfmRdv::LoadUsers() {
  dbLuser_->clear();
  db::ResultSet rs;
  // If the query fails the list stays empty and the form still opens. Each entry carries the
  // practitioner's key as its data, which is what gets stored.
  if (const db::Status s = data_.DB.query(
          "SELECT \"PK_USE\", \"NOM\" FROM \"Users\" ORDER BY \"NOM\", \"PK_USE\"", {}, &rs);
      !s) {
    WriteAppLog("Users: " + s.message());
    return;
  }
  for (const auto& row : rs.rows)
    dbLuser_->addItem(QString::fromStdString(row[1].asString()), row[0].asInt());
}

bool TfmRdv::FormShow() {
  // Set first, so that the showEvent raised by exec does not prepare the form a second time, even
  // when an early return follows.
  prepared_ = true;
  newPatient_ = false;
  patientChosen_ = false;
  LoadUsers();
  db::Status s =
      tLocPat_.isOpen() ? tLocPat_.first() : tLocPat_.open("Patient", "Patient_Existant");
  if (!s) WriteAppLog("Patient: " + s.message());
  const TfmParam* param = Param();
  for (int i = 0; i < kObjetCount; ++i) choices_[0]->button(i)->setText(ObjetLabel(i));
  for (int i = 0; i < 5; ++i)
    choices_[2]->button(i)->setText(param != nullptr ? param->StatutLabel(i) : QString());
  const int shortLength = param != nullptr ? param->ShortLength() : kDesignDuree;
  s = tRdv_.isOpen() ? tRdv_.refresh() : tRdv_.open("rdv");
  if (!s) WriteAppLog("rdv: " + s.message());
  // Stays false on both failure paths below, which blocks storing.
  usable_ = false;
  if (rdvKey_ != -1) {
    // A failed open, a missing row and a refused edit all end here with the same message. ShowRdv
    // runs after the cancel, so it finds no row in edit and blanks the controls.
    if (!s || !tRdv_.locate("Pk_rdv", db::Value(int64_t{rdvKey_})) || !tRdv_.edit()) {
      platform::showMessage(kNotFound);
      tRdv_.cancel();
      tLocPat_.cancel();
      ShowRdv();
      return false;
    }
    udDuree_->setValue(tRdv_.value("Duree").asInt());
    // The stored practitioner and length are kept for TakesNewTime, which compares them with the
    // controls when the form is stored.
    storedUser_ = tRdv_.value("Fk_use").asInt();
    storedDuree_ = udDuree_->value();
    // Integer division rounds the length down to whole short slots: with 30 minutes, 50 gives 50 /
    // 30 * 30 = 30 and 20 gives 0. The test avoids a division by zero.
    wholeLength_ = shortLength > 0 ? udDuree_->value() / shortLength * shortLength : 0;
    patientChosen_ = tLocPat_.locate("PK_PAT", db::Value(int64_t{tRdv_.value("Fk_pat").asInt()}));
  } else {
    s = tRdv_.append();
    if (s)
      s = tRdv_.setValues({{"Date_rdv", db::Value(rdvDate_)},
                           {"Heure_rdv", db::Value(rdvTime_)},
                           {"Fk_use", db::Value(int64_t{userKey_})},
                           {"Lieu", db::Value(int64_t{0})},
                           {"Objet", db::Value(int64_t{0})},
                           {"Statut", db::Value(int64_t{0})}});
    if (!s) {
      WriteAppLog("rdv: " + s.message());
      tRdv_.cancel();
      return false;
    }
    // The spin box emits nothing when its value does not change, so the preset is not left to
    // udDureeChanged alone.
    cbDuree_->setCurrentIndex(0);
    udDuree_->setValue(shortLength);
    wholeLength_ = 0;
  }
  usable_ = true;
  SetIdentityReadOnly(true);
  ShowRdv();
  ShowPatient();
  return true;
}

void TfmRdv::ShowRdv() {
  const bool row =
      tRdv_.state() == db::Table::State::Edit || tRdv_.state() == db::Table::State::Insert;
  eDate_->setText(row ? tRdv_.value("Date_rdv").asDate().toString(QStringLiteral("dd/MM/yyyy"))
                      : QString());
  eTime_->setText(row ? tRdv_.value("Heure_rdv").asTime().toString(QStringLiteral("HH:mm"))
                      : QString());
  // findData gives -1 for a practitioner who is not in the list, which leaves the combo without a
  // selection.
  dbLuser_->setCurrentIndex(row ? dbLuser_->findData(tRdv_.value("Fk_use").asInt()) : -1);
  for (size_t g = 0; g < std::size(kChoices); ++g) {
    const int v = row ? tRdv_.value(kChoices[g].field).asInt() : 0;
    // A stored value with no matching button gives null, and the group keeps its present choice.
    if (QAbstractButton* b = choices_[g]->button(v)) b->setChecked(true);
  }
}

void TfmRdv::ShowPatient() {
  // While a patient is being typed, a change reported by the table must not overwrite the edits.
  if (newPatient_) return;
  // A new appointment shows no patient until one is chosen or typed.
  const bool on = patientChosen_ && tLocPat_.isOpen() && !tLocPat_.isEmpty();
  for (size_t i = 0; i < identity_.size(); ++i)
    identity_[i]->setText(on ? QString::fromStdString(tLocPat_.value(kIdentity[i].field).asString())
                             : QString());
}

void TfmRdv::SetIdentityReadOnly(bool readOnly) {
  for (QLineEdit* e : identity_) e->setReadOnly(readOnly);
}

void TfmRdv::cbDureeChange(int item) {
  const TfmParam* param = Param();
  if (param == nullptr) return;
  udDuree_->setValue(item == 0 ? param->ShortLength() : param->LongLength());
}

void TfmRdv::udDureeChanged(int value) {
  // Minutes are shown as hours and minutes: 95 gives 95 / 60 = 1 and 95 % 60 = 35, so 01:35.
  eDuree_->setText(QStringLiteral("%1:%2")
                       .arg(value / 60, 2, 10, QLatin1Char('0'))
                       .arg(value % 60, 2, 10, QLatin1Char('0')));
  const TfmParam* param = Param();
  if (param == nullptr) return;
  // The combo can only be used when the length equals one of the two presets; if both are equal,
  // the short one is shown.
  const bool preset = value == param->ShortLength() || value == param->LongLength();
  cbDuree_->setEnabled(preset);
  if (preset) cbDuree_->setCurrentIndex(value == param->ShortLength() ? 0 : 1);
}

void TfmRdv::btFindClick() {
  // One search window, shown again at each search: it alone follows the patient table.
  if (search_ == nullptr) search_ = new TfmRech(config_, &tLocPat_, this);
  // A patient being typed gives way to the one searched for.
  if (newPatient_) {
    // The pending insert is cancelled before the search, which works on the same table.
    tLocPat_.cancel();
    newPatient_ = false;
    SetIdentityReadOnly(true);
  }
  search_->Edit2()->clear();
  // Only a result of 1 with a row present marks a patient as chosen. Leaving the search otherwise
  // does not reset the flag, so an earlier choice still stands.
  if (search_->ShowModal() == 1 && tLocPat_.isOpen() && !tLocPat_.isEmpty()) patientChosen_ = true;
  ShowPatient();
}

void TfmRdv::btNewClick() {
  if (!tLocPat_.isOpen()) return;
  if (const db::Status s = tLocPat_.append(); !s) {
    WriteAppLog("Patient: " + s.message());
    return;
  }
  // Set only once the append has succeeded. ShowPatient can still run during the append, so the
  // edits are cleared afterwards.
  newPatient_ = true;
  for (QLineEdit* e : identity_) e->clear();
  SetIdentityReadOnly(false);
  identity_[0]->setFocus();
}

bool TfmRdv::SlotIsFree() const {
  const TfmParam* param = Param();
  const TfmAgenda* agenda = Agenda();
  // Without an agenda there is no layout to test, and the answer is yes; StorePatientAndRdv still
  // checks the stored appointments.
  if (agenda == nullptr) return true;
  SlotRequest request;
  request.Col = gridCol_;
  request.Row = gridRow_;
  request.ShortLength = param != nullptr ? param->ShortLength() : kDesignDuree;
  request.Duree = udDuree_->value();
  request.Editing = rdvKey_ != -1;
  request.WholeLength = wholeLength_;
  // The namespace is needed: the bare name would find this method instead of the free function.
  return vard99::SlotIsFree(agenda->Layout(), request);
}

bool TfmRdv::PatientTaken() const {
  // The unique index takes two blank birth dates as equal, as the typed patient has none.
  db::Table same(data_.DB);
  db::Status s = same.open("Patient");
  if (s)
    s = same.setFilter(
        {{"NOM", db::Condition::Op::Equal, db::Value(identity_[0]->text().toStdString()), true},
         {"PRENOM", db::Condition::Op::Equal, db::Value(identity_[1]->text().toStdString()), true},
         {"BIRTHDT", db::Condition::Op::IsNull, db::Value(), false}});
  if (!s) WriteAppLog("Patient: " + s.message());
  return s && !same.isEmpty();
}

// An existing appointment that keeps its practitioner and does not grow takes no new time. With 30
// minutes stored, 20 or 30 skips the check while 45 needs it.
bool TfmRdv::TakesNewTime() const {
  if (rdvKey_ == -1) return true;
  return dbLuser_->currentData().toInt() != storedUser_ || udDuree_->value() > storedDuree_;
}

bool TfmRdv::StorePatientAndRdv() {
  // Patient and appointment are written under one transaction, and each refusal below returns
  // before the commit.
  db::Transaction transaction(data_.DB);
  db::Status s = transaction.status();
  const bool rdvRow =
      tRdv_.state() == db::Table::State::Edit || tRdv_.state() == db::Table::State::Insert;
  // The slot is read again as stored now: another workstation may have taken it since
  // the grid was drawn, and the free-slot search has no grid cell to check.
  if (s && rdvRow && TakesNewTime()) {
    const QTime time = tRdv_.value("Heure_rdv").asTime();
    Booking booking;
    booking.UserKey = dbLuser_->currentData().toInt();
    booking.Day = tRdv_.value("Date_rdv").asDate();
    // Minutes counted from midnight: 09:45 gives 9 * 60 + 45 = 585. An appointment without a valid
    // time is taken as 480, which is 08:00.
    booking.Start = time.isValid() ? time.hour() * 60 + time.minute() : 480;
    booking.Duree = udDuree_->value();
    booking.OwnKey = rdvKey_;
    bool free = false;
    s = CheckBookingFree(data_.DB, booking, &free);
    if (s && !free) {
      platform::showMessage(kNoRoom);
      return false;
    }
  }
  if (s && newPatient_) {
    if (PatientTaken()) {
      platform::showMessage(kTaken);
      return false;
    }
    for (size_t i = 0; s && i < identity_.size(); ++i)
      s = tLocPat_.setValue(kIdentity[i].field, db::Value(identity_[i]->text().toStdString()));
    if (s) s = tLocPat_.setValue("DATE_PAT", db::Value(today_()));
    if (s) s = tLocPat_.post();
    // Whatever made the patient's insert fail, the user sees the duplicate message; the actual
    // cause goes to the log.
    if (!s) {
      WriteAppLog("Patient: " + s.message());
      platform::showMessage(kTaken);
      return false;
    }
  }
  if (s && rdvRow) {
    // A new patient must already be posted here, since the key is read from the current row of
    // tLocPat_. checkedId gives -1 when no button is checked, and max turns that into 0.
    s = tRdv_.setValues({{"Fk_pat", db::Value(int64_t{tLocPat_.value("PK_PAT").asInt()})},
                         {"Duree", db::Value(int64_t{udDuree_->value()})},
                         {"Fk_use", db::Value(int64_t{dbLuser_->currentData().toInt()})},
                         {"Objet", db::Value(int64_t{std::max(0, choices_[0]->checkedId())})},
                         {"Lieu", db::Value(int64_t{std::max(0, choices_[1]->checkedId())})},
                         {"Statut", db::Value(int64_t{std::max(0, choices_[2]->checkedId())})}});
    if (s) s = tRdv_.post();
  }
  if (s) s = transaction.commit();
  if (!s) {
    WriteAppLog("rdv: " + s.message());
    platform::showMessage(kNotFound);
    return false;
  }
  // Cleared only after a successful commit; the refusals above leave it set, so the form still
  // counts the patient as being typed.
  newPatient_ = false;
  return true;
}

int TfmRdv::btOkClick(int tag) {
  int result = 0;
  if (tag == 1 || tag == 3) {
    if (newPatient_) tLocPat_.cancel();
    newPatient_ = false;
    tRdv_.cancel();
    result = tag == 1 ? kCancelled : kExam;
  } else {
    // Returning 0 keeps the window open, here and at each refusal below.
    if (!usable_) return 0;
    // An appointment opened without a grid cell skips this test and relies on the check made while
    // storing.
    if (gridCol_ != -1 && gridRow_ != -1 && !SlotIsFree()) {
      platform::showMessage(kNoRoom);
      return 0;
    }
    // Nobody is booked unless chosen with "Rechercher" or typed with "Nouveau".
    if (!newPatient_ && (!patientChosen_ || tLocPat_.value("PK_PAT").asInt64() <= 0)) {
      platform::showMessage(kNoPatient);
      return 0;
    }
    if (!StorePatientAndRdv()) return 0;
    result = kStored;
  }
  // Everything is reset before done: storing stays blocked until FormShow succeeds again, and the
  // tables are already closed when the caller gets the result.
  usable_ = false;
  CloseDatasets();
  SetIdentityReadOnly(true);
  done(result);
  return result;
}

// Escape and the caption's close button end up here, so they cancel both pending rows just as
// "&Annuler" does.
void TfmRdv::reject() {
  btOkClick(1);
}

void TfmRdv::CloseDatasets() {
  tRdv_.close();
  tLocPat_.close();
}

// Each change reported by tRdv_ refreshes the home page's list for the day, if that page exists.
void TfmRdv::dsRdvDataChange() {
  if (auto* home = LongLived<TfmAccueil>()) home->RefreshToday();
}

}  // namespace vard99
