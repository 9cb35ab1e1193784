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
    return QStyledItemDelegate::displayText(value, locale);
  }

 private:
  std::string format_;
};

}  // namespace vard99
