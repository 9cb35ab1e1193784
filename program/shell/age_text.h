// The age of a patient as reports, the main window and the examination window show it.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vard99 {

// Whole years up to `today`, a blank and "ans"; "# ans" below 5 or above 100 years; empty
// for a patient without a birth date and for the placeholder date 01/01/1900.
QString AgeText(const std::optional<QDate>& birthDate, const QDate& today);

}  // namespace vard99
