/*
 * Offers one check box per pass and tells by its result which of the two buttons closed it. The
 * caller sets the boxes before ShowModal and reads them afterwards, while the dialog object still
 * exists.
 */
#include "footprint/tfm_save_multi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "footprint/ui_tfm_save_multi.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

QCheckBox* Box(const QDialog& dialog, int n) {
  return dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
}

}  // namespace

TfmSaveMulti::TfmSaveMulti(const Configuration& config, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfmSaveMulti>()) {
  ui_->setupUi(this);
  ui_->LabChoose->hide();
  connect(ui_->btnSaveAll, &QPushButton::clicked, this, [this] { done(kYes); });
  connect(ui_->btnSaveSel, &QPushButton::clicked, this, [this] { done(kNo); });
  ApplyFormStyle(this, config);
}

TfmSaveMulti::~TfmSaveMulti() = default;

void TfmSaveMulti::SetCheckBox(int n, bool enabled, bool checked) {
  if (QCheckBox* box = Box(*this, n)) {
    box->setEnabled(enabled);
    box->setChecked(checked);
  }
}

// A number without a box reads as not ticked.
bool TfmSaveMulti::IsChecked(int n) const {
  const QCheckBox* box = Box(*this, n);
  return box != nullptr && box->isChecked();
}

int TfmSaveMulti::ShowModal(bool convert) {
  if (convert) {
    ui_->btnSaveAll->hide();
    // Boxes 3 to 5 are hidden and 0 to 2 stay, and kNo is the only button result left. Nothing
    // here restores the normal layout, so a converted dialog stays one.
    for (int n = 3; n < kBoxes; ++n) Box(*this, n)->hide();
    ui_->LabChoose->show();
    ui_->btnSaveSel->setText(tr("Convertir"));
  }
  return exec();
}

}  // namespace vard99
