/*
 * Ties the examination and assessment tables to the editors of one page, fills its lists and lays
 * it out. Two data mappers carry the values between the current rows and the editors, and table
 * listeners move them whenever a table reports something other than a field change. The
 * correspondent and pathology lists stay outside the mappers, because the examination stores keys
 * while the lists show names; they are set through ShowStoredName, and their exit handlers run
 * from the event filter. The constructor fills the lists first, then binds the fields, then closes
 * them until edit mode opens them.
 */
#include "records/tfm_examen.h"

#include <QComboBox>
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/db/query.h"
#include "platform/db/table_model.h"
#include "records/record_fields.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/named_controls.h"
#include "shell/table_texts.h"
#include "shell/tf_data.h"
#include "shell/main_window_link.h"
#include "shell/unit_labels.h"
#include "shell/vard_application.h"
#include "ui_tfm_examen.h"

namespace vard99 {

namespace db = platform::db;

namespace {

// These numbers serve both as the COTE value in the BilanParam query and as the last digit of the
// list names, so the three uses must change together.
constexpr int kSideLabel = 0, kSideLeft = 1, kSideRight = 2;
// These two items have a label and a single list, so ChargeParamBilan stops at the left side for
// them.
constexpr int kOrthosesItem = 10, kShoeSizeItem = 11;
// The assessment panel stands this far right of the left panels; the lists share the
// panel's width less the label column and the short fields between them.
constexpr int kPanelGap = 24;
constexpr int kPanelMargin = 38;
constexpr int kListsReserve = 190;
constexpr int kListsLeft = 100;
constexpr int kBetweenLists = 70;
constexpr int kFieldMargin = 10;

// Pairs the object name of a widget in the form with the table column it shows.
struct Binding {
  const char* control;
  const char* field;
};

// T_Pres and T_Path are absent on purpose of their content: their columns hold keys, which the
// mapper would show in place of names.
constexpr Binding kExamFields[] = {
    {"T_Date2", "DATE_EXA"},     {"T_Intitule2", "INTITULE"}, {"TRG_Adulte", "CLASSE"},
    {"T_Pointure2", "POINTURE"}, {"T_Taille2", "TAILLE"},     {"T_Poids2", "POIDS"},
    {"TM_Note2", "NOTE"},        {"T_PrescDT2", "PRESCDT"},   {"T_Presc2", "PRESC"}};

// In dbCB names the last digit is the side and the digits before it the item: dbCB_101 is item 10,
// side 1. The two sides need not be left and right of one value; item 9 maps them to MI_RV and
// MI_TAILLE.
constexpr Binding kBilanFields[] = {
    {"TM_Interro", "INTERRO"},       {"dbCB_11", "PIED_G"},         {"dbCB_12", "PIED_D"},
    {"dbCB_21", "ARP_G"},            {"dbCB_22", "ARP_D"},          {"T_ARPQ_G", "ARPQ_G"},
    {"T_ARPQ_D", "ARPQ_D"},          {"dbCB_31", "AVP_G"},          {"dbCB_32", "AVP_D"},
    {"dbCB_41", "MI_G"},             {"dbCB_42", "MI_D"},           {"dbCB_51", "GENOU_G"},
    {"dbCB_52", "GENOU_D"},          {"T_GENOU_Q", "GENOU_Q"},      {"dbCB_61", "BASSIN_G"},
    {"dbCB_62", "BASSIN_D"},         {"T_BASSIN_Q", "BASSIN_Q"},    {"dbCB_71", "BASSIN_V_G"},
    {"dbCB_72", "BASSIN_V_D"},       {"dbCB_81", "EPAULES_G"},      {"dbCB_82", "EPAULES_D"},
    {"dbCB_91", "MI_RV"},            {"dbCB_92", "MI_TAILLE"},      {"T_MI_Q", "MI_Q"},
    {"dbCB_101", "ORTHESES"},        {"T_BilPointure", "POINTURE"}, {"dbCB_111", "POINTURE_DECI"},
    {"RG_TypePied", "FORMULES_META"}, {"DB_Ville", "CHAUSS_VILLE"}, {"DB_Talon", "CHAUSS_TALON"},
    {"DB_Sport", "CHAUSS_SPORT"},    {"DB_Plat", "CHAUSS_PLAT"},    {"DB_Medi", "CHAUSS_MEDI"},
    {"DB_Mes", "CHAUSS_MES"},        {"DB_Autre", "CHAUSS_AUTRE"},  {"T_DetailAutre", "DETAIL_AUTRE"},
    {"DB_UsureAI_G", "USURE_AI_G"},  {"DB_UsureAI_D", "USURE_AI_D"}, {"DB_UsureAE_G", "USURE_AE_G"},
    {"DB_UsureAE_D", "USURE_AE_D"},  {"DB_UsurePI_G", "USURE_PI_G"}, {"DB_UsurePI_D", "USURE_PI_D"},
    {"DB_UsurePE_G", "USURE_PE_G"},  {"DB_UsurePE_D", "USURE_PE_D"}, {"TM_Detail", "DETAIL"}};

// The fields the edit mode opens; the date and the creator stay closed.
constexpr const char* kEditedFields[] = {"T_Intitule2", "TRG_Adulte", "T_Pointure2", "T_Taille2",
                                         "T_Poids2",    "T_Path",     "T_Pres",      "T_PrescDT2",
                                         "T_Presc2",    "P_Exa3"};

// The rows of the assessment lists, with the short fields between their two lists.
struct ListRow {
  int item;
  // Object names in order from left to right, as FormResize places them.
  std::vector<const char*> between;
};
// Holds items 1 to 9, the ones with two lists; FormResize sizes the lists of items 10 and 11
// separately. The order of the rows does not affect the layout, since each list keeps its own
// height on the page.
const ListRow kListRows[] = {{8, {}},           {6, {"T_BASSIN_Q"}}, {7, {}},
                             {4, {}},           {9, {"T_MI_Q"}},     {5, {"T_GENOU_Q"}},
                             {1, {}},           {2, {"T_ARPQ_G", "T_ARPQ_D"}}, {3, {}}};

QString ListName(int item, int side) {
  return QStringLiteral("dbCB_%1%2").arg(item).arg(side);
}

// Gives the model row to show, or -1 when the table is closed or empty. A row being inserted is
// taken to stand after the stored ones: with four records, rows 0 to 3, the result is 4. The
// insert test comes before the empty test, so the first record of an empty table gets row 0.
int RowOf(const db::Table& table) {
  if (!table.isOpen()) return -1;
  if (table.state() == db::Table::State::Insert) return table.recordCount();
  return table.isEmpty() ? -1 : table.recNo();
}

// A read-only memo, unlike a disabled one, can still be scrolled and its text selected; the grey
// text is what marks it as closed.
void ReadOnlyMemo(QPlainTextEdit* memo, bool readOnly) {
  memo->setReadOnly(readOnly);
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Text, readOnly ? QColor(128, 128, 128) : QColor(Qt::black));
  memo->setPalette(palette);
}

void Bind(QDataWidgetMapper& mapper, db::TableModel& model, QWidget& form,
          const Binding* begin, const Binding* end) {
  for (const Binding* b = begin; b != end; ++b) {
    auto* editor = form.findChild<QWidget*>(QString::fromLatin1(b->control));
    const int column = model.columnOf(b->field);
    // A pair whose widget or column is not found is skipped without a message, so a renamed
    // control or field simply stops being shown and saved.
    if (editor != nullptr && column >= 0) mapper.addMapping(editor, column);
  }
}

}  // namespace

TfmExamen::TfmExamen(Configuration& config, TF_Data& data, QWidget* parent)
    : QWidget(parent), config_(config), data_(data), ui_(std::make_unique<Ui::TfmExamen>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TfmExamen"));
  // Pressing Enter in an editable list must not add the typed word to it.
  for (QComboBox* list : findChildren<QComboBox*>()) list->setInsertPolicy(QComboBox::NoInsert);
  // Stays empty until CheckedValues writes the missing weight warning into it.
  ui_->lWeight->setText({});
  // The units of the measurement system the library was started with; the design's
  // "cm" and "kg" until it is.
  if (!config_.Units.Height.isEmpty()) ui_->lblExamTailleUnit->setText(config_.Units.Height);
  if (!config_.Units.Weight.isEmpty()) ui_->lblExamPoidsUnit->setText(config_.Units.Weight);
  FormCreate();
  BindFields();
  SetFieldsEditable(false);
  ApplyFormStyle(this, config_);
}

TfmExamen::~TfmExamen() {
  // The tables outlive the page: they must not call back into it.
  data_.tExa.removeListener(examListener_);
  data_.tBilan.removeListener(bilanListener_);
  ui_->T_Pres->removeEventFilter(this);
  ui_->T_Path->removeEventFilter(this);
  // Members are destroyed in reverse order of declaration, so the mappers go before the delegates
  // and models they point to. Keep them declared last.
  examMapper_.clearMapping();
  bilanMapper_.clearMapping();
}

void TfmExamen::FormCreate() {
  ui_->bShoeSize->hide();
  for (int item = 1; item <= kItemCount; ++item) ChargeParamBilan(item);
  FillComboWithNames(*ui_->T_Pres, data_.tPres, "Pres");
  FillComboWithNames(*ui_->T_Path, data_.tPath, "Path");
  ShowStoredName("T_Pres", data_.tPres, "PK_PRE", "FK_PRE");
  ShowStoredName("T_Path", data_.tPath, "PK_PTH", "FK_PTH");
  ui_->T_Pres->installEventFilter(this);
  ui_->T_Path->installEventFilter(this);
}

// Works through the shared QueryG, closing it before each side and at the end, so a caller must
// not be in the middle of reading it. Item 3 asks for sides 0, 1 and 2, item 10 only for 0 and 1.
// When a query fails, that label or list keeps its former content and the next side is still
// tried.
void TfmExamen::ChargeParamBilan(int item) {
  db::Query& query = data_.QueryG;
  const int lastSide = item == kOrthosesItem || item == kShoeSizeItem ? kSideLeft : kSideRight;
  for (int side = kSideLabel; side <= lastSide; ++side) {
    query.close();
    query.setSql("SELECT \"NOM\" FROM \"BilanParam\" WHERE \"TYPE\" = ? AND \"COTE\" = ?");
    query.setParams({db::Value(int64_t{item}), db::Value(int64_t{side})});
    if (!query.open()) continue;
    if (side == kSideLabel) {
      auto* label = findChild<QLabel*>(QStringLiteral("labParam_%1").arg(item));
      // Only the first row names the label; without one, the label keeps its text.
      query.first();
      if (label != nullptr && !query.eof())
        label->setText(QString::fromStdString(query.value(0).asString()));
    } else if (auto* list = findChild<QComboBox*>(ListName(item, side))) {
      // The words change, not what the field holds.
      const QString shown = list->currentText();
      list->clear();
      for (query.first(); !query.eof(); query.next())
        list->addItem(QString::fromStdString(query.value(0).asString()));
      // Clearing an editable list empties its edit line, and the first word added becomes the
      // current one, so the text has to be put back after the filling.
      list->setEditText(shown);
    }
  }
  query.close();
}

void TfmExamen::BindFields() {
  examModel_ = std::make_unique<db::TableModel>(data_.tExa);
  bilanModel_ = std::make_unique<db::TableModel>(data_.tBilan);
  // The delegates get a function rather than a value, so the state of the table is read when they
  // ask and not fixed at binding time.
  examDelegate_ = std::make_unique<RecordFieldDelegate>([this] { return Editing(data_.tExa); });
  bilanDelegate_ = std::make_unique<RecordFieldDelegate>([this] { return Editing(data_.tBilan); });
  examMapper_.setModel(examModel_.get());
  examMapper_.setItemDelegate(examDelegate_.get());
  bilanMapper_.setModel(bilanModel_.get());
  bilanMapper_.setItemDelegate(bilanDelegate_.get());
  Bind(examMapper_, *examModel_, *this, std::begin(kExamFields), std::end(kExamFields));
  Bind(bilanMapper_, *bilanModel_, *this, std::begin(kBilanFields), std::end(kBilanFields));
  // After the models' own listeners, which were added first: the rows are counted again.
  examListener_ = data_.tExa.addListener([this](db::Table::Change change, int) {
    // A change to one field moves no row, so it needs neither a new mapper position nor another
    // query for the creator.
    if (change != db::Table::Change::Field) FollowExam();
  });
  bilanListener_ = data_.tBilan.addListener([this](db::Table::Change change, int) {
    if (change != db::Table::Change::Field) FollowBilan();
  });
  // The listeners only report changes from now on, so the rows already current are shown by hand.
  FollowExam();
  FollowBilan();
}

void TfmExamen::FollowExam() {
  ShowRow(examMapper_, RowOf(data_.tExa));
  ShowCreator();
}

void TfmExamen::FollowBilan() {
  ShowRow(bilanMapper_, RowOf(data_.tBilan));
}

// Uses a query of its own and leaves QueryG alone. The name is blank when there is no current
// examination or its FK_USE matches no user.
void TfmExamen::ShowCreator() {
  QString name;
  if (data_.tExa.isOpen() && RowOf(data_.tExa) >= 0) {
    db::Query users(data_.DB);
    users.setSql("SELECT \"NOM\" FROM \"Users\" WHERE \"PK_USE\" = ?");
    users.setParams({data_.tExa.value("FK_USE")});
    if (users.open() && !users.eof()) name = QString::fromStdString(users.value(0).asString());
  }
  ui_->T_Exa_Use->setText(name);
}

// Looks up the examination's key in the given table and shows that row's NOM; for T_Pres, FK_PRE
// is searched for in PK_PRE. The search moves the table's cursor. Since no mapper restores these
// lists, AnnuleExamen and ReloadChangedExam call this after cancelling.
void TfmExamen::ShowStoredName(const char* list, db::Table& table, const char* keyField,
                               const char* examField) {
  auto* combo = control<QComboBox>(list);
  const db::Value key = data_.tExa.isOpen() ? data_.tExa.value(examField) : db::Value();
  const bool found = !key.isNull() && table.isOpen() && table.locate(keyField, key);
  combo->setEditText(found ? QString::fromStdString(table.value("NOM").asString()) : QString());
}

// Insert counts as well as Edit, because a new assessment row is appended but not posted until
// validation.
bool TfmExamen::Editing(const db::Table& table) const {
  return table.state() == db::Table::State::Edit || table.state() == db::Table::State::Insert;
}

void TfmExamen::SetFieldsEditable(bool on) {
  // P_Exa3 is a container, and enabling or disabling it reaches the widgets inside it.
  for (const char* name : kEditedFields)
    if (auto* field = control<QWidget>(name)) field->setEnabled(on);
  ui_->T_Date2->setEnabled(false);
  ui_->T_Exa_Use->setEnabled(false);
  ReadOnlyMemo(ui_->TM_Interro, !on);
  ReadOnlyMemo(ui_->TM_Note2, !on);
}

void TfmExamen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

// Splits the width between the left panels and the assessment panel. At a width of 1000 each panel
// gets 500 - 38 = 462, and the two with their gap take 948.
void TfmExamen::FormResize() {
  const MainWindowLink* main = MainWindow();
  // Until the main window's background panel is visible, the widgets keep the geometry they have.
  if (main == nullptr || main->P_Fond() == nullptr || !main->P_Fond()->isVisible()) return;
  const int panel = width() / 2 - kPanelMargin;
  // Below this the lists would get no width; a page 457 wide gives 228 - 38 = 190 and is left as
  // it was.
  if (panel <= kListsReserve) return;
  for (QWidget* left : {static_cast<QWidget*>(ui_->P_Exa1), static_cast<QWidget*>(ui_->P_Exa2)})
    left->resize(panel, left->height());
  ui_->P_Exa3->setGeometry(ui_->P_Exa1->x() + panel + kPanelGap, ui_->P_Exa3->y(), panel,
                           ui_->P_Exa3->height());
  // Each field keeps its left edge and ends 10 short of the panel's right edge: in a panel of 462,
  // one at x = 120 becomes 332 wide.
  for (QWidget* field : {static_cast<QWidget*>(ui_->T_Intitule2), static_cast<QWidget*>(ui_->T_Path),
                         static_cast<QWidget*>(ui_->TM_Interro), static_cast<QWidget*>(ui_->TM_Note2),
                         static_cast<QWidget*>(ui_->lWeight), static_cast<QWidget*>(ui_->T_Pres),
                         static_cast<QWidget*>(ui_->T_Presc2), static_cast<QWidget*>(ui_->T_Exa_Use)})
    field->resize(panel - field->x() - kFieldMargin, field->height());
  for (QWidget* field : {static_cast<QWidget*>(ui_->RG_TypePied), static_cast<QWidget*>(ui_->GB_Chauss),
                         static_cast<QWidget*>(ui_->GB_Usure)})
    field->resize(panel - 2 * field->x(), field->height());
  // For a panel of 462 each list gets (462 - 190) / 2 = 136; the right one starts at 100 + 136 +
  // 70 = 306 and ends at 442.
  const int list = (panel - kListsReserve) / 2;
  const int right = kListsLeft + list + kBetweenLists;
  ui_->lGauche->move(kListsLeft, ui_->lGauche->y());
  ui_->lDroite->move(right, ui_->lDroite->y());
  for (const ListRow& row : kListRows) {
    // Both lists of each item in kListRows must exist in the form, as the pointers are used
    // directly.
    auto* left = findChild<QWidget*>(ListName(row.item, kSideLeft));
    auto* rightList = findChild<QWidget*>(ListName(row.item, kSideRight));
    left->setGeometry(kListsLeft, left->y(), list, left->height());
    rightList->setGeometry(right, rightList->y(), list, rightList->height());
    // The 60 left between the lists is shared out: two fields get steps of 30 and widths of 28, a
    // single one 58. The minimum of 1 avoids a division by zero for rows without fields.
    const int between = (kBetweenLists - 10) / static_cast<int>(std::max<size_t>(row.between.size(), 1));
    int x = kListsLeft + list + 5;
    for (const char* name : row.between) {
      auto* field = control<QWidget>(name);
      field->setGeometry(x, field->y(), between - 2, field->height());
      x += between;
    }
  }
  ui_->dbCB_101->resize(list, ui_->dbCB_101->height());
  // Takes the space right of the item 10 list: with lists of 136 it starts at 246 and is 206 wide,
  // ending 10 before the edge of a panel of 462.
  ui_->TM_Detail->setGeometry(kListsLeft + list + kFieldMargin, ui_->TM_Detail->y(),
                              panel - kListsLeft - list - 2 * kFieldMargin, ui_->TM_Detail->height());
  // Starts further right than the other left lists but ends level with them: at x = 150 and a list
  // width of 136 it becomes 86 wide and ends at 236.
  ui_->dbCB_111->resize(list - (ui_->dbCB_111->x() - kListsLeft), ui_->dbCB_111->height());
}

// Runs the exit handlers when focus leaves one of the two watched lists. The event is passed on
// afterwards, so the list still handles its own loss of focus.
bool TfmExamen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !exiting_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The list's own drop-down and another window taking the focus are no exit.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      if (watched == ui_->T_Pres) T_PresExit();
      if (watched == ui_->T_Path) T_PathExit();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Callers test the result for null before using it.
MainWindowLink* TfmExamen::MainWindow() const {
  return MainLink();
}

}  // namespace vard99
