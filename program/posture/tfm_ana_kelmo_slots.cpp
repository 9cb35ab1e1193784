// The slots of the combined posture view: their buttons and markers (kept in step with
// the main window's graph buttons and markers), the choice of the current slot, the
// base of analysis, the posture filters and the unloading of measurements.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "posture/tfm_calculs.h"
#include "shell/control_tag.h"
#include "shell/main_window_link.h"
#include "platform/paint_box.h"
#include "posture/tfm_ana_kelmo.h"
#include "posture/tfm_graph.h"
#include "shell/long_lived.h"
#include "posture/ui_tfm_ana_kelmo.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/window_links.h"
#include "vardbox.h"

namespace vard99 {

namespace {

using footprint::AppWindow;

// In this view MajBoutons shows the marker of every loaded slot, even when it is asked to keep the
// markers as they are.
constexpr int kComparisonView = 8;
constexpr int kAnalysisPage = 5;
// While this view is current, the slot buttons that count are the main window's, not the B_Ana_
// ones of this page.
constexpr int kGraphPage = 7;
constexpr uint16_t kExternalProgramFrequency = 40;

// The prefix is read as Latin-1 and the number follows it: "B_Ana_" and 3 give "B_Ana_3".
QString Numbered(const char* prefix, int n) {
  return QString::fromLatin1(prefix) + QString::number(n);
}

// The slot or filter number of a control: its Tag, else the digit that ends its name.
int NumberOf(const QObject* control) {
  // 0 lies outside the slots 1 to 4, so callers refuse a missing control by their range test
  // alone.
  if (control == nullptr) return 0;
  if (const int tag = TagOf(control); tag > 0) return tag;
  // One character is read, so a name ending in 12 gives 2, and digitValue returns -1 for a last
  // character that is no digit. Callers must therefore check the range.
  const QString name = control->objectName();
  return name.isEmpty() ? 0 : name.back().digitValue();
}

// A marker shows its slot; a control that does not exist counts as hidden.
bool Shown(const QWidget* marker) {
  // isHidden tells whether the marker itself was hidden. isVisible would also be false for a shown
  // marker on a page that is not displayed.
  return marker != nullptr && !marker->isHidden();
}

void ShowCurrentMeasure() {
  footprint::ShowCurrentMeasure();
}

// The six values go in through one arg call, so a percent sign in a patient's name is not taken
// for a placeholder. A DurationMs of 25600 reads as 25.6s.
QString SlotHint(const TMesureSlot& s) {
  return QStringLiteral("%1 - %2 - %3 - %4s - %5Hz\n%6")
      .arg(QString::fromStdString(s.PatientName), QString::fromStdString(s.ExamDate),
           QString::fromStdString(s.MeasureTime), QString::number(s.DurationMs / 1000.0),
           QString::number(s.Frequency), QString::fromStdString(s.StimulationLabel));
}

}  // namespace

// Brings the buttons and markers of the four slots, here and in the main window, in line with what
// each slot holds. With keepMarkers a loaded slot's marker follows the visibility of the main
// window's marker; otherwise it is shown.
void TfmAnaKelmo::MajBoutons(bool keepMarkers) {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  // Starting from the count keeps an empty set from passing the test: with nothing loaded the loop
  // does not run and the program button is disabled. One slot at another frequency is enough to
  // disable it too.
  bool external = m->LoadedCount > 0;
  for (int n = 1; n <= std::min<int>(m->LoadedCount, 4); ++n)
    external = external && m->Slot(n).Frequency == kExternalProgramFrequency;
  footprint::EnableMain(MainButton::PostureProgram, external);

  for (int n = 1; n <= 4; ++n) {
    const TMesureSlot& s = m->Slot(n);
    QWidget* button = control<QWidget>(Numbered("B_Ana_", n).toLatin1().constData());
    QWidget* marker = control<QWidget>(Numbered("P_Ana_", n).toLatin1().constData());
    QWidget* mainButton = footprint::MainSlotButton(n);
    QWidget* mainMarker = footprint::MainSlotMarker(n);
    // A slot counts as loaded here only with a coupled measurement and a positive key; for
    // anything else all four controls are hidden and lose their hint.
    const bool loaded = s.Kind == MeasureKind::Coupled && s.AcqKey > 0;
    const QString hint = loaded ? SlotHint(s) : QString();
    for (QWidget* w : {button, mainButton, marker, mainMarker})
      if (w != nullptr) w->setToolTip(hint);
    if (!loaded) {
      for (QWidget* w : {button, mainButton, marker, mainMarker})
        if (w != nullptr) w->setVisible(false);
      continue;
    }
    button->setVisible(true);
    if (mainButton != nullptr) mainButton->setVisible(true);
    // Must be read before the main marker is changed below, because that marker's visibility is
    // what records a slot hidden by a right click.
    const bool markerShown = !keepMarkers || m->CurrentView == kComparisonView || Shown(mainMarker);
    if (mainMarker != nullptr) {
      mainMarker->setVisible(markerShown);
      marker->setPalette(mainMarker->palette());
      // A plain widget does not paint its palette's window colour unless it fills its own
      // background, so the copied colour would not show without this.
      marker->setAutoFillBackground(true);
    }
    marker->setVisible(markerShown);
  }
  // setChecked does not emit clicked, so marking the current slot here does not count as a press
  // by the user.
  if (auto* current = control<QAbstractButton>(Numbered("B_Ana_", m->CurrentSlot).toLatin1().constData()))
    current->setChecked(true);
  if (auto* current = footprint::MainSlotButton(m->CurrentSlot)) current->setChecked(true);
}

// Expects a slot from 1 to 4; B_MesClick checks that before calling.
void TfmAnaKelmo::SelectSlot(int slot) {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  // The kind tested is that of the slot still current, so this line has to precede the assignment.
  // With a dynamic measurement current, a press on 2 makes slot 3 current; 1, 3 and 4 are taken as
  // they are.
  const bool pairOfTwoFeet = m->Slot(m->CurrentSlot).Kind == MeasureKind::Dynamic && slot == 2;
  m->CurrentSlot = static_cast<uint8_t>(pairOfTwoFeet ? 3 : slot);
  ShowCurrentMeasure();
}

// Takes a press on a slot button of either window. The main window's marker decides: if it is
// shown the slot becomes current, and if it is hidden or missing the press is undone.
void TfmAnaKelmo::B_MesClick(QObject* sender) {
  TMesures* m = Mesures();
  const int n = NumberOf(sender);
  if (m == nullptr || n < 1 || n > 4) return;
  if (Shown(footprint::MainSlotMarker(n))) {
    SelectSlot(n);
    return;
  }
  // A hidden slot is refused: the current slot's button is pressed again.
  if (auto* button = qobject_cast<QAbstractButton*>(sender)) {
    // A checked button in an exclusive group cannot be unchecked by itself, so exclusivity is
    // lifted for the moment and then put back to what it was.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(exclusive);
  }
  QAbstractButton* current =
      m->CurrentView == kGraphPage
          ? footprint::MainSlotButton(m->CurrentSlot)
          : control<QAbstractButton>(Numbered("B_Ana_", m->CurrentSlot).toLatin1().constData());
  if (current != nullptr) current->setChecked(true);
}

// A right press hides or shows a slot and redraws; a left press on a marker acts as a press on
// that slot's button.
void TfmAnaKelmo::B_MesMouseDown(QObject* sender, int button, int, int, int) {
  TMesures* m = Mesures();
  const int n = NumberOf(sender);
  if (m == nullptr || n < 1 || n > 4) return;
  QWidget* marker = control<QWidget>(Numbered("P_Ana_", n).toLatin1().constData());
  QWidget* mainMarker = footprint::MainSlotMarker(n);
  if (button == Qt::RightButton) {
    // The main window's marker gives the state to reverse; the marker here is asked only when the
    // main one is missing. Both then receive the same state.
    const bool show = !Shown(mainMarker != nullptr ? mainMarker : marker);
    marker->setVisible(show);
    if (mainMarker != nullptr) mainMarker->setVisible(show);
    const auto* mainButton = footprint::MainSlotButton(n);
    // Hiding the current slot hands over to the next shown one, searched upwards from n and then
    // from 1. With n = 2 and slots 1 and 4 shown, 4 is taken. When no other is shown, the current
    // slot stays.
    if (!show && mainButton != nullptr && mainButton->isChecked()) {
      int next = 0;
      for (int k = n + 1; k <= m->LoadedCount && next == 0; ++k)
        if (Shown(footprint::MainSlotMarker(k))) next = k;
      for (int k = 1; k < n && next == 0; ++k)
        if (Shown(footprint::MainSlotMarker(k))) next = k;
      if (next != 0) B_MesClick(footprint::MainSlotButton(next));
    }
    // Read after the possible change of slot above, so the redraw suits the measurement that is
    // current now.
    const MeasureKind kind = m->Slot(m->CurrentSlot).Kind;
    auto* graph = LongLived<TfmGraph>();
    if (kind == MeasureKind::Coupled) {
      ui_->pbDessin2->drawNow();
      if (graph != nullptr) graph->rgGraphClick();
    } else if (graph != nullptr) {
      if (kind == MeasureKind::Dynamic) {
        graph->rgGraphDynClick();
      } else {
        graph->rgTrackClick();
      }
    }
    return;
  }
  // The P_ prefix tells markers from buttons, so a left press on a slot button itself does nothing
  // here.
  if (button == Qt::LeftButton && sender->objectName().startsWith(QStringLiteral("P_"))) {
    auto* slotButton = m->CurrentView == kGraphPage
                           ? footprint::MainSlotButton(n)
                           : control<QAbstractButton>(Numbered("B_Ana_", n).toLatin1().constData());
    if (slotButton != nullptr) {
      // B_MesClick does not press the button of a slot it accepts, so that is done first; if it
      // refuses the slot, it raises the button again.
      slotButton->setChecked(true);
      B_MesClick(slotButton);
    }
  }
}

// Recomputes the statistics and spectrum of all four slots for the chosen base, writing them into
// the slots. Callers must have checked that Mesures() is not null.
void TfmAnaKelmo::RecomputeSlots() {
  TMesures* m = Mesures();
  const auto base = static_cast<uint8_t>(ui_->cbBaseAna->currentIndex());
  for (int n = 1; n <= 4; ++n) {
    TMesureSlot& s = m->Slot(n);
    VDCalculPost(s.PostureKey, base, &s.PostureStats, &s.PostureSpectrum);
  }
}

void TfmAnaKelmo::ShowAndRefresh() {
  ShowCurrentMeasure();
  if (TMesures* m = Mesures()) m->RefreshView(m->CurrentView);
}

int TfmAnaKelmo::BaseIndex() const {
  return ui_->cbBaseAna->currentIndex();
}

QString TfmAnaKelmo::BaseCaption() const {
  return ui_->cbBaseAna->currentText();
}

void TfmAnaKelmo::cbBaseAnaChange() {
  if (Mesures() == nullptr) return;
  VDManageGlobalFoot(0);
  // The slots have to be recomputed before the refresh, or the views would be redrawn with figures
  // of the former base.
  RecomputeSlots();
  ShowAndRefresh();
  if (auto* graph = LongLived<TfmGraph>())
    graph->TakeBase(ui_->cbBaseAna->currentIndex());
}

// Expects a checkable button whose number is 1 or 2 and reads its state after the press; any other
// sender is ignored.
void TfmAnaKelmo::AppliqueFiltre(QObject* sender) {
  TMesures* m = Mesures();
  const auto* pressed = qobject_cast<const QAbstractButton*>(sender);
  const int tag = NumberOf(sender);
  if (m == nullptr || pressed == nullptr || (tag != 1 && tag != 2)) return;
  const bool down = pressed->isChecked();
  // A raised button passes 0 instead of its number. The filter is set before the slots are
  // recomputed and shown.
  VDSetFilterPost(m->PostureKeyList.data(), down ? tag : 0);
  RecomputeSlots();
  // Low-pass and high-pass are one group that may be all up.
  const int other = 3 - tag;
  // Each filter has a button on two pages, and both copies must agree. The opposite filter is
  // raised only when this one goes down; releasing this one leaves the other alone.
  for (const bool graphPage : {true, false}) {
    if (auto* same = footprint::MainButtonOf(FilterButton(tag, graphPage))) same->setChecked(down);
    if (auto* opposite = footprint::MainButtonOf(FilterButton(other, graphPage));
        opposite != nullptr && down)
      opposite->setChecked(false);
  }
  ShowAndRefresh();

  QLabel* otherTitle = NamedControlOf<QLabel>(LongLived<TfmCalculs>(), "lParam");
  QLabel* normsTitle = NamedControlOf<QLabel>(LongLived<TfmCalculs>(), "lNormes");
  QString suffix;
  // Read after the buttons were brought into step above. The first one pressed gives the suffix;
  // with none pressed it stays empty and the titles return to their plain words.
  for (int filter : {1, 2}) {
    const auto* button = footprint::MainButtonOf(FilterButton(filter));
    if (suffix.isEmpty() && button != nullptr && button->isChecked())
      suffix = QStringLiteral(" - ") + button->text();
  }
  ui_->lParamAnalyse->setText(tr("Paramètres") + suffix);
  if (otherTitle != nullptr) otherTitle->setText(tr("Autres paramètres") + suffix);
  if (normsTitle != nullptr) normsTitle->setText(tr("Paramètres normés") + suffix);
}

// With Ctrl held it offers to unload all four slots, otherwise the current one, and then chooses a
// slot to show.
void TfmAnaKelmo::DechargeMesure() {
  TMesures* m = Mesures();
  if (m == nullptr) return;
  MainWindowControls* main = footprint::MainControls();
  if (main != nullptr && main->CtrlHeld()) {
    // Cleared before the question, so that after a refusal too the next call deals with a single
    // slot unless Ctrl is set again.
    main->SetCtrlHeld(false);
    if (!Confirm(tr("Voulez-vous vraiment décharger toutes les mesures ? "))) return;
    for (int n = 1; n <= 4; ++n) m->UnloadSlot(n);
    m->CurrentSlot = 1;
  } else if (Confirm(tr("Voulez-vous vraiment décharger cette mesure ? "))) {
    m->UnloadSlot(m->CurrentSlot);
    // Counting down makes the last assignment the lowest occupied slot: with 2 and 4 occupied,
    // first becomes 4 and then 2. With no slot occupied it stays 1.
    int first = 1;
    for (int n = 4; n >= 1; --n)
      if (m->Slot(n).AcqKey != 0) first = n;
    m->CurrentSlot = static_cast<uint8_t>(first);
  }
  m->LoadMultiPost();
  ShowCurrentMeasure();
}

}  // namespace vard99
