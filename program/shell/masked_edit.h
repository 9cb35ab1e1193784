// The masked edits of the patient page: shoe size, height and birth date. They keep
// the text as typed with its blanks and literals, as the old masked controls stored it,
// so an untouched field reads exactly as its empty mask.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <optional>
#include <string>

namespace vard99 {

// What an untouched field reads.
inline constexpr const char* kEmptyShoeSizeMask = "  , ";
inline constexpr const char* kEmptyHeightMask = "   ";
inline constexpr const char* kEmptyDateMask = "  /  /    ";

class MaskedEdit : public QLineEdit {
  Q_OBJECT
  // What a bound field receives and shows: the masked text for a text field, a date (or
  // nothing for the empty mask) for a date field.
  Q_PROPERTY(QVariant value READ value WRITE setValue USER true)

 public:
  enum class Kind { ShoeSize, Height, Date };
  // `dateFormat`: the program's short date format ("dd/mm/yyyy" or "mm/dd/yyyy").
  MaskedEdit(Kind kind, QWidget* parent = nullptr, std::string dateFormat = "dd/mm/yyyy");

  Kind kind() const { return kind_; }
  // The text with its blanks and literals.
  std::string maskedText() const;
  bool isEmptyMask() const { return maskedText() == emptyMask(); }
  std::string emptyMask() const;
  // The date typed; nothing for the empty mask or a text that is no date.
  std::optional<QDate> date() const;

  QVariant value() const;
  void setValue(const QVariant& value);

 private:
  Kind kind_;
  std::string dateFormat_;
};

// The date format of the masks: day and month on two digits, the year on four, in the
// order of the program's short date format.
std::string MaskDateFormat(const std::string& shortDateFormat);

}  // namespace vard99
