// TfmPres ("Correspondants"): the correspondents who refer patients, with a detail panel
// where the address of the current one is typed in place. Created by the main window's
// menu or by the examination page after a correspondent was added there; freed once closed.
#pragma once

#include <memory>

#include "records/reference_list.h"

namespace Ui {
class TfmPres;
}

namespace vard99 {
class TableFormBinding;
class TfmPres : public TfmReferenceList {
  Q_OBJECT

 public:
  // FormCreate.
  TfmPres(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmPres() override;

  // "Valider": a pending edit posted, result 1; "Annuler" (also Escape): cancelled,
  // result 2.
  void B_CloseClick();
  void B_CancelClick();

 public slots:
  void reject() override;

 protected:
  void RefillOtherList() override;
  void BeforeMove() override;
  // FormCloseQuery: refused while the row is edited or added.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::TfmPres> ui_;
  std::unique_ptr<TableFormBinding> binding_;
};

}  // namespace vard99
