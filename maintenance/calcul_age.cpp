/*
 * Subtracts the years, then corrects by one while this year's birthday is still ahead.
 */
#include "maintenance/calcul_age.h"

namespace harvel {

int CalculAge(const QDate& birth, const QDate& today) {
  int age = today.year() - birth.year();
  // Born 29/02/2000: 28/02/2023 gives 22, 01/03/2023 gives 23.
  if (today.month() < birth.month() ||
      (today.month() == birth.month() && today.day() < birth.day())) {
    --age;
  }
  return age;
}

}  // namespace harvel
