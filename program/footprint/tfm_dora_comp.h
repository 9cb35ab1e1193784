// "Comparaison des données podologiques": the footprint results of the loaded slots side
// by side in seven small tables (whole image; per foot the forefoot, the rearfoot and
// the whole foot). A new window for each use, freed when it closes; Ctrl+C copies every
// table as text.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

class QTableWidget;

namespace Ui {
class TfmDoraComp;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

class TfmDoraComp : public QDialog, public OwnControls<TfmDoraComp> {
  Q_OBJECT

 public:
  // `data` gives each slot's examination weight; without it the loads are 0.
  TfmDoraComp(Configuration& config, TF_Data* data, QWidget* parent = nullptr);
  ~TfmDoraComp() override;

  // The window open now, or nullptr.
  static TfmDoraComp* Current();

  // The comparison report of the slots the window shows, printed or previewed.
  void btPrintClick();

  // The text that Ctrl+C puts on the clipboard.
  QString ClipboardText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FillTitles();
  void FillSlot(const TMesures& m, int n);
  // Ctrl+C: true when the key was taken.
  bool FormKeyDown(const QKeyEvent& key);
  // The seven grids in the order of the copy.
  std::vector<QTableWidget*> Grids() const;

  Configuration& config_;
  TF_Data* data_ = nullptr;
  std::unique_ptr<Ui::TfmDoraComp> ui_;
};

}  // namespace vard99
