// The coupling files exchanged with outside patient-management programs in the link
// folder: "EXCHANGE.TXT" (17-line records) and "COUPLAGE.INI" (one patient) are read
// and run on the patient table; "ExchangeOut.txt" receives the patients saved here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/status.h"
#include "exchange/coupling_command.h"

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
// either held at least one command. When the database refuses a write, the file keeps
// the commands not stored (and the user is told); a file past its limit stays unread.
bool ProcessCouplingFiles(TF_Data& data, const Configuration& config,
                          const std::filesystem::path& folder);

// Appends the current patient of the patient table with the letter to `file`,
// creating it when missing; false when the file cannot be written.
bool WriteCouplingRecord(TF_Data& data, const Configuration& config, char letter,
                         const std::filesystem::path& file);

// What the coupling files may hold: a longer line or a larger file is refused (and
// named in the application log) before anything of it is run.
inline constexpr std::size_t kCouplingLineLimit = std::size_t{1} << 20;
inline constexpr std::size_t kCouplingIniLimit = std::size_t{1} << 20;
inline constexpr std::size_t kExchangeFileLimit = std::size_t{16} << 20;

// One line of a coupling file: its text (UTF-8) and where it starts in the file.
struct CouplingLine {
  std::string Text;
  std::size_t Offset = 0;
  bool TooLong = false;  // cut at the limit; its record does not read
};

// The steps.
// The commands of "EXCHANGE.TXT" into `list`; the file is left as it is. False when it
// cannot be read or is past its limit (logged).
bool ReadExchangeFile(const std::filesystem::path& file, const Configuration& config,
                      TCommandList& list);
// The file's bytes into `bytes`; false, logged, when it cannot be read or holds more
// than `limit` bytes.
bool ReadCouplingBytes(const std::filesystem::path& file, std::size_t limit, std::string& bytes);
// The lines of the file's bytes, each with its start: read as UTF-8 when the whole file
// is valid UTF-8 (a byte-order mark passed over), else as Windows-1252.
std::vector<CouplingLine> SplitCouplingLines(const std::string& bytes);
// The records of `lines` into `list`, each with its place in the file. A record that
// does not read (its letter, a number or its end line) is skipped and named in the
// application log; the reading goes on after its end line ("#"), or after its 17 lines.
void ParseExchangeFile(const std::vector<CouplingLine>& lines, const Configuration& config,
                       TCommandList& list);
// One "A" command from "COUPLAGE.INI"; a patient whose numbers do not read is dropped.
// False when the file is past its limit (logged) or cannot be read.
bool ReadCouplingIni(const std::filesystem::path& file, TCommandList& list);
// Runs the commands in order on the patient table: the number run. A patient without a
// name is refused and logged, and not counted. The first write the database refuses ends the run: that
// command and those after it stay unprocessed, and `refusal` (when given) says why.
int ExecuteCouplingCommands(TCommandList& list, TF_Data& data, const Configuration& config,
                            platform::db::Status* refusal = nullptr);
// The 17 lines of the current patient's record.
std::vector<std::string> CouplingRecordLines(TF_Data& data, const Configuration& config,
                                             char letter);
// A note on one line: every line break becomes a blank.
std::string NoteOnOneLine(const std::string& text);
bool WriteExchangeOut(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace vard99
