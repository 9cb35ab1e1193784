// The upgrade window: a summary of the tables, and the button that brings the
// database to the current level. The command line runs its driver without showing it.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "maintenance/upgrade/schema_upgrade.h"
#include "maintenance/maintenance_log.h"

namespace Ui {
class TfmDBUpgrade;
}

namespace harvel {

class TfmDBUpgrade : public QDialog {
  Q_OBJECT

 public:
  // The log UPGRADE.log is opened in `programFolder` and the Version rows brought up
  // to date at once.
  TfmDBUpgrade(platform::db::Database& db, const std::filesystem::path& programFolder,
               QWidget* parent = nullptr, SchemaUpgrade::Today today = {});
  ~TfmDBUpgrade() override;

  // Fills the summary grid; returns the lowest level (-1: Patient or Examen missing).
  int AfficheResume(bool logging);
  // The driver: upgrades and closes the window (SchemaUpgrade::MiseAJour's results).
  // A failed step shows the engine's message and leaves the window open.
  int MiseAJour();
  SchemaUpgrade& upgrade() { return upgrade_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void btUpgradeClick();

  std::unique_ptr<Ui::TfmDBUpgrade> ui_;
  MaintenanceLog log_;
  SchemaUpgrade upgrade_;
  bool shown_ = false;
};

}  // namespace harvel
