/*
 * Shows the state of a database in a grid and lets the user bring it to the current level; the
 * schema work is done by a SchemaUpgrade object, whose log lines go to a file. The constructor
 * completes the Version rows, the first show fills the grid and decides whether the button is
 * enabled, and a click runs the steps. MiseAJour can also be called on a window that was never
 * shown, in which case no summary is built.
 */
#include "maintenance/upgrade/tfm_db_upgrade.h"

#include <QGuiApplication>
#include <QHeaderView>

#include "maintenance/schema/schema.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "ui_tfm_db_upgrade.h"

namespace harvel {

namespace {

constexpr const char* kLogName = "UPGRADE.log";
constexpr const char* kCaption = "Harvel";

// The item has no parent here; setItem hands its ownership to the grid.
QTableWidgetItem* cell(const std::string& text) {
  return new QTableWidgetItem(QString::fromStdString(text));
}

QTableWidgetItem* count(int n) {
  auto* item = new QTableWidgetItem(QString::number(n));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

TfmDBUpgrade::TfmDBUpgrade(platform::db::Database& db, const std::filesystem::path& programFolder,
                           QWidget* parent, SchemaUpgrade::Today today)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TfmDBUpgrade>()),
      log_(platform::resolveNoCase(programFolder, kLogName)),
      upgrade_(db, [this](const std::string& text) { log_.write(text); }, std::move(today)) {
  ui_->setupUi(this);
  ui_->sgResume->setHorizontalHeaderLabels(
      {"Table", "Version ", "Nb. d'enregistrements", "Nb. de champs"});
  ui_->sgResume->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(ui_->btUpgrade, &QPushButton::clicked, this, &TfmDBUpgrade::btUpgradeClick);
  connect(ui_->btQuit, &QPushButton::clicked, this, &QDialog::reject);
  // This runs at construction and not at the first show, so the rows are complete for a caller
  // that uses MiseAJour without showing the window. A failure is reported, but the window is still
  // built.
  const platform::db::Status s = upgrade_.MajTableVersion();
  if (!s) platform::showMessage(s.message(), kCaption, platform::PromptIcon::Error);
}

TfmDBUpgrade::~TfmDBUpgrade() = default;

int TfmDBUpgrade::AfficheResume(bool logging) {
  const Resume r = upgrade_.AfficheResume(logging);
  QTableWidget* grid = ui_->sgResume;
  // One empty line remains when there are no rows. clearContents deletes the old items but keeps
  // the headers, so a second call leaves no stale cells, such as a count for a table that is no
  // longer found.
  grid->setRowCount(std::max<int>(1, static_cast<int>(r.rows.size())));
  grid->clearContents();
  for (int i = 0; i < static_cast<int>(r.rows.size()); ++i) {
    const ResumeRow& row = r.rows[static_cast<size_t>(i)];
    grid->setItem(i, 0, cell(row.table));
    grid->setItem(i, 1, cell(row.version));
    if (row.found) {
      grid->setItem(i, 2, count(row.recordCount));
      grid->setItem(i, 3, count(row.fieldCount));
    } else {
      grid->setItem(i, 3, cell("Table non trouvée"));
    }
  }
  return r.result;
}

// Only a failed step keeps the window open, with the message of the engine; any other result
// closes it.
int TfmDBUpgrade::MiseAJour() {
  const int result = upgrade_.MiseAJour();
  if (result == SchemaUpgrade::kStepFailed) {
    platform::showMessage(upgrade_.lastError(), kCaption, platform::PromptIcon::Error);
    return result;
  }
  close();
  return result;
}

void TfmDBUpgrade::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends this event at each showing, also when the window comes back after being hidden; the
  // summary and its log lines are wanted once.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TfmDBUpgrade::FormShow() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // A level of -1 fails the first test below and keeps the button off whatever the others say. The
  // width and the companions are looked at only when the level is already current.
  const int level = AfficheResume(true);
  // A narrow PASS_WD needs the run too: the login stores hashes that would not fit; and
  // so do missing index companions: the program would sort every set it reads.
  ui_->btUpgrade->setEnabled(level > 0 &&
                             (level < schema::kCurrentLevel || upgrade_.passWdTooNarrow() ||
                              upgrade_.orderIndexesMissing()));
  QGuiApplication::restoreOverrideCursor();
}

void TfmDBUpgrade::btUpgradeClick() {
  if (MiseAJour() == SchemaUpgrade::kStepFailed) return;
  // The grid is read again to show the new versions, this time without logging, since the first
  // show has already logged the missing tables.
  AfficheResume(false);
  ui_->btUpgrade->setEnabled(false);
  platform::showMessage("Mise à jour terminée", kCaption);
  close();
}

}  // namespace harvel
