// The unpack folders of exchange files that an interrupted import left behind.
#include <cstdint>
#include <vector>

#include "exchange/exchange_import.h"
#include "shell/app_log.h"

namespace vard99 {

namespace fs = std::filesystem;

// Deletes the real folders named "vdi-..." directly under the root and returns how many went;
// links are left alone. They are gathered first so that the folder is not changed while it is
// being listed. A missing root gives 0.
int RemoveUnpackLeftovers(const fs::path& unpackRoot) {
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(unpackRoot, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("vdi-", 0) == 0 && entry.is_directory(ec) && !entry.is_symlink(ec))
      leftovers.push_back(entry.path());
  }
  int removed = 0;
  for (const fs::path& folder : leftovers) {
    // A folder that cannot be removed is logged and left uncounted, and the others still get their
    // turn.
    if (fs::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1) || ec) {
      WriteAppLog("Dossier d'importation " + folder.string() + " non supprimé : " + ec.message());
      continue;
    }
    WriteAppLog("Dossier d'une importation interrompue supprimé : " + folder.string());
    ++removed;
  }
  return removed;
}

}  // namespace vard99
