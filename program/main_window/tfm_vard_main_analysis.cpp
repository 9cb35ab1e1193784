// The analysis-page controls of the main window, and their counterparts on the sequence,
// comparison and video pages: display modes, feet, two feet, animation and its tick,
// image navigation, zoom reset, line boxes and posture options.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "footprint/tf_iso.h"
#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfrm_anal12_zone.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_calculs.h"
#include "posture/tfm_video.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "main_window/main_window_analysis_controls.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_vard_main.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// A null button counts as not pressed, so the result of a name lookup that found nothing can be
// passed straight in.
bool Down(const QAbstractButton* button) {
  return button != nullptr && button->isChecked();
}

// A button of another window, by its name there.
const QAbstractButton* ButtonIn(const QWidget& window, const char* name) {
  // Searches the window's children by object name and gives null when none matches; Down and
  // TakeFeet accept that.
  return window.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The settings' box is ticked.
bool OptionTicked(bool Settings::*box) {
  // With no settings object the option counts as off.
  const Settings* settings = CurrentSettings();
  return settings != nullptr && settings->*box;
}

// The feet of the Analyse page take the state of another pair of foot buttons.
void TakeFeet(const AnalysisPageWidgets& page, const QAbstractButton* left,
              const QAbstractButton* right) {
  // Copies only pressed states. A source button that is up, or missing, leaves its target as it
  // was instead of releasing it.
  for (const auto& [target, source] :
       {std::pair{page.B_LeftFoot, left}, std::pair{page.B_RightFoot, right}})
    if (Down(source)) target->setChecked(true);
}

}  // namespace

// The display mode comes from the sender's tag, so one handler serves all the mode buttons. The
// thresholds window and the contour switch are settled first, then the mode is stored in the slot,
// and the refresh comes last so that it draws with all of them.
void TfmVardMain::sbtNormalClick(QObject* sender) {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  const auto mode = static_cast<DisplayMode>(ControlTag(sender));
  TMesureSlot& slot = model.Slot(model.CurrentSlot);
  if (auto* iso = LongLived<TF_Iso>()) {
    if (mode == DisplayMode::Iso) {
      // Shown afresh it reads the slot's thresholds; already shown it keeps its edits.
      if (!iso->isVisible()) iso->Loaded = false;
      iso->show();
    } else {
      // Closing writes the thresholds when they changed.
      iso->close();
    }
  }
  if (mode == DisplayMode::Iso)
    LibrarySwitches::Set(LibrarySwitch::IsoContours, OptionTicked(&Settings::BordIso));
  // Each mode except IsoPlain goes back to the unzoomed picture. IsoPlain keeps the zoom and, for
  // a posture, takes its contours from the sensor box.
  if (mode != DisplayMode::IsoPlain) {
    zoom_ = {};
  } else if (slot.Kind == MeasureKind::Posture) {
    LibrarySwitches::Set(LibrarySwitch::IsoContours, Down(widgets_.analysis.cbSensor));
  }
  slot.DisplayMode = mode;
  // The two feet of a dynamic recording sit in partner slots; both get the mode so that the
  // two-feet view shows them alike.
  if (slot.Kind == MeasureKind::Dynamic)
    model.Slot(TMesures::Partner(model.CurrentSlot)).DisplayMode = mode;
  model.RefreshView(model.CurrentView);
  UpdateButtons();
}

void TfmVardMain::B_LeftFootClick(QObject* sender) {
  // Which foot is read from the buttons' states, whichever was clicked.
  Q_UNUSED(sender);
  if (!mesures_) return;
  // The branches below bring the foot buttons of the page in use over to the Analyse page.
  // ChoisitPied is called last, after those buttons have been updated.
  const int page = mesures_->CurrentView;
  auto* single = LongLived<TfmAnalyse>();
  if (page == kPageAnalyse) {
    // Leaves the two-feet view: the measuring tools are cleared, and the single-foot window takes
    // the place of the other one.
    VDMesureClear();
    if (auto* dyn = LongLived<TfmAnaDyn>()) dyn->hide();
    if (single != nullptr) single->show();
  } else if (page == kPageSequence) {
    TakeFeet(widgets_.analysis, widgets_.sequence.B_SeqLeft, widgets_.sequence.B_SeqRight);
  } else if (page == kPageVideo) {
    const QWidget* video = LongLived<TfmVideo>();
    const QWidget* title = video != nullptr ? video->findChild<QWidget*>("P_Titre") : nullptr;
    // A visible title means the video window's own foot buttons are the ones in use; otherwise
    // those of the main window's video page are read.
    if (title != nullptr && title->isVisible()) {
      TakeFeet(widgets_.analysis, ButtonIn(*video, "B_VideoLeft"),
               ButtonIn(*video, "B_VideoRight"));
    } else {
      TakeFeet(widgets_.analysis, widgets_.video.B_VideoLeft, widgets_.video.B_VideoRight);
    }
  }
  // Comes after the page branches, so a visible zone window has the last word on which foot is
  // taken.
  const QWidget* zones = LongLived<TfrmAnal12Zone>();
  if (zones != nullptr && zones->isVisible())
    TakeFeet(widgets_.analysis, ButtonIn(*zones, "B_LeftFoot"), ButtonIn(*zones, "B_RightFoot"));
  if (single != nullptr) single->ChoisitPied();
}

void TfmVardMain::B_TwiceClick() {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  VDMesureClear();
  // The left foot of the pair is the current slot of the two-feet view.
  if (model.CurrentSlot == 2 || model.CurrentSlot == 4) --model.CurrentSlot;
  if (auto* single = LongLived<TfmAnalyse>()) single->hide();
  if (auto* dyn = LongLived<TfmAnaDyn>()) dyn->show();
  ShowCurrentMeasure();
}

void TfmVardMain::B_AnimeClick(QObject* sender) {
  const auto* button = qobject_cast<QAbstractButton*>(sender);
  // A sender that is not a button gives null from the cast, and the animation is then stopped.
  SetAnimation(button != nullptr && button->isChecked());
}

// The sender's tag gives the move: 1 first, 2 previous, 3 next, 4 last. Another tag moves nothing,
// though the views are still refreshed.
void TfmVardMain::B_NavigeClick(QObject* sender) {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  const int action = ControlTag(sender);
  const auto step = [&model, action](int slot) {
    switch (action) {
      case 1:
        model.FirstImage(slot);
        break;
      case 2:
        model.PrevImage(slot);
        break;
      case 3:
        model.NextImage(slot);
        break;
      case 4:
        model.LastImage(slot);
        break;
      default:
        break;
    }
  };
  const MeasureKind kind = model.Slot(model.CurrentSlot).Kind;
  // The slots of a coupled measurement are shown together on the Analyse page, so the move applies
  // to all of them. Elsewhere only the current slot moves.
  if (model.CurrentView == kPageAnalyse && kind == MeasureKind::Coupled) {
    for (int slot = 1; slot <= kSlotCount; ++slot) step(slot);
    model.RefreshView(model.CurrentView);
  } else {
    step(model.CurrentSlot);
    // A walkway has its own window, which is told of the new image directly instead of through the
    // general refresh.
    if (kind == MeasureKind::Walkway) {
      if (auto* walkway = LongLived<TfmAnaDrov>()) walkway->NumImageChanged();
    } else {
      model.RefreshView(model.CurrentView);
    }
    QCoreApplication::processEvents();
  }
  ShowCurrentMeasure();
}

// One tick of the animation: advance the image, redraw the view, then update the results that go
// with it. The redraw has to follow the advance, or it would show the previous image.
void TfmVardMain::timerAnimeTimer() {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  const TMesureSlot& current = model.Slot(model.CurrentSlot);
  switch (model.CurrentView) {
    case kPageAnalyse: {
      if (current.Kind == MeasureKind::Coupled) {
        // Coupled slots of the same frequency move together; the others keep their image.
        const uint16_t frequency = current.Frequency;
        for (int slot = 1; slot <= kSlotCount; ++slot)
          if (model.Slot(slot).Frequency == frequency) model.NextImage(slot);
      } else {
        model.NextImage(model.CurrentSlot);
      }
      // The walkway window handles the new image itself, so the refresh and the result updates
      // below are skipped.
      if (current.Kind == MeasureKind::Walkway) {
        if (auto* walkway = LongLived<TfmAnaDrov>()) walkway->NumImageChanged();
        break;
      }
      model.RefreshView(kViewAnalysis);
      if (current.Kind == MeasureKind::Coupled) {
        if (auto* posture = LongLived<TfmAnaKelmo>()) posture->AfficheResultats();
      } else if (current.Kind == MeasureKind::Dynamic && Down(widgets_.analysis.B_Twice)) {
        if (auto* dyn = LongLived<TfmAnaDyn>()) dyn->AfficheResultats();
      } else if (auto* single = LongLived<TfmAnalyse>()) {
        single->AfficheResultats();
      }
      break;
    }
    case kPageComparaison:
      model.NextImage(model.CurrentSlot);
      model.RefreshView(kViewComparison);
      break;
    case kPageVideo: {
      model.NextImage(model.CurrentSlot);
      model.RefreshView(kViewVideo);
      auto* video = LongLived<TfmVideo>();
      // The film follows the pressure images only while the synchronising box is ticked. The seek
      // uses the image just advanced to, and the times are updated after it.
      if (video != nullptr && Down(ButtonIn(*video, "chkSynchro"))) {
        video->SeekToImage();
        video->UpdateTimes();
      }
      break;
    }
    default:
      break;
  }
}

// Clears the zoom before the refresh so that the redraw uses the full picture. Two kinds keep
// something beside it that must follow: a coupled measurement its markers, a walkway its zoom
// slider.
void TfmVardMain::B_Ana_ZoomClick() {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  zoom_ = {};
  model.RefreshView(model.CurrentView);
  const MeasureKind kind = model.Slot(model.CurrentSlot).Kind;
  if (kind == MeasureKind::Coupled)
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->MajReperes();
  if (kind == MeasureKind::Walkway) {
    auto* walkway = LongLived<TfmAnaDrov>();
    // Either the window or the slider may be absent; both cases give null, and the slider is then
    // left out.
    if (auto* bar = walkway != nullptr ? NamedControlOf<QSlider>(walkway, "tbZoom") : nullptr)
      bar->setValue(bar->minimum());
  }
}

void TfmVardMain::sbtMesureClick() {
  // A running animation would keep changing the image under the measuring tools, so it is stopped
  // first.
  SetAnimation(false);
  // The tools draw over the analysis paint box and post their messages to this window.
  constexpr uint32_t kWhite = 16777215;
  if (mesures_ && mesures_->AnalysisBox != nullptr) VDMesureInit(mesures_->AnalysisBox, kWhite);
  VDMesureShow(1);
}

void TfmVardMain::B_CalculClick() {
  if (auto* calculations = LongLived<TfmCalculs>()) calculations->ShowModal();
  FocusActivePage();
}

void TfmVardMain::B_FiltreClick(QObject* sender) {
  if (auto* posture = LongLived<TfmAnaKelmo>()) posture->AppliqueFiltre(sender);
}

void TfmVardMain::B_Ana_DelClick() {
  if (auto* posture = LongLived<TfmAnaKelmo>()) posture->DechargeMesure();
}

void TfmVardMain::B_Ana_DelMouseUp(Qt::KeyboardModifiers modifiers) {
  // Kept from the mouse release because the clicked signal carries no modifier keys.
  ctrlHeld_ = modifiers.testFlag(Qt::ControlModifier);
}

void TfmVardMain::cbMaxLineClick(QObject* sender) {
  if (auto* single = LongLived<TfmAnalyse>())
    single->SynchroMaxLine(qobject_cast<QAbstractButton*>(sender));
}

void TfmVardMain::cbGaitLineClick(QObject* sender) {
  // A box whose state code is copying carries a Tag meanwhile.
  if (ControlTag(sender) != 0) return;
  if (auto* single = LongLived<TfmAnalyse>())
    single->SynchroGaitLine(qobject_cast<QAbstractButton*>(sender));
}

void TfmVardMain::cbPhaseClick(QObject* sender) {
  if (auto* single = LongLived<TfmAnalyse>())
    single->SynchroPhase(qobject_cast<QAbstractButton*>(sender));
}

// One box drives two library switches together. They are set before the refresh so that the redraw
// already shows the change.
void TfmVardMain::cbLineClick() {
  const bool ticked = Down(widgets_.analysis.cbLine);
  LibrarySwitches::Set(LibrarySwitch::JoinPoints, ticked);
  LibrarySwitches::Set(LibrarySwitch::Axes, ticked);
  if (mesures_) mesures_->RefreshView(mesures_->CurrentView);
}

void TfmVardMain::cbSensorClick() {
  // sbtNormalClick writes this same switch when the mode changes, so the contours follow whichever
  // of the two was used last.
  LibrarySwitches::Set(LibrarySwitch::IsoContours, Down(widgets_.analysis.cbSensor));
  if (mesures_) mesures_->RefreshView(mesures_->CurrentView);
}

}  // namespace vard99
