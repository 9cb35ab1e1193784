/*
 * Queues commands under upper-case family names, which the patient search then uses: Dupont is
 * looked up as DUPONT.
 */
#include "exchange/coupling_command.h"

#include <QString>

namespace vard99 {

void AddCouplingCommand(TCommandList& list, TCommand command) {
  command.Nom = QString::fromStdString(command.Nom).toUpper().toStdString();
  list.push_back(std::move(command));
}

void ClearCouplingCommands(TCommandList& list) {
  list.clear();
}

}  // namespace vard99
