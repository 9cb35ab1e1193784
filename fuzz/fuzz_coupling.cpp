// The program's readers of the coupling files under the fuzz inputs.
#include "exchange/coupling_files.h"
#include "fuzz/fuzz_inputs.h"
#include "fuzz/fuzz_scratch.h"
#include "shell/configuration.h"

namespace vard_fuzz {

void readCouplingFiles(std::span<const uint8_t> input) {
  // The folder is taken once, before the writes: each call to scratchFolder empties it, so another
  // call here would delete the files just written.
  const auto folder = scratchFolder();
  writeInput(folder / vard99::kExchangeFile, input);
  writeInput(folder / vard99::kCouplingIniFile, input);
  const vard99::Configuration config;
  vard99::TCommandList list;
  (void)vard99::ReadExchangeFile(folder / vard99::kExchangeFile, config, list);
  // One list serves both readers, so the first file's commands are cleared before the second is
  // read.
  vard99::ClearCouplingCommands(list);
  (void)vard99::ReadCouplingIni(folder / vard99::kCouplingIniFile, list);
  vard99::ClearCouplingCommands(list);
}

}  // namespace vard_fuzz
