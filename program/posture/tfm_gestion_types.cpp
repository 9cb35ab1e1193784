/*
 * Edits the measurement types: duration, frequency, number of measurements, a pressure flag and,
 * for up to four measurements, a stimulation pattern and a norm. Plain columns travel through the
 * form binding, while the stimulation and norm lists are unbound: they are filled from the current
 * row by the show methods and written back by the function that B_OKClick passes to the editor. A
 * table listener reloads those lists when the row changes outside editing. Closing the dialog
 * refreshes the protocols in the parameter window.
 */
#include "posture/tfm_gestion_types.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <cmath>

#include "platform/prompt.h"
#include "posture/table_editor.h"
#include "posture/tfm_def_normes.h"
#include "posture/tfm_param_cou.h"
#include "posture/ui_tfm_gestion_types.h"
#include "shell/configuration.h"
#include "shell/database_failure.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/number_text.h"
#include "shell/table_form_binding.h"
#include "shell/tf_data.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kMeasures = 4;
// Both the number of stimulation lists per measurement and the exact length of a stored pattern.
constexpr int kPatternLength = 7;
// Shared by the column heads and the lists below them, so that they line up.
constexpr int kListWidth = 92;
// The longest duration offered, in tenths of a second: the plate's buffer holds no more.
constexpr int kLongestTenths = 1024;
// The text form of kLongestTenths: 1024 / 10 = 102.4. Change the two together.
constexpr const char* kLongest = "102.4";
constexpr const char* kNewDuration = "51.2";
constexpr const char* kDuplicate = "Ce code est déjà utilisé ! Veuillez le modifier.";
constexpr const char* kFillEverything = "Veuillez remplir tous les champs !";
// Indexed by the choice in a stimulation list: black for the first, red for the second.
const QColor kChoiceColours[] = {Qt::black, Qt::red};

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmGestionTypes", text);
}

// Leaves *c untouched when the key has no printable text, so the result must be tested before the
// character is used.
bool Typed(QKeyEvent* event, QChar* c) {
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  *c = text.at(0);
  return true;
}

bool IsDigit(QChar c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TfmGestionTypes::TfmGestionTypes(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      ui_(std::make_unique<Ui::TfmGestionTypes>()),
      binding_(std::make_unique<TableFormBinding>(data.tType)) {
  ui_->setupUi(this);
  // The stimulations' names over their columns.
  if (data_.tStimu.isOpen() && !data_.tStimu.isEmpty())
    for (int k = 1; k <= 6; ++k) {
      const std::string n = std::to_string(k);
      control<QLabel>(("lStimu" + n).c_str())
          ->setText(QString::fromStdString(data_.tStimu.value("Nom" + n).asString()));
    }
  for (QLabel* head : ui_->P_Heads->findChildren<QLabel*>()) head->setFixedWidth(kListWidth);
  ui_->lMesure->setFixedWidth(70);
  FillNormLists();
  binding_->List(ui_->dbgCode, "CODE", Tr("Code"));
  binding_->Bind(ui_->T_Code, "CODE");
  binding_->Bind(ui_->T_Duree, "DUREE");
  binding_->Bind(ui_->T_Freq, "FREQ");
  binding_->Bind(ui_->T_NbMes, "NB_MESURES");
  binding_->Bind(ui_->cbPressions, "PRESSIONS");
  for (int m = 1; m <= kMeasures; ++m) {
    const std::string n = std::to_string(m);
    binding_->Bind(control<QLineEdit>(("T_Mes" + n).c_str()), ("MES_" + n).c_str());
    for (int k = 1; k <= kPatternLength; ++k) {
      QComboBox* list = Stimu(m, k);
      list->setFixedWidth(kListWidth);
      list->installEventFilter(this);
      connect(list, &QComboBox::currentIndexChanged, this, [this, list] { cbStimuChange(list); });
    }
    Norm(m)->setFixedWidth(kListWidth + 20);
    Norm(m)->installEventFilter(this);
  }
  // These three lists are editable, so typed keys reach their inner line edit and the filter must
  // sit there; the stimulation and norm lists are filtered on the list itself.
  for (QComboBox* list : {ui_->T_Duree, ui_->T_Freq, ui_->T_NbMes})
    list->lineEdit()->installEventFilter(this);
  // A duration is typed as a number of its own: the list's values must not complete it
  // (10 s would become 102.4 s).
  ui_->T_Duree->setCompleter(nullptr);
  connect(ui_->T_Duree, &QComboBox::currentTextChanged, this, &TfmGestionTypes::T_DureeChange);
  connect(ui_->T_NbMes, &QComboBox::currentTextChanged, this, &TfmGestionTypes::T_NbMesChange);
  connect(ui_->dbgCode, &QAbstractItemView::clicked, this, &TfmGestionTypes::dbgCodeCellClick);

  editor_ = std::make_unique<TableEditor>(
      config, *this, data.tType, *binding_,
      TableEditorControls{ui_->P_Types, ui_->dbgCode, ui_->B_New, ui_->B_Modif, ui_->B_Del,
                          ui_->B_OK, ui_->B_Cancel, ui_->T_Code});
  // A row reached by the wheel or the keys shows its measurements as a click would.
  listener_ = data_.tType.addListener([this](db::Table::Change change, int) {
    // Outside Browse the lists hold choices not yet saved, and reloading them from the row would
    // overwrite these.
    if (change != db::Table::Change::Field && data_.tType.state() == db::Table::State::Browse) {
      dbgCodeCellClick();
      ShowNorms();
    }
  });
  connect(ui_->B_New, &QPushButton::clicked, this, &TfmGestionTypes::B_NewClick);
  connect(ui_->B_Modif, &QPushButton::clicked, this, &TfmGestionTypes::B_ModifClick);
  connect(ui_->B_OK, &QPushButton::clicked, this, &TfmGestionTypes::B_OKClick);
  connect(ui_->B_Cancel, &QPushButton::clicked, this, &TfmGestionTypes::B_CancelClick);
  connect(ui_->B_Del, &QPushButton::clicked, this, &TfmGestionTypes::B_DelClick);
  connect(ui_->B_Normes, &QPushButton::clicked, this, &TfmGestionTypes::B_NormesClick);
  SetEditMode(false);
  // Needs editor_, since FormShow asks it whether an edit is in progress.
  FormShow();
  ApplyFormStyle(this, config_);
}

TfmGestionTypes::~TfmGestionTypes() {
  // The table belongs to the shared data object and the listener captures this dialog, so it must
  // be removed before the members go; a later row change would otherwise call into a destroyed
  // object.
  data_.tType.removeListener(listener_);
}

// The name joins measurement and position: m = 2, k = 5 gives cbStimu_25.
QComboBox* TfmGestionTypes::Stimu(int m, int k) const {
  return control<QComboBox>(("cbStimu_" + std::to_string(m) + std::to_string(k)).c_str());
}

QComboBox* TfmGestionTypes::Norm(int m) const {
  return control<QComboBox>(("T_Norm" + std::to_string(m)).c_str());
}

void TfmGestionTypes::SetEditMode(bool on) {
  editor_->SetEditMode(on);
}

void TfmGestionTypes::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfmGestionTypes::FormShow() {
  // A show event also arrives when a minimised window is restored, and going back to the first row
  // then would disturb a running edit.
  if (editor_->Editing()) return;
  (void)data_.tType.first();
  dbgCodeCellClick();
  ShowNorms();
}

// The norms by name, each holding its key.
void TfmGestionTypes::FillNormLists() {
  // With the table closed or the query failed, the lists end up empty. Norms sharing a name are
  // all listed, told apart by the key each entry holds.
  db::Table& norms = data_.tNorme;
  std::vector<std::pair<QString, int>> names;
  if (norms.isOpen()) {
    db::ResultSet rows;
    if (data_.DB.query("SELECT \"NOM\", \"PK_NORME\" FROM \"Norme\" ORDER BY \"NOM\", \"PK_NORME\"",
                       {}, &rows))
      for (const auto& row : rows.rows)
        names.emplace_back(QString::fromStdString(row[0].asString()), row[1].asInt());
  }
  for (int m = 1; m <= kMeasures; ++m) {
    QComboBox* list = Norm(m);
    list->clear();
    for (const auto& [name, key] : names) list->addItem(name, key);
  }
  // Clearing the lists dropped their selections, so they are set again from the current row.
  ShowNorms();
}

void TfmGestionTypes::ShowNorms() {
  db::Table& types = data_.tType;
  for (int m = 1; m <= kMeasures; ++m) {
    const db::Value key =
        types.isEmpty() ? db::Value() : types.value("FK_NORM_" + std::to_string(m));
    // A null key and a key that no entry holds both give index -1, which shows the list blank.
    Norm(m)->setCurrentIndex(key.isNull() ? -1 : Norm(m)->findData(key.asInt()));
  }
}

// Takes the count from the bound list's text, not from the table, so the binding must already show
// the row. A count of 3 loads patterns 1 to 3 and hides the fourth panel.
void TfmGestionTypes::dbgCodeCellClick() {
  const QString count = ui_->T_NbMes->currentText();
  if (count.isEmpty()) return;
  const int n = count.toInt();
  for (int m = 1; m <= n && m <= kMeasures; ++m)
    ShowStimuCode(m,
                  QString::fromStdString(data_.tType.value("MES_" + std::to_string(m)).asString()));
  ShowPanels(n);
}

void TfmGestionTypes::ShowPanels(int count) {
  for (int m = 1; m <= kMeasures; ++m)
    control<QWidget>(("p" + std::to_string(m)).c_str())->setVisible(m <= count);
}

void TfmGestionTypes::ShowStimuCode(int m, const QString& pattern) {
  // A text of any other length, an empty column included, leaves the lists as they stand.
  if (pattern.size() != kPatternLength) return;
  for (int k = 1; k <= kPatternLength; ++k) {
    // Position k is character k - 1: "0100000" selects the second choice in list 2 and the first
    // in the others.
    const QChar digit = pattern.at(k - 1);
    if (digit == '0' || digit == '1') Stimu(m, k)->setCurrentIndex(digit == '1' ? 1 : 0);
    // Called directly because setCurrentIndex signals only a change of index; the colour is thus
    // set even when the index stays the same.
    cbStimuChange(Stimu(m, k));
  }
}

// The inverse of ShowStimuCode: second choices in lists 2 and 5 give "0100100". A list without a
// choice (-1) counts as 0. Each index must stay a single digit, or the text would no longer have
// seven characters.
QString TfmGestionTypes::BuildStimuCode(int m) const {
  QString pattern;
  for (int k = 1; k <= kPatternLength; ++k)
    pattern += QString::number(std::max(0, Stimu(m, k)->currentIndex()));
  return pattern;
}

void TfmGestionTypes::cbStimuChange(QComboBox* list) {
  // Index -1, no choice, is black like index 0.
  const QColor colour = kChoiceColours[list->currentIndex() == 1 ? 1 : 0];
  QPalette palette = list->palette();
  // A disabled list keeps the greyed look of the panel.
  for (auto group : {QPalette::Active, QPalette::Inactive})
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
      palette.setColor(group, role, colour);
  list->setPalette(palette);
}

// Runs on each text change, whether the user or the program made it. "2" shows panels 1 and 2, and
// a text that is not a number counts as 0 and hides all four.
void TfmGestionTypes::T_NbMesChange() {
  const QString count = ui_->T_NbMes->currentText();
  if (!count.isEmpty()) ShowPanels(count.toInt());
}

void TfmGestionTypes::T_DureeChange() {
  const QString text = ui_->T_Duree->currentText();
  if (text.isEmpty()) return;
  // Rounded to whole tenths before comparing: 102.44 becomes 1024 and passes, 102.5 becomes 1025
  // and is refused.
  const double tenths = std::nearbyint(SafeStrToFloat(text.toStdString()) * 10);
  if (tenths > kLongestTenths) {
    platform::showMessage((Tr("La durée est limitée à ") + kLongest + Tr(" s !")).toStdString());
    // This triggers the slot again, but 102.4 gives exactly 1024, which is not above the limit, so
    // it stops there.
    ui_->T_Duree->setCurrentText(kLongest);
  }
}

void TfmGestionTypes::B_NewClick() {
  // When the editor refuses a new row, the lists keep showing the current one.
  if (!editor_->New()) return;
  for (int m = 1; m <= kMeasures; ++m) {
    for (int k = 1; k <= kPatternLength; ++k) {
      Stimu(m, k)->setCurrentIndex(0);
      cbStimuChange(Stimu(m, k));
    }
    Norm(m)->setCurrentIndex(-1);
  }
  // No count is chosen yet; picking one brings up the panels through T_NbMesChange.
  ShowPanels(0);
  ui_->T_Duree->setCurrentText(kNewDuration);
  ui_->cbPressions->setChecked(false);
}

void TfmGestionTypes::B_ModifClick() {
  editor_->Modif();
}

void TfmGestionTypes::B_OKClick() {
  // Only these four fields are required. A norm may stay blank, and an unset stimulation is stored
  // as 0.
  for (const QString& text : {ui_->T_Code->text(), ui_->T_Duree->currentText(),
                              ui_->T_Freq->currentText(), ui_->T_NbMes->currentText()})
    if (text.isEmpty()) {
      platform::showMessage(Tr(kFillEverything).toStdString());
      return;
    }
  db::Table& types = data_.tType;
  // Writes all four patterns and norm keys, whatever the count, since the binding does not carry
  // the choices made in those lists.
  editor_->Post(kDuplicate, [this, &types] {
    for (int m = 1; m <= kMeasures; ++m) {
      const std::string n = std::to_string(m);
      (void)types.setValue("MES_" + n, db::Value(BuildStimuCode(m).toStdString()));
      // Without a selection currentData is invalid and null is stored, which ShowNorms shows as a
      // blank list again.
      const QVariant norm = Norm(m)->currentData();
      (void)types.setValue("FK_NORM_" + n,
                           norm.isValid() ? db::Value(int64_t{norm.toInt()}) : db::Value());
    }
    (void)types.setValue("DUREE", db::Value(ui_->T_Duree->currentText().toStdString()));
    (void)types.setValue("PRESSIONS", db::Value(ui_->cbPressions->isChecked()));
  });
}

void TfmGestionTypes::B_CancelClick() {
  editor_->Cancel();
  // The editor's cancel does not know the unbound lists, so they are reloaded here from the row.
  dbgCodeCellClick();
  ShowNorms();
}

void TfmGestionTypes::B_DelClick() {
  db::Table& types = data_.tType;
  if (types.isEmpty()) return;
  // Painting of the list is held back during the deletion. Keep any early return out of this
  // stretch, or the list would stay frozen.
  ui_->dbgCode->setUpdatesEnabled(false);
  if (editor_->ConfirmDelete(QString::fromStdString(types.value("CODE").asString())))
    if (const db::Status s = types.remove(); !s)
      platform::showMessage(LoggedFailure(kRecordNotDeleted, s), {}, platform::PromptIcon::Error);
  ui_->dbgCode->setUpdatesEnabled(true);
}

void TfmGestionTypes::B_NormesClick() {
  TfmDefNormes norms(config_, data_, this);
  norms.exec();
  // The norms may have been added, renamed or deleted in that dialog, so the lists are read anew.
  FillNormLists();
}

void TfmGestionTypes::FormClose() {
  // Nothing to refresh when the parameter window does not exist.
  if (auto* parameters = LongLived<TfmParamCou>()) parameters->FillProtocols();
}

void TfmGestionTypes::done(int result) {
  // Comes first, so a refused close leaves the protocols alone and the dialog open.
  if (editor_->CloseRefused()) return;
  FormClose();
  QDialog::done(result);
}

bool TfmGestionTypes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  QChar c;
  const bool typed = Typed(key, &c);
  if (watched == ui_->T_Duree->lineEdit()) {
    // ParamKeyPress: a duration in seconds.
    const bool accepted = IsDigit(c) || c == '.' || QString(c) == QLocale().decimalPoint();
    // For a key without printable text c is still the null character and not accepted, but typed
    // is false, so Backspace and the arrows pass.
    return typed && !accepted;
  }
  // cbReadOnlyKeyPress: frequency, count and stimulations are chosen from their lists.
  if (watched == ui_->T_Freq->lineEdit() || watched == ui_->T_NbMes->lineEdit()) return typed;
  for (int m = 1; m <= kMeasures; ++m) {
    if (watched == Norm(m)) {
      // T_NormKeyPress: Backspace takes the norm away, "." alone passes.
      if (key->key() == Qt::Key_Backspace) {
        // Index -1 is saved as a null norm by B_OKClick.
        Norm(m)->setCurrentIndex(-1);
        return true;
      }
      return typed && c != '.';
    }
    for (int k = 1; k <= kPatternLength; ++k)
      if (watched == Stimu(m, k)) return typed;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
