// What the exchange windows take from the settings window and the installation.
#pragma once

#include <cstdint>

#include "exchange/exchange_import.h"

class QProgressBar;

namespace vard99 {

struct Configuration;

// The current user's key as the settings window shows it (1 without that window).
int64_t ExchangeUserKey();
// Whether the settings ask for the current user's patients only.
bool ExchangeUserFilter();
ExchangeFolders ExchangeFoldersOf(const Configuration& config);
// The import's settings; its questions go through the prompt service.
ExchangeImportSettings ExchangeImportSettingsOf(const Configuration& config, bool folderMode);
// Clears the unpack and staging folders an interrupted import left in the installation:
// the staged files of a committed import go into place (`db` null: staging folders wait).
void RemoveExchangeLeftovers(const Configuration& config, platform::db::Database* db);
// The kilobyte progress of a bar: the maximum the total, each step the bytes done.
platform::archive::Progress KilobyteProgress(QProgressBar* bar);

}  // namespace vard99
