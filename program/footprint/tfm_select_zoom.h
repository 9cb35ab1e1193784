// Which third of the enlarged acquisition image the zoom shows: a frameless chooser
// opened under the clicked control, remembered in the program settings file.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmSelectZoom;
}

namespace vard99 {

struct Configuration;

class TfmSelectZoom : public QWidget, public OwnControls<TfmSelectZoom> {
  Q_OBJECT

 public:
  explicit TfmSelectZoom(Configuration& config, QWidget* parent = nullptr);
  ~TfmSelectZoom() override;

  // Opens the chooser under the control.
  void ShowUnder(const QWidget& control);
  // A zone chosen with the radio button of that Tag.
  void rb0Click(int tag);
  // Sets the zone without the chooser, as the main window does before a recording.
  Q_INVOKABLE void SelectZone(int zone);

  uint16_t Zone = 0;

 private:
  Configuration& config_;
  std::unique_ptr<Ui::TfmSelectZoom> ui_;
};

}  // namespace vard99
