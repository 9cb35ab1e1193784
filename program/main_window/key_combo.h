// A list of names bound to a key field: the practitioner of a patient. Each entry holds
// the key of its row; the bound value is the key of the entry chosen.
#pragma once

#include <QComboBox>
#include <QVariant>

namespace platform::db {
class Table;
}

namespace vard99 {

class KeyCombo : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QVariant key READ key WRITE setKey USER true)

 public:
  explicit KeyCombo(QWidget* parent = nullptr);

  // Every row of the open `table`: `nameField` shown, `keyField` kept.
  void Fill(platform::db::Table& table, const char* keyField, const char* nameField);
  // The key of the entry chosen; a key that no entry holds is kept as it was given.
  QVariant key() const;
  // A key that no entry holds shows no entry.
  void setKey(const QVariant& key);

 private:
  QVariant key_;
};

}  // namespace vard99
