// The main window's controls for the kind, display mode and load state of the current
// slot. Controls that come with later views are set by name once they are docked here.
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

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

// A menu item is the window's own when only menus and tool bars stand between it and the
// window: a docked view's popup may carry an item of the same name that the view governs.
bool OwnItem(const TfmVardMain& w, const QObject* item) {
  for (const QObject* o = item->parent(); o != nullptr; o = o->parent()) {
    if (o == &w) return true;
    if (qobject_cast<const QMenu*>(o) == nullptr && qobject_cast<const QMenuBar*>(o) == nullptr &&
        qobject_cast<const QToolBar*>(o) == nullptr && qobject_cast<const QActionGroup*>(o) == nullptr)
      return false;
  }
  return false;
}

// Every control of that name in the window (a view docked here may repeat a name), and
// the window's own menu items.
void ForEach(TfmVardMain& w, const char* name, const std::function<void(QObject*)>& apply) {
  for (QObject* o : w.findChildren<QObject*>(QString::fromLatin1(name)))
    if (qobject_cast<QAction*>(o) == nullptr || OwnItem(w, o)) apply(o);
}

void Visible(TfmVardMain& w, std::initializer_list<const char*> names, bool on) {
  for (const char* name : names) ForEach(w, name, [on](QObject* o) { o->setProperty("visible", on); });
}

void Enabled(TfmVardMain& w, std::initializer_list<const char*> names, bool on) {
  for (const char* name : names) ForEach(w, name, [on](QObject* o) { o->setProperty("enabled", on); });
}

void Press(TfmVardMain& w, std::initializer_list<const char*> names) {
  for (const char* name : names)
    ForEach(w, name, [](QObject* o) {
      if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setChecked(true);
    });
}

bool Down(const TfmVardMain& w, const char* name) {
  const auto* b = w.control<QAbstractButton>(name);
  return b != nullptr && b->isChecked();
}

bool Shown(const TfmVardMain& w, const char* name) {
  const auto* c = w.control<QWidget>(name);
  return c != nullptr && !c->isHidden();
}

void CopyQuietly(TfmVardMain& w, const char* to, const char* from) {
  auto* target = w.control<QAbstractButton>(to);
  SetTag(target, 1);
  target->setChecked(Down(w, from));
  SetTag(target, 0);
}

void SetTab(QTabWidget* pages, int page, bool on) {
  pages->setTabVisible(page, on);
}

}  // namespace

void TfmVardMain::UpdateButtons() {
  const TfmOptions* options = LongLived<TfmOptions>();
  if (options == nullptr || !mesures_) return;
  TfmVardMain& w = *this;
  const TMesures& model = *mesures_;
  const TMesureSlot& slot = model.Slot(model.CurrentSlot);
  const MeasureKind k = slot.Kind;
  const DisplayMode m = slot.DisplayMode;
  const bool loaded = slot.AcqKey != 0;
  const bool f3 = config_.PlateFamily == PlateFamilyCode::Single;
  const bool nonStatic = k != MeasureKind::Static;
  const bool twice = Down(w, "B_Twice");

  if (!f3 || config_.TimeV) Visible(w, {"B_Time_Det", "B_Impulse_Det", "P_Comp_Dyn"}, nonStatic);
  Visible(w, {"P_Mos"}, nonStatic && k != MeasureKind::Walkway);
  // The spatio-temporal table opens for a walkway slot only.
  Visible(w, {"B_SpacioTemp"}, k == MeasureKind::Walkway);
  Visible(w, {"B_Time_Seq", "B_Impulse_Seq"}, nonStatic);
  Visible(w,
          {"B_Ana_Prem_Img", "B_Ana_Img_Prec", "B_Ana_Anime", "B_Ana_Img_Suiv", "B_Ana_Last_Img",
           "P_Comp_Anime"},
          nonStatic && !IsContactMap(m));
  SetTab(pages_, kPageGraphes, loaded && nonStatic);
  Enabled(w, {"PopExportClip"}, config_.ExcelAvailable && nonStatic);
  Enabled(w, {"popExportVideo"}, nonStatic);
  Visible(w, {"P_Ana_Dyn", "P_Video_Dyn"}, k == MeasureKind::Dynamic);
  auto* video = LongLived<TfmVideo>();
  // The free video window carries its own feet; docked, the page's tool bar has them.
  if (video != nullptr)
    NamedControlOf<QWidget>(video, "P_Video_Dyn")
        ->setVisible(k == MeasureKind::Dynamic && config_.EditionCode == 2);
  Visible(w, {"P_Graph_Dyn"}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  Visible(w, {"pColor"},
          options->Model().Values().Sample &&
              (m == DisplayMode::Normal || m == DisplayMode::Percent || IsContactMap(m)));
  Visible(w, {"cbPhase"}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  Visible(w, {"cbPhase2"}, k == MeasureKind::Dynamic);
  if (k == MeasureKind::Dynamic && !twice) {
    if (slot.Foot == kLeftFoot) {
      Press(w, {"B_LeftFoot", "B_VideoLeft", "B_SeqLeft"});
    } else {
      Press(w, {"B_RightFoot", "B_VideoRight", "B_SeqRight"});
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
  const bool boxes = k == MeasureKind::Dynamic || k == MeasureKind::Static ||
                     k == MeasureKind::Walkway || (f3 && k == MeasureKind::Posture);
  // The boxes keep their row above the tool bar for every kind: lower down they would
  // lie over the tool bar's buttons or under the views.
  Visible(w, {"P_CB", "P_CB2"}, boxes);
  const bool staticPair = k == MeasureKind::Posture || k == MeasureKind::Static;
  Visible(w, {"cbMaxLineS", "cbGaitLineS"}, staticPair);
  Visible(w, {"cbMaxLineD", "cbGaitLineD"}, k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  if (staticPair) {
    CopyQuietly(w, "cbGaitLine", "cbGaitLineS");
    CopyQuietly(w, "cbMaxLine", "cbMaxLineS");
  } else if (k == MeasureKind::Dynamic || k == MeasureKind::Walkway) {
    CopyQuietly(w, "cbGaitLine", "cbGaitLineD");
    CopyQuietly(w, "cbMaxLine", "cbMaxLineD");
  }
  if (f3) {
    const bool d = k == MeasureKind::Dynamic;
    const char* texts[] = {d ? "M" : "\\/", d ? "M" : "\\/", d ? "C" : "--", d ? "C" : "--"};
    const char* marks[] = {"lM", "lM2", "lC", "lC2"};
    for (int i = 0; i < 4; ++i) control<QLabel>(marks[i])->setText(QString::fromLatin1(texts[i]));
    control<QWidget>("cbGaitLine")->setToolTip(QString::fromUtf8(d ? "Ligne de marche" : "Ligne talon"));
    control<QWidget>("cbMaxLine")->setToolTip(QString::fromUtf8(d ? "Ligne max" : "Positionneur virtuel"));
  }
  Visible(w, {"P_VisuPosturo"}, k == MeasureKind::Posture);
  Visible(w, {"B_Ana_Zoom"},
          k == MeasureKind::Coupled || k == MeasureKind::Posture || k == MeasureKind::Walkway);
  const bool posture = k == MeasureKind::Coupled || k == MeasureKind::Posture;
  Visible(w, {"P_PostComp"}, posture);
  bool sameKind = true;
  for (int s = 1; s <= kSlotCount; ++s)
    if (model.Slot(s).AcqKey != 0 && model.Slot(s).Kind != k) sameKind = false;
  if (posture) Enabled(w, {"B_PostComp"}, sameKind);
  Enabled(w, {"cbSensor"}, m == DisplayMode::IsoPlain);
  Visible(w, {"P_Bt_Graph"},
          k == MeasureKind::Coupled || k == MeasureKind::Dynamic || k == MeasureKind::Walkway);
  Visible(w, {"P_Ana_Kelmo", "P_Graph_Kelmo"}, k == MeasureKind::Coupled);
  Visible(w, {"popConverD"}, k == MeasureKind::Walkway);
  Visible(w, {"B_AnaZone"}, k != MeasureKind::Walkway && !(f3 && config_.EditionCode != 12));
  Visible(w, {"B_Ana12Zone"}, k != MeasureKind::Walkway && !f3);
  SetTab(pages_, kPageRapport, loaded && !f3 && k != MeasureKind::Walkway);
  Visible(w, {"P_Ana_Track", "P_SpacioComp"}, k == MeasureKind::Walkway);
  Visible(w, {"P_DoraComp"}, k != MeasureKind::Walkway);

  const bool several = model.LoadedCount > 1 && sameKind;
  Visible(w, {"B_Mode1", "B_Mode0"}, several);
  Visible(w, {"B_Mode2", "B_Mode3"}, several && k == MeasureKind::Coupled);
  if (!Shown(w, "B_Mode2") && !Shown(w, "B_Mode3")) {
    const bool keep = Shown(w, "B_Mode1") && (Down(w, "B_Mode0") || Down(w, "B_Mode1"));
    if (!keep) Press(w, {"B_Mode0"});
  }

  bool measuring = !IsContactMap(m);
  if (k == MeasureKind::Coupled || k == MeasureKind::Posture)
    measuring = measuring && m != DisplayMode::IsoPlain;
  if (k == MeasureKind::Dynamic) measuring = measuring && !twice;
  Enabled(w, {"sbtMesure"}, measuring);
  if (!measuring) VDMesureHide();

  const bool exportable = !(k == MeasureKind::Dynamic && twice);
  for (const char* name : {"b_export", "btSave2File"}) {
    if (Shown(w, name) && (config_.EditionCode != 20 || std::string(name) == "btSave2File"))
      Enabled(w, {name}, exportable);
  }

  if (model.CurrentView <= kPageAcquisition && !EditingOrRecording() && data_ != nullptr) {
    const bool patient = !data_->tPat.eof();
    const bool exam = !data_->tExa.eof();
    switch (model.CurrentView) {
      case kPagePatient:
        Enabled(w, {"B_Pat_New", "B_Pat_Load"}, true);
        Enabled(w, {"B_Pat_Modif", "B_Pat_Del"}, patient);
        break;
      case kPageExamen:
        Enabled(w, {"B_Exa_New"}, patient);
        Enabled(w, {"B_Exa_Modif", "B_Exa_Del", "B_Notes", "B_Exa_Docs"}, exam);
        break;
      case kPageAcquisition: {
        const bool today = exam &&
                           data_->tExa.value("DATE_EXA").asDate().toString(Qt::ISODate) ==
                               QDate::currentDate().toString(Qt::ISODate) &&
                           config_.AcquisitionsEnabled;
        Enabled(w, {"B_Mes_New", "B_PostSeq"}, today);
        Enabled(w, {"B_Mes_Del", "cap_mes_delete"}, !data_->tMes.isEmpty());
        Enabled(w, {"cap_exam_delete"}, exam);
        break;
      }
      default:
        break;
    }
  }
  Enabled(w,
          {"B_Ana_Print", "B_Ana_PrintDown", "B_Calcul", "B_Ana_Prem_Img", "B_Ana_Filtre1",
           "B_Ana_Img_Prec", "B_Ana_Filtre2", "B_Ana_Anime", "B_Ana_Img_Suiv", "B_Ana_Del",
           "B_Ana_Last_Img", "B_Ana_Video", "B_Graph_Print", "B_Comp_Print", "B_Comp_Prem_Img",
           "B_Comp_Img_Prec", "B_Comp_Img_Suiv", "B_Comp_Last_Img", "B_Comp_Anime",
           "B_Rapport_Print", "B_Rapport_PrintDown", "B_Video_Print", "B_Video_PrintDown"},
          loaded);
  // A hidden tab still shows its page when it is the current one, as the original's page
  // control did; here hiding the current tab would switch pages.
  if (pages_->currentIndex() != kPageSequence) SetTab(pages_, kPageSequence, false);
  SetTab(pages_, kPageInterpretation, false);
}

}  // namespace vard99
