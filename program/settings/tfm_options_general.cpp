// The pages "Générales" and "Base de données" of the settings window: the option boxes
// and edits, the image resolution, the video source, the user filter of the patient
// list, the backup folder and the statistics.
#include <QApplication>
#include <QCameraDevice>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/library_switches.h"
#include "shell/main_window_link.h"
#include "settings/storage_size.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tf_data.h"
#include "settings/tfm_options.h"
#include "settings/tfm_options_texts.h"
#include "shell/vard_application.h"
#include "ui_tfm_options.h"
#include "vardbox.h"

namespace vard99 {

namespace {

namespace db = platform::db;

// The averaging time of a static acquisition, in seconds.
constexpr int kLongestAveraging = 10;
constexpr int kShortestAveraging = 1;

// The three resolutions: the library switches each one sets, by the button's Tag.
struct ResolutionSwitches {
  int tag;
  std::array<std::pair<LibrarySwitch, int32_t>, 3> switches;
};
using enum LibrarySwitch;
// Each row writes three keys and leaves the others alone: tag 4 sets Interpolation8 and FullCells
// to 1 and SquareCells to 0, without calling Set for Interpolation2 or Interpolation4.
constexpr ResolutionSwitches kResolutions[] = {
    {0, {{{Interpolation2, 0}, {FullCells, 0}, {SquareCells, 0}}}},
    {3, {{{Interpolation4, 1}, {FullCells, 1}, {SquareCells, 1}}}},
    {4, {{{Interpolation8, 1}, {FullCells, 1}, {SquareCells, 0}}}},
};

// The video compression codes of the list's three items.
constexpr int kCompressCodes[] = {0, 4, 3};

MainWindowLink* MainWindow() {
  return MainLink();
}

}  // namespace

// Sends the state of all three boxes whichever one changed, so cbOptionClick can call it for any
// box.
void TfmOptions::SetLibrarySwitches() {
  LibrarySwitches::Set(LibrarySwitch::IsoDigits, ui_->TextIso->isChecked() ? 1 : 0);
  LibrarySwitches::Set(LibrarySwitch::IsoContours, ui_->BordIso->isChecked() ? 1 : 0);
  LibrarySwitches::Set(LibrarySwitch::GlobalImage, ui_->DynGlo->isChecked() ? 1 : 0);
}

// The flag belongs to the caller (linkMessageShown_ or unitMessageShown_), so the link and the
// pressure unit each get their own single message. It is set before the message opens, so a change
// arriving meanwhile shows no second one.
void TfmOptions::ShowRestartMessageOnce(bool& shown) {
  if (shown) return;
  shown = true;
  platform::showMessage(RestartMessageText().toStdString());
}

// Acts only while the window is active, so a box set by code in an inactive window writes nothing.
// The box's object name is its key in [Options]: renaming the control in the form would lose the
// stored value.
void TfmOptions::cbOptionClick(QCheckBox* box) {
  if (!isActiveWindow()) return;
  if (ProgramFileExists())
    ProgramIni().writeBool("Options", box->objectName().toStdString(), box->isChecked());
  SetLibrarySwitches();
  MainWindowLink* main = MainWindow();
  if (box == ui_->DelaiActif && main != nullptr) main->RestartInactivity(box->isChecked());
  // The box works in reverse: ticked, it hides the page.
  if (box == ui_->Accueil && main != nullptr)
    main->PC_PAGE()->setTabVisible(kPageAccueil, !box->isChecked());
}

void TfmOptions::LinkClick() {
  if (WritesOptionBoxes()) ProgramIni().writeBool("Options", "Link", ui_->Link->isChecked());
  ShowRestartMessageOnce(linkMessageShown_);
}

void TfmOptions::UnitPressureChange(int index) {
  // A list without a selection gives -1, which must not reach the library as a unit.
  if (index < 0) return;
  VDSetUnitPressure(index);
  ShowRestartMessageOnce(unitMessageShown_);
}

// Checks an edit at each change, then stores it under its object name. A correction goes through
// setText, which runs this handler again with the new text; the outer call must then return, or it
// would store its own outdated copy. With "25" in StatTemps, the inner call stores "10" and the
// outer one stores nothing.
void TfmOptions::OptionChange(QLineEdit* edit) {
  const QString text = edit->text();
  // An edit emptied while typing keeps its last stored value.
  if (text.isEmpty()) return;
  if (edit == ui_->Verrou) {
    if (text == "0") {
      edit->setText("1");  // the change comes back here with "1"
      return;
    }
    // Typed in minutes, kept in seconds: "5" gives 300.
    config_.InactivityLockSeconds = text.toInt() * 60;
  }
  if (edit == ui_->StatTemps) {
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok) return;
    // Too long and negative both become the longest time: "25" and "-3" give "10". Zero is handled
    // apart below and becomes "1".
    if (seconds > kLongestAveraging || seconds < 0) {
      edit->setText(QString::number(kLongestAveraging));
      return;
    }
    if (seconds == 0) {
      edit->setText(QString::number(kShortestAveraging));
      return;
    }
  }
  if (edit == ui_->Port) EnableRemoteButton();
  WriteOption(edit->objectName(), text.toStdString());
}

// The remote button needs both acquisitions and a port; "0" in the edit stands for no port.
void TfmOptions::EnableRemoteButton() {
  footprint::EnableMain(MainButton::Remote,
                        config_.AcquisitionsEnabled && ui_->Port->text() != "0");
}

// The third phase is what the first two leave of 100: 20 and 50 give 30. It is emptied when either
// edit holds no whole number or nothing is left, as with 60 and 40.
void TfmOptions::Phase1Exit() {
  bool ok1 = false, ok2 = false;
  const int rest = 100 - ui_->Phase1->text().toInt(&ok1) - ui_->Phase2->text().toInt(&ok2);
  ui_->Phase3->setText(ok1 && ok2 && rest > 0 ? QString::number(rest) : QString());
}

void TfmOptions::FillVideoDevices(int driverIndex) {
  ui_->DrvList->clear();
  for (const QCameraDevice& device : QMediaDevices::videoInputs())
    ui_->DrvList->addItem(device.description());
  // The stored index may come from a time when more cameras were connected: 2 with a single camera
  // falls back to 0. With no camera at all the list has no selection.
  if (driverIndex < 0 || driverIndex >= ui_->DrvList->count()) driverIndex = 0;
  ui_->DrvList->setCurrentIndex(ui_->DrvList->count() > 0 ? driverIndex : -1);
}

void TfmOptions::DrvListChange(int index) {
  // Written only into a settings file that exists, as every other value.
  if (ProgramFileExists()) ProgramIni().writeInteger("Video", "DriverIndex", std::max(index, 0));
}

// The reverse of kCompressCodes: code 4 gives row 1, code 3 gives row 2, and an unlisted code such
// as 1 gives -1, which Apply takes as "leave the list alone".
int TfmOptions::CompressRow(int code) {
  const auto* found = std::find(std::begin(kCompressCodes), std::end(kCompressCodes), code);
  return found != std::end(kCompressCodes) ? static_cast<int>(found - std::begin(kCompressCodes))
                                           : -1;
}

void TfmOptions::cbCompressChange(int index) {
  if (index < 0 || index > 2) return;
  // Set before Publish, which takes the code from this field and not from the list.
  compressCode_ = kCompressCodes[index];
  Publish();
  if (WritesEdits()) ProgramIni().writeInteger("Video", "Compress", compressCode_);
}

// Sets the switches of the chosen resolution, then reloads the images that depend on them. A tag
// absent from kResolutions changes no switch.
void TfmOptions::NormalClick(int tag) {
  for (const ResolutionSwitches& resolution : kResolutions) {
    if (resolution.tag != tag) continue;
    for (const auto& [key, on] : resolution.switches) LibrarySwitches::Set(key, on);
  }
  // While the window is hidden, as when its controls are being filled, the switches are set but
  // nothing is reloaded or written.
  if (!isVisible()) return;
  ReloadDynamicSlots();
  if (!ProgramFileExists()) return;
  platform::IniFile ini = ProgramIni();
  ini.writeBool("Options", "Normal", ui_->Normal->isChecked());
  ini.writeBool("Options", "QuadSq", ui_->QuadSq->isChecked());
  ini.writeBool("Options", "OctCircle", ui_->OctCircle->isChecked());
}

// Unloads and loads again the dynamic measurements so that they are interpolated with the new
// switches. The table cursors are borrowed for the loads and restored before the view is redrawn.
void TfmOptions::ReloadDynamicSlots() {
  if (measures_ == nullptr) return;
  // The model loads the measurement under the cursors: they are put on each slot's
  // rows for its load, and back where they were afterwards.
  struct Rows {
    db::Value patient, exam, measure;
  };
  // A closed or empty table gives a null key, since it has no current row to read.
  const auto keyOf = [](db::Table& table, const char* field) {
    return table.isOpen() && !table.isEmpty() ? table.field(field).value() : db::Value();
  };
  const auto goTo = [this](const Rows& rows) {
    // Without a patient there was no position to return to, so the cursors stay where they are.
    if (rows.patient.isNull()) return;
    data_.tPat.locate("PK_PAT", rows.patient);
    data_.tExa.locate("PK_EXA", rows.exam);
    data_.tMes.locate("PK_MES", rows.measure);
  };
  // Must be read before the loop, whose first goTo already moves the cursors.
  const Rows current{keyOf(data_.tPat, "PK_PAT"), keyOf(data_.tExa, "PK_EXA"),
                     keyOf(data_.tMes, "PK_MES")};
  // Dynamic images are interpolated when loaded: slots 1 and 3 (with their partners)
  // are loaded again.
  for (int slot : {1, 3}) {
    const TMesureSlot& s = measures_->Slot(slot);
    if (s.Kind != MeasureKind::Dynamic || s.AcqKey < 1) continue;
    // Copied because s refers to the slot itself, which UnloadSlot is about to empty. For the same
    // reason the cursors are placed from its keys before the unloading.
    const int32_t key = s.AcqKey;
    goTo({db::Value(int64_t{s.PatientKey}), db::Value(int64_t{s.ExamKey}),
          db::Value(int64_t{s.MeasureKey})});
    measures_->UnloadSlot(slot);
    measures_->LoadSlot(slot, key);
  }
  goTo(current);
  RefreshCurrentView();
}

// --- "Base de données" ---

void TfmOptions::cbUserFilterClick() {
  if (WritesEdits())
    ProgramIni().writeBool("Options", "UserFilter", ui_->cbUserFilter->isChecked());
  // The filter follows the box even when its state is not written to the settings file.
  edUserChange();
}

// Applies or lifts the filter on the patients' user key. With the box ticked, "12" lists the
// patients whose FK_USE is 12; emptying the edit makes the number invalid and takes the branch
// that lifts the filter. userFilterSet_ remembers whether the filter in place was set here.
void TfmOptions::edUserChange() {
  db::Table& patients = data_.tPat;
  if (!patients.isOpen()) return;
  bool ok = false;
  const int key = ui_->edUser->text().toInt(&ok);
  if (ui_->cbUserFilter->isChecked() && ok) {
    // A refused filter leaves every patient listed, and nothing of ours to lift later.
    if (patients.setFilter({{"FK_USE", db::Condition::Op::Equal, db::Value(int64_t{key})}}).ok())
      userFilterSet_ = true;
  } else if (userFilterSet_) {
    // Only a filter of ours is lifted: lifting none would move the patient cursor.
    if (patients.clearFilter().ok()) userFilterSet_ = false;
  }
}

void TfmOptions::B_UserClick() {
  // isHidden tells whether the list itself was hidden, whatever the state of its parents, so each
  // click really reverses it.
  ui_->dblUser->setVisible(ui_->dblUser->isHidden());
  if (!ui_->dblUser->isHidden()) ui_->dblUser->setFocus();
}

void TfmOptions::dblUserCellClick(const QModelIndex& index) {
  // The key is read from column 1 of the clicked row, whichever cell was clicked.
  const QVariant key = userModel_.index(index.row(), 1).data();
  if (key.isValid()) data_.tUser.locate("PK_USE", db::Value(int64_t{key.toLongLong()}));
  ui_->dblUser->hide();
}

// Only warns: the text stays in the edit, even when the folder does not exist.
void TfmOptions::SaveDirExit() {
  if (!std::filesystem::is_directory(ui_->SaveDir->text().toStdString()))
    platform::showMessage(MissingFolderText().toStdString());
}

void TfmOptions::btnFindClick() {
  const QString start = QString::fromStdString(config_.ProgramFolder.string());
  QString folder;
  // With a test responder installed the folder comes from its reply, and no dialog opens that
  // would wait for a user.
  if (platform::responderForTestsInstalled()) {
    platform::PromptRequest request;
    request.kind = platform::PromptKind::OpenFile;
    request.folder = start.toStdString();
    const platform::PromptReply reply = platform::ask(request);
    if (reply.answer == platform::Answer::Ok) folder = QString::fromStdString(reply.value);
  } else {
    folder = QFileDialog::getExistingDirectory(this, QString(), start);
  }
  // A cancelled choice gives an empty folder and leaves the edit as it was.
  if (!folder.isEmpty()) ui_->SaveDir->setText(folder);
}

// Fills the counts and sizes from the open database; while it is closed the labels keep their
// text.
void TfmOptions::FillStatistics() {
  db::Database& database = data_.DB;
  if (!database.isOpen()) return;
  ui_->nbPatients->setText(QString::number(data_.tPat.isOpen() ? data_.tPat.recordCount() : 0));
  // Uses the shared query, so it closes it before setting the new statement and again once the
  // value is read. A failed count gives an empty label, not a zero.
  const auto count = [&](const char* table) {
    db::Query& query = data_.Query;
    query.close();
    query.setSql("SELECT COUNT(*) FROM " + db::Database::quote(table));
    const bool ok = query.open().ok() && !query.eof();
    const QString text = ok ? QString::fromStdString(query.value(0).asString()) : QString();
    query.close();
    return text;
  };
  ui_->nbExamens->setText(count("Examen"));
  ui_->nbMesures->setText(count("Mesure"));
  uint64_t databaseBytes = 0;
  // A Postgres database is measured by its server, any other by the files of the data folder. If
  // the server's answer fails or is empty, the size stays 0.
  if (database.engine() == db::Engine::Postgres) {
    db::ResultSet size;
    if (database.query("SELECT pg_database_size(current_database())", {}, &size).ok() &&
        !size.rows.empty() && !size.rows[0].empty())
      databaseBytes = static_cast<uint64_t>(size.rows[0][0].asInt64());
  } else {
    databaseBytes = FilesSize(data_.DataFolder);
  }
  ui_->TailleDB->setText(QString::fromStdString(SizeText(databaseBytes)));
  ui_->tailleVideo->setText(QString::fromStdString(SizeText(FilesSize(config_.MoviesFolder))));
}

}  // namespace vard99
