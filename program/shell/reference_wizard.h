// The reassignment wizard, for the windows below the records room that delete a
// reference still in use (the norm editor): the program gives its routine at start.
// Until then no wizard runs and the answer is "cancelled".
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace vard99 {

// The kinds of reference the wizard serves.
enum class ReferenceKind { Pathology = 0, Correspondent = 1, Profession = 2, Norm = 3 };

// Creates the wizard for the reference `key` named `name` (the current row of its
// table), shows it modally and frees it: its modal result, 1 after the change was
// attempted, 2 when cancelled.
using ReferenceWizard =
    std::function<int(QWidget* owner, ReferenceKind kind, int64_t key, const QString& name)>;

void SetReferenceWizard(ReferenceWizard wizard);
int RunReferenceWizard(QWidget* owner, ReferenceKind kind, int64_t key, const QString& name);

}  // namespace vard99
