// TfmLoad: what closing decides (the refusals, the queue of coupled measurements, the
// slot given up), and the Delete button.
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "platform/db/query.h"
#include "platform/prompt.h"
#include "records/tfm_load.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/database_failure.h"
#include "shell/library_switches.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "shell/main_window_link.h"
#include "shell/vard_application.h"
#include "ui_tfm_load.h"

namespace vard99 {

namespace db = platform::db;

namespace {

constexpr int kMaxLoaded = kSlotCount;
// The Delete button's tag tells the main window what to delete.
constexpr int kDeletePatient = 2;
constexpr int kDeleteExam = 3;
constexpr int kDeleteMeasure = 4;

std::string Tr(const char* text) {
  return QCoreApplication::translate("TfmLoad", text).toStdString();
}

QWidget* MainWindow() {
  return footprint::MainWindow();
}

// A check box of the main window, when it has it: its state as a switch value.
std::optional<int32_t> MainWindowBox(const char* name) {
  QWidget* main = MainWindow();
  auto* box = main ? NamedControlOf<QCheckBox>(main, name) : nullptr;
  if (!box) return std::nullopt;
  return box->isChecked() ? 1 : 0;
}

}  // namespace

void TfmLoad::done(int result) {
  if (!CloseSteps(result)) return;
  QDialog::done(result);
}

bool TfmLoad::CloseSteps(int result) {
  if (result != kLoadCancelled) {
    // The refusals come first, so that a refused choice leaves the loaded slot alone.
    if (RefusedKind()) return false;
    if (!QueueCoupled()) {
      LoadCount = 1;
      return false;
    }
    TMesures* m = Measures();
    if (m && CurrentView() != kPageComparaison &&
        m->Slot(m->CurrentSlot).Kind != MeasureKind::Coupled)
      m->UnloadSlot(m->CurrentSlot);
  }
  timer_->stop();
  // The library's switches go back to the main window's boxes (or to what they were).
  const std::optional<int32_t> gait = MainWindowBox("cbGaitLine");
  const std::optional<int32_t> phases = MainWindowBox("cbPhase");
  LibrarySwitches::Set(LibrarySwitch::CopTrace, gait.value_or(gaitLine_.value_or(0)));
  LibrarySwitches::Set(LibrarySwitch::Phases, phases.value_or(phases_.value_or(0)));
  AppendMissingBilan();
  return true;
}

bool TfmLoad::RefusedKind() {
  const MeasureKind kind = CurrentKind();
  const bool outside = kind == MeasureKind::Imported ||
                       (config_.PlateFamily == PlateFamilyCode::Single &&
                        (kind == MeasureKind::Coupled || kind == MeasureKind::Walkway));
  if (!outside) return false;
  platform::showMessage(Tr("Cette mesure est issue d'un logiciel externe ! Vous ne pouvez la "
                           "visualiser dans ce logiciel !"));
  return true;
}

bool TfmLoad::QueueCoupled() {
  TMesures* m = Measures();
  if (CurrentKind() != MeasureKind::Coupled || !m) return true;
  const int32_t exam = data_.tExa.field("PK_EXA").asInt();
  const auto tooMany = [this, m](size_t n) {
    if (n + m->LoadedCount <= kMaxLoaded) return false;
    platform::showMessage(Tr("Vous pouvez charger au maximum 4 mesures !"));
    return true;
  };
  std::vector<int32_t> keys;
  if (CurrentPage() == LoadPage::Examen) {
    db::Query& q = data_.Query;
    q.close();
    q.setSql("SELECT \"PK_MES\" FROM \"Mesure\" WHERE \"FK_EXA\" = ? AND \"TYPE\" = ? "
             "ORDER BY \"PK_MES\"");
    q.setParams({db::Value(exam), db::Value(StoredKind(MeasureKind::Coupled))});
    if (q.open()) {
      for (q.first(); !q.eof(); q.next()) keys.push_back(q.value(0).asInt());
    }
    q.close();
    if (tooMany(keys.size())) return false;
  } else if (CurrentPage() == LoadPage::Mesure && CurrentView() != kPageComparaison) {
    LoadCount = static_cast<int>(selectionOrder_.size());
    if (tooMany(selectionOrder_.size())) return false;
    if (selectionOrder_.empty()) return false;
    for (const Selected& s : selectionOrder_) {
      if (s.kind != MeasureKind::Coupled) {
        platform::showMessage(Tr("Vous ne pouvez sélectionner que plusieurs mesures ") +
                              Tr("Couplage"));
        return false;
      }
      keys.push_back(s.key);
    }
  } else {
    return true;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    TMesureSlot& slot = m->Slot(static_cast<int>(i) + 1);
    slot.QueuedExamKey = exam;
    slot.QueuedMeasureKey = keys[i];
  }
  LoadCount = static_cast<int>(keys.size());
  return true;
}

// Every loaded examination has its assessment row.
void TfmLoad::AppendMissingBilan() {
  db::Table& exam = data_.tExa;
  db::Table& bilan = data_.tBilan;
  if (!exam.isOpen() || exam.isEmpty() || !bilan.isOpen() || !bilan.isEmpty()) return;
  if (bilan.append().ok() && bilan.field("FK_EXA").setValue(exam.value("PK_EXA")).ok() &&
      bilan.post().ok())
    return;
  bilan.cancel();
}

void TfmLoad::btnDeleteClick() {
  db::Table& m = data_.tMes;
  if (CurrentPage() == LoadPage::Examen && m.isOpen()) {
    // Measurements of an outside program are hidden from the grid, but they belong to
    // the examination: such an examination is deleted in that program.
    const std::vector<db::Condition> filter = m.filter();
    const db::Value current = m.isEmpty() ? db::Value() : m.value("PK_MES");
    setEnabled(false);
    db::Status s = m.clearFilter();
    if (s && (current.isNull() || !m.locate("PK_MES", current))) s = m.first();
    const bool outside =
        s && !m.isEmpty() && KindFromStored(m.field("TYPE").asString()) == MeasureKind::Imported;
    if (const db::Status back = m.setFilter(filter); s) s = back;
    if (!current.isNull()) m.locate("PK_MES", current);
    setEnabled(true);
    // Unless the examination's rows could be read, nothing is deleted.
    if (!s) {
      platform::showMessage(LoggedFailure(kRecordNotDeleted, s));
      return;
    }
    if (outside) {
      platform::showMessage(Tr("Ce patient est issu d'un logiciel externe! Vous devez le "
                               "supprimer dans ce logiciel !"));
      return;
    }
  }
  const int tag = CurrentPage() == LoadPage::Patient  ? kDeletePatient
                  : CurrentPage() == LoadPage::Examen ? kDeleteExam
                                                      : kDeleteMeasure;
  SetTag(ui_->btnDelete, tag);
  if (MainWindowLink* main = MainLink()) main->B_DeleteClick(tag);
  ButtonSet();
}

}  // namespace vard99
