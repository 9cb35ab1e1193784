// TfmGestionTypes ("Protocoles d'Acquisition"): the acquisition protocols of table Type,
// each with its duration, frequency, number of measurements, the eyes and stimulation
// pattern and the norm of every measurement, and whether the pressure plate records
// too. Created by the main window's menu and freed once closed.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "shell/named_controls.h"

class QComboBox;

namespace Ui {
class TfmGestionTypes;
}

namespace vard99 {

struct Configuration;
class TableEditor;
class TableFormBinding;
class TF_Data;

class TfmGestionTypes : public QDialog, public OwnControls<TfmGestionTypes> {
  Q_OBJECT

 public:
  // FormCreate.
  TfmGestionTypes(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmGestionTypes() override;

  void SetEditMode(bool on);
  // The seven choices of panel m as digits, the eyes first.
  QString BuildStimuCode(int m) const;
  // A pattern of exactly seven digits sets panel m's lists; any other leaves them.
  void ShowStimuCode(int m, const QString& pattern);

  void B_NewClick();
  void B_ModifClick();
  void B_OKClick();
  void B_CancelClick();
  void B_DelClick();
  void B_NormesClick();
  void T_DureeChange();
  void T_NbMesChange();
  void cbStimuChange(QComboBox* list);
  void dbgCodeCellClick();

 public slots:
  // FormCloseQuery, then FormClose.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // ParamKeyPress, cbReadOnlyKeyPress and T_NormKeyPress.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void FillNormLists();
  void ShowNorms();
  void ShowPanels(int count);
  QComboBox* Stimu(int m, int k) const;
  QComboBox* Norm(int m) const;

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmGestionTypes> ui_;
  std::unique_ptr<TableFormBinding> binding_;
  std::unique_ptr<TableEditor> editor_;
  int listener_ = 0;
};

}  // namespace vard99
