/*
 * Defines the trace category; debug lines stay silent until logging rules enable them.
 */
#include "maintenance/analyse_trace.h"

namespace harvel {

Q_LOGGING_CATEGORY(harvelAnalyse, "harvel.analyse", QtWarningMsg)

}  // namespace harvel
