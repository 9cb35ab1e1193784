// The analysis window's trace: which tables it opened and which rows it deleted, for
// whoever runs Harvel with QT_LOGGING_RULES="harvel.analyse.debug=true".
#pragma once

#include <QLoggingCategory>

namespace harvel {

Q_DECLARE_LOGGING_CATEGORY(harvelAnalyse)

}  // namespace harvel
