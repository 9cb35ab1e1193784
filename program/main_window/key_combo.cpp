#include "main_window/key_combo.h"

#include "platform/db/table.h"

namespace vard99 {

KeyCombo::KeyCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this] { key_ = currentData(); });
}

void KeyCombo::Fill(platform::db::Table& table, const char* keyField, const char* nameField) {
  const QVariant chosen = key();
  clear();
  if (!table.isOpen()) return;
  // A failed move ends the list where it is rather than reading the same row again.
  for (auto moved = table.first(); moved.ok() && !table.eof(); moved = table.next())
    addItem(QString::fromStdString(table.field(nameField).asString()),
            QVariant::fromValue<qlonglong>(table.field(keyField).asInt64()));
  setKey(chosen);
}

QVariant KeyCombo::key() const {
  return currentIndex() < 0 ? key_ : currentData();
}

void KeyCombo::setKey(const QVariant& key) {
  key_ = key;
  setCurrentIndex(key.isNull() ? -1 : findData(QVariant::fromValue<qlonglong>(key.toLongLong())));
}

}  // namespace vard99
