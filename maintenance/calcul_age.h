// Age of a patient in whole years, as the imports set Patient.CLASSE from it.
#pragma once

#include <QDate>

namespace harvel {

// Years between `birth` and `today`, one less until the birthday of this year.
int CalculAge(const QDate& birth, const QDate& today = QDate::currentDate());

}  // namespace harvel
