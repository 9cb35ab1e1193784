// DbgTrace: a trace line for whoever debugs (the automatic export traces its steps).
#pragma once

#include <QLoggingCategory>
#include <QString>

namespace vard99 {

Q_DECLARE_LOGGING_CATEGORY(lcVardTrace)

void DbgTrace(const QString& text);

}  // namespace vard99
