// TF_Confirm, "Confirmation...": the OK/cancel question every part of the program asks
// through. One instance for the whole run.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TF_Confirm;
}

namespace vard99 {

struct Configuration;

class TF_Confirm : public QDialog {
  Q_OBJECT

 public:
  explicit TF_Confirm(Configuration& config, QWidget* parent = nullptr);
  ~TF_Confirm() override;

  // 1 for OK, 2 for cancel or a closed window.
  int ShowModal(const QString& message);

  // Whether the message is shown on yellow (the two questions a clinician must not miss).
  bool MessageHighlighted() const;

 public slots:
  void reject() override;

 private:
  std::unique_ptr<Ui::TF_Confirm> ui_;
};

}  // namespace vard99
