#include "main_window/patient_page_binding.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMetaProperty>
#include <QWidget>

namespace vard99 {

namespace db = platform::db;

namespace {

// The property a control is bound by: the one named at the mapping, else its own.
QByteArray BoundProperty(const QDataWidgetMapper& mapper, QWidget* control) {
  const QByteArray named = mapper.mappedPropertyName(control);
  return named.isEmpty() ? QByteArray(control->metaObject()->userProperty().name()) : named;
}

}  // namespace

PatientPageBinding::PatientPageBinding(std::initializer_list<BoundField> fields,
                                       db::Table& patients)
    : patients_(patients), model_(patients) {
  mapper_.setModel(&model_);
  mapper_.setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  for (const auto& [control, field] : fields) {
    const int column = model_.columnOf(field);
    if (control == nullptr || column < 0) continue;
    // An editable list binds its text, as the town and the sex are typed.
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
      mapper_.addMapping(control, column, "currentText");
    else
      mapper_.addMapping(control, column);
  }
  // Registered after the model's own listener, so the model already knows the row.
  listener_ = patients_.addListener([this](db::Table::Change change, int) {
    if (change != db::Table::Change::Field) Follow();
  });
  Follow();
}

PatientPageBinding::~PatientPageBinding() {
  patients_.removeListener(listener_);
}

void PatientPageBinding::Follow() {
  if (!following_) return;
  const bool adding = patients_.state() == db::Table::State::Insert;
  const int row = adding ? patients_.recordCount() : patients_.recNo();
  if (row < 0 || row >= model_.rowCount()) {
    mapper_.setCurrentIndex(-1);
    for (int i = 0; i < model_.columnCount(); ++i)
      if (QWidget* w = mapper_.mappedWidgetAt(i)) w->setProperty(BoundProperty(mapper_, w), QVariant());
    return;
  }
  // The same row again shows what the record holds now (a cancelled edit).
  if (mapper_.currentIndex() == row)
    mapper_.revert();
  else
    mapper_.setCurrentIndex(row);
}

void PatientPageBinding::SetFollowing(bool on) {
  following_ = on;
  if (on) Follow();
}

void PatientPageBinding::Commit() {
  const auto state = patients_.state();
  if (state != db::Table::State::Edit && state != db::Table::State::Insert) return;
  const int row = mapper_.currentIndex();
  if (row < 0) return;
  for (int column = 0; column < model_.columnCount(); ++column) {
    QWidget* w = mapper_.mappedWidgetAt(column);
    // The key and the creation date are shown, never typed.
    if (w == nullptr || (qobject_cast<QLineEdit*>(w) && static_cast<QLineEdit*>(w)->isReadOnly()))
      continue;
    const QModelIndex at = model_.index(row, column);
    const QVariant typed = w->property(BoundProperty(mapper_, w));
    const QVariant held = model_.data(at, Qt::EditRole);
    // Only what changed is written: an empty field stays empty rather than blank.
    const bool same = held.isNull() ? typed.isNull() || typed.toString().isEmpty() : typed == held;
    if (!same) model_.setData(at, typed);
  }
}

void PatientPageBinding::OnExit(QWidget* control, std::function<void()> exit) {
  if (control == nullptr) return;
  // An editable list keeps the focus itself; its line only hears of it.
  control->installEventFilter(this);
  exits_.emplace_back(control, std::move(exit));
}

void PatientPageBinding::FilterKeys(QWidget* control, bool (*accepted)(QChar)) {
  if (control == nullptr) return;
  // An editable list types into its line.
  QWidget* typed = control;
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    typed = combo->lineEdit();
  typed->installEventFilter(this);
  keyFilters_.emplace_back(typed, accepted);
}

void PatientPageBinding::OnRightClick(QWidget* control, std::function<void()> rightClick) {
  if (control == nullptr) return;
  control->installEventFilter(this);
  rightClicks_.emplace_back(control, std::move(rightClick));
}

bool PatientPageBinding::eventFilter(QObject* watched, QEvent* event) {
  const auto run = [watched](const auto& handlers) {
    for (const auto& [control, handler] : handlers)
      if (control == watched) {
        handler();
        return;
      }
  };
  switch (event->type()) {
    case QEvent::FocusOut:
      run(exits_);
      break;
    case QEvent::KeyPress: {
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      // Moves, shortcuts and control characters (backspace among them) are not typed text.
      if (typed.isEmpty() || !typed.at(0).isPrint()) break;
      for (const auto& [control, accepted] : keyFilters_)
        if (control == watched && !accepted(typed.at(0))) return true;
      break;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) run(rightClicks_);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace vard99
