/*
 * Keeps a form's controls, an optional list and a table cursor on the same row. Table changes
 * other than field changes, and model resets, lead to Follow, which points the mapper and then the
 * list at the cursor's row; a row chosen in the list moves the cursor. Values go back to the
 * record only through Commit, because the mapper submits manually. Commit goes through the
 * controls registered by Bind, so a control that was not bound is never written.
 */
#include "shell/table_form_binding.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QTableView>

namespace vard99 {

namespace db = platform::db;

namespace {

QByteArray BoundProperty(const QDataWidgetMapper& mapper, QWidget* control) {
  const QByteArray named = mapper.mappedPropertyName(control);
  return named.isEmpty() ? QByteArray(control->metaObject()->userProperty().name()) : named;
}

// The typed value as the field stores it.
QVariant Stored(db::FieldType type, const QVariant& typed) {
  // Values that are not text pass through unchanged; only typed text needs converting.
  if (typed.typeId() != QMetaType::QString) return typed;
  const QString text = typed.toString().trimmed();
  switch (type) {
    case db::FieldType::Number: {
      if (text.isEmpty()) return {};
      bool ok = false;
      // "12,5" becomes 12.5. Text that is still no number gives a null value, just as an empty
      // text does.
      const double value = QString(text).replace(',', '.').toDouble(&ok);
      return ok ? QVariant(value) : QVariant();
    }
    case db::FieldType::Long:
    case db::FieldType::Short: {
      if (text.isEmpty()) return {};
      bool ok = false;
      const qlonglong value = text.toLongLong(&ok);
      return ok ? QVariant(value) : QVariant();
    }
    default:
      return typed;
  }
}

}  // namespace

// The list's rows under a title of the editor's own.
class TableFormBinding::TitledRows : public QIdentityProxyModel {
 public:
  TitledRows(int column, QString title) : column_(column), title_(std::move(title)) {}
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && section == column_ && role == Qt::DisplayRole)
      return title_;
    return QIdentityProxyModel::headerData(section, orientation, role);
  }

 private:
  int column_;
  QString title_;
};

TableFormBinding::TableFormBinding(db::Table& table, QObject* parent)
    : QObject(parent), table_(table), model_(table) {
  mapper_.setModel(&model_);
  mapper_.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  // Registered after the model's own listener, so the model already knows the row.
  listener_ = table_.addListener([this](db::Table::Change change, int) {
    if (change != db::Table::Change::Field) Follow();
  });
  // Model indexes do not outlive a reset, so the row has to be set again.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
}

TableFormBinding::~TableFormBinding() {
  // Runs before the members are destroyed, so the table cannot call back into a mapper or model
  // that is gone.
  table_.removeListener(listener_);
}

void TableFormBinding::Bind(QWidget* control, const char* field) {
  const int column = model_.columnOf(field);
  if (control == nullptr || column < 0) return;
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
    mapper_.addMapping(control, column, "currentText");
  else
    mapper_.addMapping(control, column);
  // A field without a definition counts as Alpha, which Stored leaves as typed.
  const db::FieldDef* def = table_.definition().field(field);
  bound_.push_back({control, column, def != nullptr ? def->type : db::FieldType::Alpha});
}

void TableFormBinding::List(QAbstractItemView* view, const char* field, const QString& title) {
  list_ = view;
  const int shown = model_.columnOf(field);
  listColumn_ = shown;
  titled_ = std::make_unique<TitledRows>(shown, title);
  titled_->setSourceModel(&model_);
  view->setModel(titled_.get());
  if (auto* table = qobject_cast<QTableView*>(view)) {
    for (int column = 0; column < model_.columnCount(); ++column)
      table->setColumnHidden(column, column != shown);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
  }
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Connected after setModel, because the view gets a new selection model with each model.
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The row comparison also ends the circle with SelectCurrentRow: selecting the
            // cursor's own row moves nothing.
            if (current.isValid() && current.row() != table_.recNo())
              (void)table_.moveToRow(current.row());
          });
  Follow();
}

void TableFormBinding::Follow() {
  const bool adding = table_.state() == db::Table::State::Insert;
  // A record being added is shown one past the existing ones: with 5 records, in rows 0 to 4, it
  // is row 5.
  const int row = adding ? table_.recordCount() : table_.recNo();
  if (row < 0 || row >= model_.rowCount()) {
    mapper_.setCurrentIndex(-1);
    // With no row to show, the controls would keep the values of the record before, so they are
    // emptied here.
    for (const Bound& b : bound_)
      b.control->setProperty(BoundProperty(mapper_, b.control), QVariant());
  } else if (mapper_.currentIndex() == row) {
    mapper_.revert();  // the same row again shows what it holds now (a cancelled edit)
  } else {
    mapper_.setCurrentIndex(row);
  }
  SelectCurrentRow();
}

void TableFormBinding::SelectCurrentRow() {
  if (list_ == nullptr || table_.state() == db::Table::State::Insert) return;
  const int row = table_.recNo();
  if (row < 0 || list_->currentIndex().row() == row) return;
  const QModelIndex at = titled_->index(row, listColumn_);
  list_->selectionModel()->setCurrentIndex(
      at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TableFormBinding::Commit() {
  const auto state = table_.state();
  if (state != db::Table::State::Edit && state != db::Table::State::Insert) return;
  const int row = mapper_.currentIndex();
  if (row < 0) return;
  for (const Bound& b : bound_) {
    const QModelIndex at = model_.index(row, b.column);
    const QVariant typed = Stored(b.type, b.control->property(BoundProperty(mapper_, b.control)));
    const QVariant held = model_.data(at, Qt::EditRole);
    // A null field and an empty box count as the same, so a box left blank does not write an empty
    // text over a null.
    const bool same = held.isNull() ? typed.isNull() || typed.toString().isEmpty() : typed == held;
    if (!same) model_.setData(at, typed);
  }
}

}  // namespace vard99
