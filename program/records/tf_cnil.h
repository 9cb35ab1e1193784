// TtfCnil ("Cnil information"): the data-protection notice shown at start; ticking
// "Ne plus afficher ce message" stops it at later starts ([Main] InfoCnil).
#pragma once

#include <QDialog>

class QCheckBox;

namespace vard99 {

struct Configuration;

class TtfCnil : public QDialog {
  Q_OBJECT

 public:
  explicit TtfCnil(Configuration& config, QWidget* parent = nullptr);
  QCheckBox* cbAffichage() const { return cbAffichage_; }
  // Writes the choice when the settings file exists.
  void FormClose();

  void done(int result) override;

 private:
  Configuration& config_;
  QCheckBox* cbAffichage_ = nullptr;
};

}  // namespace vard99
