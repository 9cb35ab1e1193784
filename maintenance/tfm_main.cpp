#include "maintenance/tfm_main.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>

#include "maintenance/import/tfm_db_import.h"
#include "maintenance/import/tfm_gavotrix.h"
#include "maintenance/import/tfm_lumbrack.h"
#include "maintenance/import/tfm_mdb_import.h"
#include "maintenance/import/tfm_noxel.h"
#include "maintenance/settings_files.h"
#include "maintenance/tf_data.h"
#include "maintenance/tfm_analyse.h"
#include "maintenance/tfm_compress.h"
#include "maintenance/tfm_exp.h"
#include "maintenance/upgrade/tfm_db_upgrade.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "ui_tfm_main.h"

namespace harvel {
namespace {

constexpr int kTimerIntervalMs = 1000;
// The folder of the program folder that the switch import_noxel imports.
constexpr const char* kNoxelBackupFolder = "DataBackup";
constexpr const char* kCompressFailed = "Compression de la base incomplète : ";
constexpr const char* kLevelTooLow =
    "Version des tables incompatible ! Veuillez faire la mise à jour de votre base de données.";

}  // namespace

TfmMain::TfmMain(TF_Data& data, const std::vector<std::string>& arguments, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), data_(data), ui(std::make_unique<Ui::TfmMain>()) {
  ui->setupUi(this);
  ui->mnOutils->menuAction()->setVisible(false);  // the analysis is reached by no menu
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

  connect(ui->btQuit, &QPushButton::clicked, this, &QWidget::close);
  connect(ui->mnQuit, &QAction::triggered, this, &QWidget::close);
  // The upgrade has no gate: it is what brings a database up to the others' gates.
  connect(ui->btUpgrade, &QPushButton::clicked, this, [this] { openUpgrade(); });
  connect(ui->mnUpgrade, &QAction::triggered, this, [this] { openUpgrade(); });
  connect(ui->mnCompress, &QAction::triggered, this,
          [this] { openGated(kCompressLevel, [this] { openCompress(); }); });
  connect(ui->mnSynchro, &QAction::triggered, this,
          [this] { openGated(kSynchroLevel, [this] { openSynchro(); }); });
  connect(ui->mnImportBase, &QAction::triggered, this,
          [this] { openGated(kImportLevel, [this] { openDbImport(); }); });
  connect(ui->btImport, &QPushButton::clicked, this,
          [this] { openGated(kImportLevel, [this] { openDbImport(); }); });
  connect(ui->mnImportLumbrack, &QAction::triggered, this,
          [this] { openGated(kImportLevel, [this] { openLumbrack(); }); });
  connect(ui->mnImportNoxel, &QAction::triggered, this,
          [this] { openGated(kImportLevel, [this] { openNoxel(); }); });
  connect(ui->mnImportBrennixPatients, &QAction::triggered, this, [this] {
    openGated(kImportLevel, [this] { openMdbImport(TfmMdbImport::Mode::PatientsOnly); });
  });
  connect(ui->mnImportBrennix, &QAction::triggered, this,
          [this] { openGated(kImportLevel, [this] { openMdbImport(TfmMdbImport::Mode::Full); }); });
  connect(ui->mnImportGavotrix, &QAction::triggered, this,
          [this] { openGated(kImportLevel, [this] { openGavotrix(); }); });
  // No gate: it reads and deletes rows of the first schema only.
  connect(ui->mnAnalyse, &QAction::triggered, this, [this] { openAnalyse(); });

  timer_.setInterval(kTimerIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TfmMain::TimerTick);
  FormCreate(arguments);
}

TfmMain::~TfmMain() = default;

void TfmMain::FormCreate(const std::vector<std::string>& arguments) {
  tickCounter_ = 0;
  targetLevel_ = kTargetLevel;
  ui->lbVersion->setText(QStringLiteral("Version %1").arg(kProgramVersion));
  applyEditionFiles();
  timer_.start();
  runSwitches(parseSwitches(arguments));
}

void TfmMain::applyEditionFiles() {
  const auto& folder = data_.programFolder();
  if (existsNoCase(folder, kBrenxIni)) {
    ui->mnCompress->setEnabled(false);
  } else if (existsNoCase(folder, kOstrelIni) && existsNoCase(folder, kLumbrackEditionPicture)) {
    ui->mnImportBrennixPatients->setVisible(false);
    ui->mnImportLumbrack->setVisible(true);
  }
}

void TfmMain::runSwitches(const std::vector<Switch>& switches) {
  for (const Switch s : switches) {
    switch (s) {
      case Switch::ZipData: {
        // Created unseen; it lives until the program ends.
        auto* window = new TfmCompress(data_, this);
        if (!window->KompressClick()) {
          switchFailed_ = true;
          platform::showMessage(kCompressFailed + window->failure(), {},
                                platform::PromptIcon::Error);
        }
        break;
      }
      case Switch::NoIhm:
        endRequested_ = true;
        break;
      case Switch::UpdateBdKostra: {
        // Created unseen; the driver closes it, and it lives until the program ends.
        auto* window = new TfmDBUpgrade(data_.DB, data_.programFolder(), this);
        // A failed step has shown the engine's message already; a database without its
        // Version rows was told by the window's opening.
        if (window->MiseAJour() != SchemaUpgrade::kDone) switchFailed_ = true;
        break;
      }
      case Switch::SynchroTaldor: {
        // Created unseen; it lives until the program ends. A failure has been shown.
        auto* window = new TfmExp(data_, this);
        if (!window->btSynchroClick()) switchFailed_ = true;
        break;
      }
      case Switch::ImportNoxel: {
        // Created unseen; it lives until the program ends. A folder that does not open
        // has been told, and nothing is imported.
        auto* window = new TfmNoxel(data_, this);
        if (!window->runUnattended(platform::resolveNoCase(data_.programFolder(), kNoxelBackupFolder)))
          switchFailed_ = true;
        break;
      }
    }
  }
}

void TfmMain::TimerTick() {
  if (tickCounter_ >= kShortcutTicks - 1) {
    keyPreview_ = false;
    timer_.stop();
  }
  ++tickCounter_;
}

void TfmMain::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (!keyPreview_ || !(modifiers & Qt::ShiftModifier)) return;
  if (key == Qt::Key_S) ui->mnImportBrennix->setVisible(true);
  if (key == Qt::Key_A) ui->mnImportGavotrix->setVisible(true);
}

void TfmMain::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(event->key(), event->modifiers());
  QMainWindow::keyPressEvent(event);
}

void TfmMain::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // A tool window does not count as the application's last window: end explicitly.
  if (event->isAccepted()) QCoreApplication::quit();
}

void TfmMain::openGated(int minimumLevel, const std::function<void()>& open) {
  if (data_.VersionTables() < minimumLevel) {
    platform::showMessage(kLevelTooLow);
    return;
  }
  open();
}

void TfmMain::openUpgrade() {
  TfmDBUpgrade window(data_.DB, data_.programFolder(), this);
  window.exec();
}

void TfmMain::openCompress() {
  TfmCompress window(data_, this);
  window.exec();
}

void TfmMain::openSynchro() {
  TfmExp window(data_, this);
  window.exec();
}

void TfmMain::openDbImport() {
  TfmDbImport window(data_, this);
  window.exec();
}

void TfmMain::openLumbrack() {
  TfmLumbrack window(data_, this);
  window.exec();
}

void TfmMain::openNoxel() {
  TfmNoxel window(data_, this);
  window.exec();
}

void TfmMain::openMdbImport(TfmMdbImport::Mode mode) {
  TfmMdbImport window(data_, mode, this);
  window.exec();
}

void TfmMain::openGavotrix() {
  TfmGavotrix window(data_, this);
  window.exec();
}

void TfmMain::openAnalyse() {
  TfmAnalyse window(data_, this);
  window.exec();
}

}  // namespace harvel
