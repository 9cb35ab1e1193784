/*
 * Builds the appointment book's settings form in code and moves its values between the controls,
 * the settings file and the shared objet tables. The file is read when the form is built and again
 * when it is cancelled; Ok checks the day, writes everything back and has an open agenda reload
 * its users if they changed. Most readers answer straight from the controls. The custom hour
 * ranges do not: another dialog edits and saves them, and GetDayBounds reads them into the arrays
 * that GetDayRange uses, so it has to run first.
 */
#include "records/tfm_param.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/db/db.h"
#include "platform/ini.h"
#include "platform/prompt.h"
#include "records/agenda_objets.h"
#include "records/agenda_ranges.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_plage_horaire.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace {

// Minutes since midnight: 480 is 08:00 and 1080 is 18:00. They replace a start or end time that
// cannot be read. A key absent from the file is another case: LoadSettings then puts 09:00 or
// 18:00 in the edit.
constexpr int kDefaultStartMinutes = 480;
constexpr int kDefaultEndMinutes = 1080;
// 17:00, the end of the day for a weekday outside 1 to kRangeDays.
constexpr int kOtherDayEnd = 1020;
constexpr int kUnreadDayLength = 8;
// Longest objet label, in characters: the edits accept no more, and the copies in the shared
// tables are cut to the same length.
constexpr int kLabelLength = 32;
const char* const kDayInverted =
    "La fin de journée doit venir après le début de journée : corrigez « Fin de journée à ».";
// Index 0 is Monday, while the settings keys and the weekday arguments count from 1, so weekday n
// is found at n - 1.
const char* const kDayNames[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
const char* const kStatutLabels[] = {"Normal", "Confirmé", "Arrivé", "En cours", "Non Honoré"};

// Makes numbered names such as CheckBox1 or eObjet0. The working day boxes count from 1, the objet
// and statut controls from 0.
QString Key(const char* stem, int n) {
  return QString::fromLatin1(stem) + QString::number(n);
}

std::string Std(const QString& text) {
  return text.toStdString();
}

QLineEdit* TimeEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // In the mask, 9 demands a digit and 0 allows one, with "_" shown for an empty place. It does
  // not limit the hours or minutes; TimeTextMinutes decides later whether the text is a time.
  edit->setInputMask(QStringLiteral("90:00;_"));
  edit->setMaximumWidth(70);
  return edit;
}

// The text of a time edit as the settings file keeps it: blanks where nothing is typed.
QString MaskedTime(const QLineEdit* edit) {
  // displayText keeps the empty places that text() leaves out, so the result has five characters
  // and the last minute digit stays at index 4, where UpdateExamCounts looks for it.
  QString text = edit->displayText();
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  return text;
}

}  // namespace

// The order matters: the loaders write into controls that BuildControls creates, and LoadSettings
// leaves the design labels and colours in place where the file has none.
TfmParam::TfmParam(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent), config_(config), data_(data) {
  setObjectName(QStringLiteral("fmParam"));
  setWindowTitle(QStringLiteral("Paramètres Agenda"));
  BuildControls();
  LoadSettings();
  LoadUsers();
  ApplyFormStyle(this, config_);
}

TfmParam::~TfmParam() = default;

// The connections come after all the controls are made, because LoadSettings, run next, already
// sets off UpdateExamCounts through the edits and spin boxes, and that handler uses both labels
// and both lengths.
void TfmParam::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  layout->addWidget(pages_);

  // "Plages Horaires"
  auto* tsPlage = new QWidget;
  tsPlage->setObjectName(QStringLiteral("tsPlage"));
  auto* plage = new QVBoxLayout(tsPlage);
  auto* days = new QGroupBox(QStringLiteral("Jours Travaillés"), tsPlage);
  auto* daysLayout = new QGridLayout(days);
  for (int n = 0; n < 6; ++n) {
    workingDays_[n] = new QCheckBox(QString::fromUtf8(kDayNames[n]), days);
    workingDays_[n]->setObjectName(Key("CheckBox", n + 1));
    // Three boxes to a row: Vendredi has n = 4, so it goes to row 1, column 1, and is named
    // CheckBox5.
    daysLayout->addWidget(workingDays_[n], n / 3, n % 3);
  }
  plage->addWidget(days);
  auto* times = new QFormLayout;
  eStartT_ = TimeEdit("eStartT", tsPlage);
  eEndT_ = TimeEdit("eEndT", tsPlage);
  times->addRow(QStringLiteral("Début de journée à "), eStartT_);
  times->addRow(QStringLiteral("Fin de journée à "), eEndT_);
  shortD_ = new QSpinBox(tsPlage);
  shortD_->setObjectName(QStringLiteral("shortD"));
  // The lower limits of the two spin boxes also keep UpdateExamCounts from dividing by zero.
  shortD_->setRange(10, 120);
  shortD_->findChild<QLineEdit*>()->setObjectName(QStringLiteral("Edit2"));
  longD_ = new QSpinBox(tsPlage);
  longD_->setObjectName(QStringLiteral("longD"));
  longD_->setRange(30, 240);
  longD_->findChild<QLineEdit*>()->setObjectName(QStringLiteral("Edit3"));
  times->addRow(QStringLiteral("Durée Examen Court"), shortD_);
  times->addRow(QStringLiteral("Durée Examen Normal"), longD_);
  plage->addLayout(times);
  label6_ = new QLabel(tsPlage);
  label6_->setObjectName(QStringLiteral("Label6"));
  label7_ = new QLabel(tsPlage);
  label7_->setObjectName(QStringLiteral("Label7"));
  plage->addWidget(label6_);
  plage->addWidget(label7_);
  auto* button1 = new QPushButton(QStringLiteral("Plages horaires personnalisées"), tsPlage);
  button1->setObjectName(QStringLiteral("Button1"));
  plage->addWidget(button1);
  plage->addStretch();
  pages_->addTab(tsPlage, QStringLiteral("Plages Horaires"));

  // "Praticien"
  auto* tsPraticien = new QWidget;
  tsPraticien->setObjectName(QStringLiteral("tsPraticien"));
  auto* praticien = new QHBoxLayout(tsPraticien);
  tvPraticien_ = new QTreeWidget(tsPraticien);
  tvPraticien_->setObjectName(QStringLiteral("tvPraticien"));
  tvPraticien_->setHeaderHidden(true);
  tvPraticien_->setRootIsDecorated(false);
  praticien->addWidget(tvPraticien_);
  auto* chosen = new QVBoxLayout;
  lNom_ = new QLabel(tsPraticien);
  lNom_->setObjectName(QStringLiteral("lNom"));
  checkBox7_ = new QCheckBox(QStringLiteral("Utilise l'agenda"), tsPraticien);
  checkBox7_->setObjectName(QStringLiteral("CheckBox7"));
  chosen->addWidget(lNom_);
  chosen->addWidget(checkBox7_);
  chosen->addStretch();
  praticien->addLayout(chosen);
  pages_->addTab(tsPraticien, QStringLiteral("Praticien"));

  // "Personnalisation"
  auto* tabSheet1 = new QWidget;
  tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* perso = new QVBoxLayout(tabSheet1);
  auto* objets = new QGroupBox(QStringLiteral("Objet"), tabSheet1);
  auto* objetsLayout = new QGridLayout(objets);
  auto* statuts = new QGroupBox(QStringLiteral("Statut"), tabSheet1);
  auto* statutsLayout = new QVBoxLayout(statuts);
  const AgendaObjets design = DesignObjets();
  // One loop fills the objet edits, the colour frames and the statut edits, so kObjetCount must
  // not exceed five, the size of the member arrays and of kStatutLabels.
  for (int i = 0; i < kObjetCount; ++i) {
    eObjet_[i] = new QLineEdit(design.labels[i], objets);
    eObjet_[i]->setObjectName(Key("eObjet", i));
    eObjet_[i]->setMaxLength(kLabelLength);
    shapes_[i] = new QFrame(objets);
    shapes_[i]->setObjectName(Key("Shape", i));
    shapes_[i]->setFixedSize(40, 20);
    shapes_[i]->setFrameShape(QFrame::Box);
    shapes_[i]->setAutoFillBackground(true);
    // A QFrame has no click signal, so eventFilter picks up the mouse press.
    shapes_[i]->installEventFilter(this);
    SetShapeColour(i, design.colours[i]);
    objetsLayout->addWidget(eObjet_[i], i, 0);
    objetsLayout->addWidget(shapes_[i], i, 1);
    eStatut_[i] = new QLineEdit(QString::fromUtf8(kStatutLabels[i]), statuts);
    eStatut_[i]->setObjectName(Key("eStatut", i));
    statutsLayout->addWidget(eStatut_[i]);
  }
  auto* lists = new QHBoxLayout;
  lists->addWidget(objets);
  lists->addWidget(statuts);
  perso->addLayout(lists);
  cbRdv_ = new QCheckBox(QStringLiteral("Afficher les rendez-vous du jour dans la page d'accueil"),
                         tabSheet1);
  cbRdv_->setObjectName(QStringLiteral("cbRdv"));
  chkAffActe_ = new QCheckBox(QStringLiteral("Afficher l'objet dans l'agenda"), tabSheet1);
  chkAffActe_->setObjectName(QStringLiteral("chkAffActe"));
  perso->addWidget(cbRdv_);
  // Connected to clicked and not to toggled: when LoadSettings sets the box by code, the home page
  // is not told.
  connect(cbRdv_, &QCheckBox::clicked, this, &TfmParam::cbRdvClick);
  perso->addWidget(chkAffActe_);
  perso->addStretch();
  pages_->addTab(tabSheet1, QStringLiteral("Personnalisation"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* btOk = new QPushButton(QStringLiteral("&Ok"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  auto* bitBtn1 = new QPushButton(QStringLiteral("&Annuler"), this);
  bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  buttons->addWidget(btOk);
  buttons->addWidget(bitBtn1);
  layout->addLayout(buttons);

  connect(btOk, &QPushButton::clicked, this, &TfmParam::nOkClick);
  connect(bitBtn1, &QPushButton::clicked, this, &TfmParam::reject);
  connect(button1, &QPushButton::clicked, this, &TfmParam::Button1Click);
  for (QLineEdit* edit : {eStartT_, eEndT_})
    connect(edit, &QLineEdit::textChanged, this, &TfmParam::UpdateExamCounts);
  for (QSpinBox* spin : {shortD_, longD_})
    connect(spin, &QSpinBox::valueChanged, this, &TfmParam::UpdateExamCounts);
  connect(tvPraticien_, &QTreeWidget::currentItemChanged, this, &TfmParam::tvPraticienClick);
  // Setting the box from the tree counts as a change too when the state differs.
  connect(checkBox7_, &QCheckBox::toggled, this, &TfmParam::CheckBox7Click);
}

// Keeps the number as well as painting the frame, since SaveSettings and ChooseColour read
// shapeColours_ and not the palette. The frame shows the Window colour because BuildControls
// turned on its background fill.
void TfmParam::SetShapeColour(int objet, uint32_t colour) {
  shapeColours_[objet] = colour;
  QPalette palette = shapes_[objet]->palette();
  palette.setColor(QPalette::Window, platform::colorFromRef(colour));
  shapes_[objet]->setPalette(palette);
}

void TfmParam::LoadSettings() {
  const platform::IniFile file(config_.ProgramSettings());
  const std::string s = kAgendaSection;
  eStartT_->setText(QString::fromStdString(file.readString(s, "debutj", "09:00")));
  eEndT_->setText(QString::fromStdString(file.readString(s, "finj", "18:00")));
  shortD_->setValue(file.readInteger(s, "examCourt", 30));
  longD_->setValue(file.readInteger(s, "examLong", 60));
  chkAffActe_->setChecked(file.readBool(s, "affActe", false));
  cbRdv_->setChecked(file.readBool(s, "cbRdv", true));
  // Only the value 1 ticks a box. With no key, Monday to Friday default to 1 and Saturday to -1,
  // which leaves Saturday unticked.
  for (int n = 1; n <= 6; ++n)
    workingDays_[n - 1]->setChecked(
        file.readInteger(s, "jour" + std::to_string(n), n < 6 ? 1 : -1) == 1);
  AgendaObjets& tables = ObjetTables();
  for (int i = 0; i < kObjetCount; ++i) {
    const std::string n = std::to_string(i);
    const std::string label = file.readString(s, "objet" + n);
    if (!label.empty()) eObjet_[i]->setText(QString::fromStdString(label));
    // -1 means that no colour is stored. Zero could not serve for this, as it is a colour in its
    // own right: black.
    const int colour = file.readInteger(s, "colObjet" + n, -1);
    if (colour != -1) SetShapeColour(i, static_cast<uint32_t>(colour));
    const std::string statut = file.readString(s, "statut" + n);
    if (!statut.empty()) eStatut_[i]->setText(QString::fromStdString(statut));
    // The shared tables are filled on loading too, so they hold the labels and colours as soon as
    // this form is built, without waiting for an Ok.
    tables.labels[i] = eObjet_[i]->text().left(kLabelLength);
    tables.colours[i] = shapeColours_[i];
  }
}

void TfmParam::SaveSettings() {
  platform::IniFile file(config_.ProgramSettings());
  const std::string s = kAgendaSection;
  file.writeString(s, "debutj", Std(MaskedTime(eStartT_)));
  file.writeString(s, "finj", Std(MaskedTime(eEndT_)));
  file.writeInteger(s, "examCourt", shortD_->value());
  file.writeInteger(s, "examLong", longD_->value());
  file.writeBool(s, "affActe", chkAffActe_->isChecked());
  file.writeBool(s, "cbRdv", cbRdv_->isChecked());
  for (int n = 1; n <= 6; ++n)
    file.writeInteger(s, "jour" + std::to_string(n), workingDays_[n - 1]->isChecked() ? 1 : 0);
  // Each user's name is itself a key of the section, next to fixed keys such as "debutj";
  // LoadUsers looks it up in lower case.
  for (const auto& user : users_) file.writeBool(s, Std(user->Name), user->UsesAgenda);
  AgendaObjets& tables = ObjetTables();
  for (int i = 0; i < kObjetCount; ++i) {
    const std::string n = std::to_string(i);
    file.writeString(s, "objet" + n, Std(eObjet_[i]->text()));
    tables.labels[i] = eObjet_[i]->text().left(kLabelLength);
    file.writeInteger(s, "colObjet" + n, static_cast<int>(shapeColours_[i]));
    tables.colours[i] = shapeColours_[i];
    file.writeString(s, "statut" + n, Std(eStatut_[i]->text()));
  }
}

void TfmParam::LoadUsers() {
  // Without the blocker, clearing the tree could run tvPraticienClick while users_ no longer
  // matches the nodes. Resetting chosenUser_ makes CheckBox7Click ignore the box until a node is
  // chosen again.
  const QSignalBlocker block(tvPraticien_);
  tvPraticien_->clear();
  users_.clear();
  chosenUser_ = -1;
  const platform::IniFile file(config_.ProgramSettings());
  // A cursor of its own: the shared one stays on the current user.
  platform::db::Table users(data_.DB);
  // A row that cannot be read ends the walk: the tree keeps what was read.
  for (platform::db::Status s = users.open("Users"); s && !users.eof(); s = users.next()) {
    auto info = std::make_unique<TUserInfo>();
    info->UserKey = users.value("PK_USE").asInt();
    info->Name = QString::fromStdString(users.value("NOM").asString());
    // A user with no key in the file counts as using the agenda.
    info->UsesAgenda = file.readBool(kAgendaSection, Std(info->Name.toLower()), true);
    users_.push_back(std::move(info));
  }
  const bool anyone =
      std::any_of(users_.begin(), users_.end(), [](const auto& u) { return u->UsesAgenda; });
  // When the flag is off for every user read, or no row was read, an entry for ADMIN with the flag
  // on is added at the end. It is not added if the table did not open or has no such name.
  if (!anyone && users.isOpen() && users.locate("NOM", platform::db::Value(std::string("ADMIN")))) {
    auto admin = std::make_unique<TUserInfo>();
    admin->UserKey = users.value("PK_USE").asInt();
    admin->Name = QString::fromStdString(users.value("NOM").asString());
    admin->UsesAgenda = true;
    users_.push_back(std::move(admin));
  }
  // Nodes are added in the order of users_, because a node's index is used directly as an index
  // into that vector.
  for (const auto& user : users_)
    tvPraticien_->addTopLevelItem(new QTreeWidgetItem(QStringList{user->Name}));
}

// The pointer stays owned by users_ and is valid only until the next LoadUsers, which destroys the
// entries.
const TUserInfo* TfmParam::GetUser(int index) const {
  return index >= 0 && index < static_cast<int>(users_.size()) ? users_[index].get() : nullptr;
}

// 1 for Ok, 2 for any other way of closing.
int TfmParam::ShowModal() {
  return exec() == QDialog::Accepted ? 1 : 2;
}

void TfmParam::showEvent(QShowEvent* event) {
  if (tvPraticien_->topLevelItemCount() > 0) {
    tvPraticien_->setCurrentItem(tvPraticien_->topLevelItem(0));
    // Called directly as well, because setCurrentItem sends no signal when the first node is
    // already the current one.
    tvPraticienClick();
  }
  // Must follow the selection above: showing the first user can toggle the box, which sets the
  // flag though nobody has changed anything.
  usersChanged_ = false;
  pages_->setCurrentIndex(0);
  UpdateExamCounts();
  QDialog::showEvent(event);
}

void TfmParam::UpdateExamCounts() {
  const QString start = MaskedTime(eStartT_);
  const QString end = MaskedTime(eEndT_);
  // Index 4 is the last minute digit. While it is blank the time is still being typed, and the
  // labels keep their former counts.
  if (start.size() < 5 || end.size() < 5 || start[4] == QLatin1Char(' ') ||
      end[4] == QLatin1Char(' '))
    return;
  const std::optional<int> s = TimeTextMinutes(start);
  const std::optional<int> e = TimeTextMinutes(end);
  const int length = s && e ? *e - *s : kUnreadDayLength;
  // Whole examinations only, as integer division drops the rest: 09:00 to 18:00 is 540 minutes,
  // which gives 18 short ones of 30 minutes and 9 long ones of 60.
  label6_->setText(tr("%1 examens courts / jour").arg(length / shortD_->value()));
  label7_->setText(tr("%1 examens longs / jour").arg(length / longD_->value()));
}

void TfmParam::tvPraticienClick() {
  const int index = tvPraticien_->indexOfTopLevelItem(tvPraticien_->currentItem());
  if (index < 0 || index >= static_cast<int>(users_.size())) return;
  // Set before the box: if setChecked toggles it, CheckBox7Click writes to chosenUser_, which must
  // by then be the new user and not the previous one.
  chosenUser_ = index;
  lNom_->setText(users_[index]->Name);
  checkBox7_->setChecked(users_[index]->UsesAgenda);
}

void TfmParam::CheckBox7Click() {
  if (chosenUser_ < 0) return;
  users_[chosenUser_]->UsesAgenda = checkBox7_->isChecked();
  usersChanged_ = true;
}

bool TfmParam::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < kObjetCount; ++i)
      if (watched == shapes_[i]) {
        ChooseColour(i);
        // The press is used up here and does not reach the frame.
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TfmParam::ChooseColour(int objet) {
  QColorDialog dialog(platform::colorFromRef(shapeColours_[objet]), this);
  // Cancelling keeps the present colour. A new one stays in this form until SaveSettings copies it
  // to the file and the shared tables.
  if (dialog.exec() == QDialog::Accepted)
    SetShapeColour(objet, platform::colorToRef(dialog.selectedColor()));
}

void TfmParam::Button1Click() {
  TfmPlageHoraire ranges(config_, this);
  // The ranges move in steps of the short examination as it now stands in the spin box, saved or
  // not. That dialog saves its own result, so Annuler in this form does not undo it.
  ranges.SetStepMinutes(ShortLength());
  ranges.exec();
}

void TfmParam::nOkClick() {
  const std::optional<int> start = TimeTextMinutes(MaskedTime(eStartT_));
  const std::optional<int> end = TimeTextMinutes(MaskedTime(eEndT_));
  // An end equal to the start is refused too. A time that cannot be read passes, and GetDayBounds
  // then uses its default. On refusal nothing is saved and the form stays open, on the page that
  // holds the field to correct.
  if (start && end && *end <= *start) {
    platform::showMessage(kDayInverted, "Paramètres Agenda", platform::PromptIcon::Warning);
    pages_->setCurrentIndex(0);
    eEndT_->setFocus();
    return;
  }
  SaveSettings();
  if (usersChanged_) {
    // The agenda may not have been created, and then there is nothing to reload.
    if (auto* agenda = LongLived<TfmAgenda>()) {
      agenda->LoadUsers();
      agenda->BuildGrid(false);
    }
  }
  accept();
}

// Escape and the window's close button come through here as well as Annuler.
void TfmParam::reject() {
  // What was typed is not kept: the agenda reads these controls.
  LoadSettings();
  LoadUsers();
  QDialog::reject();
}

void TfmParam::GetDayBounds(int& start, int& end) {
  WorkingRanges ranges = DesignRanges();
  LoadRanges(platform::IniFile(config_.ProgramSettings()), ranges);
  // The ranges of the days are stored even when they are switched off, so GetDayRange returns them
  // in both cases; callers can ask RangesActive.
  for (int n = 1; n <= kRangeDays; ++n) {
    rangeStart_[n] = HoursToMinutes(ranges.days[n - 1].SelStart());
    rangeEnd_[n] = HoursToMinutes(ranges.days[n - 1].SelEnd());
  }
  rangesActive_ = ranges.active;
  if (rangesActive_) {
    // Index 0 is unused and holds 0, so it is skipped; counting it would make every day start at
    // midnight. With one day from 08:00 to 17:00 and the others from 09:00 to 19:00, the bounds
    // are 480 and 1140.
    start = *std::min_element(rangeStart_.begin() + 1, rangeStart_.end());
    end = *std::max_element(rangeEnd_.begin() + 1, rangeEnd_.end());
    return;
  }
  start = TimeTextMinutes(MaskedTime(eStartT_)).value_or(kDefaultStartMinutes);
  end = TimeTextMinutes(MaskedTime(eEndT_)).value_or(kDefaultEndMinutes);
}

void TfmParam::GetDayRange(int weekday, int& start, int& end) const {
  if (weekday >= 1 && weekday <= kRangeDays) {
    start = rangeStart_[weekday];
    end = rangeEnd_[weekday];
  } else {
    start = kDefaultStartMinutes;
    end = kOtherDayEnd;
  }
}

int TfmParam::ShortLength() const {
  return shortD_->value();
}

int TfmParam::LongLength() const {
  return longD_->value();
}

bool TfmParam::WorkingDay(int weekday) const {
  // Any weekday outside 1 to 6, Sunday included, is not a working day.
  return weekday >= 1 && weekday <= 6 ? workingDays_[weekday - 1]->isChecked() : false;
}

bool TfmParam::ShowObjet() const {
  return chkAffActe_->isChecked();
}

bool TfmParam::TodayOnHome() const {
  return cbRdv_->isChecked();
}

QString TfmParam::StatutLabel(int statut) const {
  // A number outside the table gives an empty text.
  return statut >= 0 && statut < kObjetCount ? eStatut_[statut]->text() : QString();
}

void TfmParam::cbRdvClick() {
  // Takes effect on the click, before Ok, if the home page exists.
  if (auto* home = LongLived<TfmAccueil>()) home->SetRecapShown(cbRdv_->isChecked());
}

}  // namespace vard99
