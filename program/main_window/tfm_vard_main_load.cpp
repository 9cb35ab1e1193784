// TfmVardMain: the Load buttons of every page open the measurement chooser and show the
// page that fits what was chosen.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "posture/tfm_ana_kelmo.h"
#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tf_iso.h"
#include "footprint/tfm_compare.h"
#include "records/tfm_load.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "measurements/t_mesures.h"
#include "main_window/tfm_vard_main.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

void TfmVardMain::WireLoadButtons() {
  // The Search buttons the pages have; the analysis, sequence, results and video pages
  // have none.
  for (QAbstractButton* button :
       {widgets_.patient.B_Pat_Load, widgets_.exam.B_Exa_Load, widgets_.acquisition.B_Mes_Load})
    connect(button, &QAbstractButton::clicked, this, [this] { B_LoadClick(); });
}

int TfmVardMain::B_LoadClick() {
  auto* chooser = LongLived<TfmLoad>();
  if (!chooser || !mesures_) return kLoadCancelled;
  TMesures& m = *mesures_;
  SetAnimation(false);
  // A measurement note being typed is stored when its page's controls lose the focus.
  if (m.NoteModified && (m.CurrentView == kPageAcquisition || m.CurrentView == kPageAnalyse)) {
    Page(static_cast<MainPage>(m.CurrentView))->setFocus();
    QCoreApplication::processEvents();
  }
  int result = chooser->exec();
  if (result == kLoadCancelled) return result;
  VDMesureClear();
  // The iso window belongs to the measurement shown until now (closing writes its thresholds).
  if (auto* iso = LongLived<TF_Iso>()) iso->close();
  for (QWidget* window : {static_cast<QWidget*>(LongLived<TfmAnalyse>()),
                          static_cast<QWidget*>(LongLived<TfmAnaKelmo>()),
                          static_cast<QWidget*>(LongLived<TfmAnaDrov>())})
    if (window != nullptr)
      if (auto* label = window->findChild<QLabel*>("lbl_edVal"))
        label->setText(config_.Units.Pressure);
  // On the comparison and video pages the chosen measurements come to the page itself.
  if (result == kLoadMeasureChosen &&
      (m.CurrentView == kPageComparaison || m.CurrentView == kPageVideo))
    result = 0;
  const auto show = [this, &m](MainPage page) {
    activatePage(page);
    m.CurrentView = static_cast<uint8_t>(page);
  };
  if (result == kLoadPatientChosen) show(kPagePatient);
  if (result == kLoadExamChosen) show(kPageExamen);
  if (result == kLoadMeasureChosen) {
    m.CurrentSlot = 1;
    show(kPageAnalyse);
  }
  LoadCurrentMeasure(static_cast<uint8_t>(chooser->LoadCount));
  if (auto* frame = LongLived<TfmCompare>()) frame->AfterLoad();
  if (auto* single = LongLived<TfmAnalyse>())
    if (auto* zoom = single->findChild<QSlider*>("tbZoom")) zoom->setValue(zoom->minimum());
  return result;
}

}  // namespace vard99
