// The Configuration menu's "Agenda": the agenda settings, then the agenda's grid on the
// time rows they give.
#include "main_window/tfm_vard_main.h"
#include "records/tfm_agenda.h"
#include "records/tfm_news.h"
#include "records/tfm_param.h"
#include "shell/long_lived.h"
#include "shell/main_window_link.h"

namespace vard99 {

void TfmVardMain::mnuAgendaClick() {
  auto* param = LongLived<TfmParam>();
  if (param == nullptr) return;
  {
    footprint::AnimationPause paused;
    param->ShowModal();
  }
  if (auto* agenda = LongLived<TfmAgenda>()) agenda->BuildGrid(false);
}

void TfmVardMain::mnuNewsClick() {
  // Created for each showing, freed when it closes.
  TfmNews news(config_, this);
  news.exec();
}

}  // namespace vard99
