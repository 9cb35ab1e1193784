// "Mesures": the two loaded measurements that the composer prints together.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfmChoixMes;
}

namespace vard99 {

struct Configuration;
class TMesures;

class TfmChoixMes : public QDialog {
  Q_OBJECT

 public:
  explicit TfmChoixMes(Configuration& config, QWidget* parent = nullptr);
  ~TfmChoixMes() override;

  // The model described; the main window's when none is given.
  void setMeasures(TMesures* measures) { measures_ = measures; }
  // Shown modally: QDialog::Accepted with the choices set, or Rejected.
  int ShowModal();

  // Slot numbers (1 to 4) of the lowest and the next ticked boxes; 0 when fewer.
  int FirstChoice = 0;
  int SecondChoice = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void cbMesClick(int n);
  void B_OkClick();
  TMesures* Mesures() const;

  Configuration& config_;
  std::unique_ptr<Ui::TfmChoixMes> ui_;
  TMesures* measures_ = nullptr;
};

}  // namespace vard99
