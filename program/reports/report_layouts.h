// The module's report layouts, one XML file per report, built into the program.
#pragma once

#include <QString>
#include <memory>

#include "platform/report/report.h"

namespace vard99 {

// The layout of report `name` ("ppListPatient"); null with `error` set when it cannot be read.
std::unique_ptr<platform::report::Report> LoadReportLayout(const QString& name,
                                                           QString* error = nullptr);

}  // namespace vard99
