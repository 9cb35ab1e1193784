// TfmCab, "Identification du cabinet médical": the practice's name, address, telephone,
// e-mail, web site and logo that the reports print in their headers. The fields are
// bound to the single row of Clefs; the logo is stored as the path of a picture file.
#pragma once

#include <QDataWidgetMapper>
#include <QDialog>
#include <memory>

#include "platform/db/table_model.h"

namespace Ui {
class TfmCab;
}

namespace vard99 {

struct Configuration;
class LogoPicture;
class TF_Data;

class TfmCab : public QDialog {
  Q_OBJECT

 public:
  // FormCreate: binds the fields and shows the stored logo when its file is there.
  TfmCab(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmCab() override;

  // The practice logo; the reports copy its picture (none when no logo is set).
  LogoPicture* imLogo() const;

  void btLoadLogoClick();
  void btClearClick();

 protected:
  // FormClose: whichever way the form closes, what is typed is stored.
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool storeClefs();
  bool nothingEntered() const;

  std::unique_ptr<Ui::TfmCab> ui_;
  platform::db::TableModel model_;
  QDataWidgetMapper mapper_;
};

}  // namespace vard99
