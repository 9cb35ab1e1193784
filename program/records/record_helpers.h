// Small helpers the records windows share: a search field typed in capitals and the
// program's confirmation question.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace vard99 {

// Each edit of `field` is shown in capitals, as the names are stored, the caret kept
// where it was; `changed` then gets the text.
void TypeInCapitals(QLineEdit* field, std::function<void(const QString&)> changed);

// The program's confirmation window when it runs, else the system's question: true on OK.
bool Confirmed(const QString& question);

}  // namespace vard99
