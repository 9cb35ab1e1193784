// The main window's controls for the kind, display mode and load state of the current
// slot. The controls of the views docked here that bear the same names follow them.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <functional>

#include "footprint/tfrm_anal12_zone.h"
#include "shell/control_tag.h"
#include "shell/long_lived.h"
#include "shell/configuration.h"
#include "measurements/t_mesures.h"
#include "posture/tfm_video.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "shell/foot.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// A view docked here, or a window opened over this one, may carry a control of the same
// name as one of the window's own: it follows the window's control. Menu items are the
// window's own only: a docked view's popup governs its items.
void ForEach(TfmVardMain& w, std::initializer_list<QObject*> controls,
             const std::function<void(QObject*)>& apply) {
  for (QObject* own : controls) {
    // The window's own control comes first, then its namesakes anywhere below the window.
    apply(own);
    if (qobject_cast<QAction*>(own) != nullptr) continue;
    // The search is recursive and finds the control itself as well, hence the test against own.
    // Controls passed here need an object name, because a null name makes findChildren return
    // every descendant.
    for (QObject* o : w.findChildren<QObject*>(own->objectName()))
      if (o != own && qobject_cast<QAction*>(o) == nullptr) apply(o);
  }
}

// Setting the property by name lets one list mix widgets and menu actions, which share no class
// with a setVisible method.
void Visible(TfmVardMain& w, std::initializer_list<QObject*> controls, bool on) {
  ForEach(w, controls, [on](QObject* o) { o->setProperty("visible", on); });
}

void Enabled(TfmVardMain& w, std::initializer_list<QObject*> controls, bool on) {
  ForEach(w, controls, [on](QObject* o) { o->setProperty("enabled", on); });
}

// Only checks buttons and never releases one; releasing the others of a row is left to the
// buttons' exclusivity. In Qt, setChecked can emit toggled but not clicked, so handlers of clicks
// do not run.
void Press(TfmVardMain& w, std::initializer_list<QObject*> controls) {
  ForEach(w, controls, [](QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setChecked(true);
  });
}

bool Down(const QAbstractButton* b) {
  return b->isChecked();
}

// Uses isHidden because isVisible is also false when a parent is not shown, for example on a tab
// that is not the current one.
bool Shown(const QWidget* c) {
  return !c->isHidden();
}

// The tag is 1 while the state changes, so a handler that reads it can tell this copy from a
// user's click. It ends at 0, so the target's tag cannot hold anything else.
void CopyQuietly(QAbstractButton* target, const QAbstractButton* from) {
  SetTag(target, 1);
  target->setChecked(Down(from));
  SetTag(target, 0);
}

void SetTab(QTabWidget* pages, int page, bool on) {
  pages->setTabVisible(page, on);
}

}  // namespace

// Works the controls out again from the current slot, the settings and the configuration, so it
// can be called after any change of these. Until the settings window and the model exist it
// touches nothing. Some later steps read what earlier ones set, such as the visibility of the mode
// buttons, so their order matters.
void TfmVardMain::UpdateButtons() {
  const TfmOptions* options = LongLived<TfmOptions>();
  if (options == nullptr || !mesures_) return;
  TfmVardMain& w = *this;
  const MainWindowWidgets& c = widgets_;
  const AnalysisPageWidgets& a = c.analysis;
  const AcquisitionPageWidgets& acq = c.acquisition;
  const SequencePageWidgets& seq = c.sequence;
  const ComparisonPageWidgets& comp = c.comparison;
  const MainPopupWidgets& pop = c.popups;
  const std::array<QToolButton*, 4>& modes = c.report.B_Mode;
  const TMesures& model = *mesures_;
  const TMesureSlot& slot = model.Slot(model.CurrentSlot);
  const MeasureKind k = slot.Kind;
  const DisplayMode m = slot.DisplayMode;
  const bool loaded = slot.AcqKey != 0;
  const bool f3 = config_.PlateFamily == PlateFamilyCode::Single;
  const bool nonStatic = k != MeasureKind::Static;
  const bool twice = Down(a.B_Twice);

  if (!f3 || config_.TimeV)
    Visible(w, {acq.B_Time_Det, acq.B_Impulse_Det, a.P_Comp_Dyn}, nonStatic);
  Visible(w, {a.P_Mos}, nonStatic && k != MeasureKind::Walkway);
  // The spatio-temporal table opens for a walkway slot only.
  Visible(w, {a.B_SpacioTemp}, k == MeasureKind::Walkway);
  Visible(w, {seq.B_Time_Seq, seq.B_Impulse_Seq}, nonStatic);
  // Stepping and animation are for a series of images: a static slot hides them, and so does a
  // contact map of any kind.
  Visible(w,
          {a.B_Ana_Prem_Img, a.B_Ana_Img_Prec, a.B_Ana_Anime, a.B_Ana_Img_Suiv, a.B_Ana_Last_Img,
           a.P_Comp_Anime},
          nonStatic && !IsContactMap(m));
  SetTab(pages_, kPageGraphes, loaded && nonStatic);
  Enabled(w, {pop.PopExportClip}, config_.ExcelAvailable && nonStatic);
  Enabled(w, {pop.popExportVideo}, nonStatic);
  Visible(w, {a.P_Ana_Dyn, c.video.P_Video_Dyn}, k == MeasureKind::Dynamic);
  auto* video = LongLived<TfmVideo>();
  // The free video window carries its own feet; docked, the page's tool bar has them.
  if (video != nullptr)
    NamedControlOf<QWidget>(video, "P_Video_Dyn")
        ->setVisible(k == MeasureKind::Dynamic && config_.EditionCode == 2);
  Visible(w, {c.graph.P_Graph_Dyn}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  // The colour scales of the views docked here.
  const bool scales = options->Model().Values().Sample &&
                      (m == DisplayMode::Normal || m == DisplayMode::Percent || IsContactMap(m));
  for (QWidget* scale : findChildren<QWidget*>(QStringLiteral("pColor"))) scale->setVisible(scales);
  Visible(w, {a.cbPhase}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  Visible(w, {a.cbPhase2}, k == MeasureKind::Dynamic);
  // Every foot row is pressed to match slot.Foot, where any value but kLeftFoot counts as right
  // here. With both feet shown the rows keep their state.
  if (k == MeasureKind::Dynamic && !twice) {
    if (slot.Foot == kLeftFoot) {
      Press(w, {a.B_LeftFoot, c.video.B_VideoLeft, seq.B_SeqLeft});
    } else {
      Press(w, {a.B_RightFoot, c.video.B_VideoRight, seq.B_SeqRight});
    }
    if (video != nullptr)
      NamedControlOf<QAbstractButton>(video, slot.Foot == 1 ? "B_VideoLeft" : "B_VideoRight")
          ->setChecked(true);
    // The twelve-zone frame's foot row follows too.
    if (auto* zones = LongLived<TfrmAnal12Zone>()) {
      auto* foot =
          NamedControlOf<QAbstractButton>(zones, slot.Foot == 1 ? "B_LeftFoot" : "B_RightFoot");
      if (foot != nullptr) foot->setChecked(true);
    }
  }
  // Coupled slots get no boxes, and posture slots get them only with the single plate family.
  const bool boxes = k == MeasureKind::Dynamic || k == MeasureKind::Static ||
                     k == MeasureKind::Walkway || (f3 && k == MeasureKind::Posture);
  // The boxes keep their row above the tool bar for every kind: lower down they would
  // lie over the tool bar's buttons or under the views.
  Visible(w, {a.P_CB, a.P_CB2}, boxes);
  const bool staticPair = k == MeasureKind::Posture || k == MeasureKind::Static;
  Visible(w, {a.cbMaxLineS, a.cbGaitLineS}, staticPair);
  Visible(w, {a.cbMaxLineD, a.cbGaitLineD}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  // cbGaitLine and cbMaxLine hold the choice for the present kind: posture and static slots fill
  // them from the S pair, dynamic and walkway slots from the D pair. A coupled slot leaves them as
  // they were.
  if (staticPair) {
    CopyQuietly(a.cbGaitLine, a.cbGaitLineS);
    CopyQuietly(a.cbMaxLine, a.cbMaxLineS);
  } else if (k == MeasureKind::Dynamic || k == MeasureKind::Walkway) {
    CopyQuietly(a.cbGaitLine, a.cbGaitLineD);
    CopyQuietly(a.cbMaxLine, a.cbMaxLineD);
  }
  if (f3) {
    const bool d = k == MeasureKind::Dynamic;
    // Same order as marks below: the first two texts go to lM and lM2, the last two to lC and lC2.
    // A dynamic slot gives M, M, C, C.
    const char* texts[] = {d ? "M" : "\\/", d ? "M" : "\\/", d ? "C" : "--", d ? "C" : "--"};
    QLabel* marks[] = {a.lM, a.lM2, a.lC, a.lC2};
    for (int i = 0; i < 4; ++i) marks[i]->setText(QString::fromLatin1(texts[i]));
    a.cbGaitLine->setToolTip(QString::fromUtf8(d ? "Ligne de marche" : "Ligne talon"));
    a.cbMaxLine->setToolTip(QString::fromUtf8(d ? "Ligne max" : "Positionneur virtuel"));
  }
  Visible(w, {a.P_VisuPosturo}, k == MeasureKind::Posture);
  Visible(w, {a.B_Ana_Zoom},
          k == MeasureKind::Coupled || k == MeasureKind::Posture || k == MeasureKind::Walkway);
  const bool posture = k == MeasureKind::Coupled || k == MeasureKind::Posture;
  Visible(w, {a.P_PostComp}, posture);
  // Empty slots do not count, so a single loaded slot is enough for true; one loaded slot of
  // another kind than the current makes it false.
  bool sameKind = true;
  for (int s = 1; s <= kSlotCount; ++s)
    if (model.Slot(s).AcqKey != 0 && model.Slot(s).Kind != k) sameKind = false;
  if (posture) Enabled(w, {a.B_PostComp}, sameKind);
  Enabled(w, {a.cbSensor}, m == DisplayMode::IsoPlain);
  Visible(w, {a.P_Bt_Graph},
          k == MeasureKind::Coupled || k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  Visible(w, {a.P_Ana_Kelmo, c.graph.P_Graph_Kelmo}, k == MeasureKind::Coupled);
  Visible(w, {pop.popConverD}, k == MeasureKind::Walkway);
  // Other plate families have this button in every edition, the single family in edition 12 only.
  // Single with edition 2 therefore hides it.
  Visible(w, {a.B_AnaZone}, k != MeasureKind::Walkway && !(f3 && config_.EditionCode != 12));
  Visible(w, {a.B_Ana12Zone}, k != MeasureKind::Walkway && !f3);
  SetTab(pages_, kPageRapport, loaded && !f3 && k != MeasureKind::Walkway);
  Visible(w, {a.P_Ana_Track, a.P_SpacioComp}, k == MeasureKind::Walkway);
  Visible(w, {a.P_DoraComp}, k != MeasureKind::Walkway);

  // Needs two loaded slots of one kind: a static and a dynamic measurement together give no
  // multiple display.
  const bool several = model.LoadedCount > 1 && sameKind;
  Visible(w, {modes[1], modes[0]}, several);
  Visible(w, {modes[2], modes[3]}, several && k == MeasureKind::Coupled);
  // With the coupled modes hidden, one of them may still be the pressed one. The choice stays only
  // if modes[1] is shown and one of the first two is down; otherwise modes[0] is pressed. This
  // reads the visibility set just above, so it has to come after it.
  if (!Shown(modes[2]) && !Shown(modes[3])) {
    const bool keep = Shown(modes[1]) && (Down(modes[0]) || Down(modes[1]));
    if (!keep) Press(w, {modes[0]});
  }

  // Each test can only take measuring away: a contact map for any kind, IsoPlain for coupled and
  // posture, both feet for dynamic. A static slot in IsoPlain keeps it.
  bool measuring = !IsContactMap(m);
  if (k == MeasureKind::Coupled || k == MeasureKind::Posture)
    measuring = measuring && m != DisplayMode::IsoPlain;
  if (k == MeasureKind::Dynamic) measuring = measuring && !twice;
  Enabled(w, {a.sbtMesure}, measuring);
  // Disabling the button does not by itself take away a measure already on the view.
  if (!measuring) VDMesureHide();

  const bool exportable = !(k == MeasureKind::Dynamic && twice);
  for (QWidget* button :
       {static_cast<QWidget*>(a.b_export), static_cast<QWidget*>(acq.btSave2File)}) {
    // In edition 20 b_export is passed over, and a hidden button keeps its enabled state too.
    if (Shown(button) && (config_.EditionCode != 20 || button == acq.btSave2File))
      Enabled(w, {button}, exportable);
  }

  // Skipped during an edit or a recording, so the button states in force for it are not
  // overwritten.
  if (model.CurrentView <= kPageAcquisition && !EditingOrRecording() && data_ != nullptr) {
    const bool patient = !data_->tPat.eof();
    const bool exam = !data_->tExa.eof();
    switch (model.CurrentView) {
      case kPagePatient:
        Enabled(w, {c.patient.B_Pat_New, c.patient.B_Pat_Load}, true);
        Enabled(w, {c.patient.B_Pat_Modif, c.patient.B_Pat_Del}, patient);
        break;
      case kPageExamen:
        Enabled(w, {c.exam.B_Exa_New}, patient);
        Enabled(w, {c.exam.B_Exa_Modif, c.exam.B_Exa_Del, c.exam.B_Notes, c.exam.B_Exa_Docs}, exam);
        break;
      case kPageAcquisition: {
        // New measurements need an exam dated today: with yesterday's exam these buttons are off,
        // while deleting depends only on tMes having rows.
        const bool today = exam &&
                           data_->tExa.value("DATE_EXA").asDate().toString(Qt::ISODate) ==
                               QDate::currentDate().toString(Qt::ISODate) &&
                           config_.AcquisitionsEnabled;
        Enabled(w, {acq.B_Mes_New, acq.B_PostSeq}, today);
        Enabled(w, {acq.B_Mes_Del, pop.cap_mes_delete}, !data_->tMes.isEmpty());
        Enabled(w, {pop.cap_exam_delete}, exam);
        break;
      }
      default:
        break;
    }
  }
  // Changes only the enabled state; a button hidden above for its kind, such as B_Ana_Anime on a
  // static slot, stays hidden even when a measurement is loaded.
  Enabled(w,
          {a.B_Ana_Print,
           a.B_Ana_PrintDown,
           a.B_Calcul,
           a.B_Ana_Prem_Img,
           a.B_Ana_Filtre1,
           a.B_Ana_Img_Prec,
           a.B_Ana_Filtre2,
           a.B_Ana_Anime,
           a.B_Ana_Img_Suiv,
           a.B_Ana_Del,
           a.B_Ana_Last_Img,
           a.B_Ana_Video,
           c.graph.B_Graph_Print,
           comp.B_Comp_Print,
           comp.B_Comp_Prem_Img,
           comp.B_Comp_Img_Prec,
           comp.B_Comp_Img_Suiv,
           comp.B_Comp_Last_Img,
           comp.B_Comp_Anime,
           c.report.B_Rapport_Print,
           c.report.B_Rapport_PrintDown,
           c.video.B_Video_Print,
           c.video.B_Video_PrintDown},
          loaded);
  // A hidden tab still shows its page when it is the current one, as the original's page
  // control did; here hiding the current tab would switch pages.
  if (pages_->currentIndex() != kPageSequence) SetTab(pages_, kPageSequence, false);
  SetTab(pages_, kPageInterpretation, false);
}

}  // namespace vard99
