// One patient command read from the coupling files of an outside patient-management
// program, and the list that holds them between reading and running.
#pragma once

#include <QDate>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vard99 {

enum class CouplingSex : uint8_t { None, Male, Female };

struct TCommand {
  bool Processed = false;
  char Letter = 'A';       // A add, M modify, S delete, R select
  int32_t OutsideKey = 0;  // the outside program's patient key (0 from EXCHANGE.TXT)
  std::string Nom;         // family name, upper case once added to a list
  std::string Prenom;
  QDate BirthDate;
  CouplingSex Sex = CouplingSex::None;
  float Weight = 0;
  uint16_t Height = 0;
  float ShoeSize = 0;
  std::string Address, Town, PostCode, PrivatePhone, Mobile, Mail, Note;
  int32_t Flag2 = 0;
  // Where the command was read: its record's number in "EXCHANGE.TXT" (from 1; 0 for
  // "COUPLAGE.INI") and its first byte in the file.
  int Record = 1;
  std::size_t Offset = 0;
};

// Owns its commands; ClearCouplingCommands frees them.
using TCommandList = std::vector<TCommand>;

// Appends the command with its family name upper-cased.
void AddCouplingCommand(TCommandList& list, TCommand command);
void ClearCouplingCommands(TCommandList& list);

}  // namespace vard99
