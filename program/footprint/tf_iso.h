// The iso-pressure thresholds PC1 >= PC2 >= PC3 (percent) of the footprints drawn in
// iso-pressure mode: a tool window the main window shows beside the analysis pages.
#pragma once

#include <QWidget>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TF_Iso;
}

namespace vard99 {

struct Configuration;
class TMesures;

class TF_Iso : public QWidget, public OwnControls<TF_Iso> {
  Q_OBJECT

 public:
  // `measures` is the loaded-measurement model; the main window's when none is given.
  explicit TF_Iso(Configuration& config, TMesures* measures = nullptr, QWidget* parent = nullptr);
  ~TF_Iso() override;

  // Redraws what shows the thresholds.
  void Refresh();
  void btnDefaultClick();

  bool Loaded = false;
  bool Modified = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The zones' panels in the palette's colours of the moment.
  void ShowZoneColours();
  // Beside the footprint drawing of the shown page.
  void PlaceBesidePage();
  TMesures* Mesures() const;
  void FormShow();
  void FormClose();
  // The change handler of threshold `index` (1 to 3).
  void eIsoChange(int index);
  // The thresholds to every slot, redrawn, marked modified.
  void Apply();

  Configuration& config_;
  TMesures* measures_ = nullptr;
  std::unique_ptr<Ui::TF_Iso> ui_;
};

}  // namespace vard99
