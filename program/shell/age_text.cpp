#include "shell/age_text.h"

#include <QCoreApplication>

#include "shell/date_text.h"

namespace vard99 {

namespace {

// Stored for a patient whose birth date nobody knows.
const QDate kUnknownBirthDate(1900, 1, 1);
// The day a date field without a value reads as.
const QDate kEmptyDate(1899, 12, 30);
constexpr int kYoungest = 5;
constexpr int kOldest = 100;

}  // namespace

QString AgeText(const std::optional<QDate>& birthDate, const QDate& today) {
  // Nothing recorded shows nothing, as the placeholder date of an unknown birth does.
  if (!birthDate || !birthDate->isValid() || *birthDate == kEmptyDate) return QString();
  const QDate birth = *birthDate;
  if (birth == kUnknownBirthDate) return QString();
  const int years = AgeInYears(birth, today);
  const QString word = QCoreApplication::translate("TF_Print", "ans");
  if (years > kOldest || years < kYoungest) return QStringLiteral("# ") + word;
  return QString::number(years) + ' ' + word;
}

}  // namespace vard99
