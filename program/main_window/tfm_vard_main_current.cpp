// The current measurement of the main window: the Mesure row under the cursor loaded
// into a slot (or a coupled series into the four), the current slot shown on the active
// page, the library's drawing switches kept in step with the page, the animation and
// the caption.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/library_switches.h"
#include "shell/long_lived.h"
#include "footprint/tf_iso.h"
#include "footprint/tfm_ana_drov.h"
#include "footprint/tfm_ana_dyn.h"
#include "footprint/tfm_ana_seq.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_select_zoom.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "posture/tfm_tool_mesure.h"
#include "posture/tfm_video.h"
#include "records/tfm_accueil.h"
#include "records/tfm_agenda.h"
#include "records/tfm_courrier.h"
#include "reports/tfm_pizza.h"
#include "measurements/measure_views.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "main_window/tfm_vard_main.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Loads the measurement row under the cursor into a slot of the shared model, then brings the
// active page in line with the current slot. The load picks the slots, lays the views out again
// when the kind of measurement changes, sets the line boxes and library switches, and ends in the
// display routine. A page change runs in two halves: the first may refuse and winds down the page
// being left, the second sets the switches of the new page, records it as the current view and
// calls the same display routine. Current slot and current view live in the model and steer nearly
// every branch.
constexpr const char* kEditModeMessage = "Mode édition activé ... Vous devez valider ou annuler !";
constexpr int32_t kSmallImageBytes = 8192;
constexpr int kSpeedStepMs = 65;
// Added to the tab bar's height to cap the background's height on the comparison page.
constexpr int kComparisonTopMargin = 76;

bool Checked(const QAbstractButton* box) {
  return box->isChecked();
}

// Checks a box while its Tag tells its click handler to ignore the change.
void SetQuietly(QAbstractButton* box, bool on) {
  SetTag(box, 1);
  box->setChecked(on);
  SetTag(box, 0);
}

// Gives the last slot when none is empty, so the result alone does not prove there is room: a
// caller that must not reuse an occupied slot has to test its AcqKey again.
int FirstEmptySlot(const TMesures& model) {
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (model.Slot(slot).AcqKey == 0) return slot;
  return kSlotCount;
}

// What a load of `chosen` measurements that found no free slot for the `chosen`-th tells.
std::string NotLoadedText(int chosen, int loaded, int asked) {
  // The measurement that found no slot counts as left over too: with 3 asked and the 3rd refused,
  // 3 - 3 + 1 = 1 is not loaded.
  const int left = asked - chosen + 1;
  return std::to_string(loaded) + (loaded > 1 ? " mesures chargées sur " : " mesure chargée sur ") +
         std::to_string(std::max(asked, 1)) + (asked > 1 ? " choisies" : " choisie") + " : les " +
         std::to_string(kSlotCount) + " emplacements de mesure sont occupés, " +
         std::to_string(left) +
         (left > 1 ? " mesures ne sont pas chargées." : " mesure n'est pas chargée.") +
         " Déchargez une mesure pour en charger une autre.";
}

// The position of a view's speed bar; a view that does not exist counts as 0.
int SpeedPosition(const QWidget* view) {
  const auto* bar = view != nullptr ? view->findChild<QSlider*>("tbSpeed") : nullptr;
  return bar != nullptr ? bar->value() : 0;
}

}  // namespace

// With `off` both traces are cleared whatever the boxes say; otherwise the library follows
// cbGaitLine and cbMaxLine, so the boxes must be set before this is called.
void TfmVardMain::LineSwitches(bool off) {
  LibrarySwitches::Set(LibrarySwitch::CopTrace, off ? 0 : Checked(widgets_.analysis.cbGaitLine));
  LibrarySwitches::Set(LibrarySwitch::MaxTrace, off ? 0 : Checked(widgets_.analysis.cbMaxLine));
}

// `count` matters only for a coupled series loaded outside the comparison page; the other paths
// load the single row under the cursor.
void TfmVardMain::LoadCurrentMeasure(uint8_t count) {
  if (!mesures_ || data_ == nullptr) return;
  TMesures& model = *mesures_;
  zoom_ = {};
  const bool comparison = model.CurrentView == kPageComparaison;
  if (KindFromStored(data_->tMes.value("TYPE").asString()) != MeasureKind::Coupled) {
    if (comparison) {
      // Comparison keeps what is loaded and fills the next free slot; with all of them occupied
      // the load goes to the last one.
      model.CurrentSlot = static_cast<uint8_t>(FirstEmptySlot(model));
    } else {
      // Outside comparison a measurement that is not coupled stands alone, so every occupied slot
      // is emptied first.
      for (int slot = 1; slot <= kSlotCount; ++slot)
        if (model.Slot(slot).AcqKey != 0) model.UnloadSlot(slot);
    }
    const int32_t result =
        model.LoadSlot(model.CurrentSlot, static_cast<int32_t>(data_->tMes.value("FK_DAT").asInt64()));
    const MeasureKind kind = model.Slot(model.CurrentSlot).Kind;
    if (result == kSlotLoaded && (kind == MeasureKind::Dynamic || kind == MeasureKind::Walkway))
      if (auto* graph = LongLived<TfmGraph>()) graph->UpdateMeasureButtons();
  } else {
    if (comparison) {
      // Moves on only from an occupied slot and stops at the last one, so CurrentSlot never passes
      // kSlotCount here.
      if (model.Slot(model.CurrentSlot).AcqKey != 0 && model.CurrentSlot < kSlotCount)
        ++model.CurrentSlot;
      model.LoadSlot(model.CurrentSlot, static_cast<int32_t>(data_->tMes.value("FK_DAT").asInt64()));
    } else {
      int chosen = 0, loaded = 0;
      // The keys to load wait in the slots themselves, the a-th in slot a, so the loop is bounded
      // by kSlotCount even when `count` is larger.
      for (int a = 1; a <= count && a <= kSlotCount; ++a) {
        // Counted before the attempt, so that NotLoadedText receives the number of the measurement
        // that found no room.
        ++chosen;
        // The search covers the whole set whatever the row; the move only starts it there.
        (void)data_->tMes.first();
        data_->tMes.locate("PK_MES", platform::db::Value(int64_t{model.Slot(a).QueuedMeasureKey}));
        const int slot = FirstEmptySlot(model);
        // FirstEmptySlot also answers with the last slot when all are taken; this test tells the
        // two cases apart.
        if (model.Slot(slot).AcqKey == 0) {
          model.UnloadSlot(slot);
          if (model.LoadSlot(slot, static_cast<int32_t>(data_->tMes.value("FK_DAT").asInt64())) ==
              kSlotLoaded)
            ++loaded;
          model.CurrentSlot = static_cast<uint8_t>(slot);
        } else {
          // No slot left: the user hears how many came and why the others did not.
          platform::showMessage(NotLoadedText(chosen, loaded, count), {},
                                platform::PromptIcon::Warning);
          break;
        }
      }
    }
    // The two filter buttons are tried in order and the first one checked wins; with neither
    // checked the library's filter is not touched here.
    if (Checked(widgets_.analysis.B_Ana_Filtre1)) {
      VDSetFilterPost(model.PostureKeyList.data(), 1);
    } else if (Checked(widgets_.analysis.B_Ana_Filtre2)) {
      VDSetFilterPost(model.PostureKeyList.data(), 2);
    }
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->MajBoutons(false);
  }

  const TMesureSlot& slot = model.Slot(model.CurrentSlot);
  // The image size is tested before the kind, so a walkway measurement whose image has 8192 bytes
  // gets class 1, not 2.
  const int16_t plateClass = VDSize(slot.AcqKey) == kSmallImageBytes ? 1
                             : slot.Kind == MeasureKind::Walkway     ? 2
                                                                     : 0;
  // Compared before LastKind and LastPlateClass are overwritten below. The views are laid out
  // again only on a difference, and the argument says whether the plate class was part of it.
  if (slot.Kind != model.LastKind || plateClass != model.LastPlateClass)
    model.RelayoutViews(plateClass != model.LastPlateClass);
  model.LastKind = slot.Kind;
  model.LastPlateClass = plateClass;

  const bool dynamic = slot.Kind == MeasureKind::Dynamic || slot.Kind == MeasureKind::Walkway;
  const bool familyOption = config_.PlateFamily == PlateFamilyCode::Single && AnaPageOptionA != 0;
  const AnalysisPageWidgets& lines = widgets_.analysis;
  // The boxes are set quietly so their handlers do not react one by one; LineSwitches then passes
  // the final state to the library in one go.
  SetQuietly(lines.cbGaitLine, dynamic || familyOption);
  SetQuietly(lines.cbMaxLine, false);
  if (dynamic) {
    SetQuietly(lines.cbGaitLineD, true);
    for (QAbstractButton* box : {lines.cbMaxLineD, lines.cbPhase, lines.cbPhase2})
      SetQuietly(box, false);
  } else if (slot.Kind == MeasureKind::Posture || slot.Kind == MeasureKind::Static) {
    SetQuietly(lines.cbGaitLineS, familyOption);
    SetQuietly(lines.cbMaxLineS, false);
  }
  // A static measurement on the single-plate family shows neither trace, even if familyOption has
  // just checked cbGaitLine.
  LineSwitches(config_.PlateFamily == PlateFamilyCode::Single && slot.Kind == MeasureKind::Static);
  LibrarySwitches::Set(LibrarySwitch::Phases, Checked(widgets_.analysis.cbPhase));

  // Comes before the refresh because on the comparison page it may move CurrentSlot back by one,
  // and the view must be drawn for the final slot.
  ShowCurrentMeasure();
  model.RefreshView(model.CurrentView);
}

void TfmVardMain::ShowCurrentMeasure() {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  // This reference stays on the slot current at entry, even if the comparison case below changes
  // CurrentSlot.
  TMesureSlot& slot = model.Slot(model.CurrentSlot);
  // While a new record is made the cursors stay on it: a view shown meanwhile (the
  // Analyse page activated for a measurement just stored) does not pull them back to the
  // measurement shown until now.
  if (data_ != nullptr && !NewRecordPending && slot.AcqKey != 0 &&
      slot.MeasureKey != data_->tMes.value("PK_MES").asInt64()) {
    // The measurement cursor is the detail of the examination, so it is moved last, once its
    // examination has been located.
    const std::pair<platform::db::Table*, std::pair<const char*, int32_t>> moves[] = {
        {&data_->tPat, {"PK_PAT", slot.PatientKey}},
        {&data_->tExa, {"PK_EXA", slot.ExamKey}},
        {&data_->tMes, {"PK_MES", slot.MeasureKey}}};
    for (const auto& [table, key] : moves) {
      (void)table->first();  // as above: the search covers the whole set
      table->locate(key.first, platform::db::Value(int64_t{key.second}));
    }
  }
  // A zoom survives only while the Analyse page stays the current view.
  if (model.CurrentView != kPageAnalyse) {
    zoom_ = {};
  }
  if (slot.Kind == MeasureKind::Coupled) {
    if (auto* posture = LongLived<TfmAnaKelmo>()) posture->MajBoutons(true);
  } else if (slot.Kind == MeasureKind::Dynamic || slot.Kind == MeasureKind::Walkway) {
    if (auto* graph = LongLived<TfmGraph>()) graph->UpdateMeasureButtons();
  }
  FocusActivePage();

  switch (model.CurrentView) {
    case kPageAcquisition:
      widgets_.acquisition.ed_Note->setProperty("plainText",
                                                QString::fromStdString(slot.MeasureNoteLine));
      break;
    case kPageAnalyse: {
      auto* posture = LongLived<TfmAnaKelmo>();
      auto* twoFeet = LongLived<TfmAnaDyn>();
      auto* single = LongLived<TfmAnalyse>();
      auto* walkway = LongLived<TfmAnaDrov>();
      // The two-feet view needs both a dynamic measurement and B_Twice checked. Posture, static
      // and ordinary dynamic measurements all fall through to the single view.
      QWidget* shown = slot.Kind == MeasureKind::Coupled   ? static_cast<QWidget*>(posture)
                       : slot.Kind == MeasureKind::Walkway ? static_cast<QWidget*>(walkway)
                       : slot.Kind == MeasureKind::Dynamic && Checked(widgets_.analysis.B_Twice)
                           ? static_cast<QWidget*>(twoFeet)
                           : static_cast<QWidget*>(single);
      // Shows the chosen view and hides the others; if the chosen one does not exist, all of them
      // end up hidden.
      for (QWidget* view : {static_cast<QWidget*>(posture), static_cast<QWidget*>(walkway), static_cast<QWidget*>(twoFeet),
                            static_cast<QWidget*>(single)}) {
        if (view != nullptr) view->setVisible(view == shown);
      }
      // Must precede the comparisons below: a null `shown` would equal a view that is null as
      // well, and that pointer would then be called.
      if (shown == nullptr) break;
      if (shown == posture) {
        posture->AfficheResultats();
      } else if (shown == twoFeet) {
        twoFeet->AfficheResultats();
      } else if (shown == single) {
        single->AfficheResultats();
      } else {
        walkway->AfficheResultats();
      }
      break;
    }
    case kPageGraphes:
      if (auto* graph = LongLived<TfmGraph>()) {
        if (slot.Kind == MeasureKind::Coupled) {
          graph->rgGraphClick();
        } else if (slot.Kind == MeasureKind::Dynamic) {
          graph->rgGraphDynClick();
        } else if (slot.Kind == MeasureKind::Walkway) {
          graph->rgTrackClick();
        } else {
          graph->rgGraphPostClick();
        }
      }
      break;
    case kPageComparaison:
      // A dynamic measurement is entered by the odd slot of its pair: slot 2 becomes 1 and slot 4
      // becomes 3, while 1 and 3 stay.
      if (slot.Kind == MeasureKind::Dynamic && model.CurrentSlot % 2 == 0) --model.CurrentSlot;
      break;
    case kPageRapport:
      if (auto* composer = LongLived<TfmPizza>()) composer->UpdatePalette();
      break;
    case kPageCourrier:
      if (auto* letters = LongLived<TfmCourrier>()) letters->UpdateFootprintTrees();
      break;
    default:
      break;
  }

  const QString title = config_.ApplicationTitle;
  setWindowTitle(model.CurrentView == kPageAccueil || model.CurrentView == kPageComparaison
                     ? title
                     : title + QStringLiteral(" - ") + MeasureCaption(model.CurrentSlot));
  // Reads the slot afresh instead of using `slot`, since the comparison case may have changed
  // CurrentSlot.
  AnimationInterval(model.Slot(model.CurrentSlot));
  UpdateButtons();
}

void TfmVardMain::AnimationInterval(const TMesureSlot& slot) {
  // Without a frequency there is nothing to divide by, and the timer keeps its former interval.
  if (slot.Frequency == 0) return;
  const int speed = slot.Kind == MeasureKind::Coupled ? SpeedPosition(LongLived<TfmAnaKelmo>())
                                     : SpeedPosition(LongLived<TfmAnalyse>());
  // At frequency 4 and speed 2 the interval is 250 - 130 = 120 ms. At frequency 50 and speed 1 it
  // would be 20 - 65 = -45, so it becomes 1; a Qt timer set to 0 would fire on every pass of the
  // event loop.
  const int interval = 1000 / slot.Frequency - kSpeedStepMs * speed;
  timerAnime_->setInterval(interval > 0 ? interval : 1);
}

QString TfmVardMain::MeasureCaption(int slot) const {
  // Pages after Examen name the loaded measurement; earlier pages, or an empty slot, fall back to
  // the patient under the cursor.
  if (mesures_ && mesures_->CurrentView > kPageExamen && mesures_->Slot(slot).AcqKey != 0) {
    const TMesureSlot& s = mesures_->Slot(slot);
    return QString::fromStdString(s.PatientName + " - " + s.ExamDate + " - " + s.MeasureTime);
  }
  if (data_ == nullptr) return {};
  return QString::fromStdString(data_->tPat.value("NOM").asString() + " " +
                                data_->tPat.value("PRENOM").asString());
}

void TfmVardMain::SetAnimation(bool on) {
  if (on) {
    timerAnime_->start();
  } else {
    timerAnime_->stop();
    VDMesureHide();
  }
  const AnalysisPageWidgets& a = widgets_.analysis;
  QAbstractButton* play = a.B_Ana_Anime;
  // The play button borrows its text and tooltip from one of two other buttons: B_Pause_2 while
  // the animation runs, B_Anime while it is stopped.
  const QAbstractButton* picture = on ? a.B_Pause_2 : a.B_Anime;
  play->setText(picture->text());
  play->setToolTip(picture->toolTip());
  const int page = pages_->currentIndex();
  // Only the button of the page in front has its checked state changed, whereas texts and tooltips
  // are updated on both pages.
  if (page == kPageAnalyse) play->setChecked(on);
  QAbstractButton* comparison = widgets_.comparison.B_Comp_Anime;
  if (page == kPageComparaison) comparison->setChecked(on);
  // Copied from the play button, so this has to follow the change of its text above.
  comparison->setText(play->text());
  comparison->setToolTip(play->toolTip());
  if (page == kPageVideo) {
    if (auto* video = LongLived<TfmVideo>()) video->SetPlaying(on ? 2 : 1);
  }
}

void TfmVardMain::ZoomAcquisitionMiddle() {
  // The zone is selected before the click, so that the zoom button acts on zone 1.
  if (auto* zones = LongLived<TfmSelectZoom>()) zones->SelectZone(1);
  widgets_.acquisition.B_Mes_Zoom->click();
}

// Returns whether the current page may be left. An edition or recording in progress refuses, and
// so can an unsaved letter further down.
bool TfmVardMain::PC_PAGEChanging() {
  bool allow = !EditingOrRecording();
  if (allow) {
    VDMesureClear();
  } else {
    platform::showMessage(kEditModeMessage);
  }
  if (mesures_ && mesures_->NoteModified) {
    // Moving the focus to the tool bar and letting events run gives whatever reacts to the note
    // field losing focus its turn before the page changes.
    const int page = pages_->currentIndex();
    if (page == kPageAcquisition) widgets_.acquisition.TB_Acqui->setFocus();
    if (page == kPageAnalyse) widgets_.analysis.TB_Analyse->setFocus();
    QCoreApplication::processEvents();
  }
  switch (pages_->currentIndex()) {
    case kPageAccueil:
      if (auto* home = LongLived<TfmAccueil>()) home->SetScrolling(false);
      break;
    case kPageAgenda:
      if (auto* agenda = LongLived<TfmAgenda>()) agenda->SetActive(false);
      break;
    case kPageSequence:
      if (auto* zones = LongLived<TfmAnaSeq>()) zones->Active(0);
      break;
    // `allow` is tested first, so a change already refused does not bring up the letter's question
    // as well.
    case kPageCourrier:
      // A letter not saved keeps the user on it when the answer says so.
      if (auto* letters = LongLived<TfmCourrier>(); allow && letters != nullptr)
        allow = letters->CheckSaved();
      break;
    case kPageVideo:
      if (auto* video = LongLived<TfmVideo>()) {
        // Playback stops and the measuring tool closes before the video window is told that its
        // page is going away.
        video->StopPlayback();
        if (auto* tool = LongLived<TfmToolMesure>(); tool != nullptr && tool->isVisible()) tool->close();
        video->SwitchPage(false);
      }
      break;
    default:
      break;
  }
  if (auto* single = LongLived<TfmAnalyse>()) {
    if (auto* bar = single->findChild<QSlider*>("tbZoom")) bar->setValue(bar->minimum());
  }
  return allow;
}

void TfmVardMain::PC_PAGEChange(int index) {
  if (!mesures_) return;
  TMesures& model = *mesures_;
  const TMesureSlot& slot = model.Slot(model.CurrentSlot);
  const MeasureKind kind = slot.Kind;
  if (auto* iso = LongLived<TF_Iso>()) {
    // Closing, not hiding: the thresholds are written when they changed.
    if ((index == kPageAnalyse || index == kPageComparaison) &&
        slot.DisplayMode == DisplayMode::Iso) {
      iso->show();
    } else {
      iso->close();
    }
  }
  // Resets the timer and the play buttons before the new page is set up, so no animation carries
  // over from one page to the next.
  SetAnimation(false);
  PageOption24 = index != kPageAnalyse && index != kPageSequence;
  LibrarySwitches::Set(LibrarySwitch::LoadDistribution, PageOption24);
  // A default for all pages; the acquisition case replaces it with its own option and the sequence
  // case clears it, so it must stay ahead of the switch.
  LibrarySwitches::Set(LibrarySwitch::LastLineMarks,
                       kind == MeasureKind::Coupled ? 0 : AnaPageOptionA);
  widgets_.comparison.TB_CompVert->setVisible(index == kPageComparaison);
  // QWIDGETSIZE_MAX is Qt's value for no limit, so leaving the comparison page gives the
  // background its free height back.
  fond_->setMaximumHeight(index == kPageComparaison ? pages_->tabBar()->height() + kComparisonTopMargin
                                                    : QWIDGETSIZE_MAX);
  const bool familyStatic =
      config_.PlateFamily == PlateFamilyCode::Single && kind == MeasureKind::Static;
  switch (index) {
    case kPageAccueil:
      // The news scroll once they are loaded.
      if (auto* home = LongLived<TfmAccueil>(); home != nullptr && home->PageLoaded())
        home->SetScrolling(true);
      break;
    case kPageAgenda:
      if (auto* agenda = LongLived<TfmAgenda>()) agenda->SetActive(true);
      break;
    case kPageAcquisition:
      if (kind != MeasureKind::Coupled)
        LibrarySwitches::Set(LibrarySwitch::LastLineMarks, AcqPageOptionA);
      LibrarySwitches::Set(LibrarySwitch::AngleGuides, AcqPageOptionB);
      LibrarySwitches::Set(LibrarySwitch::Phases, 0);
      // Static measurements lose both traces here on any plate family, whereas Analyse and
      // Comparaison do so only for the single-plate one.
      LineSwitches(kind == MeasureKind::Static);
      break;
    case kPageAnalyse:
      LibrarySwitches::Set(LibrarySwitch::AngleGuides, AnaPageOptionB);
      LibrarySwitches::Set(LibrarySwitch::ToolItems, 1);
      LibrarySwitches::Set(LibrarySwitch::Phases, Checked(widgets_.analysis.cbPhase));
      LineSwitches(familyStatic);
      break;
    case kPageSequence:
      for (LibrarySwitch key :
           {LibrarySwitch::CopTrace, LibrarySwitch::LastLineMarks, LibrarySwitch::AngleGuides})
        LibrarySwitches::Set(key, 0);
      if (auto* zones = LongLived<TfmAnaSeq>()) zones->Active(1);
      break;
    case kPageGraphes:
      // The graph window clears its print mode and restores its layout when its page shows.
      if (auto* graph = LongLived<TfmGraph>()) graph->EnterPage();
      break;
    case kPageComparaison:
      LibrarySwitches::Set(LibrarySwitch::AngleGuides, AnaPageOptionB);
      LibrarySwitches::Set(LibrarySwitch::Phases, Checked(widgets_.analysis.cbPhase));
      LineSwitches(familyStatic);
      break;
    case kPageRapport:
      if (kind == MeasureKind::Coupled)
        if (auto* graph = LongLived<TfmGraph>()) graph->ClearGraphChoice();
      break;
    case kPageVideo:
      LibrarySwitches::Set(LibrarySwitch::Phases, 0);
      LineSwitches(kind == MeasureKind::Static);
      // A dynamic measurement viewed with B_Twice checked opens the video page through a click on
      // B_VideoLeft, so that button's own handler does the work.
      if (kind == MeasureKind::Dynamic && Checked(widgets_.analysis.B_Twice)) {
        widgets_.video.B_VideoLeft->click();
      }
      if (auto* video = LongLived<TfmVideo>()) {
        video->SwitchPage(true);
        if (auto* timer = video->findChild<QTimer*>("tmVideo")) timer->start();
      }
      break;
    case kPageCourrier:
      if (auto* letters = LongLived<TfmCourrier>()) letters->setFocus();
      break;
    default:
      break;
  }
  // Set before the call below, which chooses what to show, the title and the fate of the zoom from
  // CurrentView.
  model.CurrentView = static_cast<uint8_t>(index);
  ShowCurrentMeasure();
}

}  // namespace vard99
