// The questions whose look the confirmation window changes, in the current language.
#pragma once

#include <QString>

namespace vard99 {

QString PatientDeletionQuestion();
QString MissingWeightWarning();

}  // namespace vard99
