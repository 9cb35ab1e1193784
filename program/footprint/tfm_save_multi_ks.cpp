/*
 * Merges two chosen steps, one of each foot, into one acquisition and asks whether another pair
 * follows. If so, the pair's row is stored here, its boxes are marked and steps_.ResultKey goes
 * back to -1. If not, the window closes and leaves the key in steps_.ResultKey for the caller to
 * store.
 */
#include "footprint/tfm_save_multi_ks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <vector>

#include "footprint/tfm_xacq_dyn.h"
#include "footprint/ui_tfm_save_multi_ks.h"
#include "platform/prompt.h"
#include "settings/acquisition_row.h"
#include "settings/tfm_options.h"
#include "shell/configuration.h"
#include "shell/form_style.h"
#include "shell/long_lived.h"
#include "shell/tf_confirm.h"
#include "shell/tf_data.h"
#include "vardbox.h"

namespace vard99 {

using namespace multistep;

namespace {

constexpr uint8_t kMergeSteps = 4;
constexpr const char* kChooseTwoFeet = "Il faut sélectionner 2 pieds";
constexpr const char* kAnotherPair = "Voulez-vous sauvegarder une autre mesure ?";
const QColor kStoredColour(0, 128, 0);

QCheckBox* Box(const QDialog& dialog, int k) {
  return dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(k));
}

}  // namespace

TfmSaveMultiKS::TfmSaveMultiKS(Configuration& config, TfmXAcqDyn& steps, TF_Data* data,
                               QWidget* parent)
    : QDialog(parent),
      config_(config),
      steps_(steps),
      data_(data),
      ui_(std::make_unique<Ui::TfmSaveMultiKS>()) {
  ui_->setupUi(this);
  const StepSlots& held = steps_.Steps();
  // Slots count from 1 over both feet: with 3 steps per foot, boxes 1 to 6 can be enabled, and of
  // those only the ones whose slot holds a step.
  for (int k = 1; k <= 16; ++k)
    Box(*this, k)->setEnabled(k <= 2 * held.StepsPerFoot() && held.Holds(k));
  connect(ui_->btnValidate, &QPushButton::clicked, this, [this] { btnValidateClick(); });
  connect(ui_->btnAnnuler, &QPushButton::clicked, this, [this] { done(kAbort); });
  ApplyFormStyle(this, config_);
}

TfmSaveMultiKS::~TfmSaveMultiKS() = default;

int TfmSaveMultiKS::ShowModal() {
  return exec();
}

void TfmSaveMultiKS::reject() {
  // Closed by its frame: as "No" to another pair.
  done(kCancel);
}

// The partially checked state is the sole record that a box was stored; no separate list is kept.
bool TfmSaveMultiKS::Stored(int slot) const {
  const QCheckBox* box = Box(*this, slot);
  return box != nullptr && box->checkState() == Qt::PartiallyChecked;
}

void TfmSaveMultiKS::btnValidateClick() {
  const StepSlots& held = steps_.Steps();
  std::vector<int> ticked;
  // Only fully checked boxes count, so a stored pair left partially checked does not join the next
  // one. The scan goes upwards, which makes ticked[0] the lower slot and the first key of the
  // merge.
  for (int k = 1; k <= 2 * held.StepsPerFoot(); ++k)
    if (Box(*this, k)->checkState() == Qt::Checked) ticked.push_back(k);
  // Two steps of one foot would make a two-feet acquisition of a single foot.
  if (ticked.size() != 2 || held.FootOf(ticked[0]) == held.FootOf(ticked[1])) {
    platform::showMessage(kChooseTwoFeet);
    return;
  }
  const int32_t second = held.Key(ticked[1]);
  steps_.ResultKey = VDModifyStepDyn(kMergeSteps, held.Key(ticked[0]), &second);
  auto* confirm = LongLived<TF_Confirm>();
  // The long-lived confirm window answers 1 for yes; the plain prompt stands in when there is
  // none.
  const bool another = confirm != nullptr ? confirm->ShowModal(QString::fromUtf8(kAnotherPair)) == 1
                                          : platform::askOkCancel(kAnotherPair);
  if (!another) {
    done(kCancel);  // the caller stores this last pair
    return;
  }
  for (int k : ticked) {
    QCheckBox* box = Box(*this, k);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, kStoredColour);
    palette.setColor(QPalette::ButtonText, kStoredColour);
    box->setPalette(palette);
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
  }
  StorePairRow(steps_.ResultKey);
  // Stored here: the caller must not store it again when this window is then closed.
  steps_.ResultKey = -1;
  QCoreApplication::processEvents();
}

// Writes one pair as a measurement of type "D" with the window's note. Without a data module or a
// positive key it does nothing.
void TfmSaveMultiKS::StorePairRow(int32_t key) {
  if (data_ == nullptr || key <= 0) return;
  platform::db::Table& mes = data_->tMes;
  const platform::db::Value exam = data_->tExa.value("PK_EXA");
  // The pending row of the new measurement takes this pair; a fresh one waits for the next.
  platform::db::Status written;
  // A row already in Insert state is used as it is; only a row appended here needs its exam key
  // set.
  if (mes.state() != platform::db::Table::State::Insert) {
    written = mes.append();
    if (written.ok()) written = mes.setValue("FK_EXA", exam);
  }
  // The first failure skips the later steps and reaches postOrCancel through written.
  if (written.ok()) written = SetAcquisitionFields(mes, key);
  if (written.ok())
    written = mes.setValues({
        {"TYPE", platform::db::Value(std::string("D"))},
        {"NOTE", platform::db::Value(steps_.Note().toStdString())},
    });
  if (!mes.postOrCancel(written).ok()) return;
  // A new row that cannot be tied to the exam is cancelled rather than left pending.
  if (mes.append().ok() && !mes.setValue("FK_EXA", exam).ok()) mes.cancel();
}

}  // namespace vard99
