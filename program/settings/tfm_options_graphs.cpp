// The pages "Graphes" and "Posturo" of the settings window: graph scales and
// statistic lines in [Graphes], the posture constants in Vardbox.ini, and the names of
// the six stimulations, of which each validated change makes a new Stimulation row.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/prompt.h"
#include "measurements/t_mesures.h"
#include "shell/control_tag.h"
#include "shell/database_failure.h"
#include "shell/main_window_link.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "ui_tfm_options.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kGraphs = "Graphes";
// Numbers the edits T_Stimu1 to T_Stimu6 and the fields Nom1 to Nom6 alike. The form must hold all
// six edits, as the results of findChild are used without a test.
constexpr int kStimulationCount = 6;
// Edits of this Tag are stored even when empty (the frequency bounds).
constexpr int kStoredWhenEmpty = 1;
// The Tag that tells NoLigne from the boxes of the three lines.
constexpr int kNoLineTag = 0;

std::string NameField(int n) {
  return "Nom" + std::to_string(n);
}

}  // namespace

// The graph page lies above the settings: its handlers are reached by name.
void TfmOptions::RedrawGraphPage(bool postureOnly) {
  // Nothing to redraw unless the graph page is the one in view; the file values are read again by
  // its handlers only when they are called.
  if (measures_ == nullptr || measures_->CurrentView != kPageGraphes) return;
  switch (measures_->Slot(measures_->CurrentSlot).Kind) {
    case MeasureKind::Coupled:
      CallNamed("TfmGraph", "rgGraphClick");
      break;
    case MeasureKind::Dynamic:
      // A change that concerns the posture graphs alone skips dynamic and walkway measurements;
      // coupled and all remaining kinds are redrawn in both cases.
      if (!postureOnly) CallNamed("TfmGraph", "rgGraphDynClick");
      break;
    case MeasureKind::Walkway:
      if (!postureOnly) CallNamed("TfmGraph", "rgTrackClick");
      break;
    default:
      CallNamed("TfmGraph", "rgGraphPostClick");
      break;
  }
}

void TfmOptions::OrdonneesChange(QLineEdit* edit) {
  // An empty edit is usually one being retyped and is ignored; with the Tag of the frequency
  // bounds, empty is a value of its own and is stored.
  if (edit->text().isEmpty() && TagOf(edit) != kStoredWhenEmpty) return;
  if (WritesEdits())
    ProgramIni().writeString(kGraphs, edit->objectName().toStdString(), edit->text().toStdString());
  RedrawGraphPage();
}

// An automatic scale takes its two bounds out of use: ticking FFT_XAuto disables FFT_Xmin and
// FFT_XMax, unticking it enables them again.
void TfmOptions::cbAutoClick(QCheckBox* box) {
  if (WritesEdits())
    ProgramIni().writeBool(kGraphs, box->objectName().toStdString(), box->isChecked());
  const std::pair<QCheckBox*, std::pair<QLineEdit*, QLineEdit*>> scales[] = {
      {ui_->FFT_XAuto, {ui_->FFT_Xmin, ui_->FFT_XMax}},
      {ui_->FFT_YAuto, {ui_->FFT_YMin, ui_->FFT_YMax}},
      {ui_->Histo_XAuto, {ui_->Histo_XMin, ui_->Histo_XMax}},
      {ui_->Histo_YAuto, {ui_->Histo_YMin, ui_->Histo_YMax}}};
  for (const auto& [automatic, bounds] : scales) {
    if (automatic != box) continue;
    bounds.first->setEnabled(!box->isChecked());
    bounds.second->setEnabled(!box->isChecked());
  }
  // The histogram step stays editable as long as one axis is manual; it is disabled only when both
  // are automatic.
  ui_->Histo_Pas->setEnabled(!(ui_->Histo_XAuto->isChecked() && ui_->Histo_YAuto->isChecked()));
  RedrawGraphPage();
}

// Keeps "no line" and the three statistic lines exclusive. Unticking the other boxes can run this
// handler again, and lineGuard_ makes those inner calls return at once; otherwise they would
// untick the box just clicked.
void TfmOptions::NoLigneClick(QCheckBox* box) {
  if (lineGuard_) return;
  if (WritesEdits())
    ProgramIni().writeBool(kGraphs, box->objectName().toStdString(), box->isChecked());
  lineGuard_ = true;
  // A line's box, such as LigneMoy, clears NoLigne; NoLigne clears all three lines.
  if (TagOf(box) != kNoLineTag) {
    ui_->NoLigne->setChecked(false);
  } else {
    for (QCheckBox* line : {ui_->LigneMoy, ui_->LigneMinMax, ui_->LigneEType})
      line->setChecked(false);
  }
  lineGuard_ = false;
  RedrawGraphPage(true);
}

void TfmOptions::ligneClick() {
  RedrawGraphPage(true);
  if (WritesEdits()) ProgramIni().writeInteger(kGraphs, "sens", ui_->sens->currentIndex());
}

void TfmOptions::cbOptionPosturoChange(QLineEdit* edit) {
  // Edits filled while the window is hidden write nothing, and a missing library file is not
  // created.
  if (!isVisible() || !LibraryFileExists()) return;
  LibraryIni().writeString("Posturo", edit->objectName().toStdString(), edit->text().toStdString());
  // Called after the write, so the library's file already holds the new constant.
  VDConfigConstPost();
}

// --- stimulation names ---

void TfmOptions::ShowStimulationNames() {
  // While names are being edited the edits hold the user's text, which a refresh from the table
  // would overwrite.
  if (editingNames_) return;
  platform::db::Table& stimulations = data_.tStimu;
  const bool row = stimulations.isOpen() && !stimulations.isEmpty();
  for (int n = 1; n <= kStimulationCount; ++n) {
    auto* edit = findChild<QLineEdit*>(QString("T_Stimu%1").arg(n));
    edit->setText(row ? QString::fromStdString(stimulations.field(NameField(n)).asString())
                      : QString());
  }
}

// Switches the six edits, the two validation buttons and B_Modif together, so a second row cannot
// be begun before the first is validated or cancelled.
void TfmOptions::SetEditingNames(bool on) {
  editingNames_ = on;
  for (int n = 1; n <= kStimulationCount; ++n)
    findChild<QLineEdit*>(QString("T_Stimu%1").arg(n))->setEnabled(on);
  ui_->B_OK->setEnabled(on);
  ui_->B_Cancel->setEnabled(on);
  ui_->B_Modif->setEnabled(!on);
}

// Begins a new row that starts with the current names. They are read before append, because
// afterwards the fields belong to the new row.
void TfmOptions::B_ModifClick() {
  platform::db::Table& stimulations = data_.tStimu;
  std::vector<std::string> names;
  for (int n = 1; n <= kStimulationCount; ++n)
    names.push_back(stimulations.field(NameField(n)).asString());
  platform::db::Status status = stimulations.append();
  for (int n = 1; status.ok() && n <= kStimulationCount; ++n)
    status = stimulations.field(NameField(n)).setString(names[n - 1]);
  if (!status.ok()) {
    // Drops the half-filled row; editing has not been switched on, so the window stays as it was.
    stimulations.cancel();
    platform::showMessage(LoggedFailure(kSettingNotSaved, status), {}, platform::PromptIcon::Error);
    return;
  }
  SetEditingNames(true);
}

// Copies the edits into the row begun by B_ModifClick and posts it. The first failure ends the
// loop and skips the post.
void TfmOptions::B_OKClick() {
  platform::db::Table& stimulations = data_.tStimu;
  platform::db::Status status;
  for (int n = 1; status.ok() && n <= kStimulationCount; ++n) {
    const QString name = findChild<QLineEdit*>(QString("T_Stimu%1").arg(n))->text();
    status = stimulations.field(NameField(n)).setString(name.toStdString());
  }
  if (status.ok()) status = stimulations.post();
  if (!status.ok()) {
    platform::showMessage(LoggedFailure(kSettingNotSaved, status), {}, platform::PromptIcon::Error);
    // Editing stays on, so the typed names are kept and the user can validate again or cancel.
    return;
  }
  // Must come before the refresh, since ShowStimulationNames returns at once while editing is on.
  SetEditingNames(false);
  ShowStimulationNames();
}

void TfmOptions::B_CancelClick() {
  // Discards the row begun by B_ModifClick, so the refresh below shows a stored row again.
  data_.tStimu.cancel();
  SetEditingNames(false);
  ShowStimulationNames();
}

}  // namespace vard99
