// The switches of Harvel's command line, which drive the maintenance windows without
// a user. They run in the order given and pass no schema-level gate.
#pragma once

#include <string>
#include <vector>

namespace harvel {

enum class Switch {
  UpdateBdKostra,  // "update_bd_kostra": the schema upgrade
  ZipData,         // "zip_data": the compression of stored images
  SynchroTaldor,   // "synchro_taldor": the synchronisation export
  ImportNoxel,     // "import_noxel": the Noxel import from <program folder>DataBackup
  NoIhm,           // "no_ihm": end as soon as the message loop starts
};

// The switches among the arguments (the program name left out), in order, matched
// without regard to case; an argument that is no switch is ignored.
std::vector<Switch> parseSwitches(const std::vector<std::string>& arguments);

}  // namespace harvel
