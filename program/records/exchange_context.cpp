/*
 * Gathers what an exchange needs from two sources: the settings window, which may not exist, and
 * the installation's configuration. The import settings are built from the user key, the folders
 * and one unpack root, and the same root is the one cleaned of leftovers. The progress helper ties
 * an archive's byte counts to a Qt bar.
 */
#include "records/exchange_context.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <memory>

#include "exchange/import_staging.h"
#include "platform/prompt.h"
#include "settings/settings_model.h"
#include "shell/configuration.h"

namespace vard99 {

int64_t ExchangeUserKey() {
  const Settings* settings = CurrentSettings();
  // No window and an empty user field both give key 1; text that is not a number gives 0.
  return settings != nullptr && !settings->User.isEmpty() ? settings->User.toLongLong() : 1;
}

bool ExchangeUserFilter() {
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->UserFilter;
}

ExchangeFolders ExchangeFoldersOf(const Configuration& config) {
  return {config.MoviesFolder, config.MailsFolder, config.AttachedFolder};
}

namespace {

std::filesystem::path UnpackRoot(const Configuration& config) {
  return config.ProgramFolder / "data.bak";
}

}  // namespace

void RemoveExchangeLeftovers(const Configuration& config, platform::db::Database* db) {
  // Without the database a staged file's fate is unknown: it waits for a start with it.
  if (db != nullptr) ClearStagingLeftovers(*db, UnpackRoot(config));
  RemoveUnpackLeftovers(UnpackRoot(config));
}

ExchangeImportSettings ExchangeImportSettingsOf(const Configuration& config, bool folderMode) {
  ExchangeImportSettings s;
  s.userKey = ExchangeUserKey();
  s.adultAge = config.AgeAdulte;
  s.folders = ExchangeFoldersOf(config);
  s.settingsFile = config.ProgramSettings();
  s.unpackRoot = UnpackRoot(config);
  s.folderMode = folderMode;
  s.ask = [](const std::string& question) -> std::optional<std::string> {
    std::string answer;
    // A dismissed prompt gives no value, which stays distinct from an empty answer that was
    // confirmed.
    if (!platform::inputBox({}, question, {}, answer)) return std::nullopt;
    return answer;
  };
  return s;
}

platform::archive::Progress KilobyteProgress(QProgressBar* bar) {
  // Both callbacks share this count, so it lives as long as either of them.
  auto remaining = std::make_shared<uint64_t>(0);
  return {[bar, remaining](uint64_t total) {
            *remaining = total;
            bar->setMaximum(static_cast<int>(total / 1024));
            bar->setValue(0);
          },
          [bar, remaining](uint64_t done) {
            *remaining -= std::min(*remaining, done);
            // Counting down ends the bar exactly at its maximum: of 10240 bytes (maximum 10), 3000
            // done leave 7240, or 7 whole kilobytes, so the bar shows 3.
            bar->setValue(bar->maximum() - static_cast<int>(*remaining / 1024));
            // A shown wizard repaints its bar; a hidden one, run for an outside request,
            // lets no other request in meanwhile.
            if (bar->isVisible()) QCoreApplication::processEvents();
          }};
}

}  // namespace vard99
