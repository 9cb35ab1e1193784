// The main window's menu (five headings) and its key layer: character keys that switch
// drawing options, function keys that press the page's buttons.
#pragma once

#include <QObject>

#include "shell/plate_family.h"

namespace vard99 {

class TfmVardMain;

// Builds the menu bar of `window` with every item named; items whose window does not
// exist yet stay disabled.
void BuildMainMenu(TfmVardMain& window);
// Shows the items of the plate family (run at the first show).
void ApplyMenuFamily(TfmVardMain& window, PlateFamilyCode plateFamily);

// Sees every key of the application before the focused control, as the window's own
// key preview; only keys meant for `window` are handled.
class MainWindowKeys : public QObject {
  Q_OBJECT

 public:
  explicit MainWindowKeys(TfmVardMain& window);
  ~MainWindowKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FormKeyPress(const QString& text);
  bool FormKeyUp(int key);
  // Ctrl+C on the Analyse page: the current slot's picture onto the clipboard.
  void FormKeyDownCopy();

  TfmVardMain& window_;
};

}  // namespace vard99
