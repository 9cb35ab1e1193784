// The Statistics menu: the counts as a chart, the patient lists and the mailing file,
// each window created for one showing and freed.
#include <QApplication>

#include "main_window/tfm_vard_main.h"
#include "records/tfm_list.h"
#include "records/tfm_publi.h"
#include "records/tfm_stat.h"

namespace vard99 {

void TfmVardMain::mnuStatPresClick(int tag) {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmStat stat(config_, *data_, this);
    // The counting runs under the hourglass; the window then shows itself.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool counted = stat.Prepare(tag);
    QApplication::restoreOverrideCursor();
    if (counted) stat.ShowPrepared();
  }
  FocusActivePage();
}

void TfmVardMain::mnuPatPresClick(int tag) {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmList list(config_, *data_, this);
    list.ShowModal(tag);
  }
  FocusActivePage();
}

void TfmVardMain::mnuPubliClick() {
  if (data_ == nullptr) return;
  SetAnimation(false);
  {
    TfmPubli mailing(config_, *data_, this);
    mailing.exec();
  }
  FocusActivePage();
}

}  // namespace vard99
