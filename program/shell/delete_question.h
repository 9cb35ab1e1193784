// The question every list asks before it deletes one of its rows.
#pragma once

#include <QString>

class QWidget;

namespace vard99 {

struct Configuration;

// "Voulez-vous vraiment supprimer <name> ?" through the program's confirmation window
// (one of the owner's own when the program has none); true when answered OK.
bool ConfirmDelete(Configuration& config, QWidget* owner, const QString& name);

}  // namespace vard99
