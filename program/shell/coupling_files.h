// The coupling files exchanged with outside patient-management programs in the link
// folder: "EXCHANGE.TXT" (17-line records) and "COUPLAGE.INI" (one patient) are read
// and run on the patient table; "ExchangeOut.txt" receives the patients saved here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/coupling_command.h"

namespace vard99 {

struct Configuration;
class TF_Data;

inline constexpr const char* kExchangeFile = "EXCHANGE.TXT";
inline constexpr const char* kCouplingIniFile = "COUPLAGE.INI";
inline constexpr const char* kExchangeOutFile = "ExchangeOut.txt";

// The named file of `folder` (any case) when it is a regular file; a link counts as missing.
std::optional<std::filesystem::path> FindCouplingFile(const std::filesystem::path& folder,
                                                      const std::string& name);

// Runs "EXCHANGE.TXT", then "COUPLAGE.INI", of `folder` and deletes them: true when
// either held at least one command.
bool ProcessCouplingFiles(TF_Data& data, const Configuration& config,
                          const std::filesystem::path& folder);

// Appends the current patient of the patient table with the letter to `file`,
// creating it when missing; false when the file cannot be written.
bool WriteCouplingRecord(TF_Data& data, const Configuration& config, char letter,
                         const std::filesystem::path& file);

// The steps.
// The lines of "EXCHANGE.TXT" into `list`, then the file emptied; false when it
// cannot be read.
bool ReadExchangeFile(const std::filesystem::path& file, const Configuration& config,
                      TCommandList& list);
// Whole records from the top of `lines` into `list`, up to the first malformed one.
void ParseExchangeFile(const std::vector<std::string>& lines, const Configuration& config,
                       TCommandList& list);
// One "A" command from "COUPLAGE.INI"; a patient whose numbers do not read is dropped.
void ReadCouplingIni(const std::filesystem::path& file, TCommandList& list);
// Runs the commands in order on the patient table: their number.
int ExecuteCouplingCommands(TCommandList& list, TF_Data& data, const Configuration& config);
// The 17 lines of the current patient's record.
std::vector<std::string> CouplingRecordLines(TF_Data& data, const Configuration& config,
                                             char letter);
// A note on one line: every line break becomes a blank.
std::string NoteOnOneLine(const std::string& text);
bool WriteExchangeOut(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace vard99
