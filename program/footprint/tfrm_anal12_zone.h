// "Analyse 12 zones": the maximised modal frame into which the graph window lends the
// twelve-zone page, with the display modes, the foot choice, print and the Excel export.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfrmAnal12Zone;
}

namespace vard99 {

struct Configuration;
class TfmAnaSeq;

class TfrmAnal12Zone : public QDialog, public OwnControls<TfrmAnal12Zone> {
  Q_OBJECT

 public:
  explicit TfrmAnal12Zone(Configuration& config, QWidget* parent = nullptr);
  ~TfrmAnal12Zone() override;

  // The page is shown inside the frame until it is taken back.
  void Lend(TfmAnaSeq* page);
  TfmAnaSeq* Page() const { return page_; }

  void sbtNormalClick(QObject* sender);
  void B_LeftFootClick(QObject* sender);
  void B_PrintClick();
  void btExcelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormCreate();
  void FormShow();
  void FormClose();

  Configuration& config_;
  std::unique_ptr<Ui::TfrmAnal12Zone> ui_;
  TfmAnaSeq* page_ = nullptr;
};

}  // namespace vard99
