// Writing the patients saved here into "ExchangeOut.txt" for the outside programs; the
// record itself is the one Harvel's synchronisation writes too.
#include "exchange/coupling_files.h"
#include "platform/coupling_record.h"
#include "shell/configuration.h"
#include "shell/tf_data.h"

namespace vard99 {

std::string NoteOnOneLine(const std::string& text) {
  return platform::noteOnOneLine(text);
}

std::vector<std::string> CouplingRecordLines(TF_Data& data, const Configuration& config,
                                             char letter) {
  return platform::couplingRecordLines(letter, platform::couplingPatientOf(data.tPat),
                                       config.ShortDateFormat);
}

bool WriteExchangeOut(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  return platform::appendCouplingRecord(file, lines);
}

bool WriteCouplingRecord(TF_Data& data, const Configuration& config, char letter,
                         const std::filesystem::path& file) {
  return WriteExchangeOut(file, CouplingRecordLines(data, config, letter));
}

}  // namespace vard99
