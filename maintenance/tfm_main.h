// Harvel's main window: the buttons and menus that open the maintenance windows, the
// schema-level gates, and the command-line switches run at its creation.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/command_line.h"
#include "maintenance/import/tfm_mdb_import.h"

namespace Ui {
class TfmMain;
}

namespace harvel {

class TF_Data;

class TfmMain : public QMainWindow {
  Q_OBJECT

 public:
  // The level the upgrade brings a database to; the imports need it.
  static constexpr int kTargetLevel = 310;
  static constexpr const char* kProgramVersion = "3.5";
  // Lowest schema levels at which the menu entries open their windows.
  static constexpr int kCompressLevel = 120;
  static constexpr int kSynchroLevel = 300;
  static constexpr int kImportLevel = kTargetLevel;
  // Ticks of the one-second timer after which the hidden shortcuts stop working.
  static constexpr int kShortcutTicks = 5;

  // Runs the switches of `arguments` (the program name left out) before returning.
  TfmMain(TF_Data& data, const std::vector<std::string>& arguments, QWidget* parent = nullptr);
  ~TfmMain() override;

  int targetLevel() const { return targetLevel_; }
  // A switch asked the program to end once its start-up is done.
  bool endRequested() const { return endRequested_; }
  // A switch's upgrade, compression or synchronisation failed; its message has been shown.
  bool switchFailed() const { return switchFailed_; }
  bool keyPreview() const { return keyPreview_; }

  // One tick of the timer; after the fifth the hidden shortcuts are off.
  void TimerTick();
  // Shift+S and Shift+A show hidden import entries while key preview is on.
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // Runs `open` when the schema level reaches `minimumLevel`, else tells the user.
  void openGated(int minimumLevel, const std::function<void()>& open);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const std::vector<std::string>& arguments);
  void applyEditionFiles();
  void runSwitches(const std::vector<Switch>& switches);
  void openUpgrade();
  void openCompress();
  void openSynchro();
  void openAnalyse();
  void openDbImport();
  void openLumbrack();
  void openNoxel();
  void openMdbImport(TfmMdbImport::Mode mode);
  void openGavotrix();

  TF_Data& data_;
  std::unique_ptr<Ui::TfmMain> ui;
  QTimer timer_;
  int tickCounter_ = 0;
  int targetLevel_ = kTargetLevel;
  bool keyPreview_ = true;
  bool endRequested_ = false;
  bool switchFailed_ = false;
};

}  // namespace harvel
