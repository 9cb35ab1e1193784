// The dates of a read-only grid in the program's short date format, whatever the
// system's own; other values as the view shows them.
#pragma once

#include <QDate>
#include <QStyledItemDelegate>
#include <string>

#include "shell/date_text.h"

namespace vard99 {

class DateCells : public QStyledItemDelegate {
 public:
  DateCells(std::string format, QObject* parent)
      : QStyledItemDelegate(parent), format_(std::move(format)) {}
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    if (value.typeId() == QMetaType::QDate)
      return QString::fromStdString(FormatDate(value.toDate(), format_));
    // A statement's date column may come back as its ISO text.
    if (value.typeId() == QMetaType::QString) {
      const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
      if (date.isValid() && value.toString().size() == 10)
        return QString::fromStdString(FormatDate(date, format_));
    }
    return QStyledItemDelegate::displayText(value, locale);
  }

 private:
  std::string format_;
};

}  // namespace vard99
