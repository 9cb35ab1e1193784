// The splash window shown during the start and the program's About window. Its
// creation decides the plate family and the edition code, and sets the application title.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TF_About;
}

namespace vard99 {

struct Configuration;

class TF_About : public QDialog {
  Q_OBJECT

 public:
  // Runs the creation steps on `config`. An installation without its branding file
  // gets "Fichier de configuration absent" and the program is asked to end.
  explicit TF_About(Configuration& config, QWidget* parent = nullptr);
  ~TF_About() override;

  // The start-up gauge moves by `step` (of 100).
  void AdvanceGauge(int step);
  int GaugePosition() const;
  // Ends the start-up: the gauge is hidden and the window closed.
  void EndStartUp();

 private:
  void FormCreate(Configuration& config);
  void ApplyLightSplash();

  std::unique_ptr<Ui::TF_About> ui_;
};

}  // namespace vard99
