// TfmDefNormes ("Normes"): the norms of table Norme that the norm look-up reads, each
// with the bounds and the mean of every normed posture parameter. Created by the main
// window's menu and freed once closed.
#pragma once

#include <QDialog>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmDefNormes;
}

namespace vard99 {

struct Configuration;
class TableEditor;
class TableFormBinding;
class TF_Data;

class TfmDefNormes : public QDialog, public OwnControls<TfmDefNormes> {
  Q_OBJECT

 public:
  // FormCreate.
  TfmDefNormes(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmDefNormes() override;

  void SetEditMode(bool on);
  void B_NewClick();
  void B_ModifClick();
  void B_OKClick();
  void B_CancelClick();
  void B_DelClick();

 public slots:
  // FormCloseQuery: refused while editing.
  void done(int result) override;

 protected:
  // DBEditKeyPress on the value edits.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TF_Data& data_;
  std::unique_ptr<Ui::TfmDefNormes> ui_;
  std::unique_ptr<TableFormBinding> binding_;
  std::unique_ptr<TableEditor> editor_;
};

}  // namespace vard99
