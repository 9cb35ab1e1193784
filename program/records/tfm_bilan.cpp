/*
 * Edits the wording stored in BilanParam for one assessment item at a time: its label and the
 * words of its left and right lists. The radio buttons choose the item, and item_ then drives the
 * lookups, the lists and the writes. The lists are read-only queries, while changes go through the
 * shared table data_.tBilanParam, so a changed list is queried again afterwards. A row is found by
 * its text, since the lists fetch no key. Saved changes are marked in changed_, and closing has
 * the examination page reload the marked items.
 */
#include "records/tfm_bilan.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "platform/db/query_model.h"
#include "platform/db/table.h"
#include "platform/prompt.h"
#include "records/tfm_examen.h"
#include "shell/control_tag.h"
#include "shell/database_failure.h"
#include "shell/delete_question.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/tf_data.h"
#include "shell/tfm_input_box.h"
#include "ui_tfm_bilan.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// The input box result that Ask takes as accepted; with another result the answer is dropped.
constexpr int kOk = 1;
constexpr int kOpeningItem = 8;
// Items 10 and 11 have a left list only.
constexpr int kFirstOneSided = 10;
constexpr const char* kDuplicate = "Référence existante !";
// Each side's words, in the table's order.
constexpr const char* kWords =
    "SELECT \"NOM\" FROM \"BilanParam\" WHERE \"TYPE\" = ? AND \"COTE\" = ? ORDER BY \"PK_PARAM\"";
// TYPE is not read here: position alone ties a label to its item, so row 0 names item 1 and row 7
// names item 8.
constexpr const char* kLabels =
    "SELECT \"NOM\" FROM \"BilanParam\" WHERE \"COTE\" = 0 ORDER BY \"PK_PARAM\"";
// The row of a text, matched exactly.
constexpr const char* kRowOf =
    "SELECT \"PK_PARAM\" FROM \"BilanParam\" WHERE \"TYPE\" = ? AND \"COTE\" = ? AND \"NOM\" = ? "
    "ORDER BY \"PK_PARAM\"";

QString Tr(const char* text) {
  return QCoreApplication::translate("TfmBilan", text);
}

// Whole-row, single selection lets CurrentWord take the current row as the choice. Editing in
// place is off because a change must pass the duplicate check of B_NewClick or B_ModifClick.
void ShowWords(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

TfmBilan::TfmBilan(Configuration& config, TF_Data& data, TfmExamen* exam, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      exam_(exam),
      ui_(std::make_unique<Ui::TfmBilan>()),
      left_(std::make_unique<db::QueryModel>(data.DB)),
      right_(std::make_unique<db::QueryModel>(data.DB)) {
  ui_->setupUi(this);
  ui_->DG_G->setModel(left_.get());
  ui_->DG_D->setModel(right_.get());
  ShowWords(ui_->DG_G);
  ShowWords(ui_->DG_D);
  // The labels in the table's order: the first eleven name the buttons.
  db::ResultSet labels;
  if (const db::Status s = data_.DB.query(kLabels, {}, &labels); !s)
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
  // Items count from 1 and rows from 0. If nine labels were read, items 10 and 11 get an empty
  // caption rather than an access past the end.
  for (int item = 1; item <= kItems; ++item) {
    QRadioButton* button = Button(item);
    SetTag(button, item);
    // As wide as its caption: a click beside a short caption would fall outside what a
    // radio button takes as its own and select nothing, however wide the panel.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const size_t at = static_cast<size_t>(item - 1);
    button->setText(at < labels.rows.size() ? QString::fromStdString(labels.rows[at][0].asString())
                                            : QString());
    // A click emits this signal but setChecked does not, which is why the opening item is both
    // checked and selected explicitly further down.
    connect(button, &QRadioButton::clicked, this, [this, item] { SelectItem(item); });
  }
  const std::pair<QPushButton*, int> tags[] = {
      {ui_->B_Modif_Titre, kLabel}, {ui_->B_New, kLeft},   {ui_->B_Modif, kLeft},
      {ui_->B_Del, kLeft},          {ui_->B_NewD, kRight}, {ui_->B_ModifD, kRight},
      {ui_->B_DelD, kRight}};
  // The connections below do not depend on these tags: each passes its own side to the handler.
  for (const auto& [button, tag] : tags) SetTag(button, tag);
  connect(ui_->B_Modif_Titre, &QPushButton::clicked, this, [this] { B_ModifClick(kLabel); });
  connect(ui_->B_New, &QPushButton::clicked, this, [this] { B_NewClick(kLeft); });
  connect(ui_->B_Modif, &QPushButton::clicked, this, [this] { B_ModifClick(kLeft); });
  connect(ui_->B_Del, &QPushButton::clicked, this, [this] { B_DelClick(kLeft); });
  connect(ui_->B_NewD, &QPushButton::clicked, this, [this] { B_NewClick(kRight); });
  connect(ui_->B_ModifD, &QPushButton::clicked, this, [this] { B_ModifClick(kRight); });
  connect(ui_->B_DelD, &QPushButton::clicked, this, [this] { B_DelClick(kRight); });
  Button(kOpeningItem)->setChecked(true);
  // Must come after the captions are set, because SelectItem copies the button's caption into
  // eNom.
  SelectItem(kOpeningItem);
  changed_.fill(false);
  ApplyFormStyle(this, config_);
}

// The models are members and are destroyed before the grids, which are child widgets deleted by
// the base class. Detaching them first leaves no grid pointing to a model that is gone.
TfmBilan::~TfmBilan() {
  ui_->DG_G->setModel(nullptr);
  ui_->DG_D->setModel(nullptr);
}

// The form must name its buttons RadioButton1 to RadioButton11: item 8 is found as RadioButton8,
// and the callers use the pointer directly.
QRadioButton* TfmBilan::Button(int item) const {
  return findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(item));
}

QTableView* TfmBilan::Grid(int side) const {
  return side == kRight ? ui_->DG_D : ui_->DG_G;
}

db::QueryModel& TfmBilan::Words(int side) const {
  return side == kRight ? *right_ : *left_;
}

// Binds item_ and the side, so item_ must already hold the wanted item. A reload puts the
// selection back on the first row.
void TfmBilan::OpenWords(int side) {
  if (const db::Status s =
          Words(side).setQuery(kWords, {db::Value(int64_t{item_}), db::Value(int64_t{side})});
      !s)
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
  if (Words(side).rowCount() > 0) Grid(side)->selectRow(0);
}

void TfmBilan::SelectItem(int item) {
  if (item < 1 || item > kItems) return;
  // Item 9 still shows both sides; items 10 and 11 hide the right panel and the left heading.
  const bool twoSided = item < kFirstOneSided;
  ui_->labGauche->setVisible(twoSided);
  ui_->Panel_D->setVisible(twoSided);
  item_ = item;
  OpenWords(kLeft);
  OpenWords(kRight);
  ui_->eNom->setText(Button(item)->text());
}

QString TfmBilan::CurrentWord(int side) const {
  const db::QueryModel& words = Words(side);
  if (words.rowCount() == 0) return {};
  // Without a current row the index gives -1, which becomes row 0; the empty list has already been
  // dealt with.
  const int row = std::max(0, Grid(side)->currentIndex().row());
  return QString::fromStdString(words.value(row, 0).asString());
}

// Asks the database rather than the displayed list. If several rows hold the same text, the lowest
// PK_PARAM is returned.
int64_t TfmBilan::RowKey(int side, const QString& text) {
  db::ResultSet rs;
  const db::Status s = data_.DB.query(
      kRowOf, {db::Value(int64_t{item_}), db::Value(int64_t{side}), db::Value(text.toStdString())},
      &rs);
  if (!s) {
    platform::showMessage(LoggedFailure(kDatabaseNotRead, s), {}, platform::PromptIcon::Error);
    return -1;
  }
  return rs.rows.empty() ? 0 : rs.rows[0][0].asInt64();
}

// ownKey is the row being modified, or 0 for a new one, so keeping a row's own text is allowed. If
// the text is found at key 12, own key 12 gives false and own key 5 gives true. A failed lookup
// gives -1, which counts as a duplicate and stops the write.
bool TfmBilan::Duplicate(int side, const QString& text, int64_t ownKey) {
  const int64_t found = RowKey(side, text);
  return found != 0 && found != ownKey;
}

QString TfmBilan::Ask(const QString& first) {
  TfmInputBox* box = LongLived<TfmInputBox>();
  std::unique_ptr<TfmInputBox> own;
  // Without a long-lived input box, a temporary one is made; own keeps it alive until the answer
  // has been read.
  if (box == nullptr) {
    own = std::make_unique<TfmInputBox>(config_, this);
    box = own.get();
  }
  QString answer;
  if (box->ShowModal(ui_->eNom->text(), {}, answer, false, {}, first) != kOk) return {};
  return answer;
}

void TfmBilan::B_NewClick(int side) {
  const QString word = Ask({});
  if (word.isEmpty()) return;
  // BilanParam has no unique index here: the same words are looked for first.
  if (Duplicate(side, word, 0)) {
    platform::showMessage(Tr(kDuplicate).toStdString());
    return;
  }
  db::Table& table = data_.tBilanParam;
  db::Status s = table.append();
  if (s)
    s = table.setValues({{"TYPE", db::Value(int64_t{item_})},
                         {"COTE", db::Value(int64_t{side})},
                         {"NOM", db::Value(word.toStdString())}});
  // A failure of append or setValues reaches this test through s, so one branch reports the
  // failures of all the steps.
  if (const db::Status posted = s ? table.postOrCancel(s) : s; !posted) {
    // The table is shared, so it must not stay in an unfinished insertion after a failure.
    if (table.state() != db::Table::State::Browse) table.cancel();
    platform::showMessage(posted.code() == db::ErrorCode::KeyViolation
                              ? Tr(kDuplicate).toStdString()
                              : LoggedFailure(kListNotSaved, posted));
    return;
  }
  OpenWords(side);
  changed_[static_cast<size_t>(item_ - 1)] = true;
}

// The tag is also the COTE value of the row: kLabel takes the text from eNom, the two sides take
// it from their grid. The row's key is fetched before the text changes, since the old text is what
// identifies it.
void TfmBilan::B_ModifClick(int tag) {
  const QString text = tag == kLabel ? ui_->eNom->text() : CurrentWord(tag);
  const int64_t key = RowKey(tag, text);
  if (key <= 0) return;
  const QString word = Ask(text);
  if (word.isEmpty()) return;
  if (Duplicate(tag, word, key)) {
    platform::showMessage(Tr(kDuplicate).toStdString());
    return;
  }
  db::Table& table = data_.tBilanParam;
  // edit works on the table's current row, so the cursor must first be moved to the key.
  db::Status s = table.locate("PK_PARAM", db::Value(key))
                     ? table.edit()
                     : db::Status(db::ErrorCode::NoRecord, "the word is gone");
  if (s) s = table.setValue("NOM", db::Value(word.toStdString()));
  if (const db::Status posted = s ? table.postOrCancel(s) : s; !posted) {
    if (table.state() != db::Table::State::Browse) table.cancel();
    platform::showMessage(posted.code() == db::ErrorCode::KeyViolation
                              ? Tr(kDuplicate).toStdString()
                              : LoggedFailure(kListNotSaved, posted));
    return;
  }
  if (tag == kLabel) {
    Button(item_)->setText(word);
    // eNom must match the stored label, because the next change of the label looks its row up by
    // this text.
    ui_->eNom->setText(word);
  } else {
    OpenWords(tag);
  }
  changed_[static_cast<size_t>(item_ - 1)] = true;
}

void TfmBilan::B_DelClick(int side) {
  const QString word = CurrentWord(side);
  // An empty text alone does not stop the deletion, as a stored word may be empty; an empty list
  // does.
  if (word.isEmpty() && Words(side).rowCount() == 0) return;
  const int64_t key = RowKey(side, word);
  if (key <= 0) return;
  if (!ConfirmDelete(config_, this, word)) return;
  db::Table& table = data_.tBilanParam;
  // remove deletes the current row, so it may run only once locate has reached the confirmed one.
  if (!table.locate("PK_PARAM", db::Value(key))) return;
  if (const db::Status s = table.remove(); !s) {
    platform::showMessage(LoggedFailure(kRecordNotDeleted, s), {}, platform::PromptIcon::Error);
    return;
  }
  OpenWords(side);
  changed_[static_cast<size_t>(item_ - 1)] = true;
}

void TfmBilan::done(int result) {
  // Guards the reload so that a second call to done does not repeat it.
  if (!closed_) {
    closed_ = true;
    TfmExamen* exam = exam_ != nullptr ? exam_ : LongLived<TfmExamen>();
    if (exam != nullptr)
      for (int item = 1; item <= kItems; ++item)
        if (changed_[static_cast<size_t>(item - 1)]) exam->ChargeParamBilan(item);
  }
  QDialog::done(result);
}

}  // namespace vard99
