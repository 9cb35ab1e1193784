/*
 * A line edit whose input mask, chosen by kind, keeps literals and blanks in place, and whose
 * value is a date or the masked text. Reads go through maskedText(), and a date is parsed only
 * once the text differs from the empty mask. The constructor reduces the date format to one that
 * fits the date mask, so parsing and formatting agree with it.
 */
#include "shell/masked_edit.h"

#include <cctype>

#include "shell/date_text.h"
#include "shell/masked_text.h"

namespace vard99 {

namespace {

// Digits that may stay blank; the literals stand as they are; blanks show as spaces.
const char* InputMask(MaskedEdit::Kind kind) {
  switch (kind) {
    case MaskedEdit::Kind::ShoeSize:
      return "00,0; ";
    case MaskedEdit::Kind::Height:
      return "000; ";
    case MaskedEdit::Kind::Date:
      return "00/00/0000; ";
  }
  return "";
}

}  // namespace

std::string MaskDateFormat(const std::string& shortDateFormat) {
  // Only the first letter counts: "M/d/yyyy" gives "mm/dd/yyyy", while "yyyy-mm-dd" or an empty
  // text gives "dd/mm/yyyy".
  const char first = shortDateFormat.empty()
                         ? 'd'
                         : static_cast<char>(std::tolower(static_cast<unsigned char>(shortDateFormat[0])));
  return first == 'm' ? "mm/dd/yyyy" : "dd/mm/yyyy";
}

MaskedEdit::MaskedEdit(Kind kind, QWidget* parent, std::string dateFormat)
    : QLineEdit(parent), kind_(kind), dateFormat_(MaskDateFormat(dateFormat)) {
  setInputMask(QString::fromLatin1(InputMask(kind)));
}

std::string MaskedEdit::maskedText() const {
  return MaskedText(*this).toStdString();
}

std::string MaskedEdit::emptyMask() const {
  switch (kind_) {
    case Kind::ShoeSize:
      return kEmptyShoeSizeMask;
    case Kind::Height:
      return kEmptyHeightMask;
    case Kind::Date:
      return kEmptyDateMask;
  }
  return {};
}

std::optional<QDate> MaskedEdit::date() const {
  if (kind_ != Kind::Date || isEmptyMask()) return std::nullopt;
  return ParseDate(maskedText(), dateFormat_);
}

QVariant MaskedEdit::value() const {
  if (kind_ != Kind::Date) return QString::fromStdString(maskedText());
  // Tested before parsing, so that an untouched field gives an invalid QVariant, not the text of
  // its blanks.
  if (isEmptyMask()) return {};
  // A text that is no date goes back as text: the field refuses it rather than lose it.
  if (const auto d = date()) return *d;
  return QString::fromStdString(maskedText());
}

void MaskedEdit::setValue(const QVariant& value) {
  // An invalid date clears the field; a date given as text skips this branch and is set as it
  // stands.
  if (kind_ == Kind::Date && value.typeId() == QMetaType::QDate) {
    const QDate d = value.toDate();
    setText(d.isValid() ? QString::fromStdString(FormatDate(d, dateFormat_)) : QString());
    return;
  }
  setText(value.isNull() ? QString() : value.toString());
}

}  // namespace vard99
