// Framing of the shown measurement, the foot choice and the line switches kept in step
// with the main window's boxes.
#include <QAbstractButton>

#include "shell/main_window_link.h"
#include "footprint/tfm_analyse.h"
#include "footprint/tfm_ana_seq.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "measurements/t_mesures.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::MainButtonOf;
using footprint::MainDown;

// Tags from 0 to kMoveLast are passed unchanged to VDMove as the direction; the two rotations have
// library calls of their own.
enum Framing { kMoveLast = 3, kRotateLeft = 4, kRotateRight = 5 };

// Sets a box's state as code does: the shared click handler sees the Tag and returns.
void Copy(QAbstractButton* to, bool on) {
  if (to != nullptr) to->setChecked(on);
}

}  // namespace

// Turns the sender's tag into one library move or rotation and leaves saving and redrawing to
// AfterFraming. A tag outside 0 to 5 moves nothing, yet the rest still runs.
void TfmAnalyse::B_MoveUpClick(QObject* sender) {
  VDMesureClear();
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  // Foot 0 is sent for kinds other than dynamic and when neither foot button is down. If both are
  // down, the left one wins.
  const uint8_t foot = s.Kind != MeasureKind::Dynamic    ? 0
                       : MainDown(MainButton::LeftFoot)  ? 1
                       : MainDown(MainButton::RightFoot) ? 2
                                                         : 0;
  const int tag = footprint::TagOf(sender);
  if (tag >= 0 && tag <= kMoveLast) VDMove(foot, static_cast<uint8_t>(tag));
  else if (tag == kRotateLeft) VDRotateLeft(foot);
  else if (tag == kRotateRight) VDRotateRight(foot);
  AfterFraming();
}

void TfmAnalyse::B_CenterClick(QObject*) {
  VDMesureClear();
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  // Unlike the moves, centring a dynamic measurement without the right button down takes foot 1,
  // not 0.
  const uint8_t foot = s.Kind != MeasureKind::Dynamic ? 0 : MainDown(MainButton::RightFoot) ? 2 : 1;
  VDCenter(s.AcqKey, foot);
  AfterFraming();
}

// Uses the model without a test, so callers must have checked it first.
void TfmAnalyse::AfterFraming() {
  TMesures* m = Mesures();
  // Stored before the refresh and before the results are read, so that both follow the new
  // framing.
  VDSaveModif();
  m->RefreshView(m->CurrentView);
  TMesureSlot& s = m->Slot(m->CurrentSlot);
  if (s.Kind == MeasureKind::Posture) {
    // Starts zeroed, so values the library does not fill reach the slot as 0 rather than as
    // leftovers.
    TPostResult result{};
    VDResultPost(s.AcqKey, &result);
    std::copy(std::begin(result.Value), std::end(result.Value), s.PostureStats.Value);
  }
  if (m->CurrentView == kViewAnalysis) AfficheResultats();
}

// Switches the current slot to the pressed foot, then brings the views that depend on it up to
// date. The switch must come first, since they all work on the current slot.
void TfmAnalyse::ChoisitPied() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  if (m->Slot(m->CurrentSlot).Kind == MeasureKind::Dynamic) {
    // Feet are paired as slots 1 and 2, then 3 and 4, the left one first: from slot 4 the left
    // button selects 3. With neither button down the slot stays.
    const int first = m->CurrentSlot <= 2 ? 1 : 3;
    if (MainDown(MainButton::LeftFoot))
      m->CurrentSlot = static_cast<uint8_t>(first);
    else if (MainDown(MainButton::RightFoot))
      m->CurrentSlot = static_cast<uint8_t>(first + 1);
  }
  if (m->CurrentView == kViewVideo) footprint::CallWindow("TfmVideo", "LoadMeasureVideo");
  auto* zones = LongLived<TfmAnaSeq>();
  // The zones are also recomputed when their window is visible outside the sequence view.
  if (zones != nullptr && (m->CurrentView == kViewSequence || zones->isVisible())) zones->Recompute();
  m->RefreshView(m->CurrentView);
  footprint::ShowCurrentMeasure();
}

void TfmAnalyse::SynchroMaxLine(QAbstractButton* box) {
  SynchroLine(box, true);
}

void TfmAnalyse::SynchroGaitLine(QAbstractButton* box) {
  SynchroLine(box, false);
}

// The max-line and gait-line boxes share one routine: `maxLine` says which set clicked.
void TfmAnalyse::SynchroLine(QAbstractButton* box, bool maxLine) {
  // A tag other than 0 marks a box that code is setting, so the call ends here instead of starting
  // the copying again.
  if (box == nullptr || footprint::TagOf(box) != 0) return;
  TMesures* m = Mesures();
  if (m == nullptr) return;
  const MainButton main = maxLine ? MainButton::MaxLine : MainButton::GaitLine;
  const MainButton still = maxLine ? MainButton::MaxLineStatic : MainButton::GaitLineStatic;
  const MainButton moving = maxLine ? MainButton::MaxLineDynamic : MainButton::GaitLineDynamic;
  QAbstractButton* boxes[] = {MainButtonOf(still), MainButtonOf(moving), MainButtonOf(main)};
  // The tags stay at 1 until the last line of the routine; a return added in between would leave
  // the boxes ignoring clicks.
  for (QAbstractButton* b : boxes) footprint::SetTag(b, 1);
  const TMesureSlot& s = m->Slot(m->CurrentSlot);
  const bool still_kind = s.Kind == MeasureKind::Posture || s.Kind == MeasureKind::Static;
  // A click on the main box reaches only the box for the shown kind, whereas a click on either of
  // the others is copied to the main box, which the code below reads.
  if (box == boxes[2])
    Copy(still_kind ? boxes[0] : boxes[1], box->isChecked());
  else Copy(boxes[2], box->isChecked());

  // On the single plate, posture and static measurements keep the state in this view's bytes and
  // use a separate pair of library switches. The rule below that static shows one line does not
  // apply to them.
  if (config_.PlateFamily == PlateFamilyCode::Single && still_kind) {
    uint8_t& byte = maxLine ? MaxLineByte : GaitLineByte;
    byte = MainDown(main) ? 1 : 0;
    LibrarySwitches::Set(maxLine ? LibrarySwitch::AngleGuides : LibrarySwitch::LastLineMarks, byte);
  } else {
    if (s.Kind != MeasureKind::Walkway) VDCenter(s.AcqKey, 0);
    const MainButton other = maxLine ? MainButton::GaitLine : MainButton::MaxLine;
    // The line just clicked wins: ticking max-line while gait-line is on unticks both gait-line
    // boxes and turns CopTrace off.
    if (s.Kind == MeasureKind::Static && MainDown(MainButton::MaxLine) &&
        MainDown(MainButton::GaitLine)) {
      // A static footprint shows one of the two lines.
      Copy(MainButtonOf(other), false);
      Copy(MainButtonOf(maxLine ? MainButton::GaitLineStatic : MainButton::MaxLineStatic), false);
      LibrarySwitches::Set(maxLine ? LibrarySwitch::CopTrace : LibrarySwitch::MaxTrace,
                           MainDown(other) ? 1 : 0);
    }
    // Phases depend on the dynamic gait line: turning it off unticks and disables both phase
    // boxes, turning it on only enables them.
    if (!maxLine) {
      const bool phases = MainDown(MainButton::GaitLineDynamic);
      for (const MainButton name : {MainButton::Phase, MainButton::Phase2}) {
        auto* phase = MainButtonOf(name);
        if (phase == nullptr) continue;
        if (!phases) phase->setChecked(false);
        phase->setEnabled(phases);
      }
    }
    LibrarySwitches::Set(maxLine ? LibrarySwitch::MaxTrace : LibrarySwitch::CopTrace,
                         MainDown(main) ? 1 : 0);
  }
  m->RefreshView(m->CurrentView);
  for (QAbstractButton* b : boxes) footprint::SetTag(b, 0);
}

void TfmAnalyse::SynchroPhase(QAbstractButton* box) {
  if (box == nullptr || footprint::TagOf(box) != 0) return;
  auto* phase = MainButtonOf(MainButton::Phase);
  auto* phase2 = MainButtonOf(MainButton::Phase2);
  footprint::SetTag(phase, 1);
  footprint::SetTag(phase2, 1);
  // Whichever of the two was clicked, Phase holds the new state after this copy, so the switch
  // below can be read from it alone.
  Copy(box == phase ? phase2 : phase, box->isChecked());
  LibrarySwitches::Set(LibrarySwitch::Phases, MainDown(MainButton::Phase) ? 1 : 0);
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
  footprint::SetTag(phase, 0);
  footprint::SetTag(phase2, 0);
}

}  // namespace vard99
